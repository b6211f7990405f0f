// The drive detail display, the failure record, power-on hours, the partition
// scan, the error counters and the OEM check against the simulated controller.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/firmware/drive/DriveWorlds.h"
#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

// Each test writes a world describing the simulated controller and its drives, runs the harness
// against it, and then checks both the printed text and the journal of commands the run sent. The
// world must be written before run(), and the journal read before the next run(), because the
// counts cover one run.
class DriveDetail : public ::testing::Test {
protected:
    // Expects exit code 0 even in tests of failing commands: those failures are reported as a
    // status in the printed text. The output is returned also when the expectation fails, so the
    // later checks still run.
    std::string run(const std::vector<std::string>& args) {
        simtest::RunResult r = ws.run(DRIVE_HARNESS, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }
    // The CDBs of the SCSI pass-through commands of the last run.
    std::vector<std::string> cdbs() {
        std::vector<std::string> out;
        // value() with a default keeps a journal line without a CDB from throwing; it appears as
        // an empty string.
        for (Json& line : ws.journal("QV_SCSI_PASSTHRU"))
            out.push_back(line.value("cdb", ""));
        return out;
    }
    // Counts by leading text, so the length of the prefix sets how narrow the check is: "1d"
    // matches SEND DIAGNOSTIC in general, "1d 20 00 00 00 00" one exact form.
    size_t count(const std::string& prefix) {
        size_t n = 0;
        for (const std::string& cdb : cdbs())
            n += cdb.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    simtest::SimWorkspace ws;
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(DriveDetail, ThreeMembersInOrderAndTitlesWithoutEnclosureWhenDirect) {
    ws.writeWorld(drivetest::driveWorld());
    std::string out = run({"--groups", "0:8,9", "detail", "8"});
    // The order is checked on the raw text, by comparing positions, because parsing would hide
    // neither a wrong name nor a wrong place but would need more steps.
    size_t row = out.find("{\"Drive /c0/e252/s0\":[{\"EID:Slt\":\"252:0\"");
    size_t legend = out.find(",\"Legacy Message\":\"EID=Enclosure Device ID|Slt=Slot No.|");
    size_t detail = out.find(",\"Drive /c0/e252/s0 - Detailed Information\":{\"Drive /c0/e252/s0 State\":{");
    // Asserted before the positions are compared: npos is the largest value, so a missing last
    // part would otherwise pass as "comes later".
    ASSERT_NE(row, std::string::npos) << out;
    ASSERT_NE(legend, std::string::npos) << out;
    ASSERT_NE(detail, std::string::npos) << out;
    EXPECT_LT(row, legend);
    EXPECT_LT(legend, detail);
    size_t attributes = out.find("\"Drive /c0/e252/s0 Device attributes\":{\"SN\":");
    // The position text depends on the --groups argument, which puts device 8 first in drive group
    // 0.
    size_t policies = out.find(
        "\"Drive /c0/e252/s0 Policies/Settings\":{\"Drive position\":\"DriveGroup:0, Span:0, Row:0\"");
    size_t inquiry = out.find("\"Inquiry Data\":\"00 00 ");
    ASSERT_NE(attributes, std::string::npos) << out;
    ASSERT_NE(policies, std::string::npos) << out;
    ASSERT_NE(inquiry, std::string::npos) << out;
    EXPECT_LT(detail, attributes);
    EXPECT_LT(attributes, policies);
    EXPECT_LT(policies, inquiry);

    // The SATA drive in slot 3: the three members, and the identify words as
    // the inquiry dump.
    out = run({"detail", "10"});
    // The two comparisons below, together with the final check against npos, prove that the three
    // members are present and in order.
    size_t members[] = {out.find("{\"Drive /c0/e252/s3\":["), out.find(",\"Legacy Message\":"),
                        out.find(",\"Drive /c0/e252/s3 - Detailed Information\":{")};
    ASSERT_NE(members[0], std::string::npos) << out;
    EXPECT_LT(members[0], members[1]);
    EXPECT_LT(members[1], members[2]);
    EXPECT_NE(members[2], std::string::npos) << out;
    EXPECT_TRUE(has(out, "\"Model Number\":\"QUILLON QT480E\"")) << out;
    EXPECT_TRUE(has(out, "\"NCQ setting\":")) << out;
    // The firmware text keeps its padding to 8 characters, as it stands in the identify data.
    EXPECT_TRUE(has(out, "\"Firmware Revision\":\"T1R5    \"")) << out;

    // Device 11 has no enclosure, so its titles go straight from controller to slot.
    out = run({"detail", "11"});
    EXPECT_TRUE(has(out, "{\"Drive /c0/s5\":[")) << out;
    EXPECT_TRUE(has(out, "\"Drive /c0/s5 - Detailed Information\":{\"Drive /c0/s5 State\":")) << out;
    EXPECT_TRUE(has(out, "\"Drive /c0/s5 Policies/Settings\":")) << out;
    // Searches the whole output, so an enclosure part left in a single title is enough to fail.
    EXPECT_FALSE(has(out, "/e")) << out;
}

TEST_F(DriveDetail, RowsOfASasDrive) {
    ws.writeWorld(drivetest::driveWorld());
    std::string out = run({"--groups", "0:8,9", "detail", "8"});
    // Most fragments span several neighbouring members, so they fix the order of the rows as well
    // as their values. Padding matters too: manufacturer and model keep their 8 and 16 characters,
    // while the serial number is shown without trailing spaces. 30 C gives 30 * 9 / 5 + 32 = 86 F.
    const char* const rows[] = {
        "\"Shield Counter\":0,\"Media Error Count\":0,\"Other Error Count\":0,"
        "\"Drive Temperature\":\" 30C (86.00 F)\",\"Predictive Failure Count\":0,"
        "\"S.M.A.R.T alert flagged by drive\":\"No\"",
        "\"SN\":\"V3K0A81Q\",\"Manufacturer Id\":\"VARTEK  \",\"Model Number\":\"VK1200S12E      \"",
        "\"Raw size\":\"1.090 TB [0x8bba0cb0 Sectors]\"",
        "\"Logical Sector Size\":\"512B\",\"Physical Sector Size\":\"512B\"",
        "\"Firmware Revision\":\"A104\"",
        "\"Sequence Number\":0,\"Commissioned Spare\":\"No\",\"Emergency Spare\":\"No\"",
        "\"Successful diagnostics completion on\":\"N/A\"",
        "\"Sanitize Support\":\"Not supported\"",
        "\"Port Information\":[{\"Port\":0,\"Status\":\"Active\",\"Linkspeed\":",
        "\"SAS address\":\"0x5001d4b000a1c001\"}]",
    };
    for (const char* r : rows)
        EXPECT_TRUE(has(out, r)) << r << "\n" << out;
    // A SAS drive has no NCQ row.
    EXPECT_FALSE(has(out, "NCQ setting")) << out;
}

TEST_F(DriveDetail, TemperatureFromTheRecordOrTheLogPage) {
    // The extra text starts with a comma because it continues the list of drives in the world.
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 27, "enclosure": 252, "slot": 2, "interface": "SAS", "temperature": 40})"));
    // The controller reports drive temperatures: the record's value, no log page.
    EXPECT_TRUE(has(run({"detail", "27"}), "\"Drive Temperature\":\" 40C (104.00 F)\""));
    // The printed text is the same on both paths, so the journal is what tells them apart.
    EXPECT_EQ(count("4d 00 4d"), 0u);
    // It does not: the temperature log page.
    EXPECT_TRUE(has(run({"--cap", "pdTemp=0", "detail", "27"}), "\"Drive Temperature\":\" 40C (104.00 F)\""));
    // LOG SENSE with 0x4d in the page byte: 0x40 asks for current values and 0x0d is the
    // temperature page. The allocation length is 0x20, 32 bytes.
    EXPECT_EQ(count("4d 00 4d 00 00 00 00 00 20 00"), 1u);
}

TEST_F(DriveDetail, OemEditionWording) {
    ws.writeWorld(drivetest::driveWorld());
    // Device 11 is the directly attached one, which the missing connector row below relies on.
    std::string out = run({"--oem", "detail", "11"});
    EXPECT_TRUE(
        has(out, "\"Legacy Message\":\"EID=Enclosure Device ID|Slt=Drive Bay No|DID=Device ID|DG=Arrays\n"))
        << out;
    EXPECT_TRUE(has(out, "\"Data Integrity Eligible\":\"No\"")) << out;
    // A directly attached drive has no enclosure record: no connector row.
    EXPECT_FALSE(has(out, "Connector Name")) << out;
    // The edition renames the row, so the usual name must be gone and not merely joined by the new
    // one.
    EXPECT_FALSE(has(out, "\"PI Eligible\"")) << out;
}

TEST_F(DriveDetail, FailingStepsLeaveTheObjectEmpty) {
    // Both cases end with a nonzero status and an empty object: a caller gets no half-built
    // sections, even when the failure comes late.
    ws.writeWorld(drivetest::driveWorld());
    // The unmap-support query fails after the first sections were built.
    EXPECT_TRUE(has(run({"--cap", "unmapVdStatus=4", "detail", "8"}), "detail status=4 {}\n"));
    // A device that does not exist.
    EXPECT_TRUE(has(run({"detail", "99"}), "detail status=12 {}\n"));
}

TEST_F(DriveDetail, TapeDriveHasItsOwnLayout) {
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 16, "enclosure": 252, "slot": 7, "interface": "SAS", "deviceType": 1, "vendor": "TAPE",
       "model": "LTO", "serial": "T0001", "firmware": "B2", "state": "unconfiguredGood"})"));
    // The tape drive prints its object directly after the status, with a single title and no
    // legend.
    std::string out = run({"detail", "16"});
    EXPECT_TRUE(has(out, "detail status=0 {\"Tape Drive /c0/e252/s7\":{\"Device Id\":16,\"Slot No\":7,"
                         "\"SCSI Device Type\":\"Tape\",\"SAS address\":"))
        << out;
    EXPECT_TRUE(
        has(out, "\"Manufacturer Id\":\"TAPE    \",\"Model Number\":\"LTO             \",\"SN\":\"T0001\""))
        << out;
    EXPECT_TRUE(has(out, "\"State\":\"UGood\",\"Inquiry Data\":")) << out;
    EXPECT_FALSE(has(out, "Legacy Message")) << out;
}

