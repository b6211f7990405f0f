#include "hbalib/ir3/Ir3RaidFunc.h"

#include <cstring>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3System.h"
#include "transport/abi/HxRaidOpsRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kErrPdNotInLd = 0x8108;
const uint32_t kErrVolumeInactive = 0x8232;
const uint32_t kNoReconstruction = 0x32;
const uint32_t kCtrlInfoBlock = 2388;
const uint32_t kCtrlInfoOceByte = 1507; // bit 4: online capacity expansion supported

const uint8_t kActionPhysDiskOffline = 0x0A;
const uint8_t kActionPhysDiskOnline = 0x0B;
const uint32_t kFunctionOce = 1;

enum : uint32_t {
    kVolInactive = 0x4,
    kVolOceAllowed = 0x40,
    kVolResync = 0x10000,
    kVolBgi = 0x20000,
    kVolOce = 0x40000,
    kVolCc = 0x80000,
};
const uint8_t kVolStateFailed = 1;
const uint8_t kVolStateOptimal = 5;
const uint8_t kPdStateRebuilding = 6;

// The elements of the active RAID configuration page, bounded by the bytes read.
template <typename Visit> uint32_t forEachActiveElement(uint32_t ctrlId, Visit visit) {
    uint8_t* page = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &page, &length);
    if (status == 0) {
        uint32_t elements = page[MPI2_RAIDCONFIG0_NUM_ELEMENTS];
        for (uint32_t e = 0; e < elements; ++e) {
            uint32_t at = MPI2_RAIDCONFIG0_ELEMENTS + e * MPI2_RAIDCONFIG0_ELEMENT_SIZE;
            if (at + MPI2_RAIDCONFIG0_ELEMENT_SIZE > length)
                break;
            visit(page + at);
        }
    }
    delete[] page;
    return status;
}

uint8_t elementType(const uint8_t* element) {
    return QvGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF;
}

uint16_t volumeTargetOf(uint32_t ctrlId, uint16_t handle) {
    uint32_t bus = 0, target = 0;
    mapDevHandleToBusTarget(ctrlId, &bus, &target, handle, QV_MAP_VOLUME);
    return static_cast<uint16_t>(target);
}

// The drive on or off line in every volume that holds it.
uint32_t setPhysDiskOnline(uint32_t ctrlId, uint16_t deviceId, bool online, const char* name) {
    uint16_t targets[QV_MAX_VOLUME_TARGETS];
    uint32_t count = 0;
    uint32_t status = VolumesOfDrive(ctrlId, deviceId, targets, QV_MAX_VOLUME_TARGETS, &count);
    if (status != 0) {
        QvDebugLog("%s: GetLDofPD Failed with rval = %d\n", name, status);
        return status;
    }
    if (count == 0) {
        QvDebugLog("%s: PD not in any LD\n", name);
        return kErrPdNotInLd;
    }
    int32_t physDiskNum = GetPhysDiskNumByDeviceId(ctrlId, deviceId);
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t handle = 0;
        if (mapBusTargetToDevHandle(ctrlId, 0, targets[i], &handle, QV_MAP_VOLUME) != 0)
            return QV_ERR_INVALID_CTRL;
        status = SendRaidAction(ctrlId, online ? kActionPhysDiskOnline : kActionPhysDiskOffline, handle,
                                static_cast<uint8_t>(physDiskNum < 0 ? 0xFF : physDiskNum), 0, nullptr, 0,
                                nullptr);
        if (status != 0)
            QvDebugLog("%s: RaidActionRequest failed on LD Target Id %d with rval %d", name, targets[i],
                       status);
    }
    return status;
}

// The primary RAID level of a volume type (0 RAID 0, 1 RAID 1E, 2 RAID 1).
uint8_t primaryRaidLevel(uint8_t volumeType) {
    return volumeType == 2 ? 1 : volumeType == 1 ? 0x11 : 0;
}

} // namespace

