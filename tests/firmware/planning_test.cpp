// Planning of new virtual drives: possible RAID levels, span rules, sizes and
// verdicts, on fresh drives and on free space. The drive-mix flags are
// process-wide and taken by the first refresh, so each case runs in its own
// process under CTest (a case that finds other flags in force is skipped).
#include <gtest/gtest.h>

#include <algorithm>

#include "base/RaidLevel.h"
#include "firmware/config/UnConfiguredVd.h"
#include "firmware/config/UnConfiguredVdDefaults.h"
#include "model/DriveMixMatrix.h"
#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

std::vector<uint8_t> values(ArrayList<uint8_t>* list) {
    std::vector<uint8_t> out;
    for (uint16_t i = 0; list && i < list->getCount(); ++i)
        out.push_back(list->get(i));
    delete list;
    return out;
}

class PlanTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete fresh;
        for (PlanDriveList* span : spanLists)
            delete span;
        delete spans;
        RaidManager::releaseAll();
    }
    // Refreshes the manager; false when the matrix already holds other flags.
    bool refreshWithMix(uint8_t hddSsd, uint8_t ssdInterface, uint8_t hddInterface) {
        world.adapter.hddSsdMix = hddSsd;
        world.adapter.ssdMix = ssdInterface;
        world.adapter.mix = hddInterface;
        DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
        const bool fresh = !matrix->isBuilt();
        EXPECT_EQ(world.manager()->refresh(), 0);
        return fresh || (matrix->isHddSsdMixAllowed() == hddSsd &&
                         matrix->isSsdInterfaceMixAllowed() == ssdInterface &&
                         matrix->isHddInterfaceMixAllowed() == hddInterface);
    }
    PhysicalDevice* candidate(uint8_t interface, uint8_t medium, uint64_t size = 1000000,
                              uint16_t blockSize = 512) {
        PdState state;
        state.deviceId = nextId++;
        state.interface = interface;
        state.medium = medium;
        state.coerced = size;
        state.blockSize = blockSize;
        PhysicalDevice* drive = world.drive(state);
        world.unconfigured.push_back(drive);
        return drive;
    }
    void addCandidates(int count, uint8_t interface = 2, uint8_t medium = 0, uint64_t size = 1000000,
                       uint16_t blockSize = 512) {
        for (int i = 0; i < count; ++i)
            candidate(interface, medium, size, blockSize);
    }
    // A fresh plan over the world's drives (refreshed with no mixing allowed);
    // false when the process already runs with other mixing flags.
    bool makeFresh() {
        if (!refreshWithMix(0, 0, 0))
            return false;
        fresh = UnCfgdVdOnFreshPd::create(&world.controller);
        EXPECT_NE(fresh, nullptr);
        if (!fresh)
            return true;
        PlanDriveList* list = nullptr;
        EXPECT_EQ(fresh->getUncfgPdList(&list), 0);
        return true;
    }
    // Chooses spans of the given sizes from the candidates in order.
    void chooseSpans(std::initializer_list<int> sizes) {
        spans = new PlanSpanLists(4);
        *fresh->getPdList() = spans;
        size_t next = 0;
        for (int n : sizes) {
            PlanDriveList* span = new PlanDriveList(4);
            spanLists.push_back(span);
            spans->add(span);
            for (int i = 0; i < n; ++i)
                span->add(world.unconfigured.at(next++));
        }
    }
    uint64_t available() {
        uint64_t size = 0;
        EXPECT_EQ(fresh->getSizeAvailable(&size), 0);
        return size;
    }
    uint8_t verdict() {
        uint8_t valid = 9;
        lastStatus = fresh->isConfigValid(&valid);
        return valid;
    }

    World world;
    UnCfgdVdOnFreshPd* fresh = nullptr;
    PlanSpanLists* spans = nullptr;
    std::vector<PlanDriveList*> spanLists;
    uint16_t nextId = 0;
    int32_t lastStatus = 0;
};

#define MAKE_FRESH()                                                                                         \
    if (!makeFresh())                                                                                        \
    GTEST_SKIP() << "the drive-mix flags are taken once per process (run through ctest)"

#define REQUIRE_MIX(a, b, c)                                                                                 \
    if (!refreshWithMix(a, b, c))                                                                            \
    GTEST_SKIP() << "the drive-mix flags are taken once per process (run through ctest)"

