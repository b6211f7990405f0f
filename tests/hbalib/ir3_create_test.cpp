// IR3 volume creation, deletion and hot spares through the library entry:
// the creation data sent to the adapter, the checks that refuse a record
// before any RAID action, the undo of a partly made configuration, the host
// rescan after every change, the hot spares that go with the last volume,
// the handle and disk numbers a new volume takes, and the worlds the changes
// leave for the next run.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "sim/WorldCheck.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/Ir3OpsWorld.h"

namespace {

using ir3ops::Config;
using ir3ops::OpsWorld;
using ir3test::Answer;
using ir3test::Json;
using ir3test::kCtrl;

Answer addConfig(OpsWorld& w, const Config& config, uint32_t size = 0) {
    std::vector<uint8_t> bytes = config.bytes();
    return w.run(QV_CONFIG_CMD_TYPE, 1, kCtrl, size ? size : static_cast<uint32_t>(bytes.size()), 0, 0,
                 bytes.data(), bytes.size());
}

Config raid0(uint64_t blocks) {
    Config c;
    c.arrays = {{0, 1}};
    Config::Ld ld;
    ld.blocks = blocks;
    c.lds = {ld};
    return c;
}

TEST(Ir3Create, Raid0CreationDataAndTargetIdWrittenBack) {
    OpsWorld w(ir3ops::worldOf(ir3ops::emptyAdapter()));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    uint64_t slept = w.port.sleptMs;
    Answer a = addConfig(w, raid0(1025));
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({2}));
    std::vector<uint8_t> data = ir3ops::written(w.actions()[0]);
    ASSERT_EQ(data.size(), 44u + 8);
    EXPECT_EQ(data[0], 2);                          // NumPhysDisks
    EXPECT_EQ(data[1], 0);                          // RAID 0
    EXPECT_EQ(ir3ops::le(data, 4, 4), 0x80000004u); // background initialisation, default settings
    EXPECT_EQ(ir3ops::le(data, 16, 8), 2047u);      // 2 x 1025 rounded down to the 128-block stripe
    EXPECT_EQ(ir3ops::le(data, 24, 4), 128u);       // 512 x 2^7 bytes on 512-byte drives
    EXPECT_EQ(std::string(data.begin() + 28, data.begin() + 31), "Vol");
    EXPECT_EQ(ir3ops::le(data, 44, 4), 0x000A0000u); // member 0: map 0, handle 10
    EXPECT_EQ(ir3ops::le(data, 48, 4), 0x000B0100u); // member 1: map 1, handle 11
    // The new volume's handle 320 is target 0 (MaxDevHandle 320).
    EXPECT_EQ(a.u8(32 + 288), 0u);
    Json volumes = w.adapterNow()["raid"]["volumes"];
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0]["maxLba"], 2047);
    // Two 5-second waits and one rescan of 3 seconds that succeeds.
    EXPECT_EQ(w.port.sleptMs - slept, 13000u);
    EXPECT_EQ(w.rescanResults(), std::vector<int>({0}));
    // The members are configured now: drive information reads them as such.
    EXPECT_EQ(w.driveInfo(0).u16(184), 0x18);
}

TEST(Ir3Create, Raid1OfTwoDrivesHasHalfTheBlocksAndNoStripe) {
    OpsWorld w(ir3ops::worldOf(ir3ops::emptyAdapter()));
    ASSERT_EQ(w.init(), 1u);
    Config c = raid0(1000);
    c.lds[0].prl = 1;
    c.lds[0].noBgi = 1; // ignored: a mirror is always initialised in the background
    c.lds[0].initState = 1;
    w.clearJournal();
    Answer a = addConfig(w, c);
    ASSERT_EQ(a.status, 0u);
    std::vector<uint8_t> data = ir3ops::written(w.actions().at(0));
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(ir3ops::le(data, 4, 4), 0x80000006u);
    EXPECT_EQ(ir3ops::le(data, 8, 4), 4u); // RAID 1 volume settings of manufacturing page 4
    EXPECT_EQ(data[13], 30);               // resync rate
    EXPECT_EQ(ir3ops::le(data, 16, 8), 999u);
    EXPECT_EQ(ir3ops::le(data, 24, 4), 0u);
    EXPECT_EQ(data[45], 1);             // primary
    EXPECT_EQ(data[49], 2);             // secondary
    EXPECT_EQ(a.u8(32 + 288 + 35), 0u); // the caller's stripe byte cleared
}

