// Calendar text of firmware times (seconds since 2000-01-01): leap years, the
// since-power-on form and the day count the firmware's calendar folds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "commands/energypack/SwBbuCp.h"

namespace {

std::string text(uint32_t fwTime) {
    char out[50] = "untouched";
    SwBbuCp::getFwTimeString(fwTime, out);
    return out;
}

TEST(EnergyPackTime, CalendarText) {
    const struct {
        uint32_t time;
        const char* expected;
    } cases[] = {
        {0, "None"},
        {86400, "2000/01/02  00:00:00"},
        {59 * 86400, "2000/02/29  00:00:00"},
        {60 * 86400, "2000/03/01  00:00:00"},
        {366 * 86400, "2001/01/01  00:00:00"},
        {365 * 86400 + 86399, "2000/12/31  23:59:59"},
        {(4 * 365 + 1) * 86400 + 3723, "2004/01/01  01:02:03"},
        {0xFF000000u | 3600, "9999/01/01  01:00:00"},
        {36584u * 86400, "2100/02/29  00:00:00"},
        {36585u * 86400, "2100/03/02  00:00:00"},
        {36586u * 86400, "2100/03/02  00:00:00"},
        {0xFEFFFFFFu, "2135/07/27  02:07:59"}, // one day behind the calendar after 2100
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.time), c.expected) << c.time;
}

TEST(EnergyPackTime, DaylightSavingShift) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(SwBbuCp::getDstOffset(), 0u);
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    EXPECT_EQ(SwBbuCp::getDstOffset(), 3600u);
    setenv("TZ", "UTC", 1);
    tzset();
}

} // namespace
