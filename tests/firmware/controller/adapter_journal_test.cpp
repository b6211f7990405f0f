// The controller data object against the simulated controller: what reaches
// the firmware (the simulator's journal) and what the world keeps afterwards.
#include <gtest/gtest.h>
#include <string>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

// One controller, id 4 at array position 0. Fields that tests check for a change start at a value
// different from the one they write (rate 30 becomes 55 or 40, count 2 becomes 5), so a lost write
// shows. The raw entry puts A5 at offset 0x3E, a place no named property covers, to prove that a
// write-back carries bytes it does not understand.
const char kWorld[] = R"({
  "controllers": [
    {"id": 4,
     "pci": {"bus": 3, "device": 0, "function": 1, "slotNumber": 5},
     "driver": {"name": "halvorn_sas", "version": "7.719.04.00"},
     "properties": {"seqNum": 7, "rebuildRate": 30, "patrolReadRate": 20, "coercionMode": 2,
                    "spinDownTime": 30, "flags": ["smartCopyBack", "enableSnapDump"],
                    "raw": [{"offset": "0x3E", "hex": "a5"}]},
     "mfc": {"sasAddress": "0x5001D4B0C1E2F300", "writePolicy": 1,
             "mfgDate": {"year": 19, "month": 6, "day": 15}, "mfgSerialNumber": "SKA1928M0A"},
     "bios": {"bootTargetId": 0, "continueOnError": 1, "deviceExposure": 2},
     "settings": {"personality": {"current": 9}, "snapdump": {"count": 2, "delayBeforeOcr": 15}},
     "info": {"productName": "VEK Halvorn 9560-16i", "serialNo": "SKA1928M0A", "packageVersion": "52.26.0-5179",
              "ldPresentCount": 2, "currentFwTime": 795259800, "adapterOperations3.supportPersonalityChange": 1,
              "imageComponent": [{"name": "APP ", "version": "5.260.02-3958"}, {"name": "BIOS", "version": "7.26"}],
              "pendingImageComponent": [{"name": "APP ", "version": "5.270.00-4000"}],
              "flags": ["adapterOperations4.supportPciSlotNumber", "hwPresent.alarm"]}}
  ]
})";

// Each test gets its own fixture object, so it starts from a freshly written world. A test drives
// the controller object only through harness steps, then judges it from three sides: the printed
// output, the commands in the journal, and the world as it stands afterwards.
class AdapterJournal : public ::testing::Test {
protected:
    // A test that needs another world writes it again before its first harness call, as the
    // short-answer test does.
    void SetUp() override { ws.writeWorld(kWorld); }
    // The steps become the harness's arguments. Each "new" adds an object, and the number after a
    // later step picks one by order of creation, so "1" is the object of the second "new".
    simtest::RunResult harness(const std::vector<std::string>& steps) {
        return ws.run(ADAPTER_HARNESS, steps);
    }
    // Keeps the journal's order, so index 0 is the first command sent with that opcode. Opcodes
    // are compared as text: the caller must spell them as the journal does, with 0x and eight
    // digits. A line without an opcode gives "" and is passed over.
    std::vector<Json> dcmds(const std::string& opcode) {
        std::vector<Json> lines;
        for (const Json& line : ws.journal("QV_DCMD_PASSTHRU")) {
            if (line.value("opcode", "") == opcode)
                lines.push_back(line);
        }
        return lines;
    }
    // Returns the rest of the line after the first "label ", wherever that text stands in the
    // output, so the label must not occur earlier inside another word. A missing label gives an
    // empty string, and a last line without a newline is taken to its end because substr cuts an
    // overlong count.
    static std::string after(const std::string& out, const std::string& label) {
        size_t at = out.find(label + " ");
        if (at == std::string::npos)
            return "";
        size_t start = at + label.size() + 1;
        return out.substr(start, out.find('\n', start) - start);
    }
    // Turns a hex dump into bytes whatever separates the digits. The text must carry no 0x prefix,
    // since its 0 would count as a digit and shift all pairs. An odd last digit is dropped: "none"
    // holds the single hex digit e and gives no bytes, so the size checks in the tests catch it.
    static std::vector<uint8_t> bytes(const std::string& hex) {
        std::vector<uint8_t> out;
        std::string digits;
        for (char c : hex) {
            // The cast matters because isxdigit is undefined for a negative char.
            if (isxdigit(static_cast<unsigned char>(c)))
                digits += c;
        }
        for (size_t i = 0; i + 1 < digits.size(); i += 2)
            out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
        return out;
    }
    simtest::SimWorkspace ws;
};

