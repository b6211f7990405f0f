// Switching SSD caching of a virtual drive on and off in the cache pool's
// target-id list, and joining a drive to the pool, against the simulated
// library: the refusals with their texts, and the list written back whole.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

const char kSscSet[] = "0x03100100";
const uint32_t kAssociable = 0x4000; // allowed operation: SSD caching

class CachePoolRun : public ::testing::Test {
protected:
    // The default world with an SSD-cache drive 5 on the SSD of slot 6 whose
    // pool holds the given ids; drives 0 and 1 may be cached unless blocked.
    // Each call starts again from the default world, not from the last one.
    void writeWorld(const std::vector<int>& pool, bool blockDrive1 = false) {
        if (base.empty()) {
            ws.run(CACHE_POOL_HARNESS, {});
            base = ws.world();
        }
        Json world = Json::parse(base);
        Json& c = world["controllers"][0];
        for (Json& drive : c["drives"])
            if (drive["deviceId"] == 14)
                drive["state"] = "online";
        c["config"]["arrays"].push_back({{"ref", 2}, {"drives", {14}}});
        c["config"]["virtualDrives"][0]["allowedOps"] = kAssociable;
        c["config"]["virtualDrives"][1]["allowedOps"] = blockDrive1 ? 0 : kAssociable;
        c["config"]["virtualDrives"].push_back({{"targetId", 5},
                                                {"name", "cache"},
                                                {"raidLevel", 0},
                                                {"arrays", {2}},
                                                {"sizeBlocks", 1000000000},
                                                {"sscd", 1},
                                                {"allowedOps", kAssociable}});
        c["config"]["sscTargetIds"] = pool;
        c["info"]["maxConfigurableCindrelSize"] = 512;
        c["info"]["currentSscSize"] = 100;
        c["info"]["flags"].push_back("ldOperations.supportSscAssociation");
        ws.writeWorld(world.dump());
    }
    std::string run(const std::vector<std::string>& steps) {
        simtest::RunResult r = ws.run(CACHE_POOL_HARNESS, steps);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    std::vector<Json> sets() {
        std::vector<Json> lines;
        for (auto& line : ws.journal("QV_DCMD_PASSTHRU"))
            if (line.value("opcode", "") == kSscSet)
                lines.push_back(line);
        return lines;
    }
    std::string pool() { return Json::parse(ws.world())["controllers"][0]["config"]["sscTargetIds"].dump(); }

    simtest::SimWorkspace ws;
    std::string base;
};

TEST_F(CachePoolRun, RefusalsLeaveTheListUnchanged) {
    struct Case {
        const char* what;
        std::vector<int> pool;
        std::vector<std::string> step;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"already enabled", {0}, {"enable", "0", "5"}, "enable -1 SSD Caching is already enabled\n"},
        {"disable a drive not enabled",
         {0},
         {"disable", "1", "5"},
         "disable -1 SSD Caching is not enabled for this VD.\n"},
        {"disable with an empty list",
         {},
         {"disable", "0", "5"},
         "disable -1 SSD Caching is not enabled for this VD.\n"},
        {"the cache drive itself", {0}, {"enable", "5", "5"}, "enable -1 VD is part of Cache pool\n"},
        {"an unknown target id", {0}, {"enable", "9", "5"}, "enable -1 Invalid VD Number.\n"},
        {"unknown to the pool as well", {0}, {"associate", "9"}, "associate -1 Invalid VD Number.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeWorld(c.pool);
        const std::string before = pool();
        EXPECT_EQ(run(c.step), c.out);
        EXPECT_TRUE(sets().empty());
        EXPECT_EQ(pool(), before);
    }
    writeWorld({0}, true);
    EXPECT_EQ(run({"enable", "1", "5"}), "enable -1 SSD Caching is blocked for this VD\n");
    EXPECT_TRUE(sets().empty());
}

TEST_F(CachePoolRun, EnableAndDisableWriteTheWholeList) {
    writeWorld({0});
    // The cache drive given as not known: the highest target id stands in.
    EXPECT_EQ(run({"enable", "1", "255"}), "enable 0 \n");
    auto written = sets();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["mbox"][0], 255);
    EXPECT_EQ(written[0]["in"], "11 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 00");
    EXPECT_EQ(pool(), "[0,1]");

    // Removing the last id writes an empty list: its header and the slack.
    writeWorld({1});
    EXPECT_EQ(run({"disable", "1", "5"}), "disable 0 \n");
    written = sets();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["in"], "0f 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(pool(), "[]");

    // Associating a drive already in the pool writes the same list again.
    writeWorld({0, 1});
    EXPECT_EQ(run({"associate", "1"}), "associate 0 \n");
    written = sets();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0]["in"], "11 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 00");
    EXPECT_EQ(pool(), "[0,1]");
}

} // namespace
