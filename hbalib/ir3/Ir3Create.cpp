#include "hbalib/ir3/Ir3Create.h"

#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3HostDisk.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "transport/abi/HxRaidOpsRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kErrSpanDepth = 0x8101;
const uint32_t kErrMaxPhysDisks = 0x8103;
const uint32_t kErrMixedSectors = 0x8117;
const uint32_t kErrMaxVolumes = 0x821A;
const uint32_t kErrRaidLevel = 0x821E;
const uint32_t kErrDriveState = 0x8232;
const uint32_t kErrNoCacheEntry = 0xFFFF;

const uint8_t kActionCreateVolume = 0x02;
const uint8_t kActionDeleteVolume = 0x03;
const uint8_t kActionCreateHotSpare = 0x1D;
const uint8_t kActionDeleteHotSpare = 0x1E;

const uint8_t kPrlRaid0 = 0, kPrlRaid1 = 1, kPrlRaid1E = 0x11;
const uint8_t kTypeRaid0 = 0, kTypeRaid1E = 1, kTypeRaid1 = 2;
// The largest stripe exponent whose 512 x 2^n bytes fit in 32 bits.
const uint8_t kMaxStripeExponent = 22;

const uint32_t kPdInfoSize = 512;
const uint32_t kPdFwState = 184;     // u16
const uint32_t kPdCoercedSize = 248; // u64
const uint32_t kPdMediaType = 370;   // u8
const uint32_t kPdBlockLength = 404; // u16
const uint32_t kCtrlInfoBlock = 2388;
const uint32_t kCtrlInfoMixing = 1520; // bit 3 protocols, bit 6 media may mix

// Manufacturing page 4 and 10 fields of a creation.
const uint32_t kMfg4Raid0Settings = 0x48;
const uint32_t kMfg4DataScrubDuration = 0x66; // u16
const uint32_t kMfg10PiVolumeBit = 0x100;

// The configuration input, its parts located and checked against dataSize.
struct ConfigInput {
    uint8_t* base;
    uint32_t arrays, lds, spares;
    uint8_t* array(uint32_t i) const { return base + HX_CFG_HEADER_SIZE + HX_CFG_ARRAY_SIZE * i; }
    uint8_t* ld(uint32_t i) const { return array(arrays) + HX_CFG_LD_SIZE * i; }
    uint8_t* spare(uint32_t i) const { return ld(lds) + HX_CFG_SPARE_SIZE * i; }
};

