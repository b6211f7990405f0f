// The caching RAID manager: snapshot loading and lookups, and its own checks.
#include <gtest/gtest.h>

#include "model/DriveMixMatrix.h"
#include "model/SnapShotRaidManager.h"
#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

// Runs the manager against a fake World: a test fills the world's drive lists, counters and
// buildCfg function, loads them with refresh() or through a lookup that loads by itself, and
// checks status codes and out-parameters. The loaded data is a snapshot, so a test that changes
// the world's drives afterwards must refresh before the manager shows them. Most calls return a
// status and deliver their answer through a pointer, so both are checked. The manager outlives a
// single call and is released after each test, which keeps cached lists and counts out of the next
// one.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { c = &world.controller; }
    // Runs before the fixture's members are destroyed, so the manager and its lists go while the
    // world and its drives still exist.
    void TearDown() override { RaidManager::releaseAll(); }
    RaidManager* manager() { return world.manager(); }
    // The world keeps ownership of the drive. The slot is the id cut to 8 bits, so drive(2) is
    // found at enclosure 252, slot 2. In these tests fwState 0 is a fresh drive, 2 a hot spare, 17
    // a failed one, 24 an online member and 64 a system drive.
    PhysicalDevice* drive(uint16_t id, uint64_t size = 1000000, uint16_t fwState = 0) {
        PdState state;
        state.deviceId = id;
        state.slot = static_cast<uint8_t>(id);
        state.coerced = size;
        state.fwState = fwState;
        return world.drive(state);
    }
    World world;
    Controller* c = nullptr;
};

// The virtual drive and array lists never trigger a load: they return -1 until a snapshot exists.
// The drive group list loads one itself, and after that the others succeed too.
TEST_F(ManagerTest, ListsNeedASnapshotAndTheGroupListLoadsOne) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(manager()->getVdList(&vds), -1);
    ArrayList<Array*>* arrays = nullptr;
    EXPECT_EQ(manager()->getArrayList(&arrays), -1);
    world.buildCfg = [this] {
        RmCfg* cfg = new RmCfg();
        ArrayList<DiskGroup*>* groups = new ArrayList<DiskGroup*>(4);
        groups->add(makeDiskGroup(c, 0));
        cfg->setDiskGroupList(groups);
        return cfg;
    };
    ArrayList<DiskGroup*>* groups = nullptr;
    EXPECT_EQ(manager()->getDiskGroupList(&groups), 0);
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->getCount(), 1);
    EXPECT_EQ(manager()->getVdList(&vds), 0);
    // The configuration was given no virtual drive list, so the call succeeds and still yields
    // null. A status of 0 does not promise a list.
    EXPECT_EQ(vds, nullptr);
}

// The adapter's status comes back from refresh() unchanged, and the failed refresh leaves no
// snapshot behind, hence the -1 from getVdList. A later refresh can still succeed.
TEST_F(ManagerTest, RefreshStopsWhenTheAdapterCannotBeMade) {
    world.createAdapterStatus = 250;
    EXPECT_EQ(manager()->refresh(), 250);
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(manager()->getVdList(&vds), -1);
    world.createAdapterStatus = 0;
    EXPECT_EQ(manager()->refresh(), 0);
    Adapter* adapter = nullptr;
    EXPECT_EQ(manager()->getAdapter(&adapter), 0);
    EXPECT_NE(adapter, nullptr);
}

// The combined list has a fixed order: unconfigured drives, then system drives, then the members
// of the arrays. Both lookups, by device id and by enclosure and slot, must find drives from any
// of these sources.
TEST_F(ManagerTest, RefreshCombinesUnconfiguredSystemAndArrayDrives) {
    PhysicalDevice* free = drive(1);
    PhysicalDevice* jbod = drive(2, 1000000, 64);
    PhysicalDevice* member = drive(3, 1000000, 24);
    world.unconfigured = {free};
    world.system = {jbod};
    world.buildCfg = [this, member] {
        RmCfg* cfg = new RmCfg();
        Array* array = makeArray(c, 1000, 0);
        array->addPd(member);
        cfg->addArray(array);
        FakeArrayData* missingData = new FakeArrayData(c, 0, 1);
        // Set after construction so that this array reports itself missing. The count of 3 below
        // shows that it adds no entry and does not make the refresh fail.
        missingData->missing = 1;
        cfg->addArray(new ArrayHmg(missingData, c)); // contributes nothing, fails nothing
        return cfg;
    };
    ASSERT_EQ(manager()->refresh(), 0);
    PdList* all = nullptr;
    ASSERT_EQ(manager()->getPdList(&all), 0);
    ASSERT_EQ(all->getCount(), 3);
    EXPECT_EQ(all->get(0), free);
    EXPECT_EQ(all->get(1), jbod);
    EXPECT_EQ(all->get(2), member);
    EXPECT_EQ(manager()->getPd(static_cast<uint16_t>(3)), member);
    EnclSlotId slot(252, 2);
    EXPECT_EQ(manager()->getPd(&slot), jbod);
    EnclSlotId nowhere(252, 40);
    EXPECT_EQ(manager()->getPd(&nowhere), nullptr); // the firmware layer has none either
}