// Records refused before any RAID action, each in a fresh world.
TEST(Ir3Create, RefusedBeforeAnyAction) {
    struct Case {
        const char* name;
        bool withVolume; // the test adapter's RAID 1 and hot spare exist
        Config config;
        uint32_t size;
        uint32_t capabilities;
        uint32_t blockSize1; // block size of device 1
        uint32_t status;
    };
    Config two = raid0(1024);
    two.arrays = {{2}, {3}};
    two.lds.push_back(two.lds[0]);
    two.lds[1].arrayRef = 1;
    Config raid1Of3 = raid0(1000);
    raid1Of3.arrays = {{0, 1, 2}};
    raid1Of3.lds[0].prl = 1;
    Config raid1 = raid0(1000);
    raid1.lds[0].prl = 1;
    Config tooMany = raid0(1000);
    tooMany.arrays[0].assign(33, 0);
    Config hugeStripe = raid0(1000);
    hugeStripe.lds[0].stripe = 40;
    Config tinyStripe = raid0(1000); // 512 bytes on 4096-byte drives: no whole block
    tinyStripe.lds[0].stripe = 0;
    Config spanDepth = raid0(1000);
    spanDepth.lds[0].spanDepth = 3;
    std::vector<uint8_t> full = tooMany.bytes();
    const Case cases[] = {
        {"max volumes: 1 existing and 2 new over MaxVolumes 2", true, two, 0, 0x2E, 512, 0x821A},
        {"mixed 512 and 4096 drives", false, raid0(1000), 0, 0x2E, 4096, 0x8117},
        {"RAID 1 of three drives", false, raid1Of3, 0, 0x2E, 512, 0x8019},
        {"RAID 1 without the adapter's capability", false, raid1, 0, 0x26, 512, 0x821E},
        {"span depth 3", false, spanDepth, 0, 0x2E, 512, 0x8101},
        {"dataSize below the counts", false, raid0(1000), 32 + 288, 0x2E, 512, 0x800C},
        {"dataSize below a header", false, raid0(1000), 15, 0x2E, 512, 0x800C},
        {"33 drive references", false, tooMany, static_cast<uint32_t>(full.size()), 0x2E, 512, 0x8019},
        {"stripe exponent 40", false, hugeStripe, 0, 0x2E, 512, 0x8019},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = c.withVolume ? ir3test::irAdapter() : ir3ops::emptyAdapter();
        adapter["raid"]["limits"]["capabilities"] = c.capabilities;
        adapter["devices"][2]["blockSize"] = c.blockSize1;
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        EXPECT_EQ(addConfig(w, c.config, c.size).status, c.status);
        EXPECT_TRUE(w.actions().empty());
        EXPECT_EQ(w.rescanResults(), std::vector<int>({0})); // the rescan runs whatever the result
    }
    // Both drives 4096 bytes: a stripe below one block is refused, never divided by.
    Json adapter = ir3ops::emptyAdapter();
    adapter["devices"][1]["blockSize"] = 4096;
    adapter["devices"][2]["blockSize"] = 4096;
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(addConfig(w, tinyStripe).status, 0x8019u);
    EXPECT_TRUE(w.actions().empty());
}

