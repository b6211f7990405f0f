// The enclosure list (the fixed list of 32 entries and the extended list
// sized to each enclosure's slots) and the controller and system health,
// built from the drive list, the adapter's configuration pages and each
// enclosure's SES pages.
#include <cstring>
#include <memory>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3CtrlInfo.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Enclosure.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kCtrlInfoSize = 2388;
const uint32_t kMfg7ConnectorInfo = 36; // ConnectorInfo[0] of Manufacturing Page 7
const uint32_t kMfg7ConnectorSize = 24;
const uint16_t kFlagChassisSlotValid = 0x0020;

template <typename T> std::unique_ptr<T> zeroed() {
    std::unique_ptr<T> value(new (std::nothrow) T);
    if (value)
        std::memset(static_cast<void*>(value.get()), 0, sizeof(T));
    return value;
}

uint32_t entriesOf(const HX_PD_LIST* list) {
    return list->count < HX_PD_LIST_MAX_ENTRIES ? list->count : HX_PD_LIST_MAX_ENTRIES;
}

bool isEnclosure(const HX_PD_ENTRY& e) {
    return e.deviceId == e.enclDeviceId;
}

// The enclosure type of the list: 2 SES, 3 SGPIO, 1 SAF-TE (by INQUIRY,
// addressed by the device's volume kind), 0.
uint8_t enclosureType(uint32_t ctrlId, const QV_PD_ENTRY& cached, uint8_t scsiDevType) {
    if (cached.enclType == 1)
        return 2;
    if (cached.enclType == 2)
        return 3;
    QV_PD_VOLUME_INFO volume;
    GetPDVolumeInfo(ctrlId, cached.targetId, &volume);
    bool member = volume.volumeKind != 0;
    uint8_t inquiry[96];
    if (FireSCSIInquiry(ctrlId, member ? cached.DeviceHandle : cached.targetId,
                        member ? QV_ADDR_RAID : QV_ADDR_TARGET, sizeof(inquiry), inquiry, 0) == 0 &&
        scsiDevType == 3 && std::memcmp(inquiry + 44, "SAF", 3) == 0)
        return 1;
    return 0;
}

// SAS Enclosure Page 0 of an enclosure handle.
uint32_t readEnclosurePage(uint32_t ctrlId, uint16_t enclIndex, MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0* out) {
    uint8_t* page = QvAllocZeroed(sizeof(*out));
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetSASEnclosurePage0(ctrlId, enclIndex, &page);
    if (status == 0)
        std::memcpy(out, page, sizeof(*out));
    else
        QvDebugLog("GetEnclListFunc: SAS Enclosure Page 0 failed 0x%x for handle %u\n", status, enclIndex);
    delete[] page;
    return status;
}

// Whether a connector name of Manufacturing Page 7 names the parent's
// connector (at most 4 bytes; a NUL of the page or a blank of the parent
// ends the name).
bool connectorMatches(const uint8_t* page, const uint8_t* parent) {
    if (page[0] == 0 || parent[0] == ' ' || page[0] != parent[0])
        return false;
    for (int i = 1; i < 4; ++i) {
        if (page[i] == parent[i])
            continue;
        return page[i] == 0 || parent[i] == ' ';
    }
    return true;
}

// The connector of the enclosure device's parent: ReceptacleID - 1, or 0.
uint32_t connectorOf(uint32_t ctrlId, uint16_t deviceHandle, uint8_t* connector) {
    *connector = 0;
    uint8_t* device = nullptr;
    uint32_t status = GetSASDevicePage0(ctrlId, deviceHandle, 2, &device);
    if (!device)
        return QV_ERR_MEMORY_ALLOC;
    if (status != 0) {
        delete[] device;
        return 0;
    }
    MPI2_CONFIG_PAGE_SAS_DEV_0 page;
    std::memcpy(&page, device, sizeof(page));
    status = GetSASDevicePage0(ctrlId, page.ParentDevHandle, 2, &device);
    std::memcpy(&page, device, sizeof(page));
    delete[] device;
    if (status != 0)
        return 0;
    uint8_t* mfg = nullptr;
    uint32_t length = 0;
    status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, 64, &mfg, &length);
    if (!mfg)
        return QV_ERR_MEMORY_ALLOC;
    if (status == 0) {
        uint32_t phys = mfg[32];
        for (uint32_t i = 0; i < phys; ++i) {
            uint32_t at = kMfg7ConnectorInfo + kMfg7ConnectorSize * i;
            if (at + kMfg7ConnectorSize > length)
                break;
            if (!connectorMatches(mfg + at + 4, page.ConnectorName))
                continue;
            uint8_t receptacle = mfg[at + 21];
            if (receptacle >= 1 && receptacle <= 8)
                *connector = static_cast<uint8_t>(receptacle - 1);
            break;
        }
    }
    delete[] mfg;
    return 0;
}

