/* ---- The command frame: start rule, command list, output options, and the
   controller, PHY, lane and enclosure numbers; the enclosure, persistent page,
   image, VPD and SBR commands. ---- */

clOption: CliYaccInit JqclOption printerop ;

CliYaccInit: %empty { beginNewSyntaxCommand(); } ;

JqclOption: JqclSubOption
  | JqclSubOption hxOnly
  ;

/* The commands. Every family file adds its own alternatives to JqclSubOption. */
JqclSubOption: %empty
  | EnclShow
  | EnclFWDwnld
  | SetGetVPD
  | GetSBR
  | GetImage
  | PersistentPageUpdate
  ;

/* Output options: at most one, at the very end of the line. */
printerop: %empty
  | TOKEN_SET_LOG_FILE_NAME { addOption(TOKEN_LOG_FILE, "Kelsas.log"); }
  | TOKEN_SET_LOG_FILE_NAME TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[file] { addOption(TOKEN_LOG_FILE, $file); }
  | TOKEN_JSON { setOutputModeOf(1); }
  | TOKEN_PAGE { setPageLengthOf(20); }
  | TOKEN_PAGE TOKEN_EQUAL TOKEN_NUMBER[lines] { setPageLengthOf(static_cast<uint32_t>(textToInt($lines))); }
  ;

/* Value words used by other families. */
jqenDisableOptions: TOKEN_JQENABLE | TOKEN_DISABLE ;
jqOnOffOptions: TOKEN_ON | TOKEN_OFF ;

/* Controllers: one TOKEN_OBJ_CONTROLLER option per number; all is 704. The list is
   right-recursive, so every number stays on the parser stack until the list ends. */
CtrlNumber: TOKEN_NUMBER[number]
    {
        setNewSyntax();
        setObjectType(1);
        addOption(TOKEN_OBJ_CONTROLLER, $number);
        if (optionCount(TOKEN_OBJ_CONTROLLER) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | TOKEN_RANGE_OF_NUMBERS[range]
    {
        setNewSyntax();
        setObjectType(1);
        CHECK(expandControllerRange($range));
    }
  ;

CtrlNumList: CtrlNumber
  | CtrlNumber TOKEN_COMMA CtrlNumList
    {
        if (anyOptionAbove(TOKEN_OBJ_CONTROLLER, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

CtrlNumALL: TOKEN_SLASH TOKEN_CALL
    {
        setNewSyntax();
        setObjectType(1);
        addOptionNumber(TOKEN_OBJ_CONTROLLER, TOKEN_OBJ_ALL);
    }
  ;

CtrlNum: TOKEN_SLASH TOKEN_OBJ_CONTROLLER CtrlNumList
    {
        if (anyOptionAbove(TOKEN_OBJ_CONTROLLER, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | CtrlNumALL
  ;

/* PHYs and lanes: values are not limited, the count is (a single number is counted
   before it is appended, a range number after). */
PhyNumRange: TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandPhyLaneRange(TOKEN_OBJ_PHY, $range)); } ;

PhyNumList: TOKEN_NUMBER[number]
    {
        if (optionCount(TOKEN_OBJ_PHY) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
        addOption(TOKEN_OBJ_PHY, $number);
    }
  | PhyNumList TOKEN_COMMA TOKEN_NUMBER[number]
    {
        if (optionCount(TOKEN_OBJ_PHY) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
        addOption(TOKEN_OBJ_PHY, $number);
    }
  | PhyNumRange
  | PhyNumList TOKEN_COMMA PhyNumRange
  ;

PhyNum: CtrlNum TOKEN_SLASH TOKEN_OBJ_PHY PhyNumList
  | CtrlNum TOKEN_SLASH TOKEN_PALL { addOptionNumber(TOKEN_OBJ_PHY, TOKEN_OBJ_ALL); }
  ;

LaneNumRange: TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandPhyLaneRange(TOKEN_OBJ_LANE, $range)); } ;

LaneNumList: TOKEN_NUMBER[number]
    {
        if (optionCount(TOKEN_OBJ_LANE) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
        addOption(TOKEN_OBJ_LANE, $number);
    }
  | LaneNumList TOKEN_COMMA TOKEN_NUMBER[number]
    {
        if (optionCount(TOKEN_OBJ_LANE) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
        addOption(TOKEN_OBJ_LANE, $number);
    }
  | LaneNumRange
  | LaneNumList TOKEN_COMMA LaneNumRange
  ;

LaneNum: CtrlNum TOKEN_SLASH TOKEN_OBJ_LANE LaneNumList
  | CtrlNum TOKEN_SLASH TOKEN_LNALL { addOptionNumber(TOKEN_OBJ_LANE, TOKEN_OBJ_ALL); }
  ;

/* Enclosures: values up to 255. */
EnclNumRange: TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandEnclosureRange($range)); } ;

EnclNumList: TOKEN_NUMBER[number]
    {
        addOption(TOKEN_OBJ_ENCLOSURE, $number);
        if (textToInt($number) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | EnclNumList TOKEN_COMMA TOKEN_NUMBER[number]
    {
        addOption(TOKEN_OBJ_ENCLOSURE, $number);
        if (textToInt($number) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | EnclNumRange
  | EnclNumList TOKEN_COMMA EnclNumRange
  ;

EnclNum: CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList
    {
        if (anyOptionAbove(TOKEN_OBJ_ENCLOSURE, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | CtrlNum TOKEN_SLASH TOKEN_EALL { addOptionNumber(TOKEN_OBJ_ENCLOSURE, TOKEN_OBJ_ALL); }
  ;

/* /cx/ex show [all | status [extended] | phyerrorcounters] */
EnclShow: EnclNum TOKEN_SHOW
    {
        setCommandToken(TOKEN_SHOW);
        setSubToken(TOKEN_CPID_SHOW_ENCL_INFO);
    }
    EnclShowOptions
  ;

EnclShowOptions: %empty
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_STATUS { addOption(TOKEN_STATUS, ""); }
  | TOKEN_STATUS TOKEN_EXTENDED { addOption(TOKEN_STATUS, ""); addOption(TOKEN_EXTENDED, ""); }
  | TOKEN_PHY_ERROR_COUNTERS { addOption(TOKEN_PHY_ERROR_COUNTERS, ""); }
  ;

/* /cx/ex download src=path [forceactivate] [mode=n]: the enclosure numbers are
   tested one by one only. */
EnclFWDwnld: CtrlNum TOKEN_SLASH TOKEN_OBJ_ENCLOSURE EnclNumList TOKEN_DOWNLOAD pathName forceActivateOption modeOption
    {
        setCommandToken(TOKEN_DOWNLOAD);
        setSubToken(TOKEN_CPID_PD_FW_DOWNLOAD);
    }
  ;

forceActivateOption: %empty
  | TOKEN_FORCEACTIVATE { addOption(TOKEN_FORCEACTIVATE, ""); }
  ;

modeOption: %empty
  | TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER[mode] { addOption(TOKEN_MODE, $mode); }
  ;

PersistentPageUpdate: CtrlNum TOKEN_SET TOKEN_PERSISTENTPAGE fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_SET_PERSISTENTPAGE);
    }
  ;

/* /cx get bios|firmware|fwbackup|nvdata|flash|mpb file=path travels under the
   command token of set. */
GetImage: CtrlNum TOKEN_GET TOKEN_BIOS fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_BIOS, "");
    }
  | CtrlNum TOKEN_GET TOKEN_FIRMWARE fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_FIRMWARE, "");
    }
  | CtrlNum TOKEN_GET TOKEN_FWBACKUP fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_FWBACKUP, "");
    }
  | CtrlNum TOKEN_GET TOKEN_NVDATA fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_NVDATA, "");
    }
  | CtrlNum TOKEN_GET TOKEN_FLASH fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_FLASH, "");
    }
  | CtrlNum TOKEN_GET TOKEN_MPB fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_GET_IMAGE);
        addOption(TOKEN_MPB, "");
    }
  | CtrlNum TOKEN_GET TOKEN_FLASH pathNameOneFwType pathNameTwoFwType
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_GET_NON_OP_IMAGE);
        addOption(TOKEN_FLASH, "");
    }
  ;

