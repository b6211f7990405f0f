// IR3 event records: the RAID operation status event, the firmware log
// entries of integrated-RAID firmware with the cache-refresh rule, the
// argument texts of the IR3 argument types, and the event-log commands over
// the adapter's firmware log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;
using ir3test::operationStatus;

// One event record as the mappers fill it, zeroed beforehand. The checks below find the row code
// at 8, the argument type at 16 and the arguments from 32 on.
struct Record {
    uint8_t bytes[256] = {};
    uint32_t u32(size_t at) const { return HbaGet32(bytes + at); }
    // Hands the argument type at byte 16 and the whole record to the library's formatter. argCount
    // is the count the argument type expects, not the number of %s: the volume properties below
    // take 3 for a format with two. The buffer starts zeroed, so a refused call reads as an empty
    // string.
    std::string describe(const char* format, uint8_t argCount) const {
        char text[512] = {};
        GenerateDescStr(text, sizeof(text), bytes[16], format, argCount, bytes);
        return text;
    }
};

// A firmware log entry: its sequence number, code and LogData bytes from
// offset 8 on.
std::vector<uint8_t> logEntry(uint16_t sequence, uint32_t code, std::vector<uint8_t> data) {
    std::vector<uint8_t> entry(48, 0);
    HbaPut16(entry.data() + 12, sequence);
    HbaPut32(entry.data() + 20, code);
    // LogData starts at 20 with the code, so its offset 8 is byte 28. That leaves room for 20 data
    // bytes; the loop drops the rest, and short data leaves zeros behind it.
    for (size_t i = 0; i < data.size() && 28 + i < entry.size(); ++i)
        entry[28 + i] = data[i];
    return entry;
}

