// Operations and properties of virtual drives through the binary: start, stop,
// pause and resume of background operations, migration and the property set,
// against small worlds, with the bytes sent checked in the journal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The default world's first controller alone, its two virtual drives idle,
// then the test's changes.
void writeWorld(Kelvane& k, const std::function<void(Json& controller)>& change = nullptr) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json controller = world["controllers"][0];
    for (Json& vd : controller["config"]["virtualDrives"]) {
        vd.erase("operations");
        vd.erase("progress");
        vd.erase("elapsed");
    }
    if (change)
        change(controller);
    world["controllers"] = Json::array({controller});
    world.erase("adapters");
    k.writeWorld(world.dump());
}

Json& vdOf(Json& controller, int index) {
    return controller["config"]["virtualDrives"][index];
}

using e2e::Reply;

Reply run(Kelvane& k, const std::vector<std::string>& args) {
    return e2e::runJson(k, args);
}

// The journal lines of one opcode.
std::vector<Json> sent(Kelvane& k, const char* opcode) {
    std::vector<Json> lines;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            lines.push_back(line);
    return lines;
}

std::string details(const Reply& r) {
    return r.status.contains("Detailed Status") ? r.status["Detailed Status"].dump() : "<none>";
}

const char kCcStart[] = "0x03050100";
const char kCcAbort[] = "0x03050200";
const char kEraseStart[] = "0x03130100";

TEST(VdOpsRun, ConsistencyCheckNeedsAConsistentDriveOrForce) {
    Kelvane k;
    writeWorld(k);
    Reply r = run(k, {"/c0/v1", "start", "cc"});
    EXPECT_EQ(r.exitCode, 0); // the last firmware call succeeded
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r),
              R"([{"VD":1,"Operation":"CC","Status":"Failed","ErrCd":255,"ErrMsg":"VD not Initialized"}])");
    EXPECT_TRUE(sent(k, kCcStart).empty());

    r = run(k, {"/c0/v1", "start", "cc", "force"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "Start CC Operation Success");
    ASSERT_EQ(sent(k, kCcStart).size(), 1u);
    EXPECT_EQ(sent(k, kCcStart)[0]["mbox"][0], 1);
    // The check runs now: another start is refused by what the drive allows.
    r = run(k, {"/c0/v1", "start", "cc", "force"});
    EXPECT_EQ(
        details(r),
        R"([{"VD":1,"Operation":"CC","Status":"Failed","ErrCd":255,"ErrMsg":"Start CC not possible"}])");
}

TEST(VdOpsRun, UnusedNumberGetsItsRowAndTheOtherDriveStarts) {
    Kelvane k;
    writeWorld(k, [](Json& c) { vdOf(c, 0)["consistent"] = true; });
    Reply r = run(k, {"/c0/v0,7", "start", "cc"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r),
              R"([{"VD":0,"Operation":"CC","Status":"Success","ErrCd":0,"ErrMsg":"-"},)"
              R"({"VD":7,"Operation":"-","Status":"Failed","ErrCd":255,"ErrMsg":"Invalid VD number"}])");
    EXPECT_EQ(sent(k, kCcStart).size(), 1u);
}

