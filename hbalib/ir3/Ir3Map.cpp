#include "hbalib/ir3/Ir3Map.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Kept.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaDriveMap.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// The drives of the cache that the host can see: neither volume members
// (or other drives with a physical disk number) nor volumes.
std::vector<QV_PD_ENTRY> hostVisibleDrives(CQvCtrl* ctrl) {
    std::vector<QV_PD_ENTRY> drives;
    WaitAndGetReadAccess(0);
    for (uint32_t i = 0; i < ctrl->pdInfo.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& entry = ctrl->pdInfo.m_pdInfo[i];
        if (entry.DeviceHandle < 0xFFFF && entry.physDiskNum == 0xFF && entry.VolumeTargetId == 0xFFFF)
            drives.push_back(entry);
    }
    ReleaseReadAccess();
    return drives;
}

} // namespace

uint32_t GetDriveMapInfoFunc(uint32_t ctrlId, uint8_t* block) {
    QvScope scope("GetDriveMapInfoFunc");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    std::memset(block, 0, HBA_DRIVE_MAP_SIZE);
    std::vector<QV_PD_ENTRY> drives = hostVisibleDrives(ctrl);
    std::vector<HbaDriveVpd> records;
    for (const QV_PD_ENTRY& drive : drives) {
        HbaDriveVpd record;
        if (FireSCSIInquiry(ctrlId, drive.targetId, QV_ADDR_TARGET, HBA_DRIVE_MAP_VPD_LENGTH, record.page,
                            0x83) != 0)
            continue;
        record.deviceId = drive.DeviceId;
        records.push_back(record);
    }
    if (records.empty()) {
        Ir3DebugLog("GetDriveMapInfoFunc:No VPD83 for any dev");
        return 0;
    }
    if (ctrl->pciBus == 0 && ctrl->pciDevice == 0 && ctrl->pciFunction == 0)
        return QV_HOST_FAILURE;
    return HbaMapDrivesToHost(ctrl->pciBus, ctrl->pciDevice, ctrl->pciFunction, records.data(),
                              static_cast<uint32_t>(records.size()), block, QV_ERR_MEMORY_ALLOC);
}

namespace {

struct KeptMap {
    QvKeptKey key;
    bool held = false;
    uint32_t status = 0;
    std::vector<uint8_t> block;
};
KeptMap gKeptMaps[QV_MAX_CONTROLLERS];
std::mutex gKeptMapLock;

} // namespace

uint32_t GetKeptDriveMap(uint32_t ctrlId, uint8_t* block) {
    QvKeptKey key;
    // Not while the device cache is rebuilt: the drives it lists are not all there.
    const bool keep = QvKeptKeyOf(ctrlId, &key) && !gQVCacheInfo.updateInProgress;
    if (keep) {
        std::lock_guard<std::mutex> guard(gKeptMapLock);
        const KeptMap& kept = gKeptMaps[key.slot];
        if (kept.held && kept.key == key) {
            std::memcpy(block, kept.block.data(), HBA_DRIVE_MAP_SIZE);
            return kept.status;
        }
    }
    uint32_t status = GetDriveMapInfoFunc(ctrlId, block);
    if (keep && QvKeptStands(key) && !gQVCacheInfo.updateInProgress) {
        std::lock_guard<std::mutex> guard(gKeptMapLock);
        KeptMap& kept = gKeptMaps[key.slot];
        kept.key = key;
        kept.held = true;
        kept.status = status;
        kept.block.assign(block, block + HBA_DRIVE_MAP_SIZE);
    }
    return status;
}

uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetDriveMapInfo");
    if (plcp->dataSize < HBA_DRIVE_MAP_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint32_t status = GetDriveMapInfoFunc(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData));
    if (status != 0)
        Ir3DebugLog("GetDriveMapInfo: GetDriveMapInfoFunc failed 0x%x", status);
    return 0;
}

} // namespace __VEK_PELLIX_IR3__
