/* ---- Virtual drives and drive groups: display, expansion display, properties,
   the bad-block table, drive-group properties, start, stop, pause and resume of
   operations; and the two commands without a controller (show, get rttdump).
   Property values travel as the code of the value word (wrcache=wb: 368). ---- */

JqclSubOption: SystemShow
  | VdShow
  | VdSet
  | DgSet
  | VdOpStart
  | VdOpStop
  | VdOpSuspend
  | VdOpResume
  | BBMT
  | SystemGet
  ;

/* /cx/vx|vall show [all | init | cc | bgi | autobgi | unmap | migrate | erase | vfmap];
   /cx/vx|vall show expansion (served by the expansion processor, told to display
   by TOKEN_SHOW 134). */
VdShow: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW
    {
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO);
    }
    VdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SHOW, TOKEN_CPID_SHOW_VD_INFO);
    }
    VdShowOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_EXPANSION
    {
        addOptionNumber(TOKEN_SHOW, TOKEN_SHOW);
        setCommand(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_EXPANSION
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        addOptionNumber(TOKEN_SHOW, TOKEN_SHOW);
        setCommand(TOKEN_ADD, TOKEN_CPID_VD_EXPANSION);
    }
  ;

VdShowOptions: %empty
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_INIT { addOption(TOKEN_INIT, ""); }
  | TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_BGI { addOption(TOKEN_BGI, ""); }
  | TOKEN_AUTOBGI { addOption(TOKEN_AUTOBGI, ""); }
  | TOKEN_UNMAP { addOption(TOKEN_UNMAP, ""); }
  | TOKEN_MIGRATE { addOption(TOKEN_MIGRATE, ""); }
  | TOKEN_ERASE { addOption(TOKEN_ERASE, ""); }
  | TOKEN_VFMAP
    {
        setSubToken(TOKEN_CPID_LD_VFMAP);
        addOption(TOKEN_VFMAP, "");
    }
  ;

/* /cx/vx|vall set property=value [property=value ...] */
VdSet: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SET
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY);
    }
    SetVdOptionWithOring
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SET
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SET, TOKEN_CPID_SET_VD_PROPERTY);
    }
    SetVdOptionWithOring
  ;

SetVdOptionWithOring: VdSetOptions
  | VdSetOptions SetVdOptionWithOring
  ;

/* A virtual-function mapping or consistent=on moves the whole command to its own
   sub-token. */
VdSetOptions: WcOption
  | RcOption
  | IoOption
  | AccOption
  | DcOption
  | NameOption
  | Vq3Option
  | autoBgiOption
  | SSCEnblOption
  | SecurityEnblOption
  | HideVdOptions
  | UNmapVdOptions
  | BootDrvOption
  | EmulationTypeOption
  | HostAccessOption
  | piDsblOption
  | cboption
  | vfMapOption { setSubToken(TOKEN_CPID_LD_VFMAP); }
  | Consistent { setSubToken(TOKEN_CPID_SET_CONSIST_VD_PROPERTY); }
  ;

WcOption: TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WT { addOptionNumber(TOKEN_WRITE_CACHE, TOKEN_WT); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_WB { addOptionNumber(TOKEN_WRITE_CACHE, TOKEN_WB); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_FWB { addOptionNumber(TOKEN_WRITE_CACHE, TOKEN_FWB); }
  | TOKEN_WRITE_CACHE TOKEN_EQUAL TOKEN_AWB { addOptionNumber(TOKEN_WRITE_CACHE, TOKEN_AWB); }
  ;

RcOption: TOKEN_RC TOKEN_EQUAL TOKEN_RA { addOptionNumber(TOKEN_RC, TOKEN_RA); }
  | TOKEN_RC TOKEN_EQUAL TOKEN_RAN { addOptionNumber(TOKEN_RC, TOKEN_RAN); }
  ;

IoOption: TOKEN_IOPOLICY TOKEN_EQUAL TOKEN_CIO { addOptionNumber(TOKEN_IOPOLICY, TOKEN_CIO); }
  | TOKEN_IOPOLICY TOKEN_EQUAL TOKEN_DIO { addOptionNumber(TOKEN_IOPOLICY, TOKEN_DIO); }
  ;

AccOption: TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_RW { addOptionNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_RW); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_RO { addOptionNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_RO); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_ACCESS_BLK { addOptionNumber(TOKEN_ACCPOLICY, TOKEN_ACCESS_BLK); }
  | TOKEN_ACCPOLICY TOKEN_EQUAL TOKEN_RMV_BLKD { addOptionNumber(TOKEN_ACCPOLICY, TOKEN_RMV_BLKD); }
  ;

DcOption: TOKEN_PDCACHE TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_PDCACHE, TOKEN_ON); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_PDCACHE, TOKEN_OFF); }
  | TOKEN_PDCACHE TOKEN_EQUAL TOKEN_DEFAULT { addOptionNumber(TOKEN_PDCACHE, TOKEN_DEFAULT); }
  ;

