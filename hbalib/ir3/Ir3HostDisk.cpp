#include "hbalib/ir3/Ir3HostDisk.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaPort.h"
#include "transport/abi/HxRaidOpsRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kErrOsDriveCount = 0x801C;
const uint32_t kHostFailure = 0xFFFFFFFFu;
const uint32_t kMaxDevices = 1000;
const uint32_t kMaxPaths = 16;
const uint32_t kVpdBuffer = 1024;
const uint32_t kVpdLength = 256;
const uint32_t kWwidSize = 8;
const uint32_t kVolume1Wwid = 0x30;
const uint32_t kRescanAttempts = 20;
const uint32_t kAdapterName = 32;

struct LdWwid {
    uint32_t targetId;
    uint8_t wwid[kWwidSize];
};

// The active devices of the controller's host adapter; the identifier
// strings are the user library's and are freed here.
struct HostDevices {
    char adapter[kAdapterName] = {};
    char* uids[kMaxDevices] = {};
    uint32_t count = 0;
    ~HostDevices() {
        for (uint32_t i = 0; i < count && i < kMaxDevices; ++i)
            std::free(uids[i]);
    }
};

// A device identifier names a device, never a path.
bool safeDeviceId(const char* uid) {
    return uid && !std::strchr(uid, '/') && !std::strstr(uid, "..");
}

uint32_t mapAdapter(const CQvCtrl* ctrl, char* name) {
    return hbaPort().vmkuserMapBusSlotFunc(ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction, name,
                                           kAdapterName);
}

uint32_t openHostDevices(const CQvCtrl* ctrl, HostDevices* devices) {
    if (ctrl->pciBus == 0 && ctrl->pciDevice == 0 && ctrl->pciFunction == 0) {
        Ir3DebugLog("bus, slot and function are 0 for hostNum: %d\n", ctrl->ctrlId);
        return kHostFailure;
    }
    if (mapAdapter(ctrl, devices->adapter) != 0) {
        Ir3DebugLog("Problem gathering bus, slot and function information from OS\n");
        Ir3DebugLog("Bus: %d, Slot: %d, Func: %d\n", ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction);
        return kHostFailure;
    }
    devices->adapter[kAdapterName - 1] = '\0';
    uint32_t count = 0;
    uint32_t status = hbaPort().vmkuserActiveDeviceUids(devices->adapter, devices->uids, kMaxDevices, &count);
    devices->count = count < kMaxDevices ? count : kMaxDevices;
    if (status != 0) {
        Ir3DebugLog("Problem gathering active Device UID information for %s\n", devices->adapter);
        return kHostFailure;
    }
    return 0;
}

// The first path of a device; false when it has none.
bool firstPath(const char* uid, uint32_t* channel, uint32_t* target) {
    char* paths[kMaxPaths] = {};
    uint32_t channels[kMaxPaths] = {}, targets[kMaxPaths] = {}, luns[kMaxPaths] = {};
    uint32_t count = 0;
    uint32_t status = hbaPort().vmkuserPaths(uid, paths, channels, targets, luns, kMaxPaths, &count);
    for (uint32_t i = 0; i < count && i < kMaxPaths; ++i)
        std::free(paths[i]);
    if (status != 0 || count == 0)
        return false;
    *channel = channels[0];
    *target = targets[0];
    return true;
}

// The first identification descriptor is an NAA 6 identifier whose bytes
// 8..15 are the WWID.
bool namesVolume(const uint8_t* page, const uint8_t* wwid) {
    uint32_t pageLength = 4u + ((page[2] << 8) | page[3]);
    const uint8_t* descriptor = page + 4;
    uint32_t idLength = descriptor[3];
    if (pageLength < 8 + 16 || idLength < 16 || (descriptor[1] & 0x0F) != 3)
        return false;
    const uint8_t* identifier = descriptor + 4;
    return (identifier[0] >> 4) == 6 && std::memcmp(identifier + 8, wwid, kWwidSize) == 0;
}