TEST(VdOpsRun, InitOnAllDrivesAndTheFileSystemCheck) {
    Kelvane k;
    // An EPD on the SSD of slot 6: all virtual drives pass it over.
    writeWorld(k, [](Json& c) {
        for (Json& drive : c["drives"])
            if (drive["deviceId"] == 14)
                drive["state"] = "online";
        c["config"]["arrays"].push_back({{"ref", 3}, {"drives", {14}}});
        c["config"]["virtualDrives"].push_back(
            {{"targetId", 2}, {"raidLevel", 0}, {"arrays", {3}}, {"sizeBlocks", 1000000}, {"epd", true}});
    });
    Reply r = run(k, {"/c0/vall", "start", "init"});
    EXPECT_EQ(r.status["Description"], "Start INIT Operation Success");
    EXPECT_FALSE(r.status.contains("Detailed Status"));
    auto starts = sent(k, "0x03060100");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["mbox"], Json::parse("[0, 0, 0]")); // fast
    EXPECT_EQ(starts[1]["mbox"], Json::parse("[1, 0, 0]"));
    r = run(k, {"/c0/v0", "stop", "init"});
    EXPECT_EQ(r.status["Description"], "Stop INIT Operation Success");
    r = run(k, {"/c0/v0", "stop", "init"});
    EXPECT_EQ(
        details(r),
        R"([{"VD":0,"Operation":"INIT","Status":"Failed","ErrCd":255,"ErrMsg":"Init not in progress"}])");

    // An MBR on the drive: refused without force, full initialisation with it.
    Kelvane p;
    writeWorld(p, [](Json& c) {
        // One partition of 4096 blocks from block 2048.
        std::string hex;
        for (int i = 0; i < 512; ++i) {
            const char* byte = i == 450   ? "83"
                               : i == 455 ? "08"
                               : i == 459 ? "10"
                               : i == 510 ? "55"
                               : i == 511 ? "aa"
                                          : "00";
            hex += (i ? " " : "") + std::string(byte);
        }
        vdOf(c, 0)["blocks"] = Json::array({{{"lba", 0}, {"hex", hex}}});
    });
    r = run(p, {"/c0/v0", "start", "init"});
    EXPECT_EQ(
        details(r),
        R"([{"VD":0,"Operation":"INIT","Status":"Failed","ErrCd":255,"ErrMsg":"VD has OS/FS, use force"}])");
    EXPECT_TRUE(sent(p, "0x03060100").empty());
    r = run(p, {"/c0/v0", "start", "init", "full", "force"});
    EXPECT_EQ(r.status["Description"], "Start INIT Operation Success");
    ASSERT_EQ(sent(p, "0x03060100").size(), 1u);
    EXPECT_EQ(sent(p, "0x03060100")[0]["mbox"], Json::parse("[0, 1, 0]"));
}

TEST(VdOpsRun, ErasePatternsAndRefusals) {
    Kelvane k;
    writeWorld(k, [](Json& c) { vdOf(c, 1)["state"] = "offline"; });
    Reply r = run(k, {"/c0/v0", "start", "erase", "simple", "patternA=11110000"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Start ERASE Operation Success");
    ASSERT_EQ(sent(k, kEraseStart).size(), 1u);
    // Word 1: type 0, pattern A 0xF0, pattern B 0 sent as the default 0x55.
    EXPECT_EQ(sent(k, kEraseStart)[0]["mbox"], Json::parse("[0, 5632000, 0]"));
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][0]["erase"].dump(),
              R"({"type":0,"patternA":240,"patternB":85})");

    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"/c0/v0", "start", "erase", "normal"}, "Erase in progress"},
        {{"/c0/v1", "start", "erase", "thorough"}, "Invalid VD state"},
    };
    for (const Case& c : cases) {
        r = run(k, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.message;
        EXPECT_EQ(r.status["Detailed Status"][0]["ErrMsg"], c.message);
    }
    r = run(k, {"/c0/v0", "stop", "erase"});
    EXPECT_EQ(r.status["Description"], "Stop ERASE Operation Success");
    EXPECT_EQ(sent(k, "0x03130200").size(), 1u);

    // Patterns: nine digits, or digits other than 0 and 1, are refused and nothing is sent.
    for (const char* pattern : {"patternA=111100001", "patternB=12", "patternA=00000002"}) {
        r = run(k, {"/c0/v0", "start", "erase", "simple", pattern});
        EXPECT_EQ(r.status["Status"], "Failure") << pattern;
        EXPECT_EQ(r.status["Detailed Status"][0]["ErrMsg"],
                  std::string(pattern) == "patternA=111100001"
                      ? "Erase pattern exceeds 8 bits"
                      : "Erase pattern takes only the digits 0 and 1")
            << pattern;
        EXPECT_TRUE(sent(k, kEraseStart).empty()) << pattern;
    }
    // Eight zeros mean the default pattern.
    r = run(k, {"/c0/v0", "start", "erase", "normal", "patternB=00000000"});
    ASSERT_EQ(sent(k, kEraseStart).size(), 1u);
    EXPECT_EQ(sent(k, kEraseStart)[0]["mbox"], Json::parse("[0, 5614081, 0]"));
}

