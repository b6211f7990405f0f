// The members of an integrated-RAID adapter's "raid": its volumes, physical
// disks and foreign configurations.
#include "sim/WorldShape.h"

namespace sim {

namespace {

const Shape kVolumes = listOf(kObjectShape, "volume");
const Shape kPhysDisks = listOf(kObjectShape, "physDisk");
const Member kForeignMembers[] = {{"volumes", kVolumes}};
const Shape kForeignConfig = objectOf(kForeignMembers);
const Shape kForeign = listOf(kForeignConfig, "foreign");
const Member kRaidMembers[] = {{"volumes", kVolumes}, {"physDisks", kPhysDisks}, {"foreign", kForeign}};
const Shape kRaid = objectOf(kRaidMembers);
const Member kMembers[] = {{"raid", kRaid}};

} // namespace

const Shape kAdapterRaidPart = objectOf(kMembers);

} // namespace sim
