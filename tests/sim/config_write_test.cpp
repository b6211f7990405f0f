// The simulator's configuration changes: clear with and without force,
// virtual-drive delete with a stale sequence number, background operations
// whose progress moves only by the world's step, the SSD-caching list and the
// automatic-configuration parameters.
#include <gtest/gtest.h>

#include <set>

#include <cstring>

#include "sim/Dcmd.h"
#include "sim/World.h"

namespace {

using sim::Json;

class ConfigWrite : public ::testing::Test {
protected:
    void SetUp() override { world.root() = Json::parse(sim::World::defaultWorldText()); }
    Json& controller() { return world.root()["controllers"][0]; }
    Json& cfg() { return controller()["config"]; }

    uint32_t dcmd(uint32_t opcode, uint32_t mbox0 = 0, uint32_t mbox1 = 0, std::vector<uint8_t> in = {}) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        request.mbox[1] = mbox1;
        request.in = in;
        request.length = static_cast<uint32_t>(in.size());
        reply.clear();
        sim::DcmdContext context{world, controller(), request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr);
        return handler ? handler(context) : 0xFFFF;
    }

    sim::World world;
    std::vector<uint8_t> reply;
};

TEST_F(ConfigWrite, ClearNeedsForceWhileAnSsdCacheHoldsData) {
    std::set<int> configured;
    for (const Json& array : cfg()["arrays"])
        for (const Json& drive : array["drives"])
            configured.insert(drive.get<int>());
    for (const Json& spare : cfg()["spares"])
        configured.insert(spare["deviceId"].get<int>());
    cfg()["virtualDrives"][1]["sscd"] = 1;
    EXPECT_EQ(dcmd(0x04030000, 0), 102u);
    EXPECT_EQ(cfg()["virtualDrives"].size(), 2u);
    EXPECT_FALSE(world.isChanged());
    EXPECT_EQ(dcmd(0x04030000, 1), 0u);
    EXPECT_TRUE(cfg()["virtualDrives"].empty());
    EXPECT_TRUE(cfg()["arrays"].empty());
    EXPECT_TRUE(cfg()["spares"].empty());
    // Every drive the configuration held is free again; the others keep their state.
    for (const Json& drive : controller()["drives"]) {
        if (configured.count(drive["deviceId"].get<int>())) {
            EXPECT_EQ(drive["state"], "unconfiguredGood") << drive["deviceId"];
        }
    }
    EXPECT_EQ(cfg()["seqNum"], 1);
}

TEST_F(ConfigWrite, DeleteChecksTheSequenceNumberAndFreesTheArray) {
    cfg()["virtualDrives"][0]["seqNum"] = 4;
    EXPECT_EQ(dcmd(0x03090000, 0x00030000), 103u); // stale: 3
    EXPECT_EQ(dcmd(0x03090000, 0x00040009), 12u);  // no target id 9
    EXPECT_EQ(cfg()["virtualDrives"].size(), 2u);
    EXPECT_EQ(dcmd(0x03090000, 0x00040000), 0u);
    ASSERT_EQ(cfg()["virtualDrives"].size(), 1u);
    ASSERT_EQ(cfg()["arrays"].size(), 1u);
    EXPECT_EQ(cfg()["arrays"][0]["ref"], 1);
    EXPECT_EQ(controller()["drives"][0]["state"], "unconfiguredGood");
    EXPECT_EQ(controller()["drives"][0]["seqNum"], 1);
}

TEST_F(ConfigWrite, ProgressMovesOnlyByTheWorldsStep) {
    EXPECT_EQ(dcmd(0x03050100, 0x00000001), 0u);     // CC on target 1
    EXPECT_EQ(dcmd(0x03060100, 0x00000001, 1), 23u); // initialisation while CC runs
    auto progress = [&]() {
        EXPECT_EQ(dcmd(0x03080000, 1), 0u);
        uint16_t value = 0;
        memcpy(&value, reply.data() + 4, 2);
        return std::make_pair(reply[0], value);
    };
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(0)));
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(0))); // no step: it stays
    cfg()["progressStep"] = 60;
    EXPECT_EQ(progress(), std::make_pair(uint8_t(1), uint16_t(60 * 0xFFFF / 100)));
    EXPECT_EQ(progress(), std::make_pair(uint8_t(0), uint16_t(0))); // reached 100 %: done
    EXPECT_EQ(dcmd(0x03050200, 0x00000001), 5u);                    // nothing left to stop
}

TEST_F(ConfigWrite, SscdListAndAutomaticParameters) {
    std::vector<uint8_t> list(16, 0);
    list[0] = 12;
    list[4] = 1;
    list[11] = 1;
    EXPECT_EQ(dcmd(0x03100100, 1, 0, list), 0u);
    EXPECT_EQ(cfg()["sscTargetIds"], Json::parse("[1]"));
    list[11] = 9; // not a virtual drive
    EXPECT_EQ(dcmd(0x03100100, 255, 0, list), 12u);
    EXPECT_EQ(dcmd(0x03100200, 0), 0u); // target 0 is not in the list
    EXPECT_EQ(reply[4], 0);
    EXPECT_EQ(dcmd(0x03100200, 1), 0u);
    EXPECT_EQ(reply[4], 1);
    EXPECT_EQ(reply[11], 1);

    std::vector<uint8_t> params(16, 0);
    params[6] = 5;
    EXPECT_EQ(dcmd(0x04070100, 1, 0, params), 0u);
    EXPECT_EQ(dcmd(0x04070100, 0), 0u);
    EXPECT_EQ(reply, params);
    EXPECT_EQ(dcmd(0x04070100, 3), 0u);
    EXPECT_EQ(reply, std::vector<uint8_t>(16, 0));
}

} // namespace
