// The simulator's controller records: the flag name index, and the field-name
// codec of the properties, manufacturing defaults and BIOS settings.
#include <gtest/gtest.h>

#include <cstddef>

#include "firmware/records/HxCtrlInfo.h"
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

} // namespace
