/* ---- Foreign configurations (/cx/fall, /cx/fx), factory settings files, image
   versions and VPD of host bus adapters, drive authentication, sub-OEM id, boot
   region, column information, identity files; the tag words of help requests. ---- */

JqclSubOption: ForeignCfg
  | getFactorySettings
  | setFactorySettings
  | compareFactorySettings
  | compareRawFactorySettings
  | compareITversion
  | StSetVpd
  | KxDriveAuth
  | SubOEMId
  | FwRegion
  | colInfo
  | SetMFG
  | SetPNPID
  ;

/* /cx/fall|fx[,y ...] show [all] | del | delete | import [preview], each with an
   optional securitykey=key (carried under TOKEN_KEY). */
ForeignCfg: CtrlNum TOKEN_SLASH foreignTkn ForeigOpt { setSubToken(TOKEN_CPID_FOREIGN); } ;

foreignTkn: TOKEN_FOREIGN FnNumberList
  | TOKEN_FOREIGNALL { addOptionNumber(TOKEN_OBJ_FOREIGN, TOKEN_OBJ_ALL); }
  ;

/* Foreign numbers, separated by commas or blanks: at most 255 each and in all. */
FnNumber: TOKEN_NUMBER[number]
    {
        addOption(TOKEN_OBJ_FOREIGN, $number);
        if (firstOptionValue(TOKEN_OBJ_FOREIGN) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandCountedRange(TOKEN_OBJ_FOREIGN, $range, 255)); }
  ;

FnNumberList: FnNumber
  | FnNumberList FnNumber
  | FnNumberList TOKEN_COMMA FnNumber
    {
        if (anyOptionAbove(TOKEN_OBJ_FOREIGN, 255))
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

OptionKey: %empty
  | TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[key] { addOption(TOKEN_KEY, $key); }
  ;

PreviewOpt: %empty
  | TOKEN_PREVIEW[word] { addOption(TOKEN_PREVIEW, $word); }
  ;

ForeigOpt: TOKEN_SHOW[word] OptionKey
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_SHOW, $word);
    }
  | TOKEN_SHOW[word] TOKEN_ALL[all] OptionKey
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_SHOW, $word);
        addOption(TOKEN_ALL, $all);
    }
  | OptDelete[word] OptionKey
    {
        setCommandToken(TOKEN_DEL);
        addOption(TOKEN_DEL, $word);
    }
  | TOKEN_IMPORT[word] PreviewOpt OptionKey
    {
        setCommandToken(TOKEN_IMPORT);
        addOption(TOKEN_IMPORT, $word);
    }
  ;

/* /cx get|set|compare factorysettings [raw] file=path */
getFactorySettings: CtrlNum TOKEN_GET TOKEN_FACTORY_SETTINGS fileName
    {
        setCommand(TOKEN_GET, TOKEN_CPID_CTRL_GET_FACTORY_SETTINGS);
    }
  ;

setFactorySettings: CtrlNum TOKEN_SET TOKEN_FACTORY_SETTINGS fileName
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_SET_FACTORY_SETTINGS);
    }
  ;

compareFactorySettings: CtrlNum TOKEN_COMPARE TOKEN_FACTORY_SETTINGS fileName
    {
        setCommand(TOKEN_COMPARE, TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS);
    }
  ;

compareRawFactorySettings: CtrlNum TOKEN_COMPARE TOKEN_FACTORY_SETTINGS TOKEN_RAW[raw] fileName
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_RAW, $raw);
        setSubToken(TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS);
    }
  ;

/* /cx compare firmware|fwprodid|ssid|bios ver=x */
compareITversion: CtrlNum TOKEN_COMPARE TOKEN_FIRMWARE TOKEN_VER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[version]
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_FIRMWARE, "");
        addOption(TOKEN_VER, $version);
        setSubToken(TOKEN_CPID_CTRL_TEST);
    }
  | CtrlNum TOKEN_COMPARE TOKEN_FWPRODID TOKEN_VER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[version]
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_FWPRODID, "");
        addOption(TOKEN_VER, $version);
        setSubToken(TOKEN_CPID_CTRL_TEST);
    }
  | CtrlNum TOKEN_COMPARE TOKEN_SSID TOKEN_VER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[version]
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_SSID, "");
        addOption(TOKEN_VER, $version);
        setSubToken(TOKEN_CPID_CTRL_TEST);
    }
  | CtrlNum TOKEN_COMPARE TOKEN_BIOS TOKEN_VER TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[version]
    {
        setCommandToken(TOKEN_COMPARE);
        addOption(TOKEN_BIOS, "");
        addOption(TOKEN_VER, $version);
        setSubToken(TOKEN_CPID_CTRL_TEST);
    }
  ;

/* /cx set updatevpd file=path [fwtype=x] */
StSetVpd: CtrlNum TOKEN_SET TOKEN_UPDATE_VPD pathNameFwType
    {
        setCommandToken(TOKEN_SET);
        addOption(TOKEN_UPDATE_VPD, "");
        addOption(TOKEN_SET, "");
        setSubToken(TOKEN_CPID_SET_ZQ_VPD);
    }
  ;

