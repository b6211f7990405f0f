/* ---- Drives: drive numbers, display, kxnvram, hot spares, drive operations and
   states, missing drives, spin-up and spin-down, drive firmware download, secure
   erase. A drive selection is the enclosure options (65535: slot only) and one
   TOKEN_OBJ_SLOT option per slot (704: every slot). ---- */

JqclSubOption: PdShow
  | PdClear
  | AddHSP
  | DeleteHSP
  | DriveOperation
  | SetDrvState
  | ReplaceMissingDrv
  | SpinDrv
  | drvFWDwnld
  | drvInstSecureErase
  ;

/* Slots: at most 255 each; a range stops at the 256th slot option. */
DrvNumRange: TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandSlotRange($range)); } ;

DrvNumList: TOKEN_NUMBER[slot]
    {
        addOption(TOKEN_OBJ_SLOT, $slot);
        if (textToInt($slot) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  | DrvNumRange
  | DrvNumList TOKEN_COMMA DrvNumRange
  | DrvNumList TOKEN_COMMA TOKEN_NUMBER[slot]
    {
        addOption(TOKEN_OBJ_SLOT, $slot);
        if (textToInt($slot) > 255)
            CHECK_FAILED(kInvalidRangeOrCount);
    }
  ;

PdNum: EnclNum TOKEN_SLASH TOKEN_OBJ_SLOT DrvNumList
  | EnclNum TOKEN_SLASH TOKEN_SALL { addOptionNumber(TOKEN_OBJ_SLOT, TOKEN_OBJ_ALL); }
  | CtrlNum TOKEN_SLASH TOKEN_OBJ_SLOT DrvNumList { addOptionNumber(TOKEN_OBJ_ENCLOSURE, 65535); }
  | CtrlNum TOKEN_SLASH TOKEN_SALL
    {
        addOptionNumber(TOKEN_OBJ_ENCLOSURE, 65535);
        addOptionNumber(TOKEN_OBJ_SLOT, TOKEN_OBJ_ALL);
    }
  ;

/* /cx[/ex]/sx show [all | rebuild | ... | errorcounters]: the progress words move
   the command to the operation-status processor. */
PdShow: PdNum TOKEN_SHOW
    {
        setCommandToken(TOKEN_SHOW);
        setSubToken(TOKEN_CPID_SHOW_DRIVE_INFO);
    }
    PdShowOptions
  ;

PdShowOptions: %empty
  | TOKEN_ALL { addOption(TOKEN_ALL, ""); }
  | TOKEN_REBUILD
    {
        addOption(TOKEN_REBUILD, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_INITIALIZATION
    {
        addOption(TOKEN_INITIALIZATION, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_INIT
    {
        addOption(TOKEN_INITIALIZATION, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_COPYBACK
    {
        addOption(TOKEN_COPYBACK, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_SECURITYKEY TOKEN_KEYID { addOption(TOKEN_KEYID, ""); }
  | TOKEN_POH TOKEN_IGNORESELFTEST
    {
        addOption(TOKEN_POH, "");
        addOption(TOKEN_IGNORESELFTEST, "");
    }
  | TOKEN_POH { addOption(TOKEN_POH, ""); }
  | TOKEN_ERASE
    {
        addOption(TOKEN_ERASE, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_SANITIZE
    {
        addOption(TOKEN_SANITIZE, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_PHY_ERROR_COUNTERS
    {
        addOption(TOKEN_PHY_ERROR_COUNTERS, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_KXNVRAM
    {
        addOption(TOKEN_SHOW, "");
        addOption(TOKEN_KXNVRAM, "");
        setSubToken(TOKEN_CPID_KX_NVRAM);
    }
  | TOKEN_SMART
    {
        addOption(TOKEN_SMART, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_PATROLREAD
    {
        addOption(TOKEN_PATROLREAD, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  | TOKEN_JBOD
    {
        addOptionNumber(TOKEN_JBOD, 0);
        setSubToken(TOKEN_CPID_SHOW_DRIVE_INFO);
    }
  | TOKEN_JBOD TOKEN_ALL
    {
        addOptionNumber(TOKEN_JBOD, 1);
        setSubToken(TOKEN_CPID_SHOW_DRIVE_INFO);
    }
  | TOKEN_ERRORCOUNTERS
    {
        addOption(TOKEN_ERRORCOUNTERS, "");
        setSubToken(TOKEN_CPID_SHOW_DRV_OPER_STAT);
    }
  ;

/* /cx[/ex]/sx clear kxnvram */
PdClear: PdNum TOKEN_CLEAR TOKEN_KXNVRAM
    {
        setCommandToken(TOKEN_CLEAR);
        addOption(TOKEN_CLEAR, "");
        addOption(TOKEN_KXNVRAM, "");
        setSubToken(TOKEN_CPID_KX_NVRAM);
    }
  ;

/* /cx[/ex]/sx add hotsparedrive [DGs=x,y-z] [enclaffinity] [nonrevertible] */
AddHSP: PdNum TOKEN_ADD TOKEN_HOTSPARE_DRIVE
    {
        setCommandToken(TOKEN_ADD);
        setSubToken(TOKEN_CPID_ADD_HSP_DRIVE);
        setObjectType(6);
    }
    ArrayOption HSPProperties
  ;

ArrayOption: %empty
  | TOKEN_DG TOKEN_EQUAL ArrNumList { addOption(TOKEN_DG, ""); }
  ;

/* Drive groups: no bound on the number, at most 256 options. */
ArrNumRange: TOKEN_RANGE_OF_NUMBERS[range] { CHECK(expandArrayRange($range)); } ;

ArrNumList: TOKEN_NUMBER[group] { CHECK(checkAddArray($group)); }
  | ArrNumRange
  | ArrNumList TOKEN_COMMA ArrNumRange
  | ArrNumList TOKEN_COMMA TOKEN_NUMBER[group] { CHECK(checkAddArray($group)); }
  ;

HSPProperties: %empty
  | TOKEN_ENCL_AFFINITY { addOption(TOKEN_ENCL_AFFINITY, ""); }
  | TOKEN_NONREVERTIBLE { addOption(TOKEN_NONREVERTIBLE, ""); }
  | TOKEN_ENCL_AFFINITY TOKEN_NONREVERTIBLE
    {
        addOption(TOKEN_ENCL_AFFINITY, "");
        addOption(TOKEN_NONREVERTIBLE, "");
    }
  ;

/* /cx[/ex]/sx delete hotsparedrive */
DeleteHSP: PdNum TOKEN_DELETE TOKEN_HOTSPARE_DRIVE
    {
        setCommandToken(TOKEN_DELETE);
        setSubToken(TOKEN_CPID_DELETE_HSP_DRIVE);
    }
  ;

/* /cx[/ex]/sx start|stop|pause|resume|reset ... */
DriveOperation: PdNum TOKEN_START StartDrvOp
    {
        setCommandToken(TOKEN_START);
        setSubToken(TOKEN_CPID_START_DRV_OPERATION);
    }
  | PdNum TOKEN_STOP StopDrvOp
    {
        setCommandToken(TOKEN_STOP);
        setSubToken(TOKEN_CPID_STOP_DRV_OPERATION);
    }
  | PdNum TOKEN_PAUSE PauseResumeDrvOp
    {
        setCommandToken(TOKEN_PAUSE);
        setSubToken(TOKEN_CPID_PAUSE_DRV_OPERATION);
    }
  | PdNum TOKEN_RESUME PauseResumeDrvOp
    {
        setCommandToken(TOKEN_RESUME);
        setSubToken(TOKEN_CPID_RESUME_DRV_OPERATION);
    }
  | PdNum TOKEN_RESET ResetDrvOp
    {
        setCommandToken(TOKEN_RESET);
        setSubToken(TOKEN_CPID_CTRL_RESET_PHY_ERROR);
    }
  | PdNum TOKEN_RESET ResetCableDrvErrCntrs
    {
        setCommandToken(TOKEN_RESET);
        setSubToken(TOKEN_CPID_CTRL_RESET_PHY_ERROR);
    }
  ;

ResetDrvOp: TOKEN_PHY_ERROR_COUNTERS { addOption(TOKEN_PHY_ERROR_COUNTERS, ""); } ;

ResetCableDrvErrCntrs: TOKEN_ERRORCOUNTERS TOKEN_RAID_TYPE TOKEN_EQUAL TOKEN_NUMBER[type]
    {
        addOption(TOKEN_ERRORCOUNTERS, "");
        addOption(TOKEN_RAID_TYPE, $type);
    }
  ;

/* The copyback target is enclosure:slot of the destination drive; its keys are the
   legacy grammar's codes, which the new grammar only uses as option keys. */
StartDrvOp: TOKEN_REBUILD { addOption(TOKEN_REBUILD, ""); }
  | TOKEN_INITIALIZATION { addOption(TOKEN_INITIALIZATION, ""); }
  | TOKEN_INIT { addOption(TOKEN_INITIALIZATION, ""); }
  | TOKEN_LOCATE { addOption(TOKEN_LOCATE, ""); }
  | TOKEN_COPYBACK TOKEN_TARGET TOKEN_EQUAL TOKEN_NUMBER[encl] TOKEN_COLON TOKEN_NUMBER[slot]
    {
        addOption(TOKEN_COPYBACK, "");
        addOption(legacy::TOKEN_ENCDEVID, $encl);
        addOption(legacy::TOKEN_PD, $slot);
    }
  | TOKEN_COPYBACK TOKEN_TARGET TOKEN_EQUAL TOKEN_COLON TOKEN_NUMBER[slot]
    {
        addOption(TOKEN_COPYBACK, "");
        addOptionNumber(legacy::TOKEN_ENCDEVID, 65535);
        addOption(legacy::TOKEN_PD, $slot);
    }
  | TOKEN_ERASE drvErasePatternOption { addOption(TOKEN_ERASE, ""); }
  | TOKEN_SANITIZE TOKEN_OVERWRITE auseOpts
    {
        addOption(TOKEN_SANITIZE, "");
        addOption(TOKEN_OVERWRITE, "");
    }
  | TOKEN_SANITIZE TOKEN_CRYPTOERASE auseOpts
    {
        addOption(TOKEN_SANITIZE, "");
        addOption(TOKEN_CRYPTOERASE, "");
    }
  | TOKEN_SANITIZE TOKEN_BLOCKERASE auseOpts
    {
        addOption(TOKEN_SANITIZE, "");
        addOption(TOKEN_BLOCKERASE, "");
    }
  ;

auseOpts: %empty
  | TOKEN_AUSE[word] { addOption(TOKEN_AUSE, $word); }
  ;

StopDrvOp: TOKEN_REBUILD { addOption(TOKEN_REBUILD, ""); }
  | TOKEN_INITIALIZATION { addOption(TOKEN_INITIALIZATION, ""); }
  | TOKEN_INIT { addOption(TOKEN_INITIALIZATION, ""); }
  | TOKEN_LOCATE { addOption(TOKEN_LOCATE, ""); }
  | TOKEN_COPYBACK { addOption(TOKEN_COPYBACK, ""); }
  | TOKEN_ERASE { addOption(TOKEN_ERASE, ""); }
  ;

PauseResumeDrvOp: TOKEN_REBUILD { addOption(TOKEN_REBUILD, ""); }
  | TOKEN_COPYBACK { addOption(TOKEN_COPYBACK, ""); }
  ;

/* /cx[/ex]/sx set online|offline|missing|jbod|good|bootdrive=|security=on|taskmgmt ...;
   /cx[/ex]/sx delete jbod [force] */
SetDrvState: PdNum TOKEN_SET
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_SET_DRV_STATE);
    }
    drvState
  | PdNum OptDelete TOKEN_JBOD forceOption
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_SET_DRV_STATE);
        addOption(TOKEN_DELETE, "");
    }
  ;

drvState: TOKEN_OFFLINE { addOption(TOKEN_OFFLINE, ""); }
  | TOKEN_JBOD forceOption { addOption(TOKEN_JBOD, ""); }
  | TOKEN_ONLINE { addOption(TOKEN_ONLINE, ""); }
  | TOKEN_MISSING { addOption(TOKEN_MISSING, ""); }
  | TOKEN_GOOD { addOption(TOKEN_GOOD, ""); }
  | TOKEN_GOOD TOKEN_FORCE
    {
        addOption(TOKEN_GOOD, "");
        addOption(TOKEN_FORCE, "");
    }
  | TOKEN_BOOTDRIVE TOKEN_EQUAL onOffOption { addOption(TOKEN_BOOTDRIVE, ""); }
  | TOKEN_SECURITY TOKEN_EQUAL TOKEN_ON { addOptionNumber(TOKEN_SECURITY, TOKEN_ON); }
  | TOKEN_TASKMGMT taskmgmtopts { addOption(TOKEN_TASKMGMT, ""); }
  ;

taskmgmtopts: TOKEN_STOP { addOption(TOKEN_STOP, ""); }
  | TOKEN_RESET { addOption(TOKEN_RESET, ""); }
  | TOKEN_LUNRESET { addOption(TOKEN_LUNRESET, ""); }
  ;

onOffOption: TOKEN_ON { addOption(TOKEN_ON, ""); }
  | TOKEN_OFF { addOption(TOKEN_OFF, ""); }
  ;

/* /cx[/ex]/sx insert dg=A array=B row=C */
ReplaceMissingDrv: PdNum TOKEN_INSERT TOKEN_DG TOKEN_EQUAL TOKEN_NUMBER[dg] TOKEN_ARRAY TOKEN_EQUAL TOKEN_NUMBER[array] TOKEN_ROWNUM TOKEN_EQUAL TOKEN_NUMBER[row]
    {
        setCommandToken(TOKEN_INSERT);
        setSubToken(TOKEN_CPID_REPLACE_MISSING_DRV);
        addOption(TOKEN_DG, $dg);
        addOption(TOKEN_ARRAY, $array);
        addOption(TOKEN_ROWNUM, $row);
    }
  ;

/* /cx[/ex]/sx spinup | spindown: the processor is the drive-operation start's. */
SpinDrv: PdNum TOKEN_SPINUP
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_START_DRV_OPERATION);
        addOption(TOKEN_SPINUP, "");
    }
  | PdNum TOKEN_SPINDOWN
    {
        setCommandToken(TOKEN_SET);
        setSubToken(TOKEN_CPID_START_DRV_OPERATION);
        addOption(TOKEN_SPINDOWN, "");
    }
  ;

/* /cx[/ex]/sx download src=path [satabridge] [mode=5|7] [parallel] [force];
   download status; download src=path mode=E offline [activatenow [delay=x]];
   download [mode=F offline [delay=x]] */
drvFWDwnld: PdNum TOKEN_DOWNLOAD pathName sataBridgeOption modeOption parallel forceOption { setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD pathName modeOption parallel forceOption { setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD TOKEN_STATUS
    {
        addOption(TOKEN_STATUS, "");
        setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD);
    }
  | PdNum TOKEN_DOWNLOAD pathName modeOptionE { setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  | PdNum TOKEN_DOWNLOAD modeOptionF { setCommand(TOKEN_DOWNLOAD, TOKEN_CPID_PD_FW_DOWNLOAD); }
  ;

sataBridgeOption: TOKEN_SATA_BRIDGE { addOption(TOKEN_SATA_BRIDGE, ""); } ;

parallel: %empty
  | TOKEN_PARALLEL { addOption(TOKEN_PARALLEL, ""); }
  ;

/* mode=E and mode=F: the letters are the object words of enclosures and foreign
   configurations. */
modeOptionE: TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE TOKEN_OFFLINE
    {
        addOption(TOKEN_OFFLINE, "");
        addOption(TOKEN_MODE, "");
        addOption(TOKEN_MODE_E, "");
    }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE TOKEN_OFFLINE TOKEN_ACTIVATENOW
    {
        addOption(TOKEN_OFFLINE, "");
        addOption(TOKEN_ACTIVATENOW, "");
        addOption(TOKEN_MODE, "");
        addOption(TOKEN_MODE_E, "");
    }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_OBJ_ENCLOSURE TOKEN_OFFLINE TOKEN_ACTIVATENOW delay
    {
        addOption(TOKEN_OFFLINE, "");
        addOption(TOKEN_ACTIVATENOW, "");
        addOption(TOKEN_MODE, "");
        addOption(TOKEN_MODE_E, "");
    }
  ;

modeOptionF: %empty
  | TOKEN_MODE TOKEN_EQUAL TOKEN_FOREIGN TOKEN_OFFLINE
    {
        addOption(TOKEN_OFFLINE, "");
        addOption(TOKEN_MODE, "");
        addOption(TOKEN_MODE_F, "");
    }
  | TOKEN_MODE TOKEN_EQUAL TOKEN_FOREIGN TOKEN_OFFLINE delay
    {
        addOption(TOKEN_OFFLINE, "");
        addOption(TOKEN_MODE, "");
        addOption(TOKEN_MODE_F, "");
    }
  ;

/* /cx[/ex]/sx secureerase [force] */
drvInstSecureErase: PdNum TOKEN_SECUREERASE forceOption
    {
        setCommandToken(TOKEN_START);
        setSubToken(TOKEN_CPID_START_DRV_OPERATION);
        addOption(TOKEN_SECUREERASE, "");
    }
  ;
