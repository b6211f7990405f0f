#include "hbalib/it/QvDeviceCache.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaHandleWalk.h"
#include "hbalib/port/HbaPdCacheScan.h"

QV_CACHE_INFO gQVCacheInfo;

namespace {

uint64_t join(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size];
    if (block)
        std::memset(block, 0, size);
    return block;
}

// Every lookup enters the gate and leaves it on return.
struct ReadAccess {
    explicit ReadAccess(uint8_t skipWait) { WaitAndGetReadAccess(&gQVCacheInfo, skipWait); }
    ~ReadAccess() { ReleaseReadAccess(&gQVCacheInfo); }
};

bool valid(const QV_PD_ENTRY& entry) {
    return HbaCacheValid(entry);
}

template <typename Match> QV_PD_ENTRY* findValid(CQvITPDInfo* cache, uint8_t skipWait, Match match) {
    return HbaCacheFind<ReadAccess>(cache, skipWait, true, match);
}

template <typename Match> QV_PD_ENTRY* findAny(CQvITPDInfo* cache, Match match) {
    return HbaCacheFind<ReadAccess>(cache, 0, false, match);
}

CQvITPDInfo* cacheOf(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? &ctrl->pdInfo : nullptr;
}

// SAS Enclosure Page 0 of one handle into the enclosure buffer.
uint32_t readEnclosure(uint32_t ctrlId, uint16_t handle, uint8_t** buffer) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.handle = handle;
    sel.form = 1;
    return GetSASEnclosurePage0(&sel, buffer);
}

uint32_t inquire(uint32_t ctrlId, uint16_t targetId, uint8_t* data) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.targetId = targetId;
    return FireSCSIInquiry(&sel, 96, data, 0);
}

// INQUIRY decides whether a device is cached; a failed one leaves the entry at
// m_count cleared (a rewritten entry keeps its new fields and old handle).
void finishEntry(CQvITPDInfo* cache, QV_PD_ENTRY* entry, bool isNew, uint32_t ctrlId, uint16_t devHandle,
                 uint32_t deviceInfo, uint8_t typeMask) {
    uint8_t data[96];
    if (inquire(ctrlId, entry->targetId, data) != 0) {
        QV_PD_ENTRY* slot = &cache->m_pdInfo[cache->m_count];
        std::memset(slot, 0, sizeof(*slot));
        slot->DeviceHandle = 0xFFFF;
        (void)isNew;
        return;
    }
    uint8_t type = data[0] & typeMask;
    entry->scsiDevType = type == 0x14 ? 0 : type;
    entry->DeviceHandle = devHandle;
    entry->deviceInfo = deviceInfo;
    if (isNew)
        ++cache->m_count;
}

void initFields(QV_PD_ENTRY* entry, uint16_t devHandle) {
    entry->bus = 0;
    entry->targetId = devHandle;
    entry->EnclDeviceId = 0xFFFF;
    entry->VolumeTargetId = 0xFFFF;
    entry->PartnerEnclDeviceId = 0xFFFF;
    entry->EnclIndex = 0;
    entry->enclType = 0;
    entry->sepBus = 0xFF;
    entry->sepId = 0xFF;
    entry->sgpioEnclHandle = 0;
    entry->pathBrokenBits = 0;
    entry->mediaType = 0xFF;
    entry->physDiskNum = 0xFF;
}

