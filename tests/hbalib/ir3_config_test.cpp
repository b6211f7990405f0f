// IR3 RAID configuration in the RAID controller's layout: one array and one
// logical drive per volume, the hot spares, the header alone for a buffer too
// small, missing members; the array information and the logical drives of a
// drive; foreign configurations: scan, read, the configuration after an
// import, import and clear.
#include <gtest/gtest.h>

#include "tests/hbalib/Ir3TestWorld.h"
#include "tests/hbalib/WalkHandles.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

Answer readConfig(Ir3World& w, uint32_t size) {
    return w.run(QV_CONFIG_CMD_TYPE, 0, kCtrl, size);
}

void expectHeader(const Answer& a, uint32_t size, uint16_t volumes, uint16_t spares) {
    EXPECT_EQ(a.u32(0), size);
    EXPECT_EQ(a.u16(4), volumes);
    EXPECT_EQ(a.u16(6), 288u);
    EXPECT_EQ(a.u16(8), volumes);
    EXPECT_EQ(a.u16(10), 256u);
    EXPECT_EQ(a.u16(12), spares);
    EXPECT_EQ(a.u16(14), 40u);
}

Json withSecondVolume() {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["physDisks"].push_back({{"num", 3}, {"handle", 13}, {"state", 7}});
    adapter["raid"]["volumes"].push_back(
        {{"handle", 319}, {"name", "Stripe"}, {"state", 5}, {"type", 0}, {"maxLba", 999}, {"members", {3}}});
    return adapter;
}

TEST(Ir3Config, OneVolumeAndOneSpareFillSixHundredSixteenBytes) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Answer c = readConfig(w, 616);
    ASSERT_EQ(c.status, 0u);
    expectHeader(c, 616, 1, 1);
    // The array: blocks per member, two drives, reference 0.
    EXPECT_EQ(c.u64(32), 999424u);
    EXPECT_EQ(c.u8(40), 2);
    EXPECT_EQ(c.u16(42), 0u);
    for (uint16_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c.u16(64 + 8 * k), k);     // device id
        EXPECT_EQ(c.u16(66 + 8 * k), 0u);    // sequence number
        EXPECT_EQ(c.u16(68 + 8 * k), 0x18u); // online
        EXPECT_EQ(c.u8(71 + 8 * k), k);      // slot: owner of path 0
    }
    // The logical drive: the first 256 bytes of its information, span 0 on
    // array 0.
    Answer info = w.run(QV_LD_CMD_TYPE, 0, kCtrl, 384);
    ASSERT_EQ(info.status, 0u);
    EXPECT_TRUE(std::equal(c.data.begin() + 320, c.data.begin() + 576, info.data.begin()));
    EXPECT_EQ(c.u8(352), 1);
    EXPECT_EQ(c.u16(400), 0u);
    // The spare: device id of physical disk 2.
    EXPECT_EQ(c.u16(576), 2u);
    EXPECT_EQ(c.u8(580), 0);
}

TEST(Ir3Config, ASmallBufferGetsTheHeaderAlone) {
    struct Case {
        const char* name;
        Json adapter;
        uint32_t size;
        uint16_t volumes, spares;
    };
    Json empty = ir3test::irAdapter();
    empty["raid"].erase("volumes");
    empty["raid"].erase("hotSpares");
    empty["raid"].erase("physDisks"); // a disk no volume and no spare names is refused
    const Case cases[] = {
        {"two volumes", withSecondVolume(), 1160, 2, 1},
        {"nothing configured", empty, 32, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({c.adapter}));
        ASSERT_EQ(w.init(), 1u);
        std::vector<uint8_t> marked(616, 0xAA);
        Answer small = w.run(QV_CONFIG_CMD_TYPE, 0, kCtrl, 616, 0, 0, marked.data(), marked.size());
        ASSERT_EQ(small.status, 0u);
        expectHeader(small, c.size, c.volumes, c.spares);
        if (c.size > 616) {
            EXPECT_TRUE(std::all_of(small.data.begin() + 16, small.data.begin() + 616,
                                    [](uint8_t b) { return b == 0; }));
        }
        Answer whole = readConfig(w, c.size);
        ASSERT_EQ(whole.status, 0u);
        expectHeader(whole, c.size, c.volumes, c.spares);
    }
    Ir3World w(Json::array({withSecondVolume()}));
    ASSERT_EQ(w.init(), 1u);
    Answer whole = readConfig(w, 1160);
    EXPECT_EQ(whole.u16(32 + 288 + 10), 1u); // the second array's reference
    EXPECT_EQ(whole.u16(32 + 576 + 256 + 80), 1u);
    EXPECT_EQ(whole.u8(32 + 576 + 256), 1); // target id 320 - 319
    EXPECT_EQ(whole.u16(32 + 1088), 2u);    // the spare after both volumes
    EXPECT_EQ(readConfig(w, 15).status, 0x800Cu);
}

