// The map from command codes to processor classes: which classes each set
// registers, in registration order. A set runs once per run, when the controller
// loop first meets a controller of its kind. Rows marked "not built" are
// processors that do not exist yet; their codes have no creator until they do.
#include "core/Registration.h"

#include "commands/controller/SwCtPrCp.h"
#include "commands/ctrldisplay/SwCtAlCp.h"
#include "commands/drives/AddHSPCp.h"
#include "commands/drives/DeleteHSPCp.h"
#include "commands/drives/PauseDrvOps.h"
#include "commands/drives/ResumeDrvOps.h"
#include "commands/drives/SetDrvStateCp.h"
#include "commands/drives/ShowDriveCp.h"
#include "commands/drives/ShowDrvOpStatus.h"
#include "commands/drives/StartDrvOps.h"
#include "commands/drives/StopDrvOps.h"
#include "commands/help/HelpCp.h"
#include "commands/system/AppVersionCp.h"
#include "commands/system/ShowSystemCp.h"
#include "commands/vdconfig/AddVDCp.h"
#include "commands/vdconfig/CpDelVD.h"
#include "commands/vdconfig/CpShowDgrp.h"
#include "commands/vdconfig/CpShowFreeSpc.h"
#include "commands/vdops/ShowVdInfoCp.h"
#include "core/CpControllerMgmt.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/ControllerEnumeration.h"
#include "dispatch/CpRegistry.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/FirmwareObjects.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/drive/PdDataQmx.h"
#include "model/RaidFactories.h"

namespace {
template <class T> void verb() {
    CpRegistration<T> registration;
}
template <class T> void sub() {
    CpSubRegistration<T> registration;
}

ArrayList<CpController*>* allControllers(ParsedObject* command) {
    return CpControllerMgmt::getInstance()->getAllControllers(command);
}

bool runOnce(bool& pending) {
    if (!pending)
        return false;
    pending = false;
    return true;
}
} // namespace

void registerVersionProcessor() {
    static bool pending = true;
    if (runOnce(pending))
        verb<AppVersionCp>();
}

void registerHbaProcessors() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    setAllControllersProvider(&allControllers);
    sub<ShowSystemCp>(); // 1
    verb<JqCliRootCp>(); // 2: every verb of the new syntax
    //  3 ITCtFlshCp         TOKEN_CPID_CTRL_FWFLASH                 (not built)
    //  4 ITSwCtPrCp         TOKEN_CPID_CTRL_INFO                    (not built)
    //  5 ITStCtPrCp         TOKEN_CPID_IT_SET_CTRL_PROPS            (not built)
    //  6 ITRestartCp        TOKEN_CPID_CTRL_RESTART                 (not built)
    //  7 ITSwCtAlCp         TOKEN_CPID_CTRL_SWALL                   (not built)
    //  8 ITStopDrCp         TOKEN_CPID_STOP_DRV_OPERATION           (not built)
    //  9 ITStVpdCp          TOKEN_CPID_SHOW_IT_VPD, SET_ZQ_VPD      (not built)
    // 10 ITtestCp           TOKEN_COMPARE, TOKEN_CPID_CTRL_TEST     (not built)
    // 11 ITShwEncCp         TOKEN_CPID_SHOW_ENCL_INFO               (not built)
    // 12 ITShwDrvCp         TOKEN_CPID_SHOW_DRIVE_INFO              (not built)
    // 13 ITGetImageCp       TOKEN_CPID_GET_IMAGE                    (not built)
    // 14 ITDrlocateCp       TOKEN_CPID_START_/STOP_DRV_OPERATION    (not built)
    // 15 ITCtPhyCp          TOKEN_CPID_CTRL_PHYINFO                 (not built)
    // 16 ITStBootDevCp      TOKEN_CPID_SET_DRV_STATE                (not built)
    // 17 ITEraseCp          TOKEN_CPID_CTRL_ERASE                   (not built)
    // 18 ITDrEnFwCp         TOKEN_CPID_PD_FW_DOWNLOAD               (not built)
    sub<HelpCp>(); // 19
}

// The firmware layer's data objects, registered with the model's factories.
void registerFirmwareDataCreators() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    RmDataFactory::getInstance()->registerCreator(makeFunctor((RmDataCreator*)nullptr, &createRmDataQmx));
    registerFirmwareObjectCreators(&newAdapterDataQmx, &newPdDataQmx);
}

