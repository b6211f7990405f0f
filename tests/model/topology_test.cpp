// Drive groups: capacities and the topology table.
#include <gtest/gtest.h>

#include "base/Globals.h"
#include "output/Json.h"
#include "output/SizeFormat.h"
#include "tests/model/ModelFakes.h"

using namespace modeltest;

namespace {

// A cell of a topology row as text: numbers in decimal.
std::string cell(const json::UnknownElement& row, const char* name) {
    // The const reference selects the read-only lookup, and the visitor turns a cell of any type
    // into text, so tests compare numbers and strings in the same way.
    const json::Object& object = row;
    const json::UnknownElement& element = object[name];
    json::UnknownElement::const_toStringVisitor visitor;
    element.Accept(visitor);
    return visitor.text;
}

// Uses the program's own formatter for the expected value. The size tests therefore check the
// number of KiB and not the rounding or unit of the text.
std::string kibText(uint64_t kib) {
    char text[80];
    formatSize(kib, text);
    return text;
}

// Builds a drive group by hand, lets showTopology() fill a JSON array and compares single cells. A
// test calls build() first, then optionally adds a spare or swaps drives, then calls show(), which
// reads the objects as they are at that moment.
class TopologyTest : public ::testing::Test {
protected:
    void SetUp() override { c = &world.controller; }
    void TearDown() override {
        reset();
        RaidManager::releaseAll();
        // The wording switch is global, so it is put back here to keep one test from changing the
        // texts another one expects.
        gOemWording = 0;
    }
    // Frees what build() and dedicatedSpare() made, so that a test can build a second group.
    // Group, virtual drives, arrays and spares are deleted separately; the member drives stay with
    // the world.
    void reset() {
        delete group;
        group = nullptr;
        for (VirtualDisk* vd : vds)
            delete vd;
        vds.clear();
        for (Array* array : arrays)
            delete array;
        arrays.clear();
        // Just the pointers are dropped. The data objects were handed to the arrays, so deleting
        // them here as well would be wrong.
        arrayData.clear();
        for (Spare* spare : spares)
            delete spare;
        spares.clear();
    }
    // A group of arrays of n drives each (1,000,000 blocks per drive) and one
    // virtual drive over all of them.
    void build(uint16_t arrayCount, uint16_t drivesPerArray, const VdState& vdState) {
        group = makeDiskGroup(c, 0);
        uint16_t id = 0;
        for (uint16_t a = 0; a < arrayCount; ++a) {
            FakeArrayData* data = new FakeArrayData(c, 1000000, a);
            // Kept besides the array so that a test can still change the data after the build, for
            // example mark the array as missing.
            arrayData.push_back(data);
            Array* array = new ArrayHmg(data, c);
            arrays.push_back(array);
            std::vector<PhysicalDevice*> drives;
            // The id runs on across arrays while d restarts: two arrays of two drives get slots 0
            // to 3 and device ids 10 to 13. The offset of 10 keeps the DID column distinct from
            // slot and row, so a mixed-up column is noticed.
            for (uint16_t d = 0; d < drivesPerArray; ++d, ++id) {
                PdState state;
                state.deviceId = static_cast<uint16_t>(10 + id);
                state.slot = static_cast<uint8_t>(id);
                state.state = "Onln";
                state.fwState = 24;
                drives.push_back(world.drive(state));
            }
            addDrives(array, drives);
            group->addArray(array);
            // The link back from array to group; addGroup-side membership alone is set by the line
            // before.
            array->setDiskGroup(group);
        }
        vds.push_back(makeVd(c, vdState));
        layVd(vds.back(), arrays, 0, 0);
    }
    // Needs build() first, as it attaches to the first array. The drive is made directly and not
    // by the world, because the spare owns its drive and frees it. The link is set on both sides,
    // array to spare and spare to array.
    Spare* dedicatedSpare(const PdState& state) {
        Spare* spare = makeSpare(c, 0, 0);
        spare->setPd(new PhysicalDevice(new FakePd(c, state), c));
        arrays[0]->addSpare(spare);
        spare->addDedicatedArray(arrays[0]);
        spares.push_back(spare);
        return spare;
    }
    // Starts from an empty array on each call, so the row count belongs to that call alone.
    json::Array show(uint8_t sscdOnly = 0, uint8_t foreign = 0) {
        json::Array rows;
        group->showTopology(&rows, 0, sscdOnly, 0, foreign);
        return rows;
    }
    // Fits build(1, 3): the 1,000,000 blocks spread over two data drives use 500,000 of the
    // 1,000,000 blocks on each member, which leaves free space to report.
    static VdState raid5() {
        VdState state;
        state.prl = 5;
        state.drivesPerSpan = 3;
        state.size = 1000000;
        state.type = "RAID5";
        return state;
    }
    // Fits build(2, 2): two mirrored spans of two drives. Each span holds 500,000 blocks of the
    // data, so half of every member stays free.
    static VdState raid10() {
        VdState state;
        state.prl = 1;
        state.srl = 3;
        state.depth = 2;
        state.drivesPerSpan = 2;
        state.size = 1000000;
        state.type = "RAID10";
        return state;
    }

