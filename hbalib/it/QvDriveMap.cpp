// Drives of an adapter mapped to the host's storage devices: each drive's
// VPD page 0x83 read through the adapter is compared with the page the host
// reports for each of its devices on the adapter's PCI function. Also the
// host-side helpers on Linux-style disk nodes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvDriveMap.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaHostNodes.h"
#include "hbalib/port/HbaPort.h"

namespace {

const uint32_t kHostFailure = 0xFFFFFFFFu;
const uint32_t kMaxHostDevices = 1000;
const uint32_t kMaxPaths = 16;
const uint32_t kHostVpdBuffer = 1024;
const uint32_t kHostVpdRequest = 256;
const uint32_t kAdapterNameSize = 32;
const uint32_t kUidTail = 16;
// A device UID longer than this is not one.
const size_t kMaxUidLength = 256;
const uint32_t kScsiIoctlSendCommand = 1;
const uint32_t kScsiIoctlGetIdLun = 0x5382;

struct VpdRecord {
    uint16_t deviceId;
    uint8_t page[QV_DRIVE_MAP_VPD_LENGTH];
};

void put16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// The drive's page (96 bytes read) and the host's page are the same page:
// equal length, and equal bytes as far as the length reaches inside what was
// read from the drive.
bool samePage(const uint8_t* drive, const uint8_t* host) {
    if (drive[3] != host[3] || drive[2] != host[2])
        return false;
    uint32_t length = static_cast<uint32_t>((drive[2] << 8) | drive[3]) + 4;
    if (length > QV_DRIVE_MAP_VPD_LENGTH)
        length = QV_DRIVE_MAP_VPD_LENGTH;
    return std::memcmp(drive, host, length) == 0;
}

void freeStrings(char** strings, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        std::free(strings[i]);
        strings[i] = nullptr;
    }
}

// The drives of the cache that are neither volume members nor volumes:
// device id and target id, taken under the reader gate.
std::vector<QV_PD_ENTRY> candidateDrives(CQvCtrl* ctrl) {
    std::vector<QV_PD_ENTRY> drives;
    WaitAndGetReadAccess(&gQVCacheInfo, 0);
    for (uint32_t i = 0; i < ctrl->pdInfo.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& entry = ctrl->pdInfo.m_pdInfo[i];
        if (entry.DeviceHandle < 0xFFFF && entry.physDiskNum == 0xFF && entry.VolumeTargetId == 0xFFFF)
            drives.push_back(entry);
    }
    ReleaseReadAccess(&gQVCacheInfo);
    return drives;
}

// Fills the next entry of the block from the matched device's first path.
uint32_t addMapping(uint8_t* block, uint16_t deviceId, const char* uid) {
    char* names[kMaxPaths] = {};
    uint32_t channels[kMaxPaths] = {}, targets[kMaxPaths] = {}, luns[kMaxPaths] = {};
    uint32_t count = 0;
    uint32_t status = hbaPort().vmkuserPaths(uid, names, channels, targets, luns, kMaxPaths, &count);
    if (count > kMaxPaths)
        count = kMaxPaths;
    if (status != 0) {
        freeStrings(names, count);
        return kHostFailure;
    }
    uint32_t filled;
    std::memcpy(&filled, block, 4);
    if (count > 0 && filled < QV_DRIVE_MAP_MAX_ENTRIES) {
        uint8_t* entry = block + 4 + QV_DRIVE_MAP_ENTRY_SIZE * filled;
        put16(entry + 0, deviceId);
        put32(entry + 4, luns[0]);
        put32(entry + 8, channels[0]);
        put32(entry + 12, targets[0]);
        size_t length = strnlen(uid, kMaxUidLength);
        const char* tail = length > kUidTail ? uid + length - kUidTail : uid;
        std::memcpy(entry + 16, tail, length > kUidTail ? kUidTail : length);
        put32(block, filled + 1);
    }
    freeStrings(names, count);
    return 0;
}

} // namespace

