// RmDataQmx through the RAID manager over a scripted controller: drive and
// virtual-drive lookups, the drive lists by state, deletion, clearing,
// spin-up and the missing-drive test.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/config/ElementIds.h"
#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLists.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "tests/firmware/config/ConfigRecords.h"
#include "tests/firmware/config/ScriptedProvider.h"
#include "tests/firmware/config/TestDataObjects.h"
#include "transport/System.h"

namespace {

using configtest::ScriptedProvider;
using configtest::SentDcmd;

using configtest::Entry;
using configtest::ldList;
using configtest::pdList;

// One array (reference 0) of drives 8 and 9, one RAID 1 on it, no spares.
std::vector<uint8_t> oneMirror() {
    // Header, one array record and one virtual drive record make 32 + 288 + 256 = 576 bytes. The
    // spare count is 0, so no 40-byte spare record follows.
    std::vector<uint8_t> bytes(32 + 288 + 256, 0);
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes.data());
    *header = {static_cast<uint32_t>(bytes.size()), 1, 288, 1, 256, 0, 40, {}};
    HX_ARRAY* array = reinterpret_cast<HX_ARRAY*>(bytes.data() + 32);
    array->numDrives = 2;
    array->size = 1000;
    array->pd[0].deviceId = 8;
    array->pd[1].deviceId = 9;
    HX_LD_CONFIG* ld = reinterpret_cast<HX_LD_CONFIG*>(bytes.data() + 32 + 288);
    ld->targetId = 0;
    ld->primaryRaidLevel = 1;
    ld->numDrives = 2;
    ld->spanDepth = 1;
    ld->state = 3;
    ld->span[0].numBlocks = 1000;
    return bytes;
}

// Scripts a controller with eight devices and four virtual drives, where drives 8 and 9 form the
// mirror. The device tables and the sleep hook are shared beyond one test, so SetUp sets them
// afresh and TearDown takes the hook out again. Tests that change device states or the controller
// info do so before the call that reads them.
class RmData : public ::testing::Test {
public:
protected:
    void SetUp() override {
        configtest::adapterFlags() = configtest::AdapterFlags();
        configtest::driveStates().clear();
        configtest::powerStates().clear();
        // These types agree with the last value of entries 24 and 25 in the drive list below. Both
        // are devices other than disks, which the drive counts and slot lookups must leave out.
        configtest::deviceTypes() = {{24, 0x0D}, {25, 0x0C}};
        SystemVmware::setSleepHook(&noSleep);
        controller.setDataProvider(&provider);
        provider.answer(0x02010000, pdList({{8, 24, 0, 0},
                                            {9, 24, 1, 0},
                                            {20, 24, 2, 0},
                                            {21, 24, 3, 0},
                                            {22, 24, 4, 0},
                                            {23, 24, 5, 0},
                                            {24, 0xFFFF, 0xFF, 0x0D},
                                            {25, 24, 9, 0x0C}}));
        provider.answer(0x02010100, pdList({{20, 24, 2, 0}}));
        // The order is deliberately not sorted: a sort has something to do, and the position of an
        // entry can be told apart from its target id.
        provider.answer(0x03010000, ldList({3, 0, 7, 5}));
        provider.answer(0x04010000, oneMirror());
        provider.on(0x03090000, [](const SentDcmd&, std::vector<uint8_t>&) { return 0; });
        provider.on(0x04030000, [](const SentDcmd&, std::vector<uint8_t>&) { return 0; });
        info.assign(2384, 0);
        // Copies the info at the time of each request, so a test can change a byte after SetUp
        // without scripting the answer again.
        provider.on(0x01010000, [this](const SentDcmd&, std::vector<uint8_t>& reply) {
            reply = info;
            return 0;
        });
        manager = RaidManager::getInstance(&controller);
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        RaidManager::releaseAll();
        SystemVmware::setSleepHook(nullptr);
    }
    // Stands in for the real sleep: it returns at once and adds up the seconds, so a test can
    // check the waiting time without waiting.
    static uint32_t noSleep(uint32_t seconds) {
        slept += seconds;
        return 0;
    }
    // Static because the hook is a plain function with no fixture to refer to. SetUp does not
    // reset it, so a test that checks it must set it to 0 first.
    static uint32_t slept;

    modeltest::FakeController controller{7};
    ScriptedProvider provider;
    std::vector<uint8_t> info;
    RaidManager* manager = nullptr;
};

uint32_t RmData::slept = 0;