TEST_F(PlanTest, FactoriesTakeTheControllerDefaults) {
    world.adapter.defaultDiskCache = 2;
    addCandidates(1);
    MAKE_FRESH();
    uint8_t value = 0;
    fresh->getStripeSize(&value);
    EXPECT_EQ(value, 7);
    fresh->getDiskCachePolicy(&value);
    EXPECT_EQ(value, 2);
    fresh->getRaidLevel(&value);
    EXPECT_EQ(value, 255);
    fresh->getWritePolicy(&value);
    EXPECT_EQ(value, 1);
    fresh->getExclusiveAccess(&value);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(fresh->getPdPerSpan(&value), -1);
    uint64_t size = 5;
    EXPECT_EQ(fresh->getSizeAvailable(&size), -1); // no level, no spans
    ArrayList<uint8_t>* stripes = nullptr;
    EXPECT_EQ(fresh->getValidStrpSzLst(&stripes), 0);
    EXPECT_EQ(values(stripes), (std::vector<uint8_t>{3, 4, 5, 6, 7, 8}));

    world.adapter.defaultsStatus = 3;
    EXPECT_EQ(UnCfgdVdOnFreshPd::create(&world.controller), nullptr);
    world.adapter.defaultsStatus = 0;
    world.adapter.srl03 = 1; // slicing with spanning and SRL-03 together
    EXPECT_EQ(UnCfgdVdOnFreshPd::create(&world.controller), nullptr);
    EXPECT_EQ(UnCfgdVdOnFreeSpOnPd::create(&world.controller, nullptr), nullptr);
    FakeController stray(40);
    EXPECT_EQ(UnCfgdVdOnFreshPd::create(&stray), nullptr);
}

TEST_F(PlanTest, NamesLevelsAndDrivesPerSpan) {
    addCandidates(1);
    MAKE_FRESH();
    EXPECT_EQ(fresh->setName("ABCDEFGHIJKLMNO"), 0);
    EXPECT_EQ(fresh->setName("ABCDEFGHIJKLMNOP"), -1);
    char* name = nullptr;
    fresh->getName(&name);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNO");

    uint8_t n = 0;
    fresh->setPdPerSpan(5); // before any level
    fresh->getPdPerSpan(&n);
    EXPECT_EQ(n, 5);
    fresh->setRaidLevel(1);
    fresh->setPdPerSpan(5);
    fresh->getPdPerSpan(&n);
    EXPECT_EQ(n, 4);
    fresh->setRaidLevel(5);
    fresh->setPdPerSpan(5);
    fresh->getPdPerSpan(&n);
    EXPECT_EQ(n, 5);

    uint8_t write = 0;
    fresh->getWritePolicy(&write);
    EXPECT_EQ(write, 1);
    world.adapter.oem = 2; // this controller family writes through by default
    fresh->setRaidLevel(5);
    fresh->getWritePolicy(&write);
    EXPECT_EQ(write, 0);

    uint8_t qualifier = 0;
    fresh->setR1eQualifier(7);
    fresh->getR1eQualifier(&qualifier);
    EXPECT_EQ(qualifier, 2);
    EXPECT_EQ(fresh->setElementId(nullptr), -1);
    uint64_t mask = 0;
    fresh->getStripeMask(&mask);
    EXPECT_EQ(mask, ~0ULL << 7);
    fresh->setStripeSize(70);
    fresh->getStripeMask(&mask);
    EXPECT_EQ(mask, 0u);
}

TEST_F(PlanTest, PossibleLevelsForThreeAndFourDrives) {
    addCandidates(3);
    MAKE_FRESH();
    ArrayList<uint8_t>* levels = nullptr;
    ASSERT_EQ(fresh->getConfigurableRaidLevelList(&levels, 0), 0);
    EXPECT_EQ(values(levels), (std::vector<uint8_t>{0, 1, 5, 6, 36}));
    addCandidates(1);
    PlanDriveList* list = nullptr;
    world.manager()->refresh();
    ASSERT_EQ(fresh->getUncfgPdList(&list), 0);
    ASSERT_EQ(fresh->getConfigurableRaidLevelList(&levels, 0), 0);
    EXPECT_EQ(values(levels), (std::vector<uint8_t>{0, 1, 5, 6, 32, 36}));
    // Hard disks only: nothing for an SSD-only request.
    EXPECT_EQ(fresh->getConfigurableRaidLevelList(&levels, 1), -1);
}

