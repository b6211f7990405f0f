#include "hbalib/ir3/Ir3Config.h"

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Kept.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3System.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint8_t kOfflineMissing = 1;
const uint32_t kMaxArrayDrives = 32;
const uint32_t kMaxLdOfPd = 256;
const uint32_t kArrayInfoEntries = 832;
const uint32_t kArrayInfoMax = (QV_ARRAY_INFO_SIZE - kArrayInfoEntries) / 24;

uint8_t elementType(const uint8_t* element) {
    return HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF;
}

uint32_t configSize(uint32_t volumes, uint32_t spares) {
    return QV_CONFIG_HEADER + volumes * QV_CONFIG_VOLUME + spares * sizeof(HX_SPARE);
}

// What a controller's configuration was when last read, kept while its device
// cache is not rebuilt and the adapter's answers are not forgotten (a change
// sent to the adapter, a reset, a new run of the library): the drive
// information of every drive would otherwise build it again. The progress
// indicator of each volume is kept with it, so that the drives of a volume
// share one reading.
struct KeptConfig {
    uint32_t ctrlId = 0;
    uint32_t generation = 0; // the device cache's when read; 0: nothing kept
    uint64_t changes = 0;    // the request cache's number for the adapter
    std::vector<uint8_t> bytes;
    std::map<uint16_t, std::vector<uint8_t>> indicators; // by volume handle
};
KeptConfig gKeptConfigs[QV_MAX_CONTROLLERS];
std::mutex gKeptConfigLock;

using KeptKey = QvKeptKey;

// The slot of the key, emptied when it holds another controller's or older
// numbers; the caller holds gKeptConfigLock.
KeptConfig& keptFor(const KeptKey& key) {
    KeptConfig& kept = gKeptConfigs[key.slot];
    if (kept.ctrlId != key.ctrlId || kept.generation != key.generation || kept.changes != key.changes) {
        kept.ctrlId = key.ctrlId;
        kept.generation = key.generation;
        kept.changes = key.changes;
        kept.bytes.clear();
        kept.indicators.clear();
    }
    return kept;
}

} // namespace

const HX_CONFIG_DATA* QvConfigBuffer::header() const {
    return data && size >= sizeof(HX_CONFIG_DATA) ? reinterpret_cast<const HX_CONFIG_DATA*>(data) : nullptr;
}

bool QvConfigBuffer::fits(uint32_t arrays, uint32_t lds, uint32_t spares) const {
    const HX_CONFIG_DATA* h = header();
    if (!h || h->arraySize != sizeof(HX_ARRAY) || h->logDrvSize != sizeof(HX_LD_CONFIG) ||
        h->sparesSize != sizeof(HX_SPARE))
        return false;
    uint64_t need = QV_CONFIG_HEADER + static_cast<uint64_t>(arrays) * sizeof(HX_ARRAY) +
                    static_cast<uint64_t>(lds) * sizeof(HX_LD_CONFIG) +
                    static_cast<uint64_t>(spares) * sizeof(HX_SPARE);
    return need <= size;
}

uint32_t QvConfigBuffer::arrayCount() const {
    return fits(header() ? header()->arrayCount : 0, 0, 0) ? header()->arrayCount : 0;
}
uint32_t QvConfigBuffer::ldCount() const {
    return fits(arrayCount(), header() ? header()->logDrvCount : 0, 0) ? header()->logDrvCount : 0;
}
uint32_t QvConfigBuffer::spareCount() const {
    return fits(arrayCount(), ldCount(), header() ? header()->sparesCount : 0) ? header()->sparesCount : 0;
}
const HX_ARRAY* QvConfigBuffer::array(uint32_t i) const {
    return i < arrayCount() ? reinterpret_cast<const HX_ARRAY*>(data + QV_CONFIG_HEADER) + i : nullptr;
}
const HX_LD_CONFIG* QvConfigBuffer::ld(uint32_t i) const {
    return i < ldCount() ? reinterpret_cast<const HX_LD_CONFIG*>(data + QV_CONFIG_HEADER +
                                                                 arrayCount() * sizeof(HX_ARRAY)) +
                               i
                         : nullptr;
}
const HX_SPARE* QvConfigBuffer::spare(uint32_t i) const {
    return i < spareCount()
               ? reinterpret_cast<const HX_SPARE*>(data + QV_CONFIG_HEADER + arrayCount() * sizeof(HX_ARRAY) +
                                                   ldCount() * sizeof(HX_LD_CONFIG)) +
                     i
               : nullptr;
}

