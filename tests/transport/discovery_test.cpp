// Discovery and transport end to end: the harness process loads the simulated
// library from its working folder, discovers, and sends commands; the tests
// check its output, the debug log and the simulator's journal.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

// The ids 7, 2 and 5 are out of order on purpose, so a mix-up of discovery index and controller id
// shows at once. Only the first controller has PCI data, a driver and drives: SAS drive 8, SATA
// drive 10 and NVMe drive 12, which the pass-through tests address. The text is not valid JSON
// until world() has replaced the word FAULTS.
const char kThreeControllers[] = R"({
  "controllers": [
    {"id": 7, "pci": {"vendorId": "0x1D4B", "deviceId": "0x17", "bus": 3, "device": 1, "function": 2},
     "driver": {"name": "halvorn_sas", "version": "7.719.04.00"},
     "info": {"productName": "Alpha 16i"},
     "drives": [
       {"deviceId": 8, "interface": "SAS", "medium": "HDD", "vendor": "VARTEK", "model": "VK1200S12E",
        "serial": "V3K0A81Q", "firmware": "A104", "sectors": 2344225968, "wwn": "0x5001D4B000A1C000"},
       {"deviceId": 10, "interface": "SATA", "medium": "HDD", "vendor": "ATA", "model": "NORDAX ND4000NM",
        "serial": "ZN40XK2P", "firmware": "NM03", "sectors": 7814037168, "rpm": 7200},
       {"deviceId": 12, "interface": "NVMe", "medium": "SSD", "model": "QUILLON QN3200", "serial": "QN32B0418866",
        "firmware": "2.1.4Q", "sectors": 3125627568}
     ]},
    {"id": 2, "info": {"productName": "Beta 8i"}},
    {"id": 5, "info": {"productName": "Gamma 8i"}}
  ],
  "faults": FAULTS
})";

// Puts a JSON array of faults in place of the 6 letters of FAULTS; the default is an empty array.
// The argument goes in as it stands, so it has to be valid JSON itself.
std::string world(const std::string& faults = "[]") {
    std::string text = kThreeControllers;
    text.replace(text.find("FAULTS"), 6, faults);
    return text;
}