TEST_F(PlanTest, SsdInterfacesThatMayNotMixCountOnlyTheLargerGroup) {
    addCandidates(2, 2, 1); // SAS SSDs
    addCandidates(3, 3, 1); // SATA SSDs
    REQUIRE_MIX(0, 0, 0);
    fresh = UnCfgdVdOnFreshPd::create(&world.controller);
    PlanDriveList* list = nullptr;
    ASSERT_EQ(fresh->getUncfgPdList(&list), 0);
    ArrayList<uint8_t>* levels = nullptr;
    ASSERT_EQ(fresh->getConfigurableRaidLevelList(&levels, 0), 0);
    std::vector<uint8_t> got = values(levels);
    EXPECT_EQ(got, (std::vector<uint8_t>{0, 1, 5, 6, 36})); // counts as 3: no RAID10
}

TEST_F(PlanTest, SsdInterfacesThatMayMixCountTogether) {
    addCandidates(2, 2, 1);
    addCandidates(3, 3, 1);
    REQUIRE_MIX(0, 1, 0);
    fresh = UnCfgdVdOnFreshPd::create(&world.controller);
    PlanDriveList* list = nullptr;
    ASSERT_EQ(fresh->getUncfgPdList(&list), 0);
    ArrayList<uint8_t>* levels = nullptr;
    ASSERT_EQ(fresh->getConfigurableRaidLevelList(&levels, 0), 0);
    EXPECT_EQ(values(levels), (std::vector<uint8_t>{0, 1, 5, 6, 32, 36})); // counts as 5
}

TEST_F(PlanTest, NvmeAndAhciDrivesAlwaysMixAndParallelScsiNever) {
    PhysicalDevice* nvme = candidate(5, 1);
    PhysicalDevice* ahci = candidate(6, 0);
    PhysicalDevice* scsi = candidate(1, 0);
    addCandidates(3);
    MAKE_FRESH();
    fresh->setRaidLevel(5);
    EXPECT_EQ(fresh->isPdMixAllowed(nvme), 1);
    EXPECT_EQ(fresh->isPdMixAllowed(ahci), 1);
    EXPECT_EQ(fresh->isPdMixAllowed(scsi), 0);
    EXPECT_EQ(fresh->isPdMixAllowed(world.unconfigured[3]), 1); // three SAS hard disks for RAID5
    fresh->setRaidLevel(33);
    EXPECT_EQ(fresh->isPdMixAllowed(world.unconfigured[3]), 0); // RAID50 needs six
    EXPECT_EQ(fresh->isPdMixAllowed(nullptr), 0);
}

