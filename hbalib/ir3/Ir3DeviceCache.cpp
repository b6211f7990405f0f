#include "hbalib/ir3/Ir3DeviceCache.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/port/HbaHandleWalk.h"
#include "hbalib/port/HbaPdCacheScan.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// The end devices the cache keeps: SEP, SSP target, STP target, SATA device.
const uint32_t kKeptDeviceInfo = 0x4680;

uint64_t join(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

struct ReadAccess {
    explicit ReadAccess(uint8_t skipWait) { WaitAndGetReadAccess(skipWait); }
    ~ReadAccess() { ReleaseReadAccess(); }
};

bool valid(const QV_PD_ENTRY& entry) {
    return HbaCacheValid(entry);
}

template <typename Match> QV_PD_ENTRY* findValid(CQvIRPDInfo* cache, uint8_t skipWait, Match match) {
    return HbaCacheFind<ReadAccess>(cache, skipWait, true, match);
}

template <typename Match> QV_PD_ENTRY* findRemoved(CQvIRPDInfo* cache, Match match) {
    return HbaCacheFindRemoved<ReadAccess>(cache, match);
}

// Why a rebuild ended early: 0 when the walk ran to its end.
struct Walk {
    uint32_t status = 0;
};

// Volume membership and RAID pages of a new entry; false when a page buffer
// cannot be allocated (the device is then not added).
bool addRaidFields(uint32_t ctrlId, QV_PD_ENTRY* entry) {
    QV_PD_VOLUME_INFO volume;
    GetPDVolumeInfo(ctrlId, entry->targetId, &volume);
    if (volume.volumeTargetId != 0xFFFF) {
        entry->VolumeTargetId = volume.volumeTargetId;
        entry->physDiskNum = volume.physDiskPage0[MPI2_RAIDPD0_PHYS_DISK_NUM];
    } else {
        uint16_t physDiskNum = 0xFF;
        if (IsPdHSPByTargetId(ctrlId, entry->targetId, &physDiskNum) == 1)
            entry->physDiskNum = static_cast<uint8_t>(physDiskNum);
    }
    if (entry->physDiskNum == 0xFF)
        return true;
    uint8_t* page = nullptr;
    uint32_t length = 0;
    uint32_t status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 1,
                                    0x10000000u | entry->physDiskNum, MPI2_RAIDPD1_SIZE, &page, &length);
    if (!page)
        return false;
    if (status == 0) {
        uint32_t paths = page[MPI2_RAIDPD1_NUM_PATHS];
        for (uint32_t i = 0; i < paths && i < 2; ++i) {
            uint32_t at = MPI2_RAIDPD1_PATHS + i * MPI2_RAIDPD1_PATH_SIZE;
            if (at + MPI2_RAIDPD1_PATH_SIZE > length)
                break; // only paths inside the page read
            uint16_t flags = HbaGet16(page + at + MPI2_RAIDPD1_PATH_FLAGS);
            if (!(flags & 1) && (flags & 2)) {
                entry->pathBrokenBits |= static_cast<uint8_t>(1u << i);
                if (entry->sasAddrCount < 2)
                    entry->sasAddr[entry->sasAddrCount] = HbaGet64(page + at + MPI2_RAIDPD1_PATH_WWID);
            }
        }
    }
    delete[] page;
    page = nullptr;
    status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 0, 0x10000000u | entry->physDiskNum,
                           MPI2_RAIDPD0_SIZE, &page);
    if (!page)
        return false;
    if (status == 0)
        entry->physDiskState = page[MPI2_RAIDPD0_STATE];
    delete[] page;
    return true;
}

