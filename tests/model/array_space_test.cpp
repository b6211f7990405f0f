// Arrays: the used and free segments of their space, usable capacity, the
// smallest drive, redundancy and the queries of a missing array.
#include <gtest/gtest.h>

#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

// Unsigned like the statuses it is compared with, so the checks do not mix signed and unsigned
// values.
const uint32_t kFail = static_cast<uint32_t>(-1);

// The fixture owns the array and the virtual drives, while the World owns the physical drives. A
// test that deletes the array or the virtual drives itself must reset array and vds, or TearDown
// would delete them again.
class ArraySpaceTest : public ::testing::Test {
protected:
    void SetUp() override { c = &world.controller; }
    // Runs before the member world is destroyed, which matters because a manager's data points
    // into the World. The array may still be null here, and deleting null does nothing.
    void TearDown() override {
        for (VirtualDisk* vd : vds)
            delete vd;
        delete array;
        RaidManager::releaseAll();
    }
    // An array of n drives of the given size (blocks per drive).
    void makeArrayOf(uint16_t n, uint64_t size) {
        array = makeArray(c, size, 0);
        std::vector<PhysicalDevice*> drives;
        for (uint16_t i = 0; i < n; ++i) {
            PdState state;
            state.deviceId = i;
            state.slot = static_cast<uint8_t>(i);
            // The drives are exactly as large as the array's share on each of them, so the array
            // size is also the smallest drive size.
            state.coerced = size;
            drives.push_back(world.drive(state));
        }
        addDrives(array, drives);
    }
    // Lays the span with a block count of 0, since the segment sizes expected below follow from
    // the virtual drive's capacity and drive count and not from the span's length.
    VirtualDisk* vdOn(const VdState& state) {
        vds.push_back(makeVd(c, state));
        layVd(vds.back(), {array}, state.start, 0);
        return vds.back();
    }
    // capacity is that of the whole virtual drive; on n drives RAID 5 uses capacity / (n - 1)
    // blocks of each. Tests for other levels start from this state and overwrite prl.
    VdState raid5(uint64_t start, uint64_t capacity, uint8_t drives) {
        VdState state;
        state.prl = 5;
        state.start = start;
        state.size = capacity;
        state.drivesPerSpan = drives;
        return state;
    }
    struct Segment {
        uint64_t start;
        uint64_t count;
        VirtualDisk* owner;
    };
    // Copies the segments and then deletes them with their list, so the caller's list pointer must
    // not be used afterwards. The owners stay valid because the virtual drives are not deleted.
    std::vector<Segment> segments(SpaceList* list) {
        std::vector<Segment> out;
        for (uint16_t i = 0; i < list->getCount(); ++i)
            out.push_back({list->get(i)->getStart(), list->get(i)->getSize(), list->get(i)->getVd()});
        for (uint16_t i = 0; i < list->getCount(); ++i)
            delete list->get(i);
        delete list;
        return out;
    }

    World world;
    Controller* c = nullptr;
    Array* array = nullptr;
    std::vector<VirtualDisk*> vds;
};

TEST_F(ArraySpaceTest, OneRaid5DriveThenFreeSpace) {
    makeArrayOf(4, 1000000);
    // Four RAID 5 drives hold data for three: 1500000 / 3 = 500000 blocks used on each drive,
    // which leaves 1000000 - 500000 = 500000 free.
    VirtualDisk* vd = vdOn(raid5(0, 1500000, 4));
    SpaceList* list = nullptr;
    ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u);
    auto all = segments(list);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].start, 0u);
    EXPECT_EQ(all[0].count, 500000u);
    EXPECT_EQ(all[0].owner, vd);
    EXPECT_EQ(all[1].start, 500000u);
    EXPECT_EQ(all[1].count, 500000u);
    EXPECT_EQ(all[1].owner, nullptr);

    ASSERT_EQ(array->getFreeSpaceList(&list), 0u);
    ASSERT_EQ(list->getCount(), 1);
    uint64_t usable = 0;
    EXPECT_EQ(array->getUsableFreeSpace(list->get(0), &usable), 0u);
    // The free segment counts blocks per drive, while usable space is what a virtual drive could
    // hold: 500000 x 3 data drives = 1500000.
    EXPECT_EQ(usable, 1500000u);
    // Called only to delete the list and its segment; the copy is dropped.
    segments(list);
}

