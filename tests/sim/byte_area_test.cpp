// The simulator's little-endian writers and readers at offsets near the
// largest size_t: a field that starts past the area, or runs off its end,
// touches only the bytes inside it and never wraps round to the start (a
// world's 32-bit offset is the largest size_t of the 32-bit build).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/LittleEndian.h"

namespace {

const size_t kMost = SIZE_MAX;
const std::vector<uint8_t> kArea = {0xA0, 0xA1, 0xA2, 0xA3};

TEST(ByteArea, WritesAtOffsetsThatWouldWrapLeaveTheAreaAsItWas) {
    const struct {
        const char* what;
        void (*write)(sim::ByteWriter& out, size_t offset);
    } writes[] = {
        {"u16", [](sim::ByteWriter& out, size_t offset) { out.u16(offset, 0x0201); }},
        {"u32", [](sim::ByteWriter& out, size_t offset) { out.u32(offset, 0x04030201); }},
        {"u64", [](sim::ByteWriter& out, size_t offset) { out.u64(offset, 0x0807060504030201ull); }},
        {"bytes",
         [](sim::ByteWriter& out, size_t offset) {
             out.bytes(offset, {1, 2, 3, 4, 5});
         }},
        {"text", [](sim::ByteWriter& out, size_t offset) { out.text(offset, 6, "abcdef"); }},
        {"paddedText", [](sim::ByteWriter& out, size_t offset) { out.paddedText(offset, 6, "ab"); }},
        {"bit", [](sim::ByteWriter& out, size_t offset) { out.bit(offset, 0, true); }},
    };
    for (const auto& write : writes) {
        for (size_t offset : {kMost, kMost - 1, kMost - 3, kArea.size()}) {
            SCOPED_TRACE(std::string(write.what) + " at " + std::to_string(offset));
            std::vector<uint8_t> area = kArea;
            sim::ByteWriter out(area);
            write.write(out, offset);
            EXPECT_EQ(area, kArea);
        }
    }
}

TEST(ByteArea, AFieldRunningOffTheEndKeepsItsBytesInside) {
    std::vector<uint8_t> area = kArea;
    sim::ByteWriter out(area);
    out.u32(2, 0x04030201);
    EXPECT_EQ(area, (std::vector<uint8_t>{0xA0, 0xA1, 0x01, 0x02}));
    out.bytes(3, {9, 8, 7});
    EXPECT_EQ(area, (std::vector<uint8_t>{0xA0, 0xA1, 0x01, 0x09}));
    out.text(1, 8, "xy");
    EXPECT_EQ(area, (std::vector<uint8_t>{0xA0, 'x', 'y', 0}));
}

TEST(ByteArea, ReadsAtOffsetsThatWouldWrapGiveNothing) {
    const sim::ByteReader in(kArea.data(), kArea.size());
    for (size_t offset : {kMost, kMost - 1, kMost - 3, kArea.size()}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(in.u8(offset), 0u);
        EXPECT_EQ(in.u16(offset), 0u);
        EXPECT_EQ(in.u32(offset), 0u);
        EXPECT_EQ(in.u64(offset), 0u);
        EXPECT_TRUE(in.bytes(offset, 6).empty());
    }
    // A field running off the end reads the bytes inside, the rest as 0.
    EXPECT_EQ(in.u32(2), 0xA3A2u);
    EXPECT_EQ(in.bytes(3, kMost), std::vector<uint8_t>{0xA3});
    EXPECT_EQ(in.bytes(0, kMost), kArea);
}

} // namespace