void AddPd(CQvIRPDInfo* cache, uint32_t ctrlId, const MPI2_CONFIG_PAGE_SAS_DEV_0* page,
           const MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl, uint32_t targetId) {
    uint64_t address = join(page->SASAddressLow, page->SASAddressHigh);
    QV_PD_ENTRY* entry = cache->m_count ? GetPdInfoBySasAddress(cache, address, 1) : nullptr;
    bool isNew = entry == nullptr;
    if (isNew) {
        if (cache->m_count >= QV_MAX_PD_ENTRIES)
            return;
        entry = &cache->m_pdInfo[cache->m_count];
        entry->reset();
        entry->DeviceId = static_cast<uint16_t>(cache->m_count);
    }
    entry->bus = 0;
    entry->targetId = static_cast<uint16_t>(targetId);
    entry->EnclIndex = 0;
    entry->enclType = 0;
    entry->sgpioEnclHandle = 0;
    entry->physDiskNum = 0xFF;
    entry->pathBrokenBits = 0;
    if (encl) {
        uint16_t type = encl->Flags & MPI2_SAS_ENCLS0_FLAGS_MNG_MASK;
        bool isSep = page->DevHandle == encl->SEPDevHandle;
        uint64_t logicalId = join(encl->EnclosureLogicalIDLow, encl->EnclosureLogicalIDHigh);
        if (type != 0 || isSep) {
            entry->EnclIndex = static_cast<uint8_t>(page->EnclosureHandle);
            entry->enclosureLogicalID = logicalId;
            entry->sepDevHandle = encl->SEPDevHandle;
        }
        if (isSep) {
            entry->EnclDeviceId = entry->DeviceId;
            entry->sepBus = 0;
            entry->sepId = static_cast<uint8_t>(encl->SEPDevHandle);
            if (type == MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SES || type == MPI2_SAS_ENCLS0_FLAGS_MNG_SES_ENCLOSURE)
                entry->enclType = 1;
        } else if (type == MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO) {
            entry->enclType = 2;
            entry->sgpioEnclHandle = static_cast<uint8_t>(page->EnclosureHandle);
            entry->EnclIndex = 0;
        }
    }
    entry->slotNumber = static_cast<uint8_t>(page->Slot);
    entry->sasAddr[0] = address;
    entry->sasAddrCount = 1;
    if (!addRaidFields(ctrlId, entry)) {
        if (isNew)
            entry->reset();
        return;
    }
    uint8_t data[96];
    uint8_t mode = entry->physDiskNum != 0xFF ? QV_ADDR_RAID : QV_ADDR_TARGET;
    uint16_t id = mode == QV_ADDR_RAID ? page->DevHandle : entry->targetId;
    if (FireSCSIInquiry(ctrlId, id, mode, 96, data, 0) != 0) {
        QV_PD_ENTRY* slot = &cache->m_pdInfo[cache->m_count];
        std::memset(static_cast<void*>(slot), 0, sizeof(*slot));
        slot->DeviceHandle = 0xFFFF;
        return;
    }
    uint8_t type = data[0] & 0x1F;
    entry->scsiDevType = type == 0x14 ? 0 : type;
    entry->DeviceHandle = page->DevHandle;
    if (isNew)
        ++cache->m_count;
}

// The walk of SAS device page 0; a device page without an enclosure ends the
// whole rebuild with 0x800A.
void collectDevices(CQvCtrl* ctrl, Walk* walk) {
    CQvIRPDInfo* cache = &ctrl->pdInfo;
    uint8_t* page = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0));
    uint8_t* enclosure = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!page || !enclosure) {
        delete[] page;
        delete[] enclosure;
        walk->status = QV_ERR_MEMORY_ALLOC;
        return;
    }
    HbaHandleWalk handles;
    uint32_t status = GetSASDevicePage0(ctrl->ctrlId, handles.after(), 0, &page);
    while (status == 0 && cache->m_count < QV_MAX_PD_ENTRIES) {
        MPI2_CONFIG_PAGE_SAS_DEV_0 device;
        std::memcpy(&device, page, sizeof(device));
        uint16_t handle = device.DevHandle;
        if (!handles.moveTo(handle))
            break; // a handle that does not move on: no further device
        uint32_t bus = 0, target = 0;
        bool kept = (device.DeviceInfo & kKeptDeviceInfo) != 0 &&
                    device.AccessStatus != MPI2_SAS_DEVICE0_ASTATUS_DEVICE_BLOCKED &&
                    mapDevHandleToBusTarget(ctrl->ctrlId, &bus, &target, handle, QV_MAP_IDENTITY) == 0;
        if (kept) {
            if (device.EnclosureHandle == 0) {
                walk->status = QV_ERR_INVALID_CTRL;
                break;
            }
            MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl =
                reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
            bool readable = device.EnclosureHandle == encl->EnclosureHandle ||
                            GetSASEnclosurePage0(ctrl->ctrlId, device.EnclosureHandle, &enclosure) == 0;
            encl = reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
            if (!readable)
                encl->EnclosureHandle = 0;
            uint64_t logicalId = join(encl->EnclosureLogicalIDLow, encl->EnclosureLogicalIDHigh);
            QV_PD_ENTRY* match = readable ? findValid(cache, 1,
                                                      [&](const QV_PD_ENTRY& e) {
                                                          return e.enclosureLogicalID == logicalId &&
                                                                 e.slotNumber == device.Slot;
                                                      })
                                          : nullptr;
            uint64_t address = join(device.SASAddressLow, device.SASAddressHigh);
            bool managed = (encl->Flags & MPI2_SAS_ENCLS0_FLAGS_MNG_MASK) != 0;
            if (!match || (!managed && handle == encl->SEPDevHandle)) {
                AddPd(cache, ctrl->ctrlId, &device, readable ? encl : nullptr, target);
            } else if (handle == encl->SEPDevHandle) {
                if (match->sasAddr[0] != address) {
                    // The second processor of a managed enclosure.
                    AddPd(cache, ctrl->ctrlId, &device, encl, target);
                    QV_PD_ENTRY* added = GetDeviceByTargetIdInCache(cache, static_cast<uint16_t>(target), 1);
                    if (added) {
                        added->PartnerEnclIndex = match->EnclIndex;
                        added->PartnerEnclDeviceId = match->DeviceId;
                        match->PartnerEnclDeviceId = added->DeviceId;
                    }
                }
            } else {
                // A second path to the same drive.
                match->partnerTargetId = static_cast<uint16_t>(target);
                match->sasAddr[1] = address;
                match->PartnerEnclIndex = static_cast<uint8_t>(device.EnclosureHandle);
                ++match->sasAddrCount;
            }
        }
        status = GetSASDevicePage0(ctrl->ctrlId, handles.after(), 0, &page);
    }
    delete[] page;
    delete[] enclosure;
}

