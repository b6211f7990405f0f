// The IR3 library's one entry point: checks the record, the initialisation
// gate and the controller, refuses RAID commands to a controller that runs
// IT firmware, serialises controller commands behind the controller's lock,
// and routes each (type, code) to its handler. Nothing a handler throws
// leaves the entry.
#include <cstring>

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
#include "hbalib/ir3/Ir3Volumes.h"
#include "transport/abi/HbaLibEntries.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

uint32_t notSupportedIr(QV_LIB_CMD_PARAM*) {
    return QV_ERR_NOT_SUPPORTED_IR;
}

// The diagnostic-buffer commands with the least dataSize of their records.
template <uint32_t Least, uint32_t (*Run)(QV_LIB_CMD_PARAM*)> uint32_t sized(QV_LIB_CMD_PARAM* plcp) {
    return plcp->dataSize < Least ? QV_ERR_INCORRECT_DATA_SIZE : Run(plcp);
}

struct ControllerCommand {
    uint8_t type;
    uint8_t first, last; // codes first..last
    uint32_t (*run)(QV_LIB_CMD_PARAM* plcp);
};
const ControllerCommand kControllerCommands[] = {
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, QV_GET_CTRL_INFO, &GetCtrlInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_PROP, QV_GET_CTRL_PROP, &GetCtrlProp},
    {QV_CTRL_CMD_TYPE, QV_FLASH_CTRL, QV_FLASH_CTRL, &DecideFlashCommand},
    {QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, QV_GET_PD_LIST, &GetPDList},
    {QV_CTRL_CMD_TYPE, QV_GET_ENCL_LIST, QV_GET_ENCL_LIST, &GetEnclList},
    {QV_CTRL_CMD_TYPE, QV_GET_CTRL_HEALTH, QV_GET_CTRL_HEALTH, &GetCtrlHealth},
    {QV_CTRL_CMD_TYPE, QV_GET_PCI_INFO, QV_GET_PCI_INFO, &GetPCIInfo},
    {QV_CTRL_CMD_TYPE, 12, 12, &GetOSDriveInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_LD_LIST, QV_GET_LD_LIST, &GetLDList},
    {QV_CTRL_CMD_TYPE, QV_GET_ALL_LD_ALLOWED_OPERATION, QV_GET_ALL_LD_ALLOWED_OPERATION,
     &GetAllLDsAllowedOperation},
    {QV_CTRL_CMD_TYPE, QV_GET_DRIVER_INFO, QV_GET_DRIVER_INFO, &GetDriverInfo},
    {QV_CTRL_CMD_TYPE, QV_RESET_CTRL, QV_RESET_CTRL, &ResetController},
    {QV_CTRL_CMD_TYPE, QV_GET_TOPOLOGY_INFO, QV_GET_TOPOLOGY_INFO, &GetTopologyInfo},
    {QV_CTRL_CMD_TYPE, QV_GET_DRIVE_MAP_INFO, QV_GET_DRIVE_MAP_INFO, &GetDriveMapInfo},
    {QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_QUERY, QV_DIAG_BUFFER_QUERY,
     &sized<8, &SendReceiveDiagBufferQueryFunc>},
    {QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_REGISTER, QV_DIAG_BUFFER_REGISTER, &sized<104, &RegisterDiagBuffer>},
    {QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_READ, QV_DIAG_BUFFER_READ, &sized<12, &ReadDiagBuffer>},
    {QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_RELEASE, QV_DIAG_BUFFER_RELEASE, &sized<1, &ReleaseDiagBuffer>},
    {QV_CTRL_CMD_TYPE, QV_DIAG_BUFFER_UNREGISTER, QV_DIAG_BUFFER_UNREGISTER,
     &sized<1, &UnregisterDiagBuffer>},
    {QV_CTRL_CMD_TYPE, QV_UPLOAD_CTRL_IMAGE, QV_UPLOAD_CTRL_IMAGE, &UploadCtrlImage},
    {QV_CTRL_CMD_TYPE, QV_GET_NOT_SUPPORTED_FIRST, QV_GET_NOT_SUPPORTED_LAST, &notSupportedIr},
    {QV_PD_CMD_TYPE, QV_GET_PD_INFO, QV_GET_PD_INFO, &GetPDInfo},
    {QV_PD_CMD_TYPE, QV_GET_PD_PROGRESS, QV_GET_PD_PROGRESS, &GetPDProgress},
    {QV_PD_CMD_TYPE, QV_START_LOCATE_PD, QV_START_LOCATE_PD, &StartLocatePD},
    {QV_PD_CMD_TYPE, QV_STOP_LOCATE_PD, QV_STOP_LOCATE_PD, &StopLocatePD},
    {QV_PD_CMD_TYPE, 1, 1, &StartRebuild},
    {QV_PD_CMD_TYPE, 2, 2, &MakePDOfflineCmd},
    {QV_PD_CMD_TYPE, 5, 5, &StartRebuild},
    {QV_PD_CMD_TYPE, 10, 10, &CreateHotSpareCmd},
    {QV_PD_CMD_TYPE, 13, 13, &DeleteHotSpareCmd},
    {QV_PD_CMD_TYPE, QV_GET_PD_ALLOWED_OPERATION, QV_GET_PD_ALLOWED_OPERATION, &GetPDAllowedOperation},
    {QV_LD_CMD_TYPE, 3, 3, &DeleteLDFunc},
    {QV_LD_CMD_TYPE, 12, 12, &StartRecon},
    {QV_LD_CMD_TYPE, 13, 13, &GetLDReconInfo},
    {QV_LD_CMD_TYPE, QV_START_LD_RAID_FUNCTION, QV_START_LD_RAID_FUNCTION, &StartVolumeRaidFunction},
    {QV_LD_CMD_TYPE, QV_STOP_LD_RAID_FUNCTION, QV_STOP_LD_RAID_FUNCTION, &StopVolumeRaidFunction},
    {QV_CONFIG_CMD_TYPE, 1, 1, &AddConfigFunc},
    {QV_CONFIG_CMD_TYPE, 2, 2, &ClearConfigFunc},
    {QV_PD_CMD_TYPE, QV_GET_LD_OF_PD, QV_GET_LD_OF_PD, &GetLDofPD},
    {QV_LD_CMD_TYPE, QV_GET_LD_INFO, QV_GET_LD_INFO, &GetLDInfo},
    {QV_LD_CMD_TYPE, QV_GET_LD_PROPERTIES, QV_GET_LD_PROPERTIES, &GetLDProperties},
    {QV_LD_CMD_TYPE, QV_SET_LD_PROPERTIES, QV_SET_LD_PROPERTIES, &SetLDProperties},
    {QV_LD_CMD_TYPE, QV_START_LOCATE_LD, QV_START_LOCATE_LD, &StartLocateLD},
    {QV_LD_CMD_TYPE, QV_STOP_LOCATE_LD, QV_STOP_LOCATE_LD, &StopLocateLD},
    {QV_LD_CMD_TYPE, QV_GET_LD_PROGRESS, QV_GET_LD_PROGRESS, &GetLDProgress},
    {QV_LD_CMD_TYPE, QV_GET_PD_IN_LD, QV_GET_PD_IN_LD, &GetPDInLD},
    {QV_LD_CMD_TYPE, QV_GET_LD_ALLOWED_OPERATION, QV_GET_LD_ALLOWED_OPERATION, &GetLDAllowedOperationCmd},
    {QV_CONFIG_CMD_TYPE, QV_READ_CONFIG, QV_READ_CONFIG, &ReadConfig},
    {QV_CONFIG_CMD_TYPE, QV_SCAN_FOREIGN_CONFIG, QV_SCAN_FOREIGN_CONFIG, &ScanForeignConfig},
    {QV_CONFIG_CMD_TYPE, QV_READ_FOREIGN_CONFIG, QV_READ_FOREIGN_CONFIG, &ReadForeignConfig},
    {QV_CONFIG_CMD_TYPE, QV_READ_CONFIG_AFTER_IMPORT, QV_READ_CONFIG_AFTER_IMPORT, &ReadConfigAfterImport},
    {QV_CONFIG_CMD_TYPE, QV_IMPORT_FOREIGN_CONFIG, QV_IMPORT_FOREIGN_CONFIG, &ImportForeignConfig},
    {QV_CONFIG_CMD_TYPE, QV_CLEAR_FOREIGN_CONFIG, QV_CLEAR_FOREIGN_CONFIG, &ClearForeignConfig},
    {QV_CONFIG_CMD_TYPE, QV_GET_ARRAY_INFO, QV_GET_ARRAY_INFO, &GetArrayInfo},
    {QV_CONFIG_CMD_TYPE, QV_GET_CONFIG_ALLOWED_OPERATION, QV_GET_CONFIG_ALLOWED_OPERATION,
     &GetConfigAllowedOperation},
    {QV_PASSTHRU_CMD_TYPE, QV_SCSI_PASSTHRU, QV_SCSI_PASSTHRU, &SendSCSIPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_SMP_PASSTHRU, QV_SMP_PASSTHRU, &SendSMPPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_STP_PASSTHRU, QV_STP_PASSTHRU, &SendSTPPassthru},
    {QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, QV_DCMD_PASSTHRU, &SendDCMDPassthru},
    {QV_EVENT_CMD_TYPE, QV_GET_EVENT_SEQUENCE_INFO, QV_GET_EVENT_SEQUENCE_INFO, &GetEventSequenceInfo},
    {QV_EVENT_CMD_TYPE, QV_GET_EVENT_DETAILS, QV_GET_EVENT_DETAILS, &GetEventDetails},
    {QV_EVENT_CMD_TYPE, QV_CLEAR_EVENT_LOG, QV_CLEAR_EVENT_LOG, &ClearEventLog},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_CONFIG, QV_GET_ENCL_CONFIG, &GetEnclConfig},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS, QV_GET_ENCL_STATUS, &GetEnclStatus},
    {QV_ENCL_CMD_TYPE, QV_SET_ENCL_ELEMENT, QV_SET_ENCL_ELEMENT, &SetEnclElement},
    {QV_ENCL_CMD_TYPE, QV_SHUTDOWN_ENCL, QV_SHUTDOWN_ENCL, &ShutdownEncl},
    {QV_ENCL_CMD_TYPE, QV_GET_ENCL_STATUS_EX, QV_GET_ENCL_STATUS_EX, &GetEnclStatusEx},
};