TEST(Ir3Create, AFailedLaterStepRemovesWhatTheCommandMade) {
    // A second logical drive over an unknown array: the first volume goes again.
    {
        OpsWorld w(ir3ops::worldOf(ir3ops::emptyAdapter()));
        ASSERT_EQ(w.init(), 1u);
        Config c = raid0(1024);
        c.lds.push_back(c.lds[0]);
        c.lds[1].arrayRef = 7;
        w.clearJournal();
        EXPECT_EQ(addConfig(w, c).status, 0x8019u);
        EXPECT_EQ(w.actionCodes(), std::vector<int>({2, 3}));
        EXPECT_EQ(w.actions()[1].value("volDevHandle", 0), 320);
        EXPECT_TRUE(w.adapterNow()["raid"]["volumes"].empty());
    }
    // The adapter refuses the spare: the volume is deleted again.
    {
        Json adapter = ir3ops::emptyAdapter();
        adapter["faults"] =
            Json::array({{{"function", "0x15"}, {"action", "0x1D"}, {"iocStatus", "0x0007"}}});
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        Config c = raid0(1024);
        c.spares = {3};
        w.clearJournal();
        EXPECT_EQ(addConfig(w, c).status, 0x4007u);
        EXPECT_EQ(w.actionCodes(), std::vector<int>({2, 0x1D, 3}));
        EXPECT_TRUE(w.adapterNow()["raid"]["volumes"].empty());
    }
    // The adapter refuses the creation itself: its status comes back, nothing to undo.
    {
        Json adapter = ir3ops::emptyAdapter();
        adapter["faults"] =
            Json::array({{{"function", "0x15"}, {"action", "0x02"}, {"iocStatus", "0x0007"}}});
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        EXPECT_EQ(addConfig(w, raid0(1024)).status, 0x4007u);
        EXPECT_EQ(w.actionCodes(), std::vector<int>({2}));
    }
}

TEST(Ir3Create, DeletingTheLastVolumeDeletesItsHotSpares) {
    Json adapter = ir3test::irAdapter();
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 3, kCtrl, 16, 0, 0).status, 0u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({3, 0x1E}));
    EXPECT_EQ(w.actions()[0].value("actionDataWord", ""), "0x00000001"); // first block zeroed
    EXPECT_EQ(w.actions()[1].value("physDiskNum", -1), 2);
    Json raid = w.adapterNow()["raid"];
    EXPECT_TRUE(raid["volumes"].empty());
    EXPECT_TRUE(raid["hotSpares"].empty());
    EXPECT_EQ(w.rescanResults(), std::vector<int>({0}));
}

TEST(Ir3Create, DeletingOneOfTwoVolumesKeepsTheHotSpares) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"].push_back({{"handle", 319}, {"type", 0}, {"maxLba", 999}, {"members", {3}}});
    adapter["raid"]["physDisks"].push_back({{"num", 3}, {"handle", 13}, {"state", 7}});
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 3, kCtrl, 16, 0, 1).status, 0u); // target 1: handle 319
    EXPECT_EQ(w.actionCodes(), std::vector<int>({3}));
    EXPECT_EQ(w.adapterNow()["raid"]["hotSpares"].size(), 1u);
}

TEST(Ir3Create, ClearingTheConfigurationDeletesVolumesThenSpares) {
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 2, kCtrl, 16).status, 0u);
    EXPECT_EQ(w.actionCodes(), std::vector<int>({3, 0x1E}));
    EXPECT_EQ(w.driveInfo(0).u16(184), 0x00); // unconfigured again
}

TEST(Ir3Create, SingleHotSpareMadeAndRemoved) {
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 10, kCtrl, 16, 3).status, 0u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({0x1D}));
    EXPECT_EQ(w.actions()[0].value("actionDataWord", ""), "0x000D0001"); // pool 1, handle 13
    EXPECT_EQ(w.driveInfo(3).u16(184), 0x02);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 13, kCtrl, 16, 3).status, 0u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({0x1E}));
    EXPECT_EQ(w.driveInfo(3).u16(184), 0x00);
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 10, kCtrl, 16, 9).status, 0x820Cu); // no such drive
}

} // namespace

namespace {

// The drive information's bit "may become a hot spare" of an unconfigured drive.
TEST(Ir3Create, HotSpareEligibility) {
    struct Case {
        const char* name;
        uint32_t blockSize, sectors, maxGlobalHotSpares;
        bool eligible;
    };
    const Case cases[] = {
        {"as large as the mirror's members", 512, 1000000, 2, true},
        {"4096-byte blocks for a 512-byte volume", 4096, 1000000, 2, false},
        {"smaller than a member's share", 512, 900000, 2, false},
        {"the adapter's hot spares all used", 512, 1000000, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["devices"][4]["blockSize"] = c.blockSize; // device 3, handle 13
        adapter["devices"][4]["sectors"] = c.sectors;
        adapter["raid"]["limits"]["maxGlobalHotSpares"] = c.maxGlobalHotSpares;
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.driveInfo(3);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u16(184), 0x00);
        EXPECT_EQ((info.u8(360) & 0x20) != 0, c.eligible);
    }
}

} // namespace