// Each enclosure processor hands its enclosure fields to the devices of its
// enclosure.
void updateEnclInfo(CQvIRPDInfo* cache) {
    for (uint32_t p = 0; p < cache->m_count && p < QV_MAX_PD_ENTRIES; ++p) {
        const QV_PD_ENTRY& sep = cache->m_pdInfo[p];
        if (!valid(sep) || sep.DeviceId != sep.EnclDeviceId)
            continue;
        for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
            QV_PD_ENTRY& e = cache->m_pdInfo[i];
            if (!valid(e) || i == p)
                continue;
            if (e.EnclIndex == sep.EnclIndex && e.EnclIndex != 0) {
                e.EnclDeviceId = sep.EnclDeviceId;
                e.PartnerEnclDeviceId = sep.PartnerEnclDeviceId;
                e.enclType = sep.enclType;
                e.sgpioEnclHandle = sep.sgpioEnclHandle;
                e.PartnerEnclIndex = sep.PartnerEnclIndex;
            } else if (e.sepDevHandle != 0xFFFF && e.sepDevHandle == sep.sepDevHandle) {
                e.EnclDeviceId = sep.EnclDeviceId;
                e.PartnerEnclDeviceId = sep.PartnerEnclDeviceId;
                e.enclType = sep.enclType;
                e.sgpioEnclHandle = sep.sgpioEnclHandle;
            }
        }
    }
}

void savePdInfo(CQvIRPDInfo* cache) {
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        uint16_t position = CheckIfPdWithSasAddressExistinPdRemovedList(cache, &cache->m_pdInfo[i], 1);
        if (position == QV_RMVD_NOT_FOUND) {
            if (cache->m_pdRmvdCount < QV_MAX_PD_ENTRIES)
                cache->m_removed_pdInfo[cache->m_pdRmvdCount++] = cache->m_pdInfo[i];
        } else if (position != QV_RMVD_KEPT && position < cache->m_pdRmvdCount) {
            cache->m_removed_pdInfo[position] = cache->m_pdInfo[i];
        }
    }
}

void cleanRemovedPdInfo(CQvIRPDInfo* cache) {
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        if (!valid(cache->m_pdInfo[i]))
            continue;
        uint16_t p = CheckIfPdWithSasAddressExistinPdRemovedList(cache, &cache->m_pdInfo[i], 1);
        if (p == QV_RMVD_NOT_FOUND || p == QV_RMVD_KEPT || p >= cache->m_pdRmvdCount)
            continue;
        for (uint32_t j = p; j + 1 < cache->m_pdRmvdCount; ++j)
            cache->m_removed_pdInfo[j] = cache->m_removed_pdInfo[j + 1];
        QV_PD_ENTRY* last = &cache->m_removed_pdInfo[cache->m_pdRmvdCount - 1];
        std::memset(static_cast<void*>(last), 0, sizeof(*last));
        --cache->m_pdRmvdCount;
    }
}

} // namespace

