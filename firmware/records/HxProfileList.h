// HX_CTRL_PROFILE_LIST (HX_DCMD_CTRL_PROFILE_GET 0x011C0300): a 16-byte header
// and the profile entries from byte 16, little-endian.
#pragma once
#include <cstdint>

namespace hxprofile {
enum : uint32_t {
    kCurrentId = 0,  // u16
    kPendingId = 2,  // u16; kNonePending when nothing is pending
    kEntrySize = 4,  // u16: the step from one entry to the next
    kEntryCount = 6, // u16
    kHeaderSize = 16,
    kEntryRoom = 64, // bytes the tool reserves per entry
    kFirstRead = 80, // the header and one entry
    kNonePending = 0xFFFF,
    // One entry:
    kId = 0,         // u16
    kMode = 2,       // u8: 1 RAID, 2 HBA, 4 SDS, 8 JBOD
    kMaxPds = 8,     // u16
    kMaxLds = 10,    // u16
    kMaxAhci = 12,   // u16
    kMaxPcie = 14,   // u16
    kFlags = 16,     // u8: bit 0 default, 1 compatible, 2 optimal, 4 write back
    kEntryUsed = 17, // the bytes of an entry the tool reads
};
} // namespace hxprofile
