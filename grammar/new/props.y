/* ---- Controller properties: /cx set property=value [property=value ...]. Every
   setting appends its options in the order typed; the grammar tests no value. ---- */

JqclSubOption: CtrlSet ;

CtrlSet: CtrlNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_SET_CTRL_PROPS); } SetCtrlOptionWithOring ;

SetCtrlOptionWithOring: SetCtrlOption
  | SetCtrlOption SetCtrlOptionWithOring
  ;

/* Simple properties: the keyword is the option key, the value as typed. */
SetCtrlOption: TOKEN_ALLOWBOOTWITHPINNEDCACHE TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ALLOWBOOTWITHPINNEDCACHE, $value); }
  | TOKEN_ACTIVITYFORLOCATE TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ACTIVITYFORLOCATE, $value); }
  | TOKEN_MAUTOENHANCEDIMPORT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_MAUTOENHANCEDIMPORT, $value); }
  | TOKEN_OCR TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_OCR, $value); }
  | TOKEN_ENABLEFLUSHWRITEVERIFY TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ENABLEFLUSHWRITEVERIFY, $value); }
  | TOKEN_SESMULTIPATHCFG TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SESMULTIPATHCFG, $value); }
  | TOKEN_JBOD TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_JBOD, $value); }
  | TOKEN_UNMAP TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_UNMAP, $value); }
  | TOKEN_LARGEIOSUPPORT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_LARGEIOSUPPORT, $value); }
  | TOKEN_AUTOREBUILD TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_AUTOREBUILD, $value); }
  | TOKEN_CACHEBYPASS TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_CACHEBYPASS, $value); }
  | TOKEN_LOADBALANCE TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_LOADBALANCE, $value); }
  | TOKEN_USEFDEONLYENCRYPT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_USEFDEONLYENCRYPT, $value); }
  | TOKEN_PRCORRECTCONFGUREDAREAS TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_PRCORRECTCONFGUREDAREAS, $value); }
  | TOKEN_MNCQ TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_MNCQ, $value); }
  | TOKEN_CONFIGAUTOBALANCE TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_CONFIGAUTOBALANCE, $value); }
  | TOKEN_MAINTAINPDFAILHISTORY TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_MAINTAINPDFAILHISTORY, $value); }
  | TOKEN_RESTOREHOTSPAREONINSERTION TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_RESTOREHOTSPAREONINSERTION, $value); }
  | TOKEN_BATTERYWARNING TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_BATTERYWARNING, $value); }
  | TOKEN_ABORTCCONERROR TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ABORTCCONERROR, $value); }
  | TOKEN_DPM TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_DPM, $value); }
  | TOKEN_SGPIOFORCE TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SGPIOFORCE, $value); }
  | TOKEN_FIRMWAREDEVICEORDER TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_FIRMWAREDEVICEORDER, $value); }
  | TOKEN_FOREIGNAUTOIMPORT TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_FOREIGNAUTOIMPORT, $value); }
  | TOKEN_DIRECTPDMAPPING TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_DIRECTPDMAPPING, $value); }
  | TOKEN_SUPPORTSSDPATROLREAD TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SUPPORTSSDPATROLREAD, $value); }
  | TOKEN_IMMEDIATE_IO TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_IMMEDIATE_IO, $value); }
  | TOKEN_SESMONITORING TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SESMONITORING, $value); }
  | TOKEN_SMARTERROR TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_SMARTERROR, $value); }
  | TOKEN_DRIVEACTIVITY_LED TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_DRIVEACTIVITY_LED, $value); }
  | TOKEN_LIMIT_SATA_3G TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_LIMIT_SATA_3G, $value); }
  | TOKEN_LARGEQDEPTH TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_LARGEQDEPTH, $value); }
  | TOKEN_SPINDOWNHSP TOKEN_EQUAL jqenDisableOptions[value] { addOption(TOKEN_SPINDOWNHSP, $value); }
  | TOKEN_EXPOSEBIOS TOKEN_EQUAL jqenDisableOptions[value] { addOption(TOKEN_EXPOSEBIOS, $value); }
  | TOKEN_STOPONERROR TOKEN_EQUAL onoff[value] { addOption(TOKEN_STOPONERROR, $value); }
  | TOKEN_HEADLESSCONTINUEONERROR TOKEN_EQUAL onoff[value] { addOption(TOKEN_HEADLESSCONTINUEONERROR, $value); }
  | TOKEN_HEADLESSAFEMODE TOKEN_EQUAL onoff[value] { addOption(TOKEN_HEADLESSAFEMODE, $value); }
  | TOKEN_REBUILDRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_REBUILDRATE, $value); }
  | TOKEN_PERFMODE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_PERFMODE, $value); }
  | TOKEN_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SMARTPOLLINTERVAL, $value); }
  | TOKEN_ECCBUCKETSIZE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_ECCBUCKETSIZE, $value); }
  | TOKEN_ECCBUCKETLEAKRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_ECCBUCKETLEAKRATE, $value); }
  | TOKEN_CACHEFLUSH_INTERVAL TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_CACHEFLUSH_INTERVAL, $value); }
  | TOKEN_PATROLREADRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_PATROLREADRATE, $value); }
  | TOKEN_BGIRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_BGIRATE, $value); }
  | TOKEN_CCRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_CCRATE, $value); }
  | TOKEN_RECONRATE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_RECONRATE, $value); }
  | TOKEN_SPINUPDELAY TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SPINUPDELAY, $value); }
  | TOKEN_SPINUPDRVCNT TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SPINUPDRVCNT, $value); }
  | TOKEN_MCOERCIONMODE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_MCOERCIONMODE, $value); }
  | TOKEN_HDDTHERMALPOLLINT TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_HDDTHERMALPOLLINT, $value); }
  | TOKEN_SSDTHERMALPOLLINT TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SSDTHERMALPOLLINT, $value); }
  | TOKEN_SMARTPOLLINTERVAL TOKEN_EQUAL TOKEN_NEGATIVE_NUMBER[value] { addOption(TOKEN_SMARTPOLLINTERVAL, $value); }
  | TOKEN_LDRESTRICT TOKEN_EQUAL TOKEN_MAX[value] { addOption(TOKEN_LDRESTRICT, $value); }
  | TOKEN_LDRESTRICT TOKEN_EQUAL TOKEN_DEFAULT[value] { addOption(TOKEN_LDRESTRICT, $value); }
  | TOKEN_CTRL_ALARM TOKEN_EQUAL alarmOpt[value] { addOption(TOKEN_CTRL_ALARM, $value); }
  | TOKEN_JBODWRITECACHE TOKEN_EQUAL jbodWrCacheOpt[value] { addOption(TOKEN_JBODWRITECACHE, $value); }
  /* Properties with a form of their own. */
  | TOKEN_JBOD TOKEN_EQUAL jqOnOffOptions[value] TOKEN_FORCE
    {
        addOption(TOKEN_JBOD, $value);
        addOption(TOKEN_FORCE, "");
    }
  | TOKEN_PERFMODE TOKEN_EQUAL TOKEN_NUMBER[value] ctrlPerfModeOpt { addOption(TOKEN_PERFMODE, $value); }
  | TOKEN_PERFMODE[word] ctrlPerfModeOpt { addOption(TOKEN_PERFMODE, $word); }
  | TOKEN_COPYBACK TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_COPYBACK, $value); } copyBackType
  | TOKEN_AUTOPDCACHE TOKEN_EQUAL AutoCacheOpts { addOption(TOKEN_AUTOPDCACHE, ""); }
  | TOKEN_AUTOCONFIG TOKEN_EQUAL AutoCacheOpts { addOption(TOKEN_AUTOCONFIG, ""); }
  | TOKEN_AUTOCONFIG TOKEN_EQUAL AutoCacheOpts epdConfigOptions { addOption(TOKEN_AUTOCONFIG, ""); }
  | TOKEN_AUTOCONFIG epdConfigOptions { addOption(TOKEN_AUTOCONFIG, ""); }
  | TOKEN_ENBL_GHSP TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state] { addOption(TOKEN_ENBL_GHSP, $state); }
  | TOKEN_ENBL_GHSP TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state] eghsCtrlOptions { addOption(TOKEN_ENBL_GHSP, $state); }
  | TOKEN_ENBL_GHSP eghsCtrlOptions
  | TOKEN_BIOS TOKEN_STATE TOKEN_EQUAL onoff[state] { addOption(TOKEN_BIOS, $state); }
  | TOKEN_BIOS TOKEN_STATE TOKEN_EQUAL onoff[state] ctrlBiosOpt { addOption(TOKEN_BIOS, $state); }
  | TOKEN_BIOS ctrlBiosOpt
  | TOKEN_TIME TOKEN_EQUAL timeOpt
  | TOKEN_AUTOBACKPLANE TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER[mode] { addOption(TOKEN_AUTOBACKPLANE, $mode); }
  | TOKEN_AUTOBACKPLANE TOKEN_EXPOSE TOKEN_EQUAL jqOnOffOptions[expose] { addOption(TOKEN_EXPOSE, $expose); }
  | TOKEN_AUTOBACKPLANE TOKEN_MODE TOKEN_EQUAL TOKEN_NUMBER[mode] TOKEN_EXPOSE TOKEN_EQUAL jqOnOffOptions[expose]
    {
        addOption(TOKEN_AUTOBACKPLANE, $mode);
        addOption(TOKEN_EXPOSE, $expose);
    }
  | TOKEN_PI TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state] { addOption(TOKEN_PI, $state); }
  | TOKEN_PI TOKEN_IMPORT TOKEN_EQUAL jqOnOffOptions[import] { addOption(TOKEN_IMPORT, $import); }
  | TOKEN_PI TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state] TOKEN_IMPORT TOKEN_EQUAL jqOnOffOptions[import]
    {
        addOption(TOKEN_PI, $state);
        addOption(TOKEN_IMPORT, $import);
    }
  | TOKEN_PI TOKEN_IMPORT TOKEN_EQUAL jqOnOffOptions[import] TOKEN_STATE TOKEN_EQUAL jqOnOffOptions[state]
    {
        addOption(TOKEN_IMPORT, $import);
        addOption(TOKEN_PI, $state);
    }
  | TOKEN_MAINTENANCE TOKEN_MODE TOKEN_EQUAL maintenanceModeType[mode] { addOption(TOKEN_MAINTENANCE, $mode); }
  | TOKEN_PDFAILEVENT_OPT setpdfailOpt { addOption(TOKEN_PDFAILEVENT_OPT, ""); }
  | TOKEN_LINK_INFO setlinkCfgOpt { addOption(TOKEN_LINK_INFO, ""); }
  | TOKEN_DEBUG TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER[type] debugCommand
    {
        addOption(TOKEN_DEBUG, "");
        addOption(TOKEN_RAID_TYPE, $type);
    }
  | TOKEN_DEBUG debugReset { addOption(TOKEN_DEBUG, ""); }
  | SetCtrlVq
  ;

