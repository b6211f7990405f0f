/* ---- Configuration: adding, deleting and expanding virtual drives, deleting the
   configuration, showing drive groups and free space; the object numbers, drive
   lists, sizes, names and RAID levels that the other families share. ---- */

JqclSubOption: AddVD
  | DelVD
  | ShowDG
  | ShowFreeSpc
  | VDExpansion
  | CfgDelete
  ;

/* Drive lists: enclosure:slot members; a slot alone takes the current enclosure.
   The enclosure word d stands for 65535, a drive named by its slot alone. */
EncNumber: TOKEN_NUMBER
  | TOKEN_OBJ_DG { $$ = keepSemanticText("65535"); }
  ;

PDNumber: TOKEN_NUMBER[slot] { CHECK(checkAddDrive($slot, nullptr)); }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandDriveRange($range, nullptr)); }
  | EncNumber[encl] TOKEN_COLON TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandDriveRange($range, $encl)); }
  | EncNumber[encl] TOKEN_COLON TOKEN_NUMBER[slot] { CHECK(checkAddDrive($slot, $encl)); }
  ;

PDNumberList: PDNumber
  | PDNumber TOKEN_COMMA PDNumberList
  ;

Drives: TOKEN_DRIVES TOKEN_EQUAL { beginDriveList(); } PDNumberList
  | TOKEN_DRIVES TOKEN_EQUAL TOKEN_ALL { addOptionNumber(TOKEN_OBJ_PD, TOKEN_OBJ_ALL); }
  ;

Spares: TOKEN_HOTSPARE TOKEN_EQUAL { beginDriveList(); } PDNumberList ;

OptSpares: Spares { addOption(TOKEN_HOTSPARE, driveCountText()); } ;

/* Every drives= list is followed by one TOKEN_DG option holding its drive count. */
DriveGroups: Drives { addOption(TOKEN_DG, driveCountText()); }
  | DriveGroups Drives { addOption(TOKEN_DG, driveCountText()); }
  ;

DriveGroups2: %empty
  | Drives { addOption(TOKEN_DG, driveCountText()); }
  | DriveGroups Drives { addOption(TOKEN_DG, driveCountText()); }
  ;

/* Virtual drives: the first number at most 254, at most 254 from ranges, none of a
   comma list above 255. */
VDNumber: TOKEN_NUMBER[number]
    {
        addOption(TOKEN_OBJ_VD, $number);
        if (firstOptionValue(TOKEN_OBJ_VD) > 254)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandCountedRange(TOKEN_OBJ_VD, $range, 254)); }
  ;

VDNumberList: VDNumber
  | VDNumber TOKEN_COMMA VDNumberList
    {
        if (anyOptionAbove(TOKEN_OBJ_VD, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

DGNumber: TOKEN_NUMBER[number] { addOption(TOKEN_OBJ_DG, $number); }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandCountedRange(TOKEN_OBJ_DG, $range, 255)); }
  ;

DGNumberList: DGNumber
  | DGNumber TOKEN_COMMA DGNumberList
  ;

MODENumber: TOKEN_NUMBER[number] { addOption(TOKEN_OBJ_CONNECTORMODE, $number); }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandCountedRange(TOKEN_OBJ_CONNECTORMODE, $range, 255)); }
  ;