TEST_F(RmData, DriveListsByState) {
    // States are set before the refresh because the manager's lists are built then. Of the four,
    // 64 marks the system drive and the others are shielded states.
    configtest::driveStates() = {{20, 64}, {21, 128}, {22, 130}, {23, 144}};
    ASSERT_EQ(manager->refresh(), 0);
    PdList* unconfigured = nullptr;
    ASSERT_EQ(manager->getUncfgPdList(&unconfigured), 0);
    std::vector<uint16_t> ids;
    for (uint16_t i = 0; i < unconfigured->getCount(); ++i) {
        uint16_t id = 0;
        unconfigured->get(i)->getDeviceId(&id);
        ids.push_back(id);
    }
    // 8 and 9 are configured, 20 is a system drive, 21-23 are shielded, 24
    // is the enclosure.
    EXPECT_TRUE(ids.empty()) << ids.size();
    PdList* system = nullptr;
    ASSERT_EQ(manager->getSystemPdList(&system), 0);
    ASSERT_EQ(system->getCount(), 1);
    uint16_t id = 0;
    system->get(0)->getDeviceId(&id);
    EXPECT_EQ(id, 20); // the lists are the manager's snapshot
    uint16_t count = 0;
    EXPECT_EQ(manager->getPdCount(&count), 0);
    // The drive list has eight entries; without devices 24 and 25, six disks remain: 8, 9 and 20
    // to 23.
    EXPECT_EQ(count, 6);
}

TEST_F(RmData, DriveLookups) {
    ASSERT_EQ(manager->refresh(), 0);
    PhysicalDevice* unknown = manager->getPd(static_cast<uint16_t>(77));
    ASSERT_NE(unknown, nullptr); // a facade for any device id, kept
    EXPECT_EQ(manager->getPd(static_cast<uint16_t>(77)), unknown);
    // Enclosure 24, slot 3 is the entry of device 21. Unlike the lookup by device id, this one
    // needs a matching disk in the list and otherwise gives null.
    EnclSlotId slot(24, 3);
    PhysicalDevice* bySlot = manager->getPd(&slot);
    ASSERT_NE(bySlot, nullptr);
    uint16_t id = 0;
    bySlot->getDeviceId(&id);
    EXPECT_EQ(id, 21);
    EnclSlotId notADisk(24, 9); // only a device of another kind is there
    EXPECT_EQ(manager->getPd(&notADisk), nullptr);
}

TEST_F(RmData, VirtualDriveLookupSortAndDelete) {
    // The lookup goes by target id, so the sequence number may be left unassigned. The object
    // handed back carries the number from the controller's list.
    VdIdQmx five(255, 5, VdIdQmx::kSeqNumUnassigned);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(manager->getVd(&five, &vd), 0);
    VdIdQmx* found = dynamic_cast<VdIdQmx*>(vd->getId());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getTargetId(), 5);
    EXPECT_EQ(found->getSeqNum(), 13); // from the fourth LD-list entry
    // The object belongs to the caller, who has to delete it, as the loop over the sorted list
    // does too.
    delete vd;
    VdIdQmx none(255, 0xFF, 0);
    EXPECT_NE(manager->getVd(&none, &vd), 0);

    ArrayList<VirtualDisk*> list(4);
    for (uint16_t t : {3, 0, 7}) {
        VdIdQmx id(255, t, 0);
        VirtualDisk* made = nullptr;
        ASSERT_EQ(manager->getVd(&id, &made), 0);
        list.add(made);
    }
    // Sorts the pointers within the list by target id, turning 3, 0, 7 into 0, 3, 7. The objects
    // stay the same and are deleted below.
    EXPECT_EQ(manager->sortVdList(&list), 0);
    std::vector<uint16_t> order;
    for (uint16_t i = 0; i < list.getCount(); ++i) {
        order.push_back(dynamic_cast<VdIdQmx*>(list.get(i)->getId())->getTargetId());
        delete list.get(i);
    }
    EXPECT_EQ(order, (std::vector<uint16_t>{0, 3, 7}));

    VdIdQmx seven(255, 7, 0);
    EXPECT_EQ(manager->deleteVd(&seven, 1, 1, 1), 0);
    auto deletes = provider.calls(0x03090000);
    ASSERT_EQ(deletes.size(), 1u);
    // Target id in the low half, sequence number in the high half. The id passed in held 0, so the
    // 12 was looked up in the virtual drive list, where target 7 is the third entry.
    EXPECT_EQ(deletes[0].mbox[0], 7u | (12u << 16));
    EXPECT_EQ(deletes[0].mbox[1] & 0xFF, 1u);         // force
    EXPECT_EQ((deletes[0].mbox[1] >> 16) & 0xFF, 1u); // byte 6
    VdIdQmx absent(255, 9, 0);
    // Target 9 is not in the list, so the call fails.
    EXPECT_EQ(manager->deleteVd(&absent, 1, 0, 0), -1);
}