alarmOpt: TOKEN_ON | TOKEN_OFF | TOKEN_SILENCE ;
jbodWrCacheOpt: TOKEN_ON | TOKEN_OFF | TOKEN_DEFAULT ;

/* Performance mode tuning: only these pairs. */
ctrlPerfModeOpt: maxflushOpt
  | numIOOrderOpt
  | maxPDLatOpt
  | maxflushOpt numIOOrderOpt
  | numIOOrderOpt maxflushOpt
  | maxPDLatOpt maxflushOpt
  | maxflushOpt maxPDLatOpt
  ;

maxflushOpt: TOKEN_MAXFLUSHLINES TOKEN_EQUAL TOKEN_NUMBER[lines] { addOption(TOKEN_MAXFLUSHLINES, $lines); } ;
numIOOrderOpt: TOKEN_NUMIOSTOORDER TOKEN_EQUAL TOKEN_NUMBER[count] { addOption(TOKEN_NUMIOSTOORDER, $count); } ;
maxPDLatOpt: TOKEN_MAXPDLATENCYMS TOKEN_EQUAL TOKEN_NUMBER[ms] { addOption(TOKEN_MAXPDLATENCYMS, $ms); } ;

/* copyback=on|off type=all|smartssd|smarthdd: the type is required. */
copyBackType: TOKEN_RAID_TYPE TOKEN_EQUAL copyBackOptions[type] { addOption(TOKEN_RAID_TYPE, $type); } ;
copyBackOptions: TOKEN_ALL | TOKEN_SMART_SSD | TOKEN_SMART_HDD ;

