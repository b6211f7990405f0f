// The expansion's percentages and shares over the whole 64-bit range: exact
// where a product would not fit 64 bits, never wrapped.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/vdops/ExpandVdCp.h"

namespace {

TEST(ExpansionArithmetic, PercentCeilAndShare) {
    struct Case {
        uint64_t requested, available;
        uint8_t percent;
        uint64_t share;
    };
    const uint64_t big = UINT64_MAX / 3; // 100 x big overflows 64 bits
    const Case cases[] = {
        {208000 - 8000 + 4800, 400000, 52, 208000}, // the worked RAID-5 request of 204,800 blocks
        {400000, 400000, 100, 400000},              // all of it
        {399999, 400000, 100, 400000},              // a hair under all still rounds up
        {4000 * 51 - 1, 400000, 51, 204000},        // one block under a whole percent
        {1, 400000, 1, 4000},
        {0, 400000, 0, 0},
        {big, big, 100, big},
        {big / 2, big, 50, big / 100 * 50 + big % 100 * 50 / 100},
        {UINT64_MAX, UINT64_MAX, 100, UINT64_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandVdCp::percentCeil(c.requested, c.available), c.percent) << c.requested;
        EXPECT_EQ(ExpandVdCp::shareOf(c.percent, c.available), c.share) << c.requested;
    }
    EXPECT_EQ(ExpandVdCp::percentCeil(0, 0), 0); // no divisor: no percentage
}

TEST(ExpansionArithmetic, CapacityByLevelSaturates) {
    uint64_t capacity = 0;
    EXPECT_TRUE(ExpandVdCp::capacityOf(5, 500000, 3, &capacity));
    EXPECT_EQ(capacity, 1000000u);
    EXPECT_TRUE(ExpandVdCp::capacityOf(1, 500000, 2, &capacity));
    EXPECT_EQ(capacity, 500000u);
    EXPECT_TRUE(ExpandVdCp::capacityOf(6, 500000, 2, &capacity));
    EXPECT_EQ(capacity, 0u); // too few drives for the level gives nothing, not a wrapped count
    EXPECT_TRUE(ExpandVdCp::capacityOf(0, UINT64_MAX / 2, 4, &capacity));
    EXPECT_EQ(capacity, UINT64_MAX);
    EXPECT_FALSE(ExpandVdCp::capacityOf(17, 500000, 4, &capacity));
}

} // namespace
