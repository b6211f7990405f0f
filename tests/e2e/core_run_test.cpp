// The command core end to end: entry, legacy lines, syntax errors, controller
// numbering and replies, busy controllers, output files and the library exit.
#include <gtest/gtest.h>

#include <algorithm>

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
    EXPECT_EQ(r.out, "Kelvane CLI Version 007.0916.0000.0000 Apr 05, 2019\n\n\n");
    auto names = k.calls();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "QV_EXIT_LIB");
    EXPECT_EQ(countOf(names, "QV_EXIT_LIB"), 1);
}

TEST(CoreRun, LegacyLinesAreDeprecated) {
    Kelvane k;
    k.writeWorld(plainWorld(2));
    auto r = k({"-AdpCount"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "CLI Version = 007.0916.0000.0000 Apr 05, 2019\n"
                     "Operating system = @OS@\n"
                     "Status = Failure\n"
                     "Description = Deprecated command. Please use the new syntax.\n\n");
    EXPECT_TRUE(k.calls().empty()); // answered before any library is loaded
}

TEST(CoreRun, LibraryExitFailureIsTheExitCode) {
    Kelvane k;
    k.writeWorld(plainWorld(1, R"([{"command": "QV_EXIT_LIB", "status": 5}])"));
    auto r = k({"-v"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_NE(r.out.find("Failed to Exit From Pellix HX Library.\n"), std::string::npos);
}

} // namespace