bool readCounts(uint32_t ctrlId, uint16_t deviceId, QV_ENCL_STATUS_HDR* counts) {
    std::unique_ptr<uint8_t[]> config(new (std::nothrow) uint8_t[QV_ENCL_CONFIG_SIZE]);
    if (!config || FireEnclConfig(ctrlId, deviceId, config.get()) != 0)
        return false;
    QvSesCounts(config.get(), counts);
    return true;
}

// Bit 0 (UNRECOV) of the Enclosure Status page's byte 1.
uint32_t readFault(uint32_t ctrlId, uint16_t deviceId, uint8_t* fault) {
    std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[QV_ENCL_PAGE_SIZE]);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetEnclosurePages(ctrlId, deviceId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE, page.get());
    if (status != 0) {
        QvDebugLog("GetEnclListFunc: GetEnclosurePages Failed for page code %d.  Encl Dev Id %d, rval 0x%X\n",
                   SES_PAGE_STATUS, deviceId, status);
        return status;
    }
    *fault = page[1] & 0x01;
    return 0;
}

bool cachedEntry(uint32_t ctrlId, uint16_t deviceId, QV_PD_ENTRY* copy) {
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    QV_PD_ENTRY* entry = cache ? GetPdInfoByDeviceId(cache, deviceId) : nullptr;
    if (!entry) {
        std::memset(copy, 0, sizeof(*copy));
        copy->reset();
        return false;
    }
    *copy = *entry;
    return true;
}

std::unique_ptr<HX_PD_LIST> readDriveList(uint32_t ctrlId, uint32_t* status) {
    std::unique_ptr<HX_PD_LIST> list = zeroed<HX_PD_LIST>();
    *status = list ? GetPDListIR(ctrlId, reinterpret_cast<uint8_t*>(list.get()), sizeof(*list))
                   : static_cast<uint32_t>(QV_ERR_MEMORY_ALLOC);
    return list;
}

// Counts the drives of the enclosure at drive-list entry `self` and stores
// each one whose slot is below `slots`.
template <typename Store>
uint32_t placeDrives(const HX_PD_LIST* drives, uint32_t n, uint32_t self, uint32_t slots, Store store) {
    const HX_PD_ENTRY& enclosure = drives->addr[self];
    uint32_t count = 0;
    for (uint32_t j = 0; j < n; ++j) {
        const HX_PD_ENTRY& drive = drives->addr[j];
        if (j == self || drive.enclDeviceId != enclosure.deviceId)
            continue;
        ++count;
        if (drive.slotNumber < slots)
            store(drive.slotNumber, drive.deviceId);
    }
    return count;
}

// The extended position: the chassis slot (kind 2) when the page says it is
// valid, else the enclosure level (kind 0).
uint32_t extendedPosition(uint32_t ctrlId, uint16_t enclIndex, QV_ENCL_INFO_EXT* e) {
    MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 page;
    uint32_t status = readEnclosurePage(ctrlId, enclIndex, &page);
    if (status == QV_ERR_MEMORY_ALLOC)
        return status;
    if (status != 0)
        return 0;
    if (page.Flags & kFlagChassisSlotValid) {
        e->position = page.ChassisSlot;
        e->positionKind = 2;
    } else {
        e->position = page.EnclosureLevel;
        e->positionKind = 0;
    }
    return 0;
}

} // namespace

