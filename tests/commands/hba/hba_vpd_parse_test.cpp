// The VPD file parser and the hexadecimal conversions of the adapter set
// commands: the bytes an image gets, the bounds of tokens and of the VPD
// area, and the word splits of an address text.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/ITStCtPrCp.h"
#include "commands/hba/ITStVpdCp.h"

namespace {

// The image of a file, or nothing when the parser refuses it.
bool parse(const std::string& text, std::vector<uint8_t>* image) {
    // A new parser for each text, so no state passes from one case to the next.
    ITStVpdCp parser;
    uint8_t* out = nullptr;
    uint32_t length = 0;
    bool ok = parser.parseVpd(text.data(), static_cast<uint32_t>(text.size()), &out, &length);
    // The parser hands over an array that the caller must release with delete[]. Starting from
    // null keeps this harmless when a refused text sets no image.
    std::unique_ptr<uint8_t[]> owned(out);
    // The length counts only on success; a refusal empties the vector, so an image from an earlier
    // call cannot remain.
    image->assign(out, out + (ok ? length : 0));
    return ok;
}

// Gives five image bytes, 82 02 00 41 42: the tag, the length as two bytes with the low one first,
// and the two characters.
const std::string kHead = "LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x02\nLR_ID_STRING = AB\n";

TEST(HbaVpdParse, TheImageFollowsTheFile) {
    const struct {
        const char* name;
        std::string text;
        std::vector<uint8_t> image;
    } cases[] = {
        {"a number without its prefix loses two characters",
         "LR_ID_STRING_TAG = 82\nLR_ID_STRING_LENGTH = 0x02\nLR_ID_STRING = AB\n",
         {0x00, 0x02, 0x00, 0x41, 0x42}},
        {"pairs out of order are skipped",
         "LR_ID_STRING = XX\nLR_ID_STRING_TAG = 0x82\nJUNK\nLR_ID_STRING_LENGTH = 0x02\nLR_ID_STRING = AB\n",
         {0x82, 0x02, 0x00, 0x41, 0x42}},
        {"a checksum is one byte whatever the length says",
         kHead + "VPD_KEYWORD = RV\nVPD_LENGTH = 0x05\nVPD_DATA = CHECKSUM\n",
         {0x82, 0x02, 0x00, 0x41, 0x42, 0x52, 0x56, 0x05, 0x4C}},
        {"a quote left open runs to the end of the text",
         "LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x03\n"
         "LR_ID_STRING = \"A=B",
         {0x82, 0x03, 0x00, 0x41, 0x3D, 0x42}},
        {"an image of exactly the area", kHead + "VPD_KEYWORD = RW\nVPD_LENGTH = 0xF8\nVPD_DATA = RESERVED\n",
         [] {
             std::vector<uint8_t> v = {0x82, 0x02, 0x00, 0x41, 0x42, 0x52, 0x57, 0xF8};
             // 5 bytes of head, 3 of keyword and length and 0xF8 = 248 reserved zeros make exactly
             // 256.
             v.resize(256, 0);
             return v;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image;
        ASSERT_TRUE(parse(c.text, &image));
        EXPECT_EQ(image, c.image);
    }
}

TEST(HbaVpdParse, TokensAndImagesStayWithinTheirBounds) {
    std::vector<uint8_t> image;
    // 100 characters: one more than a token holds.
    EXPECT_FALSE(
        parse("LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x64\nLR_ID_STRING = " + std::string(100, 'A'),
              &image));
    // 0x63 is 99, the longest token that is accepted.
    EXPECT_TRUE(
        parse("LR_ID_STRING_TAG = 0x82\nLR_ID_STRING_LENGTH = 0x63\nLR_ID_STRING = " + std::string(99, 'A'),
              &image));
    // One byte past the 256-byte area.
    EXPECT_FALSE(parse(kHead + "VPD_KEYWORD = RW\nVPD_LENGTH = 0xF9\nVPD_DATA = RESERVED\n", &image));
    // The reserved field already fills the area, so the single end tag is what goes over.
    EXPECT_FALSE(
        parse(kHead + "VPD_KEYWORD = RW\nVPD_LENGTH = 0xF8\nVPD_DATA = RESERVED\nSR_END_TAG\n", &image));
    EXPECT_FALSE(parse("", &image));
}

TEST(HbaVpdParse, ChecksumMakesTheSumZero) {
    const uint8_t bytes[] = {0x82, 0x04, 0x00, 0x41, 0x42, 0x43, 0x44, 0x90, 0x09,
                             0x00, 0x50, 0x4E, 0x02, 0x58, 0x59, 0x52, 0x56, 0x01};
    // The bytes add up to 0x423; the low byte 0x23 needs 0xDD to reach 0x100.
    EXPECT_EQ(ITStVpdCp::calcVPDChecksum(bytes, sizeof(bytes)), 0xDD);
    EXPECT_EQ(ITStVpdCp::calcVPDChecksum(bytes, 0), 0);
}

TEST(HbaHexText, AddressTextsSplitIntoTwoWords) {
    const struct {
        const char* text;
        bool ok;
        uint32_t low, high;
    } convert[] = {
        {"50060500FFFFFFFE", true, 0xFFFFFFFE, 0x50060500},
        {"0x50060500FFFFFE", true, 0x00FFFFFE, 0x50060500}, // the prefix counts: 8 and 6 digits
        {"1234", true, 0x1234, 0xAAAAAAAA},                 // the high word is not written
        {"50060500FFFFFFFE0", false, 0, 0},
        {"5006050GFFFFFFFE", false, 0, 0},
    };
    for (const auto& c : convert) {
        SCOPED_TRACE(c.text);
        // The filler shows which word was left unwritten, as "1234" expects for the high one.
        uint32_t low = 0xAAAAAAAA, high = 0xAAAAAAAA;
        EXPECT_EQ(ITStCtPrCp::ConvertHex(c.text, &low, &high), c.ok);
        if (c.ok) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
        }
    }
    uint32_t low = 0, high = 0;
    EXPECT_FALSE(ITStCtPrCp::ConvertHex(nullptr, &low, &high));

    const struct {
        const char* text;
        int ok;
        uint32_t low, high;
    } parse64[] = {
        {"0x1234567890", 1, 0x34567890, 0x12},
        {"1234567890", 1, 0x34567890, 0x12},
        {"", 1, 0, 0},
        {"12345678901234567", 0, 0, 0},
        {"12g4", 0, 0, 0},
    };
    // The words are not reset between cases, so the empty text passes only if the call itself
    // writes both zeros.
    for (const auto& c : parse64) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hba::parseHex64(c.text, &low, &high), c.ok);
        if (c.ok) {
            EXPECT_EQ(low, c.low);
            EXPECT_EQ(high, c.high);
        }
    }
    EXPECT_EQ(hba::hexDigitValue('f', 16), 15);
    // 255 marks a character that is no digit in the given base.
    EXPECT_EQ(hba::hexDigitValue('g', 16), 255);
}

} // namespace
