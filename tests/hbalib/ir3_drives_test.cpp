// IR3 drives: the drive list, the drive information of volume members, hot
// spares and unconfigured drives (state, membership byte, sizes, allowed
// operations, hidden members reached through the RAID pass-through), the
// rebuild progress and the allowed configuration operations.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3System.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

TEST(Ir3Drives, MembersHotSparesAndUnconfiguredDrives) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Answer list = w.run(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, kCtrl, 6152);
    ASSERT_EQ(list.status, 0u);
    ASSERT_EQ(list.u32(4), 5u); // four disks and the enclosure processor
    EXPECT_EQ(list.u32(0), 32u + 24 * 5);
    struct Case {
        uint16_t devId;
        uint16_t state;
        uint8_t membership, allowed360;
    };
    const Case cases[] = {
        {0, 0x18, 0x02, 0x02}, // member of an optimal RAID 1
        {1, 0x18, 0x02, 0x02},
        {2, 0x02, 0x04, 0x40}, // hot spare
        {3, 0x00, 0x00, 0x20}, // unconfigured: may become a hot spare
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devId);
        Answer info = w.driveInfo(c.devId);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u16(184), c.state);
        EXPECT_EQ(info.u8(188), c.membership);
        EXPECT_EQ(info.u8(360), c.allowed360);
        EXPECT_EQ(info.text(12, 7), "KESTREL");
        EXPECT_EQ(info.u8(361) & 0x08, 0x08); // locatable in the SES enclosure
    }
    // The member's sizes come from its RAID physical disk page.
    Answer member = w.driveInfo(0);
    EXPECT_EQ(member.u64(232), 999999u);
    EXPECT_EQ(member.u64(240), 999423u);
    EXPECT_EQ(member.u64(248), 998400u);
    EXPECT_EQ(w.driveInfo(9).status, 0x820Cu);
}

TEST(Ir3Drives, HiddenMembersAreReachedThroughTheRaidPassThrough) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    ASSERT_EQ(w.driveInfo(0).status, 0u); // handle 10, physical disk 0
    ASSERT_EQ(w.driveInfo(3).status, 0u); // handle 13, unconfigured
    size_t raidIo = 0, scsiIo = 0, scsiIoToMember = 0;
    for (const Json& line : w.journal()) {
        std::string function = line.value("function", "");
        int handle = line.value("handle", -1);
        raidIo += function == "0x00000016" && handle == 10 ? 1 : 0;
        scsiIo += function == "0x00000000" && handle == 13 ? 1 : 0;
        scsiIoToMember += function == "0x00000000" && handle == 10 ? 1 : 0;
    }
    EXPECT_GT(raidIo, 0u);
    EXPECT_GT(scsiIo, 0u);
    EXPECT_EQ(scsiIoToMember, 0u);
}

TEST(Ir3Drives, AnEmptyAdapterListsAHeaderOnly) {
    Json empty = ir3test::irAdapter();
    empty["devices"] = Json::array();
    Ir3World w(Json::array({empty}));
    ASSERT_EQ(w.init(), 1u);
    std::vector<uint8_t> marked(64, 0xAA);
    Answer list = w.run(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, kCtrl, 64, 0, 0, marked.data(), marked.size());
    EXPECT_EQ(list.status, 0u);
    EXPECT_EQ(list.u32(0), 32u);
    EXPECT_EQ(list.u32(4), 0u);
    EXPECT_EQ(list.u8(32), 0xAA);
}

// Rebuild progress of a member being rebuilt: TotalBlocks minus
// BlocksRemaining in 1/65535 steps, elapsed seconds capped; no blocks to
// rebuild reads as no progress.
TEST(Ir3Drives, RebuildProgress) {
    struct Case {
        const char* name;
        const char* progress;
        uint8_t running;
        uint16_t steps, seconds;
    };
    const Case cases[] = {
        {"half, long", R"({"totalBlocks": 1000, "blocksRemaining": 500, "elapsedSeconds": 70000})", 1, 32767,
         65535},
        {"no elapsed time", R"({"totalBlocks": 4, "blocksRemaining": 1})", 1, 49151, 0},
        {"no blocks", R"({"totalBlocks": 0, "blocksRemaining": 0, "elapsedSeconds": 5})", 1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["raid"]["volumes"][0]["statusFlags"] = 0x10001; // resync running
        adapter["raid"]["volumes"][0]["state"] = 4;
        adapter["raid"]["volumes"][0]["progress"] = Json::parse(c.progress);
        adapter["raid"]["physDisks"][1]["state"] = 6; // rebuilding
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        std::vector<uint8_t> marked(32, 0xAA);
        marked[0] = 0;
        Answer a = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, 1, 0, marked.data(), marked.size());
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u8(0) & 1, c.running);
        EXPECT_EQ(a.u16(4), c.steps);
        EXPECT_EQ(a.u16(6), c.seconds);
        EXPECT_EQ(a.u8(8), 0xAA); // the rest of the caller's record stays
        // The optimal member is not rebuilt.
        Answer other = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32);
        EXPECT_EQ(other.u8(0) & 1, 0);
        EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 7, kCtrl, 31).status, 0x800Cu);
    }
}