uint32_t GetEnclListFunc(uint32_t ctrlId, HX_ENCL_LIST* list) {
    QvScope scope("GetEnclListFunc");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    if (!list)
        return QV_ERR_NULL_POINTER;
    std::memset(static_cast<void*>(list), 0, sizeof(*list));
    uint32_t status = 0;
    std::unique_ptr<HX_PD_LIST> drives = readDriveList(ctrlId, &status);
    if (status != 0)
        return status;
    uint32_t n = entriesOf(drives.get());
    for (uint32_t i = 0; i < n && list->count < HX_ENCL_LIST_MAX_ENTRIES; ++i) {
        const HX_PD_ENTRY& d = drives->addr[i];
        if (!isEnclosure(d))
            continue;
        HX_ENCL_INFO& e = list->encl[list->count];
        QV_PD_ENTRY cached;
        cachedEntry(ctrlId, d.deviceId, &cached);
        e.deviceId = d.deviceId;
        e.enclType = enclosureType(ctrlId, cached, d.scsiDevType);
        MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 page;
        status = readEnclosurePage(ctrlId, cached.EnclIndex, &page);
        if (status == QV_ERR_MEMORY_ALLOC)
            return status;
        if (status == 0)
            e.position = page.EnclosureLevel;
        status = connectorOf(ctrlId, cached.DeviceHandle, &e.connectorId);
        if (status != 0)
            return status;
        QV_ENCL_STATUS_HDR counts;
        if (readCounts(ctrlId, d.deviceId, &counts)) {
            e.slotCount = static_cast<uint8_t>(counts.slotCount);
            e.psCount = static_cast<uint8_t>(counts.psCount);
            e.fanCount = static_cast<uint8_t>(counts.fanCount);
            e.tempSensorCount = static_cast<uint8_t>(counts.tempSensorCount);
            e.alarmCount = static_cast<uint8_t>(counts.alarmCount);
            e.simCount = static_cast<uint8_t>(counts.simCount);
            for (uint16_t& word : e.slotDeviceId)
                word = HX_NO_DEVICE;
            e.pdCount = static_cast<uint8_t>(
                placeDrives(drives.get(), n, i, HX_ENCL_MAX_SLOTS,
                            [&](uint8_t slot, uint16_t deviceId) { e.slotDeviceId[slot] = deviceId; }));
        }
        status = readFault(ctrlId, d.deviceId, &e.faultFlag);
        if (status != 0)
            return status;
        ++list->count;
    }
    return 0;
}

