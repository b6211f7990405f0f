#include "hbalib/port/HbaLibEvents.h"

#include <cstring>

#include "hbalib/port/HbaEventTable.h"

namespace {

enum : uint16_t { kLocaleDrive = 0x02, kLocaleEnclosure = 0x04 };
enum : uint8_t { kArgDrive = 10, kArgEnclosure = 23 };

void fillHeader(uint32_t* seqCounter, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                uint16_t locale, uint8_t argType) {
    record->seqNum = (*seqCounter)++;
    record->timeStamp = GetEventTimeNow();
    record->code = code;
    record->eventClass = eventClass;
    record->locale = locale;
    record->argType = argType;
}

void putU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

} // namespace

HX_EVT_DETAIL* HbaNextLibEvent(HX_EVT_DETAIL* row, uint32_t* count) {
    if (*count >= HBA_MAX_LIB_EVENTS)
        return nullptr;
    HX_EVT_DETAIL* record = &row[(*count)++];
    std::memset(record, 0, sizeof(*record));
    return record;
}

void HbaCopyLibEventRow(std::mutex& lock, const HX_EVT_DETAIL* row, const uint32_t* count,
                        const uint32_t* seqCounter, HbaLibEventRow* out) {
    std::lock_guard<std::mutex> guard(lock);
    out->count = *count < HBA_MAX_LIB_EVENTS ? *count : HBA_MAX_LIB_EVENTS;
    out->nextSeq = *seqCounter;
    std::memcpy(static_cast<void*>(out->records), row, sizeof(HX_EVT_DETAIL) * out->count);
}

void HbaFillLibPdEvent(uint32_t* seqCounter, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                       uint16_t deviceId, uint8_t enclIndex, uint8_t slotNumber) {
    fillHeader(seqCounter, record, code, eventClass, kLocaleDrive, kArgDrive);
    putU16(record->args, deviceId);
    record->args[2] = enclIndex;
    record->args[3] = slotNumber;
}

void HbaFillLibEnclEvent(uint32_t* seqCounter, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                         uint8_t enclIndex, uint16_t enclDeviceId) {
    fillHeader(seqCounter, record, code, eventClass, kLocaleEnclosure, kArgEnclosure);
    putU16(record->args, enclDeviceId);
    record->args[2] = enclIndex;
}
