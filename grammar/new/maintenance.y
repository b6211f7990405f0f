/* ---- Energy pack, firmware and controller maintenance: the battery (/cx/bbu) and
   cache-protection module (/cx/fq), controller firmware download, flash regions,
   flash erase, restart, shutdown, PCI link speed, transform, preserved cache,
   cache flush, drive-group mirrors and the connector (MUX) mode. ---- */

JqclSubOption: PciLinkSpeed
  | CtrlBBUSet
  | CtrlConnectorMode
  | DgMirror
  | CtrlBBUMfg
  | CtrlBBUShow
  | CtrlMCBBUShow
  | FlashCtrlFw
  | FlashCompleteCtrlFw
  | ShutDown
  | RetentionTest
  | PreservedCache
  | FlushCache
  | FlashErase
  | CtrlErase
  | Restart
  | Transform
  ;

/* The energy-pack objects. */
CtrlNumBbu: CtrlNum TOKEN_SLASH TOKEN_OBJ_BBU { addOption(TOKEN_OBJ_BBU, ""); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_FQ { addOption(TOKEN_OBJ_FQ, ""); }
  ;

/* /cx/bbu set mfg file=path */
CtrlBBUMfg: CtrlNumBbu TOKEN_SET TOKEN_MFG fileName
    {
        addOption(TOKEN_MFG, "");
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_BBUMFG);
    }
  ;

/* /cx/bbu set setting [setting ...]; /cx/bbu start learn */
CtrlBBUSet: CtrlNumBbu bbuSetCmdOpt ;

bbuSetCmdOpt: TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_CTRL_BBUSET); } bbuSetOptWithOring
  | TOKEN_START { setCommand(TOKEN_START, TOKEN_CPID_CTRL_BBUSET); } bbuJobString
  ;

bbuJobString: TOKEN_LEARNJOB { addOption(TOKEN_LEARNJOB, ""); } ;

bbuSetOptWithOring: bbuSetOpt
  | bbuSetOpt bbuSetOptWithOring
  ;

bbuSetOpt: TOKEN_BBULEARN_INT TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_BBULEARN_INT, $value); }
  | TOKEN_BBUMODE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_BBUMODE, $value); }
  | TOKEN_BBUAUTOLEARNMODE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_BBUAUTOLEARNMODE, $value); }
  | TOKEN_POWERMODE TOKEN_EQUAL TOKEN_SLEEP[value] { addOption(TOKEN_POWERMODE, $value); }
  | TOKEN_WRITEACCESS TOKEN_EQUAL TOKEN_SEALED[value] { addOption(TOKEN_WRITEACCESS, $value); }
  | TOKEN_BBULEARN_STARTTIME TOKEN_EQUAL TOKEN_OFF[value] { addOption(TOKEN_BBULEARN_STARTTIME, $value); }
  | TOKEN_BBULEARN_STARTTIME TOKEN_EQUAL learnDay[day] TOKEN_NUMBER[hour]
    {
        addOption(TOKEN_BBULEARN_STARTTIME, $day);
        addOption(TOKEN_BBULEARN_STARTTIME, $hour);
    }
  ;

/* The day of a learn start time, as typed. */
learnDay: TOKEN_SUN | TOKEN_MON | TOKEN_TUE | TOKEN_WED | TOKEN_THU | TOKEN_FRI | TOKEN_SAT ;

/* /cx/bbu start retentiontest */
RetentionTest: CtrlNumBbu TOKEN_START TOKEN_RETENTIONTEST
    {
        addOption(TOKEN_RETENTIONTEST, "");
        setCommand(TOKEN_START, TOKEN_CPID_BBU_RETENTIONTEST);
    }
  ;

/* /cx/bbu show [all | status | learn | properties | modes | gasgauge ...] ...:
   without a display word the display gets TOKEN_BBU_SHOW (the empty alternative is
   reduced once: the list ends rather than starting another empty member). */
CtrlBBUShow: CtrlNumBbu TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_BBUINFO); } bbuShowCmdOptWithOring ;

bbuShowCmdOptWithOring: bbuShowOpt
  | bbuShowOpt bbuShowCmdOptWithOring
  ;

bbuShowOpt: %empty { addOption(TOKEN_BBU_SHOW, ""); }
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_STATUS { addOption(TOKEN_STATUS, ""); }
  | TOKEN_LEARNJOB { addOption(TOKEN_LEARNJOB, ""); }
  | TOKEN_BBU_PROP { addOption(TOKEN_BBU_PROP, ""); }
  | TOKEN_MODES { addOption(TOKEN_MODES, ""); }
  | TOKEN_BBU_GASGAUGEGEEPDATA TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[offset] TOKEN_NUMBYTES TOKEN_EQUAL TOKEN_NUMBER[count]
    {
        addOption(TOKEN_BBU_GASGAUGEGEEPDATA, "");
        addOption(TOKEN_OFFSET, $offset);
        addOption(TOKEN_NUMBYTES, $count);
    }
  ;

