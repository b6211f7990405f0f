// A sanitizer report that a started program writes on its standard error fails
// the test that started it, whatever the program's exit code and whether or
// not the test asks how it ended; the report stays in the capture. The
// fixture program writes the line it is given.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "tests/support/Support.h"

namespace {

const char* const kFixture = CHILD_REPORT_FIXTURE;
const char* const kVerdict = "wrote a sanitizer report";

// The first line of each sanitizer's report.
const char* const kReports[] = {
    "child.cpp:3:7: runtime error: signed integer overflow",
    "==12==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010",
    "==12==ERROR: LeakSanitizer: detected memory leaks",
    "WARNING: ThreadSanitizer: data race (pid=12)",
};

TEST(ChildSanitizerReports, TheReportsLineIsFound) {
    for (const char* report : kReports) {
        EXPECT_EQ(support::sanitizerReport(std::string("a line before\n") + report + "\nthe stack\n"),
                  report);
        EXPECT_EQ(support::sanitizerReport(report), report);
    }
    EXPECT_EQ(support::sanitizerReport(""), "");
    EXPECT_EQ(support::sanitizerReport("kelvane-sim: world.json: not a regular file\nERROR: no controller\n"),
              "");
}

TEST(ChildSanitizerReports, RunProgramFailsTheTest) {
    for (const char* report : kReports) {
        for (int code : {0, 1}) {
            support::RunResult r;
            EXPECT_NONFATAL_FAILURE(r = support::runProgram(kFixture, {report, std::to_string(code)}),
                                    kVerdict);
            EXPECT_EQ(r.exitCode, code);
            EXPECT_EQ(r.out, "fixture\n");
            EXPECT_EQ(r.err, std::string(report) + "\n");
        }
    }
    support::RunResult clean = support::runProgram(kFixture, {"an error of its own", "3"});
    EXPECT_EQ(clean.exitCode, 3);
    EXPECT_EQ(clean.err, "an error of its own\n");
}

// Asked how it ended, polled until it ended, or never asked: a program left
// running is killed and reaped when the test lets go of it.
TEST(ChildSanitizerReports, AStartedProgramFailsTheTest) {
    const char* report = kReports[0];
    EXPECT_NONFATAL_FAILURE(
        {
            support::StartedProgram run(kFixture, {report});
            EXPECT_EQ(run.finish(), 0);
            EXPECT_EQ(run.err(), std::string(report) + "\n");
        },
        kVerdict);
    EXPECT_NONFATAL_FAILURE(
        {
            support::StartedProgram run(kFixture, {report});
            while (!run.ended())
                usleep(1000);
        },
        kVerdict);
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    EXPECT_NONFATAL_FAILURE(
        {
            support::StartedProgram run(kFixture, {report, "0", "hold"}, support::RunOptions(), [&in, &out] {
                dup2(in[0], 0);
                dup2(out[1], 1);
            });
            // "fixture" comes after the report: the report is written.
            char seen[8] = {};
            EXPECT_EQ(read(out[0], seen, sizeof(seen)), 8);
        },
        kVerdict);
    for (int fd : {in[0], in[1], out[0], out[1]})
        close(fd);
    support::StartedProgram clean(kFixture, {"an error of its own"});
    EXPECT_EQ(clean.finish(), 0);
}

} // namespace