TEST(VdOpsRun, StopBackgroundInitialisationAndChecksThatDoNotRun) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        vdOf(c, 1)["operations"] = Json::array({"bgi"});
        vdOf(c, 1)["progress"] = {{"bgi", 12}};
    });
    Reply r = run(k, {"/c0/v1", "stop", "bgi"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "Stop BGI Operation Success");
    ASSERT_EQ(sent(k, kCcAbort).size(), 1u);
    EXPECT_EQ(sent(k, kCcAbort)[0]["mbox"][0], 1);

    r = run(k, {"/c0/vall", "stop", "cc"});
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r),
              R"([{"VD":0,"Operation":"CC","Status":"Failed","ErrCd":255,"ErrMsg":"CC not in progress"},)"
              R"({"VD":1,"Operation":"CC","Status":"Failed","ErrCd":255,"ErrMsg":"CC not in progress"}])");
    EXPECT_TRUE(sent(k, kCcAbort).empty());
}

TEST(VdOpsRun, DefaultWorldCheckPausesResumesAndStops) {
    Kelvane k;
    Reply r = run(k, {"/c0/v1", "pause", "cc"});
    EXPECT_EQ(r.status["Description"], "Pause CC Operation Success");
    EXPECT_EQ(sent(k, "0x03120200")[0]["mbox"], Json::parse("[1, 0, 0]"));
    r = run(k, {"/c0/v1", "show", "cc"});
    EXPECT_EQ(r.data["VD Operation Status"][0]["Status"], "Paused");
    r = run(k, {"/c0/v1", "pause", "cc"});
    EXPECT_EQ(
        details(r),
        R"([{"VD":1,"Operation":"CC","Status":"Failed","ErrCd":255,"ErrMsg":"Pause CC not possible"}])");
    r = run(k, {"/c0/v1", "resume", "cc"});
    EXPECT_EQ(r.status["Description"], "Resume CC Operation Success");
    EXPECT_EQ(sent(k, "0x03120200")[0]["mbox"], Json::parse("[1, 1, 0]"));
    r = run(k, {"/c0/v1", "show", "cc"});
    EXPECT_EQ(r.data["VD Operation Status"][0]["Status"], "In progress");
    EXPECT_EQ(r.data["VD Operation Status"][0]["Progress%"], 37);
    r = run(k, {"/c0/v1", "stop", "cc"});
    EXPECT_EQ(r.status["Description"], "Stop CC Operation Success");
    r = run(k, {"/c0/v1", "show", "cc"});
    EXPECT_EQ(r.data["VD Operation Status"][0]["Status"], "Not in progress");
}

TEST(VdOpsRun, PauseAndResumeRefusals) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        vdOf(c, 1)["operations"] = Json::array({"bgi"});
        vdOf(c, 1)["allowedOps"] = 0;
    });
    struct Case {
        const char* verb;
        const char* operation;
        const char* message;
    } cases[] = {
        {"pause", "bgi", "Pause BGI not possible"},
        {"resume", "bgi", "Resume BGI not possible"},
    };
    for (const Case& c : cases) {
        Reply r = run(k, {"/c0/v1", c.verb, c.operation});
        EXPECT_EQ(r.exitCode, 0) << c.message;
        EXPECT_EQ(r.status["Status"], "Failure") << c.message;
        EXPECT_EQ(r.status["Detailed Status"][0]["ErrMsg"], c.message);
        EXPECT_TRUE(sent(k, "0x03120200").empty() && sent(k, "0x03120100").empty()) << c.message;
    }
    // A controller that cannot pause background operations answers before any drive.
    Json world = k.worldJson();
    Json& flags = world["controllers"][0]["info"]["flags"];
    Json kept = Json::array();
    for (const Json& flag : flags)
        if (flag != "adapterOperations2.supportSuspendResumeBgOps")
            kept.push_back(flag);
    flags = kept;
    k.writeWorld(world.dump());
    for (const char* verb : {"pause", "resume"}) {
        Reply r = run(k, {"/c0/v1", verb, "bgi"});
        EXPECT_EQ(r.exitCode, 255) << verb;
        EXPECT_EQ(r.status["Description"], "Not supported by FW") << verb;
        EXPECT_FALSE(r.status.contains("Detailed Status")) << verb;
    }
}