uint32_t SendRaidAction(uint32_t ctrlId, uint8_t action, uint16_t volDevHandle, uint8_t physDiskNum,
                        uint32_t actionDataWord, const uint8_t* data, uint32_t dataSize, uint8_t* reply) {
    QvScope scope("SendRaidAction");
    QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pData = data;
    request.dataSize = data ? dataSize : 0;
    request.direction = data ? 1 : 0;
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Action = action;
    frame.VolDevHandle = volDevHandle;
    frame.PhysDiskNum = physDiskNum;
    frame.ActionDataWord = actionDataWord;
    std::memcpy(request.frame, &frame, sizeof(frame));
    uint32_t status = RaidActionRequest(&request);
    if (status == 0 && reply)
        std::memcpy(reply, request.reply, QV_RAID_REPLY_SIZE);
    return status;
}

uint32_t ReadVolumePage0ByTarget(uint32_t ctrlId, uint16_t targetId, bool activeOnly, uint8_t** page,
                                 uint32_t* length) {
    QvScope scope("ReadVolumePage0ByTarget");
    *page = QvAllocZeroed(MPI2_RAIDVOL0_SIZE);
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    if (IsCtrlIT(ctrlId))
        return QV_ERR_INVALID_CONFIG_PAGE;
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, targetId, &handle, QV_MAP_VOLUME);
    if (status != 0)
        return status;
    status = GetVolumePage0(ctrlId, 0x10000000u | handle, page, length);
    if (status == 0 && activeOnly && (QvGet32(*page + MPI2_RAIDVOL0_STATUS_FLAGS) & kVolInactive))
        return kErrVolumeInactive;
    return status;
}

uint32_t ListActiveVolumes(uint32_t ctrlId, uint16_t* targets, uint32_t max, uint32_t* count) {
    QvScope scope("ListActiveVolumes");
    *count = 0;
    return forEachActiveElement(ctrlId, [&](const uint8_t* element) {
        if (elementType(element) == 0 && *count < max)
            targets[(*count)++] = volumeTargetOf(ctrlId, QvGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE));
    });
}

uint32_t VolumesOfDrive(uint32_t ctrlId, uint16_t deviceId, uint16_t* targets, uint32_t max,
                        uint32_t* count) {
    QvScope scope("VolumesOfDrive");
    *count = 0;
    int32_t physDiskNum = GetPhysDiskNumByDeviceId(ctrlId, deviceId);
    if (physDiskNum < 0 || physDiskNum == 0xFF)
        return IsCtrlIT(ctrlId) ? uint32_t(QV_ERR_INVALID_CONFIG_PAGE) : 0u;
    return forEachActiveElement(ctrlId, [&](const uint8_t* element) {
        if (elementType(element) == 1 && element[MPI2_RAIDCONFIG0_EL_PHYS_DISK] == physDiskNum &&
            *count < max)
            targets[(*count)++] = volumeTargetOf(ctrlId, QvGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE));
    });
}

uint32_t MakePDOffline(uint32_t ctrlId, uint16_t deviceId) {
    QvScope scope("MakePDOffline");
    return setPhysDiskOnline(ctrlId, deviceId, false, "MakePDOffline");
}

uint32_t MakePDOnline(uint32_t ctrlId, uint16_t deviceId) {
    QvScope scope("MakePDOnline");
    return setPhysDiskOnline(ctrlId, deviceId, true, "MakePDOnline");
}

uint32_t StartRebuild(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StartRebuild");
    uint32_t status = MakePDOffline(plcp->ctrlId, plcp->devId);
    if (status != 0)
        QvDebugLog("StartRebuild: MakePDOffline Failed with rval = %d", status);
    status = MakePDOnline(plcp->ctrlId, plcp->devId);
    if (status != 0)
        QvDebugLog("StartRebuild: MakePDOnline Failed with rval = %d", status);
    return status;
}

uint32_t MakePDOfflineCmd(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("MakePDOfflineCmd");
    return MakePDOffline(plcp->ctrlId, plcp->devId);
}