uint32_t GetEnclListFuncExt(uint32_t ctrlId, QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEnclListFuncExt");
    if (!GetCtrl(ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint32_t status = 0;
    std::unique_ptr<HX_PD_LIST> drives = readDriveList(ctrlId, &status);
    if (status != 0)
        return status;
    uint32_t n = entriesOf(drives.get());
    // First pass: the size of every entry from the enclosure's slot count.
    std::unique_ptr<uint16_t[]> slotCounts(new (std::nothrow) uint16_t[HX_PD_LIST_MAX_ENTRIES]);
    if (!slotCounts)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t running = 0, enclosures = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const HX_PD_ENTRY& d = drives->addr[i];
        if (!isEnclosure(d))
            continue;
        QV_PD_ENTRY cached;
        cachedEntry(ctrlId, d.deviceId, &cached);
        uint8_t slots = GetEnclSlotCount(ctrlId, cached.EnclDeviceId);
        if (slots == 0)
            return QV_ERR_SLOT_COUNT;
        slotCounts[i] = slots;
        running += QV_ENCL_INFO_EXT_FIXED + 2u * slots;
        ++enclosures;
    }
    if (enclosures == 0) {
        std::memset(plcp->pData, 0, QV_ENCL_LIST_EXT_MIN_SIZE);
        return 0;
    }
    uint32_t totalSize = QV_ENCL_LIST_EXT_HDR_SIZE + running;
    std::unique_ptr<uint8_t[]> answer(new (std::nothrow) uint8_t[totalSize]);
    if (!answer)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(answer.get(), 0, totalSize);
    // Second pass: each entry within the room the first pass sized for it.
    uint32_t at = QV_ENCL_LIST_EXT_HDR_SIZE, count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const HX_PD_ENTRY& d = drives->addr[i];
        if (!isEnclosure(d))
            continue;
        uint32_t room = QV_ENCL_INFO_EXT_FIXED + 2u * slotCounts[i];
        QV_ENCL_INFO_EXT e;
        std::memset(&e, 0, sizeof(e));
        QV_PD_ENTRY cached;
        cachedEntry(ctrlId, d.deviceId, &cached);
        e.deviceId = d.deviceId;
        e.enclType = enclosureType(ctrlId, cached, d.scsiDevType);
        status = extendedPosition(ctrlId, cached.EnclIndex, &e);
        if (status == 0)
            status = connectorOf(ctrlId, cached.DeviceHandle, &e.connectorId);
        if (status != 0)
            return status;
        uint8_t* slotWords = answer.get() + at + QV_ENCL_INFO_EXT_FIXED;
        QV_ENCL_STATUS_HDR counts;
        if (readCounts(ctrlId, d.deviceId, &counts)) {
            // An enclosure that reports more slots now than at the first pass
            // keeps the room it was given.
            uint32_t slots = counts.slotCount < slotCounts[i] ? counts.slotCount : slotCounts[i];
            e.slotCount = static_cast<uint16_t>(slots);
            e.psCount = static_cast<uint8_t>(counts.psCount);
            e.fanCount = static_cast<uint8_t>(counts.fanCount);
            e.tempSensorCount = static_cast<uint8_t>(counts.tempSensorCount);
            e.alarmCount = static_cast<uint8_t>(counts.alarmCount);
            e.simCount = static_cast<uint8_t>(counts.simCount);
            e.entrySize = slots ? QV_ENCL_INFO_EXT_FIXED + 2 * slots : QV_ENCL_INFO_EXT_FIXED + 2;
            std::memset(slotWords, 0xFF, slots ? 2 * slots : 0);
            e.pdCount =
                static_cast<uint16_t>(placeDrives(drives.get(), n, i, slots, [&](uint8_t slot, uint16_t id) {
                    std::memcpy(slotWords + 2 * slot, &id, 2);
                }));
        }
        status = readFault(ctrlId, d.deviceId, &e.faultFlag);
        if (status != 0)
            return status;
        std::memcpy(answer.get() + at, &e, sizeof(e));
        ++count;
        at += room;
    }
    QV_ENCL_LIST_EXT_HDR header = {totalSize, count};
    std::memcpy(answer.get(), &header, sizeof(header));
    std::memcpy(plcp->pData, answer.get(), totalSize < plcp->dataSize ? totalSize : plcp->dataSize);
    return 0;
}

uint32_t GetEnclList(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEnclList");
    bool extended = plcp->cmdParam_1b[0] == 1;
    uint32_t needed = extended ? static_cast<uint32_t>(QV_ENCL_LIST_EXT_MIN_SIZE) : HX_ENCL_LIST_SIZE;
    if (plcp->dataSize < needed)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (extended)
        return GetEnclListFuncExt(plcp->ctrlId, plcp);
    return GetEnclListFunc(plcp->ctrlId, static_cast<HX_ENCL_LIST*>(plcp->pData));
}