void AddPd(CQvITPDInfo* cache, uint32_t ctrlId, const MPI2_CONFIG_PAGE_SAS_DEV_0* page, uint8_t** enclosure) {
    uint64_t address = join(page->SASAddressLow, page->SASAddressHigh);
    QV_PD_ENTRY* entry = cache->m_count ? GetPdInfoBySasAddress(cache, address, 1) : nullptr;
    bool isNew = entry == nullptr;
    if (isNew) {
        if (cache->m_count >= QV_MAX_PD_ENTRIES)
            return;
        entry = &cache->m_pdInfo[cache->m_count];
        entry->DeviceId = static_cast<uint16_t>(cache->m_count);
    }
    initFields(entry, page->DevHandle);
    if (page->EnclosureHandle != 0 && readEnclosure(ctrlId, page->EnclosureHandle, enclosure) == 0) {
        const MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl =
            reinterpret_cast<const MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(*enclosure);
        uint16_t type = encl->Flags & MPI2_SAS_ENCLS0_FLAGS_MNG_MASK;
        bool isSep = page->DevHandle == encl->SEPDevHandle;
        uint64_t logicalId = join(encl->EnclosureLogicalIDLow, encl->EnclosureLogicalIDHigh);
        if (type != 0) {
            entry->EnclIndex = page->EnclosureHandle;
            entry->enclosureLogicalID = logicalId;
            entry->sepDevHandle = encl->SEPDevHandle;
            if (isSep) {
                entry->EnclDeviceId = entry->DeviceId;
                entry->sepBus = 0;
                entry->sepId = static_cast<uint8_t>(encl->SEPDevHandle);
                if (type == MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SES ||
                    type == MPI2_SAS_ENCLS0_FLAGS_MNG_SES_ENCLOSURE)
                    entry->enclType = 1;
            } else if (type == MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO) {
                entry->enclType = 2;
                entry->sgpioEnclHandle = page->EnclosureHandle;
                entry->EnclIndex = 0;
            }
        } else if (isSep) {
            entry->enclType = 0;
            entry->EnclDeviceId = entry->DeviceId;
            entry->EnclIndex = page->EnclosureHandle;
            entry->enclosureLogicalID = logicalId;
            entry->sepDevHandle = encl->SEPDevHandle;
            entry->sepBus = 0;
            entry->sepId = static_cast<uint8_t>(encl->SEPDevHandle);
        }
    }
    entry->slotNumber = static_cast<uint8_t>(page->Slot);
    entry->sasAddr[0] = address;
    entry->sasAddrCount = 1;
    finishEntry(cache, entry, isNew, ctrlId, page->DevHandle, page->DeviceInfo, 0x1F);
}

void AddPciePd(CQvITPDInfo* cache, uint32_t ctrlId, const MPI26_CONFIG_PAGE_PCIEDEV_0* page,
               uint8_t** enclosure) {
    if (cache->m_count >= QV_MAX_PD_ENTRIES)
        return;
    QV_PD_ENTRY* entry = &cache->m_pdInfo[cache->m_count];
    entry->DeviceId = static_cast<uint16_t>(cache->m_count);
    initFields(entry, page->DevHandle);
    if (page->EnclosureHandle != 0 && readEnclosure(ctrlId, page->EnclosureHandle, enclosure) == 0) {
        const MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl =
            reinterpret_cast<const MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(*enclosure);
        uint16_t type = encl->Flags & MPI2_SAS_ENCLS0_FLAGS_MNG_MASK;
        if (type != 0) {
            entry->EnclIndex = page->EnclosureHandle;
            entry->enclosureLogicalID = join(encl->EnclosureLogicalIDLow, encl->EnclosureLogicalIDHigh);
            entry->sepDevHandle = encl->SEPDevHandle;
            if (type == MPI2_SAS_ENCLS0_FLAGS_MNG_IOC_SGPIO) {
                entry->enclType = 2;
                entry->sgpioEnclHandle = page->EnclosureHandle;
                entry->EnclIndex = 0;
            }
        }
    }
    entry->slotNumber = static_cast<uint8_t>(page->Slot);
    entry->sasAddr[0] = join(page->WWIDLow, page->WWIDHigh);
    entry->sasAddrCount = 1;
    finishEntry(cache, entry, true, ctrlId, page->DevHandle,
                page->DeviceInfo & MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE, 0x0F);
}

devSel nextAfter(uint32_t ctrlId, uint16_t handle) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.handle = handle;
    sel.form = 0;
    return sel;
}