TEST_F(DriveDetail, FailureRecordIsReadAnewEachTime) {
    // Offsets in this string count hexadecimal digits, two per byte: digit 6 is byte 3 and digit
    // 20 is byte 10. Just the first 512 digits, 256 bytes, go into the world.
    std::string record(256 * 3, '0');
    // Record version 2, flags 0x05, controller firmware a.1.0.1f.
    record.replace(0, 2, "02");
    record.replace(6, 2, "05");
    record.replace(20, 8, "0a01001f");
    // The drive has no enclosure and a single extra field, the record as hexadecimal text.
    ws.writeWorld(
        drivetest::driveWorld(",{\"deviceId\": 20, \"enclosure\": null, \"slot\": 9, \"interface\": "
                              "\"SAS\", \"failureRecord\": \"" +
                              std::string(record.begin(), record.begin() + 512) + "\"}"));
    // Both requests go into one run, so that one journal covers them and a cached first answer
    // would show up as a missing second read.
    std::string out = run({"failure", "20", "failure", "20"});
    EXPECT_TRUE(has(out,
                    "failure status=0 {\"Quadrel Basic Info:\":{\"Record Version\":2,"
                    "\"Quadrel FW version\":0},\"Controller Info:\":{\"Ctrl Type\":0,\"Drive Failure\":1,"
                    "\"Drive Predictive Failure\":0,\"Drive Install\":1,"
                    "\"Controller Firmware Version\":\"a.1.0.1f\""))
        << out;
    EXPECT_TRUE(has(out, "\"Board Name\":\"N/A\"")) << out;
    size_t reads = 0;
    for (Json& line : ws.journal("QV_DCMD_PASSTHRU"))
        reads += line.value("opcode", "") == "0x02020300";
    // Two requests, two reads: the record is not kept between calls.
    EXPECT_EQ(reads, 2u);
    EXPECT_TRUE(has(run({"failure", "99"}), "failure status=12 {}\n"));
}

