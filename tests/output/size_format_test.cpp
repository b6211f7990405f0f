/*
 * Pins the exact results of the size helpers: kilobyte and sector counts turned into text, decimal
 * text and units turned back into sectors, and small number and line parsers. Most tests walk a
 * table of inputs and expected values. The formatters write into a caller's buffer, so three small
 * wrappers return their text as strings for the comparisons.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "output/SizeFormat.h"

namespace {

std::string size(uint64_t kb) {
    char text[80];
    // Filled with non-zero bytes, so a missing terminator shows up as trailing characters instead
    // of being hidden by zeros.
    memset(text, 0x55, sizeof(text));
    formatSize(kb, text);
    return text;
}

std::string iec(uint64_t kb) {
    char text[80];
    formatSizeIec(kb, text);
    return text;
}

std::string marketing(uint64_t sectors, int32_t blockSize = 512) {
    char text[80];
    formatMarketingSize(sectors, text, blockSize);
    return text;
}

// Fractions are cut, not rounded, and come from whole units one step below. 976762584 KB is 953869
// whole MB, which is 931 GB and 525 MB; 525 / 1024 gives .512, although the exact quotient would
// begin with .513.
TEST(SizeFormat, SizesInBothEditions) {
    struct Row {
        uint64_t kb;
        const char* own;
        const char* oem;
    } rows[] = {
        {0, "0 KB", "0 KiB"},
        {512, "512 KB", "512 KiB"},
        {1023, "1023 KB", "1023 KiB"},
        {1024, "1.000 MB", "1.000 MiB"},
        {1535, "1.499 MB", "1.499 MiB"},
        {1536, "1.500 MB", "1.500 MiB"},
        {1048576, "1.000 GB", "1.000 GiB"},
        {1073741824ULL, "1.000 TB", "1.000 TiB"},
        {1953514584ULL, "1.819 TB", "1.819 TiB"},
        {71132960ULL / 2, "33.917 GB", "33.917 GiB"},
        {1953525168ULL / 2, "931.512 GB", "931.512 GiB"},
        {0xFFFFFFFFFFFFFFFFULL, "15.999 ZB", "15.999 ZiB"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.own, size(row.kb)) << row.kb;
        EXPECT_EQ(row.oem, iec(row.kb)) << row.kb;
    }
}

TEST(SizeFormat, SplitAndFraction) {
    char number[80];
    char unit[80];
    formatSizeSplit(1536, number, unit);
    EXPECT_STREQ("1.500", number);
    EXPECT_STREQ("MB", unit);
    formatSizeSplit(12, number, unit);
    EXPECT_STREQ("12", number);
    EXPECT_STREQ("KB", unit);
    formatFraction(1535, number);
    // Unlike the split form, this text ends in a space, ready for a unit to follow.
    EXPECT_STREQ("1.499 ", number);
}

// A block size of 0 gives the same result as 512. For 71132960 sectors the block size makes no
// difference, while 244190646 sectors of 4096 bytes count as eight times as many of 512 and reach
// 1.00 TB. The last row rounds: 8589934592 bytes print as 8.59.
TEST(SizeFormat, MarketingSizes) {
    struct Row {
        uint64_t sectors;
        int32_t blockSize;
        const char* text;
    } rows[] = {
        {71132960ULL, 512, "36.00 GB"},
        {71132960ULL, 4096, "36.00 GB"},
        {143374738ULL, 512, "72.00 GB"},
        {286749488ULL, 0, "146.00 GB"},
        {585937500ULL, 512, "300.00 GB"},
        {0, 512, "0.00 GB"},
        {1953525168ULL, 512, "1.00 TB"},
        {1953525168ULL, 0, "1.00 TB"},
        {244190646ULL, 4096, "1.00 TB"},
        {97696368ULL, 512, "50.00 GB"},
        {15628053168ULL, 512, "8.00 TB"},
        {31251759104ULL, 512, "16.00 TB"},
        // Below the 50 GB point of the formula: the plain decimal size.
        {16777216ULL, 512, "8.59 GB"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, marketing(row.sectors, row.blockSize)) << row.sectors << " x " << row.blockSize;
}

// Short fractions are padded to three digits (1.5 gives 500, 1.05 gives 50) and further digits are
// cut. Leading blanks are skipped and parsing stops at the first character that does not fit, so
// "abc" yields zeros and still returns 0.
TEST(SizeFormat, ParseDecimal) {
    struct Row {
        const char* text;
        uint64_t whole;
        uint32_t thousandths;
    } rows[] = {
        {"2", 2, 0},        {"1.5", 1, 500},  {"1.25", 1, 250}, {"1.10", 1, 100}, {"1.05", 1, 50},
        {"1.125", 1, 125},  {"1.005", 1, 5},  {"3.0", 3, 0},    {"7.", 7, 0},     {"12.5GB", 12, 500},
        {"1.1234", 1, 123}, {"0.0005", 0, 0}, {"  42", 42, 0},  {"abc", 0, 0},
    };
    for (const Row& row : rows) {
        // Starts at a value no row expects, so a result of 0 has to be written by the call.
        uint64_t whole = 99;
        uint32_t thousandths = 99;
        EXPECT_EQ(0, parseDecimal(row.text, &whole, &thousandths));
        EXPECT_EQ(row.whole, whole) << row.text;
        EXPECT_EQ(row.thousandths, thousandths) << row.text;
    }
}

// Units 0, 1 and 2 are MB, GB and TB in 512-byte sectors. 100.5 MB is 100 * 2048 + 500 * 2048 /
// 1000 = 205824; the .999 of a TB is cut to 2145336164 sectors.
TEST(SizeFormat, SizeToSectors) {
    struct Row {
        int16_t unit;
        uint64_t whole;
        uint32_t thousandths;
        int8_t hasFraction;
        uint64_t sectors;
    } rows[] = {
        {0, 1, 0, 0, 2048},
        {0, 100, 500, 1, 100 * 2048 + 1024},
        {0, 1, 500, 0, 2048},
        {1, 1, 500, 1, 3145728},
        {1, 10, 0, 0, 20971520},
        {2, 1, 0, 0, 2147483648ULL},
        {2, 2, 250, 1, 2 * 2147483648ULL + 536870912ULL},
        {2, 1, 999, 1, 2147483648ULL + 2145336164ULL},
        // The flag gates the thousandths of MB only.
        {1, 1, 500, 0, 3145728},
        {2, 2, 250, 0, 2 * 2147483648ULL + 536870912ULL},
    };
    for (const Row& row : rows) {
        uint64_t out = 0;
        EXPECT_EQ(0, sizeToSectors(row.unit, row.whole, row.thousandths, row.hasFraction, &out));
        EXPECT_EQ(row.sectors, out) << row.unit << " " << row.whole << "." << row.thousandths;
    }
    // An unknown unit leaves the output alone, so a caller must have initialised it.
    uint64_t untouched = 77;
    sizeToSectors(3, 5, 0, 0, &untouched);
    EXPECT_EQ(77u, untouched);
}

TEST(SizeFormat, SmallHelpers) {
    EXPECT_EQ(31u, hexToU64("  0x1F"));
    EXPECT_EQ(0xABCDEFu, hexToU64("abcdef"));
    EXPECT_EQ(0xABu, hexToU64("0XaBz9"));
    EXPECT_EQ(0u, hexToU64("zz"));
    EXPECT_EQ(0u, hexToU64(""));
    // Seventeen digits: the leading 1 is shifted out of the 64 bits and the last sixteen remain.
    EXPECT_EQ(0x23456789ABCDEF01ULL, hexToU64("0x123456789ABCDEF01"));

    EXPECT_STREQ("N/A", u16ToTextOrNA(65535));
    EXPECT_STREQ("65534", u16ToTextOrNA(65534));
    EXPECT_STREQ("0", u16ToTextOrNA(0));

    // The largest 32-bit value needs ten digits and a terminator.
    char digits[16];
    uintToDecimal(0, digits);
    EXPECT_STREQ("0", digits);
    uintToDecimal(4294967295u, digits);
    EXPECT_STREQ("4294967295", digits);
    EXPECT_EQ(5u, strLength("abcde"));
    EXPECT_EQ(0u, strLength(""));

    char line[] = "KEY=1 # note";
    // The '#' is overwritten with a terminator and its address returned, so the line must be
    // writable. The blank before it stays.
    char* hash = cutAtComment(line);
    ASSERT_NE(nullptr, hash);
    EXPECT_EQ(line + 6, hash);
    EXPECT_STREQ("KEY=1 ", line);
    // The search ends at the newline: a '#' on the following line is not found.
    char plain[] = "KEY=1\n# next line";
    EXPECT_EQ(nullptr, cutAtComment(plain));
}

} // namespace
