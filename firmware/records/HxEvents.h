// The controller event log: the 256-byte event detail record and the event
// list that carries up to 128 of them (HX_DCMD_CTRL_EVENT_GET 0x01040300),
// shared with the HBA libraries in transport/abi/HxEventRecords.h, and the
// class-and-locale selection word of the list and count commands.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/HxEventRecords.h"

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
