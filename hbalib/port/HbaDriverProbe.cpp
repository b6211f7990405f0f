// The control-device probe of both HBA libraries.
#include "hbalib/port/HbaDriverProbe.h"

#include <cstring>

#include "hbalib/port/HbaPort.h"

// Since *info is cleared first and filled only after a successful request, it is all zero whenever
// the result is false.
bool HbaDriverAdapterInfo(int32_t device, uint32_t adapter, MPT3_IOCTL_IOC_INFO_DATA* info) {
    std::memset(info, 0, sizeof(*info));
    if (device == -1)
        return false;
    MPT3_IOCTL_IOC_INFO block;
    std::memset(&block, 0, sizeof(block));
    block.hdr.adapterNumber = adapter;
    // The size covers the header and the data together.
    block.hdr.maxDataSize = static_cast<uint32_t>(sizeof(block));
    int error = 0;
    if (hbaPort().ioctl(device, MPT3_IOCTL_CODE_IOC_INFO, &block, &error) != 0)
        return false;
    std::memcpy(info, &block.data, sizeof(*info));
    return true;
}

uint32_t HbaProbeDriverAdapters(int32_t device, const HbaDriverProbe& probe) {
    for (uint32_t adapter = 0; adapter < probe.adapters; ++adapter) {
        // Asked before each adapter because add() makes the table grow; reaching the limit ends
        // the probe with success.
        if (probe.controllerCount() >= probe.maxControllers) {
            probe.log("controller count has reached QV_MAX_CONTROLLERS", 0);
            break;
        }
        MPT3_IOCTL_IOC_INFO_DATA info;
        // No answer and another adapter type are treated alike: the number is logged and passed
        // over.
        if (!HbaDriverAdapterInfo(device, adapter, &info) || info.adapterType != probe.adapterType) {
            probe.log("GetAdapterInfo failed for scsi port %d", static_cast<int>(adapter));
            continue;
        }
        uint32_t ctrlId = 0;
        uint32_t status = probe.add(adapter, info, &ctrlId);
        if (status != 0)
            return status;
        uint32_t host = 0;
        // The host number is optional: without one the record stays listed and the probe goes on.
        if (probe.hostNumber(ctrlId, &host) == 0)
            probe.keepHostNumber(ctrlId, host);
    }
    return 0;
}