TEST_F(DriveDetail, PowerOnHoursAfterTheSelfTest) {
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 21, "enclosure": 252, "slot": 2, "interface": "SAS", "powerOnHours": 256,
       "selfTest": {"polls": 2}},
      {"deviceId": 22, "enclosure": 252, "slot": 7, "interface": "SAS", "selfTest": {"result": "failed"}})"));
    // Set before the run so that the test does not really wait; the sleeps are still journaled and
    // can be counted.
    ws.skipSleeps();
    // A SAS drive that reports the test in progress twice: two waits of 3 seconds.
    std::string out = run({"poh", "21", "0"});
    EXPECT_TRUE(has(out, "poh status=0 hours=256 message=[-]\n")) << out;
    // SEND DIAGNOSTIC with self-test code 1 in the top three bits of the second byte, the short
    // background test.
    EXPECT_EQ(count("1d 20 00 00 00 00"), 1u);
    // REQUEST SENSE is sent once more than there are waits: two answers say "in progress", the
    // third ends the loop.
    EXPECT_EQ(count("03 00 00 00 14 00"), 3u);
    // The hours come from log page 0x10, read once after the test has ended, in the 32 bytes that
    // hold the first result.
    EXPECT_EQ(count("4d 00 10 00 00 00 00 00 20 00"), 1u);
    std::vector<Json> sleeps = ws.journal("sleep");
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0]["seconds"], 3);

    // Skipping the test: no SEND DIAGNOSTIC, no REQUEST SENSE; SATA: attribute 9.
    out = run({"poh", "10", "1"});
    EXPECT_TRUE(has(out, "poh status=0 hours=1200 message=[-]\n")) << out;
    EXPECT_EQ(count("1d"), 0u);
    EXPECT_EQ(count("03"), 0u);

    // Failing runs print 57005 as hours, so the number means something only with status 0.
    EXPECT_TRUE(
        has(run({"poh", "22", "0"}), "poh status=-1 hours=57005 message=[Self test failed on the drive]\n"));
    // NVMe: the self-test is still sent, then the drive is not supported.
    out = run({"poh", "15", "0"});
    EXPECT_TRUE(has(out, "poh status=-1 hours=57005 message=[Un-supported drive]\n")) << out;
    // The refusal comes after the self-test command, so the command is counted even though no
    // hours are read.
    EXPECT_EQ(count("1d 20"), 1u);
}