uint32_t checkConfigInput(uint8_t* data, uint32_t dataSize, ConfigInput* input) {
    input->base = data;
    input->arrays = HbaGet16(data + HX_CFG_ARRAY_COUNT);
    input->lds = HbaGet16(data + HX_CFG_LD_COUNT);
    input->spares = HbaGet16(data + HX_CFG_SPARE_COUNT);
    uint64_t needed = HX_CFG_HEADER_SIZE + static_cast<uint64_t>(HX_CFG_ARRAY_SIZE) * input->arrays +
                      static_cast<uint64_t>(HX_CFG_LD_SIZE) * input->lds +
                      static_cast<uint64_t>(HX_CFG_SPARE_SIZE) * input->spares;
    if (needed > dataSize) {
        Ir3DebugLog("AddConfigFunc: configuration of %llu bytes exceeds dataSize %u\n",
                    static_cast<unsigned long long>(needed), dataSize);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    for (uint32_t a = 0; a < input->arrays; ++a) {
        uint8_t drives = input->array(a)[HX_CFG_ARRAY_DRIVE_COUNT];
        if (drives > HX_CFG_MAX_ARRAY_DRIVES) {
            Ir3DebugLog("AddConfigFunc: array %u names %u drives\n", a, drives);
            return QV_ERR_INVALID_PARAM;
        }
    }
    for (uint32_t l = 0; l < input->lds; ++l) {
        const uint8_t* ld = input->ld(l);
        if (ld[HX_CFG_LD_PRL] != kPrlRaid1 && ld[HX_CFG_LD_STRIPE] > kMaxStripeExponent) {
            Ir3DebugLog("AddConfigFunc: stripe size %u out of range\n", ld[HX_CFG_LD_STRIPE]);
            return QV_ERR_INVALID_PARAM;
        }
    }
    return 0;
}

uint8_t* findArray(const ConfigInput& input, uint16_t arrayRef) {
    for (uint32_t a = 0; a < input.arrays; ++a) {
        if (HbaGet16(input.array(a) + HX_CFG_ARRAY_REF) == arrayRef)
            return input.array(a);
    }
    return nullptr;
}

uint16_t arrayDrive(const uint8_t* array, uint32_t k) {
    return HbaGet16(array + HX_CFG_ARRAY_DRIVES + HX_CFG_ARRAY_DRIVE_SIZE * k);
}

// A private copy of the controller's device cache, taken under the gate.
CQvIRPDInfo* copyCache(uint32_t ctrlId) {
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return nullptr;
    WaitAndGetReadAccess(0);
    CQvIRPDInfo* copy = new (std::nothrow) CQvIRPDInfo(*cache);
    ReleaseReadAccess();
    return copy;
}

uint32_t deleteVolumeByHandle(uint32_t ctrlId, uint16_t handle) {
    return SendRaidAction(ctrlId, kActionDeleteVolume, handle, 0, 1, nullptr, 0, nullptr); // 1: zero block 0
}

// Removes what a failed creation made: with all, every logical drive of
// the record and its first count spares; else the first count logical drives.
void CleanUp(uint32_t ctrlId, bool all, uint32_t count, const ConfigInput& input) {
    QvScope scope("CleanUp");
    uint32_t lds = all ? input.lds : count;
    for (uint32_t l = 0; l < lds && l < input.lds; ++l) {
        uint32_t status = DeleteRAIDVolume(ctrlId, input.ld(l)[HX_CFG_LD_TARGET_ID]);
        if (status != 0)
            Ir3DebugLog("CleanUp: DeleteRAIDVolume failed, rval %x\n", status);
    }
    if (!all)
        return;
    for (uint32_t s = 0; s < count && s < input.spares; ++s) {
        int32_t num = GetPhysDiskNumByDeviceId(ctrlId, HbaGet16(input.spare(s) + HX_CFG_SPARE_DEVICE_ID));
        uint32_t status = DeleteHotSpare(ctrlId, static_cast<uint8_t>(num < 0 ? 0xFF : num));
        if (status != 0)
            Ir3DebugLog("CleanUp: DeleteHotSpare failed, rval %x\n", status);
    }
}

struct VolumePlan {
    uint8_t volumeType;
    uint64_t size;
    uint32_t stripe;
    uint32_t actionDataWord;
};

uint32_t CreateRAIDVolume(uint32_t ctrlId, uint8_t* ld, const uint8_t* array, const VolumePlan& plan,
                          const uint8_t* mfg4, CQvIRPDInfo* cache) {
    QvScope scope("CreateRAIDVolume");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint32_t drives = array[HX_CFG_ARRAY_DRIVE_COUNT];
    uint32_t size = sizeof(MPI2_RAID_VOLUME_CREATION_HEAD) + sizeof(MPI2_RAID_VOLUME_PHYSDISK) * drives;
    uint8_t* data = QvAllocZeroed(size);
    if (!data)
        return QV_ERR_MEMORY_ALLOC;
    MPI2_RAID_VOLUME_CREATION_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.NumPhysDisks = static_cast<uint8_t>(drives);
    head.VolumeType = plan.volumeType;
    uint8_t init = ld[HX_CFG_LD_INIT_STATE];
    uint32_t flags = init == 1 ? 0x2u : init == 2 ? 0x3u : 0u;
    if (plan.volumeType != kTypeRaid0 || ld[HX_CFG_LD_NO_BGI] == 0)
        flags |= 0x4u;
    head.VolumeCreationFlags = flags | 0x80000000u;
    uint32_t settingsAt = plan.volumeType == kTypeRaid0    ? kMfg4Raid0Settings
                          : plan.volumeType == kTypeRaid1E ? uint32_t(MPI2_MFG4_RAID1E_VOLUME_SETTINGS)
                                                           : uint32_t(MPI2_MFG4_RAID1_VOLUME_SETTINGS);
    head.VolumeSettings = HbaGet32(mfg4 + settingsAt);
    head.ResyncRate = mfg4[MPI2_MFG4_RESYNC_RATE];
    head.DataScrubDuration = HbaGet16(mfg4 + kMfg4DataScrubDuration);
    head.VolumeMaxLBA = plan.size - 1;
    head.StripeSize = plan.stripe;
    std::memcpy(head.Name, ld + HX_CFG_LD_NAME, HX_CFG_LD_NAME_SIZE);
    std::memcpy(data, &head, sizeof(head));
    for (uint32_t i = 0; i < drives; ++i) {
        QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, arrayDrive(array, i));
        QV_PD_ENTRY* byTarget = entry ? GetDeviceByTargetIdInCache(cache, entry->targetId, 1) : nullptr;
        if (!byTarget) {
            Ir3DebugLog("CreateRAIDVolume: Invalid TargetId: %d\n", entry ? entry->targetId : 0xFFFF);
            delete[] data;
            return kErrNoCacheEntry;
        }
        MPI2_RAID_VOLUME_PHYSDISK disk;
        disk.RAIDSetNum = 0;
        disk.PhysDiskMap =
            plan.volumeType == kTypeRaid1 ? static_cast<uint8_t>(i == 0 ? 1 : 2) : static_cast<uint8_t>(i);
        disk.PhysDiskDevHandle = byTarget->DeviceHandle;
        std::memcpy(data + sizeof(head) + sizeof(disk) * i, &disk, sizeof(disk));
    }
    uint8_t reply[QV_RAID_REPLY_SIZE];
    uint32_t status =
        SendRaidAction(ctrlId, kActionCreateVolume, 0, 0, plan.actionDataWord, data, size, reply);
    delete[] data;
    if (status != 0)
        return status;
    QVSleep(5000);
    uint32_t bus = 0, target = 0;
    status = mapDevHandleToBusTarget(ctrlId, &bus, &target, HbaGet16(reply + 20), QV_MAP_VOLUME);
    if (status == 0)
        ld[HX_CFG_LD_TARGET_ID] = static_cast<uint8_t>(target);
    return status;
}