uint32_t GetDriveMapInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetDriveMapInfoFunc");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, QV_DRIVE_MAP_SIZE);

    std::vector<QV_PD_ENTRY> drives = candidateDrives(ctrl);
    VpdRecord* records = new (std::nothrow) VpdRecord[drives.empty() ? 1 : drives.size()];
    if (!records)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t answered = 0;
    for (const QV_PD_ENTRY& drive : drives) {
        devSel sel;
        std::memset(&sel, 0, sizeof(sel));
        sel.ctrlId = ctrlId;
        sel.targetId = drive.targetId;
        uint8_t page[QV_DRIVE_MAP_VPD_LENGTH];
        if (FireSCSIInquiry(&sel, QV_DRIVE_MAP_VPD_LENGTH, page, 0x83) != 0)
            continue;
        records[answered].deviceId = drive.DeviceId;
        std::memcpy(records[answered].page, page, sizeof(page));
        ++answered;
    }
    if (answered == 0) {
        QvDebugLog(QV_DBG_ERROR, "GetDriveMapInfoFunc:No VPD83 for any dev");
        delete[] records;
        return 0;
    }
    if ((ctrlId & 0xFFFFFFu) == 255 ||
        (ctrl->pciBus == 0 && ctrl->pciDevice == 0 && ctrl->pciFunction == 0)) {
        delete[] records;
        return kHostFailure;
    }

    HbaPort& port = hbaPort();
    char adapter[kAdapterNameSize + 1];
    std::memset(adapter, 0, sizeof(adapter));
    if (port.vmkuserMapBusSlotFunc(ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction, adapter,
                                   kAdapterNameSize) != 0) {
        delete[] records;
        return kHostFailure;
    }
    char** uids = new (std::nothrow) char*[kMaxHostDevices];
    if (!uids) {
        delete[] records;
        return QV_ERR_MEMORY_ALLOC;
    }
    std::memset(uids, 0, sizeof(char*) * kMaxHostDevices);
    uint32_t deviceCount = 0;
    uint32_t status = port.vmkuserActiveDeviceUids(adapter, uids, kMaxHostDevices, &deviceCount);
    if (deviceCount > kMaxHostDevices)
        deviceCount = kMaxHostDevices;
    if (status != 0)
        status = kHostFailure;

    for (uint32_t d = 0; status == 0 && d < deviceCount; ++d) {
        if (!uids[d])
            continue;
        uint8_t* page = new (std::nothrow) uint8_t[kHostVpdBuffer];
        if (!page) {
            status = QV_ERR_MEMORY_ALLOC;
            break;
        }
        std::memset(page, 0, kHostVpdBuffer);
        if (port.vmkuserVpd83(uids[d], page, kHostVpdRequest) != 0) {
            delete[] page;
            status = kHostFailure;
            break;
        }
        for (uint32_t r = 0; r < answered; ++r) {
            if (!samePage(records[r].page, page))
                continue;
            status = addMapping(block, records[r].deviceId, uids[d]);
            break;
        }
        delete[] page;
    }
    freeStrings(uids, deviceCount);
    delete[] uids;
    delete[] records;
    return status;
}

uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetDriveMapInfo");
    if (plcp->dataSize < QV_DRIVE_MAP_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint32_t status = GetDriveMapInfoFunc(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData));
    if (status != 0)
        QvDebugLog(QV_DBG_ERROR, "GetDriveMapInfo: GetDriveMapInfoFunc failed 0x%x", status);
    return 0;
}

uint32_t get_os_device_name_from_device_number(int32_t n, char* name) {
    name[0] = '\0';
    if (n < 0 || n > static_cast<int32_t>(QV_MAX_DISK_NODE))
        return QV_ERR_INDEX_RANGE;
    if (n < 26) {
        name[0] = static_cast<char>('a' + n);
        name[1] = '\0';
    } else {
        name[0] = static_cast<char>('a' + n / 26 - 1);
        name[1] = static_cast<char>('a' + n % 26);
        name[2] = '\0';
    }
    return 0;
}

