// The IT library's events against a small simulated adapter (virtual clock,
// time zone fixed per test): the description table, event times and texts,
// the firmware event log commands, registration, delivery to callbacks and
// the stop at exit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/HbaTestWorld.h"
#include "tests/support/Support.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

using hbatest::Json;

using TimeZone = support::ZoneGuard;

// The buffer starts zeroed, so a call that GenerateDescStr rejects comes back as an empty string,
// which the tests compare with "". The count is passed on as given and is not derived from the
// words, so a test can make the two disagree.
std::string describe(uint8_t argType, const char* format, uint8_t count, uint32_t a = 0, uint32_t b = 0,
                     uint32_t c = 0, uint32_t d = 0, uint32_t e = 0) {
    char text[QV_EVENT_TEXT_SIZE] = {};
    GenerateDescStr(text, argType, format, count, a, b, c, d, e);
    return text;
}

// A row's index in EventDescription equals its code, so the codes run without a gap from 0 up to
// 0x25E, and 0x25F is the first one without a row. A row added in the middle, or left out, breaks
// the first assertion of the loop.
TEST(HbaEventTable, RowsByCodeAndTheDiagnosticRow) {
    for (uint32_t code = 0; code < QV_EVENT_DESCRIPTION_COUNT; ++code) {
        ASSERT_EQ(EventDescription[code].code, code);
        ASSERT_NE(EventDescription[code].text, nullptr);
        // Comparing two truth values checks both directions: row 0x037 must have locale 0, and no
        // other row may.
        EXPECT_EQ(EventDescription[code].locale == 0, code == 0x037) << code;
    }
    EXPECT_STREQ(QvEventRow(0x25E)->text,
                 "Copyback not possible as Firmware did not find suitable unmap capable drive");
    EXPECT_EQ(QvEventRow(0x25F), nullptr);
    // Code 0xFFFF lies far outside the indexes of the main table. QvEventRow therefore has to
    // answer it from DiagEvtDescription, and the pointer comparison shows that it returns that row
    // itself and no copy.
    const QV_EVENT_DESCRIPTION* diag = QvEventRow(0xFFFF);
    ASSERT_NE(diag, nullptr);
    EXPECT_EQ(diag, &DiagEvtDescription[0]);
    EXPECT_STREQ(diag->text, "Diagnostic trigger fired");
    EXPECT_EQ(diag->eventClass, 2);

    struct Row {
        uint32_t code;
        int8_t eventClass;
        uint16_t locale;
        uint32_t argType;
        const char* text;
    } rows[] = {{0x000, 0, 0x20, 16, "Firmware initialization started (PCI ID %04x/%04x/%04x/%04x)"},
                {0x05B, 0, 0x02, 10, "Inserted: %s"},
                {0x0AD, 1, 0x04, 23, "Enclosure %s power supply %d removed"},
                {0x0B3, 1, 0x04, 23, "Enclosure %s temperature sensor %d above warning threshold"},
                {0x0DF, 1, 0x10, 27, "SAS wide port %d lost link on PHY %d"},
                {0x10C, 1, 0x02, 11, "%s reset (Type %02x)"},
                {0x120, 0, 0x12, 34, "Redundant path restored for %s"},
                {0x01E, 0, 0x20, 0, "Event log cleared"}};
    for (const Row& r : rows) {
        const QV_EVENT_DESCRIPTION* row = QvEventRow(r.code);
        EXPECT_EQ(row->eventClass, r.eventClass) << r.code;
        EXPECT_EQ(row->locale, r.locale) << r.code;
        EXPECT_EQ(row->argType, r.argType) << r.code;
        EXPECT_STREQ(row->text, r.text) << r.code;
    }
    char text[QV_EVENT_TEXT_SIZE];
    QvPrintPlain(text, QvEventRow(0x01E)->text);
    EXPECT_STREQ(text, "Event log cleared");
    // This text contains a literal percent sign. It has to come out as one sign after the number,
    // with the %s left as it stands because no argument is filled in.
    QvPrintPlain(text, QvEventRow(0x0C4)->text);
    EXPECT_STREQ(text, "Bad block table on %s is 80% full");
}

TEST(HbaEventTexts, DescriptionsOfEachArgumentType) {
    // A drive is packed into one word: the device number in the low 16 bits, the enclosure in bits
    // 16 to 23 and the slot in bits 24 to 31. Here that makes 0x03020005.
    const uint32_t drive = 0x05 | (2u << 16) | (3u << 24);
    char pd[32];
    // The device number is printed in hex with at least two digits, so 5 becomes "05" while 0x123
    // keeps its three. Enclosure and slot are decimal: the word with all bits set gives ffff, e255
    // and s255.
    GetPdStr(drive, pd);
    EXPECT_STREQ(pd, "PD 05(e2/s3)");
    GetPdStr(0x123 | (2u << 16) | (3u << 24), pd);
    EXPECT_STREQ(pd, "PD 123(e2/s3)");
    GetPdStr(0xFFFFFFFFu, pd);
    EXPECT_STREQ(pd, "PD ffff(e255/s255)");

    EXPECT_EQ(describe(10, "Inserted: %s", 1, drive), "Inserted: PD 05(e2/s3)");
    EXPECT_EQ(describe(10, "Inserted: %s", 2, drive, 0), "") << "a wrong argument count writes nothing";
    EXPECT_EQ(describe(10, nullptr, 1, drive), "");
    EXPECT_EQ(describe(11, "%s reset (Type %02x)", 1, drive), "") << "argument type without a rendering";
    // A 64-bit block address travels as two words, low word first, yet counts as one argument,
    // hence the count of 2 for three words. With low word 0x10 and high word 1 the value exceeds
    // 32 bits and is shown as ffffffff; with high word 0 it prints as 10.
    EXPECT_EQ(describe(12, "on %s at %lx", 2, drive, 0x10, 1), "on PD 05(e2/s3) at ffffffff");
    EXPECT_EQ(describe(12, "on %s at %lx", 2, drive, 0x10, 0), "on PD 05(e2/s3) at 10");
    // A state is written as its name with the number in hex behind it. A value without a name,
    // such as 0x18, becomes UNKNOWN but keeps its number.
    EXPECT_EQ(describe(15, "State change on %s from %s to %s", 3, drive, 1, 0x18),
              "State change on PD 05(e2/s3) from UNCONFIGURED_BAD(1) to UNKNOWN(18)");
    // 0x10000 has its low half equal to 0, so it reads as the same state as a plain 0.
    EXPECT_EQ(describe(15, "%s %s %s", 3, drive, 0, 0x10000),
              "PD 05(e2/s3) UNCONFIGURED_GOOD(0) UNCONFIGURED_GOOD(0)")
        << "the low 16 bits of a state";
    // The enclosure number is rendered in hex, as the 0x1a in the next case shows, although the
    // row's format has %s for it. The index after it goes through %d.
    EXPECT_EQ(describe(23, QvEventRow(0x0AD)->text, 2, 2, 2), "Enclosure 2 power supply 2 removed");
    EXPECT_EQ(describe(23, QvEventRow(0x0B3)->text, 2, 0x1a, 0),
              "Enclosure 1a temperature sensor 0 above warning threshold");
    // Two addresses follow the drive, each as a low and a high word, and the count is 3. The range
    // 7 to 0x200000008 keeps its start, and its end is capped on its own.
    EXPECT_EQ(describe(26, "on %s at %lx to %lx", 3, drive, 7, 0, 8, 2), "on PD 05(e2/s3) at 7 to ffffffff");
    // The SAS address comes low word first: 0xA1B2C301 followed by 0x5000C500 is printed as
    // 5000c500a1b2c301. Drive, path and address make the count of 3, although four words are
    // passed.
    EXPECT_EQ(describe(34, "Redundant path restored for %s", 3, drive, 1, 0xA1B2C301, 0x5000C500),
              "Redundant path restored for Path: 1 (PD: PD 05(e2/s3) SasAddr: 5000c500a1b2c301)");

    // Argument type 1 takes a pointer to a block, which describe() cannot pass on, so
    // GenerateDescStr is called directly. Byte 4 is the length of the CDB, byte 5 the length of
    // the sense data, and the CDB bytes begin at offset 8.
    uint8_t block[88] = {};
    block[4] = 6;
    block[5] = 0;
    for (int i = 0; i < 16; ++i)
        block[8 + i] = static_cast<uint8_t>(0x10 + i);
    char text[QV_EVENT_TEXT_SIZE] = {};
    GenerateDescStr(text, 1, "Unexpected sense: %s, CDB:%s, Sense:%s", 2, drive, block);
    // Each byte is printed with a space in front, which is why a blank follows "CDB:" although the
    // format has none. A sense length of 0 leaves nothing after "Sense:".
    EXPECT_STREQ(text, "Unexpected sense: PD 05(e2/s3), CDB: 10 11 12 13 14 15, Sense:");
    block[4] = 40; // more than 16 counts as 16
    // Two sense bytes are now requested. The block holds zeros there, so they appear as " 00 00".
    block[5] = 2;
    GenerateDescStr(text, 1, "%s|%s|%s", 2, drive, block);
    EXPECT_STREQ(text, "PD 05(e2/s3)| 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f| 00 00");

    HX_EVT_DETAIL record = {};
    std::string longText(300, 'x');
    // The description field takes 127 characters and a terminator. The 300 characters are cut to
    // fit, and building a std::string from the field relies on that terminator being there.
    QvSetDescription(&record, longText.c_str());
    EXPECT_EQ(std::string(record.description), std::string(127, 'x'));
}