    World world;
    Controller* c = nullptr;
    DiskGroup* group = nullptr;
    std::vector<FakeArrayData*> arrayData;
    std::vector<Array*> arrays;
    std::vector<VirtualDisk*> vds;
    std::vector<Spare*> spares;
};

TEST_F(TopologyTest, Raid5GroupRowsAndColumns) {
    build(1, 3, raid5());
    PdState spareDrive;
    spareDrive.deviceId = 40;
    spareDrive.slot = 9;
    spareDrive.state = "DHS";
    // Makes the spare's own row show Y under TR, while the group row stays at N.
    spareDrive.disabledForRemoval = 1;
    dedicatedSpare(spareDrive);

    json::Array rows = show();
    // One group row, one array row, three drive rows and the spare row.
    ASSERT_EQ(rows.Size(), 6u);
    const json::Object& first = rows[0];
    std::vector<std::string> names;
    // Collects the names in iteration order, so the comparison fixes the order of the columns as
    // well as their names.
    for (auto it = first.Begin(); it != first.End(); ++it)
        names.push_back(it.value().name);
    EXPECT_EQ(names, (std::vector<std::string>{"DG", "Arr", "Row", "EID:Slot", "DID", "Type", "State", "BT",
                                               "Size", "PDC", "PI", "SED", "VQ3", "FSpace", "TR"}));

    // Group row: the group's capacity is 2 x 1,000,000 blocks = 1,000,000 KiB.
    EXPECT_EQ(cell(rows[0], "DG"), "0");
    EXPECT_EQ(cell(rows[0], "Arr"), "-");
    EXPECT_EQ(cell(rows[0], "Type"), "RAID5");
    EXPECT_EQ(cell(rows[0], "State"), "Optl");
    EXPECT_EQ(cell(rows[0], "Size"), kibText(1000000));
    EXPECT_EQ(cell(rows[0], "PDC"), "dflt");
    EXPECT_EQ(cell(rows[0], "VQ3"), "dflt");
    EXPECT_EQ(cell(rows[0], "FSpace"), "Y"); // 500,000 blocks free per drive
    EXPECT_EQ(cell(rows[0], "TR"), "N");
    // Array row.
    EXPECT_EQ(cell(rows[1], "Arr"), "0");
    EXPECT_EQ(cell(rows[1], "Row"), "-");
    EXPECT_EQ(cell(rows[1], "Type"), "RAID5");
    EXPECT_EQ(cell(rows[1], "State"), "Optl");
    EXPECT_EQ(cell(rows[1], "Size"), kibText(1000000));
    // Drive rows.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(rows[2 + i], "Row"), std::to_string(i));
        EXPECT_EQ(cell(rows[2 + i], "Type"), "DRIVE");
        EXPECT_EQ(cell(rows[2 + i], "Arr"), "0");
        EXPECT_EQ(cell(rows[2 + i], "State"), "Onln");
        EXPECT_EQ(cell(rows[2 + i], "DID"), std::to_string(10 + i));
        EXPECT_EQ(cell(rows[2 + i], "FSpace"), "-");
    }
    EXPECT_EQ(cell(rows[2], "EID:Slot"), "252:0");
    // Dedicated spare row.
    EXPECT_EQ(cell(rows[5], "EID:Slot"), "252:9");
    // A spare belongs to the group but has no place in an array, so both position columns show a
    // dash.
    EXPECT_EQ(cell(rows[5], "Arr"), "-");
    EXPECT_EQ(cell(rows[5], "Row"), "-");
    EXPECT_EQ(cell(rows[5], "State"), "DHS");
    EXPECT_EQ(cell(rows[5], "PDC"), "-");
    EXPECT_EQ(cell(rows[5], "BT"), "-");
    EXPECT_EQ(cell(rows[5], "TR"), "Y");
}