void CollectSasDevInfo(CQvCtrl* ctrl) {
    CQvITPDInfo* cache = &ctrl->pdInfo;
    uint8_t* page = allocateZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0));
    uint8_t* enclosure = allocateZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!page || !enclosure) {
        delete[] page;
        delete[] enclosure;
        return;
    }
    HbaHandleWalk walk;
    devSel sel = nextAfter(ctrl->ctrlId, walk.after());
    uint32_t status = GetSASDevicePage0(&sel, &page);
    while (status == 0 && cache->m_count <= 255) {
        MPI2_CONFIG_PAGE_SAS_DEV_0 device;
        std::memcpy(&device, page, sizeof(device));
        uint16_t handle = device.DevHandle;
        if (!walk.moveTo(handle))
            break; // a handle that does not move on: no further device
        bool target =
            (device.DeviceInfo & MPI2_SAS_DEVICE_INFO_MASK_DEVICE_TYPE) == MPI2_SAS_DEVICE_INFO_END_DEVICE &&
            (device.DeviceInfo & MPI2_SAS_DEVICE_INFO_TARGETS);
        if (target && device.AccessStatus != MPI2_SAS_DEVICE0_ASTATUS_DEVICE_BLOCKED) {
            if (device.EnclosureHandle == 0)
                break; // 0x800A: the walk ends
            MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl =
                reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
            bool readable = true;
            if (device.EnclosureHandle != encl->EnclosureHandle &&
                readEnclosure(ctrl->ctrlId, device.EnclosureHandle, &enclosure) != 0) {
                encl = reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
                encl->EnclosureHandle = 0;
                readable = false;
            }
            encl = reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
            if (readable) {
                uint64_t logicalId = join(encl->EnclosureLogicalIDLow, encl->EnclosureLogicalIDHigh);
                QV_PD_ENTRY* match = findValid(cache, 1, [&](const QV_PD_ENTRY& e) {
                    return e.enclosureLogicalID == logicalId && e.slotNumber == device.Slot;
                });
                uint64_t address = join(device.SASAddressLow, device.SASAddressHigh);
                bool managed = (encl->Flags & MPI2_SAS_ENCLS0_FLAGS_MNG_MASK) != 0;
                if (!match) {
                    AddPd(cache, ctrl->ctrlId, &device, &enclosure);
                } else if (managed && handle == encl->SEPDevHandle) {
                    if (match->sasAddr[0] != address) {
                        AddPd(cache, ctrl->ctrlId, &device, &enclosure);
                        QV_PD_ENTRY* added = GetDeviceByTargetIdInCache(cache, handle, 1);
                        if (added) {
                            added->altDeviceHandle = match->DeviceHandle;
                            added->PartnerEnclDeviceId = match->DeviceId;
                            added->sasAddr[1] = match->sasAddr[0];
                            added->partnerTargetId = match->targetId;
                            ++added->sasAddrCount;
                            match->PartnerEnclDeviceId = added->DeviceId;
                        }
                    }
                    match->sasAddr[1] = address;
                    match->partnerTargetId = handle;
                    ++match->sasAddrCount;
                } else if (!managed && handle == encl->SEPDevHandle) {
                    AddPd(cache, ctrl->ctrlId, &device, &enclosure);
                } else {
                    match->altDeviceHandle = handle;
                    match->sasAddr[1] = address;
                    match->partnerTargetId = handle;
                    ++match->sasAddrCount;
                }
            }
        }
        sel = nextAfter(ctrl->ctrlId, walk.after());
        status = GetSASDevicePage0(&sel, &page);
        if (status != 0 && status != (QV_MPI_STATUS_FLAG | MPI2_IOCSTATUS_CONFIG_INVALID_PAGE))
            QvDebugLog(QV_DBG_CACHE, "CollectSasDevInfo: next device page failed 0x%x", status);
    }
    delete[] page;
    delete[] enclosure;
}

void CollectPcieDevInfo(CQvCtrl* ctrl) {
    CQvITPDInfo* cache = &ctrl->pdInfo;
    uint8_t* page = allocateZeroed(sizeof(MPI26_CONFIG_PAGE_PCIEDEV_0));
    uint8_t* enclosure = allocateZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!page || !enclosure) {
        delete[] page;
        delete[] enclosure;
        return;
    }
    HbaHandleWalk walk;
    devSel sel = nextAfter(ctrl->ctrlId, walk.after());
    uint32_t status = GetPCIEDevicePage0(&sel, &page);
    while (status == 0 && cache->m_count <= 255) {
        MPI26_CONFIG_PAGE_PCIEDEV_0 device;
        std::memcpy(&device, page, sizeof(device));
        uint16_t handle = device.DevHandle;
        if (!walk.moveTo(handle))
            break; // a handle that does not move on: no further device
        bool nvme = (device.DeviceInfo & MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE) == MPI26_PCIE_DEVINFO_NVME;
        if (nvme && device.AccessStatus != MPI2_SAS_DEVICE0_ASTATUS_DEVICE_BLOCKED) {
            if (device.EnclosureHandle == 0)
                break;
            MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* encl =
                reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure);
            bool readable = true;
            if (device.EnclosureHandle != encl->EnclosureHandle &&
                readEnclosure(ctrl->ctrlId, device.EnclosureHandle, &enclosure) != 0) {
                reinterpret_cast<MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0*>(enclosure)->EnclosureHandle = 0;
                readable = false;
            }
            if (readable)
                AddPciePd(cache, ctrl->ctrlId, &device, &enclosure);
        }
        sel = nextAfter(ctrl->ctrlId, walk.after());
        status = GetPCIEDevicePage0(&sel, &page);
    }
    delete[] page;
    delete[] enclosure;
    PrintDeviceList(cache);
}

} // namespace

