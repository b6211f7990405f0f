// The controller time base and the patrol-read and consistency-check
// schedules over records built byte by byte, in both layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "base/ArrayList.h"
#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "tests/support/Support.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

// The rules of Europe/Berlin, spelled out so that no time-zone database is needed.
const char kBerlin[] = "CET-1CEST,M3.5.0,M10.5.0/3";

using Zone = support::ZoneGuard;

// The flag picks the schedule layout through bit 5 of byte 0x7E8 in the controller information.
// The virtual-drive limit of 64 at 0x53F is there for the consistency-check test. The answer has
// to be in place before the first adapter call, because the adapter keeps that record once it is
// read.
struct Fixture {
    explicit Fixture(bool extended = false) : controller(&firmware), adapter(&controller, nullptr) {
        RecordBytes info(2384);
        if (extended)
            info.bit(0x7E8, 5);
        info.set(0x53F, 64);
        firmware.answer(HX_DCMD_CTRL_GET_INFO, info);
    }
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

// Takes the year and month as people write them, while struct tm counts years from 1900 and months
// from 0. The seconds and tm_isdst stay 0, also for a date in summer.
struct tm calendar(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

TEST(TimeBase, EpochAndDaylightSavingShiftUnderTwoZones) {
    {
        // Each zone guard lives in its own block, so the two zones never overlap.
        Zone utc("UTC");
        EXPECT_EQ(AdapterDataQmx::y2kTime(), 946684800);
        EXPECT_EQ(AdapterDataQmx::getdstInSec(), 0u);
    }
    {
        Zone berlin(kBerlin);
        // Midnight in Berlin on 1 January 2000 came one hour before midnight UTC, so the local
        // epoch is 3600 seconds smaller.
        EXPECT_EQ(AdapterDataQmx::y2kTime(), 946684800 - 3600);
        // The test sets no date, so the shift must be that of the zone and not of the day on which
        // the test runs. In winter it is still 3600.
        EXPECT_EQ(AdapterDataQmx::getdstInSec(), 3600u);
    }
}

TEST(TimeBase, FirmwareTimesPast2038ConvertBothWays) {
    Zone utc("UTC");
    // 2040-06-01 12:00:00 is 1275480000 seconds after the epoch of 2000.
    struct tm start = calendar(2040, 6, 1, 12, 0);
    uint32_t firmware = 0;
    // In Unix time this date is 1275480000 + 946684800 = 2222164800, more than a signed 32-bit
    // value can hold. Counted from 2000 it fits easily into the controller's 32 bits.
    ASSERT_TRUE(AdapterDataQmx::localToFirmware(&start, &firmware));
    EXPECT_EQ(firmware, 1275480000u);
    struct tm back = {};
    ASSERT_TRUE(AdapterDataQmx::firmwareToLocal(0xFFFFFFFFu, &back));
    // The largest 32-bit value is about 136 years, so the controller's range ends in 2136.
    EXPECT_EQ(back.tm_year + 1900, 2136);
    // Before the epoch is outside the controller's range.
    struct tm early = calendar(1999, 12, 31, 23, 0);
    // One hour before the epoch would be -3600, which an unsigned value would turn into a date far
    // in the future. The conversion has to refuse it.
    EXPECT_FALSE(AdapterDataQmx::localToFirmware(&early, &firmware));
}

// A stored start of 0 is a time like any other, not an error or an unset value. The zone is fixed
// to UTC so that the expected text is the same on every machine.
TEST(PatrolRead, NextStartOfZeroReadsAsTheEpoch) {
    Zone utc("UTC");
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, RecordBytes(208));
    struct tm start = {};
    ASSERT_EQ(f.adapter.getPatrolReadSchedStartTime(&start), 0u);
    char text[32];
    strftime(text, sizeof(text), "%m/%d/%Y, %H:%M:%S", &start);
    EXPECT_STREQ(text, "01/01/2000, 00:00:00");
}

// The same steps run over both layouts, which differ in size, in the offset of the delay and in
// the first mailbox byte, 0 for the standard and 1 for the extended one. Mixing them up would put
// the delay into some other field.
TEST(PatrolRead, BothLayoutsAreReadAndWrittenWithTheirMailboxAndSize) {
    for (bool extended : {false, true}) {
        Fixture f(extended);
        uint32_t size = extended ? 120 : 208;
        uint32_t delayAt = extended ? 0x6C : 0xC8;
        RecordBytes record(size);
        // The last byte, 0x5A, is a marker: it comes back only if the whole record is written and
        // not just the part up to the delay.
        record.set(0, 1).set(1, 4).set(2, 1).u32(delayAt, 168).set(size - 1, 0x5A);
        f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, record);
        f.firmware.answer(HX_DCMD_CTRL_PR_SET_PROPERTIES, {});
        EXPECT_EQ(f.adapter.getPrMode(), 1);
        EXPECT_EQ(f.adapter.getPrMode(), 1);
        // The patrol-read properties are not held between calls, unlike the standard
        // consistency-check schedule, which is read once and kept.
        EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_PR_GET_PROPERTIES), 2u) << "read anew for every call";
        EXPECT_EQ(f.adapter.getPrExecDelay(), 168u);
        EXPECT_EQ(f.adapter.setPrExecDelay(24), 0u);
        const fwtest::SentCommand* write = f.firmware.last(HX_DCMD_CTRL_PR_SET_PROPERTIES);
        ASSERT_NE(write, nullptr);
        EXPECT_EQ(write->mbox.b[0], extended ? 1 : 0);
        EXPECT_EQ(write->length, size);
        std::vector<uint8_t> expected = record;
        // The delay goes from 168 to 24. Both fit in the low byte, and the three bytes above it
        // are zero before and after.
        expected[delayAt] = 24;
        expected[delayAt + 1] = 0;
        EXPECT_EQ(write->data, expected) << "other bytes travel unchanged";
    }
}

