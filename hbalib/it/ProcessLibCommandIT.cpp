// The IT library's one entry point: checks the record, the reset latch, the
// initialisation gate and the controller, serialises controller commands
// behind the controller's lock, and routes each (type, code) to its handler.
#include <cstring>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvSystem.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

// The two controller codes the library accepts without providing an operation.
enum : uint8_t {
    kCtrlCodeNotProvided1 = 46,
    kCtrlCodeNotProvided2 = 47,
};

uint32_t notProvided(QV_LIB_CMD_PARAM*) {
    return QV_ERR_NOT_SUPPORTED;
}
uint32_t startLocatePd(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 0);
}
uint32_t stopLocatePd(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 1);
}

// Every command that runs under a controller's lock, by type and code; any other
// pair is an invalid command.
struct ControllerCommand {
    uint8_t type;
    uint8_t cmd;
    uint32_t (*run)(QV_LIB_CMD_PARAM* plcp);
};
const ControllerCommand kControllerCommands[] = {
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, &GetCtrlInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_PROP, &GetCtrlProp},
    {QV_CTRL_CMD_TYPE, QV_FLASH_CTRL, &DecideFlashCommand},
    {QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, &GetPDList},
    {QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, &GetEnclList},
    {QV_CTRL_CMD_TYPE, QV_GET_TOPOLOGY_INFO, &GetTopologyInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_PCI_INFO, &GetPCIInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_DRIVER_INFO, &GetDriverInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, &GetCtrlHealth},
    {QV_CTRL_CMD_TYPE, QV_GET_DRIVE_MAP_INFO, &GetDriveMapInfo},
    {QV_CTRL_CMD_TYPE, QV_RESET_CTRL, &ResetController},
    {QV_CTRL_CMD_TYPE, QV_UPLOAD_CTRL_IMAGE, &UploadCtrlImage},
    {QV_CTRL_CMD_TYPE, QV_CLEAR_CTRL_FLASH, &ClearCtrlFlash},
    {QV_CTRL_CMD_TYPE, kCtrlCodeNotProvided1, &notProvided},
    {QV_CTRL_CMD_TYPE, kCtrlCodeNotProvided2, &notProvided},
    {QV_PD_CMD_TYPE, QV_GET_PD_INFO, &GetPDInfo},
    {QV_PD_CMD_TYPE, QV_START_LOCATE_PD, &startLocatePd},
    {QV_PD_CMD_TYPE, QV_STOP_LOCATE_PD, &stopLocatePd},
    {QV_PD_CMD_TYPE, QV_GET_PD_ALLOWED_OPERATION, &GetPDAllowedOperation},
    {QV_PASSTHRU_CMD_TYPE, QV_SCSI_PASSTHRU, &SendSCSIPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_SMP_PASSTHRU, &SendSMPPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_STP_PASSTHRU, &SendSTPPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, &SendDCMDPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_NVME_PASSTHRU, &SendNVMEEncapPassthru},
    {QV_EVENT_CMD_TYPE, QV_GET_EVENT_SEQUENCE_INFO, &GetEventSequenceInfo},
    {QV_EVENT_CMD_TYPE, QV_GET_EVENT_DETAILS, &GetEventDetails},
    {QV_EVENT_CMD_TYPE, QV_CLEAR_EVENT_LOG, &ClearEventLog},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, &GetEnclConfig},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS, &GetEnclStatus},
    {QV_ENCL_CMD_TYPE, QV_SET_ENCL_ELEMENT, &SetEnclElement},
    {QV_ENCL_CMD_TYPE, QV_SHUTDOWN_ENCL, &ShutdownEncl},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS_EX, &GetEnclStatusEx},
};

const ControllerCommand* findControllerCommand(uint8_t type, uint8_t cmd) {
    for (const ControllerCommand& command : kControllerCommands) {
        if (command.type == type && command.cmd == cmd)
            return &command;
    }
    return nullptr;
}

uint32_t runLibraryCommand(QV_LIB_CMD_PARAM* plcp) {
    switch (plcp->cmd) {
    case QV_INIT_LIB:
        return InitLib(plcp);
    case QV_REGISTER_AEN:
        return RegisterForAEN(plcp);
    case QV_UNREGISTER_AEN: {
        uint32_t id;
        std::memcpy(&id, plcp->cmdParam_1b, sizeof(id));
        return UnRegisterAEN(id);
    }
    case QV_GET_CTRL_LIST:
        return GetCtrlList(plcp);
    case QV_GET_LIB_VERSION:
        return GetLibVersion(plcp);
    case QV_GET_SYSTEM_HEALTH:
        return GetSystemHealth(plcp);
    case QV_GET_LIB_PARAMS:
        return GetLibParams(plcp);
    case QV_SET_LIB_PARAMS:
        return SetLibParams(plcp);
    case QV_GET_PARTITION_INFO:
        return GetPartitionInfo(plcp);
    case QV_EXIT_LIB:
        ExitLib();
        return 0;
    case QV_GET_LIB_VERSION_EX:
        return GetLibVersionEx(plcp);
    default:
        return QV_ERR_INVALID_COMMAND;
    }
}

} // namespace

extern "C" uint32_t ProcessLibCommandIT(QV_LIB_CMD_PARAM* plcp) {
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    if (plcp->cmd != QV_EXIT_LIB && gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED) {
        QvDebugLog(QV_DBG_ERROR, "Controller reset might have occured");
        return QV_ERR_CTRL_RESET_OCCURRED;
    }
    if (gQVSystemIT.initialised) {
        QvDebugLog(QV_DBG_ENTRY, "Entering ProcessLibCommandIT type %u cmd %u", plcp->cmdType, plcp->cmd);
    } else if (!(plcp->cmdType == QV_SYSTEM_CMD_TYPE &&
                 (plcp->cmd == QV_INIT_LIB || plcp->cmd == QV_GET_LIB_VERSION_EX))) {
        return QV_ERR_LIB_NOT_INITIALIZED;
    }
    uint32_t status = ValidateInput(plcp);
    if (status != 0)
        return status;
    if (plcp->cmdType == QV_SYSTEM_CMD_TYPE)
        return runLibraryCommand(plcp);
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    status = QVAcquireMutex(&ctrl->lock);
    if (status != 0) {
        QvDebugLog(QV_DBG_ERROR, "ProcessLibCommandIT: controller lock failed %u", status);
        return status;
    }
    const ControllerCommand* command = findControllerCommand(plcp->cmdType, plcp->cmd);
    if (!command) {
        if (plcp->cmdType == QV_ENCL_CMD_TYPE && plcp->cmd == QV_LOCATE_ENCL)
            QvDebugLog(QV_DBG_ERROR, "Locate Encl: Command not supported");
        QVReleaseMutex(&ctrl->lock);
        return QV_ERR_INVALID_COMMAND;
    }
    if (gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED)
        status = QV_ERR_CTRL_RESET_OCCURRED;
    else
        status = command->run(plcp);
    QVReleaseMutex(&ctrl->lock);
    QvDebugLog(QV_DBG_ENTRY, "Exiting ProcessLibCommandIT type %u cmd %u status 0x%x", plcp->cmdType,
               plcp->cmd, status);
    return status;
}