// The IT library starts only on the hypervisor; the simulated management
// library beside the harness answers for its simulated host.
class Discovery : public ::testing::Test {
protected:
    // The link has to be in the folder before the first harness run. A failed assertion here ends
    // the test before its body starts.
    void SetUp() override { ASSERT_TRUE(ws.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so")); }
    // Runs one harness process to its end. The steps are a flat list of words, each command
    // followed by its arguments, and an empty list still discovers and unloads. State held in the
    // process, such as kept records, does not pass from one call to the next.
    simtest::RunResult harness(const std::vector<std::string>& steps) {
        return ws.run(TRANSPORT_HARNESS, steps);
    }
    // A member of the fixture, so each test gets a workspace of its own, with its own world,
    // journal and log.
    simtest::SimWorkspace ws;
};

TEST_F(Discovery, ControllersInDiscoveryOrder) {
    ws.writeWorld(world());
    simtest::RunResult r = harness({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first number is the discovery index and ctrlId is the library's id: index 0 is
    // controller 7. Later steps and output lines use the index, the journal uses the id.
    EXPECT_EQ(r.out, "identities 3\n"
                     "id 0 lib=0 ctrlId=7\n"
                     "id 1 lib=0 ctrlId=2\n"
                     "id 2 lib=0 ctrlId=5\n"
                     "controller 0 type=7 name=VEK Sas Controller\n"
                     "controller 1 type=7 name=VEK Sas Controller\n"
                     "controller 2 type=7 name=VEK Sas Controller\n"
                     "c0 info status=0x0 product=Alpha 16i\n"
                     "c1 info status=0x0 product=Beta 8i\n"
                     "c2 info status=0x0 product=Gamma 8i\n"
                     "hba 15 exit=0x0\n"
                     "hba 16 exit=0x0\n"
                     "raid unload=0\n");
    std::vector<Json> calls = ws.journal();
    // One start, one list, three controller queries, three DCMDs and one exit make 9. An extra
    // call would shift the positions checked below.
    ASSERT_EQ(calls.size(), 9u);
    std::vector<std::string> names;
    for (const Json& call : calls)
        names.push_back(call["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"QV_INIT_LIB", "QV_GET_CTRL_LIST", "QV_GET_CTRL_INFO",
                                               "QV_GET_CTRL_INFO", "QV_GET_CTRL_INFO", "QV_DCMD_PASSTHRU",
                                               "QV_DCMD_PASSTHRU", "QV_DCMD_PASSTHRU", "QV_EXIT_LIB"}));
    EXPECT_EQ(calls[1]["dataSize"], 260);
    EXPECT_EQ(calls[2]["ctrl"], 7);
    EXPECT_EQ(calls[2]["dataSize"], 2384);
    // The DCMDs are calls 5 to 7, in discovery order, so call 6 belongs to the second controller,
    // whose id is 2.
    const Json& dcmd = calls[6];
    EXPECT_EQ(dcmd["ctrl"], 2);
    EXPECT_EQ(dcmd["opcode"], "0x01010000");
    EXPECT_EQ(dcmd["mbox"], Json::parse("[1, 0, 0]"));
    // Direction 2 brings data from the controller; 1 sends data to it.
    EXPECT_EQ(dcmd["dir"], 2);
    EXPECT_EQ(dcmd["length"], 2384);
    // The expected size depends on the build: it is 4 bytes larger where a pointer takes 8 bytes
    // instead of 4.
    EXPECT_EQ(dcmd["dataSize"], sizeof(void*) == 4 ? 32 : 36);
    EXPECT_EQ(dcmd["status"], 0);
    EXPECT_EQ(calls[8]["status"], 0);
}

TEST_F(Discovery, InvalidControllerIsSkippedTheOthersAnswer) {
    ws.writeWorld(world(R"([{"command": "QV_GET_CTRL_INFO", "controller": 2, "status": "0x800A"}])"));
    simtest::RunResult r = harness({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Status 0x800A has a text of its own; other codes are printed as numbers, as the next test
    // shows.
    EXPECT_EQ(r.err, "Invalid controller\n");
    // The failed controller keeps its place as index 1, so the third one is still c2 and not c1.
    // Only the two usable controllers are sent a DCMD.
    EXPECT_NE(r.out.find("controller 1 none\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c0 info status=0x0 product=Alpha 16i\n"), std::string::npos);
    EXPECT_NE(r.out.find("c2 info status=0x0 product=Gamma 8i\n"), std::string::npos);
    EXPECT_EQ(r.out.find("c1 info"), std::string::npos);
    EXPECT_EQ(ws.journal("QV_DCMD_PASSTHRU").size(), 2u);
}

TEST_F(Discovery, OtherControllerInfoFailurePrintsItsCode) {
    // The fault hits the last controller in the list, and the harness still ends with exit code 0.
    ws.writeWorld(world(R"([{"command": "QV_GET_CTRL_INFO", "controller": 5, "status": "0x1234"}])"));
    simtest::RunResult r = harness({});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x1234\n");
    EXPECT_NE(r.out.find("controller 2 none\n"), std::string::npos) << r.out;
}

TEST_F(Discovery, DebugLineOfEveryDcmd) {
    ws.writeWorld(world());
    // The settings have to be written before the run, since the harness is started afterwards.
    ws.writeSettings("DEBUGLEVEL=1\n");
    simtest::RunResult r = harness({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = ws.debugLog();
    // The log prints the opcode in hex without its leading zero, so 0x01010000 appears as 1010000.
    EXPECT_NE(log.find("PellixDp::Send_QmxFrame DCMD=1010000 mbox.w[0]=1 mbox.w[1]=0 mbox.w[2]=0"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("INFO      :"), std::string::npos); // level 3 lines stay out
}

TEST_F(Discovery, NoDebugLogWithoutSettings) {
    ws.writeWorld(world());
    harness({"info"});
    // The command is sent as in the test before; only the missing settings keep the log empty.
    EXPECT_EQ(ws.debugLog(), "");
}

TEST_F(Discovery, PassThroughStatusKeepsItsLow16Bits) {
    // The first fault names controller 7, so the DCMD of controller 2 still gives 0x0. The second
    // names no controller.
    ws.writeWorld(world(R"([{"command": "QV_DCMD_PASSTHRU", "controller": 7, "status": "0x12345"},
                            {"command": "QV_SCSI_PASSTHRU", "status": "0x12345"}])"));
    simtest::RunResult r = harness({"info", "dcdb", "0", "4", "8", "120000002400", "36", "2"});
    // 0x12345 loses everything above its low 16 bits and is reported as 0x2345.
    EXPECT_NE(r.out.find("c0 info status=0x2345"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c1 info status=0x0"), std::string::npos);
    EXPECT_NE(r.out.find("dcdb status=0x2345"), std::string::npos);
    std::vector<Json> dcmd = ws.journal("QV_DCMD_PASSTHRU");
    ASSERT_FALSE(dcmd.empty());
    // The journal holds the full status, so the upper bits are lost on the transport's side and
    // not in the simulator.
    EXPECT_EQ(dcmd[0]["status"], 0x12345);
    EXPECT_EQ(dcmd[0]["fault"], "fault 0");
}

TEST_F(Discovery, LibraryMissingOrUnsafeIsNotLoaded) {
    // Missing: the loader's text, no controllers.
    {
        // This workspace is made without the library, so the loader's own error text shows up in
        // the output.
        simtest::SimWorkspace bare(false);
        bare.writeWorld(world());
        simtest::RunResult r = bare.run(TRANSPORT_HARNESS, {});
        EXPECT_NE(r.out.find("./libpellix.so: cannot open shared object file"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("identities 0\n"), std::string::npos);
        // Unloading answers 0 even when no library was ever loaded.
        EXPECT_NE(r.out.find("raid unload=0\n"), std::string::npos);
    }
    // Writable by others: refused like a missing file, with a level-1 line.
    // (A file of its own, not the build's library the folder links to: the
    // check refuses it before it is loaded.)
    ws.writeWorld(world());
    // The refusal is written to the debug log only, so the check below needs logging at level 1.
    ws.writeSettings("DEBUGLEVEL=1\n");
    // The name has to go first: writing through the link would overwrite the library it points to.
    unlink(ws.path("libpellix.so").c_str());
    ASSERT_TRUE(simtest::writeFile(ws.path("libpellix.so"), "refused before it is loaded", 0777));
    simtest::RunResult r = harness({});
    EXPECT_NE(r.out.find("identities 0\n"), std::string::npos) << r.out;
    EXPECT_NE(ws.debugLog().find("refused ./libpellix.so: writable by group or others"), std::string::npos);
    // An empty journal shows that no library function was called.
    EXPECT_TRUE(ws.journal().empty());
    // Owned by another user.
    if (geteuid() == 0) {
        // Mode 0755 takes away the write permission that caused the first refusal, so the foreign
        // owner is the only reason left. Changing the owner needs root, so other users skip this
        // part.
        chmod(ws.path("libpellix.so").c_str(), 0755);
        ASSERT_EQ(chown(ws.path("libpellix.so").c_str(), 4242, 4242), 0);
        r = harness({});
        EXPECT_NE(r.out.find("identities 0\n"), std::string::npos) << r.out;
        EXPECT_TRUE(ws.journal().empty());
    }
}

TEST_F(Discovery, AtMost64ControllerIds) {
    Json many = {{"controllers", Json::array()}};
    // The world offers the ids 100 to 169, six more than the limit.
    for (int i = 0; i < 70; ++i)
        many["controllers"].push_back({{"id", 100 + i}});
    ws.writeWorld(many.dump());
    simtest::RunResult r = harness({});
    EXPECT_NE(r.out.find("identities 64\n"), std::string::npos) << r.out.substr(0, 200);
    // The first 64 are kept in order, so index 63 holds id 100 + 63 = 163 and the last six are
    // dropped.
    EXPECT_NE(r.out.find("id 63 lib=0 ctrlId=163\n"), std::string::npos);
}

TEST_F(Discovery, DcmdLengthsDirectionsAndRefusals) {
    ws.writeWorld(world());
    // After the controller index and the opcode come the three mailbox words, and the last word is
    // the size of the caller's buffer. The first word picks the command class and with it the
    // table that gives direction and length, so one opcode can behave differently under dcmd and
    // prv.
    simtest::RunResult r = harness({
        "dcmd",   "0", "0x01FF0000", "0", "0", "0", "0",   "65535", // no row: 65535 from the controller
        "dcmd",   "0", "0x02020000", "0", "0", "0", "100", "100",   // 512 bytes into a 100-byte buffer
        "dcmd",   "0", "0x01010000", "0", "0", "0", "0",   "0",     // no buffer for data
        "prv",    "0", "0x010E0182", "0", "0", "0", "0",   "8",     // private: to the controller, 8 bytes
        "dcmd",   "0", "0x010E0182", "0", "0", "0", "0",   "65535", // the same through the general class
        "driver", "0", "0xF0010100", "1", "2", "3", "0",   "112",
        "dcmd",   "0", "0x01010000", "0", "0", "0", "0",   "100",  // the default 2384 into a 100-byte buffer
        "driver", "0", "0xF0010300", "0", "0", "0", "0",   "100",  // the default 1536 into 100
        "prv",    "0", "0x010E0382", "0", "0", "0", "0",   "31",   // the private default 32 into 31
        "dcmd",   "0", "0x01010000", "0", "0", "0", "0",   "2384", // the default into a buffer of its size
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("dcmd status=0x1\n"), std::string::npos) << r.out; // no handler
    std::vector<Json> calls = ws.journal("QV_DCMD_PASSTHRU");
    // The refused ones are 0x02020000, the two reads of 0x01010000 into no buffer and into 100
    // bytes, 0xF0010300, and the private read into 31 bytes. The calls below are numbered without
    // them.
    ASSERT_EQ(calls.size(), 5u); // the five refused commands never reach the library
    EXPECT_EQ(calls[0]["opcode"], "0x01FF0000");
    // Without a table row the command is sent as a read of the whole buffer, hence length 65535
    // and direction 2.
    EXPECT_EQ(calls[0]["length"], 65535);
    EXPECT_EQ(calls[0]["dir"], 2);
    EXPECT_EQ(calls[1]["opcode"], "0x010E0182");
    // The private class has a row for this opcode: direction 1 and 8 bytes. The same opcode
    // through the general class, the next call, has none and goes out as a read, which the
    // simulator rejects for its direction.
    EXPECT_EQ(calls[1]["dir"], 1);
    EXPECT_EQ(calls[1]["length"], 8);
    EXPECT_EQ(calls[1]["status"], 1);
    EXPECT_EQ(calls[2]["opcode"], "0x010E0182");
    EXPECT_EQ(calls[2]["status"], 0x7F01); // the simulator's table says: to, 8 bytes
    EXPECT_EQ(calls[2]["check"], "direction from, expected to");
    EXPECT_EQ(calls[3]["opcode"], "0xF0010100");
    // The class word equals the opcode with its low 16 bits cleared.
    EXPECT_EQ(calls[3]["classWord"], "0xF0010000");
    EXPECT_EQ(calls[3]["mbox"], Json::parse("[1, 2, 3]"));
    EXPECT_EQ(calls[3]["length"], 112);
    EXPECT_EQ(calls[4]["opcode"], "0x01010000");
    // The default length of 2384 fits a buffer of exactly 2384 bytes, so only a smaller buffer is
    // refused.
    EXPECT_EQ(calls[4]["length"], 2384);
    EXPECT_EQ(calls[4]["delivered"], 2384);
    EXPECT_EQ(calls[4]["status"], 0);
    EXPECT_NE(r.out.find("dcmd status=0x7f01\n"), std::string::npos);
    // Only the last command succeeds.
    EXPECT_EQ(r.out.find("status=0x0\n"), r.out.rfind("status=0x0\n"));
    // The last four steps in order: three refusals with status 1, whose printed data stays zero,
    // and then the one success. Each refused step still prints its line, so output and steps stay
    // aligned.
    EXPECT_NE(r.out.find("dcmd status=0x1\ndata 00000000000000000000000000000000\n"
                         "driver status=0x1\ndata 00000000000000000000000000000000\n"
                         "prv status=0x1\ndata 00000000000000000000000000000000\n"
                         "dcmd status=0x0\n"),
              std::string::npos)
        << r.out;
}

TEST_F(Discovery, ScsiPassThroughPayloadAndAnswer) {
    ws.writeWorld(world());
    // Three commands to controller index 0: an INQUIRY to drive 8, a CDB that drive 8 does not
    // answer, and an INQUIRY to drive 99, which the world does not have. The last two words are
    // the buffer size and the direction.
    simtest::RunResult r = harness({"dcdb", "0", "4", "8",  "120000002400", "36", "2",
                                    "dcdb", "0", "4", "8",  "5a0008000c00", "12", "2",
                                    "dcdb", "0", "4", "99", "120000002400", "36", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // INQUIRY: vendor VARTEK at byte 8.
    EXPECT_NE(r.out.find("dcdb status=0x0\ndata 000006025b0000025641525445"
                         "4b2020"),
              std::string::npos)
        << r.out;
    // An unanswered CDB: check condition, nothing copied back.
    EXPECT_NE(r.out.find("Returned SCSI status for the command : Check condition\ndcdb status=0x0\n"
                         "data eeeeeeeeeeeeeeeeeeeeeeeeee\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("dcdb status=0xc\n"), std::string::npos); // no such drive
    std::vector<Json> calls = ws.journal("QV_SCSI_PASSTHRU");
    ASSERT_EQ(calls.size(), 3u);
    // The payload is the 36 data bytes plus 64 bytes that the pass-through adds.
    EXPECT_EQ(calls[0]["dataSize"], 36 + 64);
    EXPECT_EQ(calls[0]["target"], 8);
    EXPECT_EQ(calls[0]["pd"], true);
    EXPECT_EQ(calls[0]["cdb"], "12 00 00 00 24 00");
    EXPECT_EQ(calls[0]["dir"], 2);
    EXPECT_EQ(calls[0]["delivered"], 36);
    // SCSI status 2 is a check condition. It is the drive's answer and not a transport failure, so
    // the step still prints status 0x0. A caller that looks only at the status would take the
    // untouched 0xee bytes for data.
    EXPECT_EQ(calls[1]["scsiStatus"], 2);
}

TEST_F(Discovery, SmpStpAndNvmePayloads) {
    ws.writeWorld(world());
    // NVMe IDENTIFY controller: opcode 6, CNS 1 in CDW10 (command byte 40).
    std::string identify = "06" + std::string(78, '0') + "01" + std::string(46, '0');
    simtest::RunResult r =
        harness({"smp", "0", "0x5001D4B0000A1C7D", "40000000", "1032", "3", "stp", "0", "10",
                 "2780ec00000000000000000000000000", "512", "2", "nvme", "0", "12", identify, "4096", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Only the 4 response bytes are written; the 0xee bytes after them are the fill the harness
    // put there before the call.
    EXPECT_NE(r.out.find("smp status=0x0\nresponse 41000100eeee"), std::string::npos) << r.out;
    // ATA strings swap the bytes of each word: "ZN40XK2P" reads "NZ04KXP2".
    EXPECT_NE(r.out.find("stp status=0x0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4e5a30344b585032"), std::string::npos) << r.out;
    // The serial number starts at byte 4 of the IDENTIFY data and is padded with blanks, so
    // QN32B0418866 is followed by 2020.
    EXPECT_NE(r.out.find("nvme status=0x0\ndata 00000000514e333242303431383836362020"), std::string::npos)
        << r.out;
    Json smp = ws.journal("QV_SMP_PASSTHRU").at(0);
    // The request starts at offset 24 + 1032 = 1056, which leaves 6 bytes for it and what follows;
    // the request itself takes 4.
    EXPECT_EQ(smp["dataSize"], 1062);
    EXPECT_EQ(smp["request"], "40 00 00 00"); // found at offset 24 + 1032
    EXPECT_EQ(smp["sasAddress"], "0x5001D4B0000A1C7D");
    Json stp = ws.journal("QV_STP_PASSTHRU").at(0);
    // 16 bytes of command, 512 bytes of data and 42 bytes added by the pass-through. The 16 is the
    // length of the command given in the step and comes back as fisLength.
    EXPECT_EQ(stp["dataSize"], 16 + 512 + 42);
    EXPECT_EQ(stp["target"], 10);
    EXPECT_EQ(stp["fisLength"], 16);
    Json nvme = ws.journal("QV_NVME_PASSTHRU").at(0);
    // The 4096 data bytes plus 228 bytes added by the pass-through.
    EXPECT_EQ(nvme["dataSize"], 4096 + 228);
    EXPECT_EQ(nvme["target"], 12);
    // The string built above gives one opcode byte, 39 zero bytes, the CNS byte and 23 more zero
    // bytes, which is 64.
    EXPECT_EQ(nvme["commandLength"], 64);
    EXPECT_EQ(nvme["nvmeValue"], 0x0102);
    EXPECT_EQ(nvme["nvmeOpcode"], 6);
}

// A library that claims more data than the caller's buffer holds gets no more
// than the buffer copied (the byte behind it keeps its 0xee).
TEST_F(Discovery, CopyBackIsCappedAtTheCallersBuffer) {
    Json w = Json::parse(world());
    // Each fixture answers the commands that start with its match bytes, so 40 01 catches the SMP
    // request 40010000. Each claims 5000 bytes while its data has between 2 and 8.
    w["controllers"][0]["fixtures"] = Json::parse(R"([
        {"path": "nvme", "target": 12, "match": "02", "data": "01 02 03 04 05 06 07 08", "claimLength": 5000},
        {"path": "stp", "target": 10, "match": "27 80 25", "data": "0a 0b 0c 0d", "claimLength": 5000},
        {"path": "smp", "match": "40 01", "data": "41 01 00 00", "claimLength": 5000},
        {"path": "scsi", "target": 8, "match": "1a", "data": "aa bb", "claimLength": 5000}])");
    ws.writeWorld(w.dump());
    simtest::RunResult r = harness(
        {"nvme", "0",   "12",       "02", "8", "2",    "stp", "0", "10", "278025",       "4", "2", "smp",
         "0",    "0x1", "40010000", "4",  "3", "dcdb", "0",   "4", "8",  "1a0008000c00", "2", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The harness prints one byte more than the buffer it passed: 8 copied bytes and then the
    // untouched 0xee. A copy that trusted the claimed 5000 would overwrite that byte. The other
    // three paths are checked the same way, with buffers of 4, 4 and 2 bytes.
    EXPECT_NE(r.out.find("nvme status=0x0\ndata 0102030405060708ee\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("stp status=0x0\ndata 0a0b0c0dee\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("smp status=0x0\nresponse 41010000ee\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dcdb status=0x0\ndata aabbee\n"), std::string::npos) << r.out;
}

// The opcodes and controllers of the journal's DCMD lines, in order.
std::vector<std::string> dcmdTrail(const simtest::SimWorkspace& ws) {
    // The part after the @ is the library's id, so commands to index 0 end in @7 and those to
    // index 1 in @2.
    std::vector<std::string> trail;
    for (auto& line : ws.journal("QV_DCMD_PASSTHRU"))
        trail.push_back(line["opcode"].get<std::string>() + "@" + std::to_string(line["ctrl"].get<int>()));
    return trail;
}

TEST_F(Discovery, KeptRecordsAreReadOncePerControllerUntilAChange) {
    ws.writeWorld(world());
    simtest::RunResult r = harness({
        "dcmd",  "0", "0x01010000", "0", "0", "0", "0", "2384", // sent
        "dcmd",  "0", "0x01010000", "0", "0", "0", "0", "2384", // the run's copy
        "fresh", "0", "0x01010000", "0", "0", "0", "0", "2384", // the busy check's form: sent
        "dcmd",  "1", "0x01010000", "0", "0", "0", "0", "2384", // another controller: sent
        "dcmd",  "0", "0x01020100", "0", "0", "0", "0", "64",   // properties: sent
        "dcmd",  "0", "0x01070100", "0", "0", "0", "0", "16",   // patrol-read state: always sent
        "dcmd",  "0", "0x01070100", "0", "0", "0", "0", "16",
        "dcmd",  "0", "0x01020100", "0", "0", "0", "0", "64",   // copy: a read changes nothing
        "dcmd",  "0", "0x01030300", "0", "0", "0", "0", "0",    // alarm off: a change
        "dcmd",  "0", "0x01020100", "0", "0", "0", "0", "64",   // sent again
        "dcmd",  "0", "0x01010000", "0", "0", "0", "0", "2384", // sent again
        "dcmd",  "1", "0x01010000", "0", "0", "0", "0", "2384", // the other controller keeps its copy
    });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Nine of the twelve steps reach the library; the second, the eighth and the last are answered
    // from copies. Turning the alarm off drops both kept records of controller 7, so both are sent
    // again, while controller 2 keeps its own.
    EXPECT_EQ(dcmdTrail(ws), (std::vector<std::string>{"0x01010000@7", "0x01010000@7", "0x01010000@2",
                                                       "0x01020100@7", "0x01070100@7", "0x01070100@7",
                                                       "0x01030300@7", "0x01020100@7", "0x01010000@7"}));
    // A copy answers with the firmware's status and bytes.
    std::string first = "dcmd status=0x0\ndata 4b1d1700";
    // The data starts with vendor id 0x1D4B and device id 0x17 in little-endian order. The text
    // has to occur at least twice, so more than one step delivered the real bytes.
    size_t at = r.out.find(first);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(first, at + 1), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("status=0x1"), std::string::npos) << r.out;
}

TEST_F(Discovery, FailedOrShortReadsAndChangingPassThroughsKeepNothing) {
    // Both faults apply to the first call of their opcode only, so a repeated read succeeds and
    // can be kept.
    ws.writeWorld(world(R"([{"opcode": "0x01020100", "call": 1, "status": 3},
                             {"opcode": "0x01010000", "call": 1, "shortData": 100}])"));
    // clang-format off
    simtest::RunResult r = harness({
        "dcmd", "0", "0x01020100", "0", "0", "0", "0", "64",   // fails: not kept
        "dcmd", "0", "0x01020100", "0", "0", "0", "0", "64",   // sent, kept
        "dcmd", "0", "0x01010000", "0", "0", "0", "0", "2384", // short answer of a fixed record: not kept
        "dcmd", "0", "0x01010000", "0", "0", "0", "0", "2384", // sent, kept
        "dcdb", "0", "4", "8", "120000002400", "36", "2",       // a drive read keeps the copies
        "dcmd", "0", "0x01020100", "0", "0", "0", "0", "64",
        "smp",  "0", "0x5001D4B0000A1C7D", "40000000", "1032", "3", // an SMP request may change: drops
        "dcmd", "0", "0x01010000", "0", "0", "0", "0", "2384", // sent
    });
    // clang-format on
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Five of the six DCMDs are sent. The missing one is the read of 0x01020100 after the INQUIRY,
    // which came from the copy. The last read of 0x01010000 had a good copy too, but the SMP
    // request dropped it. Had a failed or short answer been kept, the trail would be shorter.
    EXPECT_EQ(dcmdTrail(ws), (std::vector<std::string>{"0x01020100@7", "0x01020100@7", "0x01010000@7",
                                                       "0x01010000@7", "0x01010000@7"}));
    // The firmware's status 3 reaches the caller as it is.
    EXPECT_NE(r.out.find("dcmd status=0x3\n"), std::string::npos) << r.out;
}

TEST_F(Discovery, PciAndDriverInformation) {
    ws.writeWorld(world());
    simtest::RunResult r = harness({"pci", "0", "driverinfo", "0", "pci", "1"});
    EXPECT_NE(r.out.find("pci status=0 bus=3 device=1 function=2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("driver status=0x0/0x0 name=halvorn_sas version=7.719.04.00\n"), std::string::npos);
    // The second controller has no PCI entry in the world; that is not an error but status 0 with
    // zeros.
    EXPECT_NE(r.out.find("pci status=0 bus=0 device=0 function=0\n"), std::string::npos);
}

TEST_F(Discovery, PciFailureKeepsTheLowByteAndTheBlock) {
    ws.writeWorld(world(R"([{"command": "QV_GET_PCI_INFO", "status": "0x800A"}])"));
    simtest::RunResult r = harness({"pci", "0"});
    EXPECT_EQ(r.err, "Invalid controller\n");
    // Only the low byte of 0x800A is returned: 0x0A, which prints as 10. The bus number 4008636142
    // is 0xEEEEEEEE, the harness's fill, so a failed call leaves the caller's block as it was. The
    // status has to be checked before the block is read.
    EXPECT_NE(r.out.find("pci status=10 bus=4008636142"), std::string::npos) << r.out;
}

TEST_F(Discovery, ExitFailureKeepsTheLibraryLoaded) {
    ws.writeWorld(world(R"([{"command": "QV_EXIT_LIB", "status": 5}])"));
    simtest::RunResult r = harness({});
    // The library's own exit status comes back as the result of the unload, so 5 is reported and
    // not a plain failure code.
    EXPECT_NE(r.out.find("raid unload=5\n"), std::string::npos) << r.out;
}

TEST_F(Discovery, HbaLibrariesAreExitedUnlessHxOnly) {
    ws.writeWorld(world());
    simtest::RunResult r = harness({});
    EXPECT_NE(r.out.find("hba 15 exit=0x0\nhba 16 exit=0x0\nraid unload=0\n"), std::string::npos) << r.out;
    // The option goes straight to the harness, without a step. No HBA line may appear then, but
    // the RAID library is still unloaded.
    r = ws.run(TRANSPORT_HARNESS, {"--hxonly"});
    EXPECT_EQ(r.out.find("hba "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("raid unload=0\n"), std::string::npos);
}

TEST_F(Discovery, SleepUsesTheSeam) {
    ws.writeWorld(world());
    simtest::RunResult r = harness({"sleep", "30"});
    // The harness reports 30 seconds slept and none left, without the test having to wait for
    // them.
    EXPECT_NE(r.out.find("slept 30\nleft 0\n"), std::string::npos) << r.out;
}

// The real clock is skipped by the preloaded seam; the wait is journaled.
TEST_F(Discovery, PreloadedSeamSkipsRealSleeps) {
    ws.writeWorld(world());
    // Has to come before the run, because a preloaded library takes effect only when a process
    // starts.
    ws.skipSleeps();
    simtest::RunResult r = harness({"clocksleep", "30", "clocksleep", "5"});
    EXPECT_NE(r.out.find("left 0\nleft 0\n"), std::string::npos) << r.out << r.err;
    std::vector<Json> sleeps = ws.journal("sleep");
    // One journal entry per wait, in the order of the steps, proves that both calls went through
    // the seam and kept their lengths.
    ASSERT_EQ(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0]["seconds"], 30);
    EXPECT_EQ(sleeps[1]["seconds"], 5);
}

TEST_F(Discovery, DefaultWorldIsCreatedInTheWorkingFolder) {
    // No world is written in this test, so the simulator has to supply its own default with two
    // controllers.
    ws.setEnv("KELVANE_SIM_WORLD=");
    simtest::RunResult r = harness({"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("c0 info status=0x0 product=VEK Halvorn 9560-16i\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c1 info status=0x0 product=VEK Halvorn 9540-8i\n"), std::string::npos);
    // The default is also saved as a file in the working folder, and it has to be complete JSON so
    // that a later run can load it.
    std::string created = simtest::readFile(ws.path("kelvane-sim-world.json"));
    ASSERT_FALSE(created.empty());
    Json parsed = Json::parse(created);
    EXPECT_EQ(parsed["controllers"].size(), 2u);
    // The second run reads the same file.
    r = harness({"info"});
    EXPECT_NE(r.out.find("VEK Halvorn 9560-16i"), std::string::npos);
}

} // namespace