TEST_F(ArraySpaceTest, TwoVirtualDrivesWithAGapAreReportedInStartOrder) {
    makeArrayOf(3, 1000000);
    // Stored in the order start 600000, start 0.
    VirtualDisk* late = vdOn(raid5(600000, 400000, 3));
    // With two data drives this one uses 800000 / 2 = 400000 blocks from 0, and the later one
    // 400000 / 2 = 200000 from 600000. That leaves 400000 to 600000 and 800000 to 1000000 free.
    VirtualDisk* early = vdOn(raid5(0, 800000, 3));
    SpaceList* list = nullptr;
    ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u);
    auto all = segments(list);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].owner, early);
    EXPECT_EQ(all[0].start, 0u);
    EXPECT_EQ(all[0].count, 400000u);
    EXPECT_EQ(all[1].owner, nullptr); // the gap
    EXPECT_EQ(all[1].start, 400000u);
    EXPECT_EQ(all[1].count, 200000u);
    EXPECT_EQ(all[2].owner, late);
    EXPECT_EQ(all[2].start, 600000u);
    EXPECT_EQ(all[2].count, 200000u);
    EXPECT_EQ(all[3].owner, nullptr); // the tail
    EXPECT_EQ(all[3].start, 800000u);
    EXPECT_EQ(all[3].count, 200000u);

    // The free list holds the same gap and tail as above, without the used segments between them.
    ASSERT_EQ(array->getFreeSpaceList(&list), 0u);
    auto free = segments(list);
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0].start, 400000u);
    EXPECT_EQ(free[1].start, 800000u);
}

TEST_F(ArraySpaceTest, PerDriveUseByRaidLevel) {
    // Each case has its capacity chosen so that the share per drive is 100000: 400000 / 4 for RAID
    // 0, 100000 / 1 for RAID 1, 300000 / 3 for RAID 5 and 200000 / 2 for RAID 6.
    struct Case {
        uint8_t level;
        uint8_t drives;
        uint64_t capacity;
        uint64_t used;
    } cases[] = {
        {0, 4, 400000, 100000}, {1, 2, 100000, 100000}, {5, 4, 300000, 100000}, {6, 4, 200000, 100000}};
    for (const Case& each : cases) {
        makeArrayOf(each.drives, 1000000);
        VdState state = raid5(0, each.capacity, each.drives);
        state.prl = each.level;
        vdOn(state);
        SpaceList* list = nullptr;
        ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u) << int(each.level);
        auto all = segments(list);
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].count, each.used) << "RAID" << int(each.level);
        for (VirtualDisk* vd : vds)
            delete vd;
        // Emptied, like the array pointer below, so the next case starts with a new array and
        // TearDown does not delete these objects a second time.
        vds.clear();
        delete array;
        array = nullptr;
    }
}

TEST_F(ArraySpaceTest, AFullArrayHasNoFreeSegment) {
    makeArrayOf(3, 1000000);
    vdOn(raid5(0, 2000000, 3));
    // A marker address that is never followed. It shows that the call leaves its output alone when
    // there is no free space: 2000000 / 2 uses all 1000000 blocks.
    SpaceList* list = reinterpret_cast<SpaceList*>(0x1);
    EXPECT_EQ(array->getFreeSpaceList(&list), static_cast<uint32_t>(Array::kNoFreeSpace));
    EXPECT_EQ(list, reinterpret_cast<SpaceList*>(0x1));
}