void QV_PD_ENTRY::reset() {
    DeviceHandle = targetId = VolumeTargetId = EnclDeviceId = 0xFFFF;
    EnclIndex = 0;
    physDiskNum = 0xFF;
    sasAddrCount = 0;
    sepBus = sepId = 0xFF;
    partnerTargetId = PartnerEnclDeviceId = 0xFFFF;
    PartnerEnclIndex = 0;
    enclosureLogicalID = 0xFFFFFFFFull;
    sasAddr[0] = sasAddr[1] = 0;
}

CQvIRPDInfo::CQvIRPDInfo() {
    construct();
}

CQvIRPDInfo::CQvIRPDInfo(const CQvIRPDInfo& other) {
    construct();
    *this = other;
}

void CQvIRPDInfo::construct() {
    m_count = 0;
    m_pdRmvdCount = 0;
    pdFwRevCount = 0;
    std::memset(enclosureTable, 0, sizeof(enclosureTable));
    std::memset(static_cast<void*>(pdFwRevList), 0, sizeof(pdFwRevList));
    for (QV_PD_ENTRY* list : {m_pdInfo, m_removed_pdInfo}) {
        for (uint32_t i = 0; i < QV_MAX_PD_ENTRIES; ++i) {
            QV_PD_ENTRY& e = list[i];
            std::memset(static_cast<void*>(&e), 0, sizeof(e));
            e.DeviceId = e.DeviceHandle = e.targetId = e.VolumeTargetId = 0xFFFF;
            e.partnerTargetId = e.PartnerEnclDeviceId = 0xFFFF;
            e.physDiskNum = 0xFF;
        }
    }
    for (uint8_t*& buffer : buffers)
        buffer = nullptr;
    m_generation = 0;
}

void WaitAndGetReadAccess(uint8_t skipWait) {
    for (;;) {
        uint32_t count = gQVCacheInfo.readerCount.load();
        if (!skipWait && count >= QV_GATE_REBUILD) {
            QVSleep(1000);
            continue;
        }
        if (gQVCacheInfo.readerCount.compare_exchange_weak(count, count + 1))
            return;
    }
}

// Leaving never takes the count below the mark it entered at: a rebuild that
// owns the gate sets the count itself when it ends.
void ReleaseReadAccess() {
    uint32_t count = gQVCacheInfo.readerCount.load();
    while (count != 0 && !gQVCacheInfo.readerCount.compare_exchange_weak(count, count - 1)) {
    }
}

uint16_t CheckIfPdWithSasAddressExistinPdRemovedList(CQvIRPDInfo* cache, const QV_PD_ENTRY* entry,
                                                     uint8_t skipWait) {
    (void)skipWait;
    for (int k = 0; k < 2; ++k) {
        for (uint32_t i = 0; i < cache->m_pdRmvdCount && i < QV_MAX_PD_ENTRIES; ++i) {
            const QV_PD_ENTRY& removed = cache->m_removed_pdInfo[i];
            if (entry->EnclDeviceId == entry->DeviceId && removed.sasAddr[1] == entry->sasAddr[0] &&
                entry->sasAddr[0] != 0)
                return QV_RMVD_KEPT;
            for (int j = 0; j < 2; ++j) {
                if (removed.sasAddr[j] != entry->sasAddr[k] || entry->sasAddr[k] == 0)
                    continue;
                if (entry->sasAddr[1] != 0 || removed.sasAddr[1] == 0)
                    return static_cast<uint16_t>(i);
                return QV_RMVD_KEPT;
            }
        }
    }
    return QV_RMVD_NOT_FOUND;
}