TEST(HbaEventTimes, LocalSecondsSince2000) {
    const uint64_t y2000Ms = 946684800000ull;
    // A stamp of 2000 or later counts as milliseconds since 1970 and becomes local seconds since
    // 2000. A small nonzero stamp is no date: its value is kept under a top byte of 0xFF, so 5000,
    // which is 0x1388, gives 0xFF001388. Zero stays 0. West of Greenwich the result may be
    // negative and wraps, as in EST, five hours or 18000 seconds behind.
    struct Case {
        const char* zone;
        uint64_t stamp;
        uint32_t expected;
    } cases[] = {
        {"UTC0", 0, 0},
        {"UTC0", 5000, 0xFF001388u},
        {"UTC0", y2000Ms, 0},
        {"CET-1", y2000Ms, 3600},
        {"EST5", y2000Ms, static_cast<uint32_t>(-18000)},
        // 2000-07-01 00:00:00 UTC, daylight saving in force: one hour more.
        {"CET-1CEST,M3.5.0,M10.5.0/3", (946684800ull + 182 * 86400ull) * 1000, 182 * 86400u + 7200},
    };
    for (const Case& c : cases) {
        // The zone has to be in force before the conversion, since the result depends on the local
        // time of the process.
        TimeZone zone(c.zone);
        EXPECT_EQ(ConvertFwLogTime(c.stamp), c.expected) << c.zone << " " << c.stamp;
    }
    hbatest::HbaWorld w;
    TimeZone zone("CET-1");
    // The simulated clock starts 100 seconds after the beginning of 2000 in UTC. CET adds 3600,
    // hence 3700.
    w.port.wallClockStart = 946684800 + 100;
    EXPECT_EQ(GetEventTimeNow(), 3700u);
    // Sleeping on the port moves the virtual clock by exactly five seconds, so the second reading
    // can be compared for equality.
    w.port.sleepMs(5000);
    EXPECT_EQ(GetEventTimeNow(), 3705u);
}

// The small adapter with a firmware log.
Json adapterWithLog(const Json& entries, bool changeable = true) {
    // The flag "changeable" decides whether a clear command may write the log page. It is true
    // unless a test asks otherwise.
    Json adapter = hbatest::smallAdapter();
    adapter["eventLog"] = Json::object({{"entries", entries}, {"changeable", changeable}});
    return adapter;
}

// The default time stamp is 1 and not 0, because an entry with stamp 0 counts as the shutdown and
// boot entry and would change what the info command reports. The data is a string of hex digits,
// two per byte.
Json logEntry(uint32_t sequence, uint32_t code, uint64_t timeStamp = 1, const std::string& data = "") {
    return Json::object({{"sequence", sequence}, {"code", code}, {"timeStamp", timeStamp}, {"data", data}});
}

// The data is 16 bytes longer than the size given to the command, so a test can look at the bytes
// just behind the block.
struct EventCmd {
    uint32_t status;
    std::vector<uint8_t> data;
};

// Sends one event log command to the first controller through the library's entry. The filter word
// carries the lowest event class in its top byte and the locale mask in its low 16 bits, so the
// default 0x00FFFFFF means class 0 and above in whatever locale.
EventCmd eventCommand(uint8_t cmd, uint32_t dataSize, uint32_t firstSeq = 0,
                      uint32_t classLocale = 0x00FFFFFF) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_EVENT_CMD_TYPE;
    plcp.cmd = cmd;
    plcp.ctrlId = hbatest::firstCtrl();
    // The first sequence number belongs at byte 8 of the parameter block. It is copied in as
    // bytes, as is the filter, so neither copy depends on the type of the field it lands in.
    std::memcpy(reinterpret_cast<uint8_t*>(&plcp) + 8, &firstSeq, 4);
    std::memcpy(plcp.cmdParam_1b, &classLocale, 4);
    EventCmd result;
    // The fill value 0xEE makes a write visible: a refused command must leave it in the block, and
    // a successful one must leave it behind dataSize.
    result.data.assign(dataSize + 16, 0xEE);
    plcp.dataSize = dataSize;
    plcp.pData = result.data.data();
    result.status = ProcessLibCommandIT(&plcp);
    return result;
}

// Copies the bytes out instead of casting the pointer, so the offset need not suit the alignment
// of a 32-bit word.
uint32_t u32At(const std::vector<uint8_t>& data, size_t offset) {
    uint32_t v;
    std::memcpy(&v, data.data() + offset, 4);
    return v;
}

