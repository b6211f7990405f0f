#include "firmware/config/ExtEnclList.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "firmware/records/HxLists.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace {

enum : uint32_t { kPdInfoSize = 512, kPdInfoPartnerId = 366 };

void fromStandard(const HX_ENCL_INFO& entry, ExtEnclRecord* record) {
    memset(record, 0, sizeof(*record));
    record->deviceId = entry.deviceId;
    record->slotCount = entry.slotCount;
    record->psCount = entry.psCount;
    record->fanCount = entry.fanCount;
    record->tempSensorCount = entry.tempSensorCount;
    record->alarmCount = entry.alarmCount;
    record->SIMCount = entry.simCount;
    record->faultFlag = entry.faultFlag;
    record->enclType = entry.enclType;
    record->attributes = entry.attributes;
    record->position = entry.position;
    record->connectorIndex = entry.connectorId;
    record->pdCount = entry.pdCount;
}

// The extended entry at `at` of the list; the caller has checked that the
// entry's length covers its fields.
void fromExtended(ByteReader& list, size_t at, ExtEnclRecord* record) {
    memset(record, 0, sizeof(*record));
    record->deviceId = list.u16(at + kExtEnclDeviceId);
    record->slotCount = list.u16(at + kExtEnclSlotCount);
    record->psCount = list.u8(at + kExtEnclPsCount);
    record->fanCount = list.u8(at + kExtEnclFanCount);
    record->tempSensorCount = list.u8(at + kExtEnclTsCount);
    record->alarmCount = list.u8(at + kExtEnclAlarmCount);
    record->SIMCount = list.u8(at + kExtEnclSimCount);
    record->faultFlag = list.u8(at + kExtEnclFault);
    record->enclType = list.u8(at + kExtEnclKind);
    record->attributes = list.u8(at + kExtEnclAttributes);
    record->position = list.u8(at + kExtEnclPosition);
    record->connectorIndex = list.u8(at + kExtEnclConnector);
    record->attachCode = list.u8(at + kExtEnclType);
    record->pdCount = list.u16(at + kExtEnclPdCount);
}

bool managerAndAdapter(Controller* controller, RaidManager** manager, Adapter** adapter) {
    *manager = RaidManager::getInstance(controller);
    *adapter = nullptr;
    return *manager && (*manager)->getAdapter(adapter) == 0 && *adapter;
}

} // namespace

ExtEnclList* ExtEnclList::getInstance(Controller* controller) {
    static std::unique_ptr<ExtEnclList> instance;
    if (!instance)
        instance.reset(new (std::nothrow) ExtEnclList(controller));
    return instance.get();
}

ExtEnclList* ExtEnclList::create(Controller* controller) {
    return new (std::nothrow) ExtEnclList(controller);
}

ExtEnclList::ExtEnclList(Controller* controller)
    : controller(controller), extractedCount(0), loadedCount(0), extended(0), allHealthy(1),
      extracted(nullptr), loaded(nullptr) {}

ExtEnclList::~ExtEnclList() {
    delete[] extracted;
    delete[] loaded;
}

bool ExtEnclList::readEntries(Controller* ctrl, bool zeroStandard, ExtEnclRecord** records, uint32_t* count) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!managerAndAdapter(ctrl, &manager, &adapter))
        return false;
    extended = adapter->isSupportEnclExt() ? 1 : 0;
    *records = nullptr;
    *count = 0;
    if (!extended) {
        HX_ENCL_LIST* list =
            reinterpret_cast<HX_ENCL_LIST*>(new (std::nothrow) uint8_t[sizeof(HX_ENCL_LIST)]);
        if (!list)
            return false;
        if (zeroStandard)
            memset(list, 0, sizeof(HX_ENCL_LIST));
        if (manager->getEnclListInfo(list) != 0) {
            delete[] reinterpret_cast<uint8_t*>(list);
            return false;
        }
        uint32_t n = list->count > kHxEnclListMaxEntries ? kHxEnclListMaxEntries : list->count;
        ExtEnclRecord* out = new (std::nothrow) ExtEnclRecord[n ? n : 1];
        if (!out) {
            delete[] reinterpret_cast<uint8_t*>(list);
            return false;
        }
        for (uint32_t i = 0; i < n; ++i)
            fromStandard(list->encl[i], &out[i]);
        delete[] reinterpret_cast<uint8_t*>(list);
        *records = out;
        *count = n;
        return true;
    }
    void* raw = nullptr;
    if (manager->getHxExtEnclList(&raw) != 0 || !raw)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(raw);
    // The list was read with its header's length and 8 bytes more.
    uint32_t total = ByteReader(bytes, 8).u32(0) + 8;
    ByteReader list(bytes, total);
    uint32_t n = list.u8(4); // the low byte of the count
    ExtEnclRecord* out = new (std::nothrow) ExtEnclRecord[n ? n : 1];
    if (!out) {
        delete[] static_cast<uint8_t*>(raw);
        return false;
    }
    uint32_t offset = 8;
    uint32_t taken = 0;
    for (; taken < n; ++taken) {
        if (offset + 4 > total)
            break;
        uint32_t length = list.u32(offset);
        // An entry too short for its fields, or running past the list, ends the walk.
        if (length < kHxExtEnclEntryMinLength || length > total - offset) {
            debugLog(1, "ExtEnclList: extended entry %u malformed (length %u at %u of %u)", taken, length,
                     offset, total);
            break;
        }
        fromExtended(list, offset, &out[taken]);
        offset += length;
    }
    delete[] static_cast<uint8_t*>(raw);
    *records = out;
    *count = taken;
    return true;
}

