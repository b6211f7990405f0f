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
    writeWorld(k);
    Reply r = run(k, {"/c0/vall", "start", "init"});
    EXPECT_EQ(r.status["Description"], "Start INIT Operation Success");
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

} // namespace
