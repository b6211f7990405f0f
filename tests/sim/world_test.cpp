// The world file: load, atomic write-back, an interrupted write, the default
// world and the simulator's own opcode rules.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/OpcodeRules.h"
#include "sim/World.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "tests/sim/SimWorkspace.h"

namespace {

using sim::Json;

TEST(World, WritesBackOnlyWhenChanged) {
    simtest::SimWorkspace ws(false);
    std::string original = "{\"controllers\": [{\"id\": 3, \"zeta\": 1, \"alpha\": 2}]}";
    ws.writeWorld(original);
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    ASSERT_NE(world.findController(3), nullptr);
    EXPECT_EQ(world.findController(4), nullptr);
    ASSERT_TRUE(world.close(&error));
    EXPECT_EQ(ws.world(), original); // untouched

    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    (*world.findController(3))["state"] = "changed";
    world.markChanged();
    ASSERT_TRUE(world.close(&error)) << error;
    Json saved = ws.worldJson();
    EXPECT_EQ(saved["controllers"][0]["state"], "changed");
    // Member order is kept.
    std::vector<std::string> keys;
    for (auto it = saved["controllers"][0].begin(); it != saved["controllers"][0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "zeta", "alpha", "state"}));
    struct stat info;
    ASSERT_EQ(stat(ws.worldPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(World, InterruptedWriteLeavesTheOldWorld) {
    simtest::SimWorkspace ws(false);
    std::string original = "{\"controllers\": [{\"id\": 1}]}";
    ws.writeWorld(original);
    pid_t child = fork();
    if (child == 0) {
        sim::World world;
        std::string error;
        if (!world.open(ws.worldPath(), &error))
            _exit(2);
        for (int i = 0; i < 200; ++i)
            world.root()["controllers"].push_back({{"id", 100 + i}, {"name", "a longer world"}});
        world.markChanged();
        sim::World::setWriteFailpoint(64);
        world.close(&error); // dies in the middle of the temporary file
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 99);
    EXPECT_EQ(ws.world(), original);
    // The next session reads the old world and can write over the leftover.
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    EXPECT_EQ(world.root()["controllers"].size(), 1u);
    world.markChanged();
    EXPECT_TRUE(world.close(&error)) << error;
    EXPECT_EQ(ws.worldJson()["controllers"].size(), 1u);
}

TEST(World, MissingWorldStartsFromTheDefault) {
    simtest::SimWorkspace ws(false);
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.path("new.json"), &error)) << error;
    EXPECT_EQ(world.root()["controllers"].size(), 2u);
    world.close(&error);
    EXPECT_EQ(simtest::readFile(ws.path("new.json")), sim::World::defaultWorldText());
}

TEST(World, UnreadableWorlds) {
    simtest::SimWorkspace ws(false);
    sim::World world;
    std::string error;
    ws.writeWorld("[1, 2]");
    EXPECT_FALSE(world.open(ws.worldPath(), &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    ws.writeWorld("{\"a\": ");
    EXPECT_FALSE(world.open(ws.worldPath(), &error));
    EXPECT_FALSE(world.isOpen());
    EXPECT_FALSE(world.open(ws.path("no/such/folder/world.json"), &error));
}

TEST(OpcodeRules, OwnTableCoversEveryRow) {
    EXPECT_EQ(sim::knownOpcodeCount(), 148u + 87u + 17u + 10u);
    sim::OpcodeRule info = sim::lookupOpcodeRule(0x01010000);
    EXPECT_TRUE(info.known);
    EXPECT_EQ(info.direction, 2);
    EXPECT_EQ(info.length, 2384u);
    sim::OpcodeRule none = sim::lookupOpcodeRule(0x01FF0000);
    EXPECT_FALSE(none.known);
    EXPECT_EQ(none.direction, 2);
    EXPECT_EQ(none.length, 65535u);
}

TEST(CtrlInfoRecord, EncodesNamedFieldsAtTheirOffsets) {
    Json controller = Json::parse(R"({"pci": {"vendorId": 4660},
        "info": {"productName": "P", "maxArms": 32, "currentFwTime": "0x01020304", "pci.chipRevision": "C0X",
                 "imageComponent": [{"name": "TOOLONGNAME", "version": "v"}],
                 "flags": ["pdOperations.setPowerStateForCfg", "secureBoot.enabled"]}})");
    std::vector<uint8_t> record = sim::ctrlinfo::encode(controller);
    ASSERT_EQ(record.size(), 2384u);
    EXPECT_EQ(record[0], 0x34);
    EXPECT_EQ(record[1], 0x12);
    EXPECT_EQ(record[0x540], 'P');
    EXPECT_EQ(record[0x53C], 32);
    EXPECT_EQ(record[0x5B4], 0x04);
    EXPECT_EQ(record[0x5B7], 0x01);
    EXPECT_EQ(record[0x00A], 'C');
    EXPECT_EQ(record[0x00B], '0');
    EXPECT_EQ(record[0x00C], 0);       // cut to its two characters
    EXPECT_EQ(record[0x0B8 + 7], 'N'); // names fill their 8 bytes
    EXPECT_EQ(record[0x0B8 + 8], 'v');
    EXPECT_EQ(record[1517], 0x02);
    EXPECT_EQ(record[0x94F], 0x04);
}

} // namespace
