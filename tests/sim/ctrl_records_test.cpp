// The simulator's controller records: the flag name index, the field-name
// codec of the properties, manufacturing defaults and BIOS settings, and the
// properties' sequence number across the commands that change them.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "firmware/records/HxCtrlInfo.h"
#include "sim/Dcmd.h"
#include "sim/World.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "sim/ctrl/CtrlPropRecord.h"

namespace {

using sim::Json;

TEST(CtrlRecords, EveryFlagNameSetsExactlyItsBit) {
    for (const sim::ctrlinfo::FlagBit& flag : sim::ctrlinfo::flagBits()) {
        SCOPED_TRACE(flag.name);
        const sim::ctrlinfo::FlagBit* found = sim::ctrlinfo::findFlag(flag.name);
        ASSERT_EQ(found, &flag);
        Json controller = {{"info", {{"flags", {flag.name}}}}};
        std::vector<uint8_t> record = sim::ctrlinfo::encode(controller);
        for (size_t i = 0; i < record.size(); ++i)
            ASSERT_EQ(record[i], i == flag.byte ? (1u << flag.bit) : 0u) << "byte " << i;
    }
    EXPECT_EQ(sim::ctrlinfo::findFlag("hwPresent.nothing"), nullptr);
    EXPECT_EQ(sim::ctrlinfo::findFlag(""), nullptr);
    EXPECT_EQ(sim::ctrlinfo::findFlag("zzz"), nullptr);
}

TEST(CtrlRecords, PropertiesSurviveAWriteBackByteForByte) {
    std::vector<uint8_t> written(64);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<uint8_t>(i * 37 + 11);
    Json properties = {{"keep", "me"}};
    sim::ctrlprop::codec().decodeInto(written, properties);
    EXPECT_EQ(properties["keep"], "me");
    EXPECT_EQ(properties["rebuildRate"], written[8]);
    EXPECT_EQ(sim::ctrlprop::encode(properties), written);
    // Through the world file's text as well.
    EXPECT_EQ(sim::ctrlprop::encode(Json::parse(properties.dump())), written);
    // The controller information carries the same record as its copy at 0x600.
    std::vector<uint8_t> info = sim::ctrlinfo::encode(Json{{"properties", properties}});
    EXPECT_TRUE(std::equal(written.begin(), written.end(), info.begin() + 0x600));
}

TEST(CtrlRecords, BiosRecordsCarryTheirChecksum) {
    Json bios = {{"bootTargetId", "0xFFFF"}, {"continueOnError", 3}, {"autoBootSelect", 1}};
    std::vector<uint8_t> record = sim::biosdata::encode(bios);
    ASSERT_EQ(record.size(), 64u);
    EXPECT_TRUE(sim::biosdata::checksumValid(record));
    EXPECT_EQ(record[0], 0xFF);
    EXPECT_EQ(record[3], 3);
    record[5] ^= 1;
    EXPECT_FALSE(sim::biosdata::checksumValid(record));
}

TEST(CtrlRecords, FlagNamesAreFoundByTheirCodec) {
    const sim::CodecBit* jbod = sim::ctrlprop::codec().bit("jbod");
    ASSERT_NE(jbod, nullptr);
    EXPECT_STREQ(jbod->name, "jbod");
    EXPECT_EQ(sim::ctrlprop::codec().bit("nope"), nullptr);
    EXPECT_EQ(sim::ctrlprop::codec().bit(""), nullptr);
    // A name of another record's flags is not one of these.
    EXPECT_EQ(sim::mfcdefaults::codec().bit("jbod"), nullptr);
    EXPECT_NE(sim::mfcdefaults::codec().bit("disableHii"), nullptr);
    EXPECT_EQ(sim::biosdata::codec().bit("disableHii"), nullptr);
}

TEST(CtrlRecords, AClusterIdLongerThanItsFieldStopsAtTheField) {
    Json controller = {{"info", {{"clusterId", "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 AA BB CC"}}}};
    std::vector<uint8_t> record = sim::ctrlinfo::encode(controller);
    const size_t at = offsetof(HX_CTRL_INFO, clusterId);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(record[at + i], i + 1) << "byte " << i;
    for (size_t i = at + 16; i < at + 19; ++i)
        EXPECT_EQ(record[i], 0u) << "byte " << i;
}

// One bit read from the world is the bit of the whole record, whatever part
// of the world sets it: the default world's controllers, the two bits of the
// extended arrays by name, by raw bytes and cleared again by a later raw byte.
TEST(CtrlRecords, OneBitIsTheBitOfTheWholeRecord) {
    Json world = Json::parse(sim::World::defaultWorldText());
    std::vector<Json> controllers(world["controllers"].begin(), world["controllers"].end());
    controllers.push_back(Json::parse(R"({"info": {"flags": ["adapterOperations4.supportCtrlInfoExtended",
                                                             "adapterOperations5.supportHxArrayExt"]}})"));
    controllers.push_back(
        Json::parse(R"({"info": {"raw": [{"offset": 2044, "hex": "01"}, {"offset": "0x848", "hex": "ff"}],
                                                   "adapterOperations5.supportProfileChange": 3}})"));
    controllers.push_back(Json::parse(R"({"info": {"flags": ["adapterOperations5.supportHxArrayExt"],
                                                   "raw": [{"offset": 2118, "hex": "ff ff 00"}]},
                                          "properties": {}})"));
    for (size_t c = 0; c < controllers.size(); ++c) {
        SCOPED_TRACE("controller " + std::to_string(c));
        std::vector<uint8_t> record = sim::ctrlinfo::encode(controllers[c]);
        for (uint32_t byte = 0; byte < record.size(); ++byte) {
            uint8_t bit = byte == 2044 || byte == 2120 ? 0 : byte % 8;
            ASSERT_EQ(sim::ctrlinfo::recordBit(controllers[c], byte, bit), ((record[byte] >> bit) & 1) != 0)
                << "byte " << byte << " bit " << int(bit);
        }
    }
    EXPECT_TRUE(sim::ctrlinfo::recordBit(controllers[controllers.size() - 3], 2120, 0));
    EXPECT_TRUE(sim::ctrlinfo::recordBit(controllers[controllers.size() - 2], 2044, 0));
    EXPECT_FALSE(sim::ctrlinfo::recordBit(controllers.back(), 2120, 0));
    EXPECT_FALSE(sim::ctrlinfo::recordBit(controllers.back(), sim::ctrlinfo::kSize, 0));
}

