// Event records: their times (seconds since 2000-01-01, host local time), the
// description texts of the argument types the library renders, the drive
// address of firmware log entries, and the library's own event table with
// its record headers.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaLibEvents.h"
#include "hbalib/port/HbaPort.h"

// Turns event arguments into readable text and fills in the records of events the library raises
// itself. GenerateDescStr picks the argument layout by type, formats each piece with small helpers
// and prints the row's format into the caller's text buffer, which QvSetDescription then cuts down
// to fit a record. For a raised event the order is QvNextLibEvent, then one of the InitLib
// functions, then the description. The event rows and their counts are shared between threads, and
// the code here leaves the locking to its callers.
HX_EVT_DETAIL gQVEvent[QV_MAX_CONTROLLERS][QV_MAX_LIB_EVENTS];
uint32_t gQVEventCount[QV_MAX_CONTROLLERS];
std::mutex gQVEventLock;
// HbaNextLibEvent gets a pointer to a row without its length, so the port layer's limit must equal
// the row size declared here.
static_assert(uint32_t{QV_MAX_LIB_EVENTS} == uint32_t{HBA_MAX_LIB_EVENTS}, "library event row");

// The formats come from the description table, whose rows match the
// argument types they are printed with.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void QvPrintRow(char* text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Output longer than 511 characters is cut, and the text still ends in a terminator.
    std::vsnprintf(text, QV_EVENT_TEXT_SIZE, format, arguments);
    va_end(arguments);
}
#pragma GCC diagnostic pop

namespace {

// An LBA as the formats print it ("%lx"): its low 32 bits, all ones when the
// high half is not 0.
unsigned long lbaWord(uint32_t low, uint32_t high) {
    return high != 0 ? 0xFFFFFFFFul : static_cast<unsigned long>(low);
}

// " %02x" for each of the first count bytes.
void hexBytes(const uint8_t* bytes, uint32_t count, char* out, size_t room) {
    out[0] = '\0';
    size_t used = 0;
    // Each byte takes three characters plus the terminator, hence the 4. With room 49 the
    // sixteenth byte starts at 45 and just fits.
    for (uint32_t i = 0; i < count && used + 4 <= room; ++i)
        used += static_cast<size_t>(std::snprintf(out + used, room - used, " %02x", bytes[i]));
}

void putU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

} // namespace

// The low 16 bits are the drive id, the next 8 the enclosure and the top 8 the slot: 0x03020011
// gives "PD 11(e2/s3)". The caller's buffer must hold 32 bytes.
void GetPdStr(uint32_t driveWord, char* out) {
    std::snprintf(out, 32, "PD %02x(e%d/s%d)", driveWord & 0xFFFFu,
                  static_cast<int>((driveWord >> 16) & 0xFF), static_cast<int>(driveWord >> 24));
}

void GetPdStateStr(uint16_t state, char* out) {
    if (state == 0)
        std::snprintf(out, 32, "UNCONFIGURED_GOOD(%x)", 0u);
    else if (state == 1)
        std::snprintf(out, 32, "UNCONFIGURED_BAD(%x)", 1u);
    else
        std::snprintf(out, 32, "UNKNOWN(%x)", static_cast<unsigned>(state));
}

void QvPrintPlain(char* text, const char* format) {
    size_t used = 0;
    // The bound keeps one byte free for the terminator.
    for (const char* p = format; *p && used + 1 < QV_EVENT_TEXT_SIZE; ++p) {
        if (p[0] == '%' && p[1] == '%')
            ++p;
        text[used++] = *p;
    }
    text[used] = '\0';
}

void QvSetDescription(HX_EVT_DETAIL* record, const char* text) {
    // strncpy adds no terminator when text has 127 characters or more, so the end of the string
    // then depends on this clearing.
    std::memset(record->description, 0, sizeof(record->description));
    std::strncpy(record->description, text, QV_EVENT_DESC_MAX);
}

