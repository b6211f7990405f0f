#include <gtest/gtest.h>

#include "base/RaidLevel.h"

namespace {

// What each level code gives up for redundancy: the one definition that the
// configuration record's span sizes and the plans' capacities both use. RAID 1E
// (a RAID 1 written over three or more drives) mirrors like RAID 1.
TEST(RaidLevel, RedundancyOfEveryCode) {
    struct Case {
        uint8_t level;
        RaidRedundancy redundancy;
        uint8_t parityDrives;
    } cases[] = {
        {kRaid0, kStriped, 0},
        {kRaid00, kStriped, 0},
        {kRaid1, kMirrored, 0},
        {kRaid1E, kMirrored, 0},
        {kRaid10, kMirrored, 0},
        {kRaidLevel35, kMirrored, 0},
        {kRaid5, kSingleParity, 1},
        {kRaid50, kSingleParity, 1},
        {kRaid6, kDoubleParity, 2},
        {kRaid60, kDoubleParity, 2},
        {kRaidLevelNone, kUnknownRedundancy, 0},
        {2, kUnknownRedundancy, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(raidRedundancy(c.level), c.redundancy) << int(c.level);
        EXPECT_EQ(raidParityDrives(c.level), c.parityDrives) << int(c.level);
    }
}

} // namespace
