// The map from command codes to processor classes: one row per processor of each
// set, in registration order, with the controllers its class serves, the codes
// it is registered under and its mark (built, answering "Un-supported command",
// not built). A set runs once per
// run, when the controller loop first meets a controller of its kind, and
// registers the classes of its built rows in table order; the codes of the other
// rows have no creator from the set until their class is built and marked so.
#include "core/Registration.h"

#include "commands/controller/StCtPrCp.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/ctrldisplay/SwCtAlCp.h"
#include "commands/drives/AddHSPCp.h"
#include "commands/drives/DeleteHSPCp.h"
#include "commands/drives/DrvOrEncFWDwnldCp.h"
#include "commands/drives/InsertDrvCp.h"
#include "commands/drives/PauseDrvOps.h"
#include "commands/drives/ResumeDrvOps.h"
#include "commands/drives/SetDrvStateCp.h"
#include "commands/drives/ShowDriveCp.h"
#include "commands/drives/ShowDrvOpStatus.h"
#include "commands/drives/StartDrvOps.h"
#include "commands/drives/StopDrvOps.h"
#include "commands/enclosure/ShowEncInfoCp.h"
#include "commands/energypack/ShwMcCp.h"
#include "commands/energypack/StBbuCp.h"
#include "commands/energypack/SwBbuCp.h"
#include "commands/eventlog/SwEvtCp.h"
#include "commands/flash/CtFlshCp.h"
#include "commands/flash/CtGGFlashCp.h"
#include "commands/flash/DownGradeCp.h"
#include "commands/flash/FlashEraseCp.h"
#include "commands/hba/ITCtFlshCp.h"
#include "commands/hba/ITCtPhyCp.h"
#include "commands/hba/ITDrEnFwCp.h"
#include "commands/hba/ITDrlocateCp.h"
#include "commands/hba/ITEraseCp.h"
#include "commands/hba/ITGetImageCp.h"
#include "commands/hba/ITRestartCp.h"
#include "commands/hba/ITShwDrvCp.h"
#include "commands/hba/ITShwEncCp.h"
#include "commands/hba/ITStBootDevCp.h"
#include "commands/hba/ITStCtPrCp.h"
#include "commands/hba/ITStVpdCp.h"
#include "commands/hba/ITStopDrCp.h"
#include "commands/hba/ITSwCtAlCp.h"
#include "commands/hba/ITSwCtPrCp.h"
#include "commands/hba/ITtestCp.h"
#include "commands/help/HelpCp.h"
#include "commands/maintenance/CtLaneCp.h"
#include "commands/maintenance/CtModeMuxCp.h"
#include "commands/maintenance/CtPhyCp.h"
#include "commands/maintenance/CtProfileCp.h"
#include "commands/maintenance/DeqLgCp.h"
#include "commands/maintenance/FlushCacheCp.h"
#include "commands/maintenance/GetVPDCp.h"
#include "commands/maintenance/ResCtrP.h"
#include "commands/maintenance/ResetDrvPhyErrorCcounters.h"
#include "commands/maintenance/RestartCp.h"
#include "commands/maintenance/ScrtyCp.h"
#include "commands/maintenance/SetFacDefaultsCp.h"
#include "commands/maintenance/SetPersonalityCp.h"
#include "commands/maintenance/ShutDownCp.h"
#include "commands/maintenance/StopCtrP.h"
#include "commands/maintenance/StrtCtrP.h"
#include "commands/maintenance/SusCtrP.h"
#include "commands/maintenance/TrmLgCP.h"
#include "commands/supportlog/SnapdumpCp.h"
#include "commands/supportlog/SwAliLogCp.h"
#include "commands/system/AppVersionCp.h"
#include "commands/system/ShowSystemCp.h"
#include "commands/vdconfig/AddVDCp.h"
#include "commands/vdconfig/CpDelVD.h"
#include "commands/vdconfig/CpShowDgrp.h"
#include "commands/vdconfig/CpShowFreeSpc.h"
#include "commands/vdconfig/ForeignCp.h"
#include "commands/vdconfig/SetGetConfigCp.h"
#include "commands/vdops/BbmtCp.h"
#include "commands/vdops/ExpandVdCp.h"
#include "commands/vdops/MirrorCp.h"
#include "commands/vdops/PreservedCacheCp.h"
#include "commands/vdops/ResumeVdOpCp.h"
#include "commands/vdops/SetDgCp.h"
#include "commands/vdops/SetVdPropCp.h"
#include "commands/vdops/ShowEpdInfoCp.h"
#include "commands/vdops/ShowVdInfoCp.h"
#include "commands/vdops/StartVdOpCp.h"
#include "commands/vdops/StopVdOpCp.h"
#include "commands/vdops/SuspendVdOpCp.h"
#include "core/CpControllerMgmt.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/ControllerEnumeration.h"
#include "dispatch/CpRegistry.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/FirmwareObjects.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/drive/PdDataQmx.h"
#include "grammar/TokenCodes.h"
#include "model/RaidFactories.h"