// Builds a block of zeros as hexadecimal text and overwrites parts of it. Offsets are in bytes and
// doubled here: {510, "55aa"} replaces digits 1020 to 1023. The given digits must fit in the
// block, or the text would grow past its size.
std::string blockHex(size_t size, const std::vector<std::pair<size_t, std::string>>& bytes) {
    std::string hex(size * 2, '0');
    for (const auto& b : bytes)
        hex.replace(b.first * 2, b.second.size(), b.second);
    return hex;
}

TEST_F(DriveDetail, PartitionScanReadsTheDrivesBlocks) {
    // Drive 23: an MBR with an active entry; drive 24 blank; drive 25 a GPT
    // with an EFI system partition at entry 0 and 128 entries.
    std::string mbr =
        blockHex(512, {{446, "80"}, {450, "07"}, {454, "00080000"}, {458, "00100000"}, {510, "55aa"}});
    // Numbers are written least significant byte first: "01000000" is first sector 1.
    std::string protective =
        blockHex(512, {{446, "00"}, {450, "ee"}, {454, "01000000"}, {458, "ffffffff"}, {510, "55aa"}});
    // The signature at 0, entry LBA 2 at offset 72, and 128 entries (0x80) at offset 80.
    std::string header = blockHex(512, {{0, "4546492050415254"}, {72, "0200000000000000"}, {80, "80000000"}});
    // The entry covers LBA 2048 ("0008") to 4095 ("ff0f").
    std::string entry = blockHex(
        512, {{0, "28732ac11ff8d211ba4b00a0c93ec93b"}, {32, "0008000000000000"}, {40, "ff0f000000000000"}});
    ws.writeWorld(drivetest::driveWorld(
        ",{\"deviceId\": 23, \"enclosure\": null, \"slot\": 1, \"interface\": \"SAS\", \"sectors\": 1048576, "
        "\"blocks\": [{\"lba\": 0, \"hex\": \"" +
        mbr +
        "\"}]},"
        "{\"deviceId\": 24, \"enclosure\": null, \"slot\": 2, \"interface\": \"SAS\", \"sectors\": 1048576},"
        "{\"deviceId\": 25, \"enclosure\": null, \"slot\": 3, \"interface\": \"SAS\", \"sectors\": 1048576, "
        "\"blocks\": [{\"lba\": 0, \"hex\": \"" +
        protective + "\"}, {\"lba\": 1, \"hex\": \"" + header + "\"}, {\"lba\": 2, \"hex\": \"" + entry +
        "\"}]}"));
    EXPECT_TRUE(has(run({"partitions", "23"}), "partitions found=1\n"));
    // The active entry in sector 0 decides the answer, so one read is enough. The blank drive also
    // stops there, since nothing points to a GPT.
    EXPECT_EQ(count("28 00"), 1u);
    EXPECT_TRUE(has(run({"partitions", "24"}), "partitions found=0\n"));
    EXPECT_EQ(count("28 00"), 1u);
    EXPECT_TRUE(has(run({"partitions", "25"}), "partitions found=1\n"));
    // Sector 0, sector 1, then 32 entry sectors one by one from LBA 2.
    std::vector<std::string> reads;
    // Filters by opcode 28, READ(10), so that other commands of the run do not shift the indexes
    // below.
    for (const std::string& cdb : cdbs())
        if (cdb.compare(0, 2, "28") == 0)
            reads.push_back(cdb);
    // 1 for the MBR, 1 for the GPT header and 32 for the entries.
    ASSERT_EQ(reads.size(), 34u);
    // Bytes 2 to 5 are the LBA, most significant first, and the 01 near the end is the number of
    // blocks.
    EXPECT_EQ(reads[0], "28 00 00 00 00 00 00 00 01 00");
    EXPECT_EQ(reads[2], "28 00 00 00 00 02 00 00 01 00");
    // 0x21 is 33, the last of the 32 sectors that begin at LBA 2.
    EXPECT_EQ(reads[33], "28 00 00 00 00 21 00 00 01 00");
}

