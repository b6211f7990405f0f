// Lookups of a world controller's drives by device id and by enclosure. While
// a library call runs (DriveIndexScope), the index of a drive list is built on
// first use and kept across calls as long as the list stays the same one: the
// same array with the same storage and length, and no reload of the world
// since (forgetDriveIndexes). No handler adds or removes a drive or changes
// its device id or enclosure, so within a session that holds. Every hit is
// also checked against the drive it names. Outside a call (a handler run on a
// world a test edits in place) every lookup walks the list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {

// The first drive of the controller's "drives" whose "deviceId" is this one
// (a drive without one counts as 0xFFFFFFFF), or null.
Json* indexedDrive(Json& controller, uint64_t deviceId);
// Positions in "drives", in world order, of the drives whose "enclosure" is
// this enclosure id (drives without one or with null are in none).
std::vector<size_t> drivesInEnclosure(const Json& controller, uint64_t enclosureId);
// Drops every index: the world was read again or closed.
void forgetDriveIndexes();

// Marks the span of one library call on the session's world.
class DriveIndexScope {
public:
    DriveIndexScope();
    ~DriveIndexScope();
    DriveIndexScope(const DriveIndexScope&) = delete;
    DriveIndexScope& operator=(const DriveIndexScope&) = delete;
};

} // namespace sim
