// The IT library's entry point: its commands and the steps of the shared
// command loop that are its own (the reset latch, the controller's lock).
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaCommandLoop.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

// The two controller codes the library accepts without providing an operation.
enum : uint8_t {
    kCtrlCodeNotProvided1 = 46,
    kCtrlCodeNotProvided2 = 47,
};

uint32_t startLocatePd(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 0);
}
uint32_t stopLocatePd(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 1);
}

uint32_t locateEnclNotSupported(QV_LIB_CMD_PARAM*) {
    QvDebugLog(QV_DBG_ERROR, "Locate Encl: Command not supported");
    return QV_ERR_INVALID_COMMAND;
}

// Every command by type and code: those both libraries serve, then its own;
// any other pair is an invalid command.
const HbaCommandRow kCommands[] = {
#define HBA_COMMAND(type, cmd, run) HbaRow(type, cmd, &run),
#include "hbalib/port/HbaCommandRows.def"
#undef HBA_COMMAND
    HbaRow(QV_SYSTEM_CMD_TYPE, QV_GET_LIB_VERSION_EX, &GetLibVersionEx),
    HbaRow(QV_CTRL_CMD_TYPE, QV_CLEAR_CTRL_FLASH, &ClearCtrlFlash),
    HbaRow(QV_CTRL_CMD_TYPE, kCtrlCodeNotProvided1, &HbaAnswer<QV_ERR_NOT_SUPPORTED>),
    HbaRow(QV_CTRL_CMD_TYPE, kCtrlCodeNotProvided2, &HbaAnswer<QV_ERR_NOT_SUPPORTED>),
    HbaRow(QV_PD_CMD_TYPE, QV_START_LOCATE_PD, &startLocatePd),
    HbaRow(QV_PD_CMD_TYPE, QV_STOP_LOCATE_PD, &stopLocatePd),
    HbaRow(QV_PASSTHRU_CMD_TYPE, QV_NVME_PASSTHRU, &SendNVMEEncapPassthru),
    HbaRow(QV_ENCL_CMD_TYPE, QV_LOCATE_ENCL, &locateEnclNotSupported),
};

// A controller reset latches every command but the exit.
uint32_t admit(const QV_LIB_CMD_PARAM* plcp) {
    if (plcp->cmd != QV_EXIT_LIB && gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED) {
        QvDebugLog(QV_DBG_ERROR, "Controller reset might have occured");
        return QV_ERR_CTRL_RESET_OCCURRED;
    }
    return 0;
}

uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    uint32_t status = QVAcquireMutex(&ctrl->lock);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "ProcessLibCommandIT: controller lock failed %u", status);
        return status;
    }
    *lock = &ctrl->lock;
    return 0;
}

void unlockCtrl(pthread_mutex_t* lock) {
    QVReleaseMutex(lock);
}

// A reset that occurred while the command waited for the lock.
uint32_t held(const QV_LIB_CMD_PARAM*) {
    return gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED ? static_cast<uint32_t>(QV_ERR_CTRL_RESET_OCCURRED)
                                                       : 0u;
}

// The IT library's command loop: its rows and the steps around them.
class ItCommandSet final : public HbaCommandSet {
public:
    const HbaKind& kind() const override { return gItKind; }
    const char* entryName() const override { return "ProcessLibCommandIT"; }
    const HbaCommandRow* rows() const override { return kCommands; }
    size_t rowCount() const override { return sizeof(kCommands) / sizeof(kCommands[0]); }
    bool initialised() const override { return gQVSystemIT.initialised != 0; }
    uint8_t versionBeforeInit() const override { return QV_GET_LIB_VERSION_EX; }
    uint32_t admit(const QV_LIB_CMD_PARAM* plcp) const override { return ::admit(plcp); }
    uint32_t validate(QV_LIB_CMD_PARAM* plcp) const override { return ValidateInput(plcp); }
    uint32_t lockCtrl(const QV_LIB_CMD_PARAM* plcp, pthread_mutex_t** lock) const override {
        return ::lockCtrl(plcp, lock);
    }
    void unlockCtrl(pthread_mutex_t* lock) const override { ::unlockCtrl(lock); }
    uint32_t held(const QV_LIB_CMD_PARAM* plcp) const override { return ::held(plcp); }
    bool catchAll() const override { return false; }
};

const ItCommandSet kCommandSet{};

} // namespace

extern "C" uint32_t ProcessLibCommandIT(QV_LIB_CMD_PARAM* plcp) {
    return HbaProcessLibCommand(kCommandSet, plcp);
}
