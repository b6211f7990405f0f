// The facades' own logic: boot devices and SSD-cache capacity of the adapter,
// the drive's links, the spare's rows and text, the virtual drive's foreign test
// and spare list.
#include <gtest/gtest.h>

#include "output/Json.h"
#include "output/Resource.h"
#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

// Reads a row as a plain string. The two references carry the conversion from the untyped element
// to json::String, and the result is a copy, so it does not depend on the life of rows.
std::string text(const json::Object& rows, const char* name) {
    const json::UnknownElement& element = rows[name];
    const json::String& value = element;
    return value.Value();
}

// Gives each test its own World with one controller. Managers and the wording of texts live in
// process-wide objects, so they are put back after each test.
class FacadeTest : public ::testing::Test {
protected:
    // Runs before the member world is destroyed, so the managers are released while the controller
    // and the fake state they were built on still exist.
    void TearDown() override {
        RaidManager::releaseAll();
        // GlobalSpareRowsInBothEditions sets the terms to 3. Without this reset later tests would
        // read "Global Spare" where they expect "Global Hot Spare".
        Resource::getInstance()->setTerms(0);
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. On failure the
    // caller gets whatever getAdapter() left in out, at first null.
    Adapter* adapter() {
        Adapter* out = nullptr;
        EXPECT_EQ(world.manager()->getAdapter(&out), 0);
        return out;
    }
    World world;
};

TEST_F(FacadeTest, BootVirtualDriveIsLookedUpAmongTheConfiguredOnes) {
    // Makes new virtual drives on each call, because an RmCfg deletes those it holds. It is set
    // before refresh(), so that the manager's list has targets 1 and 4 when the lookup runs.
    world.buildCfg = [this] {
        RmCfg* cfg = new RmCfg();
        VdState a;
        a.target = 1;
        VdState b;
        b.target = 4;
        cfg->addVd(makeVd(&world.controller, a));
        cfg->addVd(makeVd(&world.controller, b));
        return cfg;
    };
    ASSERT_EQ(world.manager()->refresh(), 0);
    // An address that is compared but not followed. Starting from it rather than from null tells
    // "left alone" apart from "set to null".
    VirtualDisk* marker = reinterpret_cast<VirtualDisk*>(0x99);

    VirtualDisk* vd = marker;
    world.adapter.bootVdTarget = -1; // no boot virtual drive
    EXPECT_EQ(adapter()->getBootVd(&vd), 0u);
    EXPECT_EQ(vd, marker);

    // Target 4 belongs to the second virtual drive added, so the result must be the very object at
    // index 1 of the manager's list, not a copy.
    world.adapter.bootVdTarget = 4;
    EXPECT_EQ(adapter()->getBootVd(&vd), 0u);
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(world.manager()->getVdList(&vds), 0);
    EXPECT_EQ(vd, vds->get(1));

    // The hit above replaced the marker, so it is set again before the next miss.
    vd = marker;
    world.adapter.bootVdTarget = 7; // a target no virtual drive has
    EXPECT_EQ(adapter()->getBootVd(&vd), 0u);
    EXPECT_EQ(vd, marker);

    // A failing query of the boot target hands its status on unchanged, whereas a target without a
    // match still counts as success.
    world.adapter.bootVdStatus = 46;
    EXPECT_EQ(adapter()->getBootVd(&vd), 46u);
}

TEST_F(FacadeTest, BootDriveIsLookedUpAmongTheDrives) {
    PdState first;
    first.deviceId = 8;
    PdState second;
    second.deviceId = 11;
    world.unconfigured = {world.drive(first), world.drive(second)};
    ASSERT_EQ(world.manager()->refresh(), 0);
    PhysicalDevice* marker = reinterpret_cast<PhysicalDevice*>(0x77);

    PhysicalDevice* pd = marker;
    // Both this id and the unknown id 30 return 0 and leave pd alone. The misses run before the
    // hit, so the marker does not have to be set again.
    world.adapter.bootPdDevId = 0xFFFF;
    EXPECT_EQ(adapter()->getBootPd(&pd), 0u);
    EXPECT_EQ(pd, marker);
    world.adapter.bootPdDevId = 30; // no such drive
    EXPECT_EQ(adapter()->getBootPd(&pd), 0u);
    EXPECT_EQ(pd, marker);
    world.adapter.bootPdDevId = 11;
    EXPECT_EQ(adapter()->getBootPd(&pd), 0u);
    EXPECT_EQ(pd, world.unconfigured[1]);
}

// Pins how the two answers follow from the sizes: 100 of 512 is supported, 512 of 512 is supported
// and full, and 600 of 512 is neither. A maximum of 0 or a failed query also reads as neither.
TEST_F(FacadeTest, SsdCacheCapacityStatus) {
    struct Case {
        uint16_t maximum;
        uint16_t current;
        uint32_t status;
        uint8_t supported;
        uint8_t full;
    } cases[] = {
        {0, 0, 0, 0, 0}, {512, 100, 0, 1, 0}, {512, 512, 0, 1, 1}, {512, 600, 0, 0, 0}, {512, 100, 3, 0, 0},
    };
    for (const Case& c : cases) {
        world.adapter.maxSsc = c.maximum;
        world.adapter.currentSsc = c.current;
        world.adapter.sscStatus = c.status;
        // The 9 is no valid answer, so the checks prove that both outputs are written in each
        // case, even when the query fails. The call itself still returns 0 then.
        uint8_t supported = 9;
        uint8_t full = 9;
        EXPECT_EQ(adapter()->getSSCSizeStatus(&supported, &full), 0u);
        EXPECT_EQ(supported, c.supported) << c.maximum << "/" << c.current;
        EXPECT_EQ(full, c.full) << c.maximum << "/" << c.current;
    }
}

TEST_F(FacadeTest, AdapterCreatorAndForwarding) {
    EXPECT_EQ(Adapter::create(nullptr, &world.controller), nullptr);
    Adapter* a = adapter();
    uint8_t raid1e = 9;
    world.adapter.raid1e = 1;
    EXPECT_EQ(a->isEnhancedRaid1Esupported(&raid1e), 0u);
    EXPECT_EQ(raid1e, 1);
    uint8_t rate = 0;
    EXPECT_EQ(a->getRebuildRate(&rate), kNotFaked); // forwarded unchanged
}

TEST_F(FacadeTest, DriveLinksAndSpareRows) {
    PhysicalDevice* drive = world.drive(PdState());
    // A drive without an array succeeds and writes null over the old value. Span::getArray()
    // differs: it returns -1 and leaves the pointer as it was.
    Array* array = reinterpret_cast<Array*>(0x1);
    EXPECT_EQ(drive->getArray(&array), 0u);
    EXPECT_EQ(array, nullptr);
    // Without a spare the call still returns 0 and adds no rows.
    json::Object rows;
    EXPECT_EQ(drive->getSpareInfo(&rows), 0u);
    EXPECT_TRUE(rows.Empty());
    EXPECT_EQ(drive->setArray(nullptr), 0u);

    // The last two arguments are the affinity and revertible flags, so 1, 0 must read "Yes" and
    // "No" below. The three rows are those of a global spare, as no dedicated array is linked.
    Spare* spare = makeSpare(&world.controller, 1, 0);
    drive->setSpare(spare);
    EXPECT_EQ(drive->getSpareInfo(&rows), 0u);
    EXPECT_EQ(rows.Size(), 3u);
    EXPECT_EQ(text(rows, "Type"), "Global Hot Spare");
    EXPECT_EQ(text(rows, "Enclosure Affinity"), "Yes");
    EXPECT_EQ(text(rows, "Revertible"), "No");
    delete spare;
}

TEST_F(FacadeTest, GlobalSpareRowsInBothEditions) {
    Spare* spare = makeSpare(&world.controller, 0, 0);
    json::Object rows;
    spare->getSpareInfo(&rows);
    EXPECT_EQ(text(rows, "Type"), "Global Hot Spare");
    EXPECT_EQ(text(rows, "Enclosure Affinity"), "No");
    EXPECT_EQ(text(rows, "Revertible"), "No");
    // A spare with no dedicated array is global, and the row is then absent rather than empty.
    EXPECT_TRUE(rows.Find("Dedicated Array(s)") == rows.End());
    EXPECT_EQ(spare->getSpareInfoText(), "Hotspare Information: \nType: Global\n\n");

    // The wording is looked up at the time of the call, so the same spare gives another type text.
    // A new object receives the rows, which keeps the earlier ones out of the check.
    Resource::getInstance()->setTerms(3);
    json::Object oem;
    spare->getSpareInfo(&oem);
    EXPECT_EQ(text(oem, "Type"), "Global Spare");
    delete spare;
}

TEST_F(FacadeTest, DedicatedSpareListsItsArrays) {
    Spare* spare = makeSpare(&world.controller, 1, 1);
    Array* zero = makeArray(&world.controller, 100, 0);
    Array* three = makeArray(&world.controller, 100, 3);
    spare->addDedicatedArray(zero);
    spare->addDedicatedArray(three);
    json::Object rows;
    spare->getSpareInfo(&rows);
    EXPECT_EQ(text(rows, "Type"), "Dedicated Hot Spare");
    EXPECT_EQ(text(rows, "Enclosure Affinity"), "Yes");
    EXPECT_EQ(text(rows, "Revertible"), "Yes");
    EXPECT_EQ(text(rows, "Dedicated Array(s)"), "0, 3");
    // The text names affinity and revertibility on the type line when they are set, and leaves
    // them out when they are not, as the plain "Type: Dedicated" of the next test shows.
    EXPECT_EQ(spare->getSpareInfoText(), "Hotspare Information: \nType: Dedicated, with enclosure affinity, "
                                         "is revertible\nArray #: 0, 3\n");
    delete spare; // its list goes, the arrays stay
    delete zero;
    delete three;
}

TEST_F(FacadeTest, DedicatedSpareSkipsUnreadableReferencesAndHasNoLimit) {
    // Both flags are 0 here; having dedicated arrays is what makes the spare dedicated. Sixteen
    // arrays must give sixteen references, from 0 to 15.
    Spare* spare = makeSpare(&world.controller, 0, 0);
    std::vector<Array*> arrays;
    for (uint16_t i = 0; i < 16; ++i) {
        arrays.push_back(makeArray(&world.controller, 100, i));
        spare->addDedicatedArray(arrays.back());
    }
    json::Object rows;
    spare->getSpareInfo(&rows);
    EXPECT_EQ(text(rows, "Dedicated Array(s)"), "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15");

    // The first array is missing, so its reference cannot be read.
    FakeArrayData* missingData = new FakeArrayData(&world.controller, 100, 5);
    missingData->missing = 1;
    Array* missingArray = new ArrayHmg(missingData, &world.controller);
    Spare* second = makeSpare(&world.controller, 0, 0);
    // The unreadable array comes first on purpose: the result must be "3" and not ", 3", so a
    // skipped array may not leave a separator behind.
    second->addDedicatedArray(missingArray);
    second->addDedicatedArray(arrays[3]);
    json::Object secondRows;
    second->getSpareInfo(&secondRows);
    EXPECT_EQ(text(secondRows, "Dedicated Array(s)"), "3");
    EXPECT_EQ(second->getSpareInfoText(), "Hotspare Information: \nType: Dedicated\nArray #: 3\n");

    Spare* global = makeSpare(&world.controller, 0, 0);
    // A spare that was given no array and no drive answers -1 to both getters.
    ArrayList<Array*>* list = nullptr;
    EXPECT_EQ(global->getDedicatedArrayList(&list), static_cast<uint32_t>(-1));
    PhysicalDevice* none = nullptr;
    EXPECT_EQ(global->getPd(&none), static_cast<uint32_t>(-1));

    // The spares go before the arrays they list. The array at index 3 is in two of those lists and
    // still is deleted once, here, because a spare does not own its arrays.
    delete global;
    delete second;
    delete missingArray;
    delete spare;
    for (Array* array : arrays)
        delete array;
}

TEST_F(FacadeTest, FailedFlagQueriesReadAsNo) {
    FakeSpareData* data = new FakeSpareData(&world.controller, 1, 1);
    // Both flags are set to 1, so a "No" can come only from the failed query. The failure does not
    // reach the caller: getSpareInfo() still returns 0.
    data->failStatus = 3;
    Spare spare(data, &world.controller);
    json::Object rows;
    EXPECT_EQ(spare.getSpareInfo(&rows), 0u);
    EXPECT_EQ(text(rows, "Enclosure Affinity"), "No");
    EXPECT_EQ(text(rows, "Revertible"), "No");
    EXPECT_EQ(spare.getSpareInfoText(), "Hotspare Information: \nType: Global\n\n");
}

TEST_F(FacadeTest, SpareOwnsItsDriveAndArrayUnlinksFromSpare) {
    Spare* spare = makeSpare(&world.controller, 0, 0);
    spare->setPd(new PhysicalDevice(new FakePd(&world.controller, PdState()), &world.controller));
    Array* array = makeArray(&world.controller, 100, 2);
    // The link is made from both sides: the array needs to know the spare to remove itself from
    // the spare's list when it is deleted.
    array->addSpare(spare);
    spare->addDedicatedArray(array);
    delete array; // removes itself from the spare's dedicated list
    ArrayList<Array*>* list = nullptr;
    // After the last array has gone the list still exists with a count of 0, so the getter returns
    // 0. A spare that had no array added returns -1 instead.
    ASSERT_EQ(spare->getDedicatedArrayList(&list), 0u);
    EXPECT_EQ(list->getCount(), 0);
    delete spare; // deletes its drive
}

class VdFacadeTest : public FacadeTest {
protected:
    void SetUp() override {
        c = &world.controller;
        vd = makeVd(c, VdState());
    }
    // The order matters. The virtual drive goes first, then the arrays, whose destructors unlink
    // them from their spares and so need those alive, then the spares with their drives, and last
    // the managers.
    void TearDown() override {
        delete vd;
        for (Array* array : arrays)
            delete array;
        for (Spare* spare : spares)
            delete spare;
        FacadeTest::TearDown();
    }
    // Numbers the arrays by the count made so far, so the first gets reference 0 and the next 1.
    // The fixture keeps ownership.
    Array* array(uint8_t missing) {
        FakeArrayData* data = new FakeArrayData(c, 1000, static_cast<uint16_t>(arrays.size()));
        data->missing = missing;
        arrays.push_back(new ArrayHmg(data, c));
        return arrays.back();
    }
    // Makes a spare on its own drive, which the spare deletes, and links it with target in both
    // directions. Repeating a deviceId gives a second record of the same drive.
    Spare* spareOn(uint16_t deviceId, Array* target) {
        Spare* spare = makeSpare(c, 0, 0);
        PdState state;
        state.deviceId = deviceId;
        spare->setPd(new PhysicalDevice(new FakePd(c, state), c));
        target->addSpare(spare);
        spare->addDedicatedArray(target);
        spares.push_back(spare);
        return spare;
    }
    Controller* c = nullptr;
    VirtualDisk* vd = nullptr;
    std::vector<Array*> arrays;
    std::vector<Spare*> spares;
};

TEST_F(VdFacadeTest, ForeignDriveSearchSkipsMissingArrays) {
    layVd(vd, {array(1), array(1)}, 0, 100);
    uint8_t found = 9;
    EXPECT_EQ(vd->doesAnyPdContainFrnCfg(&found), 0u);
    EXPECT_EQ(found, 0);

    Array* present = array(0);
    PdState foreign;
    foreign.foreign = 1;
    // The foreign drive is the second one, so the search has to go on past the first. One such
    // drive is enough for the answer 1.
    addDrives(present, {world.drive(PdState()), world.drive(foreign)});
    layVd(vd, {present}, 0, 100);
    EXPECT_EQ(vd->doesAnyPdContainFrnCfg(&found), 0u);
    EXPECT_EQ(found, 1);
}

TEST_F(VdFacadeTest, ForeignDriveSearchFailsOnASpanWithoutArray) {
    // A span with no array linked is an error: the call returns -1 and found keeps its 9. An array
    // that is linked but missing is merely skipped, as the test above shows.
    vd->addSpan(new Span(new FakeSpanData(c, 0, 1), c));
    uint8_t found = 9;
    EXPECT_EQ(vd->doesAnyPdContainFrnCfg(&found), static_cast<uint32_t>(-1));
    EXPECT_EQ(found, 9);
}

TEST_F(VdFacadeTest, SpareListHoldsEachDriveOnceInSpanOrder) {
    Array* a = array(0);
    Array* b = array(0);
    Spare* first = spareOn(20, a);
    Spare* shared = spareOn(21, a);
    b->addSpare(shared); // one dedicated spare of both groups
    spareOn(20, b);      // a second record of drive 20
    Spare* last = spareOn(22, b);
    // The arrays hold five entries: drives 20 and 21 in a, then 21, 20 and 22 in b. The repeats
    // are dropped by drive and not by object, as the second record of 20 is a Spare of its own,
    // and the first one met stays.
    layVd(vd, {a, b}, 0, 100);
    ArrayList<Spare*>* list = nullptr;
    ASSERT_EQ(vd->getSpareList(&list), 0u);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getCount(), 3);
    EXPECT_EQ(list->get(0), first);
    EXPECT_EQ(list->get(1), shared);
    EXPECT_EQ(list->get(2), last);
    // The second call returns the same list object, so it belongs to the virtual drive and a
    // caller must not delete it.
    ArrayList<Spare*>* again = nullptr;
    vd->getSpareList(&again);
    EXPECT_EQ(again, list); // kept
}

TEST_F(VdFacadeTest, NoSpareGivesNullAndKeepsNothing) {
    layVd(vd, {array(0)}, 0, 100);
    // The odd start value shows that null is really written when there is no spare. That empty
    // answer is not kept, so a spare added later is found by the next call.
    ArrayList<Spare*>* list = reinterpret_cast<ArrayList<Spare*>*>(0x5);
    EXPECT_EQ(vd->getSpareList(&list), 0u);
    EXPECT_EQ(list, nullptr);
    spareOn(30, arrays[0]);
    EXPECT_EQ(vd->getSpareList(&list), 0u); // looks again
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 1);
}

} // namespace