// The default world's first controller, with an alarm, and its opcodes.
class CtrlPropertiesSequence : public ::testing::Test {
protected:
    // A fresh world: nothing in it is changed yet.
    void SetUp() override {
        world.reset(new sim::World);
        world->root() = Json::parse(sim::World::defaultWorldText());
    }
    Json& properties() { return world->root()["controllers"][0]["properties"]; }

    uint32_t dcmd(uint32_t opcode, std::vector<uint8_t> in = {}, uint32_t length = 0) {
        sim::DcmdRequest request;
        request.opcode = opcode;
        request.in = in;
        request.length = length ? length : static_cast<uint32_t>(in.size());
        reply.clear();
        sim::DcmdContext context{*world, world->root()["controllers"][0], request, reply};
        sim::DcmdHandler handler = sim::dcmdTable().find(opcode);
        EXPECT_NE(handler, nullptr) << std::hex << opcode;
        return handler ? handler(context) : 0xFFFF;
    }
    std::vector<uint8_t> readProperties() {
        EXPECT_EQ(dcmd(0x01020100, {}, 64), 0u);
        return reply;
    }

    std::unique_ptr<sim::World> world;
    std::vector<uint8_t> reply;
};

const uint32_t kGet = 0x01020100, kSet = 0x01020200, kEnable = 0x01030200, kDisable = 0x01030300,
               kSilence = 0x01030400;

// A properties write read before an alarm change is stale (0x0D) and changes
// nothing: the alarm keeps its new state. A write read after it is taken.
TEST_F(CtrlPropertiesSequence, AnAlarmChangeMakesAnEarlierPropertiesReadStale) {
    const struct {
        const char* what;
        int before;
        uint32_t opcode;
        int after;
    } cases[] = {{"disable", 1, kDisable, 0}, {"enable", 0, kEnable, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        properties()["alarmEnable"] = c.before;
        std::vector<uint8_t> record = readProperties();
        const uint16_t read = static_cast<uint16_t>(record[0] | record[1] << 8);
        ASSERT_EQ(dcmd(c.opcode), 0u);
        EXPECT_TRUE(world->isChanged());
        EXPECT_EQ(properties()["alarmEnable"], c.after);
        EXPECT_EQ(properties()["seqNum"], read + 1);

        const Json changed = world->root();
        record[8] = 42; // rebuildRate
        EXPECT_EQ(dcmd(kSet, record), 0x0Du);
        EXPECT_EQ(world->root(), changed);

        record = readProperties();
        record[8] = 42;
        EXPECT_EQ(dcmd(kSet, record), 0u);
        EXPECT_EQ(properties()["rebuildRate"], 42);
        EXPECT_EQ(properties()["alarmEnable"], c.after);
        EXPECT_EQ(properties()["seqNum"], read + 2);
    }
}

// Silence, and an enable or disable of the state already set, change no
// member: the number stays and an earlier read may still write. The number
// wraps at 16 bits.
TEST_F(CtrlPropertiesSequence, OnlyAChangeOfTheAlarmAdvancesTheNumber) {
    for (uint32_t opcode : {kSilence, kEnable}) {
        SCOPED_TRACE(std::to_string(opcode));
        SetUp();
        std::vector<uint8_t> record = readProperties();
        ASSERT_EQ(dcmd(opcode), 0u);
        EXPECT_FALSE(world->isChanged());
        EXPECT_EQ(properties()["alarmEnable"], 1);
        record[8] = 42;
        EXPECT_EQ(dcmd(kSet, record), 0u);
        EXPECT_EQ(properties()["rebuildRate"], 42);
    }
    SetUp();
    properties()["seqNum"] = 0xFFFF;
    ASSERT_EQ(dcmd(kDisable), 0u);
    EXPECT_EQ(properties()["seqNum"], 0);
    EXPECT_EQ(dcmd(kGet, {}, 64), 0u);
    EXPECT_EQ(reply[0] | reply[1] << 8, 0);
}

} // namespace