MODENumberList: MODENumber
  | MODENumber TOKEN_COMMA MODENumberList
    {
        if (anyOptionAbove(TOKEN_OBJ_CONNECTORMODE, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

/* Sizes travel as counts of 512-byte sectors; without a unit, megabytes. */
SizeNUnit: TOKEN_REMAINING { $$ = keepSemanticText("REMAINING"); }
  | TOKEN_DEC_NUMBER[size] TOKEN_SZ_MB { CHECK(sizeValue($size, TOKEN_SZ_MB, &$$)); }
  | TOKEN_DEC_NUMBER[size] TOKEN_SZ_GB { CHECK(sizeValue($size, TOKEN_SZ_GB, &$$)); }
  | TOKEN_DEC_NUMBER[size] TOKEN_SZ_TB { CHECK(sizeValue($size, TOKEN_SZ_TB, &$$)); }
  | TOKEN_DEC_NUMBER[size] { CHECK(sizeValue($size, TOKEN_SZ_MB, &$$)); }
  | TOKEN_NUMBER[size] TOKEN_SZ_MB { CHECK(sizeValue($size, TOKEN_SZ_MB, &$$)); }
  | TOKEN_NUMBER[size] TOKEN_SZ_GB { CHECK(sizeValue($size, TOKEN_SZ_GB, &$$)); }
  | TOKEN_NUMBER[size] TOKEN_SZ_TB { CHECK(sizeValue($size, TOKEN_SZ_TB, &$$)); }
  | TOKEN_NUMBER[size] { CHECK(sizeValue($size, TOKEN_SZ_MB, &$$)); }
  ;

CSSize: %empty
  | SizeNUnit[size] { addOption(TOKEN_SIZE, $size); }
  | CSSize TOKEN_COMMA SizeNUnit[size] { addOption(TOKEN_SIZE, $size); }
  ;

/* size=all appends nothing, the same as no size. */
VDSize: %empty
  | TOKEN_SIZE TOKEN_EQUAL CSSize
  | TOKEN_SIZE TOKEN_EQUAL TOKEN_ALL
  ;

/* Names and RAID level (the level as typed: 00 is not 0). */
CSAlphaNum: TOKEN_ALPHANUM_CONSTANT[names] { addNameOptions($names); } ;

VDName: %empty
  | TOKEN_NAME TOKEN_EQUAL CSAlphaNum
  ;

RaidLevel: TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_RAID_STR TOKEN_NUMBER[level] { addOption(TOKEN_RAID_TYPE, $level); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_RAID TOKEN_NUMBER[level] { addOption(TOKEN_RAID_TYPE, $level); }
  | TOKEN_RAID TOKEN_NUMBER[level] { addOption(TOKEN_RAID_TYPE, $level); }
  | TOKEN_RAID_STR TOKEN_NUMBER[level] { addOption(TOKEN_RAID_TYPE, $level); }
  ;

/* Options of an added virtual drive. */
OptionForce: TOKEN_FORCE[word] { addOption(TOKEN_FORCE, $word); } ;

OptPDPARR: TOKEN_PD_PER_ARRAY TOKEN_EQUAL TOKEN_NUMBER[count] { addOption(TOKEN_PD_PER_ARRAY, $count); } ;

/* The value of onoffs is a token code, not the word. */
onoffs: TOKEN_ON { $$ = keepSemanticText(intToText(TOKEN_ON)); }
  | TOKEN_OFF { $$ = keepSemanticText(intToText(TOKEN_OFF)); }
  | TOKEN_DEFAULT { $$ = keepSemanticText(intToText(TOKEN_DEFAULT)); }
  ;

optPDCache: TOKEN_PDCACHE TOKEN_EQUAL onoffs[code] { addOption(TOKEN_PDCACHE, $code); } ;

EmulValue: TOKEN_NUMBER ;

optEmultype: TOKEN_EMULATION_TYPE TOKEN_EQUAL EmulValue[type] { addOption(TOKEN_EMULATION_TYPE, $type); } ;

optCachebypass: cbsize cbmode ;

VqOpts: TOKEN_MAX_NOCACH { setRecordedCode(TOKEN_MAX_NOCACH); }
  | TOKEN_DEFAULT { setRecordedCode(TOKEN_DEFAULT); }
  | TOKEN_MUXAUTO { setRecordedCode(TOKEN_MUXAUTO); }
  | TOKEN_NONE { setRecordedCode(TOKEN_NONE); }
  | TOKEN_MAX { setRecordedCode(TOKEN_MAX); }
  ;

OptVq: TOKEN_VQ TOKEN_EQUAL VqOpts { addOptionNumber(TOKEN_VQ, recordedCode()); } ;

OptHostAccess: TOKEN_NONSHARED[word] { addOption(TOKEN_NONSHARED, $word); } ;

WriteOpt: TOKEN_WB[word] { addOption(TOKEN_WB, $word); }
  | TOKEN_WT[word] { addOption(TOKEN_WT, $word); }
  | TOKEN_FWB[word] { addOption(TOKEN_FWB, $word); }
  | TOKEN_AWB[word] { addOption(TOKEN_AWB, $word); }
  ;

WriteOpt2: %empty
  | TOKEN_WB[word] { addOption(TOKEN_WB, $word); }
  | TOKEN_WT[word] { addOption(TOKEN_WT, $word); }
  ;

OtherOpts: TOKEN_PI[word] { addOption(TOKEN_PI, $word); }
  | TOKEN_SED[word] { addOption(TOKEN_SED, $word); }
  | TOKEN_RA[word] { addOption(TOKEN_RA, $word); }
  | TOKEN_RAN[word] { addOption(TOKEN_RAN, $word); }
  | TOKEN_DIO[word] { addOption(TOKEN_DIO, $word); }
  | TOKEN_CIO[word] { addOption(TOKEN_CIO, $word); }
  | TOKEN_SECURE[word] { addOption(TOKEN_SECURE, $word); }
  | TOKEN_CACHEVD[word] { addOption(TOKEN_CACHEVD, $word); }
  | TOKEN_UNMAP[word] { addOption(TOKEN_UNMAP, $word); }
  ;

OptionStrp: TOKEN_STRPSZ TOKEN_EQUAL TOKEN_NUMBER[size] { addOption(TOKEN_STRPSZ, $size); } ;

AftrVD: TOKEN_AFTERLD TOKEN_EQUAL TOKEN_NUMBER[vd] { addOption(TOKEN_AFTERLD, $vd); } ;

VDAddOpt: OptionForce
  | OptPDPARR
  | optPDCache
  | optEmultype
  | optCachebypass
  | OptVq
  | WriteOpt
  | OtherOpts
  | OptionStrp
  | AftrVD
  | OptSpares
  | OptHostAccess
  ;

VDAddOptLst: %empty
  | VDAddOptLst VDAddOpt
  ;

VDAddOpt2: OptionForce
  | optPDCache
  | optEmultype
  | optCachebypass
  | OptVq
  | WriteOpt
  | OtherOpts
  | OptionStrp
  | OptHostAccess
  ;

VDAddOptLst2: %empty
  | VDAddOptLst2 VDAddOpt2
  ;

/* The SSD-cache word, either spelling. */
XJVD: TOKEN_CC[word] { addOption(TOKEN_CINDREL, $word); }
  | TOKEN_CINDREL[word] { addOption(TOKEN_CINDREL, $word); }
  ;

Assign: %empty
  | TOKEN_ASSIGNVD[word] TOKEN_EQUAL VDNumberList { addOption(TOKEN_ASSIGNVD, $word); }
  ;

/* /cx add vd ... : ordinary drives, one RAID 0 drive per drive (each), SSD-cache drives. */
AddVD: CtrlNum TOKEN_ADD TOKEN_VD
    {
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_ADD_VD);
        resetDriveCount();
    }
    RaidLevel VDSize VDName DriveGroups VDAddOptLst
  | CtrlNum TOKEN_ADD TOKEN_VD TOKEN_EACH[each]
    {
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_ADD_VD);
        addOption(TOKEN_EACH, $each);
        resetDriveCount();
    }
    RaidLevel VDName DriveGroups2 VDAddOptLst2
  | CtrlNum TOKEN_ADD TOKEN_VD XJVD
    {
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_ADD_VD);
        resetDriveCount();
    }
    RaidLevel VDName DriveGroups WriteOpt2 Assign
  ;

/* Deleting virtual drives (del or delete: command token del) and the whole
   configuration (command token delete). */
OptDelete: TOKEN_DEL | TOKEN_DELETE ;

DiscardCacheOpt: TOKEN_DISCARDCACHE[word] { addOption(TOKEN_DISCARDCACHE, $word); } ;

VDDelOpt: OptionForce
  | XJVD
  | DiscardCacheOpt
  ;

VDDelOptLst: %empty
  | VDDelOpt VDDelOptLst
  ;

DelVD: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList OptDelete VDDelOptLst
    {
        setCommandToken(TOKEN_DEL);
        setSubToken(TOKEN_CPID_DEL_VD);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL OptDelete
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_DEL);
        setSubToken(TOKEN_CPID_DEL_VD);
    }
    VDDelOptLst
  ;