TEST_F(ManagerTest, EnclosureLookupSkipsDevicesThatAreNoDrives) {
    PdState enclosure;
    enclosure.deviceId = 252;
    enclosure.slot = 5;
    // This type marks the device as something other than a drive. It shares enclosure 252 and slot
    // 5 with the real drive and stands first in the list, so a lookup by position alone would
    // return it.
    enclosure.deviceType = 13;
    PhysicalDevice* device = world.drive(enclosure);
    PhysicalDevice* real = drive(5);
    world.unconfigured = {device, real};
    ASSERT_EQ(manager()->refresh(), 0);
    EnclSlotId slot(252, 5);
    EXPECT_EQ(manager()->getPd(&slot), real);
}

// Four outcomes: no enclosure gives 0 with the id 0xFFFF; two give 1 and leave the caller's id
// alone (7 stays 7); one gives 0 with the id taken from the drives; one enclosure whose drives
// disagree gives 2.
TEST_F(ManagerTest, SingleEnclosureId) {
    uint16_t id = 7;
    world.enclosureCount = 0;
    EXPECT_EQ(manager()->getSingleEnclId(&id), 0);
    EXPECT_EQ(id, 0xFFFF);
    world.enclosureCount = 2;
    id = 7;
    EXPECT_EQ(manager()->getSingleEnclId(&id), 1);
    EXPECT_EQ(id, 7);
    world.enclosureCount = 1;
    world.unconfigured = {drive(1)};
    EXPECT_EQ(manager()->getSingleEnclId(&id), 0);
    EXPECT_EQ(id, 252);
    PdState direct;
    // One drive now reports 252 and the other 0xFFFF, so there is no single id although the
    // enclosure count is still 1.
    direct.enclId = 0xFFFF;
    world.unconfigured.push_back(world.drive(direct));
    // The drive was added to the world after the earlier lookup, so the snapshot has to be
    // reloaded before the check can see it.
    ASSERT_EQ(manager()->refresh(), 0);
    EXPECT_EQ(manager()->getSingleEnclId(&id), 2);
}

// The foreign count survives even a refresh: the world changes from 2 to 5, yet the manager still
// answers 2 and has asked a single time. The status byte is written as well, from 9 to 0.
TEST_F(ManagerTest, ForeignCountIsAskedOnce) {
    uint8_t status = 9;
    EXPECT_EQ(manager()->getFrnCfgCount(&status), 2);
    EXPECT_EQ(status, 0);
    world.frnCount = 5;
    manager()->refresh();
    EXPECT_EQ(manager()->getFrnCfgCount(&status), 2);
    EXPECT_EQ(world.frnCountCalls, 1);
}

// A count of -1 is handed on but not cached, so the next call asks again and gets 3. Caching the
// failure would hide foreign configurations until the manager is released.
TEST_F(ManagerTest, AFailedForeignScanIsAskedAgain) {
    world.frnCount = -1;
    uint8_t status = 0;
    EXPECT_EQ(manager()->getFrnCfgCount(&status), -1);
    world.frnCount = 3;
    EXPECT_EQ(manager()->getFrnCfgCount(&status), 3);
    EXPECT_EQ(world.frnCountCalls, 2);
}

