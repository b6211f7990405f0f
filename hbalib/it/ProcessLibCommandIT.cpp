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

bool isServed(uint8_t type, uint8_t cmd) {
    switch (type) {
    case QV_CTRL_CMD_TYPE:
        switch (cmd) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 11:
        case 19:
        case 20:
        case 21:
        case 26:
        case 44:
        case 45:
        case 46:
        case 47:
            return true;
        default:
            return false;
        }
    case QV_PD_CMD_TYPE:
        return cmd == 0 || cmd == 8 || cmd == 9 || cmd == 20;
    case QV_PASSTHRU_CMD_TYPE:
        return cmd <= 4;
    case QV_EVENT_CMD_TYPE:
        return cmd <= 2;
    case QV_ENCL_CMD_TYPE:
        return cmd <= 5 && cmd != QV_LOCATE_ENCL;
    default:
        return false;
    }
}

uint32_t runControllerCommand(QV_LIB_CMD_PARAM* plcp) {
    switch (plcp->cmdType) {
    case QV_CTRL_CMD_TYPE:
        switch (plcp->cmd) {
        case QV_GET_CTRL_INFO:
            return GetCtrlInfo(plcp);
        case QV_GET_CTRL_PROP:
            return GetCtrlProp(plcp);
        case QV_FLASH_CTRL:
            return DecideFlashCommand(plcp);
        case QV_GET_PD_LIST:
            return GetPDList(plcp);
        case QV_GET_ENCL_LIST:
            return GetEnclList(plcp);
        case QV_GET_TOPOLOGY_INFO:
            return GetTopologyInfo(plcp);
        case QV_GET_PCI_INFO:
            return GetPCIInfo(plcp);
        case QV_GET_DRIVER_INFO:
            return GetDriverInfo(plcp);
        case QV_GET_CTRL_HEALTH:
            return GetCtrlHealth(plcp);
        case QV_GET_DRIVE_MAP_INFO:
            return GetDriveMapInfo(plcp);
        case QV_RESET_CTRL:
            return ResetController(plcp);
        case QV_UPLOAD_CTRL_IMAGE:
            return UploadCtrlImage(plcp);
        case QV_CLEAR_CTRL_FLASH:
            return ClearCtrlFlash(plcp);
        default:
            return QV_ERR_NOT_SUPPORTED; // 46, 47
        }
    case QV_PD_CMD_TYPE:
        switch (plcp->cmd) {
        case QV_GET_PD_INFO:
            return GetPDInfo(plcp);
        case QV_START_LOCATE_PD:
            return LocatePD(plcp->ctrlId, plcp->devId, 0);
        case QV_STOP_LOCATE_PD:
            return LocatePD(plcp->ctrlId, plcp->devId, 1);
        default:
            return GetPDAllowedOperation(plcp);
        }
    case QV_PASSTHRU_CMD_TYPE:
        switch (plcp->cmd) {
        case QV_SCSI_PASSTHRU:
            return SendSCSIPassthru(plcp);
        case QV_SMP_PASSTHRU:
            return SendSMPPassthru(plcp);
        case QV_STP_PASSTHRU:
            return SendSTPPassthru(plcp);
        case QV_DCMD_PASSTHRU:
            return SendDCMDPassthru(plcp);
        default:
            return SendNVMEEncapPassthru(plcp);
        }
    case QV_EVENT_CMD_TYPE:
        switch (plcp->cmd) {
        case QV_GET_EVENT_SEQUENCE_INFO:
            return GetEventSequenceInfo(plcp);
        case QV_GET_EVENT_DETAILS:
            return GetEventDetails(plcp);
        default:
            return ClearEventLog(plcp);
        }
    default:
        switch (plcp->cmd) {
        case QV_GET_ENCL_CONFIG:
            return GetEnclConfig(plcp);
        case QV_GET_ENCL_STATUS:
            return GetEnclStatus(plcp);
        case QV_SET_ENCL_ELEMENT:
            return SetEnclElement(plcp);
        case QV_SHUTDOWN_ENCL:
            return ShutdownEncl(plcp);
        default:
            return GetEnclStatusEx(plcp);
        }
    }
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
    if (!isServed(plcp->cmdType, plcp->cmd)) {
        if (plcp->cmdType == QV_ENCL_CMD_TYPE && plcp->cmd == QV_LOCATE_ENCL)
            QvDebugLog(QV_DBG_ERROR, "Locate Encl: Command not supported");
        QVReleaseMutex(&ctrl->lock);
        return QV_ERR_INVALID_COMMAND;
    }
    if (gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED)
        status = QV_ERR_CTRL_RESET_OCCURRED;
    else
        status = runControllerCommand(plcp);
    QVReleaseMutex(&ctrl->lock);
    QvDebugLog(QV_DBG_ENTRY, "Exiting ProcessLibCommandIT type %u cmd %u status 0x%x", plcp->cmdType,
               plcp->cmd, status);
    return status;
}