void ExtEnclList::fill(ExtEnclRecord* records, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].faultFlag)
            allHealthy = 0;
    }
}

int32_t ExtEnclList::loadEnclosureList(Controller* ctrl) {
    DebugScope scope("ExtEnclList::loadEnclosureList");
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!managerAndAdapter(ctrl, &manager, &adapter))
        return -1;
    if (adapter->isSupportEnclExt())
        return loadExtEnclosureList(ctrl);
    ExtEnclRecord* records = nullptr;
    uint32_t count = 0;
    bool ok = readEntries(ctrl, false, &records, &count);
    delete[] loaded;
    loaded = ok ? records : nullptr;
    loadedCount = ok ? static_cast<uint8_t>(count) : 0;
    if (!ok)
        return -1;
    fill(loaded, loadedCount);
    return 0;
}

int32_t ExtEnclList::loadExtEnclosureList(Controller* ctrl) {
    DebugScope scope("ExtEnclList::loadExtEnclosureList");
    ExtEnclRecord* records = nullptr;
    uint32_t count = 0;
    bool ok = readEntries(ctrl, false, &records, &count);
    delete[] loaded;
    loaded = ok ? records : nullptr;
    loadedCount = ok ? static_cast<uint8_t>(count) : 0;
    if (!ok)
        return -1;
    fill(loaded, loadedCount);
    return 0;
}

int32_t ExtEnclList::extractEnclosureList(Controller* ctrl, uint8_t keepAll) {
    DebugScope scope("ExtEnclList::extractEnclosureList");
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!managerAndAdapter(ctrl, &manager, &adapter))
        return -1;
    uint8_t partnerSupported = 0;
    if (adapter->isEnclPartnerDevIdSupported(&partnerSupported) != 0)
        return -1;
    ExtEnclRecord* records = nullptr;
    uint32_t count = 0;
    if (!readEntries(ctrl, true, &records, &count)) {
        delete[] extracted;
        extracted = nullptr;
        extractedCount = 0;
        return -1;
    }
    uint8_t* info = new (std::nothrow) uint8_t[kPdInfoSize];
    for (uint32_t i = 0; info && i < count; ++i) {
        if (records[i].deviceId == 0xFFFF)
            continue;
        // A drive-information read that fails counts as no partner.
        if (manager->getEnclPDInfo(records[i].deviceId, info) != 0)
            continue;
        uint16_t partner = ByteReader(info, kPdInfoSize).u16(kPdInfoPartnerId);
        if (keepAll == 1 || partner == 0xFFFF || !partnerSupported)
            continue;
        for (uint32_t j = i + 1; j < count; ++j) {
            if (records[j].deviceId != partner)
                continue;
            uint32_t drop;
            if (records[i].connectorIndex != records[j].connectorIndex)
                drop = records[i].connectorIndex > records[j].connectorIndex ? i : j;
            else
                drop = records[i].position < records[j].position ? j : i;
            records[drop].deviceId = 0xFFFF;
            break;
        }
    }
    delete[] info;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].deviceId != 0xFFFF)
            ++kept;
    }
    ExtEnclRecord* out = new (std::nothrow) ExtEnclRecord[kept ? kept : 1];
    delete[] extracted;
    extracted = out;
    extractedCount = 0;
    if (!out) {
        delete[] records;
        return -1;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (records[i].deviceId != 0xFFFF)
            out[extractedCount++] = records[i];
    }
    fill(extracted, extractedCount);
    delete[] records;
    return 0;
}

int32_t ExtEnclList::getExtractedDeviceId(uint8_t index, uint16_t* deviceId) {
    *deviceId = extracted[index].deviceId;
    return 0;
}

int32_t ExtEnclList::getExtractedConnectorId(uint8_t index, uint16_t* connectorId) {
    *connectorId = extracted[index].connectorIndex;
    return 0;
}

int32_t ExtEnclList::getExtractedKind(uint8_t index, uint16_t* kind) {
    *kind = extracted[index].enclType;
    return 0;
}

uint8_t ExtEnclList::isExtractedFaulty(uint8_t index) {
    return extracted[index].faultFlag ? 1 : 0;
}

int32_t ExtEnclList::getExtractedRecord(uint8_t index, ExtEnclRecord** record) {
    *record = &extracted[index];
    return 0;
}

int32_t ExtEnclList::getEnclDeviceId(uint8_t index, uint16_t* deviceId) {
    *deviceId = loaded[index].deviceId;
    return 0;
}

int32_t ExtEnclList::getEnclRecord(uint8_t index, ExtEnclRecord** record) {
    *record = &loaded[index];
    return 0;
}