/* /cx show energypack */
CtrlMCBBUShow: CtrlNum TOKEN_SHOW TOKEN_ENERGYPACK
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_ENERGYPACK, "");
        setSubToken(TOKEN_CPID_CTRL_MCINFO);
    }
  ;

/* /cx download [bios|efibios|cpld|fcode] file=path [locale=x] [fwtype=x] [checks]
   [force|forcehcb]; /cx download file=path package. A firmware type of 2 or the
   package word replaces the sub-token set when download is read. */
FlashCtrlFw: CtrlNum ctrlFwFlashOpt ;

ctrlFwFlashOpt: TOKEN_DOWNLOAD { setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_CTRL_FWFLASH); } ctrlFwFlashOption OptionForceTmp ;

/* Only these combinations and orders of the check words are accepted. */
ctrlFwFlashOption: pathNameFwType
  | TOKEN_BIOS pathNameFwType { addOption(TOKEN_BIOS, ""); }
  | TOKEN_EFIBIOS pathNameFwType { addOption(TOKEN_EFIBIOS, ""); }
  | TOKEN_CPLD pathNameFwType { addOption(TOKEN_CPLD, ""); }
  | TOKEN_FCODE pathNameFwType { addOption(TOKEN_FCODE, ""); }
  | TOKEN_BIOS pathNameFwType TOKEN_NORESET[noreset]
    {
        addOption(TOKEN_BIOS, "");
        addOption(TOKEN_NORESET, $noreset);
    }
  | TOKEN_EFIBIOS pathNameFwType TOKEN_NORESET[noreset]
    {
        addOption(TOKEN_EFIBIOS, "");
        addOption(TOKEN_NORESET, $noreset);
    }
  | TOKEN_CPLD pathNameFwType TOKEN_NORESET[noreset]
    {
        addOption(TOKEN_CPLD, "");
        addOption(TOKEN_NORESET, $noreset);
    }
  | TOKEN_FCODE pathNameFwType TOKEN_NORESET[noreset]
    {
        addOption(TOKEN_FCODE, "");
        addOption(TOKEN_NORESET, $noreset);
    }
  | pathNameFwType TOKEN_NORESET { addOption(TOKEN_NORESET, ""); }
  | pathNameFwType TOKEN_NOSIGCHK[nosig] { addOption(TOKEN_NOSIGCHK, $nosig); }
  | pathNameFwType TOKEN_NOVERCHK[nover] { addOption(TOKEN_NOVERCHK, $nover); }
  | pathNameFwType TOKEN_RESETNOW[now] { addOption(TOKEN_RESETNOW, $now); }
  | pathNameFwType TOKEN_MASTERBB[master] { addOption(TOKEN_MASTERBB, $master); }
  | pathNameFwType TOKEN_NOSIGCHK[nosig] TOKEN_NOVERCHK[nover]
    {
        addOption(TOKEN_NOSIGCHK, $nosig);
        addOption(TOKEN_NOVERCHK, $nover);
    }
  | pathNameFwType TOKEN_NOVERCHK[nover] TOKEN_NOSIGCHK[nosig]
    {
        addOption(TOKEN_NOSIGCHK, $nosig);
        addOption(TOKEN_NOVERCHK, $nover);
    }
  | pathNameFwType TOKEN_NOVERCHK[nover] TOKEN_NORESET[noreset]
    {
        addOption(TOKEN_NOVERCHK, $nover);
        addOption(TOKEN_NORESET, $noreset);
    }
  | pathNameFwType TOKEN_NORESET[noreset] TOKEN_NOVERCHK[nover]
    {
        addOption(TOKEN_NORESET, $noreset);
        addOption(TOKEN_NOVERCHK, $nover);
    }
  | pathNameFwType TOKEN_RESETNOW[now] TOKEN_NOVERCHK[nover]
    {
        addOption(TOKEN_RESETNOW, $now);
        addOption(TOKEN_NOVERCHK, $nover);
    }
  | pathNameFwType TOKEN_RESETNOW[now] TOKEN_NOSIGCHK[nosig]
    {
        addOption(TOKEN_NOSIGCHK, $nosig);
        addOption(TOKEN_RESETNOW, $now);
    }
  | pathNameFwType TOKEN_RESETNOW[now] TOKEN_NOVERCHK[nover] TOKEN_NOSIGCHK[nosig]
    {
        addOption(TOKEN_RESETNOW, $now);
        addOption(TOKEN_NOVERCHK, $nover);
        addOption(TOKEN_NOSIGCHK, $nosig);
    }
  | pathNameFwType TOKEN_RESETNOW[now] TOKEN_NOSIGCHK[nosig] TOKEN_NOVERCHK[nover]
    {
        addOption(TOKEN_NOSIGCHK, $nosig);
        addOption(TOKEN_RESETNOW, $now);
        addOption(TOKEN_NOVERCHK, $nover);
    }
  | fileName TOKEN_PACKAGE[package]
    {
        addOption(TOKEN_PACKAGE, $package);
        setSubToken(TOKEN_CPID_CTRL_FWPAKFLASH);
    }
  ;

