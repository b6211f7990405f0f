// The controller event log: the 256-byte event detail record, the event list
// that carries up to 128 of them (HX_DCMD_CTRL_EVENT_GET 0x01040300) and the
// class-and-locale selection word of the list and count commands. The
// sequence-number record HX_EVT_LOG_INFO is in HxSchedules.h.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct HX_EVT_DETAIL {
    uint32_t seqNum;    // 0x00
    uint32_t timeStamp; // 0x04: top byte 0xFF: low 24 bits are seconds since boot
    uint32_t code;      // 0x08
    uint16_t locale;    // 0x0C: object kinds, see kHxEvtLocale*
    uint8_t reserved0E;
    int8_t eventClass; // 0x0F: 0 info, 1 warning, 2 critical, 3 fatal
    uint8_t argType;   // 0x10: layout of args
    uint8_t reserved11[15];
    uint8_t args[96];      // 0x20
    char description[128]; // 0x80
};

// The list header; count records of 256 bytes follow it.
struct HX_EVT_LIST {
    uint32_t count;
    uint32_t reserved;
};
#pragma pack(pop)

static_assert(sizeof(HX_EVT_DETAIL) == 256, "HX_EVT_DETAIL size");
static_assert(offsetof(HX_EVT_DETAIL, eventClass) == 0x0F, "eventClass");
static_assert(offsetof(HX_EVT_DETAIL, argType) == 0x10, "argType");
static_assert(offsetof(HX_EVT_DETAIL, args) == 0x20, "args");
static_assert(offsetof(HX_EVT_DETAIL, description) == 0x80, "description");
static_assert(sizeof(HX_EVT_LIST) == 8, "HX_EVT_LIST size");

enum : uint32_t {
    kHxEvtListHeader = sizeof(HX_EVT_LIST),
    kHxEvtRecord = sizeof(HX_EVT_DETAIL),
    kHxEvtListBatch = 128,                                       // records per list command
    kHxEvtListBuffer = kHxEvtListHeader + kHxEvtListBatch * 256, // 32776
    kHxEvtTimeSinceBoot = 0xFF000000,                            // top byte of timeStamp
};

// Locale bits of an event and of the selection word.
enum : uint16_t {
    kHxEvtLocaleLd = 0x01,
    kHxEvtLocalePd = 0x02,
    kHxEvtLocaleAll = 0xFFFF,
};

// Event codes and argument layouts the commands look for.
enum : uint32_t {
    kHxEvtCodeCcInconsistent = 63, // argType 9: strip and virtual-drive reference
    kHxEvtCodePdMediaErrors = 543, // argType 51: drive media-error summary
    kHxEvtArgStripLd = 9,
    kHxEvtArgPdMediaErrors = 51,
    kHxEvtFirmwareNoObject = 35, // count status: nothing to count
};

// Offsets inside the record of the argType 51 media-error summary.
namespace hxevt51 {
enum : size_t {
    kDeviceId = 32,
    kEnclosure = 34,
    kSlot = 35,
    kVendor = 36,
    kModel = 40,
    kSerial = 56,
    kCapacity = 66, // u16: bit 0 TB (else GB), bits 1-15 the capacity
    kPeriodForm = 68,
    kBadMediaCount = 70,
    kPeriodMinutes = 72,
    kRegions = 72, // u8[16] error counts
    kRegionCount = 16,
};
} // namespace hxevt51

// HX_EVT_CLASS_LOCALE: u16 locale mask at byte 0, 0 at byte 2, i8 class at byte 3.
inline uint32_t hxEvtClassLocale(uint16_t locale, int8_t eventClass) {
    return static_cast<uint32_t>(locale) | (static_cast<uint32_t>(static_cast<uint8_t>(eventClass)) << 24);
}