const ControllerCommand* findControllerCommand(uint8_t type, uint8_t cmd) {
    for (const ControllerCommand& command : kControllerCommands) {
        if (command.type == type && cmd >= command.first && cmd <= command.last)
            return &command;
    }
    return nullptr;
}

// Drive commands that an adapter with IT firmware serves.
bool servedOnIt(uint8_t cmd) {
    return cmd == QV_GET_PD_INFO || cmd == QV_START_LOCATE_PD || cmd == QV_STOP_LOCATE_PD ||
           cmd == QV_GET_PD_ALLOWED_OPERATION;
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
    case QV_GET_PARTITION_INFO:
        return GetPartitionInfo(plcp);
    case QV_GET_PARTITION_INFO_EX:
        return GetPartitionInfoEx(plcp);
    case QV_SET_LIB_PARAMS:
        return SetLibParams(plcp);
    case QV_EXIT_LIB:
        ExitLib();
        return 0;
    default:
        return QV_ERR_INVALID_COMMAND;
    }
}

uint32_t runControllerCommand(QV_LIB_CMD_PARAM* plcp, CQvCtrl* ctrl) {
    if (QVAcquireMutex(&ctrl->lock) != 0)
        return QV_ERR_MUTEX_LOCK;
    uint32_t status = QV_ERR_INVALID_COMMAND;
    try {
        if (plcp->cmdType == QV_PD_CMD_TYPE && IsCtrlIT(plcp->ctrlId) && !servedOnIt(plcp->cmd)) {
            QvDebugLog("default hit (IT path)");
        } else if (const ControllerCommand* command = findControllerCommand(plcp->cmdType, plcp->cmd)) {
            status = command->run(plcp);
        }
    } catch (...) {
        QvDebugLog("ProcessLibCommandIR3: Global Catch Hit!!! ctrlId 0x%X, cmdType 0x%X, cmd 0x%X \n",
                   plcp->ctrlId, plcp->cmdType, plcp->cmd);
        status = QV_ERR_INVALID_COMMAND;
    }
    if (QVReleaseMutex(&ctrl->lock) != 0)
        QvDebugLog("ProcessLibCommandIR3: releasing the controller lock failed");
    return status;
}

} // namespace

} // namespace __VEK_PELLIX_IR3__

