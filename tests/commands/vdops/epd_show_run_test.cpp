// The volume display in its EPD wording, against the simulated library: the
// EPD sections and texts, and the unmap rows keyed "JBOD" all the same.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

class EpdShowRun : public ::testing::Test {
protected:
    // The default world's first controller with virtual drive 0 (drives 8
    // and 9) and the EPD volumes 3 (drive 16, unmap on) and 1 (drive 17).
    void SetUp() override {
        ws.run(EPD_SHOW_HARNESS, {"all"});
        Json world = Json::parse(ws.world());
        Json c = world["controllers"][0];
        for (Json& drive : c["drives"])
            if (drive["deviceId"] == 16 || drive["deviceId"] == 17)
                drive["state"] = "jbod";
        c["config"]["arrays"] = {
            {{"ref", 0}, {"drives", {8, 9}}}, {{"ref", 2}, {"drives", {16}}}, {{"ref", 3}, {"drives", {17}}}};
        Json vd0 = c["config"]["virtualDrives"][0];
        c["config"]["virtualDrives"] = {
            vd0,
            {{"targetId", 3},
             {"raidLevel", 0},
             {"arrays", {2}},
             {"sizeBlocks", 16777216},
             {"epd", true},
             {"unmap", true}},
            {{"targetId", 1}, {"raidLevel", 0}, {"arrays", {3}}, {"sizeBlocks", 16777216}, {"epd", true}}};
        c["config"]["spares"] = Json::array();
        world["controllers"] = Json::array({c});
        world.erase("adapters");
        ws.writeWorld(world.dump());
    }
    std::string run(const std::vector<std::string>& args) {
        simtest::RunResult r = ws.run(EPD_SHOW_HARNESS, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    static bool has(const std::string& out, const std::string& text) {
        return out.find(text) != std::string::npos;
    }

    simtest::SimWorkspace ws;
};

TEST_F(EpdShowRun, SummaryOfEveryEpdWithItsLegend) {
    std::string out = run({"all"});
    EXPECT_TRUE(has(out, "Status = Success\n")) << out;
    EXPECT_TRUE(has(out, "Emulated Physical Drives :\n")) << out;
    EXPECT_TRUE(has(out, "\n 1 252:9 ")) << out;
    EXPECT_TRUE(has(out, "\n 3 252:8 ")) << out;
    EXPECT_LT(out.find("\n 1 252:9 "), out.find("\n 3 252:8 ")) << out;
    EXPECT_TRUE(has(out, "ID=EPD ID|EID=Enclosure Device ID|Slt=Slot No.|")) << out;
    EXPECT_TRUE(has(out, "result 0\n")) << out;
}

TEST_F(EpdShowRun, NumbersOfOrdinaryDrivesOrNotInUse) {
    std::string out = run({"0", "1", "7"});
    EXPECT_TRUE(has(out, "Status = Failure\n")) << out;
    EXPECT_TRUE(has(out, "\nEPD Operation Status  ErrCd ErrMsg")) << out;
    EXPECT_TRUE(has(out, "  0 -         Failed    255 Invalid EPD number")) << out;
    EXPECT_TRUE(has(out, "  7 -         Failed    255 Invalid EPD number")) << out;
    EXPECT_TRUE(has(out, "Emulated Physical Drives :\n")) << out;
    EXPECT_TRUE(has(out, "result 0\n")) << out;
}

TEST_F(EpdShowRun, UnmapRowsKeyedJbod) {
    std::string out = run({"all", "--", "unmap"});
    EXPECT_TRUE(has(out, "EPD Operation Status :\n")) << out;
    EXPECT_TRUE(has(out, "JBOD Unmap Enabled")) << out;
    EXPECT_TRUE(has(out, "   1 No ")) << out;
    EXPECT_TRUE(has(out, "   3 Yes ")) << out;
}

TEST_F(EpdShowRun, NoEpdsConfigured) {
    Json world = Json::parse(ws.world());
    for (Json& vd : world["controllers"][0]["config"]["virtualDrives"])
        vd.erase("epd");
    ws.writeWorld(world.dump());
    std::string out = run({"all"});
    EXPECT_TRUE(has(out, "Status = Success\nDescription = No EPDs have been configured\n")) << out;
    EXPECT_TRUE(has(out, "result 255\n")) << out;
}

} // namespace
