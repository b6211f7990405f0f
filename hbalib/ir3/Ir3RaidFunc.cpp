#include "hbalib/ir3/Ir3RaidFunc.h"

#include <cstring>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3Config.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "transport/abi/HxRaidOpsRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kNoReconstruction = 0x32;
const uint32_t kCtrlInfoBlock = 2388;
const uint32_t kCtrlInfoOceByte = 1507; // bit 4: online capacity expansion supported

const uint32_t kLdOfPdSize = 260;
const uint8_t kActionPhysDiskOffline = 0x0A;
const uint8_t kActionPhysDiskOnline = 0x0B;
const uint32_t kFunctionOce = 1;

enum : uint32_t {
    kVolOceAllowed = 0x40,
    kVolResync = 0x10000,
    kVolBgi = 0x20000,
    kVolOce = 0x40000,
};
const uint8_t kVolStateFailed = 1;
const uint8_t kPdStateRebuilding = 6;

// The drive on or off line in every volume that holds it.
uint32_t setPhysDiskOnline(uint32_t ctrlId, uint16_t deviceId, bool online, const char* name) {
    uint8_t lds[kLdOfPdSize];
    uint32_t status = GetLDofPDFunc(ctrlId, deviceId, lds);
    uint32_t count = HbaGet32(lds);
    const uint8_t* targets = lds + 4;
    if (count > kLdOfPdSize - 4)
        count = kLdOfPdSize - 4;
    if (status != 0) {
        Ir3DebugLog("%s: GetLDofPD Failed with rval = %d\n", name, status);
        return status;
    }
    if (count == 0) {
        Ir3DebugLog("%s: PD not in any LD\n", name);
        return QV_ERR_NO_PD_IN_LD;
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
            Ir3DebugLog("%s: RaidActionRequest failed on LD Target Id %d with rval %d", name, targets[i],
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
        Ir3DebugLog("StartRebuild: MakePDOffline Failed with rval = %d", status);
    status = MakePDOnline(plcp->ctrlId, plcp->devId);
    if (status != 0)
        Ir3DebugLog("StartRebuild: MakePDOnline Failed with rval = %d", status);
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
        Ir3DebugLog("OCE is not allowed on the controller\n");
        return QV_ERR_INVALID_PARAM;
    }
    uint8_t operation = record[offsetof(HX_LD_RECON, operation)];
    if (operation != 0) {
        Ir3DebugLog("StartRecon: operation specified is invalid %d\n", operation);
        return QV_ERR_INVALID_PARAM;
    }
    uint16_t handle = VolumeHandle(plcp->ctrlId, record[offsetof(HX_LD_RECON, targetId)]);
    QvPage volume;
    status = GetActiveRaidVolumePage0(plcp->ctrlId, handle, &volume);
    if (status != 0)
        return status;
    uint32_t flags = HbaGet32(volume.data + MPI2_RAIDVOL0_STATUS_FLAGS);
    if (!(flags & kVolOceAllowed)) {
        Ir3DebugLog("IsReconAllowed returned false\n");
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
    QvPage volume;
    if (GetVolumePage0ByHandle(plcp->ctrlId, VolumeHandle(plcp->ctrlId, targetId), &volume) == 0)
        record[offsetof(HX_LD_RECON, raidLevel)] = primaryRaidLevel(volume.data[MPI2_RAIDVOL0_TYPE]);
    return 0;
}

uint32_t IsReconInProgress(uint32_t ctrlId, uint8_t targetId) {
    QvScope scope("IsReconInProgress");
    QvPage volume;
    uint32_t status = GetActiveRaidVolumePage0(ctrlId, VolumeHandle(ctrlId, targetId), &volume);
    return status == 0 && (HbaGet32(volume.data + MPI2_RAIDVOL0_STATUS_FLAGS) & (kVolBgi | kVolOce)) ? 1 : 0;
}

uint32_t IsLdRebuildActive(uint32_t ctrlId, uint8_t targetId, uint8_t* out) {
    QvScope scope("IsLdRebuildActive");
    *out = 0;
    QvPage volume;
    uint32_t status = GetActiveRaidVolumePage0(ctrlId, VolumeHandle(ctrlId, targetId), &volume);
    if (status == 0 && volume.data[MPI2_RAIDVOL0_STATE] != kVolStateFailed &&
        (HbaGet32(volume.data + MPI2_RAIDVOL0_STATUS_FLAGS) & kVolResync))
        *out = 1;
    return status;
}

uint32_t IsPdOutOfSync(uint32_t ctrlId, uint8_t volumeTargetId, uint8_t driveTargetId, uint8_t* out) {
    QvScope scope("IsPdOutOfSync");
    if (out)
        *out = 0;
    QvPage volume;
    uint32_t status = GetActiveRaidVolumePage0(ctrlId, VolumeHandle(ctrlId, volumeTargetId), &volume);
    if (status != 0) {
        Ir3DebugLog("IsPdOutOfSync: GetActiveRaidVolumePage0 with ldTargetId %d failed with rval = %d",
                    volumeTargetId, status);
        return status;
    }
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    uint32_t members = VolumeMemberCount(volume);
    for (uint32_t i = 0; i < members; ++i) {
        uint8_t member = volume.data[MPI2_RAIDVOL0_PHYS_DISK + 4 * i];
        QvPage disk;
        status = ReadPhysDiskPage0(ctrlId, member, &disk);
        if (status != 0) {
            Ir3DebugLog("IsPdOutOfSync: GetPhysDiskPage0 failed for PhysDiskNum %d rval %d", member, status);
            continue;
        }
        uint16_t devHandle = HbaGet16(disk.data + MPI2_RAIDPD0_DEV_HANDLE);
        uint8_t physDiskNum = disk.data[MPI2_RAIDPD0_PHYS_DISK_NUM];
        if (cache) {
            // The entry is written while the gate keeps a rebuild out.
            WaitAndGetReadAccess(0);
            for (uint32_t e = 0; e < cache->m_count && e < QV_MAX_PD_ENTRIES; ++e) {
                QV_PD_ENTRY& entry = cache->m_pdInfo[e];
                if (entry.DeviceHandle != 0xFFFF && entry.targetId == devHandle &&
                    entry.VolumeTargetId == volumeTargetId && entry.physDiskNum != physDiskNum) {
                    Ir3DebugLog(
                        "IsPdOutOfSync: PhysDiskNum mismatch detected between cached and FW, pdTargetId %d, "
                        "oldPhyDiskNum %d, newPhyDiskNum %d. Updating cache with FW's value.\n",
                        entry.targetId, entry.physDiskNum, physDiskNum);
                    entry.physDiskNum = physDiskNum;
                }
            }
            ReleaseReadAccess();
        }
        if (devHandle == driveTargetId && disk.data[MPI2_RAIDPD0_STATE] == kPdStateRebuilding) {
            if (out)
                *out = 1;
            Ir3DebugLog("IsPdOutOfSync: pd with physdisknum %d out of sync", physDiskNum);
        }
    }
    return status;
}

} // namespace __VEK_PELLIX_IR3__
