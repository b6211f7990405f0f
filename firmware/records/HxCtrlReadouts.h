// Controller readouts shown as they are: the PCIe link configuration
// (0x0C020000), the power monitor (0x01170300) and the EEPROM read of the SBR
// (0x010EE100). Offsets in bytes, little-endian.
#pragma once
#include <cstdint>

namespace hxlink {
enum : uint32_t {
    kConfigType = 4, // u8, bits 0-2: 0 not supported, 1 homogeneous, 2 heterogeneous
    kCurrent = 15,   // u8 per lane group: the configuration in force, 0xFF none
    kPending = 31,   // u8 per lane group: the configuration that takes effect next
    kLaneGroups = 8, // lane group g holds lanes 8g to 8g + 7
    kLanesPerGroup = 8,
    kCount = 47,   // u8: the number of entries
    kEntries = 48, // the entries, kEntrySize bytes each
    kEntrySize = 32,
    kEntryIndex = 0,      // u8 the configuration's index
    kEntryFirstLane = 1,  // u8
    kEntryLinkCount = 15, // u8
    kEntryWidths = 16,    // u8 per link, lanes
    kMaxEntries = 16,
    kMaxLinks = 16,
    kNone = 0xFF,
    kDefaultSize = 80, // one entry
};
// The record with n entries: 80 + 32 (n - 1) bytes, the head alone for none.
inline uint32_t recordSize(uint32_t n) {
    return n == 0 ? static_cast<uint32_t>(kEntries) : kDefaultSize + kEntrySize * (n - 1);
}
} // namespace hxlink

namespace hxpower {
enum : uint32_t {
    kRecordSize = 44,
    kMilliwatts = 16, // u16: the controller's power draw
};
} // namespace hxpower

namespace hxeeprom {
enum : uint32_t {
    kSelectSbr = 4,   // mailbox byte 0
    kSbrLength = 256, // mailbox word 2: the bytes asked for
    kDataOffset = 7,  // the data follow a 7-byte head
};
} // namespace hxeeprom
