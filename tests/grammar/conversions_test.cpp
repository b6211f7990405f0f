// The conversions that the grammar actions use.
#include <gtest/gtest.h>

#include <string>

#include "grammar/GrammarActions.h"
#include "grammar/ParseDriver.h"
#include "grammar/TokenCodes.h"

namespace {

std::string sectors(const char* size, uint16_t unit) {
    const char* text = sizeToSectorsText(size, unit);
    return text ? text : "(refused)";
}

} // namespace

TEST(Conversions, IntToText) {
    EXPECT_STREQ(intToText(704), "704");
    EXPECT_STREQ(intToText(-7), "-7");
    char buffer[12];
    EXPECT_EQ(intToTextInto(2147483647, buffer), buffer);
    EXPECT_STREQ(buffer, "2147483647");
    EXPECT_STREQ(intToTextInto(-2147483647 - 1, buffer), "-2147483648");
}

TEST(Conversions, SizesToSectors) {
    EXPECT_EQ(sectors("1.5", TOKEN_SZ_GB), "3145728");
    EXPECT_EQ(sectors("2", TOKEN_SZ_MB), "4096");
    EXPECT_EQ(sectors("1.25", TOKEN_SZ_TB), "2684354560");
    EXPECT_EQ(sectors("2.25", TOKEN_SZ_TB), "4831838208");
    EXPECT_EQ(sectors("100", TOKEN_NUMBER), "204800"); // no unit word: megabytes
    EXPECT_EQ(sectors("1.10", TOKEN_SZ_GB), sectors("1.1", TOKEN_SZ_GB));
    EXPECT_EQ(sectors("1.05", TOKEN_SZ_GB), "2202009");
    EXPECT_EQ(sectors(".5", TOKEN_SZ_MB), "1024");
    // The largest whole part still taken, in 64 bits on both builds.
    EXPECT_EQ(sectors("2147483646", TOKEN_SZ_TB), "4611686014132420608");
    // A whole part beyond 31 bits is refused, never made a negative count.
    EXPECT_EQ(sectors("2147483647", TOKEN_SZ_GB), "(refused)");
    EXPECT_EQ(sectors("3000000000.5", TOKEN_SZ_MB), "(refused)");
    EXPECT_EQ(sectors("99999999999999999999", TOKEN_SZ_MB), "(refused)");
}

TEST(Conversions, RangeBoundsAndNumbers) {
    long long low = 0, high = 0;
    rangeBounds("5-2", &low, &high);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 5);
    rangeBounds("1-23-4", &low, &high); // further pieces are ignored
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 23);
    rangeBounds("0-99999999999", &low, &high); // held to the int range, no wrap
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 2147483647);
    EXPECT_EQ(textToInt("12abc"), 12);
    EXPECT_EQ(textToInt(""), 0);
    EXPECT_EQ(textToInt("-99999999999"), -2147483647 - 1);
}