void QvPdEntry_Reset(QV_PD_ENTRY* entry) {
    entry->DeviceId = entry->DeviceHandle = entry->altDeviceHandle = entry->targetId = 0xFFFF;
    entry->VolumeTargetId = entry->EnclDeviceId = entry->sepDevHandle = 0xFFFF;
    entry->EnclIndex = 0;
    entry->slotNumber = 0xFF;
    entry->scsiDevType = 0x1F;
    entry->physDiskNum = 0xFF;
    entry->physDiskState = 0;
    entry->sasAddrCount = 0;
    entry->pathBrokenBits = 0;
    entry->enclType = 0;
    entry->sepBus = entry->sepId = 0xFF;
    entry->sgpioEnclHandle = 0xFFFF;
    entry->partnerTargetId = 0xFFFF;
    entry->PartnerEnclDeviceId = 0xFFFF;
    entry->enclosureLogicalID = 0xFFFFFFFFull;
    entry->sasAddr[0] = entry->sasAddr[1] = 0;
    entry->readCapDone = 0;
}

void WaitAndGetReadAccess(QV_CACHE_INFO* gate, uint8_t skipWait) {
    for (;;) {
        uint32_t count = gate->readerCount.load();
        if (!skipWait && count >= QV_GATE_REBUILD) {
            QVSleep(1000);
            continue;
        }
        if (gate->readerCount.compare_exchange_weak(count, count + 1))
            return;
    }
}

void ReleaseReadAccess(QV_CACHE_INFO* gate) {
    // Never below 0: a release without its access changes nothing.
    uint32_t count = gate->readerCount.load();
    while (count != 0 && !gate->readerCount.compare_exchange_weak(count, count - 1)) {
    }
}

void StartCacheUpdate(QV_CACHE_INFO* gate) {
    gate->updateInProgress = 1;
    gate->updateComplete = 0;
}

void CompleteCacheUpdate(QV_CACHE_INFO* gate) {
    gate->updateInProgress = 0;
    gate->updateComplete = 1;
}

namespace {
// Rebuilds running on the thread that holds the (recursive) update mutex; only
// the outermost one claims and gives back the reader gate.
uint32_t gRebuildDepth = 0;
} // namespace

uint32_t UpdateCtrlCache(CQvCtrl* ctrl) {
    QvTrace trace("UpdateCtrlCache", HbaScopeLines::EntryOnly);
    uint32_t status = QVAcquireMutex(&gQVSystemIT.m_CacheUpdateMutex);
    if (status != 0) {
        // The gate was never claimed: readers inside keep their count.
        CompleteCacheUpdate(&gQVCacheInfo);
        return status;
    }
    // Wait for readers to leave, then claim the cache in one atomic step.
    if (gRebuildDepth++ == 0) {
        for (;;) {
            uint32_t count = gQVCacheInfo.readerCount.load();
            if (count >= 1 && count < QV_GATE_REBUILD) {
                QVSleep(1000);
                continue;
            }
            if (gQVCacheInfo.readerCount.compare_exchange_weak(count, count + QV_GATE_REBUILD))
                break;
        }
    }
    StartCacheUpdate(&gQVCacheInfo);
    CQvITPDInfo* cache = &ctrl->pdInfo;
    if (cache->m_pdRmvdCount > 255)
        cache->m_pdRmvdCount = 0;
    SavePdInfo(cache);
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i)
        QvPdEntry_Reset(&cache->m_pdInfo[i]);
    cache->m_count = 0;
    CollectSasDevInfo(ctrl);
    CollectPcieDevInfo(ctrl);
    UpdateEnclInfo(ctrl);
    CleanRemovedPdInfo(cache);
    PrintDeviceList(cache);
    // Give the gate back; readers that entered without waiting stay counted.
    if (--gRebuildDepth == 0)
        gQVCacheInfo.readerCount.fetch_sub(QV_GATE_REBUILD);
    QVReleaseMutex(&gQVSystemIT.m_CacheUpdateMutex);
    CompleteCacheUpdate(&gQVCacheInfo);
    return 0;
}