uint32_t AddLogicalDrive(uint32_t ctrlId, uint8_t* ld, const uint8_t* array, const uint8_t* ioc6) {
    QvScope scope("AddLogicalDrive");
    uint8_t prl = ld[HX_CFG_LD_PRL];
    uint32_t drives = array[HX_CFG_ARRAY_DRIVE_COUNT];
    if ((prl == kPrlRaid1E && ld[HX_CFG_LD_RLQ] != 0) || (prl == kPrlRaid1 && drives != 2) || drives == 0)
        return QV_ERR_INVALID_PARAM;
    VolumePlan plan = {};
    if (prl == kPrlRaid0 && drives >= ioc6[MPI2_IOC6_MIN_DRIVES_RAID0]) {
        plan.volumeType = kTypeRaid0;
    } else if (prl == kPrlRaid1) {
        plan.volumeType = kTypeRaid1;
    } else if (prl == kPrlRaid1E) {
        plan.volumeType = kTypeRaid1E;
    } else {
        Ir3DebugLog("AddLogicalDrive: Incorrect RAID Level %d\n", prl);
        return kErrRaidLevel;
    }
    uint8_t* info = QvAllocZeroed(kPdInfoSize);
    if (!info)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t small = 0, large = 0;
    for (uint32_t k = 0; k < drives; ++k) {
        uint16_t deviceId = arrayDrive(array, k);
        uint32_t status = GetPDInfoFunc(ctrlId, deviceId, info);
        if (status != 0) {
            delete[] info;
            return status;
        }
        uint16_t fwState = HbaGet16(info + kPdFwState);
        if (fwState != 0) {
            Ir3DebugLog("pd in wrong state deviceId %d, fwState %x\n", deviceId, fwState);
            delete[] info;
            return kErrDriveState;
        }
        uint16_t blockLength = HbaGet16(info + kPdBlockLength);
        small += blockLength == 512 ? 1 : 0;
        large += blockLength == 4096 ? 1 : 0;
    }
    delete[] info;
    if (small != drives && large != drives) {
        Ir3DebugLog(
            "AddLogicalDrive: Participating PDs are of MIX sector. This configuration is not supported\n");
        return kErrMixedSectors;
    }
    uint32_t blockLength = small == drives ? 512 : 4096;
    plan.size = drives * HbaGet64(ld + HX_CFG_LD_SPAN0_BLOCKS);
    if (plan.volumeType != kTypeRaid0)
        plan.size >>= 1;
    if (plan.volumeType == kTypeRaid1) {
        ld[HX_CFG_LD_STRIPE] = 0;
    } else {
        plan.stripe = (512u << ld[HX_CFG_LD_STRIPE]) / blockLength;
        if (plan.stripe == 0) {
            Ir3DebugLog("AddLogicalDrive: stripe size %u is below one block\n", ld[HX_CFG_LD_STRIPE]);
            return QV_ERR_INVALID_PARAM;
        }
        plan.size -= plan.size % plan.stripe;
    }
    if (plan.size == 0)
        return QV_ERR_INVALID_PARAM;
    uint8_t* mfg4 = QvAllocZeroed(MPI2_MFG4_SIZE);
    if (!mfg4)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetManufacturingPage4(ctrlId, &mfg4);
    if (status != 0) {
        delete[] mfg4;
        return status;
    }
    CQvIRPDInfo* cache = copyCache(ctrlId);
    if (!cache) {
        delete[] mfg4;
        return QV_ERR_MEMORY_ALLOC;
    }
    for (uint32_t k = 0; k < drives && status == 0; ++k) {
        if (!GetPdInfoByDeviceId(cache, arrayDrive(array, k)))
            status = QV_ERR_DEVICE_NOT_PRESENT;
    }
    if (status == 0) {
        uint8_t* mfg10 = QvAllocZeroed(MPI2_MFG10_SIZE);
        if (mfg10 && GetManufacturingPage10(ctrlId, &mfg10) == 0 &&
            (HbaGet32(mfg10 + MPI2_MFG10_GENERIC_FLAGS0) & kMfg10PiVolumeBit) && ld[HX_CFG_LD_PI] == 8) {
            Ir3DebugLog("AddLogicalDrive: Setting actionDataWord indicating create PI volume");
            plan.actionDataWord = 0x80000000u;
        }
        delete[] mfg10;
        status = CreateRAIDVolume(ctrlId, ld, array, plan, mfg4, cache);
        if (status != 0)
            Ir3DebugLog("AddLogicalDrive: CreateRAIDVolume failed, rval %x\n", status);
    }
    delete cache;
    delete[] mfg4;
    return status;
}