TEST_F(ArraySpaceTest, ASpannedDriveWithoutRaid1eFillsTheArray) {
    makeArrayOf(2, 1000000);
    // Without enhanced RAID 1E the capacity is not divided among the drives: the segment keeps all
    // 2000000 blocks, more than the array's 1000000, so no free segment follows.
    VdState state = raid5(1000, 2000000, 2);
    state.prl = 1;
    state.srl = 3;
    state.depth = 2;
    VirtualDisk* vd = vdOn(state);
    SpaceList* list = nullptr;
    ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u);
    auto all = segments(list);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].start, 1000u);
    EXPECT_EQ(all[0].count, 2000000u);
    EXPECT_EQ(all[0].owner, vd);
}

TEST_F(ArraySpaceTest, EnhancedRaid1eSpreadsOverEveryDriveOfEverySpan) {
    world.adapter.raid1e = 1;
    makeArrayOf(2, 1000000);
    Array* second = makeArray(c, 1000000, 1);
    addDrives(second, {world.drive(PdState()), world.drive(PdState())});
    VdState state = raid5(0, 800000, 2);
    state.prl = 1;
    state.srl = 3;
    state.depth = 2;
    vds.push_back(makeVd(c, state));
    // Laid by hand because vdOn covers a single array, and this virtual drive needs one span on
    // each of two.
    layVd(vds.back(), {array, second}, 0, 0);
    SpaceList* list = nullptr;
    ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u);
    auto all = segments(list);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].count, 400000u); // 800000 x 2 / 4 drives
    // The fixture deletes only the array in its own member, so this test has to delete the second
    // one.
    delete second;
}

TEST_F(ArraySpaceTest, DriveCountsWithoutDataDrivesFailInsteadOfDividingByZero) {
    // Each case leaves no data drive: 0 for RAID 0, 0 / 2 for RAID 1, 1 - 1 for RAID 5 and 2 - 2
    // for RAID 6. RAID 6 with one drive even gives 1 - 2 = -1, so comparing with zero alone would
    // not catch it.
    struct Case {
        uint8_t level;
        uint8_t drives;
    } cases[] = {{0, 0}, {1, 0}, {5, 1}, {6, 2}, {6, 1}};
    for (const Case& each : cases) {
        makeArrayOf(3, 1000000);
        VdState state = raid5(0, 100000, each.drives);
        state.prl = each.level;
        vdOn(state);
        SpaceList* list = nullptr;
        EXPECT_EQ(array->getSpaceUsageInfo(&list), kFail) << int(each.level) << "/" << int(each.drives);
        for (VirtualDisk* vd : vds)
            delete vd;
        vds.clear();
        delete array;
        array = nullptr;
    }
    makeArrayOf(3, 1000000);
    VdState noSpans = raid5(0, 100000, 3);
    // A virtual drive with no spans has to fail as well, even though its three drives would be
    // enough for RAID 5.
    noSpans.depth = 0;
    vdOn(noSpans);
    SpaceList* list = nullptr;
    EXPECT_EQ(array->getSpaceUsageInfo(&list), kFail);
}

TEST_F(ArraySpaceTest, DrivesReportedBeyondTheArrayLeaveNoWrappedSegment) {
    makeArrayOf(3, 1000000);
    vdOn(raid5(0, 2400000, 3)); // 1200000 per drive on a 1000000-block array
    SpaceList* list = nullptr;
    ASSERT_EQ(array->getSpaceUsageInfo(&list), 0u);
    auto all = segments(list);
    // A free tail would have 1000000 - 1200000 blocks, which wraps to a huge number in unsigned
    // arithmetic. Only the used segment may be reported.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].count, 1200000u);
}