uint32_t SetSASAddresses(CQvCtrl* ctrl) {
    QvTrace trace("SetSASAddresses", HbaScopeLines::EntryOnly);
    uint8_t* unit = allocateZeroed(36);
    if (!unit)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetSasIOUnitPage0(ctrl->ctrlId, &unit, &length);
    if (status != 0) {
        delete[] unit;
        return status;
    }
    // The number of PHYs is bounded by the page that was read.
    uint32_t numPhys = 0, enabled = 0;
    const MPI2_SAS_IO_UNIT0_PHY_DATA* phys = HbaIoUnitPhys(unit, length, &numPhys, &enabled);
    ctrl->numPhys = static_cast<uint8_t>(enabled);
    // Addresses are kept for as many PHYs as the controller record holds.
    const uint32_t kept = sizeof(ctrl->attachedSasAddr) / sizeof(ctrl->attachedSasAddr[0]);
    for (uint32_t i = 0; i < numPhys && i < kept; ++i) {
        if (!(phys[i].ControllerPhyDeviceInfo & 0x70) ||
            (phys[i].PhyFlags & MPI2_SASIOUNIT0_PHYFLAGS_PHY_DISABLED))
            continue;
        uint8_t* phy = allocateZeroed(32);
        if (!phy) {
            status = QV_ERR_MEMORY_ALLOC;
            break;
        }
        status = GetSASPhyPage0(ctrl->ctrlId, static_cast<uint8_t>(i), &phy);
        if (status == 0) {
            uint16_t attached = HbaGet16(phy + 12);
            uint8_t* device = allocateZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0));
            if (!device) {
                delete[] phy;
                status = QV_ERR_MEMORY_ALLOC;
                break;
            }
            devSel sel;
            std::memset(&sel, 0, sizeof(sel));
            sel.ctrlId = ctrl->ctrlId;
            sel.handle = attached;
            sel.form = 2;
            // A PHY attached to no device has no device page: not a failure.
            if (GetSASDevicePage0(&sel, &device) == 0) {
                MPI2_CONFIG_PAGE_SAS_DEV_0 page;
                std::memcpy(&page, device, sizeof(page));
                ctrl->attachedSasAddr[i] = join(page.SASAddressLow, page.SASAddressHigh);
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

void PrintDeviceList(CQvITPDInfo* cache) {
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& e = cache->m_pdInfo[i];
        if (valid(e))
            QvDebugLog(QV_DBG_CACHE,
                       "DeviceId %u DeviceHandle 0x%x alt 0x%x EnclDeviceId %u Partner %u EnclIndex %u",
                       e.DeviceId, e.DeviceHandle, e.altDeviceHandle, e.EnclDeviceId, e.PartnerEnclDeviceId,
                       e.EnclIndex);
    }
}

namespace {
uint32_t readDevicePage(const devSel* sel, uint8_t extType, uint8_t** page) {
    uint32_t address = sel->form == 2 ? (MPI2_SAS_DEVICE_PGAD_FORM_HANDLE | sel->handle) : sel->handle;
    return QvReadPage(sel->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, extType, 0, address, 56, page);
}
} // namespace

uint32_t GetSASDevicePage0(const devSel* sel, uint8_t** page) {
    return readDevicePage(sel, MPI2_CONFIG_EXTPAGETYPE_SAS_DEVICE, page);
}

uint32_t GetPCIEDevicePage0(const devSel* sel, uint8_t** page) {
    return readDevicePage(sel, MPI2_CONFIG_EXTPAGETYPE_PCIE_DEVICE, page);
}

uint32_t GetSASEnclosurePage0(const devSel* sel, uint8_t** page) {
    return QvReadPage(sel->ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_ENCLOSURE, 0,
                      MPI2_SAS_ENCLOS_PGAD_FORM_HANDLE | sel->handle, 40, page);
}

uint32_t FireSCSIInquiry(const devSel* sel, uint8_t allocationLength, uint8_t* buffer, uint8_t pageCode) {
    std::memset(buffer, 0, allocationLength);
    uint32_t size = QV_SCSI_PT_HEADER + allocationLength;
    uint8_t* block = allocateZeroed(size);
    if (!block)
        return QV_ERR_MEMORY_ALLOC;
    std::memcpy(block + QV_SCSI_PT_TARGET, &sel->targetId, 2);
    block[QV_SCSI_PT_DIRECTION] = QV_PT_DIR_READ;
    uint16_t timeout = 180;
    std::memcpy(block + QV_SCSI_PT_TIMEOUT, &timeout, 2);
    block[QV_SCSI_PT_CDB_LENGTH] = 6;
    uint8_t* cdb = block + QV_SCSI_PT_CDB;
    cdb[0] = 0x12;
    if (pageCode != 0) {
        cdb[1] = 0x01;
        cdb[2] = pageCode == 0x84 ? 0x00 : pageCode;
    }
    cdb[4] = allocationLength;
    uint32_t length = allocationLength;
    std::memcpy(block + QV_SCSI_PT_DATA_LENGTH, &length, 4);
    uint32_t status = FireScsiCmd(sel->ctrlId, block, size);
    if (status == 0)
        std::memcpy(buffer, block + QV_SCSI_PT_HEADER, allocationLength);
    delete[] block;
    return status;
}

QV_PD_ENTRY* GetPdInfoByDeviceId(CQvITPDInfo* cache, uint16_t deviceId) {
    return findValid(cache, 0, [&](const QV_PD_ENTRY& e) { return e.DeviceId == deviceId; });
}

int32_t GetTargetIdByDeviceId(uint32_t ctrlId, uint16_t deviceId) {
    CQvITPDInfo* cache = cacheOf(ctrlId);
    QV_PD_ENTRY* entry = cache ? GetPdInfoByDeviceId(cache, deviceId) : nullptr;
    if (!entry)
        QvDebugLog(QV_DBG_CACHE, "GetTargetIdByDeviceId: no device %u", deviceId);
    return entry ? entry->targetId : -1;
}

int32_t GetPhysDiskNumByDeviceId(uint32_t ctrlId, uint16_t deviceId) {
    CQvITPDInfo* cache = cacheOf(ctrlId);
    QV_PD_ENTRY* entry = cache ? GetPdInfoByDeviceId(cache, deviceId) : nullptr;
    if (!entry)
        QvDebugLog(QV_DBG_CACHE, "GetPhysDiskNumByDeviceId: no device %u", deviceId);
    return entry ? entry->physDiskNum : -1;
}

QV_PD_ENTRY* GetDeviceByTargetIdInCache(CQvITPDInfo* cache, uint16_t targetId, uint8_t skipWait) {
    return findValid(cache, skipWait, [&](const QV_PD_ENTRY& e) { return e.targetId == targetId; });
}

QV_PD_ENTRY* GetDeviceByTargetId(uint32_t ctrlId, uint16_t targetId) {
    CQvITPDInfo* cache = cacheOf(ctrlId);
    QV_PD_ENTRY* entry = cache ? GetDeviceByTargetIdInCache(cache, targetId, 0) : nullptr;
    if (!entry)
        QvDebugLog(QV_DBG_CACHE, "GetDeviceByTargetId: no target %u", targetId);
    return entry;
}

int32_t GetDeviceIdByTargetId(uint32_t ctrlId, uint16_t targetId) {
    QV_PD_ENTRY* entry = GetDeviceByTargetId(ctrlId, targetId);
    return entry ? entry->DeviceId : -1;
}

QV_PD_ENTRY* GetPdInfoByDeviceHandle(CQvITPDInfo* cache, uint16_t handle) {
    return findAny(cache, [&](const QV_PD_ENTRY& e) { return e.DeviceHandle == handle; });
}

QV_PD_ENTRY* GetPdInfoByAltDeviceHandle(CQvITPDInfo* cache, uint16_t handle) {
    return findAny(cache, [&](const QV_PD_ENTRY& e) { return e.altDeviceHandle == handle; });
}

QV_PD_ENTRY* GetPdInfoBySasAddress(CQvITPDInfo* cache, uint64_t address, uint8_t skipWait) {
    return HbaCacheBySasAddress<ReadAccess>(cache, address, skipWait);
}

QV_PD_ENTRY* GetDeviceByEnclIndexSlot(CQvITPDInfo* cache, uint16_t enclIndex, uint8_t slot) {
    return findValid(cache, 0,
                     [&](const QV_PD_ENTRY& e) { return e.EnclIndex == enclIndex && e.slotNumber == slot; });
}

QV_PD_ENTRY* GetDeviceByPhysDiskNum(uint32_t ctrlId, uint8_t physDiskNum, uint16_t volumeTargetId) {
    CQvITPDInfo* cache = cacheOf(ctrlId);
    QV_PD_ENTRY* entry =
        cache ? findValid(cache, 0,
                          [&](const QV_PD_ENTRY& e) {
                              return e.physDiskNum == physDiskNum && e.VolumeTargetId == volumeTargetId;
                          })
              : nullptr;
    if (!entry)
        QvDebugLog(QV_DBG_CACHE, "GetDeviceByPhysDiskNum: no disk %u", physDiskNum);
    return entry;
}

QV_PD_ENTRY* GetDeviceByPartnerTargetId(CQvITPDInfo* cache, uint16_t partnerTargetId, uint8_t skipWait) {
    return findValid(cache, skipWait,
                     [&](const QV_PD_ENTRY& e) { return e.partnerTargetId == partnerTargetId; });
}

QV_PD_ENTRY* GetPdInfoForEventByTargetId(CQvITPDInfo* cache, uint16_t targetId) {
    ReadAccess access(0);
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        if (valid(cache->m_pdInfo[i]) && cache->m_pdInfo[i].targetId == targetId)
            return &cache->m_pdInfo[i];
    }
    for (uint32_t i = 0; i < cache->m_pdRmvdCount && i < QV_MAX_PD_ENTRIES; ++i) {
        if (cache->m_removed_pdInfo[i].targetId == targetId)
            return &cache->m_removed_pdInfo[i];
    }
    return nullptr;
}