// The reader count is only ever set by the rebuild that owns the gate: a
// rebuild waits for the readers to leave and claims the gate in one step.
uint32_t UpdateCtrlCache(CQvCtrl* ctrl) {
    QvScope scope("UpdateCtrlCache");
    if (QVAcquireMutex(&gQVSystemIR.m_CacheUpdateMutex) != 0) {
        Ir3DebugLog("UpdateCtrlCache: cache mutex failed");
        gQVCacheInfo.updateInProgress = 0;
        gQVCacheInfo.updateComplete = 1;
        return 0;
    }
    for (;;) {
        uint32_t count = gQVCacheInfo.readerCount.load();
        if (count >= 1 && count < QV_GATE_REBUILD) {
            QVSleep(1000);
            continue;
        }
        if (gQVCacheInfo.readerCount.compare_exchange_weak(count, QV_GATE_REBUILD))
            break;
    }
    gQVCacheInfo.updateInProgress = 1;
    gQVCacheInfo.updateComplete = 0;
    CQvIRPDInfo* cache = &ctrl->pdInfo;
    // What was built from the old devices (the topology) is stale from here.
    static std::atomic<uint32_t> generations{0};
    cache->m_generation = ++generations;
    if (cache->m_pdRmvdCount > QV_MAX_PD_ENTRIES)
        cache->m_pdRmvdCount = 0;
    savePdInfo(cache);
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i)
        cache->m_pdInfo[i].reset();
    cache->m_count = 0;
    Walk walk;
    collectDevices(ctrl, &walk);
    if (walk.status == 0) {
        updateEnclInfo(cache);
        cleanRemovedPdInfo(cache);
    }
    // The gate opens before the lock goes: a rebuild waiting for the lock
    // then claims the gate itself, and no reader enters during it.
    gQVCacheInfo.updateInProgress = 0;
    gQVCacheInfo.updateComplete = 1;
    gQVCacheInfo.readerCount = 0;
    QVReleaseMutex(&gQVSystemIR.m_CacheUpdateMutex);
    return walk.status;
}

uint32_t SetSASAddresses(CQvCtrl* ctrl) {
    QvScope scope("SetSASAddresses");
    uint8_t* unit = nullptr;
    uint32_t length = 0;
    uint32_t status = QvReadNewPage(ctrl->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED,
                                    MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0, 0, 36, &unit, &length);
    if (!unit)
        return QV_ERR_MEMORY_ALLOC;
    if (status != 0) {
        delete[] unit;
        return status;
    }
    uint32_t numPhys = 0, enabled = 0;
    const MPI2_SAS_IO_UNIT0_PHY_DATA* phys = HbaIoUnitPhys(unit, length, &numPhys, &enabled);
    ctrl->numPhys = static_cast<uint8_t>(enabled);
    // Distinct attached addresses from index 0: a wide port gives one entry.
    uint32_t next = 0;
    for (uint32_t i = 0; i < numPhys; ++i) {
        if (!(phys[i].ControllerPhyDeviceInfo & 0x70) ||
            (phys[i].PhyFlags & MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED))
            continue;
        uint8_t* phy = nullptr;
        status = QvReadNewPage(ctrl->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY,
                               0, i, 32, &phy);
        if (!phy) {
            status = QV_ERR_MEMORY_ALLOC;
            break;
        }
        if (status == 0) {
            uint8_t* device = nullptr;
            // A PHY attached to no device has no device page: not a failure.
            if (GetSASDevicePage0(ctrl->ctrlId, HbaGet16(phy + 12), 2, &device) == 0 && device) {
                MPI2_CONFIG_PAGE_SAS_DEV_0 page;
                std::memcpy(&page, device, sizeof(page));
                uint64_t address = join(page.SASAddressLow, page.SASAddressHigh);
                bool known = false;
                for (uint32_t k = 0; k < next; ++k)
                    known = known || ctrl->attachedSasAddr[k] == address;
                if (!known && next < 256)
                    ctrl->attachedSasAddr[next++] = address;
            }
            delete[] device;
        }
        delete[] phy;
        if (status != 0)
            break;
    }
    delete[] unit;
    return status;
}

uint32_t GetSASDevicePage0(uint32_t ctrlId, uint16_t handle, uint8_t form, uint8_t** page) {
    QvScope scope("GetSASDevicePage0");
    uint32_t address = form == 2 ? (MPI2_SAS_DEVICE_PGAD_FORM_HANDLE | handle) : handle;
    if (!*page) {
        return QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE, 0,
                             address, 56, page);
    }
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE, 0, address,
                      56, page);
}

uint32_t GetSASEnclosurePage0(uint32_t ctrlId, uint16_t handle, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_ENCLOSURE, 0,
                      MPI2_SAS_ENCLOS_PGAD_FORM_HANDLE | handle, 40, page);
}