namespace {

std::string worldText(const OpsWorld& w) {
    std::ifstream in(w.worldPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A later run takes the world the command left: the shared check finds
// nothing to refuse, and the test driver, a run of its own, lists the adapter.
void expectTheNextRunTakesTheWorld(const OpsWorld& w) {
    std::string text = worldText(w);
    std::string error;
    EXPECT_TRUE(sim::checkWorldContent(text, sim::parseJson(text), &error)) << error;
    EXPECT_EQ(hbatest::drive({"--ir3", "--world=" + w.worldPath, "0,0"}),
              "0,0 -> 0x0000 count=1 0x04000000\n");
}

Json foreignVolumes(const Json& volumes, const Json& hotSpares = Json::array()) {
    return Json::array({{{"configNum", 1}, {"volumes", volumes}, {"hotSpares", hotSpares}}});
}

Json volumeOf(uint32_t handle, const Json& members) {
    return {{"handle", handle},    {"state", 4},    {"type", 0},         {"statusFlags", "0x5"},
            {"inactiveStatus", 2}, {"maxLba", 999}, {"members", members}};
}

// A new volume takes the highest handle at or below MaxDevHandle and 0xFFFE
// (0xFFFF ends the firmware's walks) that no device, enclosure, volume,
// active or foreign, or physical disk of the adapter holds; its target id is
// MaxDevHandle minus it.
TEST(Ir3Create, ANewVolumeTakesTheHighestHandleNothingHolds) {
    struct Case {
        const char* name;
        uint32_t maxDevHandle;
        std::function<void(Json&)> edit;
        uint32_t handle;
    };
    const Case cases[] = {
        {"a foreign volume holds MaxDevHandle", 320,
         [](Json& a) { a["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(320, Json::array())})); },
         319},
        {"a foreign volume, a device and an enclosure hold the three highest", 320,
         [](Json& a) {
             a["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(320, Json::array())}));
             a["devices"].push_back(Json::parse(R"({"handle": 319, "interface": "SAS", "enclosureHandle": 2,
                 "slot": 4, "sasAddress": "0x5000C500A1B2D341", "sectors": 1000000})"));
             a["enclosures"].push_back({{"handle", 318}, {"logicalId", "0x5001D4B0C2A5F3FE"}, {"slots", 0}});
         },
         317},
        {"a pulled member's physical disk keeps its handle", 320,
         [](Json& a) {
             a["raid"]["physDisks"] = {{{"num", 5}, {"handle", 320}, {"state", 2}}};
             a["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(300, {5})}));
         },
         319},
        {"MaxDevHandle 0xFFFF: the walks' end is no handle", 0xFFFF, [](Json&) {}, 0xFFFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3ops::emptyAdapter();
        adapter["iocFacts"]["maxDevHandle"] = c.maxDevHandle;
        c.edit(adapter);
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        Answer a = addConfig(w, raid0(1025));
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u8(32 + 288), c.maxDevHandle - c.handle); // the target id written back
        Json volumes = w.adapterNow()["raid"]["volumes"];
        ASSERT_EQ(volumes.size(), 1u);
        EXPECT_EQ(volumes[0]["handle"], c.handle);
        expectTheNextRunTakesTheWorld(w);
    }
}

// Every handle up to MaxDevHandle held (an enclosure 2, foreign volumes 0
// and 1): the creation fails and the adapter stays as it was.
TEST(Ir3Create, WithoutAFreeHandleTheCreationFailsAndChangesNothing) {
    Json adapter = ir3ops::emptyAdapter();
    adapter["iocFacts"]["maxDevHandle"] = 2;
    adapter["raid"]["foreign"] =
        foreignVolumes(Json::array({volumeOf(0, Json::array()), volumeOf(1, Json::array())}));
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    const Json before = w.adapterNow();
    w.clearJournal();
    EXPECT_EQ(addConfig(w, raid0(1025)).status, 0x4006u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({2}));
    EXPECT_EQ(w.actions()[0].value("iocStatus", ""), "0x00000006");
    EXPECT_EQ(w.adapterNow(), before);
    expectTheNextRunTakesTheWorld(w);
}

// The new physical disks take numbers no volume and no hot-spare list
// names: a member naming no disk is a missing one, and a disk of its number
// would join that volume too.
TEST(Ir3Create, NewDisksTakeNumbersNoVolumeNames) {
    Json adapter = ir3ops::emptyAdapter();
    adapter["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(300, {0, 1})}), {2});
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    ASSERT_EQ(addConfig(w, raid0(1025)).status, 0u);
    Json raid = w.adapterNow()["raid"];
    EXPECT_EQ(raid["volumes"][0]["members"], Json({3, 4}));
    EXPECT_EQ(raid["physDisks"], Json::parse(R"([{"num": 3, "handle": 10, "state": 7},
                                                 {"num": 4, "handle": 11, "state": 7}])"));
    expectTheNextRunTakesTheWorld(w);
}

// A RAID 0 creation over the devices of these handles, sent by the
// library's own RAID action request (no host rescan follows it): its
// status, the reply's new handle.
uint32_t sendCreation(const std::vector<uint16_t>& handles, uint32_t* handle = nullptr) {
    // VolumeMaxLBA 2047, name "Vol", a member per handle.
    std::vector<uint8_t> data(44 + 4 * handles.size(), 0);
    data[0] = static_cast<uint8_t>(handles.size());
    data[16] = 0xFF, data[17] = 0x07;
    data[28] = 'V', data[29] = 'o', data[30] = 'l';
    for (size_t i = 0; i < handles.size(); ++i) {
        data[44 + 4 * i + 2] = static_cast<uint8_t>(handles[i]);
        data[44 + 4 * i + 3] = static_cast<uint8_t>(handles[i] >> 8);
    }
    __VEK_PELLIX_IR3__::QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = kCtrl;
    request.frame[0] = 0x02;
    request.pData = data.data();
    request.dataSize = static_cast<uint32_t>(data.size());
    request.direction = 1;
    uint32_t status = __VEK_PELLIX_IR3__::RaidActionRequest(&request);
    if (handle)
        *handle = request.reply[20] | request.reply[21] << 8;
    return status;
}

// A creation the adapter refuses writes no world: no free handle
// (IOCStatus 6; 0 is none), members of a block size volume page 0 cannot
// hold (7).
TEST(Ir3Create, ARefusedCreationWritesNoWorld) {
    struct Case {
        const char* name;
        std::function<void(Json&)> edit;
        uint32_t status;
    };
    const Case cases[] = {
        {"every handle up to MaxDevHandle held",
         [](Json& a) {
             a["iocFacts"]["maxDevHandle"] = 2;
             a["raid"]["foreign"] =
                 foreignVolumes(Json::array({volumeOf(0, Json::array()), volumeOf(1, Json::array())}));
         },
         0x4006},
        {"only handle 0 free: it is no device's handle",
         [](Json& a) {
             a["iocFacts"]["maxDevHandle"] = 2; // enclosure 2 holds 2
             a["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(1, Json::array())}));
         },
         0x4006},
        {"blocks of 64 KiB",
         [](Json& a) {
             a["devices"][1]["blockSize"] = 65536;
             a["devices"][2]["blockSize"] = 65536;
         },
         0x4007},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3ops::emptyAdapter();
        c.edit(adapter);
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        const std::string before = worldText(w);
        EXPECT_EQ(sendCreation({10, 11}), c.status);
        EXPECT_EQ(worldText(w), before);
    }
}

// A new disk number is one of 0 to 255 that no physical disk, no volume
// member (active or foreign, missing ones included) and no hot-spare list
// names: with 0 to 254 named, a one-member volume takes 255 and a
// two-member one fails; with 255 named too, so does the one-member one, and
// a hot spare the same. Nothing is written by a refusal; every world left
// keeps each physical disk in a volume or a hot-spare list.
TEST(Ir3Create, ANewDiskNumberIsAFreeOne) {
    struct Case {
        const char* name;
        bool alsoNamed255;
        std::vector<uint16_t> members;
        uint32_t status;
    };
    const Case cases[] = {
        {"0 to 254 named, one member", false, {10}, 0},
        {"0 to 254 named, two members", false, {10, 11}, 0x4006},
        {"0 to 255 named, one member", true, {10}, 0x4006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3ops::emptyAdapter();
        adapter["raid"]["limits"]["maxPhysDisks"] = 255;
        // Disk 0 and the missing disk 1 in the active volume, 2 an active hot
        // spare, 3 to 127 missing members of a foreign volume, 128 to 254 (and
        // 255) a foreign configuration's hot spares, of which disk 200 is there,
        // its drive pulled.
        adapter["raid"]["physDisks"] = Json::parse(R"([{"num": 0, "handle": 13, "state": 7},
            {"num": 2, "handle": 12, "state": 4}, {"num": 200, "handle": 500, "state": 4}])");
        adapter["raid"]["volumes"] = Json::array({volumeOf(320, {0, 1})});
        adapter["raid"]["hotSpares"] = {2};
        Json missing = Json::array(), spares = Json::array();
        for (uint32_t num = 3; num < 128; ++num)
            missing.push_back(num);
        for (uint32_t num = 128; num < (c.alsoNamed255 ? 256u : 255u); ++num)
            spares.push_back(num);
        adapter["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(300, missing)}), spares);
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        const std::string before = worldText(w);
        uint32_t handle = 0;
        EXPECT_EQ(sendCreation(c.members, &handle), c.status);
        std::string error;
        EXPECT_TRUE(sim::checkWorldContent(worldText(w), sim::parseJson(worldText(w)), &error)) << error;
        if (c.status != 0) {
            EXPECT_EQ(worldText(w), before);
            continue;
        }
        Json raid = w.adapterNow()["raid"];
        ASSERT_EQ(raid["volumes"].size(), 2u);
        EXPECT_EQ(raid["volumes"][1]["handle"], handle);
        EXPECT_EQ(raid["volumes"][1]["members"], Json({255}));
        EXPECT_EQ(raid["physDisks"].back(), Json::parse(R"({"num": 255, "handle": 10, "state": 7})"));
        // A hot spare now finds no number either.
        const std::string made = worldText(w);
        // Pool 0, the device of handle 11.
        EXPECT_EQ(__VEK_PELLIX_IR3__::SendRaidAction(kCtrl, 0x1D, 0, 0, 11u << 16, nullptr, 0, nullptr),
                  0x4006u);
        EXPECT_EQ(worldText(w), made);
    }
}

// An adapter whose IOC facts the world leaves out: the creation takes the
// firmware's default MaxDevHandle and adds no "iocFacts" of its own (a null
// one is a world every later run refuses). Without the facts' RAID
// capability the library's configuration command treats the adapter as IT,
// so the library's own RAID action request sends the creation.
TEST(Ir3Create, ACreationWithoutIocFactsLeavesAWorldTheNextRunTakes) {
    Json adapter = ir3ops::emptyAdapter();
    adapter.erase("iocFacts");
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    uint32_t handle = 0;
    ASSERT_EQ(sendCreation({10, 11}, &handle), 0u);
    EXPECT_EQ(handle, 1106u);
    Json written = w.adapterNow();
    EXPECT_FALSE(written.contains("iocFacts"));
    EXPECT_EQ(written["raid"]["volumes"][0]["handle"], 1106);
    expectTheNextRunTakesTheWorld(w);
}

// A deletion beside a foreign configuration: the volume, its disks and (as
// the last volume) its hot spare go, and the world stays one a run takes.
TEST(Ir3Create, ADeletionLeavesAWorldTheNextRunTakes) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["foreign"] = foreignVolumes(Json::array({volumeOf(319, {3})}));
    adapter["raid"]["physDisks"].push_back({{"num", 3}, {"handle", 13}, {"state", 7}});
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 3, kCtrl, 16, 0, 0).status, 0u);
    Json raid = w.adapterNow()["raid"];
    EXPECT_TRUE(raid["volumes"].empty());
    EXPECT_EQ(raid["physDisks"], Json::parse(R"([{"num": 3, "handle": 13, "state": 7}])"));
    EXPECT_EQ(raid["foreign"][0]["volumes"].size(), 1u);
    expectTheNextRunTakesTheWorld(w);
}

} // namespace