void WriteConfig(uint8_t* buffer, uint32_t dataSize, const HX_ARRAY* arrays, const HX_LD_CONFIG* lds,
                 uint32_t volumes, const HX_SPARE* spares, uint32_t spareCount) {
    std::memset(buffer, 0, dataSize);
    HX_CONFIG_DATA header;
    std::memset(&header, 0, sizeof(header));
    header.size = configSize(volumes, spareCount);
    header.arrayCount = static_cast<uint16_t>(volumes);
    header.arraySize = sizeof(HX_ARRAY);
    header.logDrvCount = static_cast<uint16_t>(volumes);
    header.logDrvSize = sizeof(HX_LD_CONFIG);
    header.sparesCount = static_cast<uint16_t>(spareCount);
    header.sparesSize = sizeof(HX_SPARE);
    std::memcpy(buffer, &header, dataSize < sizeof(header) ? dataSize : sizeof(header));
    if (header.size > dataSize)
        return;
    uint8_t* at = buffer + QV_CONFIG_HEADER;
    if (volumes) {
        std::memcpy(at, arrays, volumes * sizeof(HX_ARRAY));
        at += volumes * sizeof(HX_ARRAY);
        std::memcpy(at, lds, volumes * sizeof(HX_LD_CONFIG));
        at += volumes * sizeof(HX_LD_CONFIG);
    }
    if (spareCount)
        std::memcpy(at, spares, spareCount * sizeof(HX_SPARE));
}

uint32_t FillArrayAndLd(uint32_t ctrlId, HX_ARRAY* array, HX_LD_CONFIG* ld, uint16_t arrayRef,
                        const QvPage& volumePage0) {
    QvScope scope("FillArrayAndLd");
    uint8_t info[QV_LD_INFO_SIZE];
    uint32_t status = GetLDInfoFunc(ctrlId, info, volumePage0, arrayRef);
    if (status != 0) {
        Ir3DebugLog("FillArrayAndLd: GetLDInfoFunc failed, nLogDrvIndex: %d, rval: 0x%x\n", arrayRef, status);
        return status;
    }
    std::memcpy(ld, info, sizeof(*ld));
    array->arrayRef = arrayRef;
    array->size = ld->span[0].numBlocks;
    uint32_t members = VolumeMemberCount(volumePage0);
    for (uint32_t k = 0; k < members && k < kMaxArrayDrives; ++k) {
        uint8_t physDiskNum = volumePage0.data[MPI2_RAIDVOL0_PHYS_DISK + 4 * k];
        QvPage disk;
        status = ReadPhysDiskPage0(ctrlId, physDiskNum, &disk);
        if (status != 0) {
            Ir3DebugLog("FillArrayAndLd: GetPhysDiskPage0 failed for disk %u, rval: 0x%x", physDiskNum,
                        status);
            return status;
        }
        HX_ARRAY_DRIVE& drive = array->pd[array->numDrives];
        drive.deviceId = 0xFFFF;
        if (disk.data[MPI2_RAIDPD0_OFFLINE_REASON] != kOfflineMissing) {
            QV_PD_ENTRY* entry =
                GetDeviceByPhysDiskNumInCache(CacheOf(ctrlId), disk.data[MPI2_RAIDPD0_PHYS_DISK_NUM]);
            if (entry) {
                drive.deviceId = entry->DeviceId;
                drive.enclIndex = static_cast<uint8_t>(entry->EnclDeviceId);
            }
        }
        drive.fwState = 0;
        MapPhysDiskStateToFwState(disk.data[MPI2_RAIDPD0_STATE], disk.data[MPI2_RAIDPD0_OFFLINE_REASON],
                                  &drive.fwState);
        QvPage paths;
        status = ReadPhysDiskPage1(ctrlId, physDiskNum, &paths);
        if (status != 0) {
            Ir3DebugLog("FillArrayAndLd: GetPhysDiskPage1 failed for disk %u, rval: 0x%x", physDiskNum,
                        status);
            drive = HX_ARRAY_DRIVE();
            return status;
        }
        const uint32_t owner = MPI2_RAIDPD1_PATHS + MPI2_RAIDPD1_PATH_OWNER_ID;
        const uint32_t flags = MPI2_RAIDPD1_PATHS + MPI2_RAIDPD1_PATH_FLAGS;
        bool pathValid = paths.length >= flags + 2 && paths.data[MPI2_RAIDPD1_NUM_PATHS] != 0 &&
                         HbaGet16(paths.data + flags) != 1;
        drive.slot = pathValid ? paths.data[owner] : 0;
        Ir3DebugLog("FillArrayAndLd: encl.pd = %u, encl.slot = %u", drive.enclIndex, drive.slot);
        ++array->numDrives;
    }
    return status;
}

