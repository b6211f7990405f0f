#include "hbalib/port/HbaEnclosureList.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "hbalib/port/HbaLogLine.h"
#include "hbalib/port/HbaScope.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace {

const uint32_t kCtrlInfoSize = 2388;
const uint32_t kMfg7ConnectorInfo = 36; // ConnectorInfo[0] of Manufacturing Page 7
const uint32_t kMfg7ConnectorSize = 24;
const uint32_t kOemrdWaitMs = 5000;

enum : uint16_t {
    kFlagChassisSlotValid = 0x0020,
    kFlagOemrdCollecting = 0x0040,
    kFlagOemrdValid = 0x0080,
};

template <typename T> std::unique_ptr<T> zeroed() {
    std::unique_ptr<T> value(new (std::nothrow) T);
    if (value)
        std::memset(static_cast<void*>(value.get()), 0, sizeof(T));
    return value;
}

// The drive-list entries, bounded by the count and by the list's room.
uint32_t entriesOf(const HX_PD_LIST* list) {
    return list->count < HX_PD_LIST_MAX_ENTRIES ? list->count : HX_PD_LIST_MAX_ENTRIES;
}

bool isEnclosure(const HX_PD_ENTRY& e) {
    return e.deviceId == e.enclDeviceId;
}

// The enclosure type of the list: 2 SES, 3 SGPIO, 1 SAF-TE (by INQUIRY), 0.
uint8_t enclosureType(const HbaEnclListKind& lib, uint32_t ctrlId, const HbaEnclDevice& cached,
                      uint8_t scsiDevType) {
    if (cached.enclType == 1)
        return 2;
    if (cached.enclType == 2)
        return 3;
    uint8_t inquiry[96];
    if (lib.inquiry(ctrlId, cached, inquiry, sizeof(inquiry)) == 0 && scsiDevType == 3 &&
        std::memcmp(inquiry + 44, "SAF", 3) == 0)
        return 1;
    return 0;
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
uint32_t connectorOf(const HbaEnclListKind& lib, uint32_t ctrlId, uint16_t deviceHandle, uint8_t* connector) {
    *connector = 0;
    MPI2_CONFIG_PAGE_SAS_DEV_0 page;
    uint32_t status = lib.devicePage0(ctrlId, deviceHandle, &page);
    if (status == HBA_ERR_MEMORY)
        return status;
    if (status != 0 || lib.devicePage0(ctrlId, page.ParentDevHandle, &page) != 0)
        return 0;
    uint8_t* raw = nullptr;
    uint32_t length = 0;
    status = lib.manufacturing7(ctrlId, &raw, &length);
    std::unique_ptr<uint8_t[]> mfg(raw);
    if (!mfg)
        return HBA_ERR_MEMORY;
    if (status != 0)
        return 0;
    uint32_t phys = mfg[32];
    for (uint32_t i = 0; i < phys; ++i) {
        uint32_t at = kMfg7ConnectorInfo + kMfg7ConnectorSize * i;
        if (at + kMfg7ConnectorSize > length)
            break;
        if (!connectorMatches(mfg.get() + at + 4, page.ConnectorName))
            continue;
        uint8_t receptacle = mfg[at + 21];
        if (receptacle >= 1 && receptacle <= 8)
            *connector = static_cast<uint8_t>(receptacle - 1);
        break;
    }
    return 0;
}

bool readCounts(const HbaEnclListKind& lib, uint32_t ctrlId, uint16_t deviceId, QV_ENCL_STATUS_HDR* counts) {
    std::unique_ptr<uint8_t[]> config(new (std::nothrow) uint8_t[QV_ENCL_CONFIG_SIZE]);
    if (!config || HbaEnclFireConfig(lib.encl(), ctrlId, deviceId, config.get()) != 0)
        return false;
    QvSesCounts(config.get(), counts);
    return true;
}

// Bit 0 (UNRECOV) of the Enclosure Status page's byte 1.
uint32_t readFault(const HbaEnclListKind& lib, uint32_t ctrlId, uint16_t deviceId, uint8_t* fault) {
    std::unique_ptr<uint8_t[]> page(new (std::nothrow) uint8_t[QV_ENCL_PAGE_SIZE]);
    if (!page)
        return HBA_ERR_MEMORY;
    uint32_t status = HbaEnclGetPages(lib.encl(), ctrlId, deviceId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE,
                                      page.get(), nullptr);
    if (status != 0) {
        HbaLogLineTo(
            lib.encl(),
            "GetEnclListFunc: GetEnclosurePages Failed for page code %d.  Encl Dev Id %d, rval 0x%X\n",
            SES_PAGE_STATUS, deviceId, status);
        return status;
    }
    *fault = page[1] & 0x01;
    return 0;
}

std::unique_ptr<HX_PD_LIST> readDriveList(const HbaEnclListKind& lib, uint32_t ctrlId, uint32_t* status) {
    std::unique_ptr<HX_PD_LIST> list = zeroed<HX_PD_LIST>();
    *status = list ? lib.driveList(ctrlId, list.get()) : static_cast<uint32_t>(HBA_ERR_MEMORY);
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
// valid; else, where the library reads it, the OEM value (the enclosure
// level while the adapter still collects it after a wait); else the
// enclosure level (kind 0).
uint32_t extendedPosition(const HbaEnclListKind& lib, uint32_t ctrlId, uint16_t enclIndex,
                          QV_ENCL_INFO_EXT* e) {
    MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 page;
    uint8_t oemrd = 0;
    uint32_t status = lib.enclosurePage0(ctrlId, enclIndex, &page, &oemrd);
    if (status == HBA_ERR_MEMORY)
        return status;
    if (status != 0)
        return 0;
    if (page.Flags & kFlagChassisSlotValid) {
        e->position = page.ChassisSlot;
        e->positionKind = 2;
        return 0;
    }
    if (lib.oemrdPosition() && (page.Flags & kFlagOemrdValid)) {
        if (page.Flags & kFlagOemrdCollecting) {
            lib.sleepMs(kOemrdWaitMs);
            status = lib.enclosurePage0(ctrlId, enclIndex, &page, &oemrd);
            if (status == HBA_ERR_MEMORY)
                return status;
            if (status == 0)
                e->position = (page.Flags & kFlagOemrdCollecting) ? page.EnclosureLevel : oemrd;
        } else {
            e->position = oemrd;
        }
        e->enclType = 2;
        e->positionKind = 0;
        return 0;
    }
    e->position = page.EnclosureLevel;
    e->positionKind = 0;
    return 0;
}

// The fixed list of 32 entries.
uint32_t enclList(const HbaEnclListKind& lib, uint32_t ctrlId, HX_ENCL_LIST* list) {
    HbaScope scope(lib.encl().kind(), "GetEnclListFunc");
    if (!lib.controllerPresent(ctrlId))
        return QV_ERR_INVALID_CTRL;
    if (!list)
        return QV_ERR_NULL_POINTER;
    std::memset(static_cast<void*>(list), 0, sizeof(*list));
    uint32_t status = 0;
    std::unique_ptr<HX_PD_LIST> drives = readDriveList(lib, ctrlId, &status);
    if (status != 0)
        return status;
    uint32_t n = entriesOf(drives.get());
    for (uint32_t i = 0; i < n && list->count < HX_ENCL_LIST_MAX_ENTRIES; ++i) {
        const HX_PD_ENTRY& d = drives->addr[i];
        if (!isEnclosure(d))
            continue;
        HX_ENCL_INFO& e = list->encl[list->count];
        HbaEnclDevice cached;
        lib.cachedDevice(ctrlId, d.deviceId, &cached);
        e.deviceId = d.deviceId;
        e.enclType = enclosureType(lib, ctrlId, cached, d.scsiDevType);
        MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 page;
        uint8_t oemrd = 0;
        status = lib.enclosurePage0(ctrlId, cached.enclIndex, &page, &oemrd);
        if (status == HBA_ERR_MEMORY)
            return status;
        if (status == 0)
            e.position = page.EnclosureLevel;
        status = connectorOf(lib, ctrlId, cached.deviceHandle, &e.connectorId);
        if (status != 0)
            return status;
        QV_ENCL_STATUS_HDR counts;
        if (readCounts(lib, ctrlId, d.deviceId, &counts)) {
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
        status = readFault(lib, ctrlId, d.deviceId, &e.faultFlag);
        if (status != 0)
            return status;
        ++list->count;
    }
    return 0;
}

// The extended list: a first pass sizes every entry by its slot count.
uint32_t enclListExt(const HbaEnclListKind& lib, uint32_t ctrlId, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(lib.encl().kind(), "GetEnclListFuncExt");
    if (!lib.controllerPresent(ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint32_t status = 0;
    std::unique_ptr<HX_PD_LIST> drives = readDriveList(lib, ctrlId, &status);
    if (status != 0)
        return status;
    uint32_t n = entriesOf(drives.get());
    // First pass: the size of every entry from the enclosure's slot count.
    std::unique_ptr<uint16_t[]> slotCounts(new (std::nothrow) uint16_t[HX_PD_LIST_MAX_ENTRIES]);
    if (!slotCounts)
        return HBA_ERR_MEMORY;
    uint32_t running = 0, enclosures = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const HX_PD_ENTRY& d = drives->addr[i];
        if (!isEnclosure(d))
            continue;
        HbaEnclDevice cached;
        lib.cachedDevice(ctrlId, d.deviceId, &cached);
        uint8_t slots = HbaEnclSlotCount(lib.encl(), ctrlId, cached.enclDeviceId);
        if (slots == 0)
            return HBA_ERR_SLOT_COUNT;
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
        return HBA_ERR_MEMORY;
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
        HbaEnclDevice cached;
        lib.cachedDevice(ctrlId, d.deviceId, &cached);
        e.deviceId = d.deviceId;
        e.enclType = enclosureType(lib, ctrlId, cached, d.scsiDevType);
        status = extendedPosition(lib, ctrlId, cached.enclIndex, &e);
        if (status == 0)
            status = connectorOf(lib, ctrlId, cached.deviceHandle, &e.connectorId);
        if (status != 0)
            return status;
        uint8_t* slotWords = answer.get() + at + QV_ENCL_INFO_EXT_FIXED;
        QV_ENCL_STATUS_HDR counts;
        if (readCounts(lib, ctrlId, d.deviceId, &counts)) {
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
            std::memset(slotWords, 0xFF, slots ? 2 * slots : (lib.markEmptySlotWord() ? 2 : 0));
            e.pdCount =
                static_cast<uint16_t>(placeDrives(drives.get(), n, i, slots, [&](uint8_t slot, uint16_t id) {
                    std::memcpy(slotWords + 2 * slot, &id, 2);
                }));
        }
        status = readFault(lib, ctrlId, d.deviceId, &e.faultFlag);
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

uint32_t ctrlHealth(const HbaEnclListKind& lib, uint32_t ctrlId, QV_CTRL_HEALTH_S* health) {
    const HbaEnclKind& encl = lib.encl();
    HbaScope scope(encl.kind(), "GetCtrlHealth");
    if (!health)
        return QV_ERR_NULL_POINTER;
    std::memset(static_cast<void*>(health), 0, sizeof(*health));
    if (!lib.controllerPresent(ctrlId)) {
        HbaLogLineTo(encl, "GetCtrlInfoFunc: pCtrl is NULL, ctrlId %d\n", ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    std::unique_ptr<uint8_t[]> info(new (std::nothrow) uint8_t[kCtrlInfoSize]);
    if (!info)
        return HBA_ERR_MEMORY;
    std::memset(info.get(), 0, kCtrlInfoSize);
    uint32_t status = lib.ctrlInfo(ctrlId, info.get());
    if (status == 0) {
        uint16_t present = loadLe16(info.get() + 1472);
        health->ldDegraded = loadLe16(info.get() + 1474);
        health->ldOffline = loadLe16(info.get() + 1476);
        health->ldOptimal = static_cast<uint16_t>(present - health->ldDegraded - health->ldOffline);
        health->pdPredictiveFailure = loadLe16(info.get() + 1482);
        health->pdFailed = loadLe16(info.get() + 1484);
        health->memoryUncorrectable = loadLe16(info.get() + 1494);
    } else {
        HbaLogLineTo(encl, "GetCtrlHealth: GetCtrlInfoFunc failed 0x%x\n", status);
    }
    health->pdUsable = lib.usableDisks(ctrlId);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[QV_ENCL_PAGE_SIZE]);
    std::unique_ptr<HX_ENCL_LIST> list = zeroed<HX_ENCL_LIST>();
    if (!block || !list)
        return HBA_ERR_MEMORY;
    status = enclList(lib, ctrlId, list.get());
    if (status != 0) {
        HbaLogLineTo(encl, "GetCtrlHealth: GetEnclListFunc failed 0x%x\n", status);
        return 0;
    }
    uint32_t enclosures = list->count < QV_CTRL_HEALTH_MAX_ENCL ? list->count : QV_CTRL_HEALTH_MAX_ENCL;
    for (uint32_t j = 0; j < enclosures; ++j) {
        const HX_ENCL_INFO& e = list->encl[j];
        QV_ENCL_HEALTH& out = health->encl[j];
        std::memset(block.get(), 0, QV_ENCL_PAGE_SIZE);
        status = HbaEnclStatusBlock(encl, false, ctrlId, e.deviceId, QV_ENCL_PAGE_SIZE, block.get());
        QV_ENCL_STATUS_HDR h;
        std::memcpy(&h, block.get(), sizeof(h));
        if (status == 0 && h.size <= QV_ENCL_PAGE_SIZE) {
            const uint8_t* entries = block.get() + QV_ENCL_STATUS_HDR_SIZE;
            // Each element's status code 1..7 counts in its counter.
            auto tally = [&](uint16_t* counters, uint32_t first, uint32_t count) {
                for (uint32_t i = 0; i < count; ++i) {
                    uint32_t code = loadLe32(entries + QV_ENCL_ENTRY_SIZE * (first + i) + 4);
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
            HbaLogLineTo(
                encl,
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

} // namespace

uint32_t HbaEnclListCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(lib.encl().kind(), "GetEnclList");
    bool extended = plcp->cmdParam_1b[0] == 1;
    uint32_t needed = extended ? static_cast<uint32_t>(QV_ENCL_LIST_EXT_MIN_SIZE) : HX_ENCL_LIST_SIZE;
    if (plcp->dataSize < needed)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (extended)
        return enclListExt(lib, plcp->ctrlId, plcp);
    return enclList(lib, plcp->ctrlId, static_cast<HX_ENCL_LIST*>(plcp->pData));
}

uint32_t HbaCtrlHealthCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(lib.encl().kind(), "GetCtrlHealth");
    if (plcp->dataSize < QV_CTRL_HEALTH_SIZE) {
        HbaLogLineTo(lib.encl(), "GetCtrlHealth: Error: dataSize (%d) < QV_CTRL_HEALTH_S (%d)\n",
                     plcp->dataSize, QV_CTRL_HEALTH_SIZE);
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    std::memset(plcp->pData, 0, QV_CTRL_HEALTH_SIZE);
    return ctrlHealth(lib, plcp->ctrlId, static_cast<QV_CTRL_HEALTH_S*>(plcp->pData));
}

uint32_t HbaSystemHealthCommand(const HbaEnclListKind& lib, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(lib.encl().kind(), "GetSystemHealth");
    if (plcp->dataSize < QV_SYSTEM_HEALTH_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_SYSTEM_HEALTH_S* out = static_cast<QV_SYSTEM_HEALTH_S*>(plcp->pData);
    std::memset(static_cast<void*>(out), 0, sizeof(*out));
    const uint32_t slots = sizeof(out->ctrl) / sizeof(out->ctrl[0]);
    uint32_t status = 0;
    for (uint32_t i = 0; i < slots && out->count < lib.controllerCount(); ++i) {
        // A slot without a controller (after exit, or a removed one) is skipped.
        uint32_t ctrlId = 0;
        void* held = nullptr;
        if (!lib.takeSlot(i, &ctrlId, &held))
            continue;
        status = ctrlHealth(lib, ctrlId, &out->ctrl[i]);
        lib.releaseSlot(held);
        if (status != 0)
            HbaLogLineTo(lib.encl(), "GetSystemHealth: GetCtrlHealth failed, rval:0x%x\n", status);
        ++out->count;
    }
    return status;
}