TEST_F(PlanTest, SpanRulesOfRaid10) {
    addCandidates(8);
    MAKE_FRESH();
    fresh->setRaidLevel(32);
    fresh->setPdPerSpan(2);
    fresh->setStripeSize(0);
    chooseSpans({2, 2});
    uint8_t ok = 9;
    EXPECT_EQ(fresh->checkSpanLayout(&ok), 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(available(), 2000000u); // two mirrors of 1,000,000 blocks

    spanLists[1]->add(world.unconfigured[7]); // spans of 2 and 3
    EXPECT_EQ(fresh->checkSpanLayout(&ok), -1);
    EXPECT_EQ(ok, 0);
    spanLists[0]->add(world.unconfigured[6]); // spans of 3 and 3: odd drive counts
    EXPECT_EQ(fresh->checkSpanLayout(&ok), -1);
    world.adapter.raid1e = 1; // the odd-count rule stays with enhanced RAID-1E
    EXPECT_EQ(fresh->checkSpanLayout(&ok), -1);
}

TEST_F(PlanTest, EnhancedRaid1eWaivesSpanCountAndEqualSpansForRaid10) {
    world.adapter.raid1e = 1;
    addCandidates(6);
    MAKE_FRESH();
    fresh->setRaidLevel(32);
    fresh->setPdPerSpan(2);
    chooseSpans({4});
    uint8_t ok = 0;
    EXPECT_EQ(fresh->checkSpanLayout(&ok), 0); // one span although RAID10 asks for two
    EXPECT_EQ(ok, 1);
}

TEST_F(PlanTest, SpanRulesOfRaid50AndRaid60) {
    addCandidates(8);
    MAKE_FRESH();
    fresh->setRaidLevel(33);
    fresh->setStripeSize(0);
    uint8_t ok = 9;
    chooseSpans({3, 3});
    EXPECT_EQ(fresh->checkSpanLayout(&ok), 0); // no drives per span yet: no verdict
    EXPECT_EQ(ok, 0);
    uint64_t untouched = 77;
    EXPECT_EQ(fresh->getSizeAvailable(&untouched), 0);
    EXPECT_EQ(untouched, 77u);
    fresh->setPdPerSpan(3);
    EXPECT_EQ(fresh->checkSpanLayout(&ok), 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(available(), 4000000u); // 2 x (3 - 1) x 1,000,000
    fresh->setRaidLevel(34);
    EXPECT_EQ(fresh->checkSpanLayout(&ok), 0);
    EXPECT_EQ(available(), 2000000u); // 2 x (3 - 2) x 1,000,000
    spanLists[1]->add(world.unconfigured[6]);
    EXPECT_EQ(fresh->checkSpanLayout(&ok), -1); // a span of 4 with 3 drives per span
}

TEST_F(PlanTest, TooFewDrivesForTheLevelGiveNoSize) {
    addCandidates(2);
    MAKE_FRESH();
    fresh->setRaidLevel(5);
    chooseSpans({2});
    uint8_t ok = 9;
    EXPECT_EQ(fresh->checkSpanLayout(&ok), -1);
    fresh->setSize(1000, 0);
    EXPECT_EQ(verdict(), 0);
    EXPECT_EQ(lastStatus, -1);
}

TEST_F(PlanTest, RequestsAreRaisedToTheMinimumSize) {
    addCandidates(1);
    MAKE_FRESH();
    fresh->setRaidLevel(0);
    fresh->setStripeSize(0);
    chooseSpans({1});
    fresh->setSize(1000, 0);
    uint64_t valid = 0;
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    EXPECT_EQ(valid, 204800u);
}

TEST_F(PlanTest, TheMinimumScalesWithTheBlockSize) {
    addCandidates(1, 2, 0, 1000000, 4096);
    MAKE_FRESH();
    fresh->setRaidLevel(0);
    fresh->setStripeSize(0);
    chooseSpans({1});
    fresh->setSize(1000, 0);
    uint64_t valid = 0;
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    EXPECT_EQ(valid, 25600u);
}

TEST_F(PlanTest, StripeRoundingAndTheVerdict) {
    addCandidates(3);
    MAKE_FRESH();
    fresh->setRaidLevel(5);
    chooseSpans({3});
    const uint64_t all = available();
    EXPECT_EQ(all, 2u * 999936u); // per drive rounded down to 128 blocks
    fresh->setSize(static_cast<uint32_t>(all), 0);
    uint64_t valid = 0;
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    EXPECT_EQ(valid, all);
    EXPECT_EQ(verdict(), 1);
    EXPECT_EQ(lastStatus, 0);

    fresh->setSize(1000001, 0);
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    EXPECT_EQ(valid, 999936u);
    EXPECT_EQ((valid / 2) % 128, 0u);
    EXPECT_EQ(verdict(), 0); // the stored size is not the valid one
    EXPECT_EQ(lastStatus, -1);
    fresh->setSize(static_cast<uint32_t>(valid), 0);
    EXPECT_EQ(verdict(), 1);

    fresh->setSize(static_cast<uint32_t>(all + 1), 0);
    EXPECT_EQ(verdict(), 0);
    EXPECT_EQ(lastStatus, -1);
}

TEST_F(PlanTest, SpannedLevelsWithoutSlicingTakeTheWholeSpace) {
    world.adapter.slicing = 0;
    addCandidates(6);
    MAKE_FRESH();
    fresh->setRaidLevel(33);
    fresh->setPdPerSpan(3);
    chooseSpans({3, 3});
    const uint64_t all = available();
    uint64_t valid = 0;
    fresh->setSize(1000000, 0);
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    fresh->setSize(static_cast<uint32_t>(valid), 0);
    EXPECT_EQ(verdict(), 0);
    EXPECT_EQ(lastStatus, -1);
    fresh->setSize(static_cast<uint32_t>(all), 0);
    EXPECT_EQ(verdict(), 1);
}

TEST_F(PlanTest, EnhancedRaid1eSizesOverAllDrives) {
    world.adapter.raid1e = 1;
    addCandidates(4);
    MAKE_FRESH();
    fresh->setRaidLevel(1);
    fresh->setStripeSize(0);
    chooseSpans({4});
    fresh->setSize(300000, 0);
    uint64_t valid = 0;
    ASSERT_EQ(fresh->getValidSize(&valid), 0);
    EXPECT_EQ(valid, 300000u); // 4 x (600000 / 4) / 2
}

TEST_F(PlanTest, AddingDrivesToSpans) {
    addCandidates(3);
    PhysicalDevice* other = candidate(2, 0, 1000000, 4096);
    MAKE_FRESH();
    EXPECT_EQ(fresh->canAddPd(world.unconfigured[0]), 0); // no level yet
    world.adapter.limits[1] = {2, 2, 1, 1};
    fresh->setRaidLevel(1);
    EXPECT_EQ(fresh->canAddPd(world.unconfigured[0]), 1); // no span yet
    chooseSpans({1});
    EXPECT_EQ(fresh->canAddPd(world.unconfigured[1]), 1);
    EXPECT_EQ(fresh->canAddPd(other), 0); // another block size
    spanLists[0]->add(world.unconfigured[1]);
    EXPECT_EQ(fresh->canAddPd(world.unconfigured[2]), 0); // the mirror is full

    uint8_t most = 0;
    ASSERT_EQ(fresh->getMaxPdPerSpan(&most), 0);
    EXPECT_EQ(most, 2);
    fresh->setRaidLevel(5);
    ASSERT_EQ(fresh->getMaxPdPerSpan(&most), 0);
    EXPECT_EQ(most, 4);
}

TEST_F(PlanTest, InterfaceListsOfTheCandidates) {
    candidate(2, 0);
    candidate(3, 0);
    candidate(3, 1);
    MAKE_FRESH();
    PlanDriveList* sas = nullptr;
    PlanDriveList* sata = nullptr;
    ASSERT_EQ(fresh->getSasPdList(&sas), 0);
    ASSERT_EQ(fresh->getSataPdList(&sata), 0);
    ASSERT_NE(sas, nullptr);
    ASSERT_NE(sata, nullptr);
    EXPECT_EQ(sas->getCount(), 1);
    EXPECT_EQ(sata->getCount(), 2);
    delete sas;
    delete sata;
}

TEST_F(PlanTest, NoCandidateNoList) {
    PdState used;
    used.configurable = 0;
    world.unconfigured.push_back(world.drive(used));
    REQUIRE_MIX(0, 0, 0);
    fresh = UnCfgdVdOnFreshPd::create(&world.controller);
    ASSERT_NE(fresh, nullptr);
    PlanDriveList* list = nullptr;
    EXPECT_EQ(fresh->getUncfgPdList(&list), -1);
    EXPECT_EQ(list, nullptr);
    ArrayList<uint8_t>* levels = nullptr;
    EXPECT_EQ(fresh->getConfigurableRaidLevelList(&levels, 0), -1);
    PlanDriveList* sas = reinterpret_cast<PlanDriveList*>(0x1);
    EXPECT_EQ(fresh->getSasPdList(&sas), 0);
    EXPECT_EQ(sas, reinterpret_cast<PlanDriveList*>(0x1));
}

class FreeSpacePlanTest : public ::testing::Test {
protected:
    void TearDown() override {
        delete plan;
        delete group;
        for (VirtualDisk* vd : vds)
            delete vd;
        for (Array* array : arrays)
            delete array;
        RaidManager::releaseAll();
    }
    // A group of arrays of n drives with one virtual drive of the level laid
    // over every array.
    void build(uint16_t arrayCount, uint16_t drives, uint64_t arraySize, const VdState& state) {
        Controller* c = &world.controller;
        group = makeDiskGroup(c, 0);
        for (uint16_t a = 0; a < arrayCount; ++a) {
            arrays.push_back(makeArray(c, arraySize, a));
            std::vector<PhysicalDevice*> members;
            for (uint16_t d = 0; d < drives; ++d) {
                PdState pd;
                pd.coerced = arraySize;
                members.push_back(world.drive(pd));
            }
            addDrives(arrays.back(), members);
            group->addArray(arrays.back());
        }
        vds.push_back(makeVd(c, state));
        layVd(vds.back(), arrays, state.start, 0);
        plan = UnCfgdVdOnFreeSpOnPd::create(c, group);
        ASSERT_NE(plan, nullptr);
    }
    VirtualDisk* addVd(const VdState& state) {
        vds.push_back(makeVd(&world.controller, state));
        layVd(vds.back(), arrays, state.start, 0);
        return vds.back();
    }
    std::vector<uint8_t> levelsOf(uint8_t prl, uint8_t depth) {
        VdState state;
        state.prl = prl;
        state.depth = depth;
        state.size = 100000;
        build(1, 3, 1000000, state);
        ArrayList<uint8_t>* list = nullptr;
        std::vector<uint8_t> out;
        if (plan->getConfigurableRaidLevelList(&list, 0) == 0)
            out = values(list);
        TearDown();
        plan = nullptr;
        group = nullptr;
        vds.clear();
        arrays.clear();
        return out;
    }

    World world;
    UnCfgdVdOnFreeSpOnPd* plan = nullptr;
    DiskGroup* group = nullptr;
    std::vector<VirtualDisk*> vds;
    std::vector<Array*> arrays;
};

TEST_F(FreeSpacePlanTest, TheGroupDecidesTheLevel) {
    EXPECT_EQ(levelsOf(5, 2), std::vector<uint8_t>{33});
    EXPECT_EQ(levelsOf(5, 1), std::vector<uint8_t>{5});
    EXPECT_EQ(levelsOf(0, 2), std::vector<uint8_t>{36});
    EXPECT_EQ(levelsOf(6, 2), std::vector<uint8_t>{34});
    EXPECT_EQ(levelsOf(1, 2), std::vector<uint8_t>{32});
    world.adapter.raid1e = 1;
    EXPECT_EQ(levelsOf(1, 2), std::vector<uint8_t>{1});
    EXPECT_EQ(levelsOf(17, 1), std::vector<uint8_t>{});
}

TEST_F(FreeSpacePlanTest, SegmentsBelowTheMinimumAreDropped) {
    VdState first;
    first.prl = 0;
    first.drivesPerSpan = 1;
    first.size = 100000;
    build(1, 1, 609599, first);
    VdState second = first;
    second.target = 1;
    second.start = 304799; // leaves a gap of 204,799 blocks after the first
    addVd(second);
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    ASSERT_EQ(plan->getFreeSpaceList(&list), 0);
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->get(0)->getStart(), 404799u);
    EXPECT_EQ(list->get(0)->getSize(), 204800u);
    delete list->get(0);
    delete list;
    EXPECT_EQ(plan->getFreeSpaceList(nullptr), -1);
}

TEST_F(FreeSpacePlanTest, SizeAndVerdictOnFreeSpace) {
    VdState state;
    state.prl = 5;
    state.depth = 2;
    state.size = 400000;
    state.encryption = 1;
    build(2, 3, 1000000, state);
    uint8_t value = 0;
    plan->getEncryptionType(&value);
    EXPECT_EQ(value, 1); // copied from the group's virtual drive
    EXPECT_EQ(plan->hasFirstVd(), 0);
    ArrayList<uint8_t>* levels = nullptr;
    ASSERT_EQ(plan->getConfigurableRaidLevelList(&levels, 0), 0);
    delete levels;
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    ASSERT_EQ(plan->getFreeSpaceList(&list), 0);
    ASSERT_EQ(list->getCount(), 1);
    ArraySpaceInfo* segment = list->get(0);
    EXPECT_EQ(segment->getSize(), 900000u); // 100,000 per drive used
    ASSERT_EQ(plan->setFreeSpace(segment), 0);
    EXPECT_EQ(plan->canUseFreeSpace(), 1);
    uint64_t all = 0;
    ASSERT_EQ(plan->getSizeAvailable(&all), 0);
    EXPECT_EQ(all, 2u * 2u * (900000u & ~127u));

    plan->setSize(static_cast<uint32_t>(all), 0);
    uint8_t valid = 9;
    EXPECT_EQ(plan->isConfigValid(&valid), 0);
    EXPECT_EQ(valid, 1);
    plan->setSize(0, 0);
    EXPECT_EQ(plan->isConfigValid(&valid), -1);
    plan->setSize(static_cast<uint32_t>(all + 128), 0);
    EXPECT_EQ(plan->isConfigValid(&valid), -1);
    uint64_t size = 0;
    plan->setSize(1000001, 0);
    ASSERT_EQ(plan->getValidSize(&size), 0);
    EXPECT_EQ(size, 2u * 2u * ((500000u / 2u) & ~127u));
    delete segment;
    delete list;
}

TEST_F(FreeSpacePlanTest, TheSizeCheckWaiverOfOmbrelControllers) {
    VdState state;
    state.prl = 0;
    state.drivesPerSpan = 1;
    state.size = 100000;
    build(1, 1, 1000000, state);
    ArrayList<uint8_t>* levels = nullptr;
    ASSERT_EQ(plan->getConfigurableRaidLevelList(&levels, 0), 0);
    delete levels;
    ArrayList<ArraySpaceInfo*>* list = nullptr;
    ASSERT_EQ(plan->getFreeSpaceList(&list), 0);
    plan->setFreeSpace(list->get(0));
    plan->setStripeSize(0);
    plan->setSize(0, 1); // far above the free space
    uint8_t valid = 9;
    EXPECT_EQ(plan->isConfigValid(&valid), -1);
    world.adapter.ombrel = 1;
    plan->setSkipSizeCheck(1);
    uint64_t size = 0;
    ASSERT_EQ(plan->getValidSize(&size), 0);
    plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
    EXPECT_EQ(plan->isConfigValid(&valid), 0);
    EXPECT_EQ(valid, 1);
    delete list->get(0);
    delete list;
}

} // namespace