/* /cx set|verify challengeval */
KxDriveAuth: CtrlNum TOKEN_SET TOKEN_CHALLENGEVAL
    {
        setCommand(TOKEN_SET, TOKEN_CPID_KX_DRIVE_AUTH);
        addOption(TOKEN_SET, "");
        addOption(TOKEN_CHALLENGEVAL, "");
    }
  | CtrlNum TOKEN_VERIFY TOKEN_CHALLENGEVAL
    {
        setCommand(TOKEN_VERIFY, TOKEN_CPID_KX_DRIVE_AUTH);
        addOption(TOKEN_VERIFY, "");
        addOption(TOKEN_CHALLENGEVAL, "");
    }
  ;

/* /cx show suboemid; /cx set suboemid=n */
SubOEMId: CtrlNum TOKEN_SHOW TOKEN_SUBOEMID
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_SHOW, "");
        addOption(TOKEN_SUBOEMID, "");
        setSubToken(TOKEN_CPID_SUBOEMID);
    }
  | CtrlNum TOKEN_SET TOKEN_SUBOEMID TOKEN_EQUAL TOKEN_NUMBER[id]
    {
        setCommandToken(TOKEN_SET);
        addOption(TOKEN_SET, "");
        addOption(TOKEN_SUBOEMID, $id);
        setSubToken(TOKEN_CPID_SUBOEMID);
    }
  ;

/* /cx show fwbootregion; /cx set fwbootregion=primary|secondary */
FwRegion: CtrlNum TOKEN_SHOW TOKEN_FWBOOTREGION
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_SHOW, "");
        addOption(TOKEN_FWBOOTREGION, "");
        setSubToken(TOKEN_CPID_FWREGION);
    }
  | CtrlNum TOKEN_SET TOKEN_FWBOOTREGION TOKEN_EQUAL fwbootopts[region]
    {
        setCommandToken(TOKEN_SET);
        addOption(TOKEN_SET, "");
        addOption(TOKEN_FWBOOTREGION, $region);
        setSubToken(TOKEN_CPID_FWREGION);
    }
  ;

fwbootopts: TOKEN_PRIMARY | TOKEN_SECONDARY ;

/* /cx show|delete colinfo */
colInfo: CtrlNum TOKEN_SHOW TOKEN_COLINFO
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_SHOW, "");
        setSubToken(TOKEN_CPID_COLINFO);
    }
  | CtrlNum TOKEN_DELETE TOKEN_COLINFO
    {
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_DELETE, "");
        setSubToken(TOKEN_CPID_COLINFO);
    }
  ;

/* /cx set mfg|pnpid file=path */
SetMFG: CtrlNum TOKEN_SET TOKEN_MFG fileName { setCommand(TOKEN_SET, TOKEN_CPID_MFGSETTINGS); } ;

SetPNPID: CtrlNum TOKEN_SET TOKEN_PNPID fileName { setCommand(TOKEN_SET, TOKEN_CPID_PNPID_SETTINGS); } ;

/* Tags of help requests: each word stands for its own code. */
StartStopDrvOpTag: TOKEN_REBUILD { addHelpTag(TOKEN_REBUILD); }
  | TOKEN_INITIALIZATION { addHelpTag(TOKEN_INITIALIZATION); }
  | TOKEN_LOCATE { addHelpTag(TOKEN_LOCATE); }
  | TOKEN_COPYBACK { addHelpTag(TOKEN_COPYBACK); }
  | TOKEN_ERASE { addHelpTag(TOKEN_ERASE); }
  | TOKEN_CC { addHelpTag(TOKEN_CC); }
  ;

drvStateTag: TOKEN_OFFLINE { addHelpTag(TOKEN_OFFLINE); }
  | TOKEN_JBOD { addHelpTag(TOKEN_JBOD); }
  | TOKEN_ONLINE { addHelpTag(TOKEN_ONLINE); }
  | TOKEN_MISSING { addHelpTag(TOKEN_MISSING); }
  | TOKEN_GOOD { addHelpTag(TOKEN_GOOD); }
  | TOKEN_SECURITY { addHelpTag(TOKEN_SECURITY); }
  ;

SetVdOptTag: TOKEN_WRITE_CACHE { addHelpTag(TOKEN_WRITE_CACHE); }
  | TOKEN_RC { addHelpTag(TOKEN_RC); }
  | TOKEN_IOPOLICY { addHelpTag(TOKEN_IOPOLICY); }
  | TOKEN_ACCPOLICY { addHelpTag(TOKEN_ACCPOLICY); }
  | TOKEN_PDCACHE { addHelpTag(TOKEN_PDCACHE); }
  | TOKEN_NAME { addHelpTag(TOKEN_NAME); }
  | TOKEN_VQ { addHelpTag(TOKEN_VQ); }
  | TOKEN_AUTOBGI { addHelpTag(TOKEN_AUTOBGI); }
  | TOKEN_EMULATION_TYPE { addHelpTag(TOKEN_EMULATION_TYPE); }
  | TOKEN_UNMAP { addHelpTag(TOKEN_UNMAP); }
  | TOKEN_CACHEBYPASSSIZE { addHelpTag(TOKEN_CACHEBYPASSSIZE); }
  ;