uint32_t StartRecon(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StartRecon");
    const uint8_t* record = static_cast<const uint8_t*>(plcp->pData);
    if (!record)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < sizeof(HX_LD_RECON))
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* info = QvAllocZeroed(kCtrlInfoBlock);
    if (!info)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetCtrlInfoFunc(plcp->ctrlId, info);
    bool oce = status == 0 && (info[kCtrlInfoOceByte] & 0x10);
    delete[] info;
    if (!oce) {
        QvDebugLog("OCE is not allowed on the controller\n");
        return QV_ERR_INVALID_PARAM;
    }
    uint8_t operation = record[offsetof(HX_LD_RECON, operation)];
    if (operation != 0) {
        QvDebugLog("StartRecon: operation specified is invalid %d\n", operation);
        return QV_ERR_INVALID_PARAM;
    }
    uint8_t targetId = record[offsetof(HX_LD_RECON, targetId)];
    uint8_t* volume = nullptr;
    status = ReadVolumePage0ByTarget(plcp->ctrlId, targetId, true, &volume);
    uint32_t flags = volume ? QvGet32(volume + MPI2_RAIDVOL0_STATUS_FLAGS) : 0;
    uint16_t handle = volume ? QvGet16(volume + MPI2_RAIDVOL0_DEV_HANDLE) : 0;
    delete[] volume;
    if (status != 0)
        return status;
    if (!(flags & kVolOceAllowed)) {
        QvDebugLog("IsReconAllowed returned false\n");
        return QV_ERR_INVALID_PARAM;
    }
    return SendRaidAction(plcp->ctrlId, MPI2_RAID_ACTION_START_RAID_FUNCTION, handle, 0, kFunctionOce,
                          nullptr, 0, nullptr);
}

uint32_t GetLDReconInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDReconInfo");
    uint8_t* record = static_cast<uint8_t*>(plcp->pData);
    if (!record)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < sizeof(HX_LD_RECON))
        return QV_ERR_INCORRECT_DATA_SIZE;
    std::memset(record, 0, sizeof(HX_LD_RECON));
    uint8_t targetId = static_cast<uint8_t>(plcp->targetId);
    if (IsReconInProgress(plcp->ctrlId, targetId) != 1)
        return kNoReconstruction;
    record[offsetof(HX_LD_RECON, targetId)] = targetId;
    record[offsetof(HX_LD_RECON, operation)] = 0;
    uint8_t* volume = nullptr;
    if (ReadVolumePage0ByTarget(plcp->ctrlId, targetId, false, &volume) == 0)
        record[offsetof(HX_LD_RECON, raidLevel)] = primaryRaidLevel(volume[MPI2_RAIDVOL0_TYPE]);
    delete[] volume;
    return 0;
}

uint32_t IsCcAllowed(const uint8_t* volumePage0, uint32_t ctrlId) {
    QvScope scope("IsCcAllowed");
    uint32_t flags = QvGet32(volumePage0 + MPI2_RAIDVOL0_STATUS_FLAGS);
    if (flags & kVolCc) {
        QvDebugLog("GetLDAllowedOperation: CC already in progress\n");
        return 0;
    }
    uint16_t targets[QV_MAX_VOLUME_TARGETS];
    uint32_t count = 0;
    if (ListActiveVolumes(ctrlId, targets, QV_MAX_VOLUME_TARGETS, &count) != 0)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* other = nullptr;
        uint32_t status = ReadVolumePage0ByTarget(ctrlId, targets[i], true, &other);
        bool running = status == 0 && (QvGet32(other + MPI2_RAIDVOL0_STATUS_FLAGS) & kVolCc);
        delete[] other;
        if (status != 0)
            return 0;
        if (running) {
            QvDebugLog("IsCcAllowed: CC already in progress\n");
            return 0;
        }
    }
    if (volumePage0[MPI2_RAIDVOL0_TYPE] == 0) {
        QvDebugLog("GetLDAllowedOperation: PRL is raid 0\n");
        return 0;
    }
    if (volumePage0[MPI2_RAIDVOL0_STATE] != kVolStateOptimal) {
        QvDebugLog("GetLDAllowedOperation: State is not optimal: %d\n", volumePage0[MPI2_RAIDVOL0_STATE]);
        return 0;
    }
    if (flags & kVolOce) {
        QvDebugLog("GetLDAllowedOperation: Recon in progress \n");
        return 0;
    }
    if (flags & kVolBgi) {
        QvDebugLog("GetLDAllowedOperation: BGI in progress\n");
        return 0;
    }
    return 1;
}

