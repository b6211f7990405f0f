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
#include "hbalib/port/HbaDriveMap.h"
#include "hbalib/port/HbaHostNodes.h"
#include "hbalib/port/HbaPort.h"

namespace {

const uint32_t kScsiIoctlSendCommand = 1;
const uint32_t kScsiIoctlGetIdLun = 0x5382;

typedef HbaDriveVpd VpdRecord;

void put32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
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

} // namespace

uint32_t GetDriveMapInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvTrace trace("GetDriveMapInfoFunc", HbaScopeLines::EntryOnly);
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
        return HBA_HOST_FAILURE;
    }

    uint32_t status = HbaMapDrivesToHost(ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction, records, answered,
                                         block, QV_ERR_MEMORY_ALLOC);
    delete[] records;
    return status;
}

uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetDriveMapInfo", HbaScopeLines::EntryOnly);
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
    QvTrace trace("get_os_channel_target_lun", HbaScopeLines::EntryOnly);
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
    QvTrace trace("FireSCSIInquiryByDevName", HbaScopeLines::EntryOnly);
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
    QvTrace trace("map_deviceUID_to_device_node", HbaScopeLines::EntryOnly);
    if (!uid || !name)
        return static_cast<int32_t>(QV_ERR_NULL_POINTER);
    return HbaNodeOfDeviceUid(uid, name);
}