namespace {

// Span sizes by level: each drive's share is rounded down by the stripe mask
// (here 8 blocks) before it is multiplied back.
TEST(PlanArithmetic, SpanSizesByLevel) {
    const uint64_t mask = ~static_cast<uint64_t>(7);
    struct Case {
        uint8_t level;
        uint64_t drives;
        uint64_t perSpan;
        int32_t status;
        uint64_t size;
    } cases[] = {
        {kRaid0, 3, 100, 0, 3 * 32},      {kRaid00, 2, 100, 0, 2 * 48},    {kRaid1, 2, 100, 0, 2 * 96 / 2},
        {kRaid10, 4, 100, 0, 4 * 48 / 2}, {kRaid5, 3, 100, 0, 2 * 48},     {kRaid50, 2, 100, 0, 1 * 96},
        {kRaid6, 4, 100, 0, 2 * 48},      {kRaid60, 3, 100, 0, 1 * 96},    {kRaid5, 1, 100, -1, 0},
        {kRaid6, 2, 100, -1, 0},          {kRaid0, 0, 100, -1, 0},         {kRaid1E, 3, 100, -1, 0},
        {kRaidLevel35, 2, 100, -1, 0},    {kRaidLevelNone, 2, 100, -1, 0},
    };
    for (const Case& c : cases) {
        uint64_t size = 0;
        EXPECT_EQ(c.status, stripedSpanSize(c.level, c.drives, c.perSpan, mask, &size))
            << int(c.level) << " x" << c.drives;
        if (c.status == 0) {
            EXPECT_EQ(c.size, size) << int(c.level) << " x" << c.drives;
        }
    }
    uint64_t capacity = 0;
    EXPECT_EQ(0, planSpanCapacity(kRaid6, 5, 10, true, &capacity));
    EXPECT_EQ(30u, capacity);
    EXPECT_EQ(-1, planSpanCapacity(kRaid6, 2, 10, true, &capacity));
    EXPECT_EQ(-1, planSpanCapacity(kRaid1E, 4, 10, false, &capacity)); // fresh drives only
    EXPECT_EQ(0, planSpanCapacity(kRaidLevel35, 4, 10, true, &capacity));
    EXPECT_EQ(20u, capacity);
}

} // namespace