uint32_t readVolumeWwid(uint32_t ctrlId, uint32_t targetId, uint8_t* wwid) {
    QvPage page;
    uint32_t status = GetRaidVolumePage1(ctrlId, static_cast<uint16_t>(targetId), &page);
    if (status == 0)
        std::memcpy(wwid, page.data + kVolume1Wwid, kWwidSize);
    return status;
}

uint32_t GetAllLdVpd83(uint32_t ctrlId, LdWwid* list, uint32_t* count) {
    QvScope scope("GetAllLdVpd83");
    *count = 0;
    HX_LD_LIST* lds = new (std::nothrow) HX_LD_LIST;
    if (!lds)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetLDListFunc(ctrlId, lds);
    uint32_t volumes = status == 0 ? lds->ldCount : 0;
    if (volumes > kHxLdListMaxEntries)
        volumes = kHxLdListMaxEntries;
    if (status == 0 && volumes == 0) {
        Ir3DebugLog("GetAllLdVpd83: No config present\n");
        status = QV_ERR_INVALID_PARAM;
    }
    for (uint32_t i = 0; i < volumes; ++i) {
        LdWwid& entry = list[*count];
        uint32_t targetId = lds->ldList[i].targetId;
        status = readVolumeWwid(ctrlId, targetId, entry.wwid);
        if (status == 0) {
            entry.targetId = targetId;
            ++*count;
        }
    }
    delete lds;
    return status;
}

uint32_t vmware_GetOSDriveFunc(const LdWwid* list, uint32_t lds, QV_OS_DRIVE_INFO* out, uint32_t ctrlId) {
    QvScope scope("vmware_GetOSDriveFunc");
    std::memset(out, 0, sizeof(*out));
    Ir3DebugLog("vmware_GetOSDriveFunc entry");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    HostDevices devices;
    if (!ctrl) {
        Ir3DebugLog("Got an invalid controller handle\n");
    } else {
        uint32_t status = openHostDevices(ctrl, &devices);
        if (status != 0)
            return status;
    }
    uint8_t* vpd = QvAllocZeroed(kVpdBuffer);
    if (!vpd)
        return QV_ERR_MEMORY_ALLOC;
    for (uint32_t l = 0; l < lds && ctrl; ++l) {
        uint8_t wwid[kWwidSize];
        uint32_t status = readVolumeWwid(ctrlId, list[l].targetId, wwid);
        if (status != 0) {
            Ir3DebugLog("vmware_GetOSDriveFunc:GetRaidVolume Failed %d\n", status);
            continue;
        }
        for (uint32_t j = 0; j < devices.count; ++j) {
            const char* uid = devices.uids[j];
            if (!safeDeviceId(uid)) {
                Ir3DebugLog("vmware_GetOSDriveFunc: device identifier refused");
                continue;
            }
            std::memset(vpd, 0, kVpdBuffer);
            if (hbaPort().vmkuserVpd83(uid, vpd, kVpdLength) != 0) {
                Ir3DebugLog("Problem gathering vpd83 info for path: %s\n", uid);
                delete[] vpd;
                return kHostFailure;
            }
            uint32_t channel = 0, target = 0;
            if (!namesVolume(vpd, wwid) || !firstPath(uid, &channel, &target))
                continue;
            if (out->count >= QV_OS_DRIVE_MAX_ENTRIES)
                break;
            QV_OS_DRIVE_ENTRY& entry = out->drive[out->count++];
            entry.targetId = list[l].targetId;
            entry.hostDrive = j;
            entry.channel = channel;
            entry.target = target;
            size_t length = std::strlen(uid);
            if (length >= sizeof(entry.deviceId))
                std::memcpy(entry.deviceId, uid + length - sizeof(entry.deviceId), sizeof(entry.deviceId));
            else
                std::memcpy(entry.deviceId, uid, length + 1);
        }
    }
    delete[] vpd;
    Ir3DebugLog("vmware_GetOsDriveFunc: mappedDevicesCount %d, ld count %d\n", out->count, lds);
    if (out->count != lds) {
        Ir3DebugLog("vmware_GetOSDriveFunc: OS drive count less than # ld present OS drv cnt %d, num ld %d\n",
                    out->count, lds);
        return kErrOsDriveCount;
    }
    return 0;
}

} // namespace