uint32_t IsReconInProgress(uint32_t ctrlId, uint8_t targetId) {
    QvScope scope("IsReconInProgress");
    uint8_t* volume = nullptr;
    uint32_t status = ReadVolumePage0ByTarget(ctrlId, targetId, true, &volume);
    bool running = status == 0 && (QvGet32(volume + MPI2_RAIDVOL0_STATUS_FLAGS) & (kVolBgi | kVolOce));
    delete[] volume;
    return running ? 1 : 0;
}

uint32_t IsLdRebuildActive(uint32_t ctrlId, uint8_t targetId, uint8_t* out) {
    QvScope scope("IsLdRebuildActive");
    *out = 0;
    uint8_t* volume = nullptr;
    uint32_t status = ReadVolumePage0ByTarget(ctrlId, targetId, true, &volume);
    if (status == 0 && volume[MPI2_RAIDVOL0_STATE] != kVolStateFailed &&
        (QvGet32(volume + MPI2_RAIDVOL0_STATUS_FLAGS) & kVolResync))
        *out = 1;
    delete[] volume;
    return status;
}

uint32_t IsPdOutOfSync(uint32_t ctrlId, uint8_t volumeTargetId, uint8_t driveTargetId, uint8_t* out) {
    QvScope scope("IsPdOutOfSync");
    if (out)
        *out = 0;
    uint8_t* volume = nullptr;
    uint32_t length = 0;
    uint32_t status = ReadVolumePage0ByTarget(ctrlId, volumeTargetId, true, &volume, &length);
    if (status != 0) {
        delete[] volume;
        QvDebugLog("IsPdOutOfSync: GetActiveRaidVolumePage0 with ldTargetId %d failed with rval = %d",
                   volumeTargetId, status);
        return status;
    }
    CQvIRPDInfo* cache = CacheOf(ctrlId);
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
        status = GetPhysDiskPage0(ctrlId, volume[at], &disk);
        if (status != 0) {
            QvDebugLog("IsPdOutOfSync: GetPhysDiskPage0 failed for PhysDiskNum %d rval %d", volume[at],
                       status);
            delete[] disk;
            continue;
        }
        uint16_t devHandle = QvGet16(disk + MPI2_RAIDPD0_DEV_HANDLE);
        uint8_t physDiskNum = disk[MPI2_RAIDPD0_PHYS_DISK_NUM];
        if (cache) {
            // The entry is written while the gate keeps a rebuild out.
            WaitAndGetReadAccess(0);
            for (uint32_t e = 0; e < cache->m_count && e < QV_MAX_PD_ENTRIES; ++e) {
                QV_PD_ENTRY& entry = cache->m_pdInfo[e];
                if (entry.DeviceHandle != 0xFFFF && entry.targetId == devHandle &&
                    entry.VolumeTargetId == volumeTargetId && entry.physDiskNum != physDiskNum) {
                    QvDebugLog(
                        "IsPdOutOfSync: PhysDiskNum mismatch detected between cached and FW, pdTargetId %d, "
                        "oldPhyDiskNum %d, newPhyDiskNum %d. Updating cache with FW's value.\n",
                        entry.targetId, entry.physDiskNum, physDiskNum);
                    entry.physDiskNum = physDiskNum;
                }
            }
            ReleaseReadAccess();
        }
        if (devHandle == driveTargetId && disk[MPI2_RAIDPD0_STATE] == kPdStateRebuilding) {
            if (out)
                *out = 1;
            QvDebugLog("IsPdOutOfSync: pd with physdisknum %d out of sync", physDiskNum);
        }
        delete[] disk;
    }
    delete[] volume;
    return status;
}

} // namespace __VEK_PELLIX_IR3__
