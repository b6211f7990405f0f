// IR3 event records: the RAID operation status event, the firmware log
// entries of integrated-RAID firmware with the cache-refresh rule, and the
// argument texts of the IR3 argument types.
#include <gtest/gtest.h>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

struct Record {
    uint8_t bytes[256] = {};
    uint32_t u32(size_t at) const { return QvGet32(bytes + at); }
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
    QvPut16(entry.data() + 12, sequence);
    QvPut32(entry.data() + 20, code);
    for (size_t i = 0; i < data.size() && 28 + i < entry.size(); ++i)
        entry[28 + i] = data[i];
    return entry;
}

std::vector<uint8_t> operationStatus(uint16_t handle, uint8_t operation, uint8_t percent, uint32_t seconds) {
    std::vector<uint8_t> data(12, 0);
    QvPut16(data.data(), handle);
    data[4] = operation;
    data[5] = percent;
    QvPut32(data.data() + 8, seconds);
    return data;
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
    EXPECT_EQ(r.u32(36), 32767u | (65535u << 16));
    EXPECT_EQ(r.describe("Consistency check progress on %s is %s", 2),
              "Consistency check progress on LD 00 is 49.99%(65535s)");
    EXPECT_EQ(r.describe("%s", 1), ""); // a wrong argument count writes nothing
    struct Case {
        uint8_t operation;
        bool mapped;
        uint32_t row;
    };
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
    CQvIRPDInfo copy(*CacheOf(kCtrl));
    auto walks = [&] {
        size_t n = 0;
        for (const Json& line : w.journal())
            n += line.value("extPageType", -1) == 0x12 && line.value("action", -1) == 1 &&
                         line.value("pageAddress", "") == "0x0000FFFF"
                     ? 1
                     : 0;
        return n;
    };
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
        EXPECT_EQ(walks(), c.walks);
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
    EXPECT_EQ(DriveStateText(0x14), "REBUILD(14)");
    EXPECT_EQ(DriveStateText(0x40), "UNKNOWN(40)");
    EXPECT_EQ(ProgressText(0), "0.00%(0s)");
    EXPECT_EQ(ProgressText(65535 | (12u << 16)), "100.00%(12s)");
    EXPECT_EQ(LbaText(0x100000010ull), "ffffffff");
    uint8_t properties[32] = {};
    properties[0] = 3, properties[21] = 2, properties[22] = 1, properties[23] = 0x11, properties[24] = 1;
    EXPECT_EQ(PropertiesText(properties), "[ID=03,cp=11,ap=2,dc=1,dbgi=1]");
}

} // namespace
