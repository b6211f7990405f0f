/* ---- Controller display, event log, profiles, terminal and dequeue logs, NVRAM and
   the drive-security key. Keys, pass phrases and key identifiers are copied into
   the options unchanged and never written anywhere by the grammar. ---- */

JqclSubOption: CtrlShow
  | CtrlSecurity
  | DequeueLgShow
  | TrmLgShow
  | EvtShow
  | EvtDelete
  | PrflShow
  | PrflSet
  | NvramDelete
  ;

/* /cx show [option ...]: all moves the display to the show-all processor, flush
   cindrel to the cache flush; the last of them wins. */
CtrlShow: CtrlNum TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_INFO); } ShowCtrlOptionWithOring ;

/* The list rule comes before its empty member: at the end of the line the list
   ends instead of taking another empty member. */
ShowCtrlOptionWithOring: showCtrlOptions
  | showCtrlOptions ShowCtrlOptionWithOring
  ;

showCtrlOptions: %empty
  | TOKEN_ALL { setSubToken(TOKEN_CPID_CTRL_SWALL); }
  | TOKEN_VQ[word] { addOption(TOKEN_VQ, $word); }
  | TOKEN_FLUSH XJVD
    {
        addOption(TOKEN_FLUSH, "");
        setSubToken(TOKEN_CPID_FLUSH_CACHE);
    }
  | TOKEN_SECURITYKEY TOKEN_KEYID { addOption(TOKEN_KEYID, ""); }
  /* Display words: the option key is the word's own token. */
  | TOKEN_ENABLEFLUSHWRITEVERIFY { addOption(TOKEN_ENABLEFLUSHWRITEVERIFY, ""); }
  | TOKEN_OCR { addOption(TOKEN_OCR, ""); }
  | TOKEN_SESMULTIPATHCFG { addOption(TOKEN_SESMULTIPATHCFG, ""); }
  | TOKEN_ALLOWBOOTWITHPINNEDCACHE { addOption(TOKEN_ALLOWBOOTWITHPINNEDCACHE, ""); }
  | TOKEN_ACTIVITYFORLOCATE { addOption(TOKEN_ACTIVITYFORLOCATE, ""); }
  | TOKEN_FOREIGNAUTOIMPORT { addOption(TOKEN_FOREIGNAUTOIMPORT, ""); }
  | TOKEN_SPINDOWNHSP { addOption(TOKEN_SPINDOWNHSP, ""); }
  | TOKEN_PERFMODE { addOption(TOKEN_PERFMODE, ""); }
  | TOKEN_PERFMODEVALUES { addOption(TOKEN_PERFMODEVALUES, ""); }
  | TOKEN_PCI { addOption(TOKEN_PCI, ""); }
  | TOKEN_AUTOBACKPLANE { addOption(TOKEN_AUTOBACKPLANE, ""); }
  | TOKEN_COPYBACK { addOption(TOKEN_COPYBACK, ""); }
  | TOKEN_SASADD { addOption(TOKEN_SASADD, ""); }
  | TOKEN_SASADDHI { addOption(TOKEN_SASADDHI, ""); }
  | TOKEN_TRACERNUMBER { addOption(TOKEN_TRACERNUMBER, ""); }
  | TOKEN_BOARDNAME { addOption(TOKEN_BOARDNAME, ""); }
  | TOKEN_ASSEMBLYNUMBER { addOption(TOKEN_ASSEMBLYNUMBER, ""); }
  | TOKEN_JBOD { addOption(TOKEN_JBOD, ""); }
  | TOKEN_UNMAP { addOption(TOKEN_UNMAP, ""); }
  | TOKEN_LARGEIOSUPPORT { addOption(TOKEN_LARGEIOSUPPORT, ""); }
  | TOKEN_AUTOREBUILD { addOption(TOKEN_AUTOREBUILD, ""); }
  | TOKEN_AUTOPDCACHE { addOption(TOKEN_AUTOPDCACHE, ""); }
  | TOKEN_AUTOCONFIG { addOption(TOKEN_AUTOCONFIG, ""); }
  | TOKEN_CACHEBYPASS { addOption(TOKEN_CACHEBYPASS, ""); }
  | TOKEN_LOADBALANCE { addOption(TOKEN_LOADBALANCE, ""); }
  | TOKEN_USEFDEONLYENCRYPT { addOption(TOKEN_USEFDEONLYENCRYPT, ""); }
  | TOKEN_PRCORRECTCONFGUREDAREAS { addOption(TOKEN_PRCORRECTCONFGUREDAREAS, ""); }
  | TOKEN_ENBL_GHSP { addOption(TOKEN_ENBL_GHSP, ""); }
  | TOKEN_SMARTPOLLINTERVAL { addOption(TOKEN_SMARTPOLLINTERVAL, ""); }
  | TOKEN_MNCQ { addOption(TOKEN_MNCQ, ""); }
  | TOKEN_CONFIGAUTOBALANCE { addOption(TOKEN_CONFIGAUTOBALANCE, ""); }
  | TOKEN_MAINTAINPDFAILHISTORY { addOption(TOKEN_MAINTAINPDFAILHISTORY, ""); }
  | TOKEN_RESTOREHOTSPAREONINSERTION { addOption(TOKEN_RESTOREHOTSPAREONINSERTION, ""); }
  | TOKEN_BATTERYWARNING { addOption(TOKEN_BATTERYWARNING, ""); }
  | TOKEN_ABORTCCONERROR { addOption(TOKEN_ABORTCCONERROR, ""); }
  | TOKEN_ECCBUCKETSIZE { addOption(TOKEN_ECCBUCKETSIZE, ""); }
  | TOKEN_ECCBUCKETLEAKRATE { addOption(TOKEN_ECCBUCKETLEAKRATE, ""); }
  | TOKEN_CACHEFLUSH_INTERVAL { addOption(TOKEN_CACHEFLUSH_INTERVAL, ""); }
  | TOKEN_PATROLREADRATE { addOption(TOKEN_PATROLREADRATE, ""); }
  | TOKEN_BGIRATE { addOption(TOKEN_BGIRATE, ""); }
  | TOKEN_DPM { addOption(TOKEN_DPM, ""); }
  | TOKEN_SGPIOFORCE { addOption(TOKEN_SGPIOFORCE, ""); }
  | TOKEN_CCRATE { addOption(TOKEN_CCRATE, ""); }
  | TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_PATROLREAD { addOption(TOKEN_PATROLREAD, ""); }
  | TOKEN_RECONRATE { addOption(TOKEN_RECONRATE, ""); }
  | TOKEN_SPINUPDRVCNT { addOption(TOKEN_SPINUPDRVCNT, ""); }
  | TOKEN_SPINUPDELAY { addOption(TOKEN_SPINUPDELAY, ""); }
  | TOKEN_MCOERCIONMODE { addOption(TOKEN_MCOERCIONMODE, ""); }
  | TOKEN_REBUILDRATE { addOption(TOKEN_REBUILDRATE, ""); }
  | TOKEN_BIOS { addOption(TOKEN_BIOS, ""); }
  | TOKEN_BOOTDRIVE { addOption(TOKEN_BOOTDRIVE, ""); }
  | TOKEN_TIME { addOption(TOKEN_TIME, ""); }
  | TOKEN_CTRL_ALARM { addOption(TOKEN_CTRL_ALARM, ""); }
  | TOKEN_FIRMWAREDEVICEORDER { addOption(TOKEN_FIRMWAREDEVICEORDER, ""); }
  | TOKEN_DIRECTPDMAPPING { addOption(TOKEN_DIRECTPDMAPPING, ""); }
  | TOKEN_SBR { addOption(TOKEN_SBR, ""); }
  | TOKEN_BADBLOCKS { addOption(TOKEN_BADBLOCKS, ""); }
  | TOKEN_WBSUPPORT { addOption(TOKEN_WBSUPPORT, ""); }
  | TOKEN_PI { addOption(TOKEN_PI, ""); }
  | TOKEN_POWER_MONITORING { addOption(TOKEN_POWER_MONITORING, ""); }
  | TOKEN_SESMONITORING { addOption(TOKEN_SESMONITORING, ""); }
  | TOKEN_SMARTERROR { addOption(TOKEN_SMARTERROR, ""); }
  | TOKEN_LDRESTRICT { addOption(TOKEN_LDRESTRICT, ""); }
  | TOKEN_MAINTENANCE { addOption(TOKEN_MAINTENANCE, ""); }
  | TOKEN_LIMIT_SATA_3G { addOption(TOKEN_LIMIT_SATA_3G, ""); }
  | TOKEN_HDDTHERMALPOLLINT { addOption(TOKEN_HDDTHERMALPOLLINT, ""); }
  | TOKEN_SSDTHERMALPOLLINT { addOption(TOKEN_SSDTHERMALPOLLINT, ""); }
  | TOKEN_PERSONALITY { addOption(TOKEN_PERSONALITY, ""); }
  | TOKEN_CTRL_IOV { addOption(TOKEN_CTRL_IOV, ""); }
  | TOKEN_IMMEDIATE_IO { addOption(TOKEN_IMMEDIATE_IO, ""); }
  | TOKEN_DRIVEACTIVITY_LED { addOption(TOKEN_DRIVEACTIVITY_LED, ""); }
  | TOKEN_JBODWRITECACHE { addOption(TOKEN_JBODWRITECACHE, ""); }
  | TOKEN_PDFAILEVENT_OPT { addOption(TOKEN_PDFAILEVENT_OPT, ""); }
  | TOKEN_LARGEQDEPTH { addOption(TOKEN_LARGEQDEPTH, ""); }
  | TOKEN_LINK_INFO { addOption(TOKEN_LINK_INFO, ""); }
  ;