TEST_F(ArraySpaceTest, AMissingArrayAnswersMinusOne) {
    // Built directly and not through makeArrayOf, because the test needs the data object to mark
    // the array as missing.
    FakeArrayData* data = new FakeArrayData(c, 1000, 4);
    data->missing = 1;
    array = new ArrayHmg(data, c);
    uint64_t size = 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    SpaceList* list = nullptr;
    uint16_t ref = 0;
    EXPECT_EQ(array->getSize(&size), kFail);
    EXPECT_EQ(array->getPdList(&drives), kFail);
    EXPECT_EQ(array->getSpaceUsageInfo(&list), kFail);
    EXPECT_EQ(array->getFreeSpaceList(&list), kFail);
    EXPECT_EQ(array->getArrayRef(&ref), kFail);
    // The spare list is the exception among these queries: it succeeds and gives null. Starting
    // from a marker address proves that null was really written.
    ArrayList<Spare*>* spares = reinterpret_cast<ArrayList<Spare*>*>(0x1);
    EXPECT_EQ(array->getSpareList(&spares), 0u);
    EXPECT_EQ(spares, nullptr);
    DiskGroup* group = nullptr;
    EXPECT_EQ(array->getDiskGroup(&group), kFail);
}

TEST_F(ArraySpaceTest, SmallestPresentDriveIgnoresZeroSizesAndMissingDrives) {
    FakeArrayData* data = new FakeArrayData(c, 1000, 0);
    array = new ArrayHmg(data, c);
    PdState zero;
    zero.coerced = 0;
    PdState missing;
    // Smaller than the two drives that count, so this size would be the result if missing drives
    // were not skipped.
    missing.coerced = 10;
    missing.missing = 1;
    PdState big;
    big.coerced = 900;
    PdState small;
    small.coerced = 700;
    addDrives(array, {world.drive(zero), world.drive(missing), world.drive(big), world.drive(small)});
    uint64_t size = 0;
    EXPECT_EQ(array->getMinPdSize(&size), 0u);
    EXPECT_EQ(size, 700u);
    // Takes no size: the array expands to its smallest present drive, which reaches the data
    // object as 700.
    EXPECT_EQ(array->expandArray(), 0u);
    EXPECT_EQ(data->expandedTo, 700u);
}

TEST_F(ArraySpaceTest, RedundancyByPrimaryLevel) {
    struct Case {
        uint8_t level;
        uint8_t redundant;
    } cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 1}};
    for (const Case& each : cases) {
        makeArrayOf(3, 1000);
        VdState state = raid5(0, 100, 3);
        state.prl = each.level;
        vdOn(state);
        // 9 is neither of the two possible answers, so an output left unwritten would fail the
        // check below.
        uint8_t redundant = 9;
        EXPECT_EQ(array->isRedundant(&redundant), 0u);
        EXPECT_EQ(redundant, each.redundant) << int(each.level);
        for (VirtualDisk* vd : vds)
            delete vd;
        vds.clear();
        delete array;
        array = nullptr;
    }
    // An array with drives but no virtual drive has no level to judge by, so the redundancy query
    // fails, while isHomogeneous still answers 1.
    makeArrayOf(3, 1000);
    uint8_t redundant = 9;
    EXPECT_EQ(array->isRedundant(&redundant), kFail); // no virtual drive
    EXPECT_EQ(array->isHomogeneous(), 1);
}

TEST_F(ArraySpaceTest, OptimalWhenEveryVirtualDriveIs) {
    makeArrayOf(3, 1000);
    vdOn(raid5(0, 100, 3));
    VdState degraded = raid5(100, 100, 3);
    // The first virtual drive keeps the default state 3, which counts as optimal. This one is
    // added only after the first check, so the change from 1 to 0 comes from it alone.
    degraded.state = 2;
    uint8_t optimal = 9;
    EXPECT_EQ(array->isOptimal(&optimal), 0u);
    EXPECT_EQ(optimal, 1);
    vdOn(degraded);
    EXPECT_EQ(array->isOptimal(&optimal), 0u);
    EXPECT_EQ(optimal, 0);
}

} // namespace