// The progress comes from the firmware, not from the device cache: a rebuild
// that started after the cache was built is reported; a failed volume whose
// resync flag is still set, or a member that is not the one out of sync, gets
// nothing.
TEST(Ir3Drives, RebuildProgressAsksTheFirmwareNow) {
    struct Case {
        const char* name;
        uint8_t volumeState;
        uint16_t devId;
        uint8_t running;
        uint16_t steps;
    };
    const Case cases[] = {
        {"rebuild started after the cache", 4, 1, 1, 16383},
        {"the member in sync", 4, 0, 0, 0xAAAA},
        {"a failed volume", 1, 1, 0, 0xAAAA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({ir3test::irAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        std::ifstream in(w.worldPath);
        Json world = Json::parse(in);
        Json& raid = world["adapters"][0]["raid"];
        raid["volumes"][0]["statusFlags"] = 0x10001;
        raid["volumes"][0]["state"] = c.volumeState;
        raid["volumes"][0]["progress"] = {{"totalBlocks", 4000}, {"blocksRemaining", 3000}};
        raid["physDisks"][1]["state"] = 6;
        hbaworld::writeWorldFile(w.worldPath, world.dump(2));
        std::vector<uint8_t> marked(32, 0xAA);
        marked[0] = 0;
        Answer a = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, c.devId, 0, marked.data(), marked.size());
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u8(0) & 1, c.running);
        EXPECT_EQ(a.u16(4), c.steps);
    }
    // A drive in no volume (the hot spare) gets nothing either.
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    std::vector<uint8_t> marked(32, 0xAA);
    Answer spare = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, 2, 0, marked.data(), marked.size());
    EXPECT_EQ(spare.status, 0u);
    EXPECT_EQ(spare.u8(0), 0xAA);
}