// The sequence numbers of the records of an event list.
std::vector<uint32_t> listed(const EventCmd& r) {
    // A list starts with an 8-byte header whose first word is the record count. Records of 256
    // bytes follow, each beginning with its sequence number, so the second one is read at offset
    // 264. Use it on a successful list only: in an untouched block the count would be read from
    // the fill bytes.
    std::vector<uint32_t> seqs;
    for (uint32_t i = 0; i < u32At(r.data, 0); ++i)
        seqs.push_back(u32At(r.data, 8 + 256 * i));
    return seqs;
}

// Base for the tests that need a running adapter. The registration table gAenRegIT is global to
// the process, so it is reset before each test and cleaned up afterwards.
class HbaEventLog : public ::testing::Test {
protected:
    void SetUp() override { CAenRegistration_Reset(&gAenRegIT); }
    void TearDown() override { CAenRegistration_CleanUp(&gAenRegIT); }
    // The world has to be written before discover() runs, as the discovery finds the adapters in
    // it.
    void bringUp(const Json& adapter) {
        w.writeWorld(Json::array({adapter}));
        w.discover();
        // These two are variables, set here to the full ranges. With 65536 for 16-bit numbers,
        // 65535 is followed by 0, which the test with the wrapped log depends on.
        MAX_U32_SEQUENCE_SPACE = 1ull << 32;
        MAX_U16_SEQUENCE_SPACE = 65536;
    }
    // Declared before the world, so the zone is set before the world is built and outlives it.
    TimeZone zone{"UTC0"};
    hbatest::HbaWorld w;
};

// The numbers run 65533, 65534, 65535, 0, 1, 2. The newest entry therefore has a smaller number
// than the oldest, and a plain comparison of numbers would order the log wrongly.
TEST_F(HbaEventLog, AWrappedLogGivesNewestAndOldestAndListsFromAnyNumber) {
    Json entries = Json::array();
    for (uint32_t seq : {65533u, 65534u, 65535u, 0u, 1u, 2u})
        entries.push_back(logEntry(seq, 2));
    bringUp(adapterWithLog(entries));
    // The info block is five words, 20 bytes. The first is the newest number and the second the
    // oldest; the fourth is the newest entry with time stamp 0, of which this log has none.
    EventCmd info = eventCommand(0, 20);
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(u32At(info.data, 0), 2u);
    EXPECT_EQ(u32At(info.data, 4), 65533u);
    EXPECT_EQ(u32At(info.data, 8), 65533u);
    EXPECT_EQ(u32At(info.data, 12), 0u) << "no entry without a time stamp";

    // The starting number is placed on the ring of numbers. 3 lies just ahead of the newest entry,
    // 2, so nothing is listed, while 65534 runs on through the wrap to 2. The size limits the list
    // to whole records: 263 bytes have no room for one, 264 hold the header and exactly one, and
    // 520 hold two.
    struct Case {
        uint32_t from;
        uint32_t size;
        std::vector<uint32_t> expected;
    } cases[] = {{1, 8 + 256 * 6, {1, 2}},
                 {65534, 8 + 256 * 6, {65534, 65535, 0, 1, 2}},
                 {3, 8 + 256 * 6, {}},
                 {65533, 8 + 256 * 6, {65533, 65534, 65535, 0, 1, 2}},
                 {65533, 263, {}},
                 {65533, 264, {65533}},
                 {65533, 8 + 256 * 2, {65533, 65534}}};
    for (const Case& c : cases) {
        EventCmd r = eventCommand(1, c.size, c.from);
        EXPECT_EQ(r.status, 0u);
        EXPECT_EQ(listed(r), c.expected) << "from " << c.from << " size " << c.size;
        // Index c.size is the first byte after the block the command was given.
        EXPECT_EQ(r.data[c.size], 0xEE) << "nothing written past the block";
    }
    // Seven bytes cannot hold even the 8-byte header, and the info command below gets one byte
    // less than its 20. Both are refused, unlike a list block that merely has no room for a
    // record.
    EventCmd small = eventCommand(1, 7);
    EXPECT_EQ(small.status, static_cast<uint32_t>(QV_ERR_INCORRECT_DATA_SIZE));
    EXPECT_EQ(small.data[0], 0xEE) << "the block stays untouched";
    EXPECT_EQ(eventCommand(0, 19).status, static_cast<uint32_t>(QV_ERR_INCORRECT_DATA_SIZE));
}

TEST_F(HbaEventLog, RecordsOfTheMappedLogCodesAndTheFilter) {
    // Replaces the fixture's UTC for this test, so that the hour added to a converted time shows
    // in the records.
    TimeZone cet("CET-1");
    Json entries = Json::array();
    // The bytes are little-endian 16-bit words: 1d4b, 00e6, 0001, 4a50. The text takes the second,
    // the first, the fourth and the third, which gives 00e6/1d4b/4a50/0001.
    entries.push_back(logEntry(10, 1, 946684800000ull, "4b1de6000100504a")); // PCI ids
    entries.push_back(logEntry(11, 2, 0));
    entries.push_back(logEntry(12, 3, 5000, "666c6173682d696d616765")); // "flash-image"
    entries.push_back(logEntry(13, 93, 1, "0a000200"));                 // handle 10, enclosure 2, slot 0
    entries.push_back(logEntry(14, 77));                                // not mapped
    entries.push_back(logEntry(15, 30));
    bringUp(adapterWithLog(entries));
    EventCmd r = eventCommand(1, 8 + 256 * 8, 10);
    ASSERT_EQ(r.status, 0u);
    // Entry 14 leaves no record and no gap: entry 15 moves up to position 4. A record's position
    // therefore cannot be computed from its sequence number.
    ASSERT_EQ(listed(r), (std::vector<uint32_t>{10, 11, 12, 13, 15}));
    // The description is terminated text in the second half of the 256-byte record, at offset 128.
    auto description = [&](int i) {
        return std::string(reinterpret_cast<const char*>(r.data.data() + 8 + 256 * i + 128));
    };
    EXPECT_EQ(description(0), "Firmware initialization started (PCI ID 00e6/1d4b/4a50/0001)");
    EXPECT_EQ(u32At(r.data, 8 + 4), 3600u) << "time in CET";
    EXPECT_EQ(description(1), "Flash error");
    // A stamp of 0 stays 0 and does not get the zone's hour.
    EXPECT_EQ(u32At(r.data, 8 + 256 + 4), 0u);
    EXPECT_EQ(r.data[8 + 256 + 15], 2) << "class of the row";
    EXPECT_EQ(description(2), "Flashing image: flash-image");
    EXPECT_EQ(u32At(r.data, 8 + 512 + 4), 0xFF001388u);
    // The entry names the drive by handle 10, but the text shows device 00 with the enclosure and
    // slot from the entry: the number in the text is not the handle.
    EXPECT_EQ(description(3), "Microcode update started on PD 00(e2/s0)");
    EXPECT_EQ(description(4), "NVRAM mismatch occurred");

    // Here 3 lies behind the oldest entry, 10, and not ahead of the newest, 15. That is the
    // difference from the wrapped log, where the same number 3 gives an empty list.
    EXPECT_EQ(listed(eventCommand(1, 8 + 256 * 8, 3)), (std::vector<uint32_t>{10, 11, 12, 13, 15}))
        << "from a number older than the oldest entry: from the oldest";

    // The newest entry without a time stamp is the shutdown and boot number.
    EventCmd info = eventCommand(0, 20);
    EXPECT_EQ(u32At(info.data, 12), 11u);
    EXPECT_EQ(u32At(info.data, 16), 11u);

    // Class 1 and above keeps the flash error and the NVRAM mismatch; a locale mask of 0 keeps nothing.
    EXPECT_EQ(listed(eventCommand(1, 8 + 256 * 8, 10, 0x01FFFFFF)), (std::vector<uint32_t>{11, 15}));
    // Bits 16 to 23 are set here and still nothing is kept, so they do not belong to the locale
    // mask.
    EXPECT_EQ(listed(eventCommand(1, 8 + 256 * 8, 10, 0x00FF0000)), (std::vector<uint32_t>{}));
    // Locale bit 0x02 is the one for drives, as in the row "Inserted: %s". Of these entries only
    // the microcode update, number 13, has it.
    EXPECT_EQ(listed(eventCommand(1, 8 + 256 * 8, 10, 0x00000002)), (std::vector<uint32_t>{13}));
}

