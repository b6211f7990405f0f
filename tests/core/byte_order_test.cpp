#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/ByteOrder.h"

namespace {

TEST(ByteOrder, ReadsLittleEndianInsideTheArea) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 'A', 'B'};
    ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(0x0201u, reader.u16(0));
    EXPECT_EQ(0x05040302u, reader.u32(1));
    EXPECT_EQ(0x0807060504030201ull, reader.u64(0));
    EXPECT_TRUE(reader.bit(2, 0));
    EXPECT_FALSE(reader.bit(2, 2));
    EXPECT_FALSE(reader.wentOutside());
}

// Offsets near the top of size_t must not wrap into the area.
TEST(ByteOrder, AccessesOutsideGiveZeroAndAreReported) {
    const uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const size_t huge = std::numeric_limits<size_t>::max();
    struct Case {
        size_t offset;
        size_t width;
    } cases[] = {{3, 2}, {4, 1}, {1, 4}, {huge, 1}, {huge - 1, 4}, {0, 8}};
    for (const Case& c : cases) {
        ByteReader reader(bytes, sizeof(bytes));
        uint64_t value = c.width == 1   ? reader.u8(c.offset)
                         : c.width == 2 ? reader.u16(c.offset)
                         : c.width == 4 ? reader.u32(c.offset)
                                        : reader.u64(c.offset);
        EXPECT_EQ(0u, value) << c.offset << "+" << c.width;
        EXPECT_TRUE(reader.wentOutside()) << c.offset << "+" << c.width;
    }
    ByteReader none(nullptr, 100);
    EXPECT_EQ(0u, none.u8(0));
    EXPECT_TRUE(none.wentOutside());
}

TEST(ByteOrder, TextStopsAtTheFieldTheNulOrTheArea) {
    const uint8_t bytes[] = {'V', 'E', 'K', 0, 'X', 'Y', 'Z', 'W'};
    ByteReader reader(bytes, sizeof(bytes));
    EXPECT_EQ("VEK", reader.text(0, 8));
    EXPECT_EQ("XY", reader.text(4, 2));
    EXPECT_FALSE(reader.wentOutside());
    EXPECT_EQ("XYZW", reader.text(4, 16)); // no NUL: cut at the area
    EXPECT_TRUE(reader.wentOutside());
}

TEST(ByteOrder, WritesOutsideAreDropped) {
    uint8_t bytes[6] = {};
    ByteWriter writer(bytes, 4);
    writer.u16(0, 0xBEEF);
    writer.u32(2, 0x11223344); // would pass the end: dropped whole
    EXPECT_TRUE(writer.wentOutside());
    const uint8_t expected[6] = {0xEF, 0xBE, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], bytes[i]) << i;
}

} // namespace
