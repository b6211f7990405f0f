#include "hbalib/ir3/Ir3Raid.h"

#include <cstring>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaHandleWalk.h"

namespace __VEK_PELLIX_IR3__ {

namespace {
const uint32_t kVolumeFormHandle = 0x10000000;
const uint32_t kConfigFormNext = 0x00000000;
const uint8_t kOfflineMissing = 1;
} // namespace

void MapPhysDiskStateToFwState(uint8_t state, uint8_t offlineReason, uint16_t* fwState) {
    bool failedReason = offlineReason == 1 || offlineReason == 3 || offlineReason == 6;
    switch (state) {
    case MPI2_RAID_PD_STATE_NOT_COMPATIBLE:
        *fwState = 0x11;
        break;
    case MPI2_RAID_PD_STATE_OFFLINE:
        *fwState = failedReason ? 0x11 : 0x10;
        break;
    case MPI2_RAID_PD_STATE_ONLINE:
    case MPI2_RAID_PD_STATE_OPTIMAL:
        *fwState = 0x18;
        break;
    case MPI2_RAID_PD_STATE_HOT_SPARE:
        *fwState = 0x02;
        break;
    case MPI2_RAID_PD_STATE_DEGRADED:
    case MPI2_RAID_PD_STATE_REBUILDING:
        *fwState = 0x14;
        break;
    default:
        if (*fwState == 0x10 && failedReason)
            *fwState = 0x11;
        break;
    }
}

uint8_t MapVolumeStateToLdState(uint8_t volumeState, uint8_t current) {
    switch (volumeState) {
    case 0:
    case MPI2_RAID_VOL_STATE_FAILED:
        return 0;
    case MPI2_RAID_VOL_STATE_DEGRADED:
        return 2;
    case MPI2_RAID_VOL_STATE_OPTIMAL:
        return 3;
    default:
        return current;
    }
}

uint32_t GetPDVolumeInfo(uint32_t ctrlId, uint16_t targetId, QV_PD_VOLUME_INFO* info) {
    QvScope scope("GetPDVolumeInfo");
    std::memset(info, 0, sizeof(*info));
    info->volumeTargetId = 0xFFFF;
    info->volumeType = 0xFF;
    uint8_t maxVolumes = 0;
    uint32_t status = ReadMaxVolumes(ctrlId, &maxVolumes);
    if (status != 0 || maxVolumes == 0) {
        Ir3DebugLog("GetPDVolumeInfo: GetIOCPage6 failed rval %x\n", status);
        return status;
    }
    // The walk ends at the first read that fails or does not move it on.
    HbaHandleWalk walk;
    for (;;) {
        uint8_t* volume = nullptr;
        uint32_t length = 0;
        status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, walk.after(),
                               MPI2_RAIDVOL0_SIZE, &volume, &length);
        if (status == 0 && !walk.moveTo(HbaGet16(volume + MPI2_RAIDVOL0_DEV_HANDLE)))
            status = HBA_WALK_END;
        if (status != 0) {
            delete[] volume;
            return status;
        }
        uint16_t handle = walk.after();
        uint32_t members = volume[MPI2_RAIDVOL0_NUM_PHYS_DISKS];
        for (uint32_t i = 0; i < members; ++i) {
            uint32_t at = MPI2_RAIDVOL0_PHYS_DISK + 4 * i;
            if (at >= length)
                break; // only members inside the page read
            uint8_t* disk = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
            if (!disk) {
                delete[] volume;
                return QV_ERR_MEMORY_ALLOC;
            }
            bool match = GetPhysDiskPage0(ctrlId, volume[at], &disk) == 0 &&
                         HbaGet16(disk + MPI2_RAIDPD0_DEV_HANDLE) == targetId &&
                         disk[MPI2_RAIDPD0_OFFLINE_REASON] != kOfflineMissing;
            if (match) {
                std::memcpy(info->physDiskPage0, disk, MPI2_RAIDPD0_SIZE);
                uint16_t blockSize = HbaGet16(volume + MPI2_RAIDVOL0_BLOCK_SIZE);
                uint64_t spare =
                    HbaGet64(disk + MPI2_RAIDPD0_DEVICE_MAX_LBA) - HbaGet64(disk + MPI2_RAIDPD0_HOST_MAX_LBA);
                info->reservedMiB = (spare * blockSize) >> 20;
                uint32_t flags = HbaGet32(volume + MPI2_RAIDVOL0_STATUS_FLAGS);
                info->badBlockTableFull = (flags & 0x8) ? 1 : 0;
                info->volumeKind = (flags & 0x4) ? 2 : 1;
                info->maxLba = HbaGet64(volume + MPI2_RAIDVOL0_MAX_LBA);
                info->volumeState = volume[MPI2_RAIDVOL0_STATE];
                info->volumeType = volume[MPI2_RAIDVOL0_TYPE];
                uint32_t bus = 0, target = 0;
                status = mapDevHandleToBusTarget(ctrlId, &bus, &target, handle, QV_MAP_VOLUME);
                if (status == 0)
                    info->volumeTargetId = static_cast<uint16_t>(target);
                delete[] disk;
                delete[] volume;
                return status;
            }
            delete[] disk;
        }
        delete[] volume;
    }
}