// The drives of a rebuilding volume share one reading of the configuration
// and of the volume's progress indicator (which the configuration's volume
// record asks too); a change sent to the adapter, a rebuild of the device
// cache or a new run reads both anew.
TEST(Ir3Drives, TheDrivesOfAVolumeShareOneProgressReading) {
    Json adapter = ir3test::irAdapter();
    Json& raid = adapter["raid"];
    raid["volumes"][0]["state"] = 4;
    raid["volumes"][0]["statusFlags"] = 0x10001; // resync running
    raid["volumes"][0]["progress"] = {{"totalBlocks", 4000}, {"blocksRemaining", 3000}};
    raid["physDisks"][0]["state"] = 6;
    raid["physDisks"][1]["state"] = 6;
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    auto indicators = [&w] {
        size_t n = 0;
        for (const Json& line : w.journal())
            n += line.value("function", "") == "0x00000015" && line.value("action", -1) == 1 ? 1 : 0;
        return n;
    };
    using namespace __VEK_PELLIX_IR3__;
    struct Case {
        const char* name;
        std::function<void()> between;
        size_t reads;
    };
    const Case cases[] = {
        {"the first drives of the run", [&w] { w.clearJournal(); }, 1},
        {"nothing between", [] {}, 0},
        {"a RAID action that changes the volume",
         [] { EXPECT_EQ(SendRaidAction(kCtrl, 0x17, 320, 0, 1, nullptr, 0, nullptr), 0u); }, 1},
        {"the device cache rebuilt", [] { EXPECT_EQ(UpdateCtrlCache(GetCtrl(kCtrl)), 0u); }, 1},
        {"a new run", [&w] { w.clearJournal(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.between();
        size_t before = indicators();
        for (uint16_t devId : {0, 1}) {
            Answer a = w.driveInfo(devId);
            ASSERT_EQ(a.status, 0u);
            EXPECT_EQ(a.u8(260) & 1, 1);
            EXPECT_EQ(a.u16(264), 16383u); // a quarter rebuilt
        }
        EXPECT_EQ(indicators() - before, c.reads);
    }
}

TEST(Ir3Drives, AllowedConfigurationOperations) {
    Json spare = ir3test::irAdapter();
    spare["raid"]["volumes"] = Json::array();
    spare["raid"]["hotSpares"] = Json::array();
    spare["raid"]["physDisks"] = Json::array();
    struct Case {
        const char* name;
        Json adapter;
        uint32_t word;
    };
    const Case cases[] = {
        {"a volume, one unconfigured drive", ir3test::irAdapter(), 0x2},
        {"no volume, four unconfigured drives", spare, 0x1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({c.adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer a = w.run(QV_CONFIG_CMD_TYPE, 9, kCtrl, 4);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(a.u32(0), c.word);
    }
}

} // namespace

namespace {

// Firmware opcode 0x01130200: the missing delays are set, and a RAID drive
// enters firmware update mode; the adapter's refusals come back as the
// firmware statuses.
TEST(Ir3Drives, PreparingADriveFirmwareDownload) {
    struct Case {
        const char* name;
        uint16_t devId;
        int iocStatus; // of the RAID action, -1 none
        uint32_t expected;
        bool action;
    };
    const Case cases[] = {
        {"a member", 0, -1, 0, true},
        {"invalid field", 0, 7, 3, true},
        {"invalid state", 0, 8, 50, true},
        {"busy", 0, 2, 7, true},
        {"another status", 0, 0x22, 0x4022, true},
        {"an unconfigured drive", 3, 7, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        if (c.iocStatus >= 0)
            adapter["faults"] =
                Json::array({{{"function", "0x15"}, {"action", "0x15"}, {"iocStatus", c.iocStatus}}});
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        std::vector<uint8_t> buffer(8, 0);
        QV_DCMD_INPUT_S input = {};
        input.dataTransferLength = 8;
        input.opcode = 0x01130200;
        input.mbox[0] = c.devId;
        input.pData = buffer.data();
        Answer a =
            w.run(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, kCtrl, sizeof(input), 0, 0, &input, sizeof(input));
        EXPECT_EQ(a.status, c.expected);
        bool sent = false, delays = false;
        for (const Json& line : w.journal()) {
            sent = sent || (line.value("action", -1) == 0x15 && line.value("physDiskNum", -1) == 0 &&
                            line.value("actionDataWord", "") == "0x00000A01");
            std::string written = line.value("written", "");
            // Bytes 18 and 19: the two delays.
            delays = delays || (line.value("extPageType", -1) == 0x10 && written.size() >= 3 * 20 &&
                                written.substr(3 * 18, 5) == "3c 19");
        }
        EXPECT_EQ(sent, c.action);
        EXPECT_TRUE(delays);
    }
}

} // namespace

namespace {

TEST(Ir3Drives, LocateSendsTheEnclosureProcessorRequests) {
    Json adapter = ir3test::irAdapter();
    adapter["enclosures"].push_back(
        {{"handle", 1}, {"logicalId", "0x5001D4B0C2A5F000"}, {"management", 0}, {"slots", 4}});
    adapter["devices"].push_back({{"handle", 15},
                                  {"interface", "SAS"},
                                  {"sasAddress", "0x5000C500A1B2D341"},
                                  {"enclosureHandle", 1},
                                  {"slot", 0},
                                  {"sectors", 1000000}});
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 8, kCtrl, 0, 0).status, 0u);
    size_t requests = 0;
    for (const Json& line : w.journal())
        requests += line.value("function", "") == "0x00000018" ? 1 : 0;
    EXPECT_EQ(requests, 2u); // the status read, then the write
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 9, kCtrl, 0, 9).status, 0x820Cu);
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 8, kCtrl, 0, 5).status, 0x8107u); // no enclosure management
}

// Behind an expander the link speed is the physical rate of the expander
// phy the drive is attached to (8..11 as 1..4); the enclosure position is
// the chassis slot the enclosure page declares valid, else its level.
TEST(Ir3Drives, LinkSpeedAndEnclosurePosition) {
    struct Case {
        const char* name;
        int linkRate;
        const char* flags;
        uint8_t speed, position;
    } cases[] = {
        {"12G physical, chassis slot valid", 0xBB, "21 00", 4, 7},
        {"6G physical, level", 0xAA, "01 00", 3, 3},
        {"logical rate only", 0x0B, "01 00", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["devices"][1]["parentHandle"] = 9;
        adapter["devices"][1]["phy"] = 0;
        adapter["devices"][0]["phys"] = 8;
        adapter["devices"][0]["links"] =
            Json::array({{{"phy", 0}, {"handle", 10}, {"linkRate", c.linkRate}}});
        // Enclosure 2: 8 slots, chassis slot 7, level 3, processor 14.
        std::string page = "00 00 00 0f 0a 00 15 00 00 00 00 00 fe f2 a5 c2 b0 d4 01 50 " +
                           std::string(c.flags) + " 02 00 08 00 00 00 07 03 0e 00 09 00 00 00 00 00 00 00";
        adapter["pages"] = Json::array(
            {{{"type", 15}, {"extType", 0x15}, {"number", 0}, {"address", 0x10000002}, {"hex", page}}});
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.driveInfo(0);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(187), c.speed);
        EXPECT_EQ(info.u8(359), c.position);
    }
}

} // namespace