// Index 255 addresses all foreign configurations at once. Without the new interface that is
// refused with -1 for a preview and for an import, while a single index such as 0 still goes
// through.
TEST_F(ManagerTest, ForeignGuardRefusesAllWithoutTheNewInterface) {
    world.adapter.newFrnApi = 0;
    RmCfg* cfg = nullptr;
    EXPECT_EQ(manager()->getFrnRmCfg(&cfg, 255, 1), -1);
    EXPECT_EQ(manager()->getFrnRmCfg(&cfg, 255, 0), 0); // no preview: no guard
    EXPECT_EQ(manager()->importFrnCfg(255), -1);
    EXPECT_EQ(manager()->importFrnCfg(0), 0);
    world.adapter.newFrnApi = 1;
    EXPECT_EQ(manager()->importFrnCfg(255), 0);
}

TEST_F(ManagerTest, ConfigurableDrivesSortedBySize) {
    PdState unusable;
    unusable.configurable = 0;
    world.unconfigured = {world.drive(unusable)};
    ASSERT_EQ(manager()->refresh(), 0);
    // A pointer value no list can have: if it is unchanged afterwards, the call left the
    // out-parameter alone when it returned 12 for want of a usable drive.
    PdList* list = reinterpret_cast<PdList*>(0x1);
    EXPECT_EQ(manager()->getConfigurablePdList(&list, 0), 12);
    EXPECT_EQ(list, reinterpret_cast<PdList*>(0x1));

    PhysicalDevice* large = drive(1, 300);
    PhysicalDevice* small = drive(2, 100);
    PdState sata;
    sata.deviceId = 3;
    sata.coerced = 200;
    // Gives this drive another interface than the default one, so that the filtered call further
    // down has exactly one match.
    sata.interface = 3;
    PhysicalDevice* middle = world.drive(sata);
    world.unconfigured = {large, small, middle};
    ASSERT_EQ(manager()->refresh(), 0);
    ASSERT_EQ(manager()->getConfigurablePdList(&list, 0), 0);
    ASSERT_EQ(list->getCount(), 3);
    // Ascending by coerced size: 100, 200, 300, though the drives were listed as 300, 100, 200.
    EXPECT_EQ(list->get(0), small);
    EXPECT_EQ(list->get(1), middle);
    EXPECT_EQ(list->get(2), large);
    // A successful call makes a new list that belongs to the caller. Deleting it leaves the drives
    // alone, as the next call returns one of them again.
    delete list;
    ASSERT_EQ(manager()->getConfigurablePdList(&list, 1), 0);
    ASSERT_EQ(list->getCount(), 1);
    EXPECT_EQ(list->get(0), middle);
    delete list;

    // A null entry makes the whole call fail with -1 instead of being skipped, even though a
    // usable drive stands before it.
    world.unconfigured = {large, nullptr};
    ASSERT_EQ(manager()->refresh(), 0);
    EXPECT_EQ(manager()->getConfigurablePdList(&list, 0), -1);
}

// The checks run in order: the adapter's limit on virtual drives (26), then whether a configurable
// drive exists (11), then the controller's own answer. A refusal clears the allowed flag, which
// starts at 9 to prove that it is written.
TEST_F(ManagerTest, NewDriveOnFreshDrives) {
    world.adapter.maxAllowedVd = 4;
    world.vdCount = 4;
    uint8_t allowed = 9;
    uint8_t nonPi = 9;
    EXPECT_EQ(manager()->canCreateVdOnFreshPds(&allowed, &nonPi), 26);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(nonPi, 0);

    world.vdCount = 1;
    PdState unusable;
    unusable.configurable = 0;
    world.unconfigured = {world.drive(unusable)};
    ASSERT_EQ(manager()->refresh(), 0);
    allowed = 9;
    EXPECT_EQ(manager()->canCreateVdOnFreshPds(&allowed, &nonPi), 11);
    EXPECT_EQ(allowed, 0);

    PdState noPi;
    // A single drive without protection support is enough to set the second flag; creation itself
    // stays allowed.
    noPi.piEligible = 0;
    world.unconfigured = {world.drive(noPi)};
    ASSERT_EQ(manager()->refresh(), 0);
    EXPECT_EQ(manager()->canCreateVdOnFreshPds(&allowed, &nonPi), 0);
    EXPECT_EQ(allowed, 1);
    EXPECT_EQ(nonPi, 1);
    // Just the third case got as far as the controller. The two refusals before it were decided
    // without asking.
    EXPECT_EQ(world.canCreateCalls, 1);
}