TEST_F(DriveDetail, ErrorCounters) {
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 7, "enclosure": 252, "slot": 2, "interface": "SAS", "errorStats": {"device": 5, "slot": 9},
       "linkErrors": {"invalidDwords": 3}})"));
    // SAS: the protocol port page with allocation 512 (02 00).
    std::string out = run({"counters", "7", "resetcounters", "7", "counters", "7"});
    // One read for each of the two counters requests; the reset between them is a LOG SELECT and
    // not a third read.
    EXPECT_EQ(count("4d 00 58 00 00 00 00 02 00 00"), 2u);
    EXPECT_EQ(count("4c 02 40"), 1u);
    // The buffer starts with page code 0x18 and length 0x38, so it holds the page from its header
    // on.
    EXPECT_TRUE(has(out, "counters status=0 buffer=1 18 00 00 38")) << out;
    // SATA: the PHY event counters log, and the same read with the reset feature.
    run({"counters", "10", "resetcounters", "10"});
    // ATA PASS-THROUGH (16) carrying command 0x2f, READ LOG EXT, for log 0x11. The reset differs
    // in one byte, the feature at offset 4, which is 01 instead of 00.
    EXPECT_EQ(count("85 08 0e 00 00 00 01 00 11 00 00 00 00 00 2f 00"), 1u);
    EXPECT_EQ(count("85 08 0e 00 01 00 01 00 11 00 00 00 00 00 2f 00"), 1u);
    // Performance-monitoring data: type 2 with 400 bytes, type 3 with 152.
    EXPECT_TRUE(
        has(run({"dpm", "7", "2", "dpm", "7", "3"}), "dpm status=0 first=00\ndpm status=0 first=00\n"));
    std::vector<uint32_t> lengths;
    for (Json& line : ws.journal("QV_DCMD_PASSTHRU"))
        if (line.value("opcode", "") == "0x0A020000")
            lengths.push_back(line.value("length", 0u));
    // Compared as a list, so the order and the number of requests count too.
    EXPECT_EQ(lengths, (std::vector<uint32_t>{400, 152}));
    // NVMe: -1, nothing sent.
    out = run({"counters", "15"});
    EXPECT_TRUE(has(out, "counters status=-1 buffer=0\n")) << out;
    // Covers the SCSI pass-through commands, the way the other drives were asked.
    EXPECT_TRUE(cdbs().empty());
    // Firmware statistics: counter index 7 by device, index 2 by slot.
    out = run({"physerr", "7", "resetphy", "7", "0", "resetphy", "7", "1", "physerr", "7"});
    EXPECT_TRUE(has(out, "physerr status=0 device=5 slot=9\nresetphy status=0\nresetphy status=0\n"
                         "physerr status=0 device=0 slot=9\n"))
        << out;
    size_t stats = 0;
    for (Json& line : ws.journal("QV_DCMD_PASSTHRU"))
        stats += line.value("opcode", "") == "0x02020200";
    // Each physerr asks twice, by device and by slot, which makes 4; the reset with selector 1
    // adds 1.
    EXPECT_EQ(stats, 5u); // selector 0 sends nothing
}