uint32_t get_os_channel_target_lun(const char* node, QV_SCSI_ADDRESS* address) {
    QvDebugLog(QV_DBG_ENTRY, "Entering get_os_channel_target_lun");
    HbaPort& port = hbaPort();
    int fd = port.openDevice(node);
    if (fd < 0)
        return QV_ERR_OS_FILE;
    uint32_t idLun[2] = {0, 0};
    int error = 0;
    int result = port.ioctl(fd, kScsiIoctlGetIdLun, idLun, &error);
    port.closeDevice(fd);
    if (result != 0)
        return QV_ERR_IOCTL_FAILED;
    address->host = static_cast<uint8_t>(idLun[0] >> 24);
    address->channel = static_cast<uint8_t>(idLun[0] >> 16);
    address->target = static_cast<uint8_t>(idLun[0]);
    address->lun = static_cast<uint8_t>(idLun[0] >> 8);
    return 0;
}

uint32_t GetDeviceSCSIAddress(uint32_t hostNumber, int32_t n, QV_SCSI_ADDRESS* address, char* node,
                              uint32_t size) {
    char name[4];
    uint32_t status = get_os_device_name_from_device_number(n, name);
    if (status != 0)
        return status;
    std::snprintf(node, size, "/dev/sd%s", name);
    status = get_os_channel_target_lun(node, address);
    if (status != 0)
        return status;
    if (address->host != hostNumber) {
        QvDebugLog(QV_DBG_ERROR,
                   "GetDeviceSCSIAddress: Device %s is attached to ctrl(%d) and not to Ctrl(%d)", node,
                   address->host, static_cast<int>(hostNumber));
        return QV_ERR_DEVICE_ON_OTHER_CTRL;
    }
    return 0;
}

int32_t FireSCSIInquiryByDevName(const char* node, uint8_t pageCode, uint32_t length, uint8_t* buffer) {
    QvDebugLog(QV_DBG_ENTRY, "Entering FireSCSIInquiryByDevName");
    std::memset(buffer, 0, length);
    HbaPort& port = hbaPort();
    int fd = port.openDevice(node);
    if (fd < 0)
        return -1;
    // Input length, output length, then the CDB; the answer replaces it.
    uint8_t command[8 + QV_DRIVE_MAP_VPD_LENGTH];
    std::memset(command, 0, sizeof(command));
    put32(command + 4, QV_DRIVE_MAP_VPD_LENGTH);
    command[8] = 0x12;
    command[9] = pageCode ? 1 : 0;
    command[10] = pageCode;
    command[12] = QV_DRIVE_MAP_VPD_LENGTH;
    int error = 0;
    int result = port.ioctl(fd, kScsiIoctlSendCommand, command, &error);
    port.closeDevice(fd);
    if (result != 0)
        return -1;
    std::memcpy(buffer, command + 8, length < QV_DRIVE_MAP_VPD_LENGTH ? length : QV_DRIVE_MAP_VPD_LENGTH);
    return 0;
}

int32_t FireScsiInquiryByDevNum(int32_t n, uint8_t pageCode, uint32_t length, uint8_t* buffer) {
    char name[4];
    if (get_os_device_name_from_device_number(n, name) != 0)
        return static_cast<int32_t>(QV_ERR_INDEX_RANGE);
    char node[16];
    std::snprintf(node, sizeof(node), "/dev/sd%s", name);
    return FireSCSIInquiryByDevName(node, pageCode, length, buffer);
}

int32_t map_deviceUID_to_device_node(const char* uid, char* name) {
    QvDebugLog(QV_DBG_ENTRY, "Entering map_deviceUID_to_device_node");
    if (!uid || !name)
        return static_cast<int32_t>(QV_ERR_NULL_POINTER);
    return HbaNodeOfDeviceUid(uid, name);
}