TEST(VdOpsRun, FailedReadsFailTheRowWithTheirStatus) {
    Kelvane k;
    writeWorld(k, [](Json& c) { vdOf(c, 0)["operations"] = Json::array({"cc"}); });
    Json world = k.worldJson();
    world["faults"] = Json::parse(R"([{"opcode": "0x03080000", "status": 12},
                                      {"opcode": "0x030B0000", "status": 3}])");
    k.writeWorld(world.dump());
    Reply r = run(k, {"/c0/v0", "stop", "cc"});
    EXPECT_EQ(r.exitCode, 12); // the status of the last firmware call
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 12);
    EXPECT_TRUE(sent(k, kCcAbort).empty());
    r = run(k, {"/c0/v0", "start", "cc", "force"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 3);
    EXPECT_TRUE(sent(k, kCcStart).empty());
    r = run(k, {"/c0/v0", "start", "erase", "simple"});
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 12);
    EXPECT_TRUE(sent(k, kEraseStart).empty());
}

// The properties sent by each 0x03040000 of the last run.
std::vector<std::vector<uint8_t>> propertySets(Kelvane& k) {
    std::vector<std::vector<uint8_t>> sets;
    for (const Json& line : sent(k, "0x03040000"))
        sets.push_back(e2e::bytesOf(line));
    return sets;
}

const char kPropertySet[] = "0x03040000";

TEST(VdSetRun, WriteBackOnAWriteThroughDriveKeepsTheOtherBitsAndTellsSo) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        vdOf(c, 0)["writePolicy"] = "writeThrough";
        vdOf(c, 0)["ioPolicy"] = "cached"; // 0x64 with read ahead
    });
    auto r = k({"/c0/v0", "set", "wrcache=WB"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Status = Success\nDescription = VD is currently operating in WT mode.\n\n"),
              std::string::npos)
        << r.out;
    auto sets = propertySets(k);
    ASSERT_EQ(sets.size(), 1u);
    ASSERT_EQ(sets[0].size(), 32u);
    EXPECT_EQ(sets[0][20], 0x65);
    EXPECT_EQ(sets[0][23], 0x64) << "the current policy goes back as read";

    // Each option is its own update, in the order of the line, and the cache
    // bits change as each value asks.
    struct Case {
        const char* option;
        uint8_t policy;
    } cases[] = {
        {"wrcache=AWB", 0x75},     {"wrcache=WT", 0x64}, {"rdcache=NoRA", 0x60},
        {"iopolicy=Direct", 0x00}, {"rdcache=RA", 0x04}, {"iopolicy=Cached", 0x64},
    };
    std::vector<std::string> args = {"/c0/v0", "set"};
    for (const Case& c : cases)
        args.push_back(c.option);
    Reply reply = run(k, args);
    EXPECT_EQ(reply.status["Status"], "Success");
    EXPECT_EQ(reply.status["Detailed Status"].size(), 6u);
    sets = propertySets(k);
    ASSERT_EQ(sets.size(), 6u);
    for (size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(sets[i][20], cases[i].policy) << cases[i].option;
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][0]["writePolicy"], "writeThrough");
}

TEST(VdSetRun, RebootStatusFailsTheCacheRowsButNotUnmap) {
    Kelvane k;
    writeWorld(k);
    Json world = k.worldJson();
    world["faults"] = Json::parse(R"([{"opcode": "0x03040000", "status": 116}])");
    k.writeWorld(world.dump());
    const char* reboot = "Status ok and reboot is required to take effect";
    Reply r = run(k, {"/c0/v0", "set", "unmap=on"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(details(r),
              std::string(R"([{"VD":0,"Property":"SCSI Unmap","Value":"ON","Status":"Success",)") +
                  R"("ErrCd":116,"ErrMsg":")" + reboot + R"("}])");
    r = run(k, {"/c0/v0", "set", "rdcache=RA"});
    EXPECT_EQ(r.exitCode, 116);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r), std::string(R"([{"VD":0,"Property":"rdCache","Value":"RA","Status":"Success",)") +
                              R"("ErrCd":116,"ErrMsg":")" + reboot + R"("}])");
}