/* /cx show events [type=...] [filter=...] [file=path]; /cx show eventloginfo;
   /cx show pdfailevents [lastoneday] [lastseqnum=x] [file=path]; /cx delete events */
EvtShow: CtrlNum TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_EVNT_INFO); } showEvtOptions ;

showEvtOptions: TOKEN_EVENTS type filter optionalFileName { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_EVENTS, ""); }
  | TOKEN_EVENTS type optionalFileName { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_EVENTS, ""); }
  | TOKEN_EVENTS filter optionalFileName { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_EVENTS, ""); }
  | TOKEN_EVENTS optionalFileName { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_EVENTS, ""); }
  | TOKEN_EVENTLOG_INFO { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_EVENTLOG_INFO, ""); }
  | TOKEN_PDFAILEVENTS pdFailEvtOptions { setSubToken(TOKEN_CPID_CTRL_EVNT_INFO); addOption(TOKEN_PDFAILEVENTS, ""); }
  ;

type: TOKEN_RAID_TYPE TOKEN_EQUAL typeoption[kind] { addOption(TOKEN_RAID_TYPE, $kind); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_CCINCON[kind] vdNo { addOption(TOKEN_RAID_TYPE, $kind); }
  | TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_LATEST[kind] latestNo { addOption(TOKEN_RAID_TYPE, $kind); }
  ;

typeoption: TOKEN_SINCEREBOOT | TOKEN_SINCESHUTDOWN | TOKEN_INCLUDEDELETED ;

vdNo: TOKEN_VD[word] TOKEN_EQUAL VDNumberList { addOption(TOKEN_VD, $word); } ;

latestNo: TOKEN_EQUAL TOKEN_NUMBER[count] { addOption(TOKEN_LATEST, $count); } ;

/* The value of TOKEN_FILTER is the first filter word as typed. */
filter: TOKEN_FILTER TOKEN_EQUAL filterOptions[first] { addOption(TOKEN_FILTER, $first); } ;

filterOptions: filterType
  | filterType TOKEN_COMMA filterOptions
  ;

filterType: TOKEN_PRINFO { addOption(TOKEN_PRINFO, ""); }
  | TOKEN_EVENT_WARNING { addOption(TOKEN_EVENT_WARNING, ""); }
  | TOKEN_EVENT_CRITICAL { addOption(TOKEN_EVENT_CRITICAL, ""); }
  | TOKEN_EVENT_FATAL { addOption(TOKEN_EVENT_FATAL, ""); }
  ;

pdFailEvtOptions: optionalFileName
  | TOKEN_LASTONEDAY optionalFileName { addOption(TOKEN_LASTONEDAY, ""); }
  | TOKEN_LASTSEQNUM TOKEN_EQUAL TOKEN_NUMBER[sequence] optionalFileName { addOption(TOKEN_LASTSEQNUM, $sequence); }
  | TOKEN_LASTONEDAY TOKEN_LASTSEQNUM TOKEN_EQUAL TOKEN_NUMBER[sequence] optionalFileName
    {
        addOption(TOKEN_LASTSEQNUM, $sequence);
        addOption(TOKEN_LASTONEDAY, "");
    }
  ;

EvtDelete: CtrlNum TOKEN_DELETE TOKEN_EVENTS
    {
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_EVENTS, "");
        setSubToken(TOKEN_CPID_CTRL_EVNT_INFO);
    }
  ;