/* /cx set vpd file=path, /cx get vpd file=path, /cx show vpd, with a region or not. */
SetGetVPD: setVPD | getVPD ;

setVPD: CtrlNum TOKEN_SET TOKEN_VPD fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_SET_VPD);
        addOption(TOKEN_VPD, "");
    }
  | CtrlNum TOKEN_SET TOKEN_VPD TOKEN_REGION TOKEN_EQUAL TOKEN_NUMBER[region] fileName
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_SET_VPD);
        addOption(TOKEN_VPD, "");
        addOption(TOKEN_REGION, $region);
    }
  | CtrlNum TOKEN_GET TOKEN_VPD TOKEN_REGION TOKEN_EQUAL TOKEN_NUMBER[region] fileName
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_GET_VPD);
        addOption(TOKEN_VPD, "");
        addOption(TOKEN_REGION, $region);
    }
  ;

getVPD: CtrlNum TOKEN_GET TOKEN_VPD fileName
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_GET_VPD);
        addOption(TOKEN_VPD, "");
    }
  | CtrlNum TOKEN_SHOW TOKEN_VPD
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_SHOW_IT_VPD);
        addOption(TOKEN_VPD, "");
    }
  ;

GetSBR: CtrlNum TOKEN_GET TOKEN_SBR TOKEN_PRIMARY fileName
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_GET_SBR);
        addOption(TOKEN_SBR, "");
        addOption(TOKEN_PRIMARY, "");
    }
  | CtrlNum TOKEN_GET TOKEN_SBR TOKEN_SECONDARY fileName
    {
        setCommandToken(TOKEN_GET);
        setSubToken(TOKEN_CPID_GET_SBR);
        addOption(TOKEN_SBR, "");
        addOption(TOKEN_SECONDARY, "");
    }
  ;

/* Values of the automatic configuration properties: only the number 0 passes. */
AutoCacheType: %empty
  | TOKEN_RAID { addOption(TOKEN_NONSSCR, ""); }
  | TOKEN_WBR { addOption(TOKEN_WBR, ""); }
  ;

Immediate: %empty
  | TOKEN_IMMEDIATE { addOption(TOKEN_IMMEDIATE, ""); }
  ;

AutoCacheOpts: AutoCacheType TOKEN_NUMBER[level]
    {
        if (textToInt($level) >= 1)
            CHECK_FAILED("Invalid type");
    }
    Immediate
  | TOKEN_OFF { addOption(TOKEN_OFF, ""); }
  | TOKEN_NONE { addOption(TOKEN_NONE, ""); }
  | TOKEN_JBOD { addOption(TOKEN_TAG_JBOD, ""); }
  ;
