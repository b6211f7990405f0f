// IR3 rebuild and reconstruction through the library entry: a rebuild is a
// member taken off line and back on line, the capacity expansion's checks
// and its information record, and the rebuild progress that the simulated
// firmware advances with its clock.
#include <gtest/gtest.h>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "tests/hbalib/Ir3OpsWorld.h"

namespace {

using ir3ops::OpsWorld;
using ir3test::Answer;
using ir3test::Json;
using ir3test::kCtrl;

Answer startRecon(OpsWorld& w, uint8_t operation, uint32_t size = 136) {
    uint8_t record[136] = {0};
    record[4] = operation;
    return w.run(QV_LD_CMD_TYPE, 12, kCtrl, size, 0, 0, record, sizeof(record));
}

TEST(Ir3RaidFunc, RebuildTakesTheMemberOfflineAndBackOnline) {
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 1, kCtrl, 16, 1).status, 0u);
    ASSERT_EQ(w.actionCodes(), std::vector<int>({0x0A, 0x0B}));
    for (const Json& line : w.actions()) {
        EXPECT_EQ(line.value("volDevHandle", 0), 320);
        EXPECT_EQ(line.value("physDiskNum", -1), 1);
        EXPECT_EQ(line.value("iocStatus", ""), "0x00000000");
    }
    Json raid = w.adapterNow()["raid"];
    EXPECT_EQ(raid["physDisks"][1]["state"], 6); // rebuilding
    EXPECT_EQ(raid["volumes"][0]["state"], 4);   // degraded until the rebuild ends
    EXPECT_EQ(w.driveInfo(1).u16(184), 0x14);
}

TEST(Ir3RaidFunc, DrivesOutsideAnyVolumeAreNotRebuilt) {
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 1, kCtrl, 16, 3).status, 0x8108u); // unconfigured
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 5, kCtrl, 16, 2).status, 0x8108u); // hot spare
    EXPECT_EQ(w.run(QV_PD_CMD_TYPE, 2, kCtrl, 16, 3).status, 0x8108u); // offline alone
    EXPECT_TRUE(w.actions().empty());
}

TEST(Ir3RaidFunc, RebuildProgressAdvancesWithTheAdaptersClock) {
    Json adapter = ir3test::irAdapter();
    Json& raid = adapter["raid"];
    raid["volumes"][0]["state"] = 4;
    raid["volumes"][0]["statusFlags"] = "0x10001";
    raid["volumes"][0]["progress"] = {
        {"operation", 3}, {"totalBlocks", 1000}, {"startedAt", 0}, {"blocksPerSecond", 250}};
    raid["physDisks"][1]["state"] = 6;
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    // Each RAID action is one second of the adapter's clock; a run asks the
    // volume's indicator once (its configuration and the drive share it),
    // so the fourth run's request finds the rebuild done and the member in
    // sync again.
    std::vector<uint32_t> progress, running;
    for (int i = 0; i < 4; ++i) {
        w.clearJournal(); // a run of its own
        Answer a = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, 1);
        ASSERT_EQ(a.status, 0u);
        running.push_back(a.u8(0) & 1);
        progress.push_back(a.u16(4));
    }
    EXPECT_EQ(running, std::vector<uint32_t>({1, 1, 1, 0}));
    EXPECT_EQ(progress, std::vector<uint32_t>({16383, 32767, 49151, 0}));
    Json now = w.adapterNow()["raid"];
    EXPECT_EQ(now["physDisks"][1]["state"], 7);
    EXPECT_EQ(now["volumes"][0]["state"], 5);
    EXPECT_FALSE(now["volumes"][0].contains("progress"));
}

// A rate so high that the blocks done would pass 64 bits in the second
// second: the rebuild is done then, not started over.
TEST(Ir3RaidFunc, ARebuildFasterThan64BitsEndsWhenItsBlocksAreDone) {
    Json adapter = ir3test::irAdapter();
    Json& raid = adapter["raid"];
    raid["volumes"][0]["state"] = 4;
    raid["volumes"][0]["statusFlags"] = "0x10001";
    raid["volumes"][0]["progress"] = {
        {"operation", 3}, {"totalBlocks", ~0ull}, {"startedAt", 0}, {"blocksPerSecond", 1ull << 63}};
    raid["physDisks"][1]["state"] = 6;
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    std::vector<uint32_t> running;
    for (int i = 0; i < 2; ++i) {
        w.clearJournal();
        Answer a = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, 1);
        ASSERT_EQ(a.status, 0u);
        running.push_back(a.u8(0) & 1);
    }
    EXPECT_EQ(running, std::vector<uint32_t>({1, 0}));
    Json now = w.adapterNow()["raid"];
    EXPECT_EQ(now["physDisks"][1]["state"], 7);
    EXPECT_FALSE(now["volumes"][0].contains("progress"));
}

TEST(Ir3RaidFunc, AnIndicatorWithoutBlocksReadsAsNoProgress) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"][0]["statusFlags"] = "0x10001";
    adapter["raid"]["volumes"][0]["progress"] = {{"totalBlocks", 0}, {"blocksRemaining", 0}};
    adapter["raid"]["physDisks"][1]["state"] = 6;
    OpsWorld w(ir3ops::worldOf(adapter));
    ASSERT_EQ(w.init(), 1u);
    Answer a = w.run(QV_PD_CMD_TYPE, 7, kCtrl, 32, 1);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.u16(4), 0u);
}