CQvIRPDInfo* CacheOf(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    return ctrl ? &ctrl->pdInfo : nullptr;
}

QV_PD_ENTRY* GetPdInfoByDeviceId(CQvIRPDInfo* cache, uint16_t deviceId) {
    return findValid(cache, 0, [&](const QV_PD_ENTRY& e) { return e.DeviceId == deviceId; });
}

// The entry's field is read under the same read access as the look-up.
int32_t GetTargetIdByDeviceId(uint32_t ctrlId, uint16_t deviceId) {
    ReadAccess access(0);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(CacheOf(ctrlId), deviceId);
    return entry ? entry->targetId : -1;
}

int32_t GetPhysDiskNumByDeviceId(uint32_t ctrlId, uint16_t deviceId) {
    ReadAccess access(0);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(CacheOf(ctrlId), deviceId);
    return entry ? entry->physDiskNum : -1;
}

QV_PD_ENTRY* GetDeviceByTargetIdInCache(CQvIRPDInfo* cache, uint16_t targetId, uint8_t skipWait) {
    return findValid(cache, skipWait, [&](const QV_PD_ENTRY& e) { return e.targetId == targetId; });
}

QV_PD_ENTRY* GetDeviceByTargetId(uint32_t ctrlId, uint16_t targetId) {
    return GetDeviceByTargetIdInCache(CacheOf(ctrlId), targetId, 0);
}

int32_t GetDeviceIdByTargetId(uint32_t ctrlId, uint16_t targetId) {
    QV_PD_ENTRY* entry = GetDeviceByTargetId(ctrlId, targetId);
    return entry ? entry->DeviceId : -1;
}

QV_PD_ENTRY* GetPdInfoBySasAddress(CQvIRPDInfo* cache, uint64_t address, uint8_t skipWait) {
    return HbaCacheBySasAddress<ReadAccess>(cache, address, skipWait);
}

QV_PD_ENTRY* GetDeviceByEnclIndexSlot(CQvIRPDInfo* cache, uint8_t enclIndex, uint8_t slot) {
    return findValid(cache, 0,
                     [&](const QV_PD_ENTRY& e) { return e.EnclIndex == enclIndex && e.slotNumber == slot; });
}

QV_PD_ENTRY* GetDeviceByPartnerTargetId(CQvIRPDInfo* cache, uint16_t partnerTargetId, uint8_t skipWait) {
    return findValid(cache, skipWait,
                     [&](const QV_PD_ENTRY& e) { return e.partnerTargetId == partnerTargetId; });
}

QV_PD_ENTRY* GetDeviceByPhysDiskNumInCache(CQvIRPDInfo* cache, uint8_t physDiskNum) {
    return findValid(cache, 0, [&](const QV_PD_ENTRY& e) { return e.physDiskNum == physDiskNum; });
}

QV_PD_ENTRY* GetRebuildingMember(CQvIRPDInfo* cache, uint16_t volumeTargetId) {
    return findValid(cache, 0, [&](const QV_PD_ENTRY& e) {
        return e.VolumeTargetId == volumeTargetId && e.physDiskState == MPI2_RAID_PD_STATE_REBUILDING;
    });
}

QV_PD_ENTRY* GetRemovedByTargetId(CQvIRPDInfo* cache, uint16_t targetId) {
    return findRemoved(cache, [&](const QV_PD_ENTRY& e) { return e.targetId == targetId; });
}

QV_PD_ENTRY* GetRemovedByPartnerTargetId(CQvIRPDInfo* cache, uint16_t partnerTargetId) {
    return findRemoved(cache, [&](const QV_PD_ENTRY& e) { return e.partnerTargetId == partnerTargetId; });
}

uint32_t GetDeviceCount(CQvIRPDInfo* cache) {
    return HbaCacheDeviceCount<ReadAccess>(cache, false);
}

uint32_t GetDiskCount(CQvIRPDInfo* cache) {
    return HbaCacheDeviceCount<ReadAccess>(cache, true);
}

uint8_t IsEnclosureIndexPresent(CQvIRPDInfo* cache, uint8_t enclIndex) {
    QV_PD_ENTRY* entry = findValid(cache, 0, [&](const QV_PD_ENTRY& e) {
        return e.DeviceId == e.EnclDeviceId && e.EnclIndex == enclIndex;
    });
    return entry ? enclIndex : 0;
}

} // namespace __VEK_PELLIX_IR3__