TEST_F(HbaEventLog, AnEmptyOrMissingLog) {
    bringUp(adapterWithLog(Json::array()));
    EventCmd info = eventCommand(0, 20);
    EXPECT_EQ(info.status, 0u);
    // The block was filled with 0xEE beforehand, so 20 zero bytes prove that the command wrote the
    // whole answer for an empty log.
    EXPECT_EQ(std::vector<uint8_t>(info.data.begin(), info.data.begin() + 20), std::vector<uint8_t>(20, 0));
    EventCmd list = eventCommand(1, 8 + 256);
    EXPECT_EQ(list.status, 0u);
    EXPECT_EQ(u32At(list.data, 0), 0u);

    Json adapter = hbatest::smallAdapter();
    // A log that is absent differs from one that is empty: the info command fails with 0x4022
    // instead of answering zeros.
    adapter["eventLog"] = false;
    w.writeWorld(Json::array({adapter}));
    EXPECT_EQ(eventCommand(0, 20).status, 0x4022u);
}

TEST_F(HbaEventLog, ClearingWritesAnEmptyPageOnlyWhenTheLogIsChangeable) {
    bringUp(hbatest::smallAdapter());
    // The world is written anew in each pass, so the second one starts with both entries again and
    // not with the log the first one cleared.
    for (bool changeable : {true, false}) {
        SCOPED_TRACE(changeable);
        w.writeWorld(
            Json::array({adapterWithLog(Json::array({logEntry(4, 2), logEntry(5, 2)}), changeable)}));
        // Emptied right before the clear, so a "written" line found afterwards comes from that
        // command.
        w.clearJournal();
        // The status is 0 in both cases. A caller cannot tell from it whether the log was cleared;
        // the journal and the list that follows show it.
        EXPECT_EQ(eventCommand(2, 0).status, 0u);
        bool written = false;
        for (const Json& line : w.journal())
            written = written || line.contains("written");
        EXPECT_EQ(written, changeable);
        // Number 0 lies behind the oldest entry, 4, so a log that was kept is listed from its
        // start and gives both records.
        EXPECT_EQ(u32At(eventCommand(1, 8 + 256 * 4, 0).data, 0), changeable ? 0u : 2u);
    }
}

TEST(HbaLibraryEvents, ARowHoldsAtMost128RecordsNumberedOnFromTheSlotsCounter) {
    std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
    // The counter gives the first record its number and the following ones go on from there: 40
    // for the first, 167 for the 128th.
    gMaxQvitEvents[3] = 40;
    for (uint32_t n = 0; n < QV_MAX_LIB_EVENTS; ++n) {
        HX_EVT_DETAIL* record = QvNextLibEvent(3);
        ASSERT_NE(record, nullptr) << n;
        InitLibPdEvent(3, record, 0x05B, 0, 5, 2, 3);
        EXPECT_EQ(record->seqNum, 40 + n);
    }
    // A full row is answered with a null pointer, as is a slot number outside the table in the
    // next check. Code that raises library events must therefore test the pointer before filling
    // the record.
    EXPECT_EQ(QvNextLibEvent(3), nullptr) << "the 129th record of a poll";
    EXPECT_EQ(QvNextLibEvent(QV_MAX_CONTROLLERS), nullptr);
    const HX_EVT_DETAIL& last = gQVEvent[3][127];
    EXPECT_EQ(last.locale, QV_EVT_LOCALE_PD);
    EXPECT_EQ(last.argType, 10);
    uint32_t word;
    // The first argument word is the packed drive: device 5, enclosure 2 and slot 3, as given to
    // InitLibPdEvent. Rendering it again shows that the record's arguments suffice to rebuild the
    // text.
    std::memcpy(&word, last.args, 4);
    char text[QV_EVENT_TEXT_SIZE] = {};
    GenerateDescStr(text, 10, QvEventRow(last.code)->text, 1, word);
    EXPECT_STREQ(text, "Inserted: PD 05(e2/s3)");
    // The row and its counter are global, so they are put back for the tests that run later in
    // this process.
    gQVEventCount[3] = 0;
    gMaxQvitEvents[3] = 0;
}

// Registration.

std::mutex gSeenLock;
// Signalled whenever gSeen grows. It is used together with gSeenLock, which also guards the
// vector.
std::condition_variable gSeenChanged;
// Copies of the delivered events in the order of arrival. While a delivery may run, read it under
// gSeenLock.
std::vector<QV_AEN_EVENT_DATA> gSeen;
// The id that recordEvent tries to unregister from inside the callback; -1 means that it does not
// try.
std::atomic<int> gUnregisterInCallback{-1};
std::atomic<uint32_t> gUnregisterStatus{0};

// The standard callback of these tests. The attempt to unregister comes first and without
// gSeenLock held, so its status is already stored when the event becomes visible to waitForEvents.
int recordEvent(QV_AEN_EVENT_DATA* event) {
    if (gUnregisterInCallback >= 0)
        gUnregisterStatus = UnRegisterAEN(static_cast<uint32_t>(gUnregisterInCallback.load()));
    std::lock_guard<std::mutex> guard(gSeenLock);
    // Stores a copy, so the tests do not depend on the library's event object after the callback
    // has returned.
    gSeen.push_back(*event);
    gSeenChanged.notify_all();
    return 0;
}

// Waits until at least n events reached the callback (the delivery runs on
// the library's threads).
bool waitForEvents(size_t n) {
    // The condition is tested before the first wait, so events that came earlier count too. n is
    // the total in gSeen since it was last cleared, not the number of further events. After ten
    // seconds the result is false.
    std::unique_lock<std::mutex> guard(gSeenLock);
    return gSeenChanged.wait_for(guard, std::chrono::seconds(10), [&] { return gSeen.size() >= n; });
}

