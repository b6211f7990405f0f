// The simulator's configuration engine: the configuration record in both
// array forms against the world it comes from, the lists and records of
// virtual drives, the enclosure lists and a world-made inconsistent header.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLdInfo.h"
#include "firmware/records/HxLists.h"
#include "sim/Dcmd.h"
#include "sim/World.h"

namespace {

using sim::Json;

class ConfigArea : public ::testing::Test {
protected:
    void SetUp() override { world.root() = Json::parse(sim::World::defaultWorldText()); }
    Json& controller() { return world.root()["controllers"][0]; }

    // Runs the handler of the opcode on controller 0.
    uint32_t dcmd(uint32_t opcode, uint32_t mbox0 = 0, std::vector<uint8_t> in = {}, uint32_t length = 0) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.mbox[0] = mbox0;
        request.in = in;
        request.length = length;
        reply.clear();
        sim::DcmdContext context{world, controller(), request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr);
        return handler ? handler(context) : 0xFFFF;
    }
    template <class T> T at(size_t offset) const {
        T value;
        EXPECT_LE(offset + sizeof(T), reply.size());
        memcpy(&value, reply.data() + offset, sizeof(T));
        return value;
    }

    sim::World world;
    std::vector<uint8_t> reply;
};

TEST_F(ConfigArea, ConfigurationRecordInBothArrayForms) {
    for (bool extended : {false, true}) {
        controller()["config"]["extendedArrays"] = extended;
        ASSERT_EQ(dcmd(0x04010000), 0u);
        const uint32_t arraySize = extended ? 544 : 288;
        auto header = at<HX_CONFIG_DATA>(0);
        EXPECT_EQ(header.size, reply.size());
        EXPECT_EQ(header.size, 32 + 2 * arraySize + 2 * 256 + 40);
        EXPECT_EQ(header.arrayCount, 2);
        EXPECT_EQ(header.arraySize, arraySize);
        EXPECT_EQ(header.logDrvCount, 2);
        EXPECT_EQ(header.logDrvSize, 256);
        EXPECT_EQ(header.sparesCount, 1);
        EXPECT_EQ(header.sparesSize, 40);

        // Array 1: three drives 10, 11 online (24) and 12 rebuilding (20); its size is the
        // world's (the coerced drive size), beyond the RAID 5 blocks per drive.
        size_t array1 = 32 + arraySize;
        const size_t entry = extended ? 16 : 8;
        EXPECT_EQ(at<uint64_t>(array1), 7814033408ull);
        EXPECT_GT(at<uint64_t>(array1), 15625879552ull / 2);
        EXPECT_EQ(extended ? at<uint16_t>(array1 + 8) : reply[array1 + 8], 3);
        EXPECT_EQ(at<uint16_t>(array1 + (extended ? 12 : 10)), 1);
        for (size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(at<uint16_t>(array1 + 32 + d * entry), 10 + d);
            EXPECT_EQ(at<uint16_t>(array1 + 32 + d * entry + 4), d == 2 ? 20 : 24);
            if (!extended) { // enclosure index and slot of the drive
                EXPECT_EQ(reply[array1 + 32 + d * entry + 6], 0);
                EXPECT_EQ(reply[array1 + 32 + d * entry + 7], 2 + d);
            }
        }

        // LD configuration 0: RAID 1 "system" on array 0, write back and read ahead.
        size_t ld0 = 32 + 2 * arraySize;
        auto ld = at<HX_LD_CONFIG>(ld0);
        EXPECT_EQ(ld.targetId, 0);
        EXPECT_STREQ(ld.name, "system");
        EXPECT_EQ(ld.defaultCachePolicy, 0x05);
        EXPECT_EQ(ld.primaryRaidLevel, 1);
        EXPECT_EQ(ld.stripeSize, 7);
        EXPECT_EQ(ld.numDrives, 2);
        EXPECT_EQ(ld.spanDepth, 1);
        EXPECT_EQ(ld.state, 3);
        EXPECT_EQ(ld.span[0].startBlock, 0u);
        EXPECT_EQ(ld.span[0].numBlocks, 2343174144u);
        EXPECT_EQ(ld.span[0].arrayRef, 0);
        auto ld1 = at<HX_LD_CONFIG>(ld0 + 256);
        EXPECT_EQ(ld1.primaryRaidLevel, 5);
        EXPECT_EQ(ld1.raidLevelQualifier, 3);

        // The global hot spare: drive 13, not dedicated.
        auto spare = at<HX_SPARE>(ld0 + 2 * 256);
        EXPECT_EQ(spare.deviceId, 13);
        EXPECT_EQ(spare.flags & 1, 0);
    }
}

TEST_F(ConfigArea, WorldMadeHeaderDisagreesWithTheRecord) {
    controller()["config"]["headerOverride"] = Json::parse(R"({"logDrvCount": 9, "size": 100})");
    ASSERT_EQ(dcmd(0x04010000), 0u);
    auto header = at<HX_CONFIG_DATA>(0);
    EXPECT_EQ(header.logDrvCount, 9);
    EXPECT_EQ(header.size, 100u);
    EXPECT_EQ(reply.size(), 32u + 2 * 288 + 2 * 256 + 40); // the record itself is unchanged
}