/* /cx download completeflash fileone=path filetwo=path [forcehcb];
   /cx download completeflash file=path [forcehcb];
   /cx download component fileone=path filetwo=path. The whole rule's sub-token
   comes last, after the firmware types of the files. */
FlashCompleteCtrlFw: CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameOneFwType pathNameTwoFwType
    {
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH);
        addOption(TOKEN_COMPLETEFLASH, "");
    }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameFwType
    {
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH);
        addOption(TOKEN_COMPLETEFLASH, "");
    }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameOneFwType pathNameTwoFwType TOKEN_FORCE_HCB
    {
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH);
        addOption(TOKEN_COMPLETEFLASH, "");
        addOption(TOKEN_FORCE_HCB, "");
    }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPLETEFLASH pathNameFwType TOKEN_FORCE_HCB
    {
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_COMPLETE_CTRL_FWFLASH);
        addOption(TOKEN_COMPLETEFLASH, "");
        addOption(TOKEN_FORCE_HCB, "");
    }
  | CtrlNum TOKEN_DOWNLOAD TOKEN_COMPONENT pathNameOneFwType pathNameTwoFwType
    {
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_COMPONENT_CTRL_FWFLASH);
        addOption(TOKEN_COMPONENT, "");
    }
  ;

/* /cx erase nvsram|fwbackup|perconfpage|mpb|bootservices|hxfw|all [excludemfg] [file=path] */
CtrlErase: CtrlNum CtrlEraseOpt ;

/* The option key of a region is the region's own token. */
CtrlEraseOpt: TOKEN_ERASE TOKEN_NVSRAM
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_NVSRAM, "");
    }
  | TOKEN_ERASE TOKEN_FWBACKUP
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_FWBACKUP, "");
    }
  | TOKEN_ERASE TOKEN_PERCONFPAGE
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_PERCONFPAGE, "");
    }
  | TOKEN_ERASE TOKEN_MPB
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_MPB, "");
    }
  | TOKEN_ERASE TOKEN_BOOTSERVICES
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_BOOTSERVICES, "");
    }
  | TOKEN_ERASE TOKEN_HXFW
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_HXFW, "");
    }
  | TOKEN_ERASE TOKEN_ALL
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_ALL, "");
    }
  | TOKEN_ERASE TOKEN_ALL TOKEN_EXCLUDEMFG
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_CTRL_ERASE);
        addOption(TOKEN_EXCLUDEMFG, "");
    }
  | TOKEN_ERASE TOKEN_ALL fileName
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_HX_CTRL_ERASE);
        addOption(TOKEN_ALL, "");
    }
  | TOKEN_ERASE TOKEN_ALL TOKEN_EXCLUDEMFG fileName
    {
        setCommand(TOKEN_ERASE, TOKEN_CPID_HX_CTRL_ERASE);
        addOption(TOKEN_EXCLUDEMFG, "");
    }
  ;

/* /cx flasherase; /cx restart; /cx shutdown; /cx transform iHX */
FlashErase: CtrlNum ctrlFlashEraseOpt ;
ctrlFlashEraseOpt: TOKEN_FLASHERASE { setCommand(TOKEN_FLASHERASE, TOKEN_CPID_CTRL_FLASHERASE); } ;

Restart: CtrlNum RestartOpt ;
RestartOpt: TOKEN_RESTART { setCommand(TOKEN_RESTART, TOKEN_CPID_CTRL_RESTART); } ;

ShutDown: CtrlNum ShutDownOpt ;
ShutDownOpt: TOKEN_SHUTDOWN { setCommand(TOKEN_SHUTDOWN, TOKEN_CPID_CTRL_SHUTDOWN); } ;