// With this adapter flag the two mirrors are shown as one array: the rows count on from 0 to 3
// under array 0, and no second array row appears.
TEST_F(TopologyTest, Raid10WithEnhancedRaid1eShowsOneArray) {
    world.adapter.raid1e = 1;
    build(2, 2, raid10());
    json::Array rows = show();
    ASSERT_EQ(rows.Size(), 6u); // group, one array, four drives
    EXPECT_EQ(cell(rows[1], "Arr"), "0");
    EXPECT_EQ(cell(rows[1], "Type"), "RAID1");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cell(rows[2 + i], "Row"), std::to_string(i));
        EXPECT_EQ(cell(rows[2 + i], "Arr"), "0");
    }
}

// Without the flag each mirror has its own array row followed by its drives, and Row starts again
// at 0: 1 + 2 x (1 + 2) = 7 rows.
TEST_F(TopologyTest, Raid10WithoutEnhancedRaid1eShowsEachArray) {
    build(2, 2, raid10());
    json::Array rows = show();
    ASSERT_EQ(rows.Size(), 7u); // group, array, two drives, array, two drives
    EXPECT_EQ(cell(rows[1], "Arr"), "0");
    EXPECT_EQ(cell(rows[2], "Row"), "0");
    EXPECT_EQ(cell(rows[3], "Row"), "1");
    EXPECT_EQ(cell(rows[4], "Arr"), "1");
    EXPECT_EQ(cell(rows[4], "Type"), "RAID1");
    EXPECT_EQ(cell(rows[4], "BT"), "N"); // the group's value again after the drive rows
    EXPECT_EQ(cell(rows[5], "Row"), "0");
    EXPECT_EQ(cell(rows[5], "Arr"), "1");
    EXPECT_EQ(cell(rows[6], "Row"), "1");
    // Each mirror array holds 2 / 2 x 1,000,000 blocks.
    EXPECT_EQ(cell(rows[1], "Size"), kibText(500000));
    // The group is the sum of both mirrors, 2 x 500,000 KiB.
    EXPECT_EQ(cell(rows[0], "Size"), kibText(1000000));
}

TEST_F(TopologyTest, ForeignStatesAndMissingObjects) {
    build(2, 2, raid10());
    PdState missing;
    missing.missing = 1;
    // Replace the second drive of the first array by a missing one.
    Array* first = arrays[0];
    PhysicalDevice* gone = world.drive(missing);
    ArrayList<PhysicalDevice*>* drives = nullptr;
    ASSERT_EQ(first->getPdList(&drives), 0u);
    // This is the array's own list, so the change shows up in the table. After the removal one
    // drive is left, so the added one lands at index 1 again and keeps row 1.
    drives->removeAt(1);
    drives->add(gone);
    PdState spareDrive;
    spareDrive.state = "DHS";
    dedicatedSpare(spareDrive);

    // The foreign flag replaces the state of the group, the arrays and the drives that are
    // present. A missing drive stays Msng and a spare keeps DHS.
    json::Array rows = show(0, 1);
    // group, array 0 and its two drives, array 1 and its two drives, spare
    ASSERT_EQ(rows.Size(), 8u);
    EXPECT_EQ(cell(rows[0], "State"), "Frgn");
    EXPECT_EQ(cell(rows[1], "State"), "Frgn");
    EXPECT_EQ(cell(rows[2], "State"), "Frgn");
    EXPECT_EQ(cell(rows[3], "State"), "Msng");
    // A missing drive has no size of its own to show: 1,000,000 blocks of 512 bytes are 500,000
    // KiB.
    EXPECT_EQ(cell(rows[3], "Size"), kibText(500000)); // the smallest array size
    EXPECT_EQ(cell(rows[3], "Row"), "1");
    for (const char* column : {"PDC", "PI", "SED", "VQ3", "BT", "DID", "EID:Slot", "FSpace"})
        EXPECT_EQ(cell(rows[3], column), "-") << column;
    EXPECT_EQ(cell(rows[4], "State"), "Frgn");
    EXPECT_EQ(cell(rows[7], "State"), "DHS"); // spares keep their own state

    json::Array plain = show(0, 0);
    EXPECT_EQ(cell(plain[2], "State"), "Onln");
    EXPECT_EQ(cell(plain[3], "State"), "Msng");
}