uint32_t IsPdHSPByTargetId(uint32_t ctrlId, uint16_t targetId, uint16_t* out) {
    QvScope scope("IsPdHSPByTargetId");
    if (targetId == 0xFFFF)
        return QV_ERR_INVALID_PARAM;
    uint32_t result = 0;
    uint8_t configNumber = 0xFF;
    bool seen[256] = {};
    while (!IsCtrlIT(ctrlId) && result == 0) {
        uint8_t* page = nullptr;
        uint32_t length = 0;
        uint32_t status =
            QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG, 0,
                          kConfigFormNext | configNumber, MPI2_RAIDCONFIG0_SIZE, &page, &length);
        if (!page)
            return QV_ERR_MEMORY_ALLOC;
        if (status != 0) {
            delete[] page;
            break;
        }
        uint32_t elements = page[MPI2_RAIDCONFIG0_NUM_ELEMENTS];
        for (uint32_t e = 0; e < elements && result == 0; ++e) {
            uint32_t at = MPI2_RAIDCONFIG0_ELEMENTS + e * MPI2_RAIDCONFIG0_ELEMENT_SIZE;
            if (at + MPI2_RAIDCONFIG0_ELEMENT_SIZE > length)
                break;
            if ((HbaGet16(page + at) & 0xF) != 2)
                continue;
            uint8_t physDiskNum = page[at + MPI2_RAIDCONFIG0_EL_PHYS_DISK];
            uint8_t* disk = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
            if (!disk) {
                delete[] page;
                return QV_ERR_MEMORY_ALLOC;
            }
            if (GetPhysDiskPage0(ctrlId, physDiskNum, &disk) == 0 &&
                HbaGet16(disk + MPI2_RAIDPD0_DEV_HANDLE) == targetId) {
                result = 1;
                *out = physDiskNum;
            }
            delete[] disk;
        }
        configNumber = page[MPI2_RAIDCONFIG0_CONFIG_NUM];
        delete[] page;
        if (seen[configNumber])
            break;
        seen[configNumber] = true;
    }
    if (result == 0) {
        QV_PD_ENTRY* entry = GetDeviceByTargetIdInCache(CacheOf(ctrlId), targetId, 1);
        *out = entry ? entry->DeviceHandle : 255;
    }
    return result;
}

uint32_t IsPdHSP(uint32_t ctrlId, uint16_t deviceId, uint16_t* out) {
    QvScope scope("IsPdHSP");
    int32_t target = GetTargetIdByDeviceId(ctrlId, deviceId);
    if (target < 0)
        return QV_ERR_INVALID_PARAM;
    return IsPdHSPByTargetId(ctrlId, static_cast<uint16_t>(target), out);
}

} // namespace __VEK_PELLIX_IR3__