uint32_t GetOSDriveInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetOSDriveInfo");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (IsCtrlIT(plcp->ctrlId))
        return QV_ERR_INVALID_COMMAND;
    if (plcp->dataSize < sizeof(QV_OS_DRIVE_INFO))
        return QV_ERR_INCORRECT_DATA_SIZE;
    QV_OS_DRIVE_INFO* out = static_cast<QV_OS_DRIVE_INFO*>(plcp->pData);
    std::memset(out, 0, sizeof(*out));
    LdWwid* list = new (std::nothrow) LdWwid[kHxLdListMaxEntries];
    if (!list)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t lds = 0;
    uint32_t status = GetAllLdVpd83(plcp->ctrlId, list, &lds);
    if (status != 0 || lds == 0) {
        delete[] list;
        return 0;
    }
    status = vmware_GetOSDriveFunc(list, lds, out, plcp->ctrlId);
    if (status == kErrOsDriveCount) {
        QVSleep(1000); // a new volume may need a moment to appear on the host
        status = vmware_GetOSDriveFunc(list, lds, out, plcp->ctrlId);
    }
    delete[] list;
    return status;
}

uint32_t get_vm_os_device_name_from_device_number(uint32_t ctrlId, uint32_t deviceNumber, char* buffer) {
    QvScope scope("get_vm_os_device_name_from_device_number");
    CQvCtrl* ctrl = ctrlId == QV_CTRL_FREE ? nullptr : GetCtrl(ctrlId);
    if (!ctrl) {
        Ir3DebugLog("Got an invalid ctrlId: %d\n", ctrlId);
        return kHostFailure;
    }
    HostDevices devices;
    if (openHostDevices(ctrl, &devices) != 0 || deviceNumber >= devices.count)
        return kHostFailure;
    const char* uid = devices.uids[deviceNumber];
    uint32_t channel = 0, target = 0;
    if (!safeDeviceId(uid) || !firstPath(uid, &channel, &target))
        return kHostFailure;
    size_t length = std::strlen(uid);
    if (length >= 256) {
        Ir3DebugLog(
            "get_vm_os_device_name_from_device_number: deviceUIDs length %d is greater than 256 bytes "
            "returning",
            static_cast<int>(length));
        return kHostFailure;
    }
    std::memcpy(buffer, uid, length + 1);
    return 0;
}

uint32_t qv_vmware_rescan(uint32_t ctrlId) {
    QvScope scope("qv_vmware_rescan");
    uint32_t status = 0, inConsole = 0;
    hbaPort().vmkuserInCOS(&status, &inConsole);
    if (status != 0)
        return kHostFailure;
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    char adapter[kAdapterName] = {};
    if (mapAdapter(ctrl, adapter) != 0) {
        Ir3DebugLog("%s: Failed to map %u:%u:%u to vmkernel adapter\n", "Rescan", ctrl->pciBus,
                    ctrl->pciDevice, ctrl->pciFunction);
        return QV_ERR_INVALID_PARAM;
    }
    adapter[kAdapterName - 1] = '\0';
    for (uint32_t attempt = 1; attempt <= kRescanAttempts; ++attempt) {
        QVSleep(3000);
        status = hbaPort().vmkuserRescan(adapter);
        if (status == 0)
            return 0;
        Ir3DebugLog("qv_vmware_rescan: VmkuserCompat_RescanVmkernelHba failed; %s\n", adapter);
        Ir3DebugLog("%s: Failed  on %u:%u:%u vmkernel adapter\n", "Rescan", ctrl->pciBus, ctrl->pciDevice,
                    ctrl->pciFunction);
        Ir3DebugLog("qv_vmware_rescan: %s: Failed to scan child status=%d errno=%d str=%s\n", "Rescan",
                    status, 0, "failure");
        Ir3DebugLog("qv_vmware_rescan: VmkuserCompat_RescanVmkernelHba failed Retrying %d\n", attempt);
    }
    return QV_ERR_INVALID_PARAM;
}

} // namespace __VEK_PELLIX_IR3__