// Without a configuration each ask reads the lists anew; every list handed
// out stays the manager's and valid until the next refresh, which frees it
// but not its drives (the sanitizer build sees a leak or a double free). The
// checks that read the unconfigured list take it the same way.
TEST_F(ManagerTest, ListsReadWithoutAConfigurationAreTheManagers) {
    PhysicalDevice* free = drive(1);
    PhysicalDevice* jbod = drive(2, 1000000, 64);
    world.unconfigured = {free};
    world.system = {jbod};
    world.buildCfg = nullptr; // no configuration can be read
    // The failed refresh leaves the manager without a configuration, which is the state all the
    // following calls depend on.
    EXPECT_EQ(manager()->refresh(), -1);
    PdList* first = nullptr;
    PdList* second = nullptr;
    PdList* system = nullptr;
    ASSERT_EQ(manager()->getUncfgPdList(&first), 0);
    ASSERT_EQ(manager()->getUncfgPdList(&second), 0);
    ASSERT_EQ(manager()->getSystemPdList(&system), 0);
    // The second ask must not free or reuse the first list, since a caller may still hold it;
    // first is read again below.
    EXPECT_NE(first, second);
    ASSERT_EQ(first->getCount(), 1);
    EXPECT_EQ(first->get(0), free);
    ASSERT_EQ(second->getCount(), 1);
    ASSERT_EQ(system->getCount(), 1);
    EXPECT_EQ(system->get(0), jbod);
    uint8_t allowed = 0, nonPi = 0;
    EXPECT_EQ(manager()->canCreateVdOnFreshPds(&allowed, &nonPi), 0);
    EXPECT_EQ(allowed, 1);
    PdList* configurable = nullptr;
    ASSERT_EQ(manager()->getConfigurablePdList(&configurable, 0), 0);
    delete configurable; // the caller's own list
    // Frees the lists handed out so far, so first, second and system must not be used after this
    // line.
    EXPECT_EQ(manager()->refresh(), -1);
    uint16_t id = 0;
    // Reading the drive through its own pointer shows that it outlived the lists that contained
    // it.
    EXPECT_EQ(free->getDeviceId(&id), 0);
    EXPECT_EQ(id, 1);
    ASSERT_EQ(manager()->getUncfgPdList(&first), 0); // freed with the manager
}