TEST_F(AdapterJournal, TwoGettersOfOneRecordSendOneRead) {
    simtest::RunResult r = harness({"new", "get", "0", "rate", "get", "0", "patrol", "get", "0", "seq"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("get rate status=0x0 value=30\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("get patrol status=0x0 value=20\n"), std::string::npos);
    EXPECT_NE(r.out.find("get seq status=0x0 value=7\n"), std::string::npos);
    std::vector<Json> reads = dcmds("0x01020100");
    // Three getters and one read: the second and third are served from the record the first one
    // loaded.
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0]["length"], 64);
    EXPECT_EQ(reads[0]["delivered"], 64);
}

// The "prop" step dumps the record after "begin" has loaded it and before "set" changes it, which
// gives the test the exact bytes to compare the write with.
TEST_F(AdapterJournal, ASetterSendsOneWriteOfTheReadRecordWithOnlyItsFieldChanged) {
    simtest::RunResult r =
        harness({"new", "begin", "0", "prop", "0", "set", "0", "rate", "55", "end", "0", "end", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both "end" steps succeed, but the journal below holds one write: the second finds nothing
    // left to send.
    EXPECT_NE(r.out.find("set rate status=0x0\nend status=0x0\nend status=0x0\n"), std::string::npos)
        << r.out;
    std::vector<uint8_t> read = bytes(after(r.out, "prop"));
    ASSERT_EQ(read.size(), 64u);
    std::vector<Json> writes = dcmds("0x01020200");
    ASSERT_EQ(writes.size(), 1u);
    std::vector<uint8_t> written = bytes(writes[0].value("data", ""));
    ASSERT_EQ(written.size(), 64u);
    std::vector<uint8_t> expected = read;
    // Byte 8 is the rebuild rate, 30 in the world. Comparing all 64 bytes proves that nothing else
    // moved, including the sequence number, which must go back as it was read.
    expected[8] = 55;
    EXPECT_EQ(written, expected);
    EXPECT_EQ(read[0x3E], 0xA5); // a byte no field names travels unchanged

    // The world keeps the change, and the next run reads it.
    Json properties = ws.worldJson()["controllers"][0]["properties"];
    EXPECT_EQ(properties["rebuildRate"], 55);
    // The controller side advances the number from 7 to 8 when it accepts a write. The object sent
    // 7.
    EXPECT_EQ(properties["seqNum"], 8);
    r = harness({"new", "get", "0", "rate", "prop", "0"});
    EXPECT_NE(r.out.find("get rate status=0x0 value=55\n"), std::string::npos) << r.out;
    std::vector<uint8_t> again = bytes(after(r.out, "prop"));
    expected[0] = 8; // the sequence number advanced
    EXPECT_EQ(again, expected);
}

// Both objects hold sequence number 7. Object 0 writes with 7 and the world moves on to 8, so
// object 1's write, still carrying 7, no longer matches and gets status 0xd.
TEST_F(AdapterJournal, AStaleWriteIsRefusedAndChangesNothing) {
    // Two objects read the same record; the second write carries the old sequence number.
    simtest::RunResult r = harness({"new",  "new", "get", "0", "rate", "get", "1",      "rate", "set", "0",
                                    "rate", "40",  "end", "0", "set",  "1",   "patrol", "90",   "end", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Setting patrol succeeds because a setter changes only the object's own copy. The refusal can
    // first show at "end", when the record is sent.
    EXPECT_NE(r.out.find("end status=0x0\nset patrol status=0x0\nend status=0xd\n"), std::string::npos)
        << r.out;
    Json properties = ws.worldJson()["controllers"][0]["properties"];
    EXPECT_EQ(properties["rebuildRate"], 40);
    // The refused write must not get through in part: patrol stays at 20 instead of 90, and the
    // rate of 40 from the first write survives although object 1 still held 30.
    EXPECT_EQ(properties["patrolReadRate"], 20);
    // The journal also lists the refused write, so this counts attempts and not successes.
    EXPECT_EQ(dcmds("0x01020200").size(), 2u);
}

// Two fields are changed between one "biosbegin" and one "biosend", and both must travel in a
// single write with a checksum that covers them.
TEST_F(AdapterJournal, ABiosWriteSumsToZeroAndTheNextRunSeesIt) {
    simtest::RunResult r = harness(
        {"new", "biosbegin", "0", "set", "0", "exposure", "6", "set", "0", "soe", "1", "biosend", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("biosend status=0x0\n"), std::string::npos) << r.out;
    std::vector<Json> writes = dcmds("0x010C0200");
    ASSERT_EQ(writes.size(), 1u);
    std::vector<uint8_t> written = bytes(writes[0].value("data", ""));
    ASSERT_EQ(written.size(), 64u);
    unsigned sum = 0;
    for (uint8_t byte : written)
        sum += byte;
    // The bytes are added in a wide integer and reduced here, so the check is that the whole
    // record, checksum included, sums to 0 modulo 256.
    EXPECT_EQ(sum % 256, 0u);
    Json bios = ws.worldJson()["controllers"][0]["bios"];
    EXPECT_EQ(bios["deviceExposure"], 6);
    // The harness field "soe" has the opposite sense to the world's continueOnError: setting it to
    // 1 turns the stored 1 into 0.
    EXPECT_EQ(bios["continueOnError"], 0);
    r = harness({"new", "get", "0", "exposure"});
    EXPECT_NE(r.out.find("get exposure status=0x0 value=6\n"), std::string::npos) << r.out;
}

TEST_F(AdapterJournal, AShortAnswerFailsTheGetterAndTheNextCallReadsAgain) {
    std::string world = kWorld;
    // The last closing brace belongs to the outermost object, so the text lands after the
    // controllers array as a second key. The fault hits only the first read of the opcode, which
    // leaves the second one whole.
    world.insert(world.rfind('}'), R"(, "faults": [{"opcode": "0x01020100", "call": 1, "shortData": 10}])");
    ws.writeWorld(world);
    simtest::RunResult r = harness({"new", "get", "0", "rate", "prop", "0", "get", "0", "rate"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The short answer is a failed read with the short-read status.
    EXPECT_NE(r.out.find("get rate status=0xfe value=0\nprop none\nget rate status=0x0 value=30\n"),
              std::string::npos)
        << r.out;
    std::vector<Json> reads = dcmds("0x01020100");
    // The two getters account for both reads. "prop" only shows what is held, prints "none" after
    // the failure, and sends no command of its own.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0]["delivered"], 10);
}

// The rows are matched as two unbroken blocks, so the order and spacing inside each block are part
// of the check, such as the two blanks before the SAS address and the trailing blank after the
// personalities.
TEST_F(AdapterJournal, BasicInformationRowsFromTheController) {
    simtest::RunResult r = harness({"new", "basic", "0", "versions", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("basic status=0x0\n"
                         "row Product Name = VEK Halvorn 9560-16i\n"
                         "row Serial Number = SKA1928M0A\n"
                         "row PCI Slot Number = 5\n"
                         "row SAS Address =  5001d4b0c1e2f300\n"
                         "row PCI Address = 00:03:00:01\n"),
              std::string::npos)
        << r.out;
    // The controller time counts seconds from the start of 2000: 795259800 + 946684800 =
    // 1741944600, which is 2025-03-14 09:30:00 UTC. The firmware version is that of the running
    // "APP " image and not the pending 5.270.00-4000.
    EXPECT_NE(r.out.find("row Mfg. Date = 06/15/19\n"
                         "row Controller Time = 03/14/2025 09:30:00\n"
                         "row FW Package Build = 52.26.0-5179\n"
                         "row FW Version = 5.260.02-3958\n"
                         "row BIOS Version = 7.26\n"
                         "row Driver Name = halvorn_sas\n"
                         "row Driver Version = 7.719.04.00\n"
                         "row Current Personality = RAID-Mode JBOD-Mode \n"
                         // The bus rows: this world's controller names no PCI ids or interfaces.
                         "row Vendor Id = 0\n"
                         "row Device Id = 0\n"
                         "row SubVendor Id = 0\n"
                         "row SubDevice Id = 0\n"
                         "row Host Interface = UNKNOWN\n"
                         "row Device Interface = UNKNOWN\n"
                         "row Bus Number = 3\n"
                         "row Device Number = 0\n"
                         "row Function Number = 1\n"),
              std::string::npos)
        << r.out;
    // The world lists one pending image component, hence pending=1.
    EXPECT_NE(r.out.find("versions status=0x0 pending=1\n"), std::string::npos) << r.out;
}

// This setting needs no begin and end steps around it: the one call sends its own write. The world
// starts with count 2 and delay 15, so both values must have moved.
TEST_F(AdapterJournal, DirectSettingsReachTheWorld) {
    simtest::RunResult r = harness({"new", "snapdump", "0", "5", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("snapdump status=0x0\n"), std::string::npos) << r.out;
    Json snapdump = ws.worldJson()["controllers"][0]["settings"]["snapdump"];
    EXPECT_EQ(snapdump["count"], 5);
    EXPECT_EQ(snapdump["delayBeforeOcr"], 60);
    std::vector<Json> writes = dcmds("0x01200200");
    ASSERT_EQ(writes.size(), 1u);
    // The count is the first byte of the data. at() throws on an empty record, so a write without
    // data fails the test instead of reading out of bounds.
    EXPECT_EQ(bytes(writes[0].value("data", "")).at(0), 5);
}

} // namespace