// The native volumes, MaxVolumes and MaxPhysDisks checks of a creation.
uint32_t checkLimits(uint32_t ctrlId, const ConfigInput& input, const uint8_t* ioc6) {
    uint32_t native = 0, foreign = 0;
    uint32_t status = GetNumberOfNativeVolumes(ctrlId, &native);
    if (status != 0) {
        Ir3DebugLog("AddConfigFunc: GetNumberOfNativeVolumes failed rval %x\n", status);
        return status;
    }
    status = GetNumberOfForeignVolumes(ctrlId, &foreign);
    if (status != 0) {
        Ir3DebugLog("AddConfigFunc: GetNumberOfForeignVolumes failed rval %x\n", status);
        return status;
    }
    if (input.lds + native > ioc6[MPI2_IOC6_MAX_VOLUMES]) {
        Ir3DebugLog("AddConfigFunc: Maximum volume supported by ctrl has reached, maxvol %d\n",
                    ioc6[MPI2_IOC6_MAX_VOLUMES]);
        return kErrMaxVolumes;
    }
    for (uint32_t l = 0; l < input.lds; ++l) {
        const uint8_t* ld = input.ld(l);
        if (ld[HX_CFG_LD_SPAN_DEPTH] > 2) {
            Ir3DebugLog("AddConfigFunc: Incorrect span depth %d\n", ld[HX_CFG_LD_SPAN_DEPTH]);
            return kErrSpanDepth;
        }
        if (ld[HX_CFG_LD_SPAN_DEPTH] == 2 && ld[HX_CFG_LD_PRL] != kPrlRaid1) {
            Ir3DebugLog("AddConfigFunc: Incorrect raid level %d\n", ld[HX_CFG_LD_PRL]);
            return kErrRaidLevel;
        }
    }
    uint8_t* config = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    if (!config)
        return QV_ERR_MEMORY_ALLOC;
    status = GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &config);
    uint32_t active = config[MPI2_RAIDCONFIG0_NUM_PHYS_DISKS];
    uint32_t hotSpares = config[MPI2_RAIDCONFIG0_NUM_HOT_SPARES];
    delete[] config;
    if (status != 0)
        return status;
    uint32_t requested = 0;
    for (uint32_t a = 0; a < input.arrays; ++a)
        requested += input.array(a)[HX_CFG_ARRAY_DRIVE_COUNT];
    if (active + hotSpares + requested + input.spares > ioc6[MPI2_IOC6_MAX_PHYS_DISKS]) {
        Ir3DebugLog(
            "AddConfigFunc: Max Phys disks reached, maxPhysDisks %d, NumActivePhysDisks %d ConfigPage-GHS "
            "%d numPDs %d SpareCount %d\n",
            ioc6[MPI2_IOC6_MAX_PHYS_DISKS], active, hotSpares, requested, input.spares);
        return kErrMaxPhysDisks;
    }
    return 0;
}

