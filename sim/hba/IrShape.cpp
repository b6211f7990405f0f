// The members of an integrated-RAID adapter's "raid": its limits and
// settings, its volumes (members, names, running operations), physical disks
// and their paths, hot spares, foreign configurations and the clock its
// running operations go by.
#include "sim/WorldShape.h"

namespace sim {

namespace {

// IOC page 6: the capabilities and the RAID 0 stripe map are words, the
// counts bytes.
const Member kLimitsMembers[] = {
    {"capabilities", kU32Shape},      {"maxVolumes", kU8Shape},      {"maxPhysDisks", kU8Shape},
    {"maxGlobalHotSpares", kU8Shape}, {"minDrivesRaid0", kU8Shape},  {"maxDrivesRaid0", kU8Shape},
    {"minDrivesRaid1", kU8Shape},     {"maxDrivesRaid1", kU8Shape},  {"minDrivesRaid1E", kU8Shape},
    {"maxDrivesRaid1E", kU8Shape},    {"stripeMapRaid0", kU32Shape},
};
const Shape kLimits = objectOf(kLimitsMembers);

// Manufacturing pages 4 and 10: the resync rate and the OEM identifier are
// bytes, the rest words.
const Member kSettingsMembers[] = {
    {"flags", kU32Shape},     {"raid1Settings", kU32Shape}, {"raid1eSettings", kU32Shape},
    {"resyncRate", kU8Shape}, {"oemIdentifier", kU8Shape},  {"genericFlags0", kU32Shape},
};
const Shape kSettings = objectOf(kSettingsMembers);

// The operation a volume runs: fixed as written, or moving with the clock
// when it has a rate. The indicator carries the operation in the low four
// bits of its flags and the elapsed seconds in a word; the block counts and
// the clock's times are 64 bits.
const Shape kOperation = numberIn({0, 0xF});
const Member kProgressMembers[] = {
    {"operation", kOperation},     {"totalBlocks", kU64Shape}, {"blocksRemaining", kU64Shape},
    {"elapsedSeconds", kU32Shape}, {"startedAt", kU64Shape},   {"blocksPerSecond", kU64Shape},
};
const Shape kProgress = objectOf(kProgressMembers);

// Physical disk numbers, a byte in every page that names a disk.
const Shape kMembersList = listOf(kU8Shape, "member");
const Shape kHotSpares = listOf(kU8Shape, "hotSpare");

// Volume pages 0 and 1, the indicator, the compatibility check; an active
// volume and a foreign one alike. The write cache and stripe size the
// actions record are read by no page. Page 0's settings and block size are
// 16 bits; its header counts a claimed length in a byte of 4-byte words.
const Shape kClaimLength = numberIn({0, 4 * 0xFF + 3});
const Member kVolumeMembers[] = {
    {"handle", kHandleShape},      {"name", kTextShape},       {"nameBytes", kHexShape},
    {"state", kU8Shape},           {"type", kU8Shape},         {"statusFlags", kU32Shape},
    {"settings", kU16Shape},       {"maxLba", kU64Shape},      {"blockSize", kU16Shape},
    {"members", kMembersList},     {"numPhysDisks", kU8Shape}, {"inactiveStatus", kU8Shape},
    {"claimLength", kClaimLength}, {"wwid", kU64Shape},        {"progress", kProgress},
    {"protection", kBooleanShape}, {"writeCache", kAnyShape},  {"stripeSize", kAnyShape},
};
const Shape kVolume = objectOf(kVolumeMembers);
const Shape kVolumes = namedBy(listOf(kVolume, "volume"), "handle");

// Physical disk page 1's paths.
const Member kPathMembers[] = {{"wwid", kU64Shape}, {"ownerId", kU8Shape}, {"flags", kU16Shape}};
const Shape kPath = objectOf(kPathMembers);
const Shape kPaths = listOf(kPath, "path");

// Physical disk pages 0 and 1.
const Member kPhysDiskMembers[] = {
    {"num", kU8Shape},           {"handle", kHandleShape},   {"state", kU8Shape},
    {"offlineReason", kU8Shape}, {"statusFlags", kU32Shape}, {"hotSparePool", kU8Shape},
    {"deviceMaxLba", kU64Shape}, {"hostMaxLba", kU64Shape},  {"coercedMaxLba", kU64Shape},
    {"paths", kPaths},
};
const Shape kPhysDisk = objectOf(kPhysDiskMembers);
const Shape kPhysDisks = namedBy(listOf(kPhysDisk, "physDisk"), "num", "handle");

const Member kForeignMembers[] = {{"configNum", kU8Shape}, {"volumes", kVolumes}, {"hotSpares", kHotSpares}};
const Shape kForeignConfig = objectOf(kForeignMembers);
const Shape kForeign = listOf(kForeignConfig, "foreign");

// The active configuration's own number (the configuration page's byte, by
// default 0) beside its lists; the clock, the rate of running operations and
// the count of volumes made are 64 bits.
const Member kRaidMembers[] = {
    {"limits", kLimits},       {"settings", kSettings},   {"volumes", kVolumes},
    {"physDisks", kPhysDisks}, {"hotSpares", kHotSpares}, {"foreign", kForeign},
    {"configNum", kU8Shape},   {"clock", kU64Shape},      {"blocksPerSecond", kU64Shape},
    {"created", kU64Shape},
};
const Shape kRaid = objectOf(kRaidMembers);
const Member kMembers[] = {{"raid", kRaid}};

} // namespace

const Shape kAdapterRaidPart = objectOf(kMembers);

} // namespace sim