TEST_F(ConfigArea, ListsOfDrivesAndVirtualDrives) {
    ASSERT_EQ(dcmd(0x02010000), 0u);
    // The enclosure device first, then the eleven drives.
    EXPECT_EQ(at<uint32_t>(4), 12u);
    EXPECT_EQ(at<uint32_t>(0), 8u + 12 * 24);
    auto encl = at<HX_PD_LIST_ENTRY>(8);
    EXPECT_EQ(encl.deviceId, 252);
    EXPECT_EQ(encl.scsiDevType, 0x0D);
    auto first = at<HX_PD_LIST_ENTRY>(8 + 24);
    EXPECT_EQ(first.deviceId, 8);
    EXPECT_EQ(first.enclDeviceId, 252);
    EXPECT_EQ(first.enclIndex, 0);
    EXPECT_EQ(first.slotNumber, 0);
    EXPECT_EQ(first.scsiDevType, 0);
    ASSERT_EQ(dcmd(0x02010100), 0u);
    EXPECT_EQ(at<uint32_t>(4), 0u); // no system drives

    ASSERT_EQ(dcmd(0x03010000), 0u);
    EXPECT_EQ(reply.size(), sizeof(HX_LD_LIST));
    EXPECT_EQ(at<uint32_t>(0), 2u);
    EXPECT_EQ(at<HX_LD_LIST_ENTRY>(8 + 16).targetId, 1);
    EXPECT_EQ(at<HX_LD_LIST_ENTRY>(8 + 16).state, 2); // degraded

    ASSERT_EQ(dcmd(0x03020000, 1), 0u);
    EXPECT_EQ(reply.size(), 384u);
    EXPECT_EQ(at<uint64_t>(256), 15625879552ull);
    EXPECT_EQ(reply[32], 5);
    EXPECT_EQ(dcmd(0x03020000, 7), 0x0Cu); // no such virtual drive
}

TEST_F(ConfigArea, EnclosureListsAndTargetIds) {
    ASSERT_EQ(dcmd(0x09010000), 0u);
    EXPECT_EQ(reply.size(), 4616u);
    auto info = at<HX_ENCL_INFO>(8);
    EXPECT_EQ(at<uint32_t>(0), 1u);
    EXPECT_EQ(info.deviceId, 252);
    EXPECT_EQ(info.slotCount, 12);
    EXPECT_EQ(info.pdCount, 11);
    EXPECT_EQ(info.slotDeviceId[7], 15);
    // A world edited in place between handler runs is read as it is now.
    controller()["drives"][0]["enclosure"] = nullptr;
    ASSERT_EQ(dcmd(0x09010000), 0u);
    EXPECT_EQ(at<HX_ENCL_INFO>(8).pdCount, 10);
    EXPECT_EQ(at<HX_ENCL_INFO>(8).slotDeviceId[0], 9);
    controller()["drives"][0]["enclosure"] = 252;

    ASSERT_EQ(dcmd(0x09010000, 1, {}, 4096), 0u);
    EXPECT_EQ(reply.size(), 48u);
    EXPECT_EQ(at<uint32_t>(0), 40u); // the bytes after the first 8
    EXPECT_EQ(at<uint32_t>(4), 1u);
    EXPECT_EQ(at<uint32_t>(8), 40u);
    EXPECT_EQ(at<uint16_t>(8 + kExtEnclDeviceId), 252);
    // An entry as long as its length field holds is built only as far as the
    // caller takes it (not 4 GiB); the header counts it whole, a sum past 32
    // bits as the most they hold.
    controller()["enclosures"][0]["extLength"] = 0xFFFFFFFFu;
    controller()["enclosures"].push_back(Json::parse(R"({"id": 253, "deviceId": 25, "slots": 4})"));
    ASSERT_EQ(dcmd(0x09010000, 1, {}, 40), 0u);
    EXPECT_EQ(reply.size(), 40u);
    EXPECT_EQ(at<uint32_t>(0), 0xFFFFFFFFu);
    EXPECT_EQ(at<uint32_t>(4), 2u);
    EXPECT_EQ(at<uint32_t>(8), 0xFFFFFFFFu);
    EXPECT_EQ(at<uint16_t>(8 + kExtEnclDeviceId), 252);
    controller()["enclosures"].erase(1);
    controller()["enclosures"][0].erase("extLength");

    controller()["config"]["pinnedTargetIds"] = Json::parse("[4, 9]");
    ASSERT_EQ(dcmd(0x03010100, 1), 0u);
    EXPECT_EQ(at<uint32_t>(4), 2u);
    EXPECT_EQ(reply[11], 4);
    EXPECT_EQ(reply[12], 9);
    ASSERT_EQ(dcmd(0x03010100, 2), 0u);
    EXPECT_EQ(at<uint32_t>(4), 0u);
}

TEST_F(ConfigArea, SpinUpBusyScriptThenDrivesActive) {
    controller()["spinUp"] = Json::parse(R"({"busy": 2})");
    std::vector<uint8_t> request(16, 0);
    request[0] = 16;
    request[4] = 3;
    request[10] = 8;
    request[12] = 9;
    request[14] = 10;
    EXPECT_EQ(dcmd(0x020D0200, 0, request, 16), 85u);
    EXPECT_EQ(dcmd(0x020D0200, 0, request, 16), 85u);
    EXPECT_EQ(dcmd(0x020D0200, 0, request, 16), 0u);
    EXPECT_EQ(controller()["drives"][2]["powerState"], "active");
    EXPECT_TRUE(world.isChanged());
    request[14] = 99; // unknown drive
    EXPECT_EQ(dcmd(0x020D0200, 0, request, 16), 0x0Cu);
    request[4] = 0xFF; // more ids than the request carries
    EXPECT_EQ(dcmd(0x020D0200, 0, request, 16), 0x03u);
}

} // namespace