uint32_t capabilityFor(uint8_t prl, uint32_t drives) {
    if (prl == kPrlRaid0)
        return 0x2;
    if (prl == kPrlRaid1 && drives == 2)
        return 0x8;
    if (prl == kPrlRaid1E && drives >= 3)
        return 0x4;
    return 0;
}

uint32_t addConfig(uint32_t ctrlId, const ConfigInput& input) {
    uint8_t* ioc6 = QvAllocZeroed(MPI2_IOC6_SIZE);
    if (!ioc6)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetIOCPage6(ctrlId, &ioc6);
    if (status != 0)
        Ir3DebugLog("AddConfigFunc: GetIOCPage6 failed rval %x\n", status);
    else
        status = checkLimits(ctrlId, input, ioc6);
    uint32_t capabilities = HbaGet32(ioc6 + MPI2_IOC6_CAPABILITIES);
    for (uint32_t l = 0; l < input.lds && status == 0; ++l) {
        uint8_t* ld = input.ld(l);
        uint16_t arrayRef = HbaGet16(ld + HX_CFG_LD_SPAN0_ARRAY_REF);
        const uint8_t* array = findArray(input, arrayRef);
        if (!array) {
            CleanUp(ctrlId, false, l, input);
            Ir3DebugLog(
                "AddConfigFunc: Incorrect arrayref specified in span pLdConfig[i].span[0].arrayRef %d\n",
                arrayRef);
            status = QV_ERR_INVALID_PARAM;
            break;
        }
        uint32_t needed = capabilityFor(ld[HX_CFG_LD_PRL], array[HX_CFG_ARRAY_DRIVE_COUNT]);
        if (needed && !(capabilities & needed)) {
            CleanUp(ctrlId, false, l, input);
            Ir3DebugLog("AddConfigFunc: Incorrect RAID Level, pLdConfig[i].params.PRL %d\n",
                        ld[HX_CFG_LD_PRL]);
            status = kErrRaidLevel;
            break;
        }
        status = AddLogicalDrive(ctrlId, ld, array, ioc6);
        if (status != 0) {
            Ir3DebugLog("AddConfigFunc: AddLogicalDrive failed for ld %d rval %d\n", l, status);
            CleanUp(ctrlId, false, l, input);
        }
    }
    delete[] ioc6;
    if (status != 0)
        return status;
    for (uint32_t s = 0; s < input.spares; ++s) {
        status = CreateHotSpare(ctrlId, HbaGet16(input.spare(s) + HX_CFG_SPARE_DEVICE_ID));
        if (status != 0) {
            Ir3DebugLog("AddConfigFunc: CreateHotSpare failed for ld %d rval %d\n", s, status);
            CleanUp(ctrlId, true, s, input);
            return status;
        }
    }
    QVSleep(5000);
    UpdateCtrlCache(GetCtrl(ctrlId));
    return 0;
}

