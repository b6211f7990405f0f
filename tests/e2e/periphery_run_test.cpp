// A drive's error and PHY event counters, its SMART data and the insertion of
// a drive into a missing row, through the binary against small worlds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/DriveTestWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Json;
using e2e::Kelvane;

// Hex of a little-endian value of n bytes.
std::string le(uint64_t value, int bytes) {
    // The low byte comes first and each byte ends in a space, so results can be joined directly:
    // le(0x1001, 2) gives "01 10 ". The count may be at most 8, as a larger shift of a 64-bit
    // value is undefined.
    std::string out;
    char b[4];
    for (int i = 0; i < bytes; ++i) {
        snprintf(b, sizeof(b), "%02x ", static_cast<unsigned>((value >> (8 * i)) & 0xFF));
        out += b;
    }
    return out;
}

// The default world's first controller with these drives and pass-through fixtures.
void writeWorld(Kelvane& k, const Json& drives, const Json& fixtures = Json::array()) {
    // The small world has to be written first: the fixtures are then added to the JSON read back
    // from it, and the whole is written again.
    e2e::writeSmallWorld(k, drives, Json::array(), Json::array());
    Json world = k.worldJson();
    world["controllers"][0]["fixtures"] = fixtures;
    k.writeWorld(world.dump());
}

// The fixture applies to one target. The match text is the start of a command in spaced hex, and
// the data is the answer in the same form.
Json scsiFixture(int target, const char* match, const std::string& data) {
    return {{"path", "scsi"}, {"target", target}, {"match", match}, {"data", data}};
}

const std::string kSataLog = "85 08 0e";

// A log read of one sector answers the whole sector: the log's hex bytes, zero-padded to 512.
std::string wholeSector(const std::string& hex) {
    // Input longer than a sector is returned unchanged, because the padding loop then has nothing
    // to add.
    std::string text = hex;
    size_t bytes = 0;
    // Counts the starts of hex groups, characters that follow a space or open the string, so a
    // trailing space does not matter: "01 00 " and "01 00" both count as 2 bytes.
    for (size_t at = 0; at < hex.size(); ++at)
        bytes += hex[at] != ' ' && (at == 0 || hex[at - 1] == ' ');
    // The separator depends on how the text ends, which keeps one space between bytes. Without it
    // a log ending in "00" would run into the first padding byte as "0000".
    for (; bytes < 512; ++bytes)
        text += (text.empty() || text.back() == ' ') ? "00 " : " 00 ";
    return text;
}
// The third byte is 0x40 + 0x18, and 0x18 is the page code that sasPage puts at the start of its
// answer.
const std::string kSasPortPage = "4d 00 58";