TEST(PatrolRead, ExcludedListsKeepToTheirRoom) {
    {
        Fixture f(true);
        f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, RecordBytes(120));
        f.firmware.answer(HX_DCMD_CTRL_PR_SET_PROPERTIES, {});
        ArrayList<uint16_t> ids;
        ids.add(300);
        ids.add(3);
        EXPECT_EQ(f.adapter.setPRSchedExcludedLdList(&ids), 0u);
        const std::vector<uint8_t>& sent = f.firmware.last(HX_DCMD_CTRL_PR_SET_PROPERTIES)->data;
        // Byte 3 holds the number of excluded ids, in this layout too.
        EXPECT_EQ(sent[3], 2);
        EXPECT_EQ(sent[8], 0x08);             // id 3
        // The extended layout stores a bit map from byte 8 on. 300 - 256 = 44, and 44 is bit 4 of
        // the map's byte 5, so it lands in byte 13 of the record.
        EXPECT_EQ(sent[8 + 44 / 8], 1u << 4); // 300 is id 44 of the map
    }
    {
        Fixture f;
        RecordBytes record(208);
        // The getter must not trust this count. It has to stop after 96 entries, or it would read
        // the start time and what follows as ids.
        record.set(3, 200); // more than the 96 ids the list has room for
        for (int i = 0; i < 96; ++i)
            record.u16(4 + 2 * i, static_cast<uint16_t>(i + 1));
        f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, record);
        f.firmware.answer(HX_DCMD_CTRL_PR_SET_PROPERTIES, {});
        ArrayList<uint16_t> read;
        EXPECT_EQ(f.adapter.getPRSchedExcludedLdList(&read), 0u);
        EXPECT_EQ(read.getCount(), 96);
        ArrayList<uint16_t> many;
        for (uint16_t i = 0; i < 100; ++i)
            many.add(i);
        EXPECT_EQ(f.adapter.setPRSchedExcludedLdList(&many), 0u);
        // The standard list starts at byte 4 with two bytes for each id, so 96 ids end at 4 + 2 *
        // 96 = 196 = 0xC4, where the start time begins.
        const std::vector<uint8_t>& sent = f.firmware.last(HX_DCMD_CTRL_PR_SET_PROPERTIES)->data;
        // The count says what the list holds: the 96 ids that fit, not the 100 given.
        EXPECT_EQ(sent[3], 96);
        for (int i = 0; i < 96; ++i)
            EXPECT_EQ(sent[4 + 2 * i] | (sent[5 + 2 * i] << 8), i) << "entry " << i;
        EXPECT_EQ(sent[0xC2], 95); // the last id that fits; the start time after it is untouched
        // A 97th id would have put 96 into this byte.
        EXPECT_EQ(sent[0xC4], 0);
        // Read back, the record gives the same 96 ids.
        f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, sent);
        ArrayList<uint16_t> back;
        EXPECT_EQ(f.adapter.getPRSchedExcludedLdList(&back), 0u);
        ASSERT_EQ(back.getCount(), 96);
        EXPECT_EQ(back.get(95), 95);
    }
}

