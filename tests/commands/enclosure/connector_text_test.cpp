// The joining of two connector texts: by their first numbers, else in byte
// order, never past the room given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/enclosure/ShowEncInfoCp.h"

namespace {

TEST(ConnectorText, JoinOrder) {
    const struct {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"C1.0 x4", "C0.0 x4", "C0.0 x4 & C1.0 x4"}, // first numbers 1 and 0
        {"C0.1 x4", "C0.0 x4", "C0.1 x4 & C0.0 x4"}, // equal first numbers keep the order
        {"Beta", "Alpha", "Alpha & Beta"},           // no digits: byte order
        {"", "Internal", "Internal"},
        {"Internal", "", "Internal"},
        {"", "", "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " | " + c.b);
        char out[40] = "unchanged";
        EXPECT_EQ(0, ShowEncInfoCp::joinConnectorTexts(c.a, c.b, out, sizeof(out)));
        EXPECT_STREQ(c.joined, out);
    }
}

TEST(ConnectorText, FirstNumberAndRoom) {
    uint32_t number = 0;
    EXPECT_EQ(0, ShowEncInfoCp::getFirstNumber("C12.3", &number));
    EXPECT_EQ(12u, number);
    EXPECT_EQ(1, ShowEncInfoCp::getFirstNumber("Internal", &number));
    EXPECT_EQ(0xFFFFFFFFu, number);

    char out[12];
    std::memset(out, 'x', sizeof(out));
    ShowEncInfoCp::joinConnectorTexts("C0.0 x4", "C1.0 x4", out, 8);
    EXPECT_STREQ("C0.0 x4", out);
    EXPECT_EQ('x', out[8]); // nothing past the room
}

TEST(InquiryFields, PrintableTrimmedTexts) {
    uint8_t info[512] = {};
    std::memcpy(info + 4 + 8, "        ", 8);           // vendor: all blanks
    std::memcpy(info + 4 + 16, "HVBP12 Backplane", 16); // product
    std::memcpy(info + 4 + 32,
                "02\x01"
                "4",
                4); // revision with a control byte
    char block[90];
    ShowEncInfoCp::getInquiryFields(info, block);
    EXPECT_STREQ(" ", block);
    EXPECT_STREQ("HVBP12 Backplane", block + 20);
    EXPECT_STREQ("02 4", block + 40);
    EXPECT_STREQ(" ", block + 60); // vendor specific: zero bytes, blanks
}

} // namespace