uint8_t elementType(const uint8_t* element) {
    return HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF;
}

// Deletes the hot spares (element type 2) of the configuration page; *last
// gets the status of the last deletion.
void deleteHotSpares(uint32_t ctrlId, const QvPage& config, uint32_t* last) {
    for (uint32_t e = 0; e < RaidConfigElementCount(config); ++e) {
        const uint8_t* element = RaidConfigElement(config, e);
        if (elementType(element) != 2)
            continue;
        uint8_t num = element[MPI2_RAIDCONFIG0_EL_PHYS_DISK];
        *last = DeleteHotSpare(ctrlId, num);
        if (*last != 0)
            Ir3DebugLog("DeleteLDFunc: Error deleting hot spare %d rval: %d\n", num, *last);
    }
}

} // namespace

uint32_t DeleteRAIDVolume(uint32_t ctrlId, uint16_t targetId) {
    QvScope scope("DeleteRAIDVolume");
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(ctrlId, 0, targetId, &handle, QV_MAP_VOLUME);
    if (status != 0)
        return status;
    return deleteVolumeByHandle(ctrlId, handle);
}

uint32_t DeleteHotSpare(uint32_t ctrlId, uint8_t physDiskNum) {
    QvScope scope("DeleteHotSpare");
    return SendRaidAction(ctrlId, kActionDeleteHotSpare, 0, physDiskNum, 0, nullptr, 0, nullptr);
}

uint32_t CreateHotSpare(uint32_t ctrlId, uint16_t deviceId) {
    QvScope scope("CreateHotSpare");
    CQvIRPDInfo* cache = copyCache(ctrlId);
    if (!cache)
        return GetCtrl(ctrlId) ? uint32_t(QV_ERR_MEMORY_ALLOC) : uint32_t(QV_ERR_INVALID_CTRL);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, deviceId);
    uint16_t handle = entry ? entry->targetId : 0xFFFF;
    delete cache;
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    // The action data word: HotSparePool 1 and the drive's device handle.
    uint32_t status = SendRaidAction(ctrlId, kActionCreateHotSpare, 0, 0,
                                     1u | (static_cast<uint32_t>(handle) << 16), nullptr, 0, nullptr);
    if (status == 0)
        UpdateCtrlCache(GetCtrl(ctrlId));
    return status;
}

uint32_t AddConfigFunc(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("AddConfigFunc");
    uint32_t status;
    if (plcp->dataSize < 16) {
        status = QV_ERR_INCORRECT_DATA_SIZE;
    } else if (!plcp->pData) {
        status = QV_ERR_NULL_POINTER;
    } else {
        ConfigInput input;
        status = checkConfigInput(static_cast<uint8_t*>(plcp->pData), plcp->dataSize, &input);
        if (status == 0)
            status = addConfig(plcp->ctrlId, input);
    }
    qv_vmware_rescan(plcp->ctrlId);
    return status;
}

uint32_t ClearConfigFunc(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ClearConfigFunc");
    QvPage config;
    uint32_t status = ReadActiveRaidConfig(plcp->ctrlId, &config);
    if (status == 0) {
        uint32_t last = 0;
        for (uint32_t e = 0; e < RaidConfigElementCount(config); ++e) {
            const uint8_t* element = RaidConfigElement(config, e);
            if (elementType(element) == 0)
                last = deleteVolumeByHandle(plcp->ctrlId, HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE));
        }
        deleteHotSpares(plcp->ctrlId, config, &last);
        status = last;
        if (status == 0)
            UpdateCtrlCache(GetCtrl(plcp->ctrlId));
    }
    qv_vmware_rescan(plcp->ctrlId);
    return status;
}

uint32_t DeleteLDFunc(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("DeleteLDFunc");
    uint32_t status = DeleteRAIDVolume(plcp->ctrlId, plcp->targetId);
    if (status == 0) {
        QvPage config;
        status = ReadActiveRaidConfig(plcp->ctrlId, &config);
        // The last volume gone: its hot spares go too.
        if (status == 0 && config.data[MPI2_RAIDCONFIG0_NUM_VOLUMES] == 0)
            deleteHotSpares(plcp->ctrlId, config, &status);
        UpdateCtrlCache(GetCtrl(plcp->ctrlId));
    }
    qv_vmware_rescan(plcp->ctrlId);
    return status;
}

