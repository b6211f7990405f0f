// The checks of the controller set command that decide whether anything is
// sent at all: dates, delays, the clock, exclusion lists, personality words,
// debug requests and connector names.
#include <gtest/gtest.h>

#include <cstring>

#include "base/ArrayList.h"
#include "commands/controller/StCtPrCpValues.h"
#include "firmware/records/HxCtrlTime.h"

using namespace ctrlset;

// Runs the ctrlset value checks directly, without a controller, mostly as tables of inputs with
// the expected verdict. Accepted values are followed through to their converted form, such as a
// text, a struct tm, a count of seconds or the bytes of a record. Boundary pairs sit next to each
// other in the tables, so a limit moved by one shows up as a failing case. The tests share no
// state and can run in any order.
TEST(ScheduleStart, RealDatesFrom2000OnlyAndAnHourOfTheDay) {
    // The leap rule is tested at both century cases: 2000 divides by 400 and has a 29 February,
    // 2100 does not. Hours run from 0 to 23.
    struct Case {
        ScheduleStart start;
        bool valid;
    } cases[] = {
        {{2020, 2, 29, 10}, true}, {{2019, 2, 29, 10}, false}, {{2000, 2, 29, 0}, true},
        {{2100, 2, 29, 0}, false}, {{2019, 4, 31, 10}, false}, {{2019, 13, 1, 10}, false},
        {{2019, 0, 1, 10}, false}, {{2019, 5, 0, 10}, false},  {{2019, 5, 1, 24}, false},
        {{2019, 5, 1, -1}, false}, {{1999, 5, 1, 10}, false},  {{2019, 12, 31, 23}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validScheduleStart(c.start), c.valid)
            << c.start.year << "/" << c.start.month << "/" << c.start.day << " " << c.start.hour;
    ScheduleStart start{2019, 5, 1, 12};
    EXPECT_EQ(scheduleStartText(start), "2019/05/01 12:00:00");
    struct tm local = scheduleStartTime(start);
    // struct tm counts years from 1900 and months from 0, so 2019 gives 119 and May gives 4.
    EXPECT_EQ(local.tm_year, 119);
    EXPECT_EQ(local.tm_mon, 4);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 12);
    EXPECT_EQ(local.tm_min + local.tm_sec + local.tm_isdst, 0);
}

// Zero hours yields the marker 0xFFFFFFFF instead of a product. With limit 0 the remaining bound
// is the 32-bit result: 1193046 * 3600 = 4294965600 fits, while 1193047 * 3600 = 4294969200
// exceeds 4294967295. A negative delay is kInvalid with or without a limit, not kAboveLimit.
TEST(ScheduleDelay, ZeroRunsContinuouslyAndSecondsMustFit) {
    struct Case {
        int32_t hours;
        uint32_t limit;
        DelayCheck check;
        uint32_t seconds;
    } cases[] = {
        {0, 65535, DelayCheck::kOk, 0xFFFFFFFFu},
        {168, 65535, DelayCheck::kOk, 168u * 3600u},
        {65535, 65535, DelayCheck::kOk, 65535u * 3600u},
        {65536, 65535, DelayCheck::kAboveLimit, 0},
        {-1, 65535, DelayCheck::kInvalid, 0},
        {1193046, 0, DelayCheck::kOk, 1193046u * 3600u},
        {1193047, 0, DelayCheck::kInvalid, 0},
        {-5, 0, DelayCheck::kInvalid, 0},
    };
    for (const Case& c : cases) {
        uint32_t seconds = 0;
        EXPECT_EQ(scheduleDelay(c.hours, c.limit, &seconds), c.check) << c.hours;
        // The output is compared only for accepted delays; what a refusal leaves in it is not
        // pinned down.
        if (c.check == DelayCheck::kOk) {
            EXPECT_EQ(seconds, c.seconds) << c.hours;
        }
    }
    // The marker for continuous running must convert back to 0 hours, not be divided by 3600.
    EXPECT_EQ(delayHours(0xFFFFFFFFu), 0);
    EXPECT_EQ(delayHours(168u * 3600u), 168);
}