void registerRaidProcessors() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    registerFirmwareDataCreators();
    //  1 SwEvtCp            TOKEN_CPID_CTRL_EVNT_INFO               (not built)
    //  2 CtFlshCp           TOKEN_CPID_CTRL_FWFLASH                 (not built)
    //  3 DrvOrEncFWDwnldCp  TOKEN_CPID_PD_FW_DOWNLOAD               (not built)
    verb<JqCliRootCp>(); // 4: every verb of the new syntax
    sub<SwCtPrCp>();     // 5
    //  6 StCtPrCp           TOKEN_CPID_SET_CTRL_PROPS               (not built)
    //  7 ResCtrP            TOKEN_CPID_CTRL_RESUME                  (not built)
    //  8 StopCtrP           TOKEN_CPID_CTRL_STOP                    (not built)
    //  9 StrtCtrP           TOKEN_CPID_CTRL_START                   (not built)
    // 10 SusCtrP            TOKEN_CPID_CTRL_SUSPEND                 (not built)
    // 11 ScrtyCp            TOKEN_CPID_CTRL_SCRTY                   (not built)
    sub<SwCtAlCp>(); // 12
    // 13 SwAliLogCp         TOKEN_CPID_CTRL_JQ_ALILOG               (not built)
    // 14 StBbuCp            TOKEN_CPID_CTRL_BBUSET                  (not built)
    // 15 SwBbuCp            TOKEN_CPID_CTRL_BBUINFO                 (not built)
    setAllControllersProvider(&allControllers);
    sub<ShowSystemCp>();    // 16
    sub<ShowVdInfoCp>();    // 17
    sub<ShowDriveCp>();     // 18
    sub<AddHSPCp>();        // 19
    sub<DeleteHSPCp>();     // 20
    sub<StartDrvOps>();     // 21
    sub<StopDrvOps>();      // 22
    sub<PauseDrvOps>();     // 23
    sub<ResumeDrvOps>();    // 24
    sub<ShowDrvOpStatus>(); // 25
    sub<CpDelVD>();         // 26
    sub<CpShowFreeSpc>();   // 27
    sub<CpShowDgrp>();      // 28
    sub<AddVDCp>();         // 29
    // 30 ForeignCp          TOKEN_CPID_FOREIGN                      (not built)
    sub<HelpCp>();        // 31
    sub<SetDrvStateCp>(); // 32
    // 33 InsertDrvCp        TOKEN_CPID_REPLACE_MISSING_DRV          (not built)
    // 34 SetVdPropCp        TOKEN_CPID_SET_VD_PROPERTY              (not built)
    // 35 StartVdOpCp        TOKEN_CPID_START_VD_OPERATION           (not built)
    // 36 StopVdOpCp         TOKEN_CPID_STOP_VD_OPERATION            (not built)
    // 37 SuspendVdOpCp      TOKEN_CPID_SUSPEND_VD_OPERATION         (not built)
    // 38 ResumeVdOpCp       TOKEN_CPID_RESUME_VD_OPERATION          (not built)
    // 39 ExpandVdCp         TOKEN_CPID_VD_EXPANSION                 (not built)
    // 40 CtPhyCp            TOKEN_CPID_CTRL_PHYINFO                 (not built)
    // 41 CtLaneCp           TOKEN_CPID_CTRL_LANEINFO                (not built)
    // 42 PreservedCacheCp   TOKEN_CPID_PRESERVED_CACHE              (not built)
    // 43 ShowEncInfoCp      TOKEN_CPID_SHOW_ENCL_INFO               (not built)
    // 44 ShwMcCp            TOKEN_CPID_CTRL_MCINFO                  (not built)
    // 45 FlushCacheCp       TOKEN_CPID_FLUSH_CACHE                  (not built)
    // 46 FlashEraseCp       TOKEN_CPID_CTRL_FLASHERASE              (not built)
    // 47 DownGradeCp        TOKEN_CPID_CTRL_TRANSFORM               (not built)
    // 48 RestartCp          TOKEN_CPID_CTRL_RESTART                 (not built)
    // 49 SetDgCp            TOKEN_CPID_SET_DG_PROPERTY              (not built)
    // 50 CtModeMuxCp        TOKEN_CPID_CTRL_CONNECTORMODE           (not built)
    // 51 ShutDownCp         TOKEN_CPID_CTRL_SHUTDOWN                (not built)
    // 52 SetFacDefaultsCp   TOKEN_CPID_SET_FACTORY_DEFAULTS         (not built)
    // 53 BbmtCp             TOKEN_CPID_BBMT                         (not built)
    // 54 TrmLgCP            TOKEN_CPID_CTRL_TRMLOG                  (not built)
    // 55 MirrorCp           TOKEN_CPID_DG_MIRROR                    (not built)
    // 56 SetGetConfigCp     TOKEN_CPID_SET_GET_CONFIG               (not built)
    // 57 CtProfileCp        TOKEN_CPID_CTRL_PRFL_INFO               (not built)
    // 58 ShowEpdInfoCp      TOKEN_CPID_SHOW_EPD_INFO                (not built)
    // 59 SetPersonalityCp   TOKEN_CPID_SET_PERSONALITY              (not built)
    // 60 ResetDrvPhyErrorCcounters TOKEN_CPID_CTRL_RESET_PHY_ERROR  (not built)
    // 61 CtGGFlashCp        TOKEN_CPID_GG_FLASH                     (not built)
    // 62 DeqLgCp            TOKEN_CPID_CTRL_DQLOG                   (not built)
    // 63 SnapdumpCp         TOKEN_CPID_SNAPDUMP                     (not built)
    // 64 GetVPDCp           TOKEN_CPID_GET_VPD                      (not built)
}