/* /cx show profile | profileid=x; /cx set profile profileid=x */
PrflShow: CtrlNum TOKEN_SHOW { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_PRFL_INFO); } showPrflOptions ;

showPrflOptions: TOKEN_PROFILE
    {
        setSubToken(TOKEN_CPID_CTRL_PRFL_INFO);
        addOption(TOKEN_PROFILE, "");
    }
  | TOKEN_PROFILE_ID TOKEN_EQUAL TOKEN_NUMBER[id]
    {
        setSubToken(TOKEN_CPID_CTRL_PRFL_INFO);
        addOption(TOKEN_PROFILE_ID, $id);
    }
  ;

PrflSet: CtrlNum TOKEN_SET { setCommand(TOKEN_SET, TOKEN_CPID_CTRL_PRFL_INFO); } setPrflOptions ;

setPrflOptions: TOKEN_PROFILE TOKEN_PROFILE_ID TOKEN_EQUAL TOKEN_NUMBER[id]
    {
        setSubToken(TOKEN_CPID_CTRL_PRFL_INFO);
        addOption(TOKEN_PROFILE_ID, $id);
    }
  ;

/* /cx show termlog [type=contents|config]; /cx set termlog=on|off|offthisboot;
   /cx delete termlog; /cx show dequeuelog file=path */