// The request names slots 3, 4 and 7 and the world fills the first two. Slot 7 still gets a row,
// with "-" in place of a drive counter.
TEST(PeripheryRun, ErrorCountersOfAnEmptySlotComeFirstAndAskBySlot) {
    Kelvane k;
    Json drive = e2e::disk(23); // slot 3
    drive["errorStats"] = {{"device", 5}, {"slot", 2}};
    Json far = e2e::disk(24); // slot 4, a device id past the 256 counters
    // The expected drive counter of this disk is 0 although its errorStats say 9, while its slot
    // counter of 4 is shown: the slot query does not depend on the device id.
    far["deviceId"] = 300;
    far["errorStats"] = {{"device", 9}, {"slot", 4}};
    writeWorld(k, Json::array({drive, far}));
    auto r = k({"/c0/e252/s3,4,7", "show", "errorcounters", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Show Drive/Cable Error Counters Succeeded.");
    EXPECT_EQ(rep["Response Data"]["Error Counters"], Json::parse(R"([
        {"Drive": "/c0/e252/s7", "Error counter for Drive": "-", "Error counter for Slot": 0},
        {"Drive": "/c0/e252/s3", "Error counter for Drive": 5, "Error counter for Slot": 2},
        {"Drive": "/c0/e252/s4", "Error counter for Drive": 0, "Error counter for Slot": 4}])"));
    // The empty slot is asked by slot: mailbox 00 02 07 00 FC 00.
    std::vector<Json> slotQueries;
    // The first mailbox word holds the slot in its upper half: 7 << 16 | 0x0200 is 0x00070200, or
    // 459264. Filtering on it leaves out the queries for slots 3 and 4.
    for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
        if (line.value("opcode", "") == "0x02020200" && line["mbox"][0] == 0x00070200)
            slotQueries.push_back(line["mbox"]);
    ASSERT_EQ(slotQueries.size(), 1u);
    EXPECT_EQ(slotQueries[0], Json::parse("[459264, 252, 0]"));
    // Another form on the empty slot does not find it.
    r = k({"/c0/e252/s7", "show", "rebuild", "J"});
    EXPECT_EQ(e2e::firstReply(r)["Command Status"]["Description"], "No drive found!");
}

// An enclosure's id is any number its 64 bits hold: the drives of one
// numbered 0xFFFFFFFF are counted by slot too (that id read as "directly
// attached").
TEST(PeripheryRun, SlotCountersOfAnEnclosureOfAnyId) {
    // The two values are the largest 32-bit and the largest 64-bit number, so both a narrowed id
    // and one taken for a special marker would show up.
    for (uint64_t id : {uint64_t(0xFFFFFFFFu), ~uint64_t(0)}) {
        SCOPED_TRACE(id);
        Kelvane k;
        Json drive = e2e::disk(23); // slot 3
        // The drive and the enclosure entry patched below must carry the same id, or the drive
        // would belong to an enclosure that is not in the world.
        drive["enclosure"] = id;
        drive["errorStats"] = {{"device", 5}, {"slot", 2}};
        writeWorld(k, Json::array({drive}));
        Json world = k.worldJson();
        world["controllers"][0]["enclosures"][0]["id"] = id;
        k.writeWorld(world.dump());
        // The path still says e252: the number the user types is separate from the id changed
        // above.
        auto r = k({"/c0/e252/s3", "show", "errorcounters", "J"});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(e2e::firstReply(r)["Response Data"]["Error Counters"], Json::parse(R"([
            {"Drive": "/c0/e252/s3", "Error counter for Drive": 5, "Error counter for Slot": 2}])"));
    }
}

// The fault selects one query by its first mailbox word, 459264 for slot 7. Slot 3 gives
// 0x00030200, or 197120, and is not hit.
TEST(PeripheryRun, FailedSlotQueryFailsItsRowOnly) {
    Kelvane k;
    writeWorld(k, Json::array({e2e::disk(23)}));
    Json world = k.worldJson();
    world["faults"] = Json::parse(R"([{"opcode": "0x02020200", "mbox0": 459264, "status": 12}])");
    k.writeWorld(world.dump());
    auto r = k({"/c0/e252/s3,7", "show", "errorcounters", "J"});
    // The exit code is that of the failed row, even though the other drive succeeded.
    EXPECT_EQ(r.exitCode, 12) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Show Drive/Cable Error Counters Failed.");
    const Json& rows = rep["Command Status"]["Detailed Status"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["Drive"], "/c0/e252/s7");
    EXPECT_EQ(rows[0]["ErrCd"], 12);
    EXPECT_EQ(rows[1]["Status"], "Success");
    // The failed slot appears in the detailed status and has no row of zeroes here that could be
    // mistaken for a real count.
    ASSERT_EQ(rep["Response Data"]["Error Counters"].size(), 1u);
    EXPECT_EQ(rep["Response Data"]["Error Counters"][0]["Drive"], "/c0/e252/s3");
}

// A counter starts with a 16-bit word: bit 15 marks a vendor counter, bits 12 to 14 give the
// value's length in 2-byte words, and the low 12 bits are the id. So 0x9005 is vendor counter 5
// with 2 bytes, and 0x5030 is counter 0x30 with 10 bytes.
TEST(PeripheryRun, SataPhyEventCounters) {
    Kelvane k;
    // 0x001 (not shown), 0x00A with an 8-byte value of 2^32, a vendor counter,
    // unnamed ones (one of 10 bytes holding 2^64), a named one of 10 bytes
    // holding 2^64 + 5 (its low 64 bits are shown), then the end.
    std::string log = "01 00 00 00 " + le(0x1001, 2) + le(3, 2) + le(0x400A, 2) + le(1ull << 32, 8) +
                      le(0x9005, 2) + le(7, 2) + le(0x2020, 2) + le(12345, 4) + le(0x5030, 2) + le(0, 8) +
                      le(1, 2) + le(0x5002, 2) + le(5, 8) + le(1, 2) + "00 00";
    // The second drive's log has its end marker right after the 4-byte header, which must give an
    // empty object and no error.
    Json fixtures = Json::array({scsiFixture(20, kSataLog.c_str(), wholeSector(log)),
                                 scsiFixture(21, kSataLog.c_str(), wholeSector("01 00 00 00 00 00"))});
    writeWorld(k, Json::array({e2e::sataDisk(20), e2e::sataDisk(21)}), fixtures);
    auto r = k({"/c0/e252/s0,1", "show", "phyerrorcounters", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Show Phy Error Counters Succeeded.");
    EXPECT_FALSE(rep["Command Status"].contains("Detailed Status"));
    // Named counters become keys of their own and the others go to Details, where values are
    // padded to a width of four, as in "   7". The 10-byte value there is shown in full, 2^64,
    // beyond what a 64-bit integer can hold.
    EXPECT_EQ(rep["Response Data"]["/c0/e252/s0"], Json::parse(R"({
        "Signature device-to-host register FISes due to COMRESET": "4294967296",
        "Response for data FIS": "5",
        "Details": [{"ID": "0x5", "Vendor": 1, "Data Length": 2, "Value": "   7"},
                    {"ID": "0x20", "Vendor": 0, "Data Length": 4, "Value": "12345"},
                    {"ID": "0x30", "Vendor": 0, "Data Length": 10, "Value": "18446744073709551616"}]})"));
    EXPECT_EQ(rep["Response Data"]["/c0/e252/s1"], Json::object());
}

// There is no end marker in this log, so the walk has to stop by size. An entry takes 2 + 14 bytes
// after a 4-byte header: the last one, with index 31, would run from 500 to 516, past the 512-byte
// sector.
TEST(PeripheryRun, SataLogWalkStopsAtTheEndOfTheLog) {
    Kelvane k;
    // Vendor counters of 14-byte values fill the log; the 32nd would end at 516.
    std::string log = "01 00 00 00 ";
    // 0xF000 sets the vendor bit and a length of 7 words, or 14 bytes. The value is written as 8
    // bytes plus 6 zero bytes because le takes at most 8.
    for (int i = 0; i < 32; ++i)
        log += le(0xF000 | (0x100 + i), 2) + le(i, 8) + le(0, 6);
    writeWorld(k, Json::array({e2e::sataDisk(20)}), Json::array({scsiFixture(20, kSataLog.c_str(), log)}));
    auto r = k({"/c0/e252/s0", "show", "phyerrorcounters", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Json rep = e2e::firstReply(r);
    const Json& details = rep["Response Data"]["/c0/e252/s0"]["Details"];
    ASSERT_EQ(details.size(), 31u);
    // The last entry that fits has index 30, and 0x100 + 30 is 0x11e.
    EXPECT_EQ(details[30]["ID"], "0x11e");
    EXPECT_EQ(details[30]["Data Length"], 14);
    EXPECT_EQ(details[30]["Value"], "  30");
}

// Hex of a big-endian u32.
std::string be32(uint32_t value) {
    // Four groups of three characters and the terminator take 13 bytes of the buffer.
    char b[16];
    snprintf(b, sizeof(b), "%02x %02x %02x %02x ", value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
             value & 0xFF);
    return b;
}

// A protocol port page of this phy count with 48-byte descriptors of these counters.
std::string sasPage(int phyCount, const std::vector<std::vector<uint32_t>>& phys) {
    // The phy count in the header is independent of the descriptors that follow, so that a page
    // can claim more phys than it carries. It has to fit one byte, or the 12-byte header would be
    // malformed.
    char head[64];
    snprintf(head, sizeof(head), "18 00 00 00 00 01 03 00 06 00 00 %02x ", phyCount);
    std::string page = head;
    for (size_t i = 0; i < phys.size(); ++i) {
        // 0x2c is 44, the number of descriptor bytes after these four.
        page += "00 " + le(i, 1) + "00 2c ";
        // The zeroes put the counters at offset 32 of the descriptor. With four 4-byte counters it
        // comes to 4 + 28 + 16 = 48 bytes, so an inner list must hold exactly four values.
        for (int z = 0; z < 28; ++z)
            page += "00 ";
        for (uint32_t c : phys[i])
            page += be32(c);
    }
    return page;
}

// The pages cover two phys, one phy, none and a false count of 255. The value 0x80000000 must come
// out as 2147483648, which a signed 32-bit reading would turn negative.
TEST(PeripheryRun, SasPhyCountersWithTheLegendOnce) {
    Kelvane k;
    Json fixtures = Json::array({
        scsiFixture(23, kSasPortPage.c_str(), sasPage(2, {{1, 2, 3, 4}, {5, 6, 7, 0x80000000u}})),
        scsiFixture(24, kSasPortPage.c_str(), sasPage(1, {{9, 9, 9, 9}})),
        scsiFixture(25, kSasPortPage.c_str(), sasPage(0, {})),
        // Far more phys than the page holds: only the descriptors inside it are read.
        scsiFixture(26, kSasPortPage.c_str(),
                    sasPage(255, std::vector<std::vector<uint32_t>>(11, {1, 1, 1, 1}))),
    });
    // This drive takes slot 7 and is the one refusal of the run: it sets the exit code to 255, yet
    // the SAS drives before it keep their data.
    Json nvme = e2e::disk(27);
    nvme["interface"] = "NVMe";
    writeWorld(k, Json::array({e2e::disk(23), e2e::disk(24), e2e::disk(25), e2e::disk(26), nvme}), fixtures);
    auto r = k({"/c0/e252/s3-7", "show", "phyerrorcounters", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Show Phy Error Counters Failed.");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"], Json::parse(R"([{"Drive": "/c0/e252/s7",
        "Status": "Failure", "ErrCd": 255, "ErrMsg": "phy error counters is not supported for the device"}])"));
    EXPECT_EQ(rep["Response Data"]["/c0/e252/s3"], Json::parse(R"([
        {"Drive-ID": "/c0/e252/s3", "PhyNo": 0, "InvalDwdCnt": 1, "RungDispartyErrCnt": 2,
         "LosOfDwrdSynCnt": 3, "PhyResetPrbCnt": 4},
        {"Drive-ID": "/c0/e252/s3", "PhyNo": 1, "InvalDwdCnt": 5, "RungDispartyErrCnt": 6,
         "LosOfDwrdSynCnt": 7, "PhyResetPrbCnt": 2147483648}])"));
    // A drive without phys still has its key, with an empty array.
    EXPECT_EQ(rep["Response Data"]["/c0/e252/s5"], Json::array());
    // 12 + 10 x 48 bytes fit the 512 read; the eleventh descriptor would not.
    EXPECT_EQ(rep["Response Data"]["/c0/e252/s6"].size(), 10u);
    // Both drives have phys here, so a legend printed per drive would show up twice.
    auto text = k({"/c0/e252/s3,4", "show", "phyerrorcounters"});
    const std::string legend = "PhyNO-Phy Number |InvalDwdCnt-Invalid dword count |";
    size_t first = text.out.find(legend);
    ASSERT_NE(first, std::string::npos) << text.out;
    // Searching from one character past the first hit finds a second legend but not the same one
    // again.
    EXPECT_EQ(text.out.find(legend, first + 1), std::string::npos);
}

// A page with no phys is a success with nothing to explain, so the exit code is 0 and the legend
// is left out.
TEST(PeripheryRun, SasPageWithoutPhysHasNoLegend) {
    Kelvane k;
    writeWorld(k, Json::array({e2e::disk(25)}),
               Json::array({scsiFixture(25, kSasPortPage.c_str(), sasPage(0, {}))}));
    auto text = k({"/c0/e252/s5", "show", "phyerrorcounters"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out.find("PhyNO-Phy Number"), std::string::npos) << text.out;
}

TEST(PeripheryRun, SmartDumpOfSataDrivesOnly) {
    Kelvane k;
    writeWorld(k, Json::array({e2e::sataDisk(20), e2e::disk(21)}));
    auto r = k({"/c0/e252/s0", "show", "smart", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    Json rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Show Drive Smart Info Succeeded.");
    const std::string dump = rep["Response Data"]["Smart Data Info /c0/e252/s0"];
    // 512 bytes at three characters each, two digits and a space.
    EXPECT_EQ(dump.size(), 1536u);
    EXPECT_EQ(dump.substr(0, 9), "10 00 09 ");
    // Text: 32 lines of 16 bytes.
    auto text = k({"/c0/e252/s0", "show", "smart"});
    size_t at = text.out.find("Smart Data Info /c0/e252/s0 = \n");
    ASSERT_NE(at, std::string::npos) << text.out;
    int lines = 0;
    // Starts on the line after the heading and ends at the first blank line, so the count covers
    // the dump alone.
    for (size_t p = text.out.find('\n', at) + 1; p < text.out.size() && text.out[p] != '\n';
         p = text.out.find('\n', p) + 1) {
        // The trailing space of a line counts too: 16 bytes x 3 characters are 48.
        EXPECT_EQ(text.out.find('\n', p) - p, 48u);
        ++lines;
    }
    EXPECT_EQ(lines, 32);

    // The two wordings differ on purpose in the expectation: a lone refused drive gives "Smart
    // Information Failed", and a refusal next to a drive that was read gives "Smart Info Failed".
    struct Case {
        const char* drives;
        const char* description;
    } cases[] = {
        {"/c0/e252/s1", "Show Drive Smart Information Failed."},
        {"/c0/e252/s0,1", "Show Drive Smart Info Failed."},
    };
    for (const Case& c : cases) {
        r = k({c.drives, "show", "smart", "J"});
        EXPECT_EQ(r.exitCode, 255) << c.drives;
        rep = e2e::firstReply(r);
        EXPECT_EQ(rep["Command Status"]["Description"], c.description);
        // The refused row is searched for and not taken by index, since the second case asks for
        // another drive as well.
        bool refused = false;
        for (auto& row : rep["Command Status"]["Detailed Status"])
            refused = refused ||
                      (row["Drive"] == "/c0/e252/s1" &&
                       row["ErrMsg"] == "Command is supported for SATA drives only" && row["ErrCd"] == 255);
        EXPECT_TRUE(refused) << r.out;
        EXPECT_FALSE(rep["Response Data"].contains("Smart Data Info /c0/e252/s1"));
    }
}

// A RAID 5 of drives 20-22 whose second row lost its drive, and two spare candidates.
void writeMissingRowWorld(Kelvane& k) {
    Json drives = Json::array(
        {e2e::disk(20), e2e::disk(22), e2e::disk(23, "unconfiguredGood"), e2e::disk(24, "unconfiguredGood")});
    // Index 3 is drive 24 in slot 4, the candidate that the insert test expects to be refused.
    drives[3]["allowedOps"] = "00 00 00 00"; // the firmware allows it nothing
    // The null holds the place of row 1, so that drive 22 stays in row 2.
    Json arrays = Json::array({{{"ref", 0}, {"drives", Json::array({20, nullptr, 22})}}});
    // A RAID 5 of three drives stores two drives' worth of data, hence the factor 2.
    Json vd = e2e::vd(0, 5, 0, 2 * 16777216ull);
    vd["state"] = "degraded";
    e2e::writeSmallWorld(k, drives, arrays, Json::array({vd}));
}

// Counts the requests that would put a drive into a row; zero shows that a refusal came before
// anything was sent.
int replaceCalls(Kelvane& k) {
    int n = 0;
    for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
        n += line.value("opcode", "") == "0x02080200";
    return n;
}

// Against the valid request of s3 with group 0, array 0 and row 1, each case gets one thing wrong,
// so its message can have one cause. Row 2 exists but holds drive 22, which is why it is reported
// as not missing.
TEST(PeripheryRun, InsertChecksItsNumbersBeforeAnyDrive) {
    Kelvane k;
    writeMissingRowWorld(k);
    struct Case {
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {{"/c0/e252/s3,4", "insert", "dg=0", "array=0", "row=1"}, "Invalid Drive Count"},
        {{"/c0/e252/s3", "insert", "dg=1", "array=0", "row=1"}, "Invalid Drive Group number.\n"},
        {{"/c0/e252/s3", "insert", "dg=0", "array=1", "row=1"}, "Invalid Array number.\n"},
        {{"/c0/e252/s3", "insert", "dg=0", "array=0", "row=2"},
         "There is no drive missing in DG 0 Array 0 Row 2 \n"},
        {{"/c0/e252/s9", "insert", "dg=0", "array=0", "row=1"}, "No drive found!"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 255) << args[0];
        Json rep = e2e::firstReply(r);
        EXPECT_EQ(rep["Command Status"]["Status"], "Failure");
        EXPECT_EQ(rep["Command Status"]["Description"], c.description);
        // Checked inside the loop, so that a request sent by one case is reported with that case.
        EXPECT_EQ(replaceCalls(k), 0);
    }
}

TEST(PeripheryRun, InsertPutsTheDriveIntoTheMissingRow) {
    Kelvane k;
    writeMissingRowWorld(k);
    // The refused attempt comes first on the same world: row 1 must still be free for the second
    // drive, which shows that the refusal changed nothing.
    auto refused = k({"/c0/e252/s4", "insert", "dg=0", "array=0", "row=1", "J"});
    EXPECT_EQ(refused.exitCode, 255);
    Json rep = e2e::firstReply(refused);
    EXPECT_EQ(rep["Command Status"]["Description"], "Insert Drive Failed.");
    EXPECT_EQ(rep["Command Status"]["Detailed Status"], Json::parse(R"([{"Drive": "/c0/e252/s4",
        "Status": "Failure", "ErrCd": 255, "ErrMsg": "Operation not allowed."}])"));
    EXPECT_EQ(replaceCalls(k), 0);

    auto r = k({"/c0/e252/s3", "insert", "dg=0", "array=0", "row=1", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    rep = e2e::firstReply(r);
    EXPECT_EQ(rep["Command Status"]["Description"], "Insert Drive Succeeded.");
    std::vector<Json> sent;
    for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
        if (line.value("opcode", "") == "0x02080200")
            sent.push_back(line["mbox"]);
    // Exactly one request, although two commands ran: the refused one added none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 23);            // device id 23, sequence number 0
    // The array number is in the low 16 bits and the row in the high 16, so the word is 65536.
    EXPECT_EQ(sent[0][1], 0 | (1 << 16)); // array 0, row 1
    // The world is read back after the run, and drive 23 stands where the null was, with its
    // neighbours unmoved.
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["arrays"][0]["drives"], Json::parse("[20, 23, 22]"));
}

} // namespace