uint32_t CreateHotSpareCmd(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("CreateHotSpareCmd");
    return CreateHotSpare(plcp->ctrlId, plcp->devId);
}

uint32_t DeleteHotSpareCmd(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("DeleteHotSpareCmd");
    int32_t num = GetPhysDiskNumByDeviceId(plcp->ctrlId, plcp->devId);
    if (num < 0)
        return QV_ERR_DEVICE_NOT_PRESENT;
    uint32_t status = DeleteHotSpare(plcp->ctrlId, static_cast<uint8_t>(num));
    if (status == 0)
        UpdateCtrlCache(GetCtrl(plcp->ctrlId));
    return status;
}

uint32_t GetCoercedSize(uint32_t ctrlId, uint16_t id, uint32_t byNumber, uint64_t* coerced, uint64_t* host,
                        uint64_t* device) {
    QvScope scope("GetCoercedSize");
    *coerced = *host = *device = 0;
    uint8_t* page = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t address = byNumber ? (0x10000000u | (id & 0xFF)) : (0x20000000u | id);
    uint32_t status =
        QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 0, address, MPI2_RAIDPD0_SIZE, &page);
    if (status == 0) {
        *coerced = HbaGet64(page + MPI2_RAIDPD0_COERCED_MAX_LBA);
        *host = HbaGet64(page + MPI2_RAIDPD0_HOST_MAX_LBA);
        *device = HbaGet64(page + MPI2_RAIDPD0_DEVICE_MAX_LBA);
    }
    delete[] page;
    return status;
}

namespace {

// Whether the drive suits the volume of this page 0 as its hot spare.
bool suitsVolume(uint32_t ctrlId, const uint8_t* volume, const uint8_t* pdInfo, uint32_t deviceInfo,
                 uint8_t* ctrlInfo, uint8_t* memberInfo) {
    uint64_t maxLba = HbaGet64(volume + MPI2_RAIDVOL0_MAX_LBA);
    uint64_t size = maxLba ? maxLba + 1 : 0;
    uint32_t members = volume[MPI2_RAIDVOL0_NUM_PHYS_DISKS];
    if (volume[MPI2_RAIDVOL0_TYPE] == kTypeRaid0 || size == 0 || members == 0 ||
        2 * size / members > HbaGet64(pdInfo + kPdCoercedSize))
        return false;
    uint32_t bus = 0, target = 0;
    mapDevHandleToBusTarget(ctrlId, &bus, &target, HbaGet16(volume + MPI2_RAIDVOL0_DEV_HANDLE),
                            QV_MAP_VOLUME);
    QV_PD_ENTRY* found = GetDeviceByPhysDiskNumInCache(CacheOf(ctrlId), volume[MPI2_RAIDVOL0_PHYS_DISK]);
    if (!found || found->VolumeTargetId != target)
        return false;
    QV_PD_ENTRY member = *found;
    uint8_t* device = nullptr;
    uint32_t status = GetSASDevicePage0(ctrlId, member.DeviceHandle, 2, &device);
    MPI2_CONFIG_PAGE_SAS_DEV_0 sas;
    std::memset(&sas, 0, sizeof(sas));
    if (status == 0 && device)
        std::memcpy(&sas, device, sizeof(sas));
    delete[] device;
    if (status != 0) {
        Ir3DebugLog("IsSpareAllowed: GetSASDevicePage0 failed rval %x\n", status);
        return false;
    }
    if (GetCtrlInfoFunc(ctrlId, ctrlInfo) != 0)
        return false;
    uint8_t mixing = ctrlInfo[kCtrlInfoMixing];
    if (!(mixing & 0x08) && !(sas.DeviceInfo & deviceInfo & (0x80u | 0x200u | 0x400u)))
        return false;
    if (!(mixing & 0x40) && GetPDInfoFunc(ctrlId, member.DeviceId, memberInfo) == 0 &&
        memberInfo[kPdMediaType] != pdInfo[kPdMediaType])
        return false;
    uint16_t blockLength = HbaGet16(pdInfo + kPdBlockLength);
    uint16_t volumeBlock = HbaGet16(volume + MPI2_RAIDVOL0_BLOCK_SIZE);
    if (blockLength == 4096 && volumeBlock == 4096) {
        Ir3DebugLog("IsSpareAllowed: Its a 4K drive and volume is 4K. Hot Spare creation allowed");
        return true;
    }
    if (blockLength == 512 && volumeBlock == 512) {
        Ir3DebugLog("IsSpareAllowed: Its a 512K drive and volume is 512K. Hot Spare creation allowed");
        return true;
    }
    Ir3DebugLog("IsSpareAllowed: Hot Spare creation failed !!! PD sector mismatch");
    return false;
}

bool anyVolumeSuits(uint32_t ctrlId, const uint8_t* pdInfo, uint32_t deviceInfo) {
    QvPage config;
    if (ReadActiveRaidConfig(ctrlId, &config) != 0)
        return false;
    uint8_t* ctrlInfo = QvAllocZeroed(kCtrlInfoBlock);
    uint8_t* memberInfo = QvAllocZeroed(kPdInfoSize);
    bool suits = false;
    for (uint32_t e = 0; e < RaidConfigElementCount(config) && ctrlInfo && memberInfo && !suits; ++e) {
        const uint8_t* element = RaidConfigElement(config, e);
        if ((HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF) != 0)
            continue;
        QvPage volume;
        uint32_t status =
            GetVolumePage0ByHandle(ctrlId, HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE), &volume);
        if (status != 0)
            Ir3DebugLog("IsSpareAllowed: GetVolumePage0 failed rval %x\n", status);
        else
            suits = suitsVolume(ctrlId, volume.data, pdInfo, deviceInfo, ctrlInfo, memberInfo);
    }
    delete[] ctrlInfo;
    delete[] memberInfo;
    return suits;
}

} // namespace

