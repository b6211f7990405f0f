// The event description table both HBA libraries describe their event
// records with: one row per event code 0x000 .. 0x25E, and the one row of the
// driver's diagnostic trigger (code 0xFFFF); the filter of a registration's
// class and locale word, and the times the records carry.
#pragma once
#include <cstdint>

// One row of the event description table.
struct QV_EVENT_DESCRIPTION {
    uint32_t code;
    uint16_t locale;
    int8_t eventClass;
    uint8_t attribute;
    uint32_t argType;
    const char* text;
};

enum : uint32_t {
    QV_EVENT_DESCRIPTION_COUNT = 0x25F,
    QV_DIAG_EVENT_CODE = 0xFFFF,
};

extern const QV_EVENT_DESCRIPTION EventDescription[QV_EVENT_DESCRIPTION_COUNT];
extern const QV_EVENT_DESCRIPTION DiagEvtDescription[1];

// The row of a code: EventDescription[code], DiagEvtDescription[0] for
// 0xFFFF, null for any other code.
const QV_EVENT_DESCRIPTION* QvEventRow(uint32_t code);

// Whether a row passes a class/locale word (bits 0-15 locale mask, bits 24-31
// the lowest class, signed).
bool QvEventPasses(const QV_EVENT_DESCRIPTION* row, uint32_t classLocale);

// Times: seconds since 2000-01-01 in the host's local time.
uint32_t getLocalTime(uint64_t utcSeconds);
uint32_t ConvertFwLogTime(uint64_t timeStamp);
uint32_t GetEventTimeNow();

// Rows of driver events both libraries map alike: the row of a SAS
// discovery's status (its lowest known error bit; 0 for none), and the row
// of a PHY's link-rate change in a topology list (new rate in the high
// nibble, previous in the low one; link lost, link restored, 0 for none).
uint32_t QvDiscoveryRow(uint32_t discoveryStatus);
uint32_t QvLinkChangeRow(uint8_t linkRate);
