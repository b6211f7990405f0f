// The command core end to end: entry, legacy lines, syntax errors, controller
// numbering and replies, busy controllers, output files and the library exit.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using e2e::plainWorld;

namespace {

int countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(CoreRun, VersionQueryPrintsTheBannerAndExitsTheLibrary) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"-v"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "basics/version.txt");
    auto names = k.calls();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "QV_EXIT_LIB");
    EXPECT_EQ(countOf(names, "QV_EXIT_LIB"), 1);
}

TEST(CoreRun, VersionQueryForAnAdapter) {
    Kelvane k;
    k.writeWorld(plainWorld(2));
    auto r = k({"-v", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "basics/version.txt");
    r = k({"-v", "-a5"}); // no such adapter: the version query needs none
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "basics/version.txt");

    k.writeWorld(plainWorld(1, R"([{"opcode": "0x01010000", "status": 3}])"));
    r = k({"-v", "-a0"}); // the pre-checks meet a busy controller
    EXPECT_EQ(r.exitCode, 1);
    e2e::expectGolden(r.out, "core/version-busy.txt");
}

TEST(CoreRun, LegacyLinesAreDeprecated) {
    Kelvane k;
    k.writeWorld(plainWorld(2));
    auto r = k({"-AdpCount"});
    EXPECT_EQ(r.exitCode, 1);
    e2e::expectGolden(r.out, "core/legacy-deprecated.txt");
    EXPECT_TRUE(k.calls().empty()); // answered before any library is loaded
}

TEST(CoreRun, LibraryExitFailureIsTheExitCode) {
    Kelvane k;
    k.writeWorld(plainWorld(1, R"([{"command": "QV_EXIT_LIB", "status": 5}])"));
    auto r = k({"-v"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_NE(r.out.find("Failed to Exit From Pellix HX Library.\n"), std::string::npos);
}

TEST(CoreRun, SyntaxErrorIsFollowedByTheGeneralHelp) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"/c0"});
    EXPECT_EQ(r.exitCode, 0);
    const std::string error = "\nsyntax error, unexpected $end, expecting TOKEN_FLUSH\n\n";
    ASSERT_GE(r.out.size(), error.size());
    EXPECT_EQ(r.out.substr(0, error.size()), error);
    EXPECT_NE(r.out.find("List of commands:"), std::string::npos) << r.out;
    EXPECT_EQ(k.lastCall(), "QV_EXIT_LIB");
}