QV_PD_ENTRY* GetPdInfoForEventByPartnerTargetId(CQvITPDInfo* cache, uint16_t partnerTargetId) {
    ReadAccess access(0);
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& e = cache->m_pdInfo[i];
        if (e.altDeviceHandle < 0xFFFF && e.partnerTargetId == partnerTargetId)
            return &cache->m_pdInfo[i];
    }
    for (uint32_t i = 0; i < cache->m_pdRmvdCount && i < QV_MAX_PD_ENTRIES; ++i) {
        if (cache->m_removed_pdInfo[i].partnerTargetId == partnerTargetId)
            return &cache->m_removed_pdInfo[i];
    }
    return nullptr;
}

QV_PD_ENTRY* GetFirstDevice(CQvITPDInfo* cache, uint8_t skipWait) {
    return findValid(cache, skipWait, [](const QV_PD_ENTRY&) { return true; });
}

QV_PD_ENTRY* GetNextDevice(CQvITPDInfo* cache, const QV_PD_ENTRY* entry, uint8_t skipWait) {
    if (!entry)
        return nullptr;
    ReadAccess access(skipWait);
    uint32_t limit = cache->m_count < QV_MAX_PD_ENTRIES ? cache->m_count : QV_MAX_PD_ENTRIES;
    uint32_t i = 0;
    // An entry of the cache itself (a walk's last step) is where the walk goes
    // on; any other is looked up by its device id.
    uintptr_t at = reinterpret_cast<uintptr_t>(entry),
              first = reinterpret_cast<uintptr_t>(&cache->m_pdInfo[0]);
    if (at >= first && at < reinterpret_cast<uintptr_t>(&cache->m_pdInfo[0] + limit) &&
        (at - first) % sizeof(QV_PD_ENTRY) == 0)
        i = static_cast<uint32_t>((at - first) / sizeof(QV_PD_ENTRY));
    else
        while (i < limit && cache->m_pdInfo[i].DeviceId != entry->DeviceId)
            ++i;
    for (++i; i < limit; ++i) {
        if (valid(cache->m_pdInfo[i]))
            return &cache->m_pdInfo[i];
    }
    return nullptr;
}