TEST_F(TopologyTest, AMissingArrayShowsNoDriveRows) {
    build(2, 2, raid10());
    // Set after build(), so the array is fully wired and differs from a normal one by this flag
    // alone.
    arrayData[1]->missing = 1;
    json::Array rows = show(0, 1);
    // group, array 0 and its two drives, the missing array 1
    ASSERT_EQ(rows.Size(), 5u);
    EXPECT_EQ(cell(rows[4], "Arr"), "1");
    // An array's text for missing is spelled differently from the Msng of a drive, and the foreign
    // flag does not replace it.
    EXPECT_EQ(cell(rows[4], "State"), "Misng");
}

// Both filters drop the whole group, not single rows: a group with an EPD virtual drive yields
// nothing, and the SSD-cache view yields nothing for a plain one.
TEST_F(TopologyTest, EpdAndSsdCacheFilters) {
    VdState epd = raid5();
    epd.epd = 1;
    build(1, 3, epd);
    EXPECT_EQ(show().Size(), 0u);
    // build() overwrites the group pointer and appends to the vectors, so the first group has to
    // go before the second is built.
    reset();

    build(1, 3, raid5());
    EXPECT_EQ(show(1).Size(), 0u); // SSD-cache view of a plain virtual drive
    EXPECT_EQ(show(0).Size(), 5u);
}

TEST_F(TopologyTest, PowerLevelsAndDriveCacheTexts) {
    EXPECT_EQ(DiskGroup::getPowerPolicyName(0), "dflt");
    EXPECT_EQ(DiskGroup::getPowerPolicyName(1), "auto");
    EXPECT_EQ(DiskGroup::getPowerPolicyName(2), "max");
    // Level 3 reads the same as level 0, so the text cannot be turned back into a level.
    EXPECT_EQ(DiskGroup::getPowerPolicyName(3), "dflt");
    EXPECT_EQ(DiskGroup::getPowerPolicyName(6), "maxnchc");
    EXPECT_EQ(DiskGroup::getPowerPolicyName(254), "none");
    // Every field set here moves one column of the group row away from its usual value: power to
    // VQ3, diskCache to PDC, access to TR, encryption to SED and progress to BT.
    VdState state = raid5();
    state.power = 6;
    state.diskCache = 2;
    state.access = 14;
    state.encryption = 1;
    state.progress = 1;
    build(1, 3, state);
    json::Array rows = show();
    ASSERT_GE(rows.Size(), 2u);
    EXPECT_EQ(cell(rows[0], "VQ3"), "maxnchc");
    EXPECT_EQ(cell(rows[0], "PDC"), "dsbl");
    EXPECT_EQ(cell(rows[0], "TR"), "Y");
    EXPECT_EQ(cell(rows[0], "SED"), "Y");
    EXPECT_EQ(cell(rows[0], "BT"), "Y");
}