extern "C" uint32_t ProcessLibCommandIR3(QV_LIB_CMD_PARAM* plcp) {
    using namespace __VEK_PELLIX_IR3__;
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    if (!gQVSystemIR.initialised && !(plcp->cmdType == QV_SYSTEM_CMD_TYPE &&
                                      (plcp->cmd == QV_INIT_LIB || plcp->cmd == QV_GET_LIB_VERSION)))
        return QV_ERR_LIB_NOT_INITIALIZED;
    QvScope scope("ProcessLibCommandIR3");
    uint32_t status = ValidateInput(plcp);
    if (status != 0)
        return status;
    if (plcp->cmdType == QV_SYSTEM_CMD_TYPE) {
        try {
            return runLibraryCommand(plcp);
        } catch (...) {
            QvDebugLog("ProcessLibCommandIR3: Global Catch Hit!!! ctrlId 0x%X, cmdType 0x%X, cmd 0x%X \n",
                       plcp->ctrlId, plcp->cmdType, plcp->cmd);
            return QV_ERR_INVALID_COMMAND;
        }
    }
    if (IsCtrlIT(plcp->ctrlId) && (plcp->cmdType == QV_LD_CMD_TYPE || plcp->cmdType == QV_CONFIG_CMD_TYPE))
        return QV_ERR_NOT_SUPPORTED;
    CQvCtrl* ctrl = GetCtrl(plcp->ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    return runControllerCommand(plcp, ctrl);
}