Vq3Option: TOKEN_VQ TOKEN_EQUAL TOKEN_DEFAULT { addOptionNumber(TOKEN_VQ, TOKEN_DEFAULT); }
  | TOKEN_VQ TOKEN_EQUAL TOKEN_MUXAUTO { addOptionNumber(TOKEN_VQ, TOKEN_MUXAUTO); }
  | TOKEN_VQ TOKEN_EQUAL TOKEN_NONE { addOptionNumber(TOKEN_VQ, TOKEN_NONE); }
  | TOKEN_VQ TOKEN_EQUAL TOKEN_MAX { addOptionNumber(TOKEN_VQ, TOKEN_MAX); }
  | TOKEN_VQ TOKEN_EQUAL TOKEN_MAX_NOCACH { addOptionNumber(TOKEN_VQ, TOKEN_MAX_NOCACH); }
  ;

autoBgiOption: TOKEN_AUTOBGI TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_AUTOBGI, TOKEN_ON); }
  | TOKEN_AUTOBGI TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_AUTOBGI, TOKEN_OFF); }
  ;

/* Protection information can only be switched off. */
piDsblOption: TOKEN_PI TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_PI, TOKEN_OFF); } ;

SSCEnblOption: TOKEN_SSDCACHING TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_SSDCACHING, TOKEN_ON); }
  | TOKEN_SSDCACHING TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_SSDCACHING, TOKEN_OFF); }
  ;

SecurityEnblOption: TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_SECURITY, TOKEN_ON); }
  | TOKEN_SECURITY TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_SECURITY, TOKEN_OFF); }
  ;

UNmapVdOptions: TOKEN_UNMAP TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_UNMAP, TOKEN_ON); }
  | TOKEN_UNMAP TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_UNMAP, TOKEN_OFF); }
  ;

HideVdOptions: TOKEN_HIDE TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_HIDE, TOKEN_ON); }
  | TOKEN_HIDE TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_HIDE, TOKEN_OFF); }
  ;

BootDrvOption: TOKEN_BOOTDRIVE TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_BOOTDRIVE, TOKEN_ON); }
  | TOKEN_BOOTDRIVE TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_BOOTDRIVE, TOKEN_OFF); }
  ;

HostAccessOption: TOKEN_HOSTACCESS TOKEN_EQUAL TOKEN_SHARED { addOptionNumber(TOKEN_HOSTACCESS, TOKEN_SHARED); }
  | TOKEN_HOSTACCESS TOKEN_EQUAL TOKEN_NONSHARED { addOptionNumber(TOKEN_HOSTACCESS, TOKEN_NONSHARED); }
  ;

Consistent: TOKEN_CONSISTENT TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_CONSISTENT, TOKEN_ON); }
  | TOKEN_CONSISTENT TOKEN_EQUAL TOKEN_ON TOKEN_FORCE
    {
        addOptionNumber(TOKEN_CONSISTENT, TOKEN_ON);
        addOption(TOKEN_FORCE, "");
    }
  ;

NameOption: TOKEN_NAME TOKEN_EQUAL CSAlphaNum ;

EmulationTypeOption: TOKEN_EMULATION_TYPE TOKEN_EQUAL TOKEN_NUMBER[type] { addOption(TOKEN_EMULATION_TYPE, $type); } ;

/* Cache bypass: both values, size first. */
cboption: cbsize cbmode ;

/* vfmap VF=x access=...; vfmap pf access=... */
vfMapOption: TOKEN_VFMAP TOKEN_VF TOKEN_EQUAL TOKEN_NUMBER[vf] AccessOption { addOption(TOKEN_VF, $vf); }
  | TOKEN_VFMAP TOKEN_PF[pf] AccessOption { addOption(TOKEN_PF, $pf); }
  ;

