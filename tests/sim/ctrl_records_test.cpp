// The simulator's controller records: the flag name index, and the field-name
// codec of the properties, manufacturing defaults and BIOS settings.
#include <gtest/gtest.h>

#include <cstddef>

#include "firmware/records/HxCtrlInfo.h"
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

TEST(CtrlRecords, UnknownFlagNamesAreFound) {
    std::string unknown;
    EXPECT_TRUE(sim::ctrlprop::codec().knowsFlags(Json{{"flags", {"jbod", "copyBack"}}}, &unknown));
    EXPECT_FALSE(sim::ctrlprop::codec().knowsFlags(Json{{"flags", {"jbod", "nope"}}}, &unknown));
    EXPECT_EQ(unknown, "unknown flag \"nope\"");
    EXPECT_FALSE(sim::mfcdefaults::codec().knowsFlags(Json{{"flags", 3}}, &unknown));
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

} // namespace
