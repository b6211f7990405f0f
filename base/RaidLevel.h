// RAID level codes of virtual drives, drive groups and plans, as the firmware
// gives them.
#pragma once
#include <cstdint>

enum RaidLevel : uint8_t {
    kRaid0 = 0,
    kRaid1 = 1,
    kRaid5 = 5,
    kRaid6 = 6,
    kRaid1E = 0x11,      // RAID 1 over three or more drives: mirrored stripes
    kRaid10 = 0x20,      // spanned RAID 1
    kRaid50 = 0x21,      // spanned RAID 5
    kRaid60 = 0x22,      // spanned RAID 6
    kRaidLevel35 = 0x23, // known to the controller's span limits only
    kRaid00 = 0x24,      // spanned RAID 0
    kRaidLevelNone = 0xFF,
};

// The spanned levels: one array per span.
inline bool isSpannedRaidLevel(uint8_t level) {
    return level == kRaid10 || level == kRaid50 || level == kRaid60 || level == kRaid00;
}

// What a span of the level gives up for redundancy.
enum RaidRedundancy : uint8_t {
    kStriped,      // 0, 00: every drive holds data
    kMirrored,     // 1, 1E, 10, 35: half of the capacity
    kSingleParity, // 5, 50: one drive
    kDoubleParity, // 6, 60: two drives
    kUnknownRedundancy,
};

inline RaidRedundancy raidRedundancy(uint8_t level) {
    switch (level) {
    case kRaid0:
    case kRaid00:
        return kStriped;
    case kRaid1:
    case kRaid1E:
    case kRaid10:
    case kRaidLevel35:
        return kMirrored;
    case kRaid5:
    case kRaid50:
        return kSingleParity;
    case kRaid6:
    case kRaid60:
        return kDoubleParity;
    default:
        return kUnknownRedundancy;
    }
}

// Drives of a span that hold parity (0 for striped and mirrored levels).
inline uint8_t raidParityDrives(uint8_t level) {
    RaidRedundancy r = raidRedundancy(level);
    return r == kSingleParity ? 1 : r == kDoubleParity ? 2 : 0;
}
