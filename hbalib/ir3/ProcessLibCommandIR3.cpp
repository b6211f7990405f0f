// The IR3 library's entry point: its commands and the steps of the shared
// command loop that are its own: RAID commands to a controller that runs IT
// firmware are refused, and nothing a handler throws leaves the entry.
#include "hbalib/ir3/Ir3Config.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3Create.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Enclosure.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3Foreign.h"
#include "hbalib/ir3/Ir3HostDisk.h"
#include "hbalib/ir3/Ir3Images.h"
#include "hbalib/ir3/Ir3Init.h"
#include "hbalib/ir3/Ir3Map.h"
#include "hbalib/ir3/Ir3Partition.h"
#include "hbalib/ir3/Ir3Passthru.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Topology.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaCommandLoop.h"
#include "transport/abi/HbaLibEntries.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// Every command by type and code: those both libraries serve, then its own;
// any other pair is an invalid command.
const HbaCommandRow kCommands[] = {
#define HBA_COMMAND(type, cmd, run) HbaRow(type, cmd, &run),
#include "hbalib/port/HbaCommandRows.def"
#undef HBA_COMMAND
    HbaRow(QV_SYSTEM_CMD_TYPE, QV_GET_PARTITION_INFO_EX, &GetPartitionInfoEx),
    HbaRow(QV_CTRL_CMD_TYPE, 12, &GetOSDriveInfo),
    HbaRow(QV_CTRL_CMD_TYPE, QV_GET_LD_LIST, &GetLDList),
    HbaRow(QV_CTRL_CMD_TYPE, QV_GET_ALL_LD_ALLOWED_OPERATION, &GetAllLDsAllowedOperation),
    HbaRow(QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_QUERY, &HbaSized<8, &SendReceiveDiagBufferQueryFunc>),
    HbaRow(QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_REGISTER, &HbaSized<104, &RegisterDiagBuffer>),
    HbaRow(QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_READ, &HbaSized<12, &ReadDiagBuffer>),
    HbaRow(QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_RELEASE, &HbaSized<1, &ReleaseDiagBuffer>),
    HbaRow(QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_UNREGISTER, &HbaSized<1, &UnregisterDiagBuffer>),
    {QV_CTRL_CMD_TYPE, QV_GET_NOT_SUPPORTED_FIRST, QV_GET_NOT_SUPPORTED_LAST,
     &HbaAnswer<QV_ERR_NOT_SUPPORTED_IR>},
    HbaRow(QV_PD_CMD_TYPE, QV_GET_PD_PROGRESS, &GetPDProgress),
    HbaRow(QV_PD_CMD_TYPE, QV_START_LOCATE_PD, &StartLocatePD),
    HbaRow(QV_PD_CMD_TYPE, QV_STOP_LOCATE_PD, &StopLocatePD),
    HbaRow(QV_PD_CMD_TYPE, 1, &StartRebuild),
    HbaRow(QV_PD_CMD_TYPE, 2, &MakePDOfflineCmd),
    HbaRow(QV_PD_CMD_TYPE, 5, &StartRebuild),
    HbaRow(QV_PD_CMD_TYPE, 10, &CreateHotSpareCmd),
    HbaRow(QV_PD_CMD_TYPE, 13, &DeleteHotSpareCmd),
    HbaRow(QV_LD_CMD_TYPE, 3, &DeleteLDFunc),
    HbaRow(QV_LD_CMD_TYPE, 12, &StartRecon),
    HbaRow(QV_LD_CMD_TYPE, 13, &GetLDReconInfo),
    HbaRow(QV_LD_CMD_TYPE, QV_START_LD_RAID_FUNCTION, &StartVolumeRaidFunction),
    HbaRow(QV_LD_CMD_TYPE, QV_STOP_LD_RAID_FUNCTION, &StopVolumeRaidFunction),
    HbaRow(QV_CONFIG_CMD_TYPE, 1, &AddConfigFunc),
    HbaRow(QV_CONFIG_CMD_TYPE, 2, &ClearConfigFunc),
    HbaRow(QV_PD_CMD_TYPE, QV_GET_LD_OF_PD, &GetLDofPD),
    HbaRow(QV_LD_CMD_TYPE, QV_GET_LD_INFO, &GetLDInfo),
    HbaRow(QV_LD_CMD_TYPE, QV_GET_LD_PROPERTIES, &GetLDProperties),
    HbaRow(QV_LD_CMD_TYPE, QV_SET_LD_PROPERTIES, &SetLDProperties),
    HbaRow(QV_LD_CMD_TYPE, QV_START_LOCATE_LD, &StartLocateLD),
    HbaRow(QV_LD_CMD_TYPE, QV_STOP_LOCATE_LD, &StopLocateLD),
    HbaRow(QV_LD_CMD_TYPE, QV_GET_LD_PROGRESS, &GetLDProgress),
    HbaRow(QV_LD_CMD_TYPE, QV_GET_PD_IN_LD, &GetPDInLD),
    HbaRow(QV_LD_CMD_TYPE, QV_GET_LD_ALLOWED_OPERATION, &GetLDAllowedOperationCmd),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_READ_CONFIG, &ReadConfig),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_SCAN_FOREIGN_CONFIG, &ScanForeignConfig),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_READ_FOREIGN_CONFIG, &ReadForeignConfig),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_READ_CONFIG_AFTER_IMPORT, &ReadConfigAfterImport),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_IMPORT_FOREIGN_CONFIG, &ImportForeignConfig),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_CLEAR_FOREIGN_CONFIG, &ClearForeignConfig),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_GET_ARRAY_INFO, &GetArrayInfo),
    HbaRow(QV_CONFIG_CMD_TYPE, QV_GET_CONFIG_ALLOWED_OPERATION, &GetConfigAllowedOperation),
};