uint32_t GetDeviceCount(CQvITPDInfo* cache) {
    return HbaCacheDeviceCount<ReadAccess>(cache, false);
}

uint32_t GetDiskCount(CQvITPDInfo* cache) {
    return HbaCacheDeviceCount<ReadAccess>(cache, true);
}

uint16_t IsEnclosureIndexPresent(CQvITPDInfo* cache, uint8_t enclIndex) {
    uint32_t count = GetDeviceCount(cache);
    ReadAccess access(0);
    for (uint32_t i = 0; i < count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& e = cache->m_pdInfo[i];
        if (e.DeviceId == e.EnclDeviceId && e.EnclIndex == enclIndex)
            return enclIndex;
    }
    return 0;
}

bool CheckIfPdInRemovedList(CQvITPDInfo* cache, const QV_PD_ENTRY* entry, uint8_t skipWait,
                            uint16_t* position) {
    (void)skipWait;
    for (int k = 0; k < 2; ++k) {
        if (entry->sasAddr[k] == 0)
            continue;
        for (uint32_t i = 0; i < cache->m_pdRmvdCount && i < QV_MAX_PD_ENTRIES; ++i) {
            for (int j = 0; j < 2; ++j) {
                if (cache->m_removed_pdInfo[i].sasAddr[j] == entry->sasAddr[k]) {
                    *position = static_cast<uint16_t>(i);
                    return true;
                }
            }
        }
    }
    return false;
}

