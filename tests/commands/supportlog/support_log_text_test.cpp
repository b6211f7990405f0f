// The texts of the support log that no world can reach in every case: the
// 12-hour date line, event time stamps, event lines with classes out of the
// table and sense data, block scaling and the host query's line filter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/supportlog/SwAliLogCp.h"

namespace {

TEST(SupportLogText, DateLineOnTheTwelveHourClock) {
    struct Case {
        int hour, minute;
        const char* expected;
    };
    const Case cases[] = {
        {12, 30, "Date/Time:          Tue Apr 30 12:30:00 PM\n"},
        {0, 30, "Date/Time:          Tue Apr 30 12:30:00 AM\n"},
        {13, 5, "Date/Time:          Tue Apr 30 01:05:00 PM\n"},
        {15, 5, "Date/Time:          Tue Apr 30 03:05:00 PM\n"},
        {11, 59, "Date/Time:          Tue Apr 30 11:59:00 AM\n"},
    };
    for (const Case& c : cases) {
        struct tm local = {};
        local.tm_year = 119;
        local.tm_mon = 3;
        local.tm_mday = 30;
        local.tm_wday = 2;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        EXPECT_EQ(SwAliLogCp::dateTimeLine(local), c.expected) << c.hour << ":" << c.minute;
    }
}

TEST(SupportLogText, EventTimes) {
    struct Case {
        uint32_t stamp;
        const char* expected;
    };
    const Case cases[] = {
        {0, "00-01-01,00:00:00 "},
        {86400 * 366, "01-01-01,00:00:00 "},        // 2000 is a leap year
        {86400 * 59, "00-02-29,00:00:00 "},         // its 29 February
        {86400 * (366 + 59), "01-03-01,00:00:00 "}, // 2001 has none
        {86400 * 366 - 1, "00-12-31,23:59:59 "},
        {0xFF000000u | (86400 + 3600 + 60 + 1), "1:1:1 "},
        {0xFF000000u | (40 * 86400), "40:0:0 "},
    };
    for (const Case& c : cases) {
        char text[100];
        memset(text, 'x', sizeof(text));
        SwAliLogCp::FormatEventTime(c.stamp, text);
        EXPECT_STREQ(text, c.expected) << c.stamp;
    }
    EXPECT_TRUE(SwAliLogCp::IsLeapYear(2000));
    EXPECT_FALSE(SwAliLogCp::IsLeapYear(2100));
    EXPECT_TRUE(SwAliLogCp::IsLeapYear(2024));
    EXPECT_FALSE(SwAliLogCp::IsLeapYear(2023));
}

// A 256-byte event record: class at 15, argument type at 16, sense length at
// 37, sense data from 56, description from 128.
struct Event {
    uint8_t bytes[256] = {};
    Event(int8_t eventClass, const char* description) {
        bytes[15] = static_cast<uint8_t>(eventClass);
        strncpy(reinterpret_cast<char*>(bytes + 128), description, 127);
    }
};

TEST(SupportLogText, EventLines) {
    EXPECT_EQ(SwAliLogCp::eventLine(Event(0, "Controller ready").bytes, 7),
              "7: 00-01-01,00:00:00 Info:Controller ready\n");
    EXPECT_EQ(SwAliLogCp::eventLine(Event(-2, "d").bytes, 1), "1: 00-01-01,00:00:00 DEBUG:d\n");
    EXPECT_EQ(SwAliLogCp::eventLine(Event(4, "d").bytes, 1), "1: 00-01-01,00:00:00 DEAD:d\n");
    EXPECT_EQ(SwAliLogCp::eventLine(Event(5, "odd").bytes, 1), "1: 00-01-01,00:00:00 UNDEF- 5 :odd\n");
    EXPECT_EQ(SwAliLogCp::eventLine(Event(-3, "odd").bytes, 1), "1: 00-01-01,00:00:00 UNDEF- FFFFFFFD:odd\n");
    // A description is data: a format in it is printed as it stands.
    EXPECT_EQ(SwAliLogCp::eventLine(Event(0, "%s%n%d").bytes, 2), "2: 00-01-01,00:00:00 Info:%s%n%d\n");
}

TEST(SupportLogText, SenseDataOfAnEvent) {
    Event event(1, "Unexpected sense: PD 04, CDB 28, Sense: 70/03/11");
    event.bytes[16] = 1;
    event.bytes[37] = 3;
    event.bytes[56] = 0x70;
    event.bytes[57] = 0x00;
    event.bytes[58] = 0x0b;
    EXPECT_EQ(SwAliLogCp::eventLine(event.bytes, 3),
              "3: 00-01-01,00:00:00 WARNING:Unexpected sense: PD 04, CDB 28, Sense: 70 00 0B \n");
    // A sense length past its field prints the 64 bytes of the field only,
    // not the argument bytes between the field and the description.
    event.bytes[37] = 200;
    event.bytes[56 + 63] = 0x5A;
    for (int i = 120; i < 128; ++i)
        event.bytes[i] = 0xEE;
    std::string line = SwAliLogCp::eventLine(event.bytes, 3);
    const std::string head = "3: 00-01-01,00:00:00 WARNING:Unexpected sense: PD 04, CDB 28, Sense: ";
    EXPECT_EQ(line.size(), head.size() + 64 * 3 + 1);
    EXPECT_EQ(line.substr(line.size() - 4), "5A \n");
    EXPECT_EQ(line.find("EE"), std::string::npos);
}

TEST(SupportLogText, BlocksInMegabytes) {
    EXPECT_EQ(SwAliLogCp::scaledMb(1000000, 4096), 3906u);
    EXPECT_EQ(SwAliLogCp::scaledMb(1000000, 512), 488u);
    EXPECT_EQ(SwAliLogCp::scaledMb(1000000, 0), 488u);
    EXPECT_EQ(SwAliLogCp::scaledMb(0x200000000ull, 4096), 33554432u); // past 32 bits
}

TEST(SupportLogText, HostQueryLines) {
    const std::string answer = "(vim.host.HardwareInfo) {\n   memorySize = 64,\n   MEMORYSIZE = 65,\n"
                               "   description = \"cpu\",\n}";
    EXPECT_EQ(SwAliLogCp::matchingLines(answer, "memorySize", true),
              "   memorySize = 64,\n   MEMORYSIZE = 65,\n");
    EXPECT_EQ(SwAliLogCp::matchingLines(answer, "description", false), "   description = \"cpu\",\n");
    EXPECT_EQ(SwAliLogCp::matchingLines(answer, "absent", false), "");
}

} // namespace