// Waits until no delivery thread runs for the registration; false after a
// bound on the attempts (a hang).
bool waitUntilDeliveryEnded(CAenProcessor* processor) {
    for (int attempt = 0; attempt < 1000000; ++attempt) {
        // The flag is read under the processor's own mutex, which is released again before the
        // yield; holding it on would keep the delivery from finishing.
        QVAcquireMutex(&processor->mutex);
        bool running = processor->m_callbackInProgress != 0;
        QVReleaseMutex(&processor->mutex);
        if (!running)
            return true;
        std::this_thread::yield();
    }
    return false;
}

struct Registration {
    uint32_t status;
    QV_REG_AEN_OUTPUT_S output;
};

// Registers a callback for pairs of controller id and filter word. The starting log number
// fwLogSeq is the same for each entry. The number of pairs is not checked here against the size of
// input.entry, so the caller has to keep it small.
Registration registerFor(const std::vector<std::pair<uint32_t, uint32_t>>& entries,
                         QV_AEN_CALLBACK callback = recordEvent, uint32_t fwLogSeq = 0) {
    QV_REG_AEN_INPUT input;
    std::memset(static_cast<void*>(&input), 0, sizeof(input));
    input.count = static_cast<uint32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        input.entry[i] = {entries[i].first, entries[i].second, fwLogSeq};
    input.pFunc = callback;
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_SYSTEM_CMD_TYPE;
    plcp.cmd = 1;
    // The command carries the address of the input and not the input itself. The address is copied
    // as bytes into the parameter field, and the input stays alive on this stack frame until the
    // command returns.
    QV_REG_AEN_INPUT* pointer = &input;
    std::memcpy(plcp.cmdParam_1b, &pointer, sizeof(pointer));
    Registration r;
    std::memset(&r.output, 0, sizeof(r.output));
    plcp.dataSize = sizeof(r.output);
    plcp.pData = &r.output;
    r.status = ProcessLibCommandIT(&plcp);
    return r;
}

// Adds to the log fixture what registrations need: an empty list of seen events, clear event
// counters and clear stop flags.
class HbaEventRegistration : public HbaEventLog {
protected:
    void SetUp() override {
        HbaEventLog::SetUp();
        std::lock_guard<std::mutex> guard(gSeenLock);
        gSeen.clear();
        gUnregisterInCallback = -1;
        std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
        std::memset(gMaxQvitEvents, 0, sizeof(gMaxQvitEvents));
        // A stop flag left over from an earlier test would make registrations fail with
        // QV_ERR_LIB_NOT_READY, as the test of the stop shows.
        gQuitAEN = 0;
        gQVExitEnclosureMonitor = 0;
        gExitLib = 0;
    }
    void TearDown() override {
        // The threads are stopped before the table is cleaned up, because a delivery still running
        // uses the registrations in it.
        QvStopEventThreads();
        HbaEventLog::TearDown();
        CAenRegistration_Reset(&gAenRegIT); // leaves the flags clear for the next test
        CAenRegistration_CleanUp(&gAenRegIT);
        gQuitAEN = 0;
        gQVExitEnclosureMonitor = 0;
    }
    // Appends driver events to the adapter's queue in the world.
    void queueDriverEvents(const Json& events) {
        // Reads the world, changes it and writes it back, so events queued by earlier calls remain
        // and the new ones come after them.
        Json world = w.readWorld();
        Json& adapter = world["adapters"][0];
        if (!adapter.contains("driverEvents"))
            adapter["driverEvents"] = Json::object({{"events", Json::array()}});
        for (const Json& e : events)
            adapter["driverEvents"]["events"].push_back(e);
        w.writeWorld(world["adapters"]);
    }
};

TEST_F(HbaEventRegistration, IdsAreTheSmallestFreeNumberAndTheTableHoldsSixtyFour) {
    bringUp(hbatest::smallAdapter());
    const uint32_t ctrl = hbatest::firstCtrl();
    std::vector<uint32_t> ids;
    for (int i = 0; i < 3; ++i) {
        Registration r = registerFor({{ctrl, 0x00FFFFFF}});
        ASSERT_EQ(r.status, 0u);
        EXPECT_EQ(r.output.regCtrlCount, 1u);
        EXPECT_EQ(r.output.ctrlId[0], ctrl);
        ids.push_back(r.output.regId);
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{0, 1, 2}));
    // The freed number 1 is the smallest one again, so the next registration gets it and not 3.
    EXPECT_EQ(UnRegisterAEN(1), 0u);
    EXPECT_EQ(UnRegisterAEN(1), static_cast<uint32_t>(QV_ERR_REGISTRATION_NOT_FOUND));
    EXPECT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).output.regId, 1u);
    // With 0, 1 and 2 taken, these 61 registrations fill the table to 64. The one after them is
    // refused and leaves the count unchanged.
    for (uint32_t n = 3; n < 64; ++n)
        ASSERT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).status, 0u) << n;
    EXPECT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).status, static_cast<uint32_t>(QV_ERR_MAX_REGISTRATIONS));
    EXPECT_EQ(gAenRegIT.m_count, 64u);
    // Removing them all stops the monitor; a new registration starts it again.
    for (uint32_t id = 0; id < 64; ++id)
        ASSERT_EQ(UnRegisterAEN(id), 0u) << id;
    EXPECT_EQ(gAenRegIT.m_initAenDOne, 0u);
    EXPECT_EQ(gpThreadArgs, nullptr);
    // Emptying the table stops the monitor without leaving the stop flag set, unlike the stop at
    // exit. With the flag set, the registration below would be refused.
    EXPECT_EQ(gQuitAEN.load(), 0);
    EXPECT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).output.regId, 0u);
    EXPECT_EQ(gAenRegIT.m_initAenDOne, 1u);
}

TEST_F(HbaEventRegistration, EntriesWithUnknownControllersOrInvalidMasksAreSkipped) {
    bringUp(hbatest::smallAdapter());
    const uint32_t ctrl = hbatest::firstCtrl();
    // The top byte of the mask is a signed class: 0xFE is -2 and valid, 5 is not. One usable entry
    // is enough for status 0; QV_ERR_INVALID_CTRL comes back when none is left. In the last case
    // the first entry is dropped and the second moves to the front of the accepted controllers.
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> entries;
        uint32_t status;
        uint32_t accepted;
    } cases[] = {
        {{{ctrl + 7, 0x00FFFFFF}}, QV_ERR_INVALID_CTRL, 0},
        {{{ctrl, 0x05000002}}, QV_ERR_INVALID_CTRL, 0}, // class 5
        {{{ctrl, 0x00000100}}, QV_ERR_INVALID_CTRL, 0}, // locale 0x0100
        {{{ctrl, 0xFE00FFFF}}, 0, 1},                   // class -2, every locale
        {{{ctrl + 7, 0x00FFFFFF}, {ctrl, 0x00000004}}, 0, 1},
    };
    for (const Case& c : cases) {
        Registration r = registerFor(c.entries);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.output.regCtrlCount, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(r.output.ctrlId[0], ctrl);
        }
    }
    // Two of the five cases were accepted; the refused ones left nothing in the table.
    EXPECT_EQ(gAenRegIT.m_count, 2u);

    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmd = 1;
    QV_REG_AEN_OUTPUT_S output;
    plcp.pData = &output;
    // The input is missing in this call as well, yet the size error is reported, so the size is
    // checked before the input pointer. At 264 bytes the size passes and the null pointer comes to
    // light.
    plcp.dataSize = 263;
    EXPECT_EQ(ProcessLibCommandIT(&plcp), static_cast<uint32_t>(QV_ERR_INCORRECT_DATA_SIZE));
    plcp.dataSize = 264;
    EXPECT_EQ(ProcessLibCommandIT(&plcp), static_cast<uint32_t>(QV_ERR_NULL_POINTER)) << "no input";
    EXPECT_EQ(registerFor({{ctrl, 0x00FFFFFF}}, nullptr).status, static_cast<uint32_t>(QV_ERR_NULL_POINTER));
}