uint32_t FillSpare(uint32_t ctrlId, uint8_t physDiskNum, HX_SPARE* spare) {
    QvPage disk;
    uint32_t status = ReadPhysDiskPage0(ctrlId, physDiskNum, &disk);
    if (status != 0)
        return status;
    std::memset(spare, 0, sizeof(*spare));
    int32_t deviceId = GetDeviceIdByTargetId(ctrlId, HbaGet16(disk.data + MPI2_RAIDPD0_DEV_HANDLE));
    spare->deviceId = deviceId < 0 ? 0xFFFF : static_cast<uint16_t>(deviceId);
    return 0;
}

uint32_t ReadConfigFunc(uint32_t ctrlId, uint8_t* buffer, uint32_t dataSize) {
    QvScope scope("ReadConfigFunc");
    QvPage config;
    uint32_t status = ReadActiveRaidConfig(ctrlId, &config);
    if (status != 0) {
        WriteConfig(buffer, dataSize, nullptr, nullptr, 0, nullptr, 0);
        return status;
    }
    uint32_t elements = RaidConfigElementCount(config);
    uint32_t volumes = 0, spares = 0;
    for (uint32_t e = 0; e < elements; ++e) {
        uint8_t type = elementType(RaidConfigElement(config, e));
        volumes += type == 0 ? 1 : 0;
        spares += type == 2 ? 1 : 0;
    }
    HX_ARRAY* arrays = volumes ? new (std::nothrow) HX_ARRAY[volumes]() : nullptr;
    HX_LD_CONFIG* lds = volumes ? new (std::nothrow) HX_LD_CONFIG[volumes]() : nullptr;
    HX_SPARE* spareList = spares ? new (std::nothrow) HX_SPARE[spares]() : nullptr;
    if ((volumes && (!arrays || !lds)) || (spares && !spareList)) {
        Ir3DebugLog("ReadConfigFunc: memory allocation failed");
        delete[] arrays;
        delete[] lds;
        delete[] spareList;
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t volume = 0, spare = 0;
    for (uint32_t e = 0; e < elements && status == 0; ++e) {
        const uint8_t* element = RaidConfigElement(config, e);
        uint8_t type = elementType(element);
        if (type == 0) {
            QvPage page;
            status =
                GetVolumePage0ByHandle(ctrlId, HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE), &page);
            if (status == 0)
                status = FillArrayAndLd(ctrlId, &arrays[volume], &lds[volume], static_cast<uint16_t>(volume),
                                        page);
            ++volume;
        } else if (type == 2) {
            status = FillSpare(ctrlId, element[MPI2_RAIDCONFIG0_EL_PHYS_DISK], &spareList[spare]);
            ++spare;
            Ir3DebugLog("ReadConfigFunc: HSP added nHotSpareCount = %d, physdiskstate = %d", spare, status);
        }
    }
    if (status == 0)
        WriteConfig(buffer, dataSize, arrays, lds, volumes, spareList, spares);
    delete[] arrays;
    delete[] lds;
    delete[] spareList;
    return status;
}

uint32_t ReadConfigData(uint32_t ctrlId, uint32_t dataSize, uint8_t* buffer) {
    return ReadConfigFunc(ctrlId, buffer, dataSize);
}

uint32_t GetConfigDataSize(uint32_t ctrlId, uint32_t* size) {
    QvScope scope("GetConfigDataSize");
    *size = 0;
    uint8_t* first = QvAllocZeroed(QV_CONFIG_FIRST_READ);
    if (!first)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = ReadConfigData(ctrlId, QV_CONFIG_FIRST_READ, first);
    if (status == 0)
        *size = HbaGet32(first);
    delete[] first;
    return status;
}

uint32_t ReadWholeConfig(uint32_t ctrlId, QvConfigBuffer* config) {
    QvScope scope("ReadWholeConfig");
    KeptKey key;
    const bool keep = QvKeptKeyOf(ctrlId, &key);
    if (keep) {
        std::lock_guard<std::mutex> guard(gKeptConfigLock);
        const KeptConfig& kept = keptFor(key);
        if (!kept.bytes.empty()) {
            delete[] config->data;
            config->size = 0;
            config->data = QvAllocZeroed(kept.bytes.size());
            if (!config->data)
                return QV_ERR_MEMORY_ALLOC;
            std::memcpy(config->data, kept.bytes.data(), kept.bytes.size());
            config->size = static_cast<uint32_t>(kept.bytes.size());
            return 0;
        }
    }
    uint32_t size = 0;
    uint32_t status = GetConfigDataSize(ctrlId, &size);
    if (status != 0)
        return status;
    if (size < QV_CONFIG_HEADER)
        size = QV_CONFIG_HEADER;
    delete[] config->data;
    config->size = 0;
    config->data = QvAllocZeroed(size);
    if (!config->data) {
        Ir3DebugLog("ReadWholeConfig: memory allocation failed");
        return QV_ERR_MEMORY_ALLOC;
    }
    status = ReadConfigData(ctrlId, size, config->data);
    config->size = status == 0 ? size : 0;
    if (status == 0 && keep && QvKeptStands(key)) {
        std::lock_guard<std::mutex> guard(gKeptConfigLock);
        keptFor(key).bytes.assign(config->data, config->data + size);
    }
    return status;
}