/* Emergency hot spares: unconfigured-good and SMARTer, in either order. */
eghsCtrlOptions: eghsSmarterOpt
  | eghsUGOption
  | eghsUGOption eghsSmarterOpt
  | eghsSmarterOpt eghsUGOption
  ;

eghsUGOption: TOKEN_ENBL_UG TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ENBL_UG, $value); } ;
eghsSmarterOpt: TOKEN_ENBL_SMARTER TOKEN_EQUAL jqOnOffOptions[value] { addOption(TOKEN_ENBL_SMARTER, $value); } ;

/* BIOS: mode and abs in either order, or the device exposure alone. */
ctrlBiosOpt: BIOSModeOpt
  | BiosAbsOpt
  | BIOSModeOpt BiosAbsOpt
  | BiosAbsOpt BIOSModeOpt
  | BiosDevExp
  ;

BiosAbsOpt: TOKEN_ABS TOKEN_EQUAL onoff[value] { addOption(TOKEN_ABS, $value); } ;
BiosDevExp: TOKEN_DEVICEEXPOSURE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_DEVICEEXPOSURE, $value); } ;

/* The mode travels as the code of its word. */
BIOSModeOpt: TOKEN_MODE TOKEN_EQUAL TOKEN_STOPONERROR { addOptionNumber(TOKEN_BIOSMODE, TOKEN_STOPONERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_BYPASSERROR { addOptionNumber(TOKEN_BIOSMODE, TOKEN_BYPASSERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_HEADLESSCONTINUEONERROR { addOptionNumber(TOKEN_BIOSMODE, TOKEN_HEADLESSCONTINUEONERROR); }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_HEADLESSAFEMODE { addOptionNumber(TOKEN_BIOSMODE, TOKEN_HEADLESSAFEMODE); }
  ;

/* time=yyyymmdd hh:mm:ss (four options) | time=systemtime */
timeOpt: TOKEN_NUMBER[date] TOKEN_NUMBER[hours] TOKEN_COLON TOKEN_NUMBER[minutes] TOKEN_COLON TOKEN_NUMBER[seconds]
    {
        addOption(TOKEN_TIME, $date);
        addOption(TOKEN_TIME, $hours);
        addOption(TOKEN_TIME, $minutes);
        addOption(TOKEN_TIME, $seconds);
    }
  | TOKEN_SYSTEMTIME[word] { addOption(TOKEN_TIME, $word); }
  ;

maintenanceModeType: TOKEN_NORMAL | TOKEN_NODEVICES ;

/* Drive-failure event options: one or more, any order. */
setpdfailOpt: pdFailprop
  | pdFailprop setpdfailOpt
  ;

pdFailprop: detectionOpt | correctiveOpt | thresoldOpt ;

detectionOpt: TOKEN_DETECTION_TYPE TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_DETECTION_TYPE, $value); } ;
correctiveOpt: TOKEN_CORRECTIVE_ACTION TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_CORRECTIVE_ACTION, $value); } ;
thresoldOpt: TOKEN_ERROR_THRESOLD TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_ERROR_THRESOLD, $value); } ;