TrmLgShow: CtrlNum TOKEN_SHOW TOKEN_TERMLOG
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_TRMLOG);
        addOption(TOKEN_RAID_TYPE, "contents");
    }
  | CtrlNum TOKEN_SHOW TOKEN_TERMLOG TOKEN_RAID_TYPE TOKEN_EQUAL trmlogtypeOption[kind]
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_TRMLOG);
        addOption(TOKEN_RAID_TYPE, $kind);
    }
  | CtrlNum TOKEN_SET TOKEN_TERMLOG TOKEN_EQUAL trmlogsetoption[state]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_TRMLOG);
        addOption(TOKEN_TERMLOG, $state);
    }
  | CtrlNum TOKEN_DELETE TOKEN_TERMLOG { setCommand(TOKEN_DELETE, TOKEN_CPID_CTRL_TRMLOG); }
  ;

trmlogtypeOption: TOKEN_CONTENTS | TOKEN_CONFIG ;
trmlogsetoption: TOKEN_ON | TOKEN_OFF | TOKEN_OFFTHISBOOT ;

DequeueLgShow: CtrlNum TOKEN_SHOW TOKEN_DEQUEUELOG fileName { setCommand(TOKEN_SHOW, TOKEN_CPID_CTRL_DQLOG); } ;

/* /cx delete nvram */
NvramDelete: CtrlNum TOKEN_DELETE TOKEN_NVRAM { setCommand(TOKEN_DELETE, TOKEN_CPID_NVRAM); } ;

/* /cx set securitykey=key [oldsecuritykey=key] [passphrase=x] [keyid=x];
   /cx set securitykey keyid=x; /cx delete securitykey; /cx compare securitykey=key */
CtrlSecurity: CtrlNum TOKEN_SET securitykey oldsecuritykey passphrase securitykeyid
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY);
    }
  | CtrlNum TOKEN_SET securitykey passphrase securitykeyid { setCommand(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_SET TOKEN_SECURITYKEY TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[id]
    {
        setCommand(TOKEN_SET, TOKEN_CPID_CTRL_SCRTY);
        addOption(TOKEN_KEYID, $id);
    }
  | CtrlNum TOKEN_DELETE TOKEN_SECURITYKEY { setCommand(TOKEN_DELETE, TOKEN_CPID_CTRL_SCRTY); }
  | CtrlNum TOKEN_COMPARE securitykey { setCommand(TOKEN_COMPARE, TOKEN_CPID_CTRL_SCRTY); }
  ;

securitykey: TOKEN_SECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[key] { addOption(TOKEN_SECURITYKEY, $key); } ;

oldsecuritykey: TOKEN_OLDSECURITYKEY TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[key] { addOption(TOKEN_OLDSECURITYKEY, $key); } ;

passphrase: %empty
  | TOKEN_PASSPHRASE TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[phrase] { addOption(TOKEN_PASSPHRASE, $phrase); }
  ;

securitykeyid: %empty
  | TOKEN_KEYID TOKEN_EQUAL TOKEN_ALPHANUM_CONSTANT[id] { addOption(TOKEN_KEYID, $id); }
  ;