AccessOption: TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_RW { addOptionNumber(TOKEN_ACCESS, TOKEN_ACCESS_RW); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_RO { addOptionNumber(TOKEN_ACCESS, TOKEN_ACCESS_RO); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_ACCESS_BLK { addOptionNumber(TOKEN_ACCESS, TOKEN_ACCESS_BLK); }
  | TOKEN_ACCESS TOKEN_EQUAL TOKEN_HIDE { addOptionNumber(TOKEN_ACCESS, TOKEN_HIDE); }
  ;

/* /cx/vx|vall show|delete BBMT */
BBMT: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_SHOW TOKEN_BBMT
    {
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_BBMT, "");
        setSubToken(TOKEN_CPID_BBMT);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_SHOW TOKEN_BBMT
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_SHOW);
        addOption(TOKEN_BBMT, "");
        setSubToken(TOKEN_CPID_BBMT);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_DELETE TOKEN_BBMT
    {
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_BBMT, "");
        setSubToken(TOKEN_CPID_BBMT);
    }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_DELETE TOKEN_BBMT
    {
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_DELETE);
        addOption(TOKEN_BBMT, "");
        setSubToken(TOKEN_CPID_BBMT);
    }
  ;

/* /cx/dx|dall set security=on|off | hidden=on|off | transport=on [EDHSP=..] [SDHSP=..]
   | transport=off. A property may be missing: set alone is accepted. */
DgSet: CtrlNum TOKEN_SLASH TOKEN_OBJ_DG DGNumberList TOKEN_SET
    {
        setCommand(TOKEN_SET, TOKEN_CPID_SET_DG_PROPERTY);
    }
    SetDgOptionWithOring
  | CtrlNum TOKEN_SLASH TOKEN_DGALL TOKEN_SET
    {
        addOptionNumber(TOKEN_OBJ_DG, TOKEN_OBJ_ALL);
        setCommand(TOKEN_SET, TOKEN_CPID_SET_DG_PROPERTY);
    }
    SetDgOptionWithOring
  ;

/* The list rule comes before its empty member: at the end of the line the list
   ends instead of taking another empty member. */
SetDgOptionWithOring: DgSetOptions
  | DgSetOptions SetDgOptionWithOring
  ;

DgSetOptions: %empty
  | SecurityEnblOption
  | HideDgOptions
  | TOKEN_TRANSPORT TOKEN_EQUAL TOKEN_ON TransportDgOptions { addOptionNumber(TOKEN_TRANSPORT, TOKEN_ON); }
  | TOKEN_TRANSPORT TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_TRANSPORT, TOKEN_OFF); }
  ;

HideDgOptions: TOKEN_HIDE TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_HIDE, TOKEN_ON); }
  | TOKEN_HIDE TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_HIDE, TOKEN_OFF); }
  ;

TransportDgOptions: %empty
  | TransEDHSP
  | TransSDHSP
  | TransSDHSP TransEDHSP
  | TransEDHSP TransSDHSP
  ;

TransEDHSP: TOKEN_EXCLUSIVE_DHSP TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_EXCLUSIVE_DHSP, TOKEN_ON); }
  | TOKEN_EXCLUSIVE_DHSP TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_EXCLUSIVE_DHSP, TOKEN_OFF); }
  ;

TransSDHSP: TOKEN_SHARED_DHSP TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_SHARED_DHSP, TOKEN_ON); }
  | TOKEN_SHARED_DHSP TOKEN_EQUAL TOKEN_OFF { addOptionNumber(TOKEN_SHARED_DHSP, TOKEN_OFF); }
  ;

/* /cx/vx|vall start init [full] [force] | cc [force] | migrate ... | erase ... */
VdOpStart: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_START
    {
        setCommand(TOKEN_START, TOKEN_CPID_START_VD_OPERATION);
    }
    VdStartOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_START
    {
        setSubToken(TOKEN_CPID_START_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_START);
    }
    VdStartOptions
  ;