void GenerateDescStr(char* text, uint8_t argType, const char* format, uint8_t argCount, ...) {
    // Indexed by argType; 0 marks a type that is not rendered. The counts are logical arguments,
    // not words: type 12 counts 2 but reads three words, because an LBA travels as two.
    static const uint8_t kArgCounts[35] = {0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 3, 0, 0,
                                           0, 0, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3};
    // On a mismatch text is left untouched, so the caller must have given it a defined content
    // beforehand.
    if (!format || argType >= 35 || kArgCounts[argType] == 0 || argCount != kArgCounts[argType])
        return;
    va_list arguments;
    va_start(arguments, argCount);
    uint32_t first = va_arg(arguments, uint32_t);
    char drive[32];
    GetPdStr(first, drive);
    switch (argType) {
    case 1: {
        // Byte 4 holds the CDB length and byte 5 the sense length; the CDB starts at 8 and the
        // sense data at 24. Both lengths are capped to the space the local buffers allow for.
        const uint8_t* block = va_arg(arguments, const uint8_t*);
        uint32_t cdbLength = block[4] > 16 ? 16u : block[4];
        uint32_t senseLength = block[5] > 64 ? 64u : block[5];
        char cdb[16 * 3 + 1];
        char sense[64 * 3 + 1];
        hexBytes(block + 8, cdbLength, cdb, sizeof(cdb));
        hexBytes(block + 24, senseLength, sense, sizeof(sense));
        QvPrintRow(text, format, drive, cdb, sense);
        break;
    }
    case 10:
        QvPrintRow(text, format, drive);
        break;
    case 12: {
        uint32_t low = va_arg(arguments, uint32_t);
        uint32_t high = va_arg(arguments, uint32_t);
        QvPrintRow(text, format, drive, lbaWord(low, high));
        break;
    }
    case 15: {
        char previous[32], next[32];
        GetPdStateStr(static_cast<uint16_t>(va_arg(arguments, uint32_t)), previous);
        GetPdStateStr(static_cast<uint16_t>(va_arg(arguments, uint32_t)), next);
        QvPrintRow(text, format, drive, previous, next);
        break;
    }
    case 23: {
        // The first word is the enclosure, printed in hexadecimal.
        char enclosure[16];
        std::snprintf(enclosure, sizeof(enclosure), "%x", first);
        uint32_t number = va_arg(arguments, uint32_t);
        QvPrintRow(text, format, enclosure, static_cast<int>(number));
        break;
    }
    case 26: {
        // Each word is read in its own statement, because C++ does not fix the order in which the
        // arguments of one call are evaluated.
        uint32_t firstLow = va_arg(arguments, uint32_t);
        uint32_t firstHigh = va_arg(arguments, uint32_t);
        uint32_t secondLow = va_arg(arguments, uint32_t);
        uint32_t secondHigh = va_arg(arguments, uint32_t);
        QvPrintRow(text, format, drive, lbaWord(firstLow, firstHigh), lbaWord(secondLow, secondHigh));
        break;
    }
    case 34: {
        uint32_t path = va_arg(arguments, uint32_t);
        uint32_t low = va_arg(arguments, uint32_t);
        uint32_t high = va_arg(arguments, uint32_t);
        char inner[96];
        // The high word is widened before the shift, as shifting a 32-bit value by 32 is
        // undefined. High 0x5000 and low 0x10 print as 500000000010.
        std::snprintf(inner, sizeof(inner), "Path: %d (PD: %s SasAddr: %" PRIx64 ")", static_cast<int>(path),
                      drive, (static_cast<uint64_t>(high) << 32) | low);
        QvPrintRow(text, format, inner);
        break;
    }
    default:
        break;
    }
    va_end(arguments);
}

uint32_t FillDeviceAddress(uint32_t ctrlId, const QV_FW_DEVICE_ADDRESS* address, HX_EVT_DETAIL* record) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return 0;
    uint32_t bus = 0, target = 0;
    uint32_t status = mapDevHandleToBusTarget(ctrlId, &bus, &target, address->devHandle);
    // The record's arguments are written only after the mapping succeeds. An unknown controller
    // also leaves them unchanged, but returns 0.
    if (status != 0)
        return status;
    uint16_t deviceId = static_cast<uint16_t>(GetDeviceIdByTargetId(ctrlId, static_cast<uint16_t>(target)));
    uint8_t enclIndex = static_cast<uint8_t>(IsEnclosureIndexPresent(&ctrl->pdInfo, address->enclIndex));
    putU16(record->args, deviceId);
    record->args[2] = enclIndex;
    record->args[3] = address->slot;
    QvDebugLog(
        QV_DBG_ENTRY,
        "FillDeviceAddress : FWDeviceID = %d FWEnclIndex = %d, Slot = %d, AppDeviceID = %d AppEnclIndex = "
        "%d\n",
        address->devHandle, address->enclIndex, address->slot, deviceId, enclIndex);
    return 0;
}

HX_EVT_DETAIL* QvNextLibEvent(uint32_t slot) {
    if (slot >= QV_MAX_CONTROLLERS)
        return nullptr;
    return HbaNextLibEvent(gQVEvent[slot], &gQVEventCount[slot]);
}

void InitLibPdEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass, uint16_t deviceId,
                    uint8_t enclIndex, uint8_t slotNumber) {
    // The slot is checked before it indexes gMaxQvitEvents, and a null record is ignored, so the
    // result of QvNextLibEvent can be passed on directly even when the row is full.
    if (slot >= QV_MAX_CONTROLLERS || !record)
        return;
    HbaFillLibPdEvent(&gMaxQvitEvents[slot], record, code, eventClass, deviceId, enclIndex, slotNumber);
}

// The enclosure index comes before the device id here, the reverse of InitLibPdEvent; both are
// integers, so swapped arguments may compile unnoticed.
void InitLibEnclEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                      uint8_t enclIndex, uint16_t enclDeviceId) {
    if (slot >= QV_MAX_CONTROLLERS || !record)
        return;
    HbaFillLibEnclEvent(&gMaxQvitEvents[slot], record, code, eventClass, enclIndex, enclDeviceId);
}