// A failed read must not look like a controller without virtual drives. The status is kept with
// the empty copy, so the second call returns 4 again without another request, and the caller's
// count stays at 9 both times.
TEST_F(RmData, FailedLdListIsNoEmptyController) {
    provider.on(0x03010000, [](const SentDcmd&, std::vector<uint8_t>&) { return 4; });
    uint8_t count = 9;
    EXPECT_EQ(manager->getVdCount(&count), 4);
    EXPECT_EQ(manager->getVdCount(&count), 4); // also from the cached empty copy
    EXPECT_EQ(count, 9);
    EXPECT_EQ(provider.calls(0x03010000).size(), 1u);
}

// The argument arrives in the lowest mailbox byte, and the command is sent for 0 as well as for 1.
TEST_F(RmData, ClearConfigurationForceByte) {
    EXPECT_EQ(manager->clearConfiguration(1), 0);
    EXPECT_EQ(manager->clearConfiguration(0), 0);
    auto clears = provider.calls(0x04030000);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0].mbox[0] & 0xFF, 1u);
    EXPECT_EQ(clears[1].mbox[0] & 0xFF, 0u);
}

TEST_F(RmData, SpinUpKeepsItsTableUntilItSucceeds) {
    ASSERT_EQ(manager->refresh(), 0);
    // Device 300 is not in the drive list, but the lookup by id still gives an object for it. Its
    // id needs more than 8 bits, which the request check below relies on.
    PhysicalDevice* a = manager->getPd(static_cast<uint16_t>(300));
    PhysicalDevice* b = manager->getPd(static_cast<uint16_t>(9));
    PhysicalDevice* c = manager->getPd(static_cast<uint16_t>(8));
    configtest::powerStates() = {{300, 1}, {9, 2}}; // 8 is spun up
    PdList span(4);
    span.add(a);
    span.add(b);
    span.add(c);
    PdSpanLists lists(4);
    lists.add(&span);
    uint32_t sent = 0, pending = 0;
    slept = 0;

    // The controller info does not yet have the bit set below in byte 1517, so the call succeeds
    // without sending anything although two drives are not spun up.
    EXPECT_EQ(manager->SpinUpPds(&lists, &sent, &pending), 0); // no spin-up needed
    EXPECT_TRUE(provider.calls(0x020D0200).empty());

    info[1517] = 0x02;
    int32_t spinStatus = 0x55;
    provider.on(0x020D0200, [&](const SentDcmd&, std::vector<uint8_t>&) { return spinStatus; });
    // The command's status is passed on to the caller, and both waiting drives count as pending.
    // Drive 8 is left out because it is already up.
    EXPECT_EQ(manager->SpinUpPds(&lists, &sent, &pending), 0x55);
    EXPECT_EQ(pending, 2u);
    // This list holds no drives, so the two ids in the second request can come only from the table
    // kept after the failure.
    PdList other(4);
    PdSpanLists otherLists(4);
    otherLists.add(&other);
    spinStatus = 0;
    EXPECT_EQ(manager->SpinUpPds(&otherLists, &sent, &pending), 0); // the same ids again
    auto requests = provider.calls(0x020D0200);
    ASSERT_EQ(requests.size(), 2u);
    for (const SentDcmd& request : requests) {
        ASSERT_EQ(request.length, 14u);
        const HX_PD_SPINUP_REQUEST* r = reinterpret_cast<const HX_PD_SPINUP_REQUEST*>(request.data.data());
        EXPECT_EQ(r->size, 14u);
        EXPECT_EQ(r->count, 2u);
        EXPECT_EQ(r->deviceId[0], 300); // 16 bits, not cut to 44
        EXPECT_EQ(r->deviceId[1], 9);
    }
    EXPECT_EQ(sent, 2u);
    EXPECT_EQ(slept, 10u); // five seconds after each request, through the sleep seam
}

TEST_F(RmData, MissingDrivePositions) {
    std::vector<uint8_t> config = oneMirror();
    // Device id 0xFFFF marks a position whose drive is gone. The array still counts two drives, so
    // position 1 is checked and reported as missing.
    reinterpret_cast<HX_ARRAY*>(config.data() + 32)->pd[1].deviceId = 0xFFFF;
    provider.answer(0x04010000, config);
    EXPECT_EQ(manager->isDriveMissing(0, 0), 0);
    EXPECT_EQ(manager->isDriveMissing(0, 1), 1);
    // Positions outside the configuration are reported as not missing rather than as errors: the
    // array has positions 0 and 1, and array 0 is the only one.
    EXPECT_EQ(manager->isDriveMissing(0, 2), 0); // beyond the drive count
    EXPECT_EQ(manager->isDriveMissing(4, 0), 0); // beyond the array count
}

} // namespace