TEST(VdSetRun, OwnChecksOfThePropertyHandlers) {
    Kelvane k;
    writeWorld(k);
    struct Case {
        std::vector<std::string> options;
        const char* property;
        const char* value;
        const char* message;
    } cases[] = {
        {{"emulationtype=3"}, "Emulation Type", "3", "Invalid Emulation Type."},
        {{"name=sixteenletters16"}, "Name", "-", "VD name cannot exceed 15 characters"},
        {{"accesspolicy=rmvblkd"}, "AccPolicy", "RmvBlkd", "No Offline SSCD or NO VD with blkdaccess"},
        {{"hostaccess=exclusiveaccess"},
         "HostAccess",
         "-",
         "This feature is not supported on this Controller"},
        {{"security=off"}, "Security", "-", "Not allowed"},
        {{"cbsize=1", "cbmode=8"}, "Cachebypass", "1", "range 0<=val<=7"},
        {{"cbsize=3", "cbmode=2"}, "Cachebypass", "3", "range 0<=val<=2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"/c0/v0", "set"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        Reply r = run(k, args);
        EXPECT_EQ(r.exitCode, 0) << c.message;
        EXPECT_EQ(r.status["Status"], "Failure") << c.message;
        EXPECT_EQ(details(r), std::string(R"([{"VD":0,"Property":")") + c.property + R"(","Value":")" +
                                  c.value + R"(","Status":"Failed","ErrCd":255,"ErrMsg":")" + c.message +
                                  R"("}])");
        EXPECT_TRUE(sent(k, kPropertySet).empty()) << c.message;
    }
    // A range refusal leaves the object's further options alone.
    Reply r = run(k, {"/c0/v0", "set", "cbsize=1", "cbmode=8", "name=kept"});
    EXPECT_EQ(r.status["Detailed Status"].size(), 1u);
    EXPECT_TRUE(sent(k, kPropertySet).empty());
}