TEST(CoreRun, ControllerNumbersThatDoNotExist) {
    Kelvane k;
    k.writeWorld(plainWorld(3));
    auto r = k({"/c5", "show", "J"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "core/c5-not-found-json.txt");
    // All three were numbered on the way: each got its OEM-information query.
    int oemQueries = 0;
    for (auto& line : k.journal())
        oemQueries += line.value("opcode", "") == "0x010E8481";
    EXPECT_EQ(oemQueries, 3);

    r = k({"/c251", "show", "J"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "core/c251-not-found-json.txt");
}

TEST(CoreRun, AllControllersWithoutAnyController) {
    Kelvane k;
    k.writeWorld(plainWorld(0));
    auto r = k({"/call", "show", "J"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "core/call-no-controller-json.txt");
    EXPECT_EQ(k.lastCall(), "QV_EXIT_LIB");
}

TEST(CoreRun, AllControllersAddressesEveryOne) {
    Kelvane k;
    k.writeWorld(plainWorld(3));
    auto r = k({"/call", "delete", "nvram", "J"});
    EXPECT_EQ(r.exitCode, 0);
    // One document, one reply per controller, none carrying a controller number.
    EXPECT_EQ(r.out.find("{\n\"Controllers\":["), 0u) << r.out;
    size_t replies = 0;
    for (size_t at = r.out.find("\"Command Status\""); at != std::string::npos;
         at = r.out.find("\"Command Status\"", at + 1))
        ++replies;
    EXPECT_EQ(replies, 3u);
    // Each controller's pre-checks read its information once: the check's own
    // command; the controller data object gets the run's copy of it.
    int infoCommands = 0;
    for (auto& line : k.journal())
        infoCommands += line.value("opcode", "") == "0x01010000";
    EXPECT_EQ(infoCommands, 3);
}

TEST(CoreRun, BusyControllerAnswersBusy) {
    Kelvane k;
    k.writeWorld(plainWorld(1, R"([{"opcode": "0x01010000", "status": 3}])"));
    auto r = k({"/c0", "show", "J"});
    EXPECT_EQ(r.exitCode, 250);
    e2e::expectGolden(r.out, "core/c0-busy-json.txt");
}

TEST(CoreRun, SubTokenWithoutProcessorIsUnsupported) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto r = k({"/c0", "delete", "nvram", "J"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "core/c0-unsupported-json.txt");
}

TEST(CoreRun, LogfileReceivesEveryReply) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    auto first = k({"/c0", "delete", "nvram", "logfile=out.txt"});
    auto second = k({"/c0", "delete", "nvram", "logfile=out.txt"});
    EXPECT_EQ(first.out.find("Status"), std::string::npos) << first.out;
    EXPECT_EQ(second.out.find("Status"), std::string::npos);
    std::string file = simtest::readFile(k.path("out.txt"));
    size_t one = file.find("Description = Un-supported command");
    ASSERT_NE(one, std::string::npos) << file;
    EXPECT_NE(file.find("Description = Un-supported command", one + 1), std::string::npos) << file;
}

// A controller the library lists keeps its number when its information
// cannot be had: the others keep theirs, and it answers with the failure.
TEST(CoreRun, ControllerFailingDiscoveryKeepsItsNumber) {
    Kelvane k;
    k.writeWorld(plainWorld(3, R"([{"command": "QV_GET_CTRL_INFO", "controller": 1, "status": "0x800A"}])"));
    auto r = k({"/call", "delete", "nvram"});
    EXPECT_EQ(r.exitCode, 0); // the last controller's status
    EXPECT_EQ(r.err, "Invalid controller\n");
    const std::string failed =
        "Controller = 1\nStatus = Failure\nDescription = Failed to get controller information\n";
    const std::string ran = "Status = Failure\nDescription = Un-supported command\n";
    size_t first = r.out.find("Controller = 0\n" + ran);
    size_t second = r.out.find(failed);
    size_t third = r.out.find("Controller = 2\n" + ran);
    EXPECT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(second, std::string::npos) << r.out;
    EXPECT_NE(third, std::string::npos) << r.out;
    EXPECT_TRUE(first < second && second < third) << r.out;

    // Library ids 0 and 2 stay /c0 and /c2; /c1 answers the failure and sends nothing.
    const struct {
        const char* controller;
        int exitCode;
        std::string expected;
    } cases[] = {
        {"/c0", 0, "Controller = 0\n" + ran}, {"/c1", 255, failed}, {"/c2", 0, "Controller = 2\n" + ran}};
    for (const auto& c : cases) {
        r = k({c.controller, "delete", "nvram"});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.controller;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.controller << "\n" << r.out;
        for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
            EXPECT_NE(line.value("ctrl", -1), 1) << c.controller << line.dump();
    }
    // /c0 never meets the failed one: controllers are created only as far as the number.
    EXPECT_EQ(k({"/c0", "delete", "nvram"}).err, "");
}

TEST(CoreRun, DebugLogShowsTheFramesSent) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    k.writeSettings("DEBUGLEVEL=1\n");
    k({"/c0", "delete", "nvram"});
    EXPECT_NE(k.debugLog().find("PellixDp::Send_QmxFrame DCMD=1010000 mbox.w[0]=1 mbox.w[1]=0 mbox.w[2]=0"),
              std::string::npos)
        << k.debugLog();
}

} // namespace
