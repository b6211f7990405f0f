// Stand-ins of the IR3 areas not built yet.
#include <cstdlib>
#include <cstring>

#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3Partition.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaPort.h"

namespace __VEK_PELLIX_IR3__ {

// The host device at a position of the adapter's device list, as the host
// library names it (the host-disk area replaces this with its own).
uint32_t get_vm_os_device_name_from_device_number(uint32_t ctrlId, uint32_t deviceNumber, char* buffer) {
    QvScope scope("get_vm_os_device_name_from_device_number");
    const uint32_t kMaxDevices = 1000, kMaxPaths = 16, kAdapterName = 32, kIdSize = 256;
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl || !buffer) {
        QvDebugLog("Got an invalid ctrlId: %d\n", ctrlId);
        return QV_HOST_FAILURE;
    }
    if (ctrl->pciBus == 0 && ctrl->pciDevice == 0 && ctrl->pciFunction == 0)
        return QV_HOST_FAILURE;
    HbaPort& port = hbaPort();
    char adapter[kAdapterName];
    std::memset(adapter, 0, sizeof(adapter));
    if (port.vmkuserMapBusSlotFunc(ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction, adapter, kAdapterName) !=
        0)
        return QV_HOST_FAILURE;
    adapter[kAdapterName - 1] = '\0';
    char** uids = static_cast<char**>(std::calloc(kMaxDevices, sizeof(char*)));
    if (!uids)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t count = 0;
    uint32_t status = QV_HOST_FAILURE;
    if (port.vmkuserActiveDeviceUids(adapter, uids, kMaxDevices, &count) == 0 && deviceNumber < count &&
        deviceNumber < kMaxDevices && uids[deviceNumber]) {
        char* paths[kMaxPaths] = {};
        uint32_t channels[kMaxPaths], targets[kMaxPaths], luns[kMaxPaths], pathCount = 0;
        if (port.vmkuserPaths(uids[deviceNumber], paths, channels, targets, luns, kMaxPaths, &pathCount) ==
                0 &&
            pathCount > 0) {
            size_t length = strnlen(uids[deviceNumber], kIdSize);
            if (length >= kIdSize) {
                QvDebugLog(
                    "get_vm_os_device_name_from_device_number: deviceUIDs length %d is greater than 256 "
                    "bytes returning",
                    static_cast<int>(length));
            } else {
                std::memcpy(buffer, uids[deviceNumber], length + 1);
                status = 0;
            }
        }
        for (uint32_t i = 0; i < kMaxPaths && i < pathCount; ++i)
            std::free(paths[i]);
    }
    for (uint32_t i = 0; i < count && i < kMaxDevices; ++i)
        std::free(uids[i]);
    std::free(uids);
    return status;
}

// The adapter's hard reset (the reset area replaces this): not available, so
// a download that needs one reports it was not completed.
uint32_t ResetControllerFunc(uint32_t ctrlId) {
    QvDebugLog("ResetControllerFunc: ctrlId 0x%X: no reset available", ctrlId);
    return QV_ERR_INVALID_COMMAND;
}

} // namespace __VEK_PELLIX_IR3__
