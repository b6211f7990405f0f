// The driver's runner fails the test on a sanitizer report the program writes
// on its standard error, whatever its exit code and whether or not the test
// asks how it ended (the fixture program writes the line it is given).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/hbalib/DriverRun.h"

namespace {

TEST(ChildSanitizerReports, TheDriverRunnerFailsTheTest) {
    const char* const reports[] = {"child.cpp:3:7: runtime error: load of misaligned address",
                                   "==12==ERROR: LeakSanitizer: detected memory leaks"};
    for (const char* report : reports) {
        std::string out;
        EXPECT_NONFATAL_FAILURE(out = hbatest::driveProgram(CHILD_REPORT_FIXTURE, {report}),
                                "wrote a sanitizer report");
        EXPECT_EQ(out, "fixture\n");
        int status = -1;
        EXPECT_NONFATAL_FAILURE(hbatest::driveProgram(CHILD_REPORT_FIXTURE, {report, "1"}, "", &status),
                                "wrote a sanitizer report");
        EXPECT_EQ(status, 1);
    }
    int status = -1;
    EXPECT_EQ(hbatest::driveProgram(CHILD_REPORT_FIXTURE, {"an error of its own"}, "", &status), "fixture\n");
    EXPECT_EQ(status, 0);
}

} // namespace