uint32_t IsSpareAllowed(uint32_t ctrlId, const uint8_t* pdInfo, uint32_t deviceInfo) {
    QvScope scope("IsSpareAllowed");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    uint8_t* ioc6 = QvAllocZeroed(MPI2_IOC6_SIZE);
    uint8_t* config = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    bool allowed = ctrl && ioc6 && config && GetIOCPage6(ctrlId, &ioc6) == 0 &&
                   ioc6[MPI2_IOC6_MAX_VOLUMES] > 0 &&
                   GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &config) == 0 &&
                   config[MPI2_RAIDCONFIG0_NUM_ELEMENTS] > 0 && anyVolumeSuits(ctrlId, pdInfo, deviceInfo);
    if (allowed) {
        const MPI2_IOC_FACTS_REPLY& facts = ctrl->m_iocFactsReply;
        bool limits =
            ((facts.MsgVersion == 0x0105 && facts.HeaderVersion >= 0x0D00) || facts.MsgVersion > 0x0105) &&
            (facts.IOCCapabilities & 0x1000);
        uint32_t maxSpares = 1, maxPhysDisks = 0;
        if (limits) {
            allowed = GetIOCPage6(ctrlId, &ioc6) == 0;
            maxSpares = ioc6[MPI2_IOC6_MAX_GLOBAL_HOT_SPARES];
            maxPhysDisks = ioc6[MPI2_IOC6_MAX_PHYS_DISKS];
        }
        allowed = allowed && GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &config) == 0;
        uint32_t spares = config[MPI2_RAIDCONFIG0_NUM_HOT_SPARES];
        uint32_t disks = config[MPI2_RAIDCONFIG0_NUM_PHYS_DISKS];
        if (allowed && (spares >= maxSpares || spares + disks >= maxPhysDisks))
            allowed = false;
        if (allowed && IsDiskBootable(ctrlId, HbaGet16(pdInfo)))
            allowed = false;
    }
    delete[] ioc6;
    delete[] config;
    return allowed ? 1 : 0;
}

} // namespace __VEK_PELLIX_IR3__