TEST(Ir3RaidFunc, CapacityExpansionChecks) {
    struct Case {
        const char* name;
        uint32_t genericFlags0; // bit 0 disables expansion on the adapter
        const char* statusFlags;
        uint8_t operation;
        uint32_t size;
        uint32_t status;
        std::vector<int> actions;
    };
    const Case cases[] = {
        {"expansion", 0x100, "0x41", 0, 136, 0, {0x21}},
        {"operation 1", 0x100, "0x41", 1, 136, 0x8019, {}},
        {"adapter refuses expansion", 0x101, "0x41", 0, 136, 0x8019, {}},
        {"volume does not allow it", 0x100, "0x1", 0, 136, 0x8019, {}},
        {"record too short", 0x100, "0x41", 0, 8, 0x800C, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["raid"]["settings"]["genericFlags0"] = c.genericFlags0;
        adapter["raid"]["volumes"][0]["statusFlags"] = c.statusFlags;
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        w.clearJournal();
        EXPECT_EQ(startRecon(w, c.operation, c.size).status, c.status);
        EXPECT_EQ(w.actionCodes(), c.actions);
        if (!c.actions.empty()) {
            EXPECT_EQ(w.actions()[0].value("actionDataWord", ""), "0x00000001");
        }
    }
}

TEST(Ir3RaidFunc, ReconstructionInformation) {
    // Idle: 0x32 and the whole record zeroed.
    {
        OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
        ASSERT_EQ(w.init(), 1u);
        std::vector<uint8_t> marked(140, 0xAA);
        Answer a = w.run(QV_LD_CMD_TYPE, 13, kCtrl, 136, 0, 0, marked.data(), marked.size());
        EXPECT_EQ(a.status, 0x32u);
        for (size_t i = 0; i < 136; ++i)
            ASSERT_EQ(a.u8(i), 0) << i;
        EXPECT_EQ(a.u8(136), 0xAA); // nothing beyond the record
        EXPECT_EQ(w.run(QV_LD_CMD_TYPE, 13, kCtrl, 135).status, 0x800Cu);
    }
    // Background initialisation: the volume's RAID level in byte 5.
    {
        Json adapter = ir3test::irAdapter();
        adapter["raid"]["volumes"][0]["statusFlags"] = "0x20001";
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        Answer a = w.run(QV_LD_CMD_TYPE, 13, kCtrl, 136, 0, 0);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(a.u8(0), 0);
        EXPECT_EQ(a.u8(4), 0);
        EXPECT_EQ(a.u8(5), 1); // RAID 1
    }
}

// The questions the drive layer asks about a rebuild, and the repair of a
// cached physical disk number the firmware changed.
TEST(Ir3RaidFunc, RebuildQuestionsAndTheCacheRepair) {
    using namespace __VEK_PELLIX_IR3__;
    struct Case {
        const char* name;
        uint8_t volumeState;
        uint8_t active;
    };
    const Case cases[] = {{"degraded and resyncing", 4, 1}, {"failed, flag set or not", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json adapter = ir3test::irAdapter();
        adapter["raid"]["volumes"][0]["state"] = c.volumeState;
        adapter["raid"]["volumes"][0]["statusFlags"] = "0x10001";
        adapter["raid"]["physDisks"][1]["state"] = 6;
        OpsWorld w(ir3ops::worldOf(adapter));
        ASSERT_EQ(w.init(), 1u);
        uint8_t out = 0xFF;
        EXPECT_EQ(IsLdRebuildActive(kCtrl, 0, &out), 0u);
        EXPECT_EQ(out, c.active);
        EXPECT_EQ(IsPdOutOfSync(kCtrl, 0, 11, &out), 0u); // member 1 (handle 11) is rebuilt
        EXPECT_EQ(out, 1);
        EXPECT_EQ(IsPdOutOfSync(kCtrl, 0, 10, &out), 0u);
        EXPECT_EQ(out, 0);
        EXPECT_EQ(IsLdRebuildActive(kCtrl, 7, &out), 0x4022u); // no such volume: an invalid page
        EXPECT_EQ(out, 0);
    }
    // The firmware renumbers member 1 as 5: the cache follows.
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    ASSERT_EQ(GetPhysDiskNumByDeviceId(kCtrl, 1), 1);
    Json file = Json::parse(std::ifstream(w.worldPath));
    file["adapters"][0]["raid"]["physDisks"][1]["num"] = 5;
    file["adapters"][0]["raid"]["volumes"][0]["members"] = {0, 5};
    hbaworld::writeWorldFile(w.worldPath, file.dump(2));
    uint8_t out = 0xFF;
    EXPECT_EQ(IsPdOutOfSync(kCtrl, 0, 11, nullptr), 0u);
    EXPECT_EQ(IsPdOutOfSync(kCtrl, 0, 11, &out), 0u);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(GetPhysDiskNumByDeviceId(kCtrl, 1), 5);
}

} // namespace