TEST(ControllerClock, EveryFieldIsCheckedBeforeTheRecordIsFilled) {
    HX_CTRL_TIME clock;
    // The date is one decimal number, year * 10000 + month * 100 + day.
    ASSERT_EQ(clockFromParts(20190405, 10, 20, 30, &clock), ClockCheck::kOk);
    // The year is stored low byte first: 0x07E3 is 2019. Then come month 4, day 5 and 10:20:30 as
    // 0x0A, 0x14, 0x1E. The record was not initialised here, so the closing zero has to come from
    // clockFromParts.
    const uint8_t expected[8] = {0xE3, 0x07, 0x04, 0x05, 0x0A, 0x14, 0x1E, 0x00};
    EXPECT_EQ(std::memcmp(&clock, expected, sizeof(expected)), 0);
    EXPECT_EQ(clockText(clock), "2019/04/05 10:20:30");
    ASSERT_EQ(clockFromParts(20000101, 0, 0, 0, &clock), ClockCheck::kOk);
    EXPECT_EQ(clockText(clock), "2000/01/01 00:00:00");
    // A real date before 2000 has its own result, apart from the kInvalid of impossible dates and
    // times.
    EXPECT_EQ(clockFromParts(19991231, 23, 59, 59, &clock), ClockCheck::kYearBefore2000);
    struct Case {
        int32_t date, hours, minutes, seconds;
    } refused[] = {
        {20191305, 10, 0, 0}, {20190400, 10, 0, 0}, {20190229, 10, 0, 0},
        {20190431, 1, 0, 0},  {20190405, 24, 0, 0}, {20190405, 300, 0, 0},
        {20190405, 1, 60, 0}, {20190405, 1, 0, 60}, {20190405, -1, 0, 0},
    };
    for (const Case& c : refused)
        EXPECT_EQ(clockFromParts(c.date, c.hours, c.minutes, c.seconds, &clock), ClockCheck::kInvalid)
            << c.date << " " << c.hours << ":" << c.minutes << ":" << c.seconds;
    struct tm local = {};
    // Years from 1900 and months from 0 again: 126 is 2026 and 11 is December.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 27;
    local.tm_hour = 8;
    local.tm_min = 9;
    local.tm_sec = 7;
    clockFromLocalTime(local, &clock);
    EXPECT_EQ(clockText(clock), "2026/12/27 08:09:07");
}

TEST(ExcludedList, DuplicatesAreDroppedAndTheLayoutsRoomHolds) {
    EXPECT_EQ(excludedRoom(false, false), 96u);
    EXPECT_EQ(excludedRoom(false, true), 74u);
    EXPECT_EQ(excludedRoom(true, false), 255u);
    EXPECT_EQ(excludedRoom(true, true), 255u);
    // The third argument of addExcluded is the room, here 2, and it is what refuses the third
    // distinct value.
    ArrayList<uint16_t> list(4);
    EXPECT_EQ(addExcluded(list, 3, 2), ExcludeAdd::kAdded);
    EXPECT_EQ(addExcluded(list, 3, 2), ExcludeAdd::kAlreadyListed);
    EXPECT_EQ(addExcluded(list, 1, 2), ExcludeAdd::kAdded);
    // The list is already full at this point, so the duplicate test has to come before the room
    // test; otherwise this would give kNoRoom.
    EXPECT_EQ(addExcluded(list, 1, 2), ExcludeAdd::kAlreadyListed);
    EXPECT_EQ(addExcluded(list, 7, 2), ExcludeAdd::kNoRoom);
    ASSERT_EQ(list.getCount(), 2u);
    // Entries keep the order in which they were added; they are not sorted.
    EXPECT_EQ(list.get(0), 3);
    EXPECT_EQ(list.get(1), 1);
}