TEST_F(HbaEventRegistration, TheFirstRegistrationEnablesTheDriverEventsUnlessTheyAreOn) {
    bringUp(hbatest::smallAdapter());
    // The third case has the wanted events enabled already, so no enable is sent. The fourth lacks
    // one bit in its last mask word, 0x00004000, and is enabled again. Where the driver reports 0
    // slots, the library ends up with 200.
    struct Case {
        const char* driverEvents;
        bool enabled;
        uint16_t slots;
    } cases[] = {{R"({"slots": 64})", true, 64},
                 {R"({"slots": 0})", true, 200},
                 {R"({"slots": 0, "masks": ["0x30408000", "0x000F0000", 0, "0x00004000"]})", false, 200},
                 {R"({"slots": 32, "masks": ["0x30408000", "0x000F0000", 0, "0x00000000"]})", true, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driverEvents);
        Json adapter = hbatest::smallAdapter();
        adapter["driverEvents"] = Json::parse(c.driverEvents);
        w.writeWorld(Json::array({adapter}));
        w.clearJournal();
        ASSERT_EQ(registerFor({{hbatest::firstCtrl(), 0x00FFFFFF}}).status, 0u);
        // Just the names with the prefix EVENT_ are collected, in the order of the calls, so other
        // traffic of the registration does not disturb the comparison.
        std::vector<std::string> names;
        for (const Json& line : w.journal()) {
            std::string name = line.value("name", "");
            if (name.compare(0, 6, "EVENT_") == 0)
                names.push_back(name);
        }
        std::vector<std::string> expected = {"EVENT_QUERY"};
        if (c.enabled)
            expected.push_back("EVENT_ENABLE");
        if (c.enabled && c.slots == 200)
            expected.push_back("EVENT_QUERY"); // a driver that reported no slots is asked again
        expected.push_back("EVENT_REPORT");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(gMaxDriverEvents, c.slots);
        // With the table empty again, the next case is once more a first registration and gets id
        // 0.
        ASSERT_EQ(UnRegisterAEN(0), 0u);
    }
}

// A SAS topology change list: device 10 (enclosure 2, slot 0) added, a PHY
// whose link came back, device 11 gone.
Json topologyList(uint32_t context) {
    // Four PHY entries make three records. The first PHY is 4, so the entry at index 1 is PHY 5.
    // The link entry with rate 0xA0 gives a record, the one with 0xAB gives none.
    return Json::parse(R"({"event": "SAS_TOPOLOGY_CHANGE_LIST", "context": )" + std::to_string(context) +
                       R"(, "enclosureHandle": 2, "startPhy": 4, "port": 1,
        "phys": [{"handle": 10, "reason": 1}, {"handle": 0, "reason": 3, "linkRate": "0xA0"},
                 {"handle": 11, "reason": 2}, {"handle": 0, "reason": 3, "linkRate": "0xAB"}]})");
}

TEST_F(HbaEventRegistration, NewDriverEventsReachTheCallbackAsRecords) {
    bringUp(hbatest::smallAdapter());
    const uint32_t ctrl = hbatest::firstCtrl();
    // Queued before the registration, so it marks where new events begin: whatever comes after
    // context 7 is delivered.
    queueDriverEvents(Json::array({Json::parse(R"({"event": 22, "context": 7})")}));
    Registration r = registerFor({{ctrl, 0x00FFFFFF}});
    ASSERT_EQ(r.status, 0u);
    EXPECT_EQ(gSeen.size(), 0u) << "events before the registration are not new";

    queueDriverEvents(Json::array({topologyList(8)}));
    RetrieveNewAens(0, 0, nullptr);
    ASSERT_TRUE(waitForEvents(3));
    // The threads are stopped before the exact count is checked, so that a surplus delivery cannot
    // arrive after the comparison.
    QvStopEventThreads();
    std::lock_guard<std::mutex> guard(gSeenLock);
    ASSERT_EQ(gSeen.size(), 3u);
    std::vector<std::string> texts;
    for (const QV_AEN_EVENT_DATA& e : gSeen) {
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.source, QV_AEN_SOURCE_DRIVER);
        EXPECT_EQ(e.ctrlId, ctrl);
        EXPECT_EQ(e.regId, 0u);
        EXPECT_EQ(e.evtDetail.seqNum, 8u) << "one event, one number";
        texts.push_back(e.evtDetail.description);
    }
    // Device 11 is gone from the adapter, so its number is shown as ffff, while its place,
    // enclosure 2 and slot 1, is still named.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Inserted: PD 00(e2/s0)", "SAS wide port 1 restored link on PHY 5",
                                        "Removed: PD ffff(e2/s1)"}));
    EXPECT_EQ(gSeen[0].evtDetail.code, 0x05Bu);
    EXPECT_EQ(gSeen[0].evtDetail.argType, 10);
    EXPECT_EQ(gSeen[2].evtDetail.eventClass, 1);
}

// A clear of the log while a notification holds the registration table (and
// may wait for the controller the clear holds) does not wait for the table:
// the next notification restarts the registrations' log numbers.
TEST_F(HbaEventRegistration, AClearWhileTheTableIsBusyResetsAtTheNextNotification) {
    bringUp(adapterWithLog(Json::array({logEntry(7, 2)})));
    const uint32_t ctrl = hbatest::firstCtrl();
    ASSERT_EQ(registerFor({{ctrl, 0x00FFFFFF}}, recordEvent, 8).status, 0u);
    // Takes the table's mutex itself, so it must not be called while the holder thread below has
    // it. It returns 0xFFFFFFFF if there is no registration.
    auto logNumber = [] {
        QVAcquireMutex(&gAenRegIT.m_mutex);
        uint32_t number =
            gAenRegIT.m_count ? gAenRegIT.registrations[0]->m_regAenInput.entry[0].fwLogSeqNum : 0xFFFFFFFF;
        QVReleaseMutex(&gAenRegIT.m_mutex);
        return number;
    };
    // The number must differ from 0 beforehand, or the reset to 0 at the end would prove nothing.
    uint32_t before = logNumber();
    ASSERT_NE(before, 0u);
    std::mutex gate;
    std::condition_variable changed;
    int stage = 0;
    // Plays the part of a notification that is using the table. Stage 1 says that the mutex is
    // held, stage 2 lets the thread release it. Waiting on the condition gives up the gate but
    // keeps the table's mutex.
    std::thread holder([&] {
        QVAcquireMutex(&gAenRegIT.m_mutex);
        std::unique_lock<std::mutex> lock(gate);
        stage = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return stage == 2; });
        QVReleaseMutex(&gAenRegIT.m_mutex);
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return stage == 1; });
    }
    // Stage 2 is set after this call returns, so a clear that waited for the table would hang
    // here.
    EXPECT_EQ(eventCommand(QV_CLEAR_EVENT_LOG, 0).status, 0u) << "the clear does not wait for the table";
    {
        std::lock_guard<std::mutex> lock(gate);
        stage = 2;
        changed.notify_all();
    }
    holder.join();
    EXPECT_EQ(logNumber(), before) << "the reset waits for the next notification";
    // Reads the log after the clear and carries out the postponed reset: the registration's number
    // goes to 0.
    RetrieveNewAens(0, 0, nullptr);
    EXPECT_EQ(logNumber(), 0u);
}