TEST(VdSetRun, CommandsThatEndBeforeOrWhileTheObjectsAreSet) {
    Kelvane k;
    writeWorld(k);
    Reply r = run(k, {"/c0/vall", "set", "bootdrive=on"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Description"], "Only one VD can be set as Boot Drive.");
    EXPECT_TRUE(k.journal().size() > 0 && sent(k, "0x01050200").empty());

    r = run(k, {"/c0/v0,1", "set", "rdcache=RA", "name=one", "name=two"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r),
              R"([{"VD":0,"Property":"rdCache","Value":"RA","Status":"Success","ErrCd":0,"ErrMsg":"-"},)"
              R"({"VD":0,"Property":"Name","Value":"two","Status":"Failed","ErrCd":255,)"
              R"("ErrMsg":"Multiple names not accepted."}])");
    EXPECT_EQ(propertySets(k).size(), 1u);

    // A number not in use fails its own row; the other drive is set.
    r = run(k, {"/c0/v7,1", "set", "name=renamed"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(
        details(r),
        R"([{"VD":7,"Property":"-","Value":"-","Status":"Failed","ErrCd":255,"ErrMsg":"Invalid VD number"},)"
        R"({"VD":1,"Property":"Name","Value":"renamed","Status":"Success","ErrCd":0,"ErrMsg":"-"}])");
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][1]["name"], "renamed");
}

// A name whose bytes are not UTF-8: the reply stays valid JSON (each such byte
// written as \u00XX of its value), and the world keeps the bytes for the next run.
TEST(VdSetRun, ANameThatIsNotUtf8KeepsEveryDocumentValid) {
    Kelvane k;
    writeWorld(k);
    simtest::RunResult set = k({"/c0/v0", "set", "name=\xff\xfe", "J"});
    EXPECT_EQ(set.exitCode, 0) << set.out << set.err;
    EXPECT_NE(set.out.find(R"("Value" : "\u00FF\u00FE")"), std::string::npos) << set.out;
    EXPECT_NO_THROW(Json::parse(set.out)) << set.out;
    ASSERT_EQ(propertySets(k).size(), 1u);
    EXPECT_EQ(propertySets(k)[0][4], 0xFF);
    EXPECT_EQ(propertySets(k)[0][5], 0xFE);
    EXPECT_EQ(propertySets(k)[0][6], 0);

    Json vd = k.worldJson()["controllers"][0]["config"]["virtualDrives"][0];
    EXPECT_EQ(vd["name"], "\xef\xbf\xbd\xef\xbf\xbd"); // U+FFFD twice
    EXPECT_EQ(vd["nameBytes"], "ff fe");
    // The next run reads the world and answers with the bytes themselves.
    simtest::RunResult text = k({"/c0/v0", "show"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(" \xff\xfe"), std::string::npos) << text.out;
    simtest::RunResult shown = k({"/c0/v0", "show", "J"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    Json doc = Json::parse(shown.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << shown.out;
    EXPECT_EQ(doc["Controllers"][0]["Response Data"]["Virtual Drives"][0]["Name"], "\u00ff\u00fe");

    Reply renamed = run(k, {"/c0/v0", "set", "name=plain"});
    EXPECT_EQ(renamed.exitCode, 0);
    vd = k.worldJson()["controllers"][0]["config"]["virtualDrives"][0];
    EXPECT_EQ(vd["name"], "plain");
    EXPECT_FALSE(vd.contains("nameBytes"));
}

TEST(VdSetRun, PowerSavingBackgroundInitialisationUnmapAndBypassBytes) {
    Kelvane k;
    writeWorld(k);
    Reply r = run(k, {"/c0/v1", "set", "vq=None", "autobgi=off", "unmap=on", "cbsize=2", "cbmode=5",
                      "emulationtype=1", "pdcache=off"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success") << details(r);
    auto sets = propertySets(k);
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(sets[0][26], 0xFE);                // None: 254, not 0
    EXPECT_EQ(sets[1][24], 1);                   // no BGI
    EXPECT_EQ(sets[2][25] & 0x10, 0x10);         // unmap
    EXPECT_EQ(sets[3][28], (2 << 2) | (5 << 5)); // size and mode
    EXPECT_EQ(sets[4][25] & 0x28, 0x08);         // emulation 1, no force
    EXPECT_EQ(sets[5][22], 2);                   // drive cache off
    Json vd = k.worldJson()["controllers"][0]["config"]["virtualDrives"][1];
    EXPECT_EQ(vd["powerPolicy"], 254);
    EXPECT_EQ(vd["noBgi"], true);
    EXPECT_EQ(vd["unmap"], true);
    EXPECT_EQ(vd["cacheBypass"].dump(), R"({"size":2,"mode":5})");
    EXPECT_EQ(vd["emulation"], true);
    EXPECT_EQ(vd["diskCachePolicy"], 2);
    r = run(k, {"/c0/v1", "show", "all"});
    const Json& props = r.data["VD1 Properties"];
    EXPECT_EQ(props["Unmap Enabled"], "Yes") << r.data.dump();
}

TEST(VdSetRun, SingleCommandsAndTheControllerSettings) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        vdOf(c, 0)["protectionInfo"] = true;
        vdOf(c, 0)["allowedOps"] = 1 << 6; // may be made secure
        vdOf(c, 1)["accessPolicy"] = 0;
        vdOf(c, 1)["currentAccess"] = 3; // blocked now
        vdOf(c, 1)["accessStatus"] = 1;
    });
    Reply r = run(k, {"/c0/v0", "set", "hidden=on", "security=on", "pi=off", "bootdrive=on"});
    EXPECT_EQ(r.status["Status"], "Success") << details(r);
    EXPECT_EQ(sent(k, "0x03040020").size(), 1u);
    EXPECT_EQ(sent(k, "0x030C0000").size(), 1u);
    EXPECT_EQ(sent(k, "0x03140100").size(), 0u) << "with bootdrive in the command pi goes to the boot drive";
    EXPECT_TRUE(sent(k, kPropertySet).empty());
    r = run(k, {"/c0/v0", "set", "pi=off"});
    EXPECT_EQ(
        details(r),
        R"([{"VD":0,"Property":"Data Protection","Value":"Off","Status":"Success","ErrCd":0,"ErrMsg":"-"}])");
    EXPECT_EQ(sent(k, "0x03140100").size(), 1u);
    Json vd = k.worldJson()["controllers"][0]["config"]["virtualDrives"][0];
    EXPECT_EQ(vd["hidden"], true);
    EXPECT_EQ(vd["encryption"], 1);
    EXPECT_EQ(vd["protectionInfo"], false);
    r = run(k, {"/c0/v0", "show"});
    EXPECT_EQ(r.data["Virtual Drives"][0]["Access"], "HD");

    r = run(k, {"/c0/v1", "set", "accesspolicy=rmvblkd"});
    EXPECT_EQ(r.status["Status"], "Success") << details(r);
    ASSERT_EQ(sent(k, "0x03040010").size(), 1u);
    EXPECT_EQ(sent(k, "0x03040010")[0]["mbox"][0], 1);
    r = run(k, {"/c0/v1", "show"});
    EXPECT_EQ(r.data["Virtual Drives"][0]["Access"], "RW");
}

TEST(VdSetRun, SsdCachingJoinsThePool) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        e2e::addSsdCacheDrive(c, {});
        vdOf(c, 1)["allowedOps"] = 1 << 14; // may join the pool
        c["info"]["maxConfigurableCindrelSize"] = 512;
        c["info"]["currentSscSize"] = 100;
        c["info"]["flags"].push_back("ldOperations.supportSscAssociation");
    });
    Reply r = run(k, {"/c0/v1", "set", "ssdcaching=on"});
    EXPECT_EQ(r.status["Status"], "Success") << details(r);
    auto sets = sent(k, "0x03100100");
    ASSERT_EQ(sets.size(), 1u);
    const std::vector<uint8_t> block = e2e::bytesOf(sets[0]);
    EXPECT_EQ(block.size(), 1u + 15u);
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["sscTargetIds"].dump(), "[1]");
}

const char kReconStart[] = "0x03070100";

// The default world's controller with its drives idle: VD 1 a RAID 5 on the
// SATA disks of slots 2 to 4; slots 8 to 10 unconfigured SAS disks.
TEST(VdMigrateRun, ChecksBeforeTheRequest) {
    Kelvane k;
    writeWorld(k, [](Json& c) {
        for (Json& drive : c["drives"]) {
            if (drive["deviceId"] == 17)
                drive["blockSize"] = 4096;
            if (drive["deviceId"] == 18)
                drive["security"] = {{"secured", true}};
        }
    });
    struct Case {
        std::vector<std::string> args;
        const char* description;
    } cases[] = {
        {{"/c0/vall", "start", "migrate", "type=raid5"}, "Multiple VD's specified"},
        {{"/c0/v0,1", "start", "migrate", "type=raid5"}, "Multiple VD's specified"},
        {{"/c0/v1", "start", "migrate", "type=raid6", "option=add", "drives=252:9"},
         "Migrate operation failed due to block size mismatch."},
        {{"/c0/v1", "start", "migrate", "type=raid1", "option=add", "drives=252:8"},
         "Conversion to this Raid level is not possible."},
        {{"/c0/v1", "start", "migrate", "type=raid6", "option=add", "drives=252:10"},
         "At least one drive in DG selected is secured by FDE. Use force option to ignore."},
    };
    for (const Case& c : cases) {
        Reply r = run(k, c.args);
        EXPECT_EQ(r.exitCode, 255) << c.description;
        EXPECT_EQ(r.status["Status"], "Failure") << c.description;
        EXPECT_EQ(r.status["Description"], c.description);
        EXPECT_FALSE(r.status.contains("Detailed Status")) << c.description;
        EXPECT_TRUE(sent(k, kReconStart).empty()) << c.description;
    }
    // force accepts the secured drive.
    Reply r = run(k, {"/c0/v1", "start", "migrate", "type=raid6", "option=add", "drives=252:10", "force"});
    EXPECT_EQ(r.status["Description"], "Start Reconstruction Operation Success");
}

TEST(VdMigrateRun, TheRequestCarriesLevelChangeAndDrives) {
    Kelvane k;
    writeWorld(k, [](Json& c) { vdOf(c, 1)["seqNum"] = 3; });
    Reply r = run(k, {"/c0/v1", "start", "migrate", "type=raid6", "option=add", "drives=252:8-9"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "Start Reconstruction Operation Success");
    auto starts = sent(k, kReconStart);
    ASSERT_EQ(starts.size(), 1u);
    std::vector<uint8_t> request = e2e::bytesOf(starts[0]);
    ASSERT_EQ(request.size(), 136u);
    std::vector<uint8_t> head(request.begin(), request.begin() + 16);
    // LD reference (target 1, sequence 3), add, RAID 6, two drives, then
    // device id and sequence number of each.
    EXPECT_EQ(head, (std::vector<uint8_t>{1, 0, 3, 0, 1, 6, 2, 0, 16, 0, 0, 0, 17, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 16, request.end()), std::vector<uint8_t>(120, 0));
    Json vd = k.worldJson()["controllers"][0]["config"]["virtualDrives"][1];
    EXPECT_EQ(vd["migration"].dump(), R"({"raidLevel":6,"change":"add","drives":[16,17]})");
    r = run(k, {"/c0/v1", "show", "migrate"});
    EXPECT_EQ(r.data["VD Operation Status"][0]["Status"], "In progress") << r.data.dump();

    // A level change alone names no drive; a drive not there gets its row and
    // the others are still asked for.
    Kelvane l;
    writeWorld(l);
    r = run(l, {"/c0/v0", "start", "migrate", "type=raid0"});
    EXPECT_EQ(r.status["Status"], "Success");
    request = e2e::bytesOf(sent(l, kReconStart).at(0));
    EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    r = run(l, {"/c0/v1", "start", "migrate", "type=raid5", "option=remove", "drives=252:4,252:11"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r), R"([{"VD":1,"Operation":"Migrate","Status":"Failed","ErrCd":255,)"
                          R"("ErrMsg":"Failed to access Physical device."},)"
                          R"({"VD":1,"Operation":"Migrate","Status":"Success","ErrCd":0,"ErrMsg":"-"}])");
    request = e2e::bytesOf(sent(l, kReconStart).at(0));
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 4, request.begin() + 12),
              (std::vector<uint8_t>{2, 5, 1, 0, 12, 0, 0, 0}));
}

// On a controller with uneven spans a RAID 1E drive may become RAID 1 or 10;
// 10 is sent as the RAID-1E code, for every drive added.
TEST(VdMigrateRun, Raid1ETakesTenAsItsOwnCode) {
    Kelvane k;
    writeWorld(k, [](Json& c) { vdOf(c, 0)["raidLevel"] = 17; });
    Reply r = run(k, {"/c0/v0", "start", "migrate", "type=raid5", "option=add", "drives=252:8"});
    EXPECT_EQ(r.status["Description"], "Conversion to this Raid level is not possible.");
    r = run(k, {"/c0/v0", "start", "migrate", "type=raid10", "option=add", "drives=252:8-9"});
    EXPECT_EQ(r.status["Description"], "Start Reconstruction Operation Success") << details(r);
    std::vector<uint8_t> request = e2e::bytesOf(sent(k, kReconStart).at(0));
    EXPECT_EQ(request[5], 0x11);
    EXPECT_EQ(request[6], 2);
}

TEST(VdMigrateRun, RefusedReconstructionEndsTheCommandWithItsStatus) {
    Kelvane k;
    writeWorld(k);
    Json world = k.worldJson();
    world["faults"] = Json::parse(R"([{"opcode": "0x03070100", "status": 12}])");
    k.writeWorld(world.dump());
    Reply r = run(k, {"/c0/v0", "start", "migrate", "type=raid0"});
    EXPECT_EQ(r.exitCode, 12);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Detailed Status"][0]["Operation"], "Migrate");
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 12);
}

TEST(VdMigrateRun, MoreDrivesThanTheRequestHoldsAreRefusedBeforeItIsSent) {
    Kelvane k;
    Json drives = Json::array();
    std::vector<int> members = {20, 21, 22};
    for (int id = 20; id < 20 + 3 + 33; ++id)
        drives.push_back(e2e::disk(id, id < 23 ? "online" : "unconfiguredGood"));
    e2e::writeSmallWorld(k, drives, Json::array({e2e::array(0, members)}),
                         Json::array({e2e::vd(0, 5, 0, 2 * 16777216ull)}));
    Reply r = run(k, {"/c0/v0", "start", "migrate", "type=raid5", "option=add", "drives=252:3-35"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 255);
    EXPECT_TRUE(sent(k, kReconStart).empty());
    r = run(k, {"/c0/v0", "start", "migrate", "type=raid5", "option=add", "drives=252:3-34"});
    EXPECT_EQ(r.status["Description"], "Start Reconstruction Operation Success") << details(r);
    EXPECT_EQ(e2e::bytesOf(sent(k, kReconStart).at(0))[6], 32);
}

} // namespace