// Entries that find the removed list full are dropped: the list keeps the
// devices seen vanish first.
void SavePdInfo(CQvITPDInfo* cache) {
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        uint16_t position = 0;
        if (CheckIfPdInRemovedList(cache, &cache->m_pdInfo[i], 1, &position))
            cache->m_removed_pdInfo[position] = cache->m_pdInfo[i];
        else if (cache->m_pdRmvdCount < QV_MAX_PD_ENTRIES)
            cache->m_removed_pdInfo[cache->m_pdRmvdCount++] = cache->m_pdInfo[i];
    }
}

void CleanRemovedPdInfo(CQvITPDInfo* cache) {
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        uint16_t p = 0;
        if (!CheckIfPdInRemovedList(cache, &cache->m_pdInfo[i], 1, &p))
            continue;
        for (uint32_t j = p; j + 1 < cache->m_pdRmvdCount; ++j)
            cache->m_removed_pdInfo[j] = cache->m_removed_pdInfo[j + 1];
        QV_PD_ENTRY* last = &cache->m_removed_pdInfo[cache->m_pdRmvdCount - 1];
        std::memset(last, 0, sizeof(*last));
        last->DeviceId = last->DeviceHandle = last->altDeviceHandle = 0xFFFF;
        --cache->m_pdRmvdCount;
    }
}

uint32_t GetOOBStatus(QV_LIB_CMD_PARAM* plcp) {
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (input->dataTransferLength < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!input->pData)
        return QV_ERR_NULL_POINTER;
    uint32_t state = 0;
    std::memcpy(input->pData, &state, 4);
    if (gReturnStatus == QV_ERR_CTRL_RESET_OCCURRED)
        return 0;
    uint8_t* page = allocateZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_DEV_0));
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    devSel sel = nextAfter(plcp->ctrlId, HBA_WALK_FIRST);
    uint32_t status = GetSASDevicePage0(&sel, &page);
    // A first device whose handle cannot move a walk on is no device.
    if (status == 0 &&
        !HbaWalkMovesOn(HBA_WALK_FIRST, HbaGet16(page + offsetof(MPI2_CONFIG_PAGE_SAS_DEV_0, DevHandle))))
        status = HBA_WALK_END;
    delete[] page;
    if (status == QV_MPI_IOC_NOT_READY) {
        state = 11;
        status = 0;
    } else if (status == 0) {
        state = 12;
    }
    std::memcpy(input->pData, &state, 4);
    return status;
}