TEST(Ir3EventLog, RaidOperationStatus) {
    Json adapter = ir3test::irAdapter();
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    Record r;
    std::vector<uint8_t> cc = operationStatus(320, 2, 50, 70000);
    ASSERT_TRUE(MapIrOperationStatus(kCtrl, cc.data(), cc.size(), r.bytes));
    EXPECT_EQ(r.u32(8), 0x041u);
    EXPECT_EQ(r.bytes[16], 7);
    EXPECT_EQ(r.u32(32), 0u); // LD 00: 320 - 320
    // The low half is the progress scaled to 65535: 50% gives 32767.5, cut to 32767. The high half
    // is the seconds, where 70000 does not fit 16 bits and is held at 65535. The text cuts as
    // well: 32767 / 65535 is 49.9992%, shown as 49.99%.
    EXPECT_EQ(r.u32(36), 32767u | (65535u << 16));
    EXPECT_EQ(r.describe("Consistency check progress on %s is %s", 2),
              "Consistency check progress on LD 00 is 49.99%(65535s)");
    EXPECT_EQ(r.describe("%s", 1), ""); // a wrong argument count writes nothing
    struct Case {
        uint8_t operation;
        bool mapped;
        uint32_t row;
    };
    // Operation 4 shares row 0x041 with operation 2 above. Operation 0 has no row here, where no
    // member is rebuilding; the next test gives it one.
    for (const Case& c : {Case{1, true, 0x04D}, Case{3, true, 0x034}, Case{4, true, 0x041}, Case{5, false, 0},
                          Case{0, false, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        std::vector<uint8_t> data = operationStatus(320, c.operation, 10, 1);
        Record other;
        EXPECT_EQ(MapIrOperationStatus(kCtrl, data.data(), data.size(), other.bytes), c.mapped);
        if (c.mapped) {
            EXPECT_EQ(other.u32(8), c.row);
        }
    }
}

TEST(Ir3EventLog, AResyncNamesTheRebuildingMember) {
    Json adapter = ir3test::irAdapter();
    // State 6 marks the second member as rebuilding, and it must be set before the world takes its
    // copy of the adapter. The event carries only volume 320, yet the record then names drive PD
    // 01.
    adapter["raid"]["physDisks"][1]["state"] = 6;
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    Record r;
    std::vector<uint8_t> resync = operationStatus(320, 0, 25, 30);
    ASSERT_TRUE(MapIrOperationStatus(kCtrl, resync.data(), resync.size(), r.bytes));
    EXPECT_EQ(r.u32(8), 0x067u);
    EXPECT_EQ(r.describe("Rebuild progress on %s is %s", 2),
              "Rebuild progress on PD 01(e2/s1) is 24.99%(30s)");
}

TEST(Ir3EventLog, FirmwareLogEntriesOfTheVolume) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    // Taken after init, which fills the cache. All cases share this copy and one world, so their
    // order matters: the second case expects no walk because the first has already handled
    // sequence 7.
    CQvIRPDInfo copy(*CacheOf(kCtrl));
    struct Case {
        const char* name;
        std::vector<uint8_t> entry;
        bool mapped;
        uint32_t row;
        const char* format;
        uint8_t argCount;
        const char* text;
        size_t walks;
    };
    // Data words are little-endian: 0x40, 0x01 is 0x0140 = 320, the volume LD 00, and 10, 0 is the
    // handle of drive PD 00. In the state changes byte 4 is the old state and byte 8 the new one,
    // translated for the text: volume 5 to 4 reads OPTIMAL(3) to DEGRADED(2). Code 54 carries no
    // drive handle, hence PD ffff(e255/s255).
    const Case cases[] = {
        {"volume created", logEntry(7, 25, {0x40, 0x01}), true, 0x08A, "Created %s", 1, "Created LD 00", 1},
        {"the same entry again", logEntry(7, 25, {0x40, 0x01}), true, 0x08A, "Created %s", 1, "Created LD 00",
         0},
        {"optimal to degraded", logEntry(8, 12, {0x40, 0x01, 0, 0, 5, 0, 0, 0, 4}), true, 0x051,
         "State change on %s from %s to %s", 3, "State change on LD 00 from OPTIMAL(3) to DEGRADED(2)", 0},
        {"rebuild start", logEntry(9, 19, {10, 0, 2, 0}), true, 0x069, "Rebuild on %s", 1,
         "Rebuild on PD 00(e2/s0)", 0},
        {"drive becomes not compatible", logEntry(10, 21, {10, 0, 2, 0, 7, 0, 0, 0, 1}), false, 0, "", 0, "",
         1},
        {"drive online", logEntry(11, 21, {10, 0, 2, 0, 2, 0, 0, 0, 7}), true, 0x072, "%s: %s to %s", 3,
         "PD 00(e2/s0): OFFLINE(10) to ONLINE(18)", 1},
        {"code 49", logEntry(12, 49, {0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01}), true, 0x042, "%s", 1, "LD 00", 0},
        {"code 52", logEntry(13, 52, {0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01}), true, 0x042, "%s", 1, "LD 00", 0},
        {"code 54", logEntry(14, 54, {0x10, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x01}), true, 0x03C, "%s at %s of %s",
         3, "PD ffff(e255/s255) at 10 of LD 00", 0},
        {"unknown code", logEntry(15, 99, {}), false, 0, "", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.clearJournal();
        Record r;
        EXPECT_EQ(MapFirmwareLogEntry(kCtrl, copy, c.entry.data(), r.bytes), c.mapped);
        // Checked before the unmapped cases are skipped, because a drive becoming not compatible
        // yields no event and must still refresh the cache once.
        EXPECT_EQ(w.cacheWalks(), c.walks);
        if (!c.mapped)
            continue;
        EXPECT_EQ(r.u32(8), c.row);
        EXPECT_EQ(r.describe(c.format, c.argCount), c.text);
    }
}

TEST(Ir3EventLog, ArgumentTexts) {
    EXPECT_EQ(VolumeStateText(0), "OFFLINE(0)");
    EXPECT_EQ(VolumeStateText(1), "PARTIALLY DEGRADED(1)");
    EXPECT_EQ(VolumeStateText(7), "UNKNOWN(7)");
    // The number in the brackets is hexadecimal, so 0x14 prints as 14 and not as 20.
    EXPECT_EQ(DriveStateText(0x14), "REBUILD(14)");
    EXPECT_EQ(DriveStateText(0x40), "UNKNOWN(40)");
    EXPECT_EQ(ProgressText(0), "0.00%(0s)");
    EXPECT_EQ(ProgressText(65535 | (12u << 16)), "100.00%(12s)");
    // An address beyond 32 bits is held at ffffffff rather than cut to its low half, which would
    // print the wrong address 10.
    EXPECT_EQ(LbaText(0x100000010ull), "ffffffff");
    uint8_t properties[32] = {};
    properties[0] = 3, properties[21] = 2, properties[22] = 1, properties[23] = 0x11, properties[24] = 1;
    EXPECT_EQ(PropertiesText(properties), "[ID=03,cp=11,ap=2,dc=1,dbgi=1]");
}

// The event-log commands through the entry: the record carries the first
// sequence number at 8 and the class/locale word at 16.
struct EventLog {
    Ir3World& w;
    Answer details(uint32_t firstSeq, uint32_t classLocale, uint32_t size = 8 + 256 * 8) {
        Answer a;
        // The 0xEE fill lets a zero found later prove that the library wrote it. At least one byte
        // is allocated, so the buffer pointer stays usable for a size of 0.
        a.data.assign(size ? size : 1, 0xEE);
        QV_LIB_CMD_PARAM record;
        std::memset(&record, 0, sizeof(record));
        record.cmdType = 7;
        record.cmd = 1;
        record.ctrlId = kCtrl;
        std::memcpy(reinterpret_cast<uint8_t*>(&record) + 8, &firstSeq, 4);
        std::memcpy(reinterpret_cast<uint8_t*>(&record) + 16, &classLocale, 4);
        record.dataSize = size;
        record.pData = a.data.data();
        a.status = ProcessLibCommandIR3(&record);
        return a;
    }
    // Records of 256 bytes follow an 8-byte header, each with its text in the second half: the
    // text of record 1 starts at 8 + 256 + 128 = 392.
    std::string description(const Answer& a, uint32_t i) const { return a.text(8 + 256 * i + 128, 128); }
    uint32_t code(const Answer& a, uint32_t i) const { return a.u32(8 + 256 * i + 8); }
};

// One entry of the simulated log. The data is a hex string of the bytes that logEntry places from
// 28 on, and the time stamp is in milliseconds, 0 standing for none.
Json logEntryJson(uint16_t sequence, uint32_t code, const char* data, uint64_t timeStamp = 0) {
    Json e = Json::object();
    e["sequence"] = sequence;
    e["timeStamp"] = timeStamp;
    e["code"] = code;
    e["data"] = data;
    return e;
}

// A volume created, its state going from optimal to degraded and a rebuild
// starting: in order, with the texts of the description table; the sequence
// numbers, the class filter and the locale filter.
TEST(Ir3EventLog, TheFirmwareLogThroughTheEntry) {
    // Pins the time zone so that the time stamp check below gives the same seconds on every
    // machine; tzset makes the C library read the variable again.
    setenv("TZ", "UTC", 1);
    tzset();
    Json adapter = ir3test::irAdapter();
    adapter["eventLog"]["entries"] = Json::array({
        logEntryJson(7, 25, "4001", 1700000000000ull),
        logEntryJson(8, 12, "40010000050000000400"),
        logEntryJson(9, 19, "0a000200"),
        logEntryJson(10, 54,
                     "1000000000000000"
                     "4001"),
        logEntryJson(11, 99, ""),
    });
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    EventLog log{w};

    Answer info = w.run(7, 0, kCtrl, 20);
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(info.u32(0), 11u);  // newest
    EXPECT_EQ(info.u32(4), 7u);   // oldest
    EXPECT_EQ(info.u32(8), 7u);   // clear
    EXPECT_EQ(info.u32(12), 11u); // the newest entry without a time stamp
    EXPECT_EQ(w.run(7, 0, kCtrl, 19).status, 0x800Cu);

    // The top byte is the lowest class wanted and the low 24 bits are a locale mask. 0x80 lets
    // every class here through, as the lowest value of a signed byte. Four records come back for
    // five entries, since code 99 maps to no event.
    Answer all = log.details(7, 0x80FFFFFFu);
    ASSERT_EQ(all.status, 0u);
    ASSERT_EQ(all.u32(0), 4u);
    const struct {
        uint32_t code;
        const char* text;
    } expected[] = {
        {0x08A, "Created LD 00"},
        {0x051, "State change on LD 00 from OPTIMAL(3) to DEGRADED(2)"},
        {0x069, "Rebuild started on PD 00(e2/s0)"},
        {0x03C, "Consistency Check detected uncorrectable multiple medium errors (PD ffff(e255/s255) at 10 "
                "on LD 00)"},
    };
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.code(all, i), expected[i].code);
        EXPECT_EQ(log.description(all, i), expected[i].text);
    }
    // Milliseconds since 1970 become seconds since 2000.
    EXPECT_EQ(all.u32(8 + 4), 1700000000u - 946684800u);
    EXPECT_EQ(all.u32(8 + 256 * 4), 0u); // the record after the last is cleared

    // From sequence 9 on; drive events only; class critical and above only.
    Answer later = log.details(9, 0x80FFFFFFu);
    ASSERT_EQ(later.u32(0), 2u);
    EXPECT_EQ(log.code(later, 0), 0x069u);
    // Locale bit 1 selects drive events. The medium error record also prints a drive, but it is
    // not in this locale, so only the rebuild is left.
    Answer drives = log.details(7, 0x80000002u);
    ASSERT_EQ(drives.u32(0), 1u);
    EXPECT_EQ(log.code(drives, 0), 0x069u);
    Answer fatal = log.details(7, 0x03FFFFFFu);
    ASSERT_EQ(fatal.u32(0), 1u);
    EXPECT_EQ(log.code(fatal, 0), 0x03Cu);
    // Room for one record only.
    Answer one = log.details(7, 0x80FFFFFFu, 8 + 256);
    // The count is that of the records returned, not of the four that match.
    EXPECT_EQ(one.u32(0), 1u);

    EXPECT_EQ(log.details(7, 0x80FFFFFFu, 7).status, 0x800Cu);
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = 7;
    record.cmd = 1;
    record.ctrlId = kCtrl;
    // The zeroed record has a null buffer and 4 bytes are too few for either command, so both
    // checks would fail and the status shows which one runs first. The two commands differ in that
    // order.
    record.dataSize = 4;
    EXPECT_EQ(ProcessLibCommandIR3(&record), 0x800Bu); // the buffer before its size
    record.cmd = 0;
    EXPECT_EQ(ProcessLibCommandIR3(&record), 0x800Cu); // the size before the buffer
    unsetenv("TZ");
    tzset();
}

