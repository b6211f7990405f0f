// The value conversions of the controller set command: whole decimal numbers,
// digits, and the hexadecimal converter with its refusal reply.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "commands/controller/StCtPrCp.h"

namespace {

// Checks the StCtPrCp text conversions through tables that pair each input with its result and its
// effect on the outputs. The outputs are preset to marker values, so the tests tell a value that
// was stored from one left alone. For the hexadecimal converter, captured standard output and the
// global gReplyPrinted show whether a refusal was announced.
TEST(ControllerSetValues, WholeNumbers) {
    const struct {
        const char* text;
        // When set, text without a single digit counts as 0, so "ON" and "-" pass; "a5" contains a
        // digit and is still refused.
        bool noDigitsIsZero;
        bool ok;
        int64_t value;
    } cases[] = {
        {"30", false, true, 30},
        {"030", false, true, 30},
        {"-1", false, true, -1},
        {"+7", false, true, 7},
        {"30abc", false, false, 0},
        {"30 ", false, false, 0},
        {"", false, false, 0},
        {"abc", false, false, 0},
        {"", true, true, 0},
        {"ON", true, true, 0},
        {"a5", true, false, 0},
        {"-", true, true, 0},
        {"99999999999999999999999", false, true, 0}, // only its size matters: beyond every range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int64_t value = -12345;
        EXPECT_EQ(StCtPrCp::wholeNumber(c.text, c.noDigitsIsZero, &value), c.ok);
        // The 23-digit case does not fit in an int64_t, so its exact result is left open and it
        // only has to exceed 65535.
        if (c.ok && std::string(c.text).size() < 20) {
            EXPECT_EQ(value, c.value);
        } else if (c.ok) {
            EXPECT_GT(value, 65535);
        }
    }
}

// 255 means no digit in this base. '1' under base 8 also gives 255, so an unsupported base refuses
// even digits below it.
TEST(ControllerSetValues, Digits) {
    EXPECT_EQ(StCtPrCp::digitValue('7', 10), 7);
    EXPECT_EQ(StCtPrCp::digitValue('a', 10), 255);
    EXPECT_EQ(StCtPrCp::digitValue('f', 16), 15);
    EXPECT_EQ(StCtPrCp::digitValue('F', 16), 15);
    EXPECT_EQ(StCtPrCp::digitValue('g', 16), 255);
    EXPECT_EQ(StCtPrCp::digitValue('1', 8), 255);
}

// The high half is written only when the digits need it: "ff" leaves it untouched, "100000000"
// stores 1 there and 0 in low. The limit is 16 characters with the prefix included, so
// "0x123456789012345" fails at 17. Null is refused without a reply, while empty text succeeds as
// 0.
TEST(ControllerSetValues, HexadecimalText) {
    const uint32_t untouched = 0xDEADBEEF;
    const struct {
        const char* text;
        uint32_t result;
        uint32_t low;
        uint32_t high;
        bool replied; // the refusal reply went out
    } cases[] = {
        {"ff", 1, 0xFF, untouched, false},
        {"0X1f", 1, 0x1F, untouched, false},
        {"100000000", 1, 0, 1, false},
        {"0x100000000", 1, 0, 1, false},
        {"ffffffffffffffff", 1, 0xFFFFFFFF, 0xFFFFFFFF, false},
        {"", 1, 0, untouched, false},
        {"12345678901234567", 0, untouched, untouched, true},
        {"0x123456789012345", 0, untouched, untouched, true}, // the prefix counts
        {"12g4", 0, untouched, untouched, true},
        {nullptr, 0, untouched, untouched, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        StCtPrCp cp;
        // The flag is global, so one refused case would otherwise make the following ones look
        // refused too.
        gReplyPrinted = 0;
        uint32_t low = untouched;
        uint32_t high = untouched;
        testing::internal::CaptureStdout();
        EXPECT_EQ(cp.ConvertHex(c.text, &low, &high), c.result);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(gReplyPrinted != 0, c.replied);
        EXPECT_EQ(out.find("Given String is not a valid number!") != std::string::npos, c.replied) << out;
    }
}

} // namespace