CfgDelete: CtrlNum TOKEN_DELETE TOKEN_CONFIG OptionForceTmp
    {
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_CONFIG, "");
        setSubToken(TOKEN_CPID_DEL_VD);
    }
  ;

/* Expansion travels under the command token of add; one size, in sectors. */
OptExpArray: %empty
  | TOKEN_EXPANDARRAY { addOptionNumber(TOKEN_EXPANDARRAY, TOKEN_EXPANDARRAY); }
  ;

VDExpansion: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_EXPAND TOKEN_SIZE TOKEN_EQUAL SizeNUnit[size] OptExpArray
    {
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_VD_EXPANSION);
        addOption(TOKEN_SIZE, $size);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_EXPAND TOKEN_SIZE TOKEN_EQUAL SizeNUnit[size] OptExpArray
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_VD_EXPANSION);
        addOption(TOKEN_SIZE, $size);
    }
  ;

/* Drive groups and free space. */
DGShowOpt: XJVD
  | TOKEN_ALL { addOptionNumber(TOKEN_ALL, TOKEN_ALL); }
  | TOKEN_MIRROR { addOptionNumber(TOKEN_MIRROR, TOKEN_MIRROR); }
  ;

DGShowOptLst: %empty
  | DGShowOptLst DGShowOpt
  ;

ShowDG: CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SHOW DGShowOptLst
    {
        setCommandToken(TOKEN_SHOW);
        setSubToken(TOKEN_CPID_SHOW_DG);
    }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SHOW
    {
        setCommandToken(TOKEN_SHOW);
        setSubToken(TOKEN_CPID_SHOW_DG);
        addOptionNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
    }
    DGShowOptLst
  ;

ShowFreeSpc: CtrlNum TOKEN_SHOW TOKEN_FREESPACE
    {
        setCommandToken(TOKEN_SHOW);
        setSubToken(TOKEN_CPID_SHOW_FREESPACE);
    }
  ;