// The list of all drives is the manager's too. Without a configuration each
// ask reads a new one whose drives RmData made for it alone: the manager keeps
// the list with its drives, through the loads its own lookups make (a drive of
// the list may be the one asking), and frees both at refresh and with itself.
// With a configuration the list is the combined one, whose drives the manager
// never frees (the sanitizer build sees a leak or a double free).
TEST_F(ManagerTest, TheListOfAllDrivesIsTheManagers) {
    PdState listed;
    listed.deviceId = 5;
    // Two entries, so a read of the list creates two drives. The deletion counts below are
    // multiples of two for this reason.
    world.listed = {listed, listed};
    world.buildCfg = nullptr;
    EXPECT_EQ(manager()->refresh(), -1);
    PdList* first = nullptr;
    PdList* second = nullptr;
    ASSERT_EQ(manager()->getPdList(&first), 0);
    ASSERT_EQ(manager()->getPdList(&second), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(world.listReads, 2);
    ArrayList<DiskGroup*>* groups = nullptr;
    EXPECT_EQ(manager()->getDiskGroupList(&groups), -1); // loads again, still without one
    uint16_t enclosure = 0;
    EXPECT_EQ(manager()->getSingleEnclId(&enclosure), 0);
    world.buildCfg = [] { return new RmCfg(); };
    EXPECT_EQ(manager()->getDiskGroupList(&groups), 0); // now with one
    // Several loads have happened by now, the last one with a configuration, and still no listed
    // drive may be gone. Only refresh and release may free them, or first would dangle.
    EXPECT_EQ(world.listedDeleted, 0);
    ASSERT_EQ(first->getCount(), 2);
    uint16_t id = 0;
    EXPECT_EQ(first->get(1)->getDeviceId(&id), 0);
    EXPECT_EQ(id, 5);
    world.buildCfg = nullptr;
    EXPECT_EQ(manager()->refresh(), -1);
    // Two lists of two drives were kept, so the refresh deletes 4. The one list read after it adds
    // 2 when the manager is released, which makes 6.
    EXPECT_EQ(world.listedDeleted, 4);
    ASSERT_EQ(manager()->getPdList(&first), 0);
    RaidManager::releaseAll();
    EXPECT_EQ(world.listedDeleted, 6);

    PhysicalDevice* free = drive(1);
    world.unconfigured = {free};
    world.buildCfg = [] { return new RmCfg(); };
    // Restarted so that the zero checked below proves that the combined list came from the
    // snapshot without a read of the drive list.
    world.listReads = 0;
    ASSERT_EQ(manager()->refresh(), 0);
    ASSERT_EQ(manager()->getPdList(&first), 0);
    ASSERT_EQ(manager()->getPdList(&second), 0);
    EXPECT_EQ(first, second);
    ASSERT_EQ(first->getCount(), 1);
    EXPECT_EQ(first->get(0), free);
    EXPECT_EQ(world.listReads, 0);
    EXPECT_EQ(manager()->refresh(), 0);
    RaidManager::releaseAll();
    EXPECT_EQ(free->getDeviceId(&id), 0);
    EXPECT_EQ(id, 1);
    // Still 6 after a refresh and a release: the drives of the combined list belong to the world
    // and were left alone.
    EXPECT_EQ(world.listedDeleted, 6);
}

// Adds a hand-built group that is never put into the world's configuration, so the fixture has to
// free it. Group, virtual drives and arrays are deleted one by one because deleting the group
// leaves its arrays alive. The base TearDown comes last.
class FreeSpaceCheckTest : public ManagerTest {
protected:
    void TearDown() override {
        delete group;
        for (VirtualDisk* vd : vds)
            delete vd;
        for (Array* array : arrays)
            delete array;
        ManagerTest::TearDown();
    }
    // One array of three drives with one RAID5 virtual drive of the capacity.
    void build(uint64_t capacity, uint16_t fwState = 24) {
        group = makeDiskGroup(c, 0);
        arrays.push_back(makeArray(c, 1000000, 0));
        // Only the first drive takes the state passed in; one rebuilding member is enough for the
        // test that needs it. Three drives of 1,000,000 blocks in RAID5 hold 2,000,000, so that
        // capacity fills the array and 1,000,000 leaves half of it free.
        addDrives(arrays[0], {drive(1, 1000000, fwState), drive(2, 1000000, 24), drive(3, 1000000, 24)});
        group->addArray(arrays[0]);
        VdState state;
        state.size = capacity;
        vds.push_back(makeVd(c, state));
        layVd(vds[0], arrays, 0, 0);
    }
    DiskGroup* group = nullptr;
    std::vector<Array*> arrays;
    std::vector<VirtualDisk*> vds;
};

TEST_F(FreeSpaceCheckTest, AtTheMaximumTheLastErrorTellsWhy) {
    build(1000000);
    world.adapter.maxAllowedVd = 2;
    world.vdCount = 2;
    uint8_t allowed = 9;
    EXPECT_EQ(manager()->canCreateVdOnFreeSpace(group, &allowed), 26);
    EXPECT_EQ(allowed, 0);
    // The low byte 0x1A is the returned code 26. Reading the error clears it, so the second read
    // gives 0.
    EXPECT_EQ(manager()->getLastError(), 0x0201001Au);
    EXPECT_EQ(manager()->getLastError(), 0u); // taken once
}

TEST_F(FreeSpaceCheckTest, PerArrayMaximumRebuildAndFreeSpace) {
    build(1000000);
    world.vdCount = 1;
    uint8_t allowed = 9;
    EXPECT_EQ(manager()->canCreateVdOnFreeSpace(group, &allowed), 0);
    EXPECT_EQ(allowed, 1);

    // The array already carries one virtual drive, so a limit of one per array refuses the next
    // with the same code 26, although the adapter's total would allow it.
    world.adapter.maxLdPerArray = 1;
    allowed = 9;
    EXPECT_EQ(manager()->canCreateVdOnFreeSpace(group, &allowed), 26);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(manager()->getLastError(), 0x0201001Au);
}

TEST_F(FreeSpaceCheckTest, AFullArrayOrARebuildingDriveRefuses) {
    build(2000000);
    uint8_t allowed = 9;
    // Two data drives of 1,000,000 blocks are fully used by the 2,000,000 of the virtual drive, so
    // no free space is left.
    EXPECT_EQ(manager()->canCreateVdOnFreeSpace(group, &allowed), 3);
    EXPECT_EQ(allowed, 0);
    // build() appends to the vectors but wires up index 0, so the old objects must be deleted and
    // the vectors emptied first. Otherwise the new group would get the old array.
    delete group;
    group = nullptr;
    for (VirtualDisk* vd : vds)
        delete vd;
    vds.clear();
    for (Array* array : arrays)
        delete array;
    arrays.clear();
    build(1000000, 20);
    // Half of the array is free this time, so 28 comes from the first drive's state and not from
    // the space check.
    EXPECT_EQ(manager()->canCreateVdOnFreeSpace(group, &allowed), 28);
}

TEST_F(ManagerTest, SpanListValidationOfFreshDrives) {
    PdList first(4);
    PdList second(4);
    for (uint16_t i = 0; i < 3; ++i)
        first.add(drive(i));
    for (uint16_t i = 3; i < 7; ++i)
        second.add(drive(i));
    PdSpanLists spans(4);
    spans.add(&first);
    spans.add(&second);
    // A non-null start value shows that a successful validation of fresh drives sets the group to
    // null: they belong to none.
    DiskGroup* group = reinterpret_cast<DiskGroup*>(0x1);
    // Spans of 3 and 4 drives are refused as uneven with 3. The last argument set to 1 lifts that
    // rule.
    EXPECT_EQ(manager()->validatePdLists(&spans, &group, 0), 3);
    EXPECT_EQ(manager()->validatePdLists(&spans, &group, 1), 0);
    EXPECT_EQ(group, nullptr);

    // Null and empty are told apart at both levels: a null list or a null span gives 6, an empty
    // list or an empty span gives 7.
    EXPECT_EQ(manager()->validatePdLists(nullptr, &group, 0), 6);
    PdSpanLists none(4);
    EXPECT_EQ(manager()->validatePdLists(&none, &group, 0), 7);
    PdList empty(4);
    PdSpanLists withEmpty(4);
    withEmpty.add(&empty);
    EXPECT_EQ(manager()->validatePdLists(&withEmpty, &group, 0), 7);
    PdSpanLists withNull(4);
    withNull.add(nullptr);
    EXPECT_EQ(manager()->validatePdLists(&withNull, &group, 0), 6);

    PdList bad(4);
    bad.add(drive(10, 100, 17)); // failed
    PdSpanLists failed(4);
    failed.add(&bad);
    EXPECT_EQ(manager()->validatePdLists(&failed, &group, 0), 2);

    PdState configured;
    configured.deviceId = 11;
    configured.configurable = 0;
    configured.fwState = 24;
    PdList mixed(4);
    mixed.add(drive(12));
    mixed.add(world.drive(configured));
    PdSpanLists mix(4);
    mix.add(&mixed);
    // Drive 12 is fresh and drive 11 is already in use; one request may not mix the two kinds.
    EXPECT_EQ(manager()->validatePdLists(&mix, &group, 0), 1);
}

TEST_F(ManagerTest, SpanListValidationOfAnExistingGroup) {
    DiskGroup* existing = makeDiskGroup(c, 0);
    Array* array = makeArray(c, 1000000, 0);
    std::vector<PhysicalDevice*> members;
    for (uint16_t i = 0; i < 3; ++i) {
        PdState state;
        state.deviceId = i;
        state.slot = static_cast<uint8_t>(i);
        state.configurable = 0;
        state.fwState = 24;
        members.push_back(world.drive(state));
    }
    addDrives(array, members);
    existing->addArray(array);
    // The group is not part of the world's configuration, so the validation reaches it from the
    // drives through their array. Without this link back it could not be found.
    array->setDiskGroup(existing);
    VirtualDisk* vd = makeVd(c, VdState());
    layVd(vd, {array}, 0, 0);

    PdList span(4);
    for (PhysicalDevice* member : members)
        span.add(member);
    PdSpanLists spans(4);
    spans.add(&span);
    DiskGroup* found = nullptr;
    EXPECT_EQ(manager()->validatePdLists(&spans, &found, 0), 0);
    EXPECT_EQ(found, existing);

    PdList shorter(4);
    shorter.add(members[0]);
    shorter.add(members[1]);
    PdSpanLists partial(4);
    partial.add(&shorter);
    // Two of the three members do not describe the group completely, so the request is refused
    // with 5.
    EXPECT_EQ(manager()->validatePdLists(&partial, &found, 0), 5);

    delete vd;
    delete existing;
    delete array;
}

TEST_F(ManagerTest, CopybackFromAnOnlineMember) {
    ASSERT_EQ(manager()->refresh(), 0); // the refresh builds the drive-mix matrix
    Array* array = makeArray(c, 1000000, 0);
    PhysicalDevice* member = drive(1, 1000000, 24);
    PhysicalDevice* peer = drive(2, 1000000, 24);
    addDrives(array, {member, peer});
    PhysicalDevice* candidate = drive(3, 1000000, 0);
    uint8_t possible = 9;
    // The return value says whether the question could be answered; the answer itself is in the
    // flag. The refusals below therefore return 0 as well.
    EXPECT_EQ(manager()->isCopyBackPossible(member, candidate, &possible), 0);
    EXPECT_EQ(possible, 1);

    PdState otherBlocks;
    otherBlocks.deviceId = 4;
    // Everything but the id and block size is left at its default, so the refusal comes from the
    // block size.
    otherBlocks.blockSize = 4096;
    EXPECT_EQ(manager()->isCopyBackPossible(member, world.drive(otherBlocks), &possible), 0);
    EXPECT_EQ(possible, 0);

    // A hot spare is possible when it is a dedicated spare of the member's array.
    PhysicalDevice* spareDrive = drive(5, 1000000, 2);
    EXPECT_EQ(manager()->isCopyBackPossible(member, spareDrive, &possible), 0);
    EXPECT_EQ(possible, 0);
    Spare* spare = makeSpare(c, 0, 0);
    spare->setPd(spareDrive);
    array->addSpare(spare);
    EXPECT_EQ(manager()->isCopyBackPossible(member, spareDrive, &possible), 0);
    EXPECT_EQ(possible, 1);
    // The array goes before the spare it points to. It does not own the spare, which is deleted
    // separately below.
    delete array;
    // The spare owns its drive, which the world owns as well: let go first.
    spare->setPd(nullptr);
    delete spare;
}

// Two drives alike in interface and medium are accepted whatever the controller's mixing flags
// say. Mixed pairs depend on those flags, so they are checked just when the matrix reports that
// mixing as disallowed.
TEST_F(ManagerTest, DrivesOfOneKindAlwaysMix) {
    ASSERT_EQ(manager()->refresh(), 0);
    PdState sataHdd;
    sataHdd.interface = 3;
    PdState sasSsd;
    sasSsd.medium = 1;
    PhysicalDevice* a = drive(1);
    PhysicalDevice* b = drive(2);
    EXPECT_EQ(manager()->isDriveMixAllowed(a, b), 1);
    EXPECT_EQ(manager()->isDriveMixAllowed(world.drive(sasSsd), world.drive(sasSsd)), 1);
    // The fake controller allows no mixing (the matrix keeps the flags of the
    // first refresh of the process).
    if (DriveMixMatrix::getInstance()->isHddInterfaceMixAllowed() == 0) {
        EXPECT_EQ(manager()->isDriveMixAllowed(a, world.drive(sataHdd)), 0);
    }
    if (DriveMixMatrix::getInstance()->isHddSsdMixAllowed() == 0) {
        EXPECT_EQ(manager()->isDriveMixAllowed(a, world.drive(sasSsd)), 0);
    }
}

TEST_F(ManagerTest, SuitabilityForARedundantArray) {
    ASSERT_EQ(manager()->refresh(), 0);
    Array* array = makeArray(c, 1000000, 0);
    addDrives(array, {drive(1), drive(2), drive(3)});
    VirtualDisk* vd = makeVd(c, VdState());
    layVd(vd, {array}, 0, 0);
    uint8_t suitable = 9;
    EXPECT_EQ(manager()->isPdSuitableForArray(drive(4, 1000000), array, &suitable), 0);
    EXPECT_EQ(suitable, 1);
    // One block less than the array's 1,000,000 per drive is already too small; the equal size
    // above is accepted.
    EXPECT_EQ(manager()->isPdSuitableForArray(drive(5, 999999), array, &suitable), 0);
    EXPECT_EQ(suitable, 0);
    PdState used;
    used.configurable = 0;
    EXPECT_EQ(manager()->isPdSuitableForArray(world.drive(used), array, &suitable), 0);
    EXPECT_EQ(suitable, 0);
    delete vd;
    delete array;
}

} // namespace