// The run keeps the log its command read; the notification, on a thread of
// the management library, reads it anew.
TEST_F(HbaEventRegistration, AnEntryLoggedDuringTheRunReachesTheCallback) {
    bringUp(adapterWithLog(Json::array({logEntry(7, 2)})));
    const uint32_t ctrl = hbatest::firstCtrl();
    // Starting from 8 leaves out entry 7, which is already in the log, so the one event expected
    // below is the entry added during the run.
    ASSERT_EQ(registerFor({{ctrl, 0x00FFFFFF}}, recordEvent, 8).status, 0u);
    // The firmware logs an entry by itself: the world changes, the run goes on.
    Json world = w.readWorld();
    world["adapters"][0]["eventLog"]["entries"].push_back(logEntry(8, 2));
    std::string error;
    // Replaces the world file directly and not through writeWorld, so that the change comes from
    // outside the run in progress.
    ASSERT_TRUE(sim::World::replaceWhole(w.worldPath, world.dump(2), &error)) << error;
    // A fresh thread is needed because this one keeps the log its own command has read. Called
    // here directly, the notification could miss entry 8.
    std::thread([] { RetrieveNewAens(0, 0, nullptr); }).join();
    ASSERT_TRUE(waitForEvents(1));
    QvStopEventThreads();
    std::lock_guard<std::mutex> guard(gSeenLock);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].source, QV_AEN_SOURCE_FW_LOG);
    EXPECT_EQ(gSeen[0].evtDetail.seqNum, 8u);
}

// A callback that does not return within the exit's wait: the wait gives up
// and the clean-up left to the delivery runs once it has ended, not before.
// (A freed registration used by the delivery shows in the sanitizer builds.)
std::atomic<bool> gHoldCallback{false};
// Set by the callback once it is being held, so the test knows that a delivery is under way before
// it starts the stop.
std::atomic<bool> gHeld{false};
std::atomic<bool> gFreedLate{false};
// Blocks while gHoldCallback is set and then records the event like the standard callback, so the
// delivery ends in the normal way.
int holdingCallback(QV_AEN_EVENT_DATA* event) {
    while (gHoldCallback) {
        gHeld = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return recordEvent(event);
}
// The flag is set after the clean-up, so whoever sees it true also finds the table freed.
void freeTableLate() {
    CAenRegistration_CleanUp(&gAenRegIT);
    gFreedLate = true;
}

TEST_F(HbaEventRegistration, ADeliveryBlockedPastTheExitWaitFreesTheTableWhenItEnds) {
    bringUp(adapterWithLog(Json::array({logEntry(7, 2)})));
    w.port.eventWaitMs = 50; // the exit's 12 s
    gHeld = false;
    gFreedLate = false;
    gHoldCallback = true;
    // From log number 7 on: the entry is new, its delivery starts at once.
    ASSERT_EQ(registerFor({{hbatest::firstCtrl(), 0x00FFFFFF}}, holdingCallback, 7).status, 0u);
    // Gives the delivery thread about ten seconds to reach the callback. Without this, the stop
    // might come before there is a delivery to wait for.
    for (int i = 0; i < 10000 && !gHeld; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gHeld.load());

    EXPECT_FALSE(QvStopEventThreads()) << "the delivery still runs";
    // True means that the clean-up was taken over by the running delivery, so the caller must not
    // free the table itself.
    ASSERT_TRUE(QvDeferCleanUp(freeTableLate));
    EXPECT_TRUE(QvCleanUpPending());
    EXPECT_FALSE(gFreedLate.load());
    EXPECT_EQ(gAenRegIT.m_count, 1u) << "the registration is kept";

    gHoldCallback = false;
    for (int i = 0; i < 10000 && QvCleanUpPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(QvCleanUpPending());
    EXPECT_TRUE(gFreedLate.load());
    EXPECT_EQ(gAenRegIT.m_count, 0u);
    EXPECT_FALSE(QvDeferCleanUp(freeTableLate)) << "nothing runs: the caller cleans up itself";
    std::lock_guard<std::mutex> guard(gSeenLock);
    // The held event was delivered in full and once, although the stop had given up on it in
    // between.
    EXPECT_EQ(gSeen.size(), 1u);
}

TEST_F(HbaEventRegistration, TheSimulatorNotifiesAndAFailingEventReportIsReported) {
    bringUp(hbatest::smallAdapter());
    const uint32_t ctrl = hbatest::firstCtrl();
    queueDriverEvents(Json::array({Json::parse(R"({"event": 22, "context": 1})")}));
    ASSERT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).status, 0u);
    // The next call into the simulated adapter sees the new event and calls
    // the new-event callback from a thread of its own.
    queueDriverEvents(Json::array({Json::parse(R"({"event": "SAS_DEVICE_STATUS_CHANGE", "context": 2,
                                                   "reason": 5, "devHandle": 10})")}));
    // The answer does not matter: the command is sent because it calls into the simulated adapter.
    eventCommand(0, 20);
    ASSERT_TRUE(waitForEvents(1));
    // The record arrives while that delivery is still in its pass: it has to
    // end before the fault is set, or that pass would deliver the library
    // event below ahead of the failure.
    ASSERT_TRUE(waitUntilDeliveryEnded(gAenRegIT.registrations[0]));
    {
        std::lock_guard<std::mutex> guard(gSeenLock);
        EXPECT_STREQ(gSeen[0].evtDetail.description, "Predictive failure: PD 00(e2/s0)");
        // The waits below count from an empty list, so the failure and the library event make two.
        gSeen.clear();
    }
    // The event report fails with EAGAIN: the callback hears of it once per pass.
    Json world = w.readWorld();
    // The fault lasts for three reports, enough for the notification that delivers nothing and for
    // the read in the pass that follows.
    world["adapters"][0]["faults"] =
        Json::parse(R"([{"callback": "EVENT_REPORT", "status": "EAGAIN", "times": 3}])");
    w.writeWorld(world["adapters"]);
    RetrieveNewAens(0, 0, nullptr);
    EXPECT_EQ(gSeen.size(), 0u) << "a failed read ends the count of new events";
    // A library event makes a pass; its driver-event read fails. The record
    // is raised under the event lock, as the library raises its own.
    {
        // The lock is dropped at the end of this block, before RetrieveNewAens handles the row.
        std::lock_guard<std::mutex> rows(gQVEventLock);
        HX_EVT_DETAIL* record = QvNextLibEvent(0);
        ASSERT_NE(record, nullptr);
        InitLibEnclEvent(0, record, 0x0AD, 1, 2, 14);
        char text[QV_EVENT_TEXT_SIZE] = {};
        GenerateDescStr(text, 23, QvEventRow(0x0AD)->text, 2, 2, 2);
        // The text is rendered here and stored in the record; the callback receives it as the
        // description checked at the end.
        QvSetDescription(record, text);
    }
    RetrieveNewAens(0, 0, nullptr);
    ASSERT_TRUE(waitForEvents(2));
    QvStopEventThreads();
    std::lock_guard<std::mutex> guard(gSeenLock);
    // The failed driver read is delivered ahead of the library's event, and it does not keep that
    // event back.
    EXPECT_EQ(gSeen[0].status, static_cast<uint16_t>(QV_ERR_IOCTL_FAILED));
    EXPECT_EQ(gSeen[0].source, QV_AEN_SOURCE_DRIVER) << "the failed read names its source";
    EXPECT_EQ(gSeen[1].source, QV_AEN_SOURCE_LIBRARY);
    EXPECT_STREQ(gSeen[1].evtDetail.description, "Enclosure 2 power supply 2 removed");
    EXPECT_EQ(gSeen[1].evtDetail.locale, QV_EVT_LOCALE_ENCL);
    EXPECT_EQ(gSeen[1].evtDetail.argType, 23);
}

TEST_F(HbaEventRegistration, ARegistrationCannotBeRemovedFromItsOwnCallback) {
    bringUp(adapterWithLog(Json::array({logEntry(1, 2)})));
    const uint32_t ctrl = hbatest::firstCtrl();
    // Set before registering, because the delivery may start at once; 0 is the id the first
    // registration gets.
    gUnregisterInCallback = 0;
    // From firmware-log number 0 on: the entry is new and delivered at once.
    Registration r = registerFor({{ctrl, 0x00FFFFFF}}, recordEvent, 0);
    ASSERT_EQ(r.status, 0u);
    ASSERT_TRUE(waitForEvents(1));
    QvStopEventThreads();
    // While its delivery runs, a registration is refused removal with the same status as an
    // unknown id.
    EXPECT_EQ(gUnregisterStatus.load(), static_cast<uint32_t>(QV_ERR_REGISTRATION_NOT_FOUND));
    EXPECT_EQ(gAenRegIT.m_count, 1u) << "the registration stays";
    EXPECT_EQ(gSeen[0].source, QV_AEN_SOURCE_FW_LOG);
    EXPECT_STREQ(gSeen[0].evtDetail.description, "Flash error");
}

TEST_F(HbaEventRegistration, NoCallbackRunsAfterTheStopAndTheStopFlagStaysSet) {
    bringUp(hbatest::smallAdapter());
    const uint32_t ctrl = hbatest::firstCtrl();
    ASSERT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).status, 0u);
    EXPECT_NE(gpThreadArgs, nullptr) << "the monitor runs";
    QvStopEventThreads();
    EXPECT_EQ(gpThreadArgs, nullptr) << "the monitor was joined";
    // These events would give three records in a running library, so an empty gSeen shows that the
    // stop took effect.
    queueDriverEvents(Json::array({topologyList(1)}));
    RetrieveNewAens(0, 0, nullptr);
    CAenRegistration_CleanUp(&gAenRegIT);
    EXPECT_EQ(gQuitAEN.load(), 1) << "the clean-up leaves the stop flag set";
    EXPECT_EQ(gAenRegIT.m_count, 0u);
    EXPECT_EQ(gSeen.size(), 0u);
    EXPECT_EQ(registerFor({{ctrl, 0x00FFFFFF}}).status, static_cast<uint32_t>(QV_ERR_LIB_NOT_READY));
}

