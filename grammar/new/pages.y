/* ---- Factory configuration and hardware device pages, the configuration file,
   personality and behaviour, JBOD drives (/cx/jbodx, /cx/jbodall) and snapdump.
   Every JBOD form carries TOKEN_OBJ_JBOD 1. ---- */

JqclSubOption: FactoryConfigPage
  | FactoryHwDevicePage
  | SetGetConfig
  | PersonalityEPDOpts
  | AddJBOD
  | JbodOpStart
  | JbodOpStop
  | JbodSet
  | JbodShow
  | DelJBOD
  | CtrlDump
  ;

/* /cx get|set configpage [persistent] pagetype=x pagenum=n pageaddress=n file=path */
FactoryConfigPage: CtrlNum TOKEN_GET TOKEN_CONFIG_PAGE ConfigPageOptions
    {
        setCommand(TOKEN_GET, TOKEN_CPID_FACTORY_CONFIG_PAGE);
    }
  | CtrlNum TOKEN_SET TOKEN_CONFIG_PAGE ConfigPageOptions
    {
        setCommand(TOKEN_SET, TOKEN_CPID_FACTORY_CONFIG_PAGE);
    }
  ;

ConfigPageOptions: persistentOption pageTypeOption pageNumOption pageAddrOption fileName ;

persistentOption: %empty
  | TOKEN_PERSISTENT { addOption(TOKEN_PERSISTENT, ""); }
  ;

pageTypeOption: TOKEN_PAGETYPE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[type] { addOption(TOKEN_PAGETYPE, $type); } ;
pageNumOption: TOKEN_PAGENUM TOKEN_EQUAL TOKEN_NUMBER[number] { addOption(TOKEN_PAGENUM, $number); } ;
pageAddrOption: TOKEN_PAGEADDRESS TOKEN_EQUAL TOKEN_NUMBER[address] { addOption(TOKEN_PAGEADDRESS, $address); } ;

/* /cx get|set hwdevice devicetype=n [bus=n slaveaddress=x] [offset=x [size=n]] file=path;
   /cx get|set hwdevice devicetype=n fileone=path filetwo=path. The page's sub-token
   comes after the files, so a firmware type of 2 there is replaced. */
FactoryHwDevicePage: CtrlNum TOKEN_GET TOKEN_HW_DEVICE HwDevicePageOptions
    {
        setCommand(TOKEN_GET, TOKEN_CPID_FACTORY_HWDEVICE_PAGE);
    }
  | CtrlNum TOKEN_SET TOKEN_HW_DEVICE HwDevicePageOptions
    {
        setCommand(TOKEN_SET, TOKEN_CPID_FACTORY_HWDEVICE_PAGE);
    }
  ;

HwDevicePageOptions: TOKEN_DEVICETYPE TOKEN_EQUAL TOKEN_NUMBER[type] busNumSlaveAddrOption startOffsetandSizeOption fileName
    {
        addOption(TOKEN_DEVICETYPE, $type);
    }
  | TOKEN_DEVICETYPE TOKEN_EQUAL TOKEN_NUMBER[type] pathNameOneFwType pathNameTwoFwType
    {
        addOption(TOKEN_DEVICETYPE, $type);
    }
  ;

busNumSlaveAddrOption: %empty
  | TOKEN_BUS TOKEN_EQUAL TOKEN_NUMBER[bus] TOKEN_SLAVEADDRESS TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[address]
    {
        addOption(TOKEN_BUS, $bus);
        addOption(TOKEN_SLAVEADDRESS, $address);
    }
  ;

startOffsetandSizeOption: %empty
  | TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[offset] { addOption(TOKEN_OFFSET, $offset); }
  | TOKEN_OFFSET TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[offset] TOKEN_SIZE TOKEN_EQUAL TOKEN_NUMBER[size]
    {
        addOption(TOKEN_OFFSET, $offset);
        addOption(TOKEN_SIZE, $size);
    }
  ;