TEST(PatrolRead, SettersAndStatusGetters) {
    Fixture f;
    f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, RecordBytes(208));
    f.firmware.answer(HX_DCMD_CTRL_PR_GET_STATUS, RecordBytes(16).u32(0, 7).set(4, 1).set(5, 9));
    // A null start time is refused before anything is sent, as the count on the next line shows.
    EXPECT_EQ(f.adapter.setPrStartTime(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_PR_SET_PROPERTIES), 0u);
    // The status record holds 9 in its drive count, but the state is 1, so the getter reports 0
    // and not the stale number.
    EXPECT_EQ(f.adapter.getPrNumPdComplete(), 0u) << "drives done count only in state 2";
    EXPECT_EQ(f.adapter.getPrNumIteration(), 7u);
    EXPECT_EQ(f.adapter.getPrState(), 1u);
    f.firmware.fail(HX_DCMD_CTRL_PR_GET_STATUS, 4);
    // This getter has no separate status, so a failed read comes back as state 3.
    EXPECT_EQ(f.adapter.getPrState(), 3u);
    f.firmware.fail(HX_DCMD_CTRL_PR_GET_PROPERTIES, 4);
    EXPECT_EQ(f.adapter.setPrMode(1), 0xFFFFFFFFu) << "a failed read is -1 for a setter";
    // SSD patrol read changes only when the freshly read properties allow it.
    f.firmware.answer(HX_DCMD_CTRL_PR_GET_PROPERTIES, RecordBytes(208));
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64));
    // The permission is bit 6 of byte 0x20 in the controller properties, still clear here. The
    // same adapter accepts the call once the answer changes, so it did not rely on the properties
    // it read before.
    EXPECT_EQ(f.adapter.setSSDPrStatus(1), 0xFFFFFFFFu);
    f.firmware.answer(HX_DCMD_CTRL_GET_PROPERTIES, RecordBytes(64).bit(0x20, 6));
    f.firmware.answer(HX_DCMD_CTRL_PR_SET_PROPERTIES, {});
    EXPECT_EQ(f.adapter.setSSDPrStatus(1), 0u);
    EXPECT_EQ(f.firmware.last(HX_DCMD_CTRL_PR_SET_PROPERTIES)->data[2], 1);
}

// The steps build on each other. The adapter keeps the standard record after its first read, so
// each write starts from the result of the one before, and the expected bytes depend on the order
// of the calls.
TEST(CcSchedule, ModeDelayStartAndExclusions) {
    Zone utc("UTC");
    Fixture f;
    RecordBytes record(168);
    record.set(0, 1).u32(0x98, 5000).u32(0x9C, 100).set(0xA7, 0x77);
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, record);
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES, {});
    EXPECT_EQ(f.adapter.setCcScExecDelay(0), 0u);
    const std::vector<uint8_t>* sent = &f.firmware.last(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES)->data;
    // Zero is not stored as it is. It becomes 0xFFFFFFFF, the value the record uses for no delay.
    EXPECT_EQ(loadLe32(sent->data() + 0x9C), 0xFFFFFFFFu) << "a delay of 0 means none";
    struct tm zero = {};
    // Passes "keep" values for everything but the mode: a tm with day and year 0 leaves the start
    // alone, and a delay of 0xFFFFFFFF leaves the stored delay alone.
    EXPECT_EQ(f.adapter.setCcSchedMode(2, nullptr, &zero, 0xFFFFFFFFu), 0u);
    // The pointer is fetched again after each call so that it shows the newest write.
    sent = &f.firmware.last(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES)->data;
    EXPECT_EQ((*sent)[0], 2);
    EXPECT_EQ((*sent)[1], 64) << "the controller's virtual-drive limit";
    EXPECT_EQ(loadLe32(sent->data() + 0x98), 5000u) << "day and year 0: start unchanged";
    EXPECT_EQ(loadLe32(sent->data() + 0x9C), 0xFFFFFFFFu) << "delay 0xFFFFFFFF keeps the stored one";
    EXPECT_EQ((*sent)[0xA7], 0x77);
    struct tm start = calendar(2000, 1, 1, 0, 0);
    EXPECT_EQ(f.adapter.setCcScStartTime(&start), 0u);
    // In UTC the first moment of 2000 is second 0 of the controller's clock, so the 5000 stored
    // before must be replaced by 0.
    EXPECT_EQ(loadLe32(f.firmware.last(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES)->data.data() + 0x98), 0u);
    EXPECT_EQ(f.firmware.count(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES), 1u) << "the standard layout is held";

    ArrayList<uint16_t> many;
    for (uint16_t i = 0; i < 80; ++i)
        many.add(i);
    // Only 74 of the 80 ids fit: the list starts at byte 4, and 4 + 2 * 74 = 152 = 0x98 is where
    // the start time lies. One id more would write 74 over the start time, which is 0 at this
    // point.
    EXPECT_EQ(f.adapter.setCcSchedMode(1, &many, nullptr, 7), 0u);
    sent = &f.firmware.last(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES)->data;
    EXPECT_EQ((*sent)[3], 74) << "room for 74 ids";
    EXPECT_EQ(loadLe32(sent->data() + 0x98), 0u) << "the list stops before the start time";
}

