// Firmware status texts in both wordings, from the one table: the rows whose OEM
// wording differs, the rows it lacks, and codes no wording knows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/Globals.h"
#include "dispatch/FirmwareStatusText.h"
#include "dispatch/JqCliRootCp.h"

namespace {

class StatusTextTest : public ::testing::Test {
protected:
    void TearDown() override { gOemWording = 0; }
    JqCliRootCp root;
};

TEST_F(StatusTextTest, DefaultAndOemWording) {
    struct Case {
        int code;
        const char* text;
        const char* oem;
    } cases[] = {
        {1, "command is not supported", "command is not supported"},
        {9, "array index not valid", "span index not valid"},
        {41, "", ""},
        {122, " Selected virtual disk is a boot device ", " Selected Logical drive is a boot device "},
        {144, "OEM specific backplane authentication failure",
         "OEM specific backplane authentication failure \n"},
        {146,
         "Flashing image is not possible because downloaded and running firmware on the controller are same",
         "Flashing image is not possible because downloaded and running firmware on the controller are same"},
        {149, "There is no valid snap dump available", "There is no valid snap dump available"},
        {150, "Snapdump feature is not enabled", ""}, // no OEM text
        {158, "Flashing this firmware image will disable firmware device re-ordering", ""},
        {91, "", ""}, // in neither wording
        {159, "", ""},
        {0, "", ""},
        {255, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        gOemWording = 0;
        EXPECT_EQ(root.getfwerrordescription(c.code), c.text) << c.code;
        gOemWording = 1;
        EXPECT_EQ(root.getfwerrordescription(c.code), c.oem) << c.code;
    }
}

TEST_F(StatusTextTest, MessageBufferTakesTheDefaultWording) {
    char text[160];
    gOemWording = 1;
    root.getFWErrorMsg(9, text);
    EXPECT_STREQ(text, "array index not valid");
    root.getFWErrorMsg(0, text);
    EXPECT_STREQ(text, "-");
    root.getFWErrorMsg(255, text);
    EXPECT_STREQ(text, "-");
    std::strcpy(text, "kept");
    root.getFWErrorMsg(92, text); // no row: the buffer stays
    EXPECT_STREQ(text, "kept");
}

// One row per code: the message buffer takes the last matching row and the
// description the first, so a repeated code would make them disagree.
TEST(StatusTextTable, RowsInCodeOrderOncePerCode) {
    for (uint32_t i = 1; i < kFirmwareStatusTextCount; ++i)
        EXPECT_LT(kFirmwareStatusTexts[i - 1].code, kFirmwareStatusTexts[i].code);
    for (uint32_t i = 1; i < kOemFirmwareStatusTextCount; ++i)
        EXPECT_LT(kOemFirmwareStatusTexts[i - 1].code, kOemFirmwareStatusTexts[i].code);
}

} // namespace
