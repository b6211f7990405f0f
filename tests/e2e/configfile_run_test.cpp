// Saving the configuration to a file and restoring it through the binary: a
// save refused during a rebuild, a save that keeps an earlier file when it
// fails, the round trip over a cleared configuration, files refused before
// anything is sent, and a refused configuration add.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::array;
using e2e::column;
using e2e::disk;
using e2e::Kelvane;
using e2e::Reply;
using e2e::runJson;
using e2e::vd;
using e2e::writeSmallWorld;
using Json = nlohmann::ordered_json;

const char kConfigAdd[] = "0x04020000";

// A RAID 1 on drives 20, 21 (target 0), a RAID 5 on 22 to 24 (targets 1, 2),
// drive 25 a global hot spare, drive 26 unconfigured.
void writeWorld(Kelvane& k, const char* state26 = "unconfiguredGood", Json faults = Json::array()) {
    writeSmallWorld(k,
                    Json::array({disk(20), disk(21), disk(22), disk(23), disk(24), disk(25, "hotSpare"),
                                 disk(26, state26)}),
                    Json::array({array(0, {20, 21}), array(1, {22, 23, 24})}),
                    Json::array({vd(0, 1, 0, 8388608), vd(1, 5, 1, 4194304), vd(2, 5, 1, 4194304)}),
                    Json::array({{{"deviceId", 25}, {"kind", "global"}}}));
    Json world = k.worldJson();
    world["faults"] = faults;
    k.writeWorld(world.dump());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The configuration as the world holds it: groups, virtual drives, spares.
std::string layout(Kelvane& k) {
    const Json cfg = k.worldJson()["controllers"][0]["config"];
    Json shape = Json::array();
    for (const Json& a : cfg["arrays"])
        shape.push_back(a["drives"]);
    Json vds = Json::array();
    for (const Json& v : cfg["virtualDrives"])
        vds.push_back({v["targetId"], v["raidLevel"], v["sizeBlocks"]});
    return shape.dump() + vds.dump() + column(cfg["spares"], "deviceId");
}

TEST(ConfigFileRun, SaveRefusedWhileADriveRebuilds) {
    Kelvane k;
    writeWorld(k, "rebuild");
    Reply r = runJson(k, {"/c0", "get", "config", "file=c.bin"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Description"], "Rebuild is going on. Please save config later");
    EXPECT_TRUE(readFile(k.path("c.bin")).empty());
}

TEST(ConfigFileRun, SaveDeleteAndRestoreGiveTheSameConfiguration) {
    Kelvane k;
    writeWorld(k);
    const std::string before = layout(k);
    Reply saved = runJson(k, {"/c0", "get", "config", "file=c.bin"});
    EXPECT_EQ(saved.exitCode, 0);
    EXPECT_EQ(saved.status["Description"], "Config data is saved to the file");
    ASSERT_FALSE(readFile(k.path("c.bin")).empty());
    // Written beside the target and renamed: nothing else is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(k.path("")))
        EXPECT_EQ(entry.path().filename().string().find("c.bin.tmp"), std::string::npos);

    EXPECT_EQ(runJson(k, {"/c0", "delete", "config", "force"}).exitCode, 0);
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"].size(), 0u);
    // Every state change raises a drive's sequence number: the add must quote the current ones.
    Json world = k.worldJson();
    for (Json& drive : world["controllers"][0]["drives"])
        drive["seqNum"] = 7;
    k.writeWorld(world.dump());

    Reply restored = runJson(k, {"/c0", "set", "config", "file=c.bin"});
    EXPECT_EQ(restored.exitCode, 0);
    EXPECT_EQ(restored.status["Status"], "Success");
    EXPECT_EQ(restored.status["Description"], "Config data is restored to the adapter");
    EXPECT_EQ(e2e::sentCount(k, kConfigAdd), 1u);
    EXPECT_EQ(layout(k), before);
}

// A save whose SSD-cache target list cannot be read is not made: no new file,
// an earlier one as it was, and a failure.
TEST(ConfigFileRun, ASaveWithAFailedReadWritesNothing) {
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "new file");
        Kelvane k;
        writeWorld(k, "unconfiguredGood", Json::array({{{"opcode", "0x03100200"}, {"status", 3}}}));
        if (earlier)
            writeFile(k.path("c.bin"), "earlier");
        Reply r = runJson(k, {"/c0", "get", "config", "file=c.bin"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "Failed to get config data");
        EXPECT_EQ(std::filesystem::exists(k.path("c.bin")), earlier);
        if (earlier) {
            EXPECT_EQ(readFile(k.path("c.bin")), "earlier");
        }
        for (const auto& entry : std::filesystem::directory_iterator(k.path("")))
            EXPECT_EQ(entry.path().filename().string().find("c.bin.tmp"), std::string::npos);
    }
}

TEST(ConfigFileRun, DamagedFilesAreRefusedWithNothingSent) {
    Kelvane k;
    writeWorld(k);
    ASSERT_EQ(runJson(k, {"/c0", "get", "config", "file=c.bin"}).exitCode, 0);
    const std::string good = readFile(k.path("c.bin"));
    ASSERT_GT(good.size(), 200u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[88 + 40] = static_cast<char>(flipped[88 + 40] ^ 0x01); // a byte of the configuration
    const Case cases[] = {
        {"one byte short", good.substr(0, good.size() - 1)},
        {"a configuration byte flipped", flipped},
        {"header only", good.substr(0, 88)},
    };
    for (const Case& c : cases) {
        writeFile(k.path("bad.bin"), c.bytes);
        Reply r = runJson(k, {"/c0", "set", "config", "file=bad.bin"});
        EXPECT_EQ(r.exitCode, 255) << c.name;
        EXPECT_EQ(r.status["Description"], "Adapter configuration Failed.") << c.name;
        EXPECT_EQ(e2e::sentCount(k, kConfigAdd), 0u) << c.name;
    }
}

TEST(ConfigFileRun, RefusedAddIsAFailureWithTheFirmwareText) {
    Kelvane k;
    writeWorld(k);
    ASSERT_EQ(runJson(k, {"/c0", "get", "config", "file=c.bin"}).exitCode, 0);
    ASSERT_EQ(runJson(k, {"/c0", "delete", "config", "force"}).exitCode, 0);
    Json world = k.worldJson();
    world["faults"] = Json::array({{{"opcode", kConfigAdd}, {"status", 3}, {"label", "add refused"}}});
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "set", "config", "file=c.bin"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Description"], "invalid arguments ");
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"].size(), 0u);
}

TEST(ConfigFileRun, RestoredConfigurationWithAFailedPropertyWriteIsAWarning) {
    Kelvane k;
    writeWorld(k);
    const std::string before = layout(k);
    ASSERT_EQ(runJson(k, {"/c0", "get", "config", "file=c.bin"}).exitCode, 0);
    ASSERT_EQ(runJson(k, {"/c0", "delete", "config", "force"}).exitCode, 0);
    Json world = k.worldJson();
    world["faults"] =
        Json::array({{{"opcode", "0x01020200"}, {"status", 3}, {"label", "properties refused"}}});
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "set", "config", "file=c.bin"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"],
              "Config data is restored to the adapter; the controller properties could not be restored");
    EXPECT_EQ(layout(k), before);
}

// EPD volumes cannot be added back: the restore says it left them out.
TEST(ConfigFileRun, RestoreWithoutTheEpdVolumesSaysSo) {
    Kelvane k;
    Json epd = vd(3, 0, 2, 1048576);
    epd["epd"] = true;
    writeSmallWorld(k, Json::array({disk(20), disk(21), disk(26, "jbod")}),
                    Json::array({array(0, {20, 21}), array(2, {26})}),
                    Json::array({vd(0, 1, 0, 8388608), epd}));
    ASSERT_EQ(runJson(k, {"/c0", "get", "config", "file=c.bin"}).exitCode, 0);
    ASSERT_EQ(runJson(k, {"/c0", "delete", "config", "force"}).exitCode, 0);
    Reply r = runJson(k, {"/c0", "set", "config", "file=c.bin"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"],
              "Config data is restored to the adapter; its EPD volumes were left out");
    EXPECT_EQ(column(k.worldJson()["controllers"][0]["config"]["virtualDrives"], "targetId"), "[0]");
}

TEST(ConfigFileRun, FailedSaveKeepsTheEarlierFile) {
    Kelvane k;
    writeWorld(k);
    writeFile(k.path("c.bin"), "earlier");
    Json world = k.worldJson();
    world["faults"] =
        Json::array({{{"opcode", "0x01020100"}, {"status", 3}, {"label", "properties unreadable"}}});
    k.writeWorld(world.dump());
    Reply r = runJson(k, {"/c0", "get", "config", "file=c.bin"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Description"], "Failed to get config data");
    EXPECT_EQ(readFile(k.path("c.bin")), "earlier");
}

} // namespace