uint32_t ReadVolumeIndicator(uint32_t ctrlId, uint16_t volDevHandle, uint8_t* reply) {
    QvScope scope("ReadVolumeIndicator");
    KeptKey key;
    const bool keep = QvKeptKeyOf(ctrlId, &key);
    if (keep) {
        std::lock_guard<std::mutex> guard(gKeptConfigLock);
        const KeptConfig& kept = keptFor(key);
        auto found = kept.indicators.find(volDevHandle);
        if (found != kept.indicators.end()) {
            std::memcpy(reply, found->second.data(), QV_RAID_REPLY_SIZE);
            return 0;
        }
    }
    uint32_t status =
        SendRaidAction(ctrlId, MPI2_RAID_ACTION_INDICATOR_STRUCT, volDevHandle, 0, 0, nullptr, 0, reply);
    if (status == 0 && keep && QvKeptStands(key)) {
        std::lock_guard<std::mutex> guard(gKeptConfigLock);
        keptFor(key).indicators[volDevHandle].assign(reply, reply + QV_RAID_REPLY_SIZE);
    }
    return status;
}

uint32_t GetLDofPDFunc(uint32_t ctrlId, uint16_t deviceId, uint8_t* out) {
    QvScope scope("GetLDofPD");
    std::memset(out, 0, QV_LD_OF_PD_LIST_SIZE);
    QvConfigBuffer config;
    uint32_t status = ReadWholeConfig(ctrlId, &config);
    if (status != 0)
        return status;
    const HX_ARRAY* holder = nullptr;
    for (uint32_t a = 0; a < config.arrayCount() && !holder; ++a) {
        const HX_ARRAY* array = config.array(a);
        for (uint32_t d = 0; d < array->numDrives && d < kMaxArrayDrives; ++d)
            if (array->pd[d].deviceId == deviceId)
                holder = array;
    }
    uint32_t count = 0;
    for (uint32_t l = 0; holder && l < config.ldCount(); ++l) {
        const HX_LD_CONFIG* ld = config.ld(l);
        for (uint32_t s = 0; s < ld->spanDepth && s < 8 && count < kMaxLdOfPd; ++s)
            if (ld->span[s].arrayRef == holder->arrayRef)
                out[4 + count++] = ld->targetId;
    }
    HbaPut32(out, count);
    return 0;
}

uint32_t ReadConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ReadConfig");
    if (plcp->dataSize < QV_CONFIG_MIN_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, plcp->dataSize);
    return ReadConfigFunc(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t GetArrayInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetArrayInfo");
    if (plcp->dataSize < QV_ARRAY_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, QV_ARRAY_INFO_SIZE);
    QvConfigBuffer config;
    uint32_t status = ReadWholeConfig(plcp->ctrlId, &config);
    if (status != 0)
        return status;
    uint16_t wanted = plcp->targetId;
    for (uint32_t a = 0; a < config.arrayCount(); ++a) {
        const HX_ARRAY* array = config.array(a);
        if (array->arrayRef != wanted)
            continue;
        std::memcpy(out, array, sizeof(*array));
        HbaPut64(out + 288, array->size * array->numDrives);
        break;
    }
    uint64_t used = 0;
    uint32_t count = 0;
    for (uint32_t l = 0; l < config.ldCount() && count < kArrayInfoMax; ++l) {
        const HX_LD_CONFIG* ld = config.ld(l);
        for (uint32_t s = 0; s < ld->spanDepth && s < 8; ++s) {
            if (ld->span[s].arrayRef != wanted)
                continue;
            used += ld->span[s].numBlocks * ld->numDrives;
            uint8_t* entry = out + kArrayInfoEntries + 24 * count++;
            entry[0] = ld->targetId;
            entry[1] = ld->primaryRaidLevel;
            HbaPut64(entry + 8, ld->span[s].startBlock);
            HbaPut64(entry + 16, ld->span[s].numBlocks);
            break;
        }
    }
    HbaPut64(out + 296, used);
    HbaPut32(out + 828, count);
    return 0;
}

uint32_t GetLDofPD(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDofPDCmd");
    if (plcp->dataSize < QV_LD_OF_PD_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetLDofPDFunc(plcp->ctrlId, plcp->devId, static_cast<uint8_t*>(plcp->pData));
}

} // namespace __VEK_PELLIX_IR3__