TEST(Ir3Config, AMissingMemberKeepsItsPlace) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"][0]["state"] = 4;
    adapter["raid"]["physDisks"][1]["state"] = 2;
    adapter["raid"]["physDisks"][1]["offlineReason"] = 1;
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    Answer c = readConfig(w, 616);
    ASSERT_EQ(c.status, 0u);
    EXPECT_EQ(c.u8(40), 2);
    EXPECT_EQ(c.u16(64), 0u);
    EXPECT_EQ(c.u16(72), 0xFFFFu);
    EXPECT_EQ(c.u16(76), 0x11u);
    EXPECT_EQ(c.u8(32 + 288 + 38), 2); // degraded
}

TEST(Ir3Config, ArrayInformationAndTheLogicalDrivesOfADrive) {
    Ir3World w(Json::array({withSecondVolume()}));
    ASSERT_EQ(w.init(), 1u);
    Answer array = w.run(QV_CONFIG_CMD_TYPE, 8, kCtrl, 6976, 0, 0);
    ASSERT_EQ(array.status, 0u);
    EXPECT_EQ(array.u16(10), 0u);
    EXPECT_EQ(array.u64(288), 999424u * 2);
    EXPECT_EQ(array.u64(296), 999424u * 2);
    ASSERT_EQ(array.u32(828), 1u);
    EXPECT_EQ(array.u8(832), 0);
    EXPECT_EQ(array.u8(833), 1);
    EXPECT_EQ(array.u64(840), 0u);
    EXPECT_EQ(array.u64(848), 999424u);
    Answer second = w.run(QV_CONFIG_CMD_TYPE, 8, kCtrl, 6976, 0, 1);
    EXPECT_EQ(second.u8(832), 1);
    EXPECT_EQ(second.u64(288), 1000u);
    EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 8, kCtrl, 6975).status, 0x800Cu);

    struct Case {
        uint16_t devId;
        uint32_t count;
        uint8_t target;
    };
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {3, 1, 1}, {2, 0, 0} /* the hot spare */};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devId);
        Answer lds = w.run(QV_PD_CMD_TYPE, 16, kCtrl, 260, c.devId);
        ASSERT_EQ(lds.status, 0u);
        EXPECT_EQ(lds.u32(0), c.count);
        EXPECT_EQ(lds.u8(4), c.target);
    }
}

// A native RAID 1 on disks 0 and 1, a foreign RAID 1 (handle 318, target 2)
// on disks 2 and 3, an inactive volume of stale metadata and, in a second
// foreign configuration, a hot spare the adapter sees no drive of.
Json foreignAdapter() {
    Json adapter = ir3test::volumeAdapter(
        4, Json::array({{{"handle", 320}, {"state", 5}, {"type", 2}, {"maxLba", 999}, {"members", {0, 1}}}}));
    adapter["raid"]["foreign"] = Json::parse(R"([
      {"configNum": 1, "volumes": [
        {"handle": 318, "name": "Moved", "state": 5, "type": 2, "statusFlags": "0x5", "inactiveStatus": 2,
         "maxLba": 1999, "members": [2, 3]},
        {"handle": 317, "state": 5, "type": 2, "statusFlags": "0x5", "inactiveStatus": 1, "maxLba": 99,
         "members": []}]},
      {"configNum": 2, "hotSpares": [4]}])");
    adapter["raid"]["physDisks"].push_back({{"num", 4}, {"handle", 99}, {"state", 4}});
    return adapter;
}

// The scan walks the volumes 317, 318 (foreign) and 320; a volume page whose
// handle does not move the walk on ends it, and is not listed.
TEST(Ir3Config, TheForeignScanEndsOnAVolumeHandleThatDoesNotMoveOn) {
    struct Case {
        const char* name;
        walktest::HandleFault fault;
        uint32_t count;
    } cases[] = {
        {"0xFFFF for the foreign volume", {317, 0xFFFF}, 0},
        {"the same handle again for it", {317, 317}, 0},
        {"a smaller handle for it", {317, 300}, 0},
        {"the same handle again after it", {318, 318}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({foreignAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        walktest::WalkHandles reader(w, walktest::kVolumePages, c.fault);
        Answer scan = w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196);
        ASSERT_EQ(scan.status, 0u);
        EXPECT_EQ(reader.rewrites(), 1u);
        EXPECT_EQ(scan.u32(0), c.count);
        EXPECT_EQ(scan.u16(4), c.count ? 318u : 0u);
        EXPECT_EQ(scan.u16(4 + 24), 0u) << "nothing listed after the walk's end";
    }
}

TEST(Ir3Config, ForeignScanReadAndTheConfigurationAfterImport) {
    Ir3World w(Json::array({foreignAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Answer scan = w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196);
    ASSERT_EQ(scan.status, 0u);
    EXPECT_EQ(scan.u32(0), 1u); // stale metadata is not foreign
    EXPECT_EQ(scan.u16(4), 318u);
    EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 195).status, 0x800Cu);

    Answer foreign = w.run(QV_CONFIG_CMD_TYPE, 4, kCtrl, 616, 0);
    ASSERT_EQ(foreign.status, 0u);
    expectHeader(foreign, 616, 1, 1);
    EXPECT_EQ(foreign.u16(576), 0xFFFFu);
    EXPECT_EQ(foreign.u16(42), 0u);
    EXPECT_EQ(foreign.u16(64), 2u);
    EXPECT_EQ(foreign.u16(72), 3u);
    EXPECT_EQ(foreign.u8(320), 2); // target id 320 - 318
    EXPECT_EQ(foreign.text(324, 16), "Moved");

    Answer after = w.run(QV_CONFIG_CMD_TYPE, 5, kCtrl, 2048, 0);
    ASSERT_EQ(after.status, 0u);
    expectHeader(after, 1160, 2, 1);
    EXPECT_EQ(after.u16(32 + 1088), 0xFFFFu); // the foreign spare
    EXPECT_EQ(after.u16(32 + 10), 0u);
    EXPECT_EQ(after.u16(32 + 288 + 10), 1u);
    EXPECT_EQ(after.u16(32 + 288 + 32), 2u); // the foreign array's first drive
    EXPECT_EQ(after.u8(32 + 576), 0);        // native logical drive
    EXPECT_EQ(after.u8(32 + 576 + 256), 2);  // foreign logical drive
    EXPECT_EQ(after.u16(32 + 576 + 256 + 80), 1u);
    Answer header = w.run(QV_CONFIG_CMD_TYPE, 5, kCtrl, 616, 0);
    ASSERT_EQ(header.status, 0u);
    expectHeader(header, 1160, 2, 1);
    EXPECT_EQ(header.u16(32 + 10), 0u);

    for (uint8_t cmd : {4, 5, 6, 7}) {
        SCOPED_TRACE(cmd);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, cmd, kCtrl, 2048, 1).status, 0x8019u);
    }
}

