// Helpers shared by the two kinds of plan (not part of the plans' interface).
#pragma once
#include <cstdint>

class Controller;

struct PlanDefaults {
    uint8_t stripe;
    uint8_t ioPolicy;
    uint8_t readPolicy;
    uint8_t writePolicy;
    uint8_t badBbuWriteCache;
};

// The controller's defaults for a new virtual drive; false when the manager, the
// adapter or a default cannot be had, or the controller reports both slicing
// with spanning and SRL-03.
bool readPlanDefaults(Controller* controller, PlanDefaults* defaults);

// Capacity of one span of the level: drives x per-drive size for RAID0 (and
// RAID00), half of it for RAID1 (RAID10), (drives - 1) x for RAID5 (RAID50),
// (drives - 2) x for RAID6 (RAID60). Levels 17 and 35 count only on fresh drives
// (as RAID0 and RAID1). -1 for any other level and for a drive count that leaves
// no data drive.
int32_t planSpanCapacity(uint8_t level, uint64_t drives, uint64_t perDrive, bool freshDrives,
                         uint64_t* capacity);