// Clearing writes log page 0 back empty.
TEST(Ir3EventLog, ClearingTheLogWritesThePage) {
    Json adapter = ir3test::irAdapter();
    adapter["eventLog"]["entries"] = Json::array({logEntryJson(7, 25, "4001")});
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    // Drops the requests made during init, so that only those of the clear command are counted.
    w.clearJournal();
    EXPECT_EQ(w.run(7, 2, kCtrl).status, 0u);
    size_t writes = 0;
    // Journal lines without these fields yield -1 and do not count; action 2 is the write.
    for (const Json& line : w.journal())
        writes += line.value("extPageType", -1) == 0x14 && line.value("action", -1) == 2 ? 1 : 0;
    EXPECT_EQ(writes, 1u);
}

// The record layouts of the firmware entries whose argument types render
// blocks: the CDB and sense of an unexpected sense, the new and previous
// properties of a volume, the PCI ids of the firmware start.
TEST(Ir3EventLog, BlockArgumentsOfFirmwareEntries) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    CQvIRPDInfo copy(*CacheOf(kCtrl));
    Record sense;
    // After the drive come the first CDB byte, the sense key and the two additional sense codes.
    // The mapper spreads them over a CDB block at 40 and a fixed-format sense block at 56: the key
    // goes to sense byte 2 (58), the codes to bytes 12 and 13 (68 and 69).
    std::vector<uint8_t> entry = logEntry(3, 34, {10, 0, 2, 0, 0x28, 0x03, 0x11, 0x04});
    ASSERT_TRUE(MapFirmwareLogEntry(kCtrl, copy, entry.data(), sense.bytes));
    EXPECT_EQ(sense.bytes[16], 1);
    EXPECT_EQ(sense.bytes[40], 0x28);
    EXPECT_EQ(sense.bytes[56], 0x70);
    EXPECT_EQ(sense.bytes[58], 0x03);
    EXPECT_EQ(sense.bytes[68], 0x11);
    EXPECT_EQ(sense.bytes[69], 0x04);
    // Bytes 36 and 37 hold the lengths of the CDB and the sense to print; the test shortens them
    // to keep the expected text small.
    sense.bytes[36] = 2; // two CDB bytes and three sense bytes are shown
    sense.bytes[37] = 3;
    EXPECT_EQ(sense.describe("Unexpected sense: %s, CDB:%s, Sense:%s", 2),
              "Unexpected sense: PD 00(e2/s0), CDB: 28 00, Sense: 70 00 03");

    Record properties;
    // Only data byte 4 is set after the volume handle, and it comes out as dc=1.
    entry = logEntry(4, 11, {0x40, 0x01, 0, 0, 1, 0});
    ASSERT_TRUE(MapFirmwareLogEntry(kCtrl, copy, entry.data(), properties.bytes));
    EXPECT_EQ(properties.describe("%s Properties updated to %s", 3),
              "LD 00 Properties updated to [ID=00,cp=00,ap=0,dc=1,dbgi=0]");

    Record start;
    // Four little-endian words, 1d4b 0097 1d4b 4060, are printed with each pair swapped.
    entry = logEntry(5, 1, {0x4b, 0x1d, 0x97, 0x00, 0x4b, 0x1d, 0x60, 0x40});
    ASSERT_TRUE(MapFirmwareLogEntry(kCtrl, copy, entry.data(), start.bytes));
    EXPECT_EQ(start.describe("Firmware initialization started (PCI ID %04x/%04x/%04x/%04x)", 4),
              "Firmware initialization started (PCI ID 0097/1d4b/4060/1d4b)");
}

} // namespace