// The second argument selects the vocabulary: code 8 is called JBOD under 1 and EHBA under 2, and
// each word gives 0 under the other. Matching is case-sensitive, and an unknown word also gives 0.
TEST(Personality, WordsByOemAndOnlyWhatTheControllerOffers) {
    EXPECT_EQ(personalityCode("RAID", 1), 1);
    EXPECT_EQ(personalityCode("HBA", 1), 2);
    EXPECT_EQ(personalityCode("SDS", 1), 4);
    EXPECT_EQ(personalityCode("JBOD", 1), 8);
    EXPECT_EQ(personalityCode("JBOD", 2), 0);
    EXPECT_EQ(personalityCode("EHBA", 2), 8);
    EXPECT_EQ(personalityCode("EHBA", 1), 0);
    EXPECT_EQ(personalityCode("hba", 1), 0);
    EXPECT_EQ(personalityCode("CACHE", 1), 0);
    // Entries are two bytes apart starting at offset 8, and the result is the entry's index:
    // offset 10 gives (10 - 8) / 2 = 1, offset 22 gives 7.
    uint8_t list[24] = {};
    list[8] = 1;
    list[10] = 2;
    list[22] = 8;
    EXPECT_EQ(offeredPersonality(list, sizeof(list), 2), 1);
    EXPECT_EQ(offeredPersonality(list, sizeof(list), 8), 7);
    EXPECT_EQ(offeredPersonality(list, sizeof(list), 4), -1);
    // Unused entries hold 0, yet code 0 must not match them, since 0 is also what personalityCode
    // returns for an unknown word.
    EXPECT_EQ(offeredPersonality(list, sizeof(list), 0), -1);
    // A shorter answer is not read past its end.
    EXPECT_EQ(offeredPersonality(list, 22, 8), -1);
}

TEST(FirmwareDebug, TypeOptionAndLevelRules) {
    // Two cases guard against narrowing before the check: 65546 is 65536 + 10 and would pass as
    // type 10 in 16 bits, and 257 would pass as option 1 in 8 bits. Type 128 is accepted and 129
    // is not. A level may go with options 1 and 4 but not with 2.
    struct Case {
        int32_t type, option;
        bool level, valid;
    } cases[] = {
        {10, 1, true, true},      {128, 1, false, true}, {129, 1, false, false}, {-1, 1, false, false},
        {65546, 1, false, false}, {10, 0, false, true},  {10, 2, false, true},   {10, 2, true, false},
        {10, 3, false, false},    {10, 4, true, true},   {10, 5, false, false},  {10, 257, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validDebugRequest(c.type, c.option, c.level), c.valid) << c.type << " " << c.option;
    EXPECT_STREQ(debugOperationText(0), "");
    EXPECT_STREQ(debugOperationText(1), "SET");
    EXPECT_STREQ(debugOperationText(2), "CLEAR");
    EXPECT_STREQ(debugOperationText(3), "RESET");
    EXPECT_STREQ(debugOperationText(4), "DUMP");
}

TEST(ConnectorName, DigitsAfterTheFirstCharacterOfShortNames) {
    // 99 is a marker that none of the names yields, so a stored result can be told from an
    // untouched one.
    uint16_t number = 99;
    EXPECT_TRUE(connectorNumber("C1", &number));
    EXPECT_EQ(number, 1);
    EXPECT_TRUE(connectorNumber("C12", &number));
    EXPECT_EQ(number, 12);
    // A name without digits is accepted and stores 0, so success alone does not mean that a number
    // was present.
    EXPECT_TRUE(connectorNumber("CX", &number));
    EXPECT_EQ(number, 0);
    number = 99;
    // Four characters are too many; the refusal must leave the caller's number alone.
    EXPECT_FALSE(connectorNumber("C123", &number));
    EXPECT_EQ(number, 99);
}

// The flag changes only what MAX means here: without it, MAX gives 6, the code of MAXNOCACHE. An
// unknown word gives 0, which keeps it distinct from NONE at 254.
TEST(PowerSaving, PolicyWords) {
    EXPECT_EQ(ldPowerSavingPolicy("AUTO", true), 1);
    EXPECT_EQ(ldPowerSavingPolicy("MAX", true), 2);
    EXPECT_EQ(ldPowerSavingPolicy("MAX", false), 6);
    EXPECT_EQ(ldPowerSavingPolicy("NONE", false), 254);
    EXPECT_EQ(ldPowerSavingPolicy("MAXNOCACHE", true), 6);
    EXPECT_EQ(ldPowerSavingPolicy("HIGH", true), 0);
}