TEST_F(DriveDetail, OemDriveCheck) {
    ws.writeWorld(drivetest::driveWorld(R"(,
      {"deviceId": 26, "enclosure": 252, "slot": 2, "interface": "SAS", "vendor": "MORVAT", "model": "MV1200"})"));
    // The result follows the vendor given in the world, here MORVAT.
    EXPECT_TRUE(has(run({"oem", "26"}), "oem status=0 result=1"));
    std::string out = run({"oem", "8"});
    EXPECT_TRUE(has(out, "oem status=0 result=0 fru=[]\n")) << out;
    // For a drive of another vendor one command settles the answer; no further pages are read.
    EXPECT_EQ(cdbs().size(), 1u);
    // A SATA drive takes the identify path: no INQUIRY.
    run({"oem", "10"});
    EXPECT_EQ(count("12 00 00 00 ff 00"), 0u);
}

TEST_F(DriveDetail, OemEnclosureCheck) {
    // An OEM enclosure: standard INQUIRY, then VPD pages 0x01 and 0xC3.
    std::string page01 = "0d 01 00 1c 00 41 42 43 46 52 55 50 41 52 54 31 00 00 00 00 00 00 00 00 00 00 "
                         "45 53 4d 30 30 37";
    // The fourth byte is the length of what follows the 4-byte header, 8 here and 0x1c, or 28, in
    // page 0x01. It has to be changed along with the bytes.
    std::string pageC3 = "0d c3 00 08 00 00 00 00 5a 4f 4e 31";
    std::string world = drivetest::driveWorld();
    // The enclosure is changed by editing the world's text. 35 is the exact length of the searched
    // text, so both must change together; if the text is not found, replace() throws and the test
    // fails.
    size_t at = world.find("\"vendor\": \"VEK\", \"product\": \"HVBP8\"");
    world.replace(at, 35,
                  "\"vendor\": \"MVENCL\", \"product\": \"MV-JBOD12\", \"serial\": \"ENC00042\", "
                  "\"vpdPages\": {\"01\": \"" +
                      page01 + "\", \"c3\": \"" + pageC3 + "\"}");
    ws.writeWorld(world);
    std::string out = run({"oemencl", "252"});
    EXPECT_TRUE(has(out, "oemencl status=0 result=1 serial=[ENC00042] fru=[FRUPART1] esm=[ESM007]\n")) << out;
    // One standard INQUIRY and one for each of the two VPD pages.
    EXPECT_EQ(cdbs().size(), 3u);

    // Without page 0x01 (a check condition, nothing delivered) the answer
    // stays 0 and the zoning page is not asked for.
    world.replace(world.find("\"01\": "), 5, "\"02\": ");
    ws.writeWorld(world);
    out = run({"oemencl", "252"});
    EXPECT_TRUE(has(out, "oemencl status=-1 result=0")) << out;
    EXPECT_EQ(count("12 01 01 00 ff 00"), 1u);
    EXPECT_EQ(count("12 01 c3"), 0u);

    // Another enclosure: its serial from page 0x80.
    ws.writeWorld(drivetest::driveWorld());
    EXPECT_TRUE(has(run({"oemencl", "252"}), "oemencl status=0 result=0 serial=[] fru=[] esm=[]\n"));
    // The page is asked for once with 0x1c, 28 bytes, although the serial comes out empty.
    EXPECT_EQ(count("12 01 80 00 1c 00"), 1u);
}

TEST_F(DriveDetail, ExpanderPhyErrorLog) {
    std::string world = drivetest::driveWorld();
    // Gives the expander an address and error counts for phy 3. 14 is the exact length of the
    // searched text, which the new text repeats at its start.
    world.replace(world.find("\"position\": 1,"), 14,
                  "\"position\": 1, \"sasAddress\": \"0x5001D4B000A1C0FF\", "
                  "\"phyErrors\": [{\"phy\": 3, \"invalidDwords\": 7, \"phyResets\": 2}],");
    ws.writeWorld(world);
    // The arguments are the device, the expander's SAS address, which must match the one in the
    // world, and the phy.
    std::string out = run({"enclerr", "8", "0x5001D4B000A1C0FF", "3"});
    // REPORT PHY ERROR LOG response: function 0x11, phy 3, the invalid dword
    // count 7 and the reset count 2 (big-endian).
    EXPECT_TRUE(has(out, "enclerr status=0 41 11 00 06 00 00 00 00 00 03 00 00 00 00 00 07 00 00 00 00 "
                         "00 00 00 00 00 00 00 02\n"))
        << out;
}

} // namespace