Transform: CtrlNum ctrlTransformOpt ;
ctrlTransformOpt: TOKEN_TRANSFORM TOKEN_IHX { setCommand(TOKEN_TRANSFORM, TOKEN_CPID_CTRL_TRANSFORM); } ;

/* /cx set pcilinkspeed=x */
PciLinkSpeed: CtrlNum TOKEN_SET TOKEN_PCI_SET_LINKSPEED TOKEN_EQUAL TOKEN_NUMBER[speed]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_FACTORY_SET_PCILINKSPPED);
        addOption(TOKEN_PCI_SET_LINKSPEED, $speed);
    }
  ;

/* /cx show preservedcache; /cx/vx|vall delete preservedcache [force] */
PreservedCache: CtrlNum TOKEN_SHOW TOKEN_PRESERVED_CACHE
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_PRESERVED_CACHE, "");
        setSubToken(TOKEN_CPID_PRESERVED_CACHE);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_DELETE TOKEN_PRESERVED_CACHE forceOption
    {
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_PRESERVED_CACHE, "");
        setSubToken(TOKEN_CPID_PRESERVED_CACHE);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_DELETE TOKEN_PRESERVED_CACHE forceOption
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_PRESERVED_CACHE, "");
        setSubToken(TOKEN_CPID_PRESERVED_CACHE);
    }
  ;

/* /cx[ start] flush|flushcache [cindrel | all] */
FlushCache: CtrlNum StartOptn TOKEN_FLUSH FlushCacheOptns
    {
        setCommandToken(TOKEN_FLUSH);
        setSubToken(TOKEN_CPID_FLUSH_CACHE);
    }
  ;

/* The start word is accepted and leaves no trace. */
StartOptn: %empty | TOKEN_START ;

FlushCacheOptns: %empty
  | XJVD
  | TOKEN_ALL { addOptionNumber(TOKEN_ALL, TOKEN_ALL); }
  ;

/* /cx/dx|dall add mirror src=x [force]; /cx/dx|dall split mirror. The source is the
   number after src=, under the key of a download source path. */
DgMirror: CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER[source]
    {
        setCommandToken(TOKEN_ADD);
        addOption(TOKEN_SOURCE_PATH, $source);
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER[source] TOKEN_FORCE
    {
        setCommandToken(TOKEN_ADD);
        addOption(TOKEN_SOURCE_PATH, $source);
        addOption(TOKEN_FORCE, "");
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER[source]
    {
        setCommandToken(TOKEN_ADD);
        addOptionNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        addOption(TOKEN_SOURCE_PATH, $source);
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_ADD TOKEN_MIRROR TOKEN_SOURCE_PATH TOKEN_EQUAL TOKEN_NUMBER[source] TOKEN_FORCE
    {
        setCommandToken(TOKEN_ADD);
        addOptionNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        addOption(TOKEN_SOURCE_PATH, $source);
        addOption(TOKEN_FORCE, "");
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SPLIT TOKEN_MIRROR
    {
        setCommandToken(TOKEN_SPLIT);
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SPLIT TOKEN_MIRROR
    {
        setCommandToken(TOKEN_SPLIT);
        addOptionNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        setSubToken(TOKEN_CPID_DG_MIRROR);
    }
  ;

/* /cx/mx|mall show; /cx/mx|mall set mode=internal|external|auto: the mode travels
   as the code of its word. */
CtrlConnectorMode: CtrlNum TOKEN_SLASH TOKEN_OBJ_CONNECTORMODE MODENumberList TOKEN_SHOW
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_CONNECTORMODE);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_MODE_ALL TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_CONNECTORMODE, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_CONNECTORMODE);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_CONNECTORMODE MODENumberList TOKEN_SET TOKEN_MODE TOKEN_EQUAL MUXModeOpt
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_CONNECTORMODE);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_MODE_ALL TOKEN_SET TOKEN_MODE TOKEN_EQUAL MUXModeOpt
    {
        setCommandToken(TOKEN_SET);
        addOptionNumber(TOKEN_OBJ_CONNECTORMODE, TOKEN_OBJ_ALL);
        setSubToken(TOKEN_CPID_CTRL_CONNECTORMODE);
    }
  ;

MUXModeOpt: TOKEN_MUXINTERNAL { addOptionNumber(TOKEN_MODE, TOKEN_MUXINTERNAL); }
  | TOKEN_MUXEXTERNAL { addOptionNumber(TOKEN_MODE, TOKEN_MUXEXTERNAL); }
  | TOKEN_MUXAUTO { addOptionNumber(TOKEN_MODE, TOKEN_MUXAUTO); }
  ;