// Through the library's entry in a process of its own: initialisation starts
// the monitor (one thread on the management path) and, with enclosure polling
// set, the enclosure fault monitor; the exit stops both, and a process that
// ends without the exit ends normally too.
TEST(HbaEventThreads, TheExitLeavesNoThreadRunning) {
    // The setup text for the library and the number of monitor threads it should lead to.
    const struct {
        const char* ini;
        unsigned threads;
    } cases[] = {{"", 1}, {"ENCLOSUREPOLLING=300", 2}};
    for (const auto& c : cases) {
        const char* ini = c.ini;
        SCOPED_TRACE(ini);
        hbatest::HbaWorld w;
        w.writeWorld(Json::array({hbatest::smallAdapter()}));
        std::string world = "--world=" + w.worldPath;
        // The arguments are carried out in order: initialise, count, exit, count, then exit and
        // count again. The second exit shows that a repeated one succeeds and changes nothing.
        std::string out = hbatest::drive(
            {"--ini=" + std::string(ini), world, "0,0", "threads", "0,9", "threads", "0,9", "threads"});
        // A sanitizer's runtime may add a thread of its own: the counts are
        // compared with the one while the library runs.
        unsigned running = 0, exited = 0, again = 0;
        // The result is 3 when the three counts were read, which requires the fixed text between
        // them to match too.
        ASSERT_EQ(std::sscanf(out.c_str(),
                              "0,0 -> 0x0000 count=1 0x05000000\nthreads %u\n0,9 -> 0x0000\nthreads %u\n"
                              "0,9 -> 0x0000\nthreads %u\n",
                              &running, &exited, &again),
                  3)
            << out;
        // Written as a sum, so that a wrong count cannot make an unsigned difference wrap.
        EXPECT_EQ(exited + c.threads, running) << "the monitors are gone";
        EXPECT_EQ(again, exited);
        int status = -1;
        // This run initialises and ends without the exit command. The status starts at -1, so the
        // 0 below must come from the process.
        EXPECT_EQ(hbatest::drive({world, "0,0"}, w.folder, &status), "0,0 -> 0x0000 count=1 0x05000000\n");
        EXPECT_EQ(status, 0);
        bool query = false, enable = false;
        for (const Json& line : w.journal()) {
            // An enable counts only once a query has been seen, so the order of the two is checked
            // as well.
            query = query || line.value("name", "") == "EVENT_QUERY";
            enable = enable || (query && line.value("name", "") == "EVENT_ENABLE");
        }
        EXPECT_TRUE(enable);
    }
    // Without an adapter (only the finaliser ends the library), for either
    // library.
    for (bool ir3 : {false, true}) {
        SCOPED_TRACE(ir3 ? "IR3" : "IT");
        // No world is passed, so the initialisation succeeds with a count of 0 controllers.
        std::vector<std::string> arguments = {"0,0"};
        if (ir3)
            arguments.insert(arguments.begin(), "--ir3");
        int status = -1;
        EXPECT_EQ(hbatest::drive(arguments, "", &status), "0,0 -> 0x0000 count=0\n");
        EXPECT_EQ(status, 0);
    }
}

} // namespace