TEST(CcSchedule, ExtendedLayoutMapAndSummerStartTime) {
    Zone berlin(kBerlin);
    Fixture f(true);
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, RecordBytes(120));
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES, {});
    ArrayList<uint16_t> ids;
    ids.add(3);
    ids.add(9);
    // A start in July lies one hour off the winter time that the epoch is counted in. If only one
    // direction of the conversion allowed for it, 3:30 would come back as 2:30 or 4:30.
    struct tm summer = calendar(2026, 7, 14, 3, 30);
    EXPECT_EQ(f.adapter.setCcSchedMode(1, &ids, &summer, 60), 0u);
    const fwtest::SentCommand* write = f.firmware.last(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES);
    EXPECT_EQ(write->mbox.b[0], 1);
    EXPECT_EQ(write->length, 120u);
    // The map starts at byte 8 with eight ids to a byte: id 3 is bit 3 of the first byte, and id 9
    // is bit 1 of the second.
    EXPECT_EQ(write->data[0x08], 1u << 3);
    EXPECT_EQ(write->data[0x09], 1u << 1);
    // Read back: the same wall-clock hour, also in summer.
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, write->data);
    struct tm back = {};
    ASSERT_EQ(f.adapter.getCcSchedStartTime(&back), 0u);
    EXPECT_EQ(back.tm_hour, 3);
    EXPECT_EQ(back.tm_min, 30);
    EXPECT_EQ(back.tm_mday, 14);
    ArrayList<uint16_t> excluded;
    EXPECT_EQ(f.adapter.getCcSchedExcludedLdList(&excluded), 0u);
    ASSERT_EQ(excluded.getCount(), 2);
    EXPECT_EQ(excluded.get(0), 3);
    EXPECT_EQ(excluded.get(1), 9);
}

TEST(CcSchedule, SupportStatusAndFailures) {
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, 2);
    // Status 2 is the one failure that means the controller does not know the schedule at all.
    EXPECT_EQ(f.adapter.ccSchedSupported(), 0u);
    f.firmware.fail(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, 4);
    EXPECT_EQ(f.adapter.ccSchedSupported(), 1u) << "any other failure still counts as supported";
    uint8_t mode = 9;
    // The getter hands on the firmware's own status, unlike the patrol-read setters, which turn a
    // failed read into all bits set.
    EXPECT_EQ(f.adapter.getCcSchedMode(&mode), 4u);
    EXPECT_EQ(mode, 9);
    // The layout matches the patrol-read status: the run count in the first four bytes, then the
    // state, then the number of drives done.
    f.firmware.answer(HX_DCMD_CTRL_CC_SCHED_GET_STATUS, RecordBytes(16).u32(0, 3).set(4, 2).set(5, 1));
    uint8_t state = 0, done = 0;
    uint32_t runs = 0;
    EXPECT_EQ(f.adapter.getCcSchedState(&state), 0u);
    EXPECT_EQ(f.adapter.getCcSchedNumLdDone(&done), 0u);
    EXPECT_EQ(f.adapter.getCcSchedNumIteration(&runs), 0u);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(runs, 3u);
}

} // namespace