/* Connector link configuration: one option per connector name, then the whole list. */
setlinkCfgOpt: TOKEN_CONNECTOR_NAME TOKEN_EQUAL LinkAlphaNum[names] TOKEN_LINK_CONFIG_ID TOKEN_EQUAL TOKEN_NUMBER[id]
    {
        addOption(TOKEN_CONNECTOR_NAME, $names);
        addOption(TOKEN_LINK_CONFIG_ID, $id);
    }
  | TOKEN_LINK_CONFIG_ID TOKEN_EQUAL TOKEN_NUMBER[id] { addOption(TOKEN_LINK_CONFIG_ID, $id); }
  ;

LinkAlphaNum: TOKEN_ALPHANUM_CONSTANT[names] { addCommaSeparatedOptions(TOKEN_CONNECTOR_NAME, $names); } ;

/* Debug: type=n option=n [level=hex]; reset all. */
debugCommand: debugOpt
  | debugOpt debugLevel
  ;

debugOpt: TOKEN_OPTION TOKEN_EQUAL TOKEN_NUMBER[option] { addOption(TOKEN_OPTION, $option); } ;
debugLevel: TOKEN_LEVEL TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[level] { addOption(TOKEN_LEVEL, $level); } ;
debugReset: TOKEN_RESET TOKEN_ALL { addOption(TOKEN_RESET, ""); } ;