/* /cx set config file=path (restore); /cx get config file=path (save) */
SetGetConfig: CtrlNum TOKEN_SET TOKEN_CONFIG fileName { setCommand(TOKEN_SET, TOKEN_CPID_SET_GET_CONFIG); }
  | CtrlNum TOKEN_GET TOKEN_CONFIG fileName { setCommand(TOKEN_GET, TOKEN_CPID_SET_GET_CONFIG); }
  ;

/* /cx set personality=x; /cx set personality behavior=jbod|none [flags [immediate]];
   /cx set personality behavior flags [immediate] */
PersonalityEPDOpts: CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_EQUAL personalityOption[personality]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS);
        addOption(TOKEN_PERSONALITY, $personality);
    }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR TOKEN_EQUAL epdBhvrOptions[behavior]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY);
        addOption(TOKEN_BEHAVIOR, $behavior);
    }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR epdConfigOptions Immediate
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY);
    }
  | CtrlNum TOKEN_SET TOKEN_PERSONALITY TOKEN_BEHAVIOR TOKEN_EQUAL epdBhvrOptions[behavior] epdConfigOptions Immediate
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_PERSONALITY);
        addOption(TOKEN_BEHAVIOR, $behavior);
    }
  ;

epdBhvrOptions: TOKEN_JBOD | TOKEN_NONE ;

/* /cx add jbod [drives=...]: the JBOD word's own text stands as the EPD option. */
AddJBOD: CtrlNum TOKEN_ADD TOKEN_JBOD[word]
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_ADD, TOKEN_CPID_ADD_VD);
        addOption(TOKEN_OBJ_EPD, $word);
        resetDriveCount();
    }
    DriveGroups2
  ;

/* /cx/jbodx|jbodall show [all | unmap]: the EPD display; show init|erase: the
   progress display. A show with nothing after it is the EPD display (the earlier
   of the two rules). */
JbodShow: CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO);
    }
    JbodShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_EPD_INFO);
    }
    JbodShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO);
    }
    EpdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO);
    }
    EpdShowOptions
  ;

JbodShowOptions: %empty
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_UNMAP { addOption(TOKEN_UNMAP, ""); }
  ;

EpdShowOptions: %empty
  | TOKEN_INIT { addOption(TOKEN_INIT, ""); }
  | TOKEN_ERASE { addOption(TOKEN_ERASE, ""); }
  ;

/* /cx/jbodx|jbodall set bootdrive=on|off | unmap=on|off ... */
JbodSet: CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_SET
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY);
    }
    SetEpdOptionWithOring
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_SET
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY);
    }
    SetEpdOptionWithOring
  ;

SetEpdOptionWithOring: EpdSetOptions
  | EpdSetOptions SetEpdOptionWithOring
  ;

EpdSetOptions: BootDrvOption | UNmapVdOptions ;

/* /cx/jbodx|jbodall start init [full] [force] | erase [kind] [patterns] [force];
   stop init|erase */
JbodOpStart: CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_START
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_START, TOKEN_CPID_START_VD_OPERATION);
    }
    EpdStartOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_START
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setSubToken(TOKEN_CPID_START_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_START);
    }
    EpdStartOptions
  ;

EpdStartOptions: TOKEN_INIT { addOption(TOKEN_INIT, ""); }
  | TOKEN_INIT TOKEN_FORCE
    {
        addOption(TOKEN_INIT, "");
        addOption(TOKEN_FORCE, "");
    }
  | TOKEN_INIT TOKEN_FULL
    {
        addOption(TOKEN_INIT, "");
        addOption(TOKEN_FULL, "");
    }
  | TOKEN_INIT TOKEN_FULL TOKEN_FORCE
    {
        addOption(TOKEN_INIT, "");
        addOption(TOKEN_FULL, "");
        addOption(TOKEN_FORCE, "");
    }
  | TOKEN_ERASE drvErasePatternOption { addOption(TOKEN_ERASE, ""); }
  | TOKEN_ERASE drvErasePatternOption TOKEN_FORCE
    {
        addOption(TOKEN_ERASE, "");
        addOption(TOKEN_FORCE, "");
    }
  ;