TEST(Ir3Config, ImportActivatesAndClearDeletesTheForeignVolume) {
    {
        Ir3World w(Json::array({foreignAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 6, kCtrl, 0, 0).status, 0x8019u); // before a scan
        ASSERT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196).status, 0u);
        w.clearJournal();
        ASSERT_EQ(w.run(QV_CONFIG_CMD_TYPE, 6, kCtrl, 0, 0).status, 0u);
        int activations = 0;
        for (const Json& line : w.journal())
            activations += line.value("action", -1) == 0x11 && line.value("volDevHandle", -1) == 318 ? 1 : 0;
        EXPECT_EQ(activations, 1);
        Answer list = w.run(QV_CTRL_CMD_TYPE, 13, kCtrl, 4104);
        ASSERT_EQ(list.u32(0), 2u);
        EXPECT_EQ(list.u8(8 + 16), 2);
        EXPECT_EQ(list.u64(16 + 16), 2000u);
        // The table keeps the imported entry; it is no longer foreign.
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 4, kCtrl, 616, 0).status, 0x8232u);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196).u32(0), 0u);
    }
    {
        Ir3World w(Json::array({foreignAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        ASSERT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196).status, 0u);
        w.clearJournal();
        ASSERT_EQ(w.run(QV_CONFIG_CMD_TYPE, 7, kCtrl, 0, 0).status, 0u);
        int deletions = 0;
        for (const Json& line : w.journal())
            deletions += line.value("action", -1) == 3 && line.value("volDevHandle", -1) == 318 &&
                                 line.value("actionDataWord", "") == "0x00000001"
                             ? 1
                             : 0;
        EXPECT_EQ(deletions, 1);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196).u32(0), 0u);
        EXPECT_EQ(w.run(QV_CTRL_CMD_TYPE, 13, kCtrl, 4104).u32(0), 1u);
    }
    {
        // No room for another volume: the adapter refuses the activation.
        Json full = foreignAdapter();
        full["raid"]["limits"]["maxVolumes"] = 1;
        Ir3World w(Json::array({full}));
        ASSERT_EQ(w.init(), 1u);
        ASSERT_EQ(w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196).status, 0u);
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 6, kCtrl, 0, 0).status, 0x4006u);
    }
}

TEST(Ir3Config, TheForeignTableStopsAtEightVolumes) {
    Json adapter = foreignAdapter();
    Json volumes = Json::array();
    // The first keeps the foreign disks 2 and 3 that the replaced volume named.
    for (uint32_t i = 0; i < 10; ++i)
        volumes.push_back({{"handle", 300 + i},
                           {"state", 5},
                           {"type", 0},
                           {"statusFlags", "0x5"},
                           {"inactiveStatus", 2},
                           {"maxLba", 99},
                           {"members", i == 0 ? Json({2, 3}) : Json::array()}});
    adapter["raid"]["foreign"][0]["volumes"] = volumes;
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    Answer scan = w.run(QV_CONFIG_CMD_TYPE, 3, kCtrl, 196);
    ASSERT_EQ(scan.status, 0u);
    EXPECT_EQ(scan.u32(0), 8u);
    EXPECT_EQ(scan.u16(4), 300u);
    EXPECT_EQ(scan.u16(4 + 24 * 7), 307u);
    EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 4, kCtrl, 616, 8).status, 0x8019u);
}

} // namespace