/* Power saving of drives and virtual drives: ds=on type=n [defaultldtype=x]
   [properties]; ds=off type=n; ds properties. */
SetCtrlVq: TOKEN_VQ TOKEN_EQUAL TOKEN_ON[on] { addOption(TOKEN_VQ, $on); } SetVqOnParm
  | TOKEN_VQ TOKEN_EQUAL TOKEN_OFF[off] { addOption(TOKEN_VQ, $off); } SetVqOffParm
  | TOKEN_VQ[word] { addOption(TOKEN_VQ, $word); } VqpropertiesNoEmptyOrng
  ;

SetVqOnParm: vqTypeOptions VqpropertiesOrng
  | vqTypeOptions vqDefaultLdpolicy VqpropertiesOrng
  ;

SetVqOffParm: vqTypeOptions ;

vqTypeOptions: TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER[type] { addOption(TOKEN_RAID_TYPE, $type); } ;

vqDefaultLdpolicy: TOKEN_DEFAULTLDPSPOLICY TOKEN_EQUAL vqLdTypes[policy] { addOption(TOKEN_DEFAULTLDPSPOLICY, $policy); } ;
vqLdTypes: TOKEN_MUXAUTO | TOKEN_MAX | TOKEN_NONE | TOKEN_MAX_NOCACH ;

VqpropertiesOrng: %empty
  | Vqproperties VqpropertiesOrng
  ;

VqpropertiesNoEmptyOrng: Vqproperties
  | Vqproperties VqpropertiesNoEmptyOrng
  ;

Vqproperties: vqDisableLdps | vqSpinDown | vqSpinUpEncDrvCnt | vqSpinUpEncDelay ;

/* disableldps=hh:mm interval=n */
vqDisableLdps: TOKEN_DISABLELDPS TOKEN_EQUAL TOKEN_NUMBER[hours] TOKEN_COLON TOKEN_NUMBER[minutes] TOKEN_INTERVAL TOKEN_EQUAL TOKEN_NUMBER[interval]
    {
        addOption(TOKEN_DISABLELDPS, $hours);
        addOption(TOKEN_DISABLELDPS, $minutes);
        addOption(TOKEN_INTERVAL, $interval);
    }
  ;

vqSpinDown: TOKEN_SPINDOWNTIME TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SPINDOWNTIME, $value); } ;
vqSpinUpEncDrvCnt: TOKEN_SPINUPENCDRVCNT TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SPINUPENCDRVCNT, $value); } ;
vqSpinUpEncDelay: TOKEN_SPINUPENCDELAY TOKEN_EQUAL TOKEN_NUMBER[value] { addOption(TOKEN_SPINUPENCDELAY, $value); } ;

/* The personality words, as typed (used by the personality command). */
personalityOption: TOKEN_RAID_STR | TOKEN_HBA_STR | TOKEN_JBOD | TOKEN_EHBA ;