uint32_t GetCtrlHealthwithId(uint32_t ctrlId, QV_CTRL_HEALTH_S* health) {
    QvScope scope("GetCtrlHealth");
    if (!health)
        return QV_ERR_NULL_POINTER;
    std::memset(static_cast<void*>(health), 0, sizeof(*health));
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        QvDebugLog("GetCtrlInfoFunc: pCtrl is NULL, ctrlId %d\n", ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[kCtrlInfoSize]);
    if (!info)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(info.get(), 0, kCtrlInfoSize);
    uint32_t status = GetCtrlInfoFunc(ctrlId, info.get());
    if (status == 0) {
        uint16_t present = QvGet16(info.get() + 1472);
        health->ldDegraded = QvGet16(info.get() + 1474);
        health->ldOffline = QvGet16(info.get() + 1476);
        health->ldOptimal = static_cast<uint16_t>(present - health->ldDegraded - health->ldOffline);
        health->pdPredictiveFailure = QvGet16(info.get() + 1482);
        health->pdFailed = QvGet16(info.get() + 1484);
        health->memoryUncorrectable = QvGet16(info.get() + 1494);
    } else {
        QvDebugLog("GetCtrlHealth: GetCtrlInfoFunc failed 0x%x\n", status);
    }
    // Disks that are not incompatible (1) or offline (2) in their volume.
    WaitAndGetReadAccess(0);
    CQvIRPDInfo& cache = ctrl->pdInfo;
    for (uint32_t i = 0; i < cache.m_count && i < QV_MAX_PD_ENTRIES; ++i) {
        const QV_PD_ENTRY& e = cache.m_pdInfo[i];
        if (e.DeviceHandle != 0xFFFF && e.scsiDevType == 0 && e.physDiskState != 1 && e.physDiskState != 2)
            ++health->pdUsable;
    }
    ReleaseReadAccess();
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[QV_ENCL_PAGE_SIZE]);
    std::unique_ptr<HX_ENCL_LIST> list = zeroed<HX_ENCL_LIST>();
    if (!block || !list)
        return QV_ERR_MEMORY_ALLOC;
    status = GetEnclListFunc(ctrlId, list.get());
    if (status != 0) {
        QvDebugLog("GetCtrlHealth: GetEnclListFunc failed 0x%x\n", status);
        return 0;
    }
    uint32_t enclosures = list->count < QV_CTRL_HEALTH_MAX_ENCL ? list->count : QV_CTRL_HEALTH_MAX_ENCL;
    for (uint32_t j = 0; j < enclosures; ++j) {
        const HX_ENCL_INFO& e = list->encl[j];
        QV_ENCL_HEALTH& out = health->encl[j];
        std::memset(block.get(), 0, QV_ENCL_PAGE_SIZE);
        status = GetEnclStatusFunc(ctrlId, e.deviceId, QV_ENCL_PAGE_SIZE, block.get());
        QV_ENCL_STATUS_HDR h;
        std::memcpy(&h, block.get(), sizeof(h));
        if (status == 0 && h.size <= QV_ENCL_PAGE_SIZE) {
            const uint8_t* entries = block.get() + QV_ENCL_STATUS_HDR_SIZE;
            auto tally = [&](uint16_t* counters, uint32_t first, uint32_t count) {
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t code = QvGet32(entries + QV_ENCL_ENTRY_SIZE * (first + i) + 4);
                    if (code >= 1 && code <= 7)
                        ++counters[code - 1];
                }
            };
            uint32_t first = h.slotCount;
            tally(out.powerSupply, first, h.psCount);
            first += h.psCount;
            tally(out.fan, first, h.fanCount);
            first += h.fanCount;
            tally(out.tempSensor, first, h.tempSensorCount);
            first += h.tempSensorCount + h.alarmCount;
            tally(out.sim, first, h.simCount);
        } else {
            QvDebugLog(
                "GetCtrlHealth: GetEnclStatusFunc failed. Encl deviceId %d may be turned off, rval 0x%x\n",
                e.deviceId, status);
            out.powerSupply[5] = e.psCount;
            out.fan[5] = e.fanCount;
            out.tempSensor[5] = e.tempSensorCount;
            out.sim[5] = e.simCount;
        }
        ++health->enclCount;
    }
    return 0;
}

uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetCtrlHealth");
    if (plcp->dataSize < QV_CTRL_HEALTH_SIZE) {
        QvDebugLog("GetCtrlHealth: Error: dataSize (%d) < QV_CTRL_HEALTH_S (%d)\n", plcp->dataSize,
                   QV_CTRL_HEALTH_SIZE);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, QV_CTRL_HEALTH_SIZE);
    return GetCtrlHealthwithId(plcp->ctrlId, static_cast<QV_CTRL_HEALTH_S*>(plcp->pData));
}

uint32_t GetSystemHealth(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetSystemHealth");
    if (plcp->dataSize < QV_SYSTEM_HEALTH_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_SYSTEM_HEALTH_S* out = static_cast<QV_SYSTEM_HEALTH_S*>(plcp->pData);
    std::memset(static_cast<void*>(out), 0, sizeof(*out));
    uint32_t status = 0;
    for (uint32_t i = 0; i < QV_MAX_CONTROLLERS && out->count < gQVSystemIR.ctrlCount; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(i);
        if (!ctrl)
            continue;
        // Controller commands run under the controller's lock.
        if (QVAcquireMutex(&ctrl->lock) != 0)
            continue;
        status = GetCtrlHealthwithId(ctrl->ctrlId, &out->ctrl[i]);
        QVReleaseMutex(&ctrl->lock);
        if (status != 0)
            QvDebugLog("GetSystemHealth: GetCtrlHealth failed, rval:0x%x\n", status);
        ++out->count;
    }
    return status;
}

} // namespace __VEK_PELLIX_IR3__