TEST_F(TopologyTest, SizesFollowTheBlockSizeOfTheFirstPresentDrive) {
    // Capacity 2,000,000 blocks: 1,000,000 KiB of 512-byte blocks.
    build(1, 3, raid5());
    EXPECT_EQ(group->getCapacity(), 2000000u);
    EXPECT_EQ(cell(show()[0], "Size"), kibText(1000000));
    reset();

    build(1, 3, raid5());
    ArrayList<PhysicalDevice*>* drives = nullptr;
    ASSERT_EQ(arrays[0]->getPdList(&drives), 0u);
    // Takes the first drive out and appends a new one, once per drive. The count is the same after
    // each pass, so three passes replace all three.
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PdState big;
        big.blockSize = 4096;
        drives->removeAt(0);
        drives->add(world.drive(big));
    }
    // The 2,000,000 blocks are unchanged, but at 4096 bytes each is 4 KiB, which gives 8,000,000
    // KiB.
    EXPECT_EQ(cell(show()[0], "Size"), kibText(8000000));
}

TEST_F(TopologyTest, CapacityAndFreeSpaceOfTheGroup) {
    VdState spanned = raid5();
    // Two spans match the two arrays of three drives built next. Each array has two data drives,
    // so it holds 2 x 1,000,000 blocks and the group 4,000,000.
    spanned.depth = 2;
    build(2, 3, spanned);
    EXPECT_EQ(group->getArrayCount(), 2);
    EXPECT_EQ(group->getMinArraySize(), 1000000u);
    EXPECT_EQ(group->getArrayCapacity(1), 2000000u);
    EXPECT_EQ(group->getCapacity(), 4000000u);
    // 1,000,000 capacity on 2 spans of 3 drives uses 250,000 blocks per drive.
    EXPECT_EQ(group->getArrayFreeSpace(0), 1500000u);
    EXPECT_EQ(group->getFreeSpace(), 3000000u);
    EXPECT_EQ(group->getSpanCountText(), "Number of Spans: 2\n");
    uint8_t optimal = 0;
    EXPECT_EQ(group->isOptimal(&optimal), 0u);
    EXPECT_EQ(optimal, 1);
    uint8_t foreign = 9;
    EXPECT_EQ(group->doesAnyPdContainFrnCfg(&foreign), 0u);
    EXPECT_EQ(foreign, 0);

    // A group without arrays fails these queries with -1, seen as the largest uint32_t, and has no
    // span text. Callers must check the status before using the list or the flag.
    DiskGroup* empty = makeDiskGroup(c, 3);
    ArrayList<Array*>* list = nullptr;
    EXPECT_EQ(empty->getArrayList(&list), static_cast<uint32_t>(-1));
    EXPECT_EQ(empty->getSpanCountText(), "");
    EXPECT_EQ(empty->isOptimal(&optimal), static_cast<uint32_t>(-1));
    delete empty;
}

// The legend is static and needs no group, so this test has no fixture and no TearDown. It must
// set the global wording itself and put it back at the end.
TEST(TopologyLegendTest, BothWordings) {
    gOemWording = 0;
    EXPECT_EQ(DiskGroup::getTopologyLegend(),
              "DG=Disk Group Index|Arr=Array Index|Row=Row Index|EID=Enclosure Device ID\n"
              "DID=Device ID|Type=Drive Type|Onln=Online|Rbld=Rebuild|Dgrd=Degraded\n"
              "Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
              "PDC=PD Cache|PI=Protection Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
              "VQ3=Somnal 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
              "TR=Transport Ready\n");
    gOemWording = 1;
    EXPECT_EQ(
        DiskGroup::getTopologyLegend(),
        "DG=Array|VD=Logical Drive|Slot=Drive Bay No|Span=Span Index|Row=Row Index|EID=Enclosure Device ID\n"
        "DID=Device ID|Type=Physical Drive Type|Onln=Online|Rbld=Rebuild|Dgrd=Degraded\n"
        "Pdgd=Partially degraded|Offln=Offline|BT=Background Task Active\n"
        "PDC=Drive Cache|PI=Data Integrity Info|SED=Self Encrypting Drive|Frgn=Foreign\n"
        "VQ3=Somnal 3|dflt=Default|Msng=Missing|FSpace=Free Space Present\n"
        "TR=Transport Ready\n");
    gOemWording = 0;
}

} // namespace