namespace {
template <uint16_t... Codes> struct CodeArray {
    static constexpr uint16_t codes[] = {Codes...};
};
template <uint16_t... Codes> constexpr CodeList codeList() {
    return CodeList{CodeArray<Codes...>::codes, static_cast<uint8_t>(sizeof...(Codes))};
}

const ProcessorSet Version = ProcessorSet::Version;
const ProcessorSet Hba = ProcessorSet::Hba;
const ProcessorSet Raid = ProcessorSet::Raid;
// What a class serves, by the controller's type.
const Serves ForRaid = Serves::Raid;
const Serves ForHba = Serves::Hba;
const Serves ForNone = Serves::NoController;
const Serves ForAny = Serves::Any;

// One row; the class's creator for the rows with a class.
#define ROW(set, number, name, registry, mark, create, ...)                                                  \
    { set, number, name, ProcessorRegistry::registry, codeList<__VA_ARGS__>(), ProcessorMark::mark, create }
#define BUILT_VERB(set, number, T, serves, ...)                                                              \
    ROW(set, number, #T, Verb, Built, (&createProcessor<T, serves>), __VA_ARGS__)
#define BUILT(set, number, T, serves, ...)                                                                   \
    ROW(set, number, #T, SubCommand, Built, (&createProcessor<T, serves>), __VA_ARGS__)
#define ANSWERS_UNSUPPORTED(set, number, T, serves, ...)                                                     \
    ROW(set, number, #T, SubCommand, AnswersUnsupported, (&createProcessor<T, serves>), __VA_ARGS__)
#define NOT_BUILT(set, number, T, ...) ROW(set, number, #T, SubCommand, NotBuilt, nullptr, __VA_ARGS__)
// Every verb of the new syntax: the root processor finds the sub-token's processor.
#define NEW_SYNTAX_VERBS                                                                                     \
    TOKEN_SHOW, TOKEN_ADD, TOKEN_SET, TOKEN_GET, TOKEN_DEL, TOKEN_DELETE, TOKEN_START, TOKEN_STOP,           \
        TOKEN_PAUSE, TOKEN_RESUME, TOKEN_IMPORT, TOKEN_SUSPEND, TOKEN_COMPARE, TOKEN_INSERT,                 \
        TOKEN_HELP_JQCLI, TOKEN_DOWNLOAD, TOKEN_FLUSH, TOKEN_FLASHERASE, TOKEN_TRANSFORM, TOKEN_VERIFY,      \
        TOKEN_RESTART, TOKEN_SHUTDOWN, legacy::TOKEN_UNLOCK, TOKEN_SPLIT, TOKEN_RESET, TOKEN_ERASE,          \
        TOKEN_CLEAR

const ProcessorRow kRows[] = {
    BUILT_VERB(Version, 0, AppVersionCp, ForAny, legacy::TOKEN_APPVERSION, TOKEN_HELP, TOKEN_HELP_SHT,
               TOKEN_Q_MARK),
    BUILT(Hba, 1, ShowSystemCp, ForNone, TOKEN_CPID_SYSTEM_SHOW),
    BUILT_VERB(Hba, 2, JqCliRootCp, ForNone, NEW_SYNTAX_VERBS),
    BUILT(Hba, 3, ITCtFlshCp, ForHba, TOKEN_CPID_CTRL_FWFLASH),
    BUILT(Hba, 4, ITSwCtPrCp, ForHba, TOKEN_CPID_CTRL_INFO),
    BUILT(Hba, 5, ITStCtPrCp, ForHba, TOKEN_CPID_IT_SET_CTRL_PROPS),
    BUILT(Hba, 6, ITRestartCp, ForHba, TOKEN_CPID_CTRL_RESTART),
    BUILT(Hba, 7, ITSwCtAlCp, ForHba, TOKEN_CPID_CTRL_SWALL),
    BUILT(Hba, 8, ITStopDrCp, ForHba, TOKEN_CPID_STOP_DRV_OPERATION),
    BUILT(Hba, 9, ITStVpdCp, ForHba, TOKEN_CPID_SHOW_IT_VPD, TOKEN_CPID_SET_ZQ_VPD),
    BUILT(Hba, 10, ITtestCp, ForHba, TOKEN_COMPARE, TOKEN_CPID_CTRL_TEST),
    BUILT(Hba, 11, ITShwEncCp, ForHba, TOKEN_CPID_SHOW_ENCL_INFO),
    BUILT(Hba, 12, ITShwDrvCp, ForHba, TOKEN_CPID_SHOW_DRIVE_INFO),
    BUILT(Hba, 13, ITGetImageCp, ForHba, TOKEN_CPID_GET_IMAGE),
    BUILT(Hba, 14, ITDrlocateCp, ForHba, TOKEN_CPID_START_DRV_OPERATION, TOKEN_CPID_STOP_DRV_OPERATION),
    BUILT(Hba, 15, ITCtPhyCp, ForHba, TOKEN_CPID_CTRL_PHYINFO),
    BUILT(Hba, 16, ITStBootDevCp, ForHba, TOKEN_CPID_SET_DRV_STATE),
    BUILT(Hba, 17, ITEraseCp, ForHba, TOKEN_CPID_CTRL_ERASE),
    BUILT(Hba, 18, ITDrEnFwCp, ForHba, TOKEN_CPID_PD_FW_DOWNLOAD),
    BUILT(Hba, 19, HelpCp, ForAny, TOKEN_CPID_HELP),
    BUILT(Raid, 1, SwEvtCp, ForRaid, TOKEN_CPID_CTRL_EVNT_INFO),
    BUILT(Raid, 2, CtFlshCp, ForRaid, TOKEN_CPID_CTRL_FWFLASH),
    BUILT(Raid, 3, DrvOrEncFWDwnldCp, ForRaid, TOKEN_CPID_PD_FW_DOWNLOAD),
    BUILT_VERB(Raid, 4, JqCliRootCp, ForNone, NEW_SYNTAX_VERBS),
    BUILT(Raid, 5, SwCtPrCp, ForRaid, TOKEN_CPID_CTRL_INFO),
    BUILT(Raid, 6, StCtPrCp, ForRaid, TOKEN_CPID_SET_CTRL_PROPS),
    BUILT(Raid, 7, ResCtrP, ForRaid, TOKEN_CPID_CTRL_RESUME),
    BUILT(Raid, 8, StopCtrP, ForRaid, TOKEN_CPID_CTRL_STOP),
    BUILT(Raid, 9, StrtCtrP, ForRaid, TOKEN_CPID_CTRL_START),
    BUILT(Raid, 10, SusCtrP, ForAny, TOKEN_CPID_CTRL_SUSPEND),
    BUILT(Raid, 11, ScrtyCp, ForRaid, TOKEN_CPID_CTRL_SCRTY),
    BUILT(Raid, 12, SwCtAlCp, ForRaid, TOKEN_CPID_CTRL_SWALL),
    BUILT(Raid, 13, SwAliLogCp, ForRaid, TOKEN_CPID_CTRL_JQ_ALILOG),
    BUILT(Raid, 14, StBbuCp, ForRaid, TOKEN_CPID_CTRL_BBUSET),
    BUILT(Raid, 15, SwBbuCp, ForRaid, TOKEN_CPID_CTRL_BBUINFO),
    BUILT(Raid, 16, ShowSystemCp, ForNone, TOKEN_CPID_SYSTEM_SHOW),
    BUILT(Raid, 17, ShowVdInfoCp, ForRaid, TOKEN_CPID_SHOW_VD_INFO),
    BUILT(Raid, 18, ShowDriveCp, ForRaid, TOKEN_CPID_SHOW_DRIVE_INFO),
    BUILT(Raid, 19, AddHSPCp, ForRaid, TOKEN_CPID_ADD_HSP_DRIVE),
    BUILT(Raid, 20, DeleteHSPCp, ForRaid, TOKEN_CPID_DELETE_HSP_DRIVE),
    BUILT(Raid, 21, StartDrvOps, ForRaid, TOKEN_CPID_START_DRV_OPERATION),
    BUILT(Raid, 22, StopDrvOps, ForRaid, TOKEN_CPID_STOP_DRV_OPERATION),
    BUILT(Raid, 23, PauseDrvOps, ForRaid, TOKEN_CPID_PAUSE_DRV_OPERATION),
    BUILT(Raid, 24, ResumeDrvOps, ForRaid, TOKEN_CPID_RESUME_DRV_OPERATION),
    BUILT(Raid, 25, ShowDrvOpStatus, ForRaid, TOKEN_CPID_SHOW_DRV_OPER_STAT),
    BUILT(Raid, 26, CpDelVD, ForRaid, TOKEN_CPID_DEL_VD),
    BUILT(Raid, 27, CpShowFreeSpc, ForRaid, TOKEN_CPID_SHOW_FREESPACE),
    BUILT(Raid, 28, CpShowDgrp, ForRaid, TOKEN_CPID_SHOW_DG),
    BUILT(Raid, 29, AddVDCp, ForRaid, TOKEN_CPID_ADD_VD),
    BUILT(Raid, 30, ForeignCp, ForRaid, TOKEN_CPID_FOREIGN),
    BUILT(Raid, 31, HelpCp, ForAny, TOKEN_CPID_HELP),
    BUILT(Raid, 32, SetDrvStateCp, ForRaid, TOKEN_CPID_SET_DRV_STATE),
    BUILT(Raid, 33, InsertDrvCp, ForRaid, TOKEN_CPID_REPLACE_MISSING_DRV),
    BUILT(Raid, 34, SetVdPropCp, ForRaid, TOKEN_CPID_SET_VD_PROPERTY),
    BUILT(Raid, 35, StartVdOpCp, ForRaid, TOKEN_CPID_START_VD_OPERATION),
    BUILT(Raid, 36, StopVdOpCp, ForRaid, TOKEN_CPID_STOP_VD_OPERATION),
    BUILT(Raid, 37, SuspendVdOpCp, ForRaid, TOKEN_CPID_SUSPEND_VD_OPERATION),
    BUILT(Raid, 38, ResumeVdOpCp, ForRaid, TOKEN_CPID_RESUME_VD_OPERATION),
    BUILT(Raid, 39, ExpandVdCp, ForRaid, TOKEN_CPID_VD_EXPANSION),
    BUILT(Raid, 40, CtPhyCp, ForRaid, TOKEN_CPID_CTRL_PHYINFO),
    BUILT(Raid, 41, CtLaneCp, ForRaid, TOKEN_CPID_CTRL_LANEINFO),
    BUILT(Raid, 42, PreservedCacheCp, ForRaid, TOKEN_CPID_PRESERVED_CACHE),
    BUILT(Raid, 43, ShowEncInfoCp, ForRaid, TOKEN_CPID_SHOW_ENCL_INFO),
    BUILT(Raid, 44, ShwMcCp, ForAny, TOKEN_CPID_CTRL_MCINFO),
    BUILT(Raid, 45, FlushCacheCp, ForRaid, TOKEN_CPID_FLUSH_CACHE),
    BUILT(Raid, 46, FlashEraseCp, ForRaid, TOKEN_CPID_CTRL_FLASHERASE),
    BUILT(Raid, 47, DownGradeCp, ForRaid, TOKEN_CPID_CTRL_TRANSFORM),
    BUILT(Raid, 48, RestartCp, ForRaid, TOKEN_CPID_CTRL_RESTART),
    BUILT(Raid, 49, SetDgCp, ForRaid, TOKEN_CPID_SET_DG_PROPERTY),
    BUILT(Raid, 50, CtModeMuxCp, ForRaid, TOKEN_CPID_CTRL_CONNECTORMODE),
    BUILT(Raid, 51, ShutDownCp, ForRaid, TOKEN_CPID_CTRL_SHUTDOWN),
    BUILT(Raid, 52, SetFacDefaultsCp, ForRaid, TOKEN_CPID_SET_FACTORY_DEFAULTS),
    BUILT(Raid, 53, BbmtCp, ForRaid, TOKEN_CPID_BBMT),
    BUILT(Raid, 54, TrmLgCP, ForRaid, TOKEN_CPID_CTRL_TRMLOG),
    BUILT(Raid, 55, MirrorCp, ForRaid, TOKEN_CPID_DG_MIRROR),
    BUILT(Raid, 56, SetGetConfigCp, ForRaid, TOKEN_CPID_SET_GET_CONFIG),
    BUILT(Raid, 57, CtProfileCp, ForRaid, TOKEN_CPID_CTRL_PRFL_INFO),
    BUILT(Raid, 58, ShowEpdInfoCp, ForRaid, TOKEN_CPID_SHOW_EPD_INFO),
    BUILT(Raid, 59, SetPersonalityCp, ForRaid, TOKEN_CPID_SET_PERSONALITY),
    BUILT(Raid, 60, ResetDrvPhyErrorCcounters, ForRaid, TOKEN_CPID_CTRL_RESET_PHY_ERROR),
    BUILT(Raid, 61, CtGGFlashCp, ForRaid, TOKEN_CPID_GG_FLASH),
    BUILT(Raid, 62, DeqLgCp, ForRaid, TOKEN_CPID_CTRL_DQLOG),
    BUILT(Raid, 63, SnapdumpCp, ForRaid, TOKEN_CPID_SNAPDUMP),
    BUILT(Raid, 64, GetVPDCp, ForRaid, TOKEN_CPID_GET_VPD),
};

#undef ROW
#undef BUILT_VERB
#undef BUILT
#undef ANSWERS_UNSUPPORTED
#undef NOT_BUILT
#undef NEW_SYNTAX_VERBS

// Sub-tokens that the grammar sets and that no class of either set serves.
const uint16_t kCodesWithoutProcessor[] = {TOKEN_CPID_CTRL_BBUMFG,
                                           TOKEN_CPID_SET_SASADDRESS,
                                           TOKEN_CPID_CTRL_START_DIAG,
                                           TOKEN_CPID_FACTORY_CONFIG_PAGE,
                                           TOKEN_CPID_FACTORY_HWDEVICE_PAGE,
                                           TOKEN_CPID_SUBOEMID,
                                           TOKEN_CPID_SET_FACTORY_SETTINGS,
                                           TOKEN_CPID_CTRL_GET_FACTORY_SETTINGS,
                                           TOKEN_CPID_CTRL_SET_FACTORY_SETTINGS,
                                           TOKEN_CPID_CTRL_COMPARE_FACTORY_SETTINGS,
                                           TOKEN_CPID_BBU_RETENTIONTEST,
                                           TOKEN_CPID_MFGSETTINGS,
                                           TOKEN_CPID_PNPID_SETTINGS,
                                           TOKEN_CPID_FACTORY_SET_PCILINKSPPED,
                                           TOKEN_CPID_NVRAM,
                                           TOKEN_CPID_CTRL_MEM_SCRUB,
                                           TOKEN_CPID_COLINFO,
                                           TOKEN_CPID_SET_CONSIST_VD_PROPERTY,
                                           TOKEN_CPID_SET_VPD,
                                           TOKEN_CPID_GET_SBR,
                                           TOKEN_CPID_SET_PERSISTENTPAGE,
                                           TOKEN_CPID_COMPONENT_CTRL_FWFLASH,
                                           TOKEN_CPID_HX_CTRL_ERASE,
                                           TOKEN_CPID_OOBINFO,
                                           TOKEN_CPID_SYSTEM_GET,
                                           TOKEN_CPID_GET_NON_OP_IMAGE,
                                           TOKEN_CPID_KX_NVRAM,
                                           TOKEN_CPID_KX_DRIVE_AUTH,
                                           TOKEN_CPID_FWREGION,
                                           TOKEN_CPID_COMPLETE_CTRL_FWFLASH,
                                           TOKEN_CPID_CTRL_FWPAKFLASH,
                                           TOKEN_CPID_LD_VFMAP};

ArrayList<CpController*>* allControllers(ParsedObject* command) {
    return CpControllerMgmt::getInstance()->getAllControllers(command);
}

bool runOnce(bool& pending) {
    if (!pending)
        return false;
    pending = false;
    return true;
}

// Registers the row's creator under each of its codes.
void registerRow(const ProcessorRow& row) {
    ProcessorCreator creator = makeFunctor((ProcessorCreator*)nullptr, row.createInstance);
    for (uint8_t i = 0; i < row.codes.count; ++i) {
        if (row.registry == ProcessorRegistry::Verb)
            CpRegistry::getInstance()->registerCreator(row.codes.codes[i], creator);
        else
            CpSubRegistry::getInstance()->registerCreator(row.codes.codes[i], creator);
    }
}

void registerBuiltRows(ProcessorSet set) {
    for (const ProcessorRow& row : kRows) {
        if (row.set == set && row.mark == ProcessorMark::Built)
            registerRow(row);
    }
}

// The firmware layer's data objects, registered with the model's factories.
void registerFirmwareDataCreators() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    RmDataFactory::getInstance()->registerCreator(makeFunctor((RmDataCreator*)nullptr, &createRmDataQmx));
    registerFirmwareObjectCreators(&newAdapterDataQmx, &newPdDataQmx);
}
} // namespace

ProcessorTable processorTable() {
    return ProcessorTable{kRows, sizeof kRows / sizeof kRows[0]};
}

CodeList codesWithoutProcessor() {
    return CodeList{kCodesWithoutProcessor,
                    static_cast<uint8_t>(sizeof kCodesWithoutProcessor / sizeof kCodesWithoutProcessor[0])};
}

void registerVersionProcessor() {
    static bool pending = true;
    if (runOnce(pending))
        registerBuiltRows(ProcessorSet::Version);
}

void registerHbaProcessors() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    setAllControllersProvider(&allControllers);
    registerBuiltRows(ProcessorSet::Hba);
}

void registerRaidProcessors() {
    static bool pending = true;
    if (!runOnce(pending))
        return;
    registerFirmwareDataCreators();
    setAllControllersProvider(&allControllers);
    registerBuiltRows(ProcessorSet::Raid);
}
