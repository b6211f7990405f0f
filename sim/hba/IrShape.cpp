// The members of an integrated-RAID adapter's "raid": its limits and
// settings, its volumes (members, names, running operations), physical disks
// and their paths, hot spares, foreign configurations and the clock its
// running operations go by.
#include "sim/WorldShape.h"

namespace sim {

namespace {

// IOC page 6.
const Member kLimitsMembers[] = {
    {"capabilities", kNumberShape},       {"maxVolumes", kNumberShape},     {"maxPhysDisks", kNumberShape},
    {"maxGlobalHotSpares", kNumberShape}, {"minDrivesRaid0", kNumberShape}, {"maxDrivesRaid0", kNumberShape},
    {"minDrivesRaid1", kNumberShape},     {"maxDrivesRaid1", kNumberShape}, {"minDrivesRaid1E", kNumberShape},
    {"maxDrivesRaid1E", kNumberShape},    {"stripeMapRaid0", kNumberShape},
};
const Shape kLimits = objectOf(kLimitsMembers);

// Manufacturing pages 4 and 10.
const Member kSettingsMembers[] = {
    {"flags", kNumberShape},      {"raid1Settings", kNumberShape}, {"raid1eSettings", kNumberShape},
    {"resyncRate", kNumberShape}, {"oemIdentifier", kNumberShape}, {"genericFlags0", kNumberShape},
};
const Shape kSettings = objectOf(kSettingsMembers);

// The operation a volume runs: fixed as written, or moving with the clock
// when it has a rate.
const Member kProgressMembers[] = {
    {"operation", kNumberShape},      {"totalBlocks", kNumberShape}, {"blocksRemaining", kNumberShape},
    {"elapsedSeconds", kNumberShape}, {"startedAt", kNumberShape},   {"blocksPerSecond", kNumberShape},
};
const Shape kProgress = objectOf(kProgressMembers);

// Physical disk numbers.
const Shape kMembersList = listOf(kNumberShape, "member");
const Shape kHotSpares = listOf(kNumberShape, "hotSpare");

// Volume pages 0 and 1, the indicator, the compatibility check; an active
// volume and a foreign one alike. The write cache and stripe size the
// actions record are read by no page.
const Member kVolumeMembers[] = {
    {"handle", kHandleShape},      {"name", kTextShape},           {"nameBytes", kHexShape},
    {"state", kNumberShape},       {"type", kNumberShape},         {"statusFlags", kNumberShape},
    {"settings", kNumberShape},    {"maxLba", kNumberShape},       {"blockSize", kNumberShape},
    {"members", kMembersList},     {"numPhysDisks", kNumberShape}, {"inactiveStatus", kNumberShape},
    {"claimLength", kNumberShape}, {"wwid", kNumberShape},         {"progress", kProgress},
    {"protection", kBooleanShape}, {"writeCache", kAnyShape},      {"stripeSize", kAnyShape},
};
const Shape kVolume = objectOf(kVolumeMembers);
const Shape kVolumes = namedBy(listOf(kVolume, "volume"), "handle");

// Physical disk page 1's paths.
const Member kPathMembers[] = {{"wwid", kNumberShape}, {"ownerId", kNumberShape}, {"flags", kNumberShape}};
const Shape kPath = objectOf(kPathMembers);
const Shape kPaths = listOf(kPath, "path");

// Physical disk pages 0 and 1.
const Member kPhysDiskMembers[] = {
    {"num", kNumberShape},           {"handle", kHandleShape},
    {"state", kNumberShape},         {"offlineReason", kNumberShape},
    {"statusFlags", kNumberShape},   {"hotSparePool", kNumberShape},
    {"deviceMaxLba", kNumberShape},  {"hostMaxLba", kNumberShape},
    {"coercedMaxLba", kNumberShape}, {"paths", kPaths},
};
const Shape kPhysDisk = objectOf(kPhysDiskMembers);
const Shape kPhysDisks = namedBy(listOf(kPhysDisk, "physDisk"), "num", "handle");

const Member kForeignMembers[] = {
    {"configNum", kNumberShape}, {"volumes", kVolumes}, {"hotSpares", kHotSpares}};
const Shape kForeignConfig = objectOf(kForeignMembers);
const Shape kForeign = listOf(kForeignConfig, "foreign");

const Member kRaidMembers[] = {
    {"limits", kLimits},       {"settings", kSettings},           {"volumes", kVolumes},
    {"physDisks", kPhysDisks}, {"hotSpares", kHotSpares},         {"foreign", kForeign},
    {"clock", kNumberShape},   {"blocksPerSecond", kNumberShape}, {"created", kNumberShape},
};
const Shape kRaid = objectOf(kRaidMembers);
const Member kMembers[] = {{"raid", kRaid}};

} // namespace

const Shape kAdapterRaidPart = objectOf(kMembers);

} // namespace sim