// Drive commands that an adapter with IT firmware serves.
bool servedOnIt(uint8_t cmd) {
    return cmd == QV_GET_PD_INFO || cmd == QV_START_LOCATE_PD || cmd == QV_STOP_LOCATE_PD ||
           cmd == QV_GET_PD_ALLOWED_OPERATION;
}

uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) {
    if (IsCtrlIT(plcp->ctrlId) && (plcp->cmdType == QV_LD_CMD_TYPE || plcp->cmdType == QV_CONFIG_CMD_TYPE))
        return QV_ERR_NOT_SUPPORTED;
    CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    if (QVAcquireMutex(&ctrl->lock) != 0)
        return QV_ERR_MUTEX_LOCK;
    *lock = &ctrl->lock;
    return 0;
}

void unlockCtrl(pthread_mutex_t* lock) {
    if (QVReleaseMutex(lock) != 0)
        Ir3DebugLog("ProcessLibCommandIR3: releasing the controller lock failed");
}

uint32_t held(const QV_LIB_CMD_PARAM* plcp) {
    if (plcp->cmdType == QV_PD_CMD_TYPE && IsCtrlIT(plcp->ctrlId) && !servedOnIt(plcp->cmd)) {
        Ir3DebugLog("default hit (IT path)");
        return QV_ERR_INVALID_COMMAND;
    }
    return 0;
}

// The IR3 library's command loop: its rows and the steps around them.
class Ir3CommandSet final : public HbaCommandSet {
public:
    const HbaKind& kind() const override { return gIr3Kind; }
    const char* entryName() const override { return "ProcessLibCommandIR3"; }
    const HbaCommandRow* rows() const override { return kCommands; }
    size_t rowCount() const override { return sizeof(kCommands) / sizeof(kCommands[0]); }
    bool initialised() const override { return gQVSystemIR.initialised != 0; }
    uint8_t versionBeforeInit() const override { return QV_GET_LIB_VERSION; }
    uint32_t validate(QV_LIB_CMD_PARAM* plcp) const override { return ValidateInput(plcp); }
    uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) const override {
        return ::__VEK_PELLIX_IR3__::lockCtrl(plcp, lock);
    }
    void unlockCtrl(pthread_mutex_t* lock) const override { ::__VEK_PELLIX_IR3__::unlockCtrl(lock); }
    uint32_t held(const QV_LIB_CMD_PARAM* plcp) const override { return ::__VEK_PELLIX_IR3__::held(plcp); }
    bool catchAll() const override { return true; }
};

const Ir3CommandSet kCommandSet{};

} // namespace

} // namespace __VEK_PELLIX_IR3__

extern "C" uint32_t ProcessLibCommandIR3(QV_LIB_CMD_PARAM* plcp) {
    return HbaProcessLibCommand(__VEK_PELLIX_IR3__::kCommandSet, plcp);
}