JbodOpStop: CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList TOKEN_STOP
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION);
    }
    EpdStopOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL TOKEN_STOP
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setSubToken(TOKEN_CPID_STOP_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_STOP);
    }
    EpdStopOptions
  ;

EpdStopOptions: TOKEN_INIT { addOption(TOKEN_INIT, ""); }
  | TOKEN_ERASE { addOption(TOKEN_ERASE, ""); }
  ;

/* /cx/jbodx|jbodall del|delete [force]: command token del for either word. */
DelJBOD: CtrlNum TOKEN_SLASH TOKEN_JBOD EpdNumberList OptDelete EPDDelOptLst
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        setCommand(TOKEN_DEL, TOKEN_CPID_DEL_VD);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_JBOD_ALL OptDelete
    {
        addOptionNumber(TOKEN_OBJ_JBOD, 1);
        addOptionNumber(TOKEN_OBJ_EPD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_DEL, TOKEN_CPID_DEL_VD);
    }
    EPDDelOptLst
  ;

EPDDelOptLst: %empty | OptionForce ;

/* EPD numbers: the list is right-recursive, so its check runs once per comma, from
   the right, after the last member. */
EpdNumberList: EPDNumber
  | EPDNumber TOKEN_COMMA EpdNumberList { CHECK(checkEpdList()); }
  ;

EPDNumber: TOKEN_NUMBER[number] { CHECK(checkAddEpd($number)); }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandEpdRange($range)); }
  ;

/* /cx show snapdump; /cx set snapdump state=on|off | savecount=n delayocr=n ...;
   /cx get snapdump [id=n file=path | id=all] [norttdump]; /cx delete snapdump [force] */
CtrlDump: CtrlNum TOKEN_SHOW TOKEN_SNAPDUMP { setCommand(TOKEN_SHOW, TOKEN_CPID_SNAPDUMP); }
  | CtrlNum TOKEN_SET TOKEN_SNAPDUMP TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SNAPDUMP);
        addOption(TOKEN_STATE, $state);
    }
  | CtrlNum TOKEN_SET TOKEN_SNAPDUMP snapDumpOptionsWithOring { setCommand(TOKEN_SET, TOKEN_CPID_SNAPDUMP); }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ID TOKEN_EQUAL TOKEN_NUMBER[id] fileName norttdumpOption
    {
        setCommand(TOKEN_GET, TOKEN_CPID_SNAPDUMP);
        addOption(TOKEN_ID, $id);
    }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP TOKEN_ID TOKEN_EQUAL TOKEN_ALL norttdumpOption
    {
        setCommand(TOKEN_GET, TOKEN_CPID_SNAPDUMP);
        addOption(TOKEN_ALL, "");
    }
  | CtrlNum TOKEN_GET TOKEN_SNAPDUMP norttdumpOption { setCommand(TOKEN_GET, TOKEN_CPID_SNAPDUMP); }
  | CtrlNum TOKEN_DELETE TOKEN_SNAPDUMP forceOption { setCommand(TOKEN_DELETE, TOKEN_CPID_SNAPDUMP); }
  ;

snapDumpOptionsWithOring: snapDumpOptions
  | snapDumpOptions snapDumpOptionsWithOring
  ;

snapDumpOptions: TOKEN_SAVECOUNT TOKEN_EQUAL TOKEN_NUMBER[count] { addOption(TOKEN_SAVECOUNT, $count); }
  | TOKEN_DELAYOCR TOKEN_EQUAL TOKEN_NUMBER[delay] { addOption(TOKEN_DELAYOCR, $delay); }
  ;

norttdumpOption: %empty
  | TOKEN_NORTTDUMP[word] { addOption(TOKEN_NORTTDUMP, $word); }
  ;
