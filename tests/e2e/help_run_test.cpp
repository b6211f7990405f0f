// Help through the real binary: usage, detailed rows, syntax rows, the help
// switches and the help that follows a syntax error.
#include <gtest/gtest.h>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using e2e::plainWorld;

namespace {

const std::string kBanner = "Kelvane CLI Version 007.0916.0000.0000 Apr 05, 2019\n\n";

class HelpRun : public ::testing::Test {
protected:
    void SetUp() override { k.writeWorld(plainWorld(1)); }
    Kelvane k;
};

TEST_F(HelpRun, NoArgumentsPrintBannerAndUsage) {
    auto r = k({});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.out.find(kBanner + "help - lists all the commands with their usage. E.g. kelvane help\n"), 0u)
        << r.out;
    EXPECT_NE(r.out.find("X=lines per page. E.g. 'kelvane help page=10'\n"), std::string::npos);
    EXPECT_EQ(k.lastCall(), "QV_EXIT_LIB"); // help too ends with the library exit
}

TEST_F(HelpRun, DetailedRowOfOneCommand) {
    auto r = k({"/c0", "show", "maintenance", "help"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "basics/show-maintenance-help.txt");
    // J changes nothing: help is always text, without a status block.
    auto json = k({"/c0", "show", "maintenance", "help", "J"});
    EXPECT_EQ(json.out, r.out);
}

TEST_F(HelpRun, SyntaxRowsInTableOrder) {
    auto r = k({"/c0/e0", "show", "help"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "basics/enclosure-show-help.txt");
}

TEST_F(HelpRun, NumbersAndSwitchesDoNotChangeTheAnswer) {
    EXPECT_EQ(k({"/c0/e252/s10", "show", "help"}).out, k({"/cx/ex/sx", "show", "help"}).out);
    auto dashed = k({"/c0", "-h"});
    EXPECT_EQ(dashed.out, k({"/cx", "h"}).out);
    // The add vd rows come first now that the command is registered.
    EXPECT_EQ(dashed.out.find(kBanner + "kelvane /cx add vd r[0|1|5|6|00|10|50|60]\n"), 0u) << dashed.out;
    EXPECT_NE(dashed.out.find("kelvane /cx delete events\n"), std::string::npos);
}

TEST_F(HelpRun, ExactlyOneSyntaxRowTurnsDetailed) {
    auto r = k({"/c0/e0", "show", "it", "help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find(kBanner + "\nCould not find help for the given combination of commands\n"), 0u)
        << r.out;
}

TEST_F(HelpRun, UnparsableLinePrintsItsErrorThenTheHelp) {
    auto r = k({"bogus"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("\nsyntax error, unexpected TOKEN_UNKNOWN, expecting $end\n\n" + kBanner), 0u)
        << r.out;
    EXPECT_NE(r.out.find("List of commands:"), std::string::npos);
}

} // namespace
