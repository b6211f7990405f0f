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

// The valid size that one span of n drives gives a request of perSpan blocks,
// each drive's share rounded down by the stripe mask: RAID0/00 and RAID1/10 over
// every drive (the mirror keeps half), RAID5/50 and RAID6/60 over the data
// drives. -1 for any other level and for a drive count that leaves no data drive.
int32_t stripedSpanSize(uint8_t level, uint64_t drives, uint64_t perSpan, uint64_t mask, uint64_t* size);

// Enhanced RAID-1E stripes the mirror over every drive of the plan.
inline uint64_t enhancedMirrorSize(uint64_t request, uint64_t totalDrives, uint64_t mask) {
    const uint64_t perDrive = ((request * 2) / totalDrives) & mask;
    return totalDrives * perDrive / 2;
}