VdStartOptions: TOKEN_INIT { addOption(TOKEN_INIT, ""); }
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
  | TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_CC TOKEN_FORCE
    {
        addOption(TOKEN_CC, "");
        addOption(TOKEN_FORCE, "");
    }
  | TOKEN_MIGRATE RaidLevel MigrateOptions forceOption { addOption(TOKEN_MIGRATE, ""); }
  | TOKEN_ERASE drvErasePatternOption { addOption(TOKEN_ERASE, ""); }
  | TOKEN_ERASE drvErasePatternOption TOKEN_FORCE
    {
        addOption(TOKEN_ERASE, "");
        addOption(TOKEN_FORCE, "");
    }
  ;

MigrateOptions: %empty
  | TOKEN_OPTION TOKEN_EQUAL TOKEN_ADD[word] DriveGroups
    {
        addOption(TOKEN_OPTION, $word);
        addOption(TOKEN_ADD, "");
    }
  | TOKEN_OPTION TOKEN_EQUAL TOKEN_REMOVE[word] DriveGroups
    {
        addOption(TOKEN_OPTION, $word);
        addOption(TOKEN_REMOVE, "");
    }
  ;

/* /cx/vx|vall stop init|cc|bgi|erase; pause cc|bgi; resume cc|bgi */
VdOpStop: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_STOP
    {
        setCommand(TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION);
    }
    VdStopOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_STOP
    {
        setSubToken(TOKEN_CPID_STOP_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_STOP);
    }
    VdStopOptions
  ;

VdStopOptions: TOKEN_INIT { addOption(TOKEN_INIT, ""); }
  | TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_BGI { addOption(TOKEN_BGI, ""); }
  | TOKEN_ERASE { addOption(TOKEN_ERASE, ""); }
  ;

VdOpSuspend: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_PAUSE
    {
        setCommand(TOKEN_PAUSE, TOKEN_CPID_SUSPEND_VD_OPERATION);
    }
    VdSuspendOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_PAUSE
    {
        setSubToken(TOKEN_CPID_SUSPEND_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_PAUSE);
    }
    VdSuspendOptions
  ;

VdSuspendOptions: TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_BGI { addOption(TOKEN_BGI, ""); }
  ;

VdOpResume: CtrlNum TOKEN_SLASH TOKEN_OBJ_VD VDNumberList TOKEN_RESUME
    {
        setCommand(TOKEN_RESUME, TOKEN_CPID_RESUME_VD_OPERATION);
    }
    VdResumeOptions
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_VD_ALL TOKEN_RESUME
    {
        setSubToken(TOKEN_CPID_RESUME_VD_OPERATION);
        addOptionNumber(TOKEN_OBJ_VD, TOKEN_OBJ_ALL);
        setCommandToken(TOKEN_RESUME);
    }
    VdResumeOptions
  ;

VdResumeOptions: TOKEN_CC { addOption(TOKEN_CC, ""); }
  | TOKEN_BGI { addOption(TOKEN_BGI, ""); }
  ;

/* show; show all; show ctrlcount; show file=path; get rttdump; with a help word the
   last two are help requests of their own. */
SystemShow: TOKEN_SHOW
    {
        setNewSyntax();
        setCommand(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW);
    }
  | TOKEN_SHOW fileName
    {
        setNewSyntax();
        setCommand(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW);
    }
  | TOKEN_SHOW TOKEN_ALL
    {
        setNewSyntax();
        setCommand(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW);
        addOption(TOKEN_ALL, "");
    }
  | TOKEN_SHOW TOKEN_CTRL_CNT
    {
        setNewSyntax();
        setCommand(TOKEN_SHOW, TOKEN_CPID_SYSTEM_SHOW);
        addOption(TOKEN_CTRL_CNT, "");
    }
  | TOKEN_SHOW TOKEN_CTRL_CNT hlpOpt
    {
        setCommand(TOKEN_HELP_JQCLI, TOKEN_CPID_HELP);
        addHelpTag(TOKEN_CTRL_CNT);
        addHelpTag(TOKEN_TAG_SHOW);
    }
  ;

SystemGet: TOKEN_GET TOKEN_RTTDUMP
    {
        setNewSyntax();
        setCommand(TOKEN_GET, TOKEN_CPID_SYSTEM_GET);
        addOption(TOKEN_RTTDUMP, "");
    }
  | TOKEN_GET TOKEN_RTTDUMP hlpOpt
    {
        setCommand(TOKEN_HELP_JQCLI, TOKEN_CPID_HELP);
        addHelpTag(TOKEN_TAG_GET);
        addHelpTag(TOKEN_RTTDUMP);
    }
  ;
