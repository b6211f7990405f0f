// The files a run opens, end to end: a FIFO never holds the run up, the debug
// log follows the settings file's rule, logfile= appends to a regular file only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/KelvaneRun.h"
#include "tests/support/Support.h"

using e2e::Kelvane;
using e2e::plainWorld;

namespace {

// A run that cannot hang the test: killed after 20 s (exit code 137).
simtest::RunResult runBounded(Kelvane& k, std::vector<std::string> args) {
    args.insert(args.begin(), {"-s", "KILL", "20", e2e::kelvaneBinary()});
    return k.run("/usr/bin/timeout", args);
}

bool isFifo(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(FilesRun, AFifoAsTheDebugLogIsPassedOver) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    k.writeSettings("DEBUGLEVEL=3\n");
    auto expected = k({"/c0", "delete", "nvram"}); // an answer without the time of day
    unlink(k.path("kelvane.log").c_str());
    ASSERT_EQ(0, mkfifo(k.path("kelvane.log").c_str(), 0644));
    // Once without a reader, once with one (then an open for writing would succeed).
    for (bool withReader : {false, true}) {
        int reader = withReader ? open(k.path("kelvane.log").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        auto r = runBounded(k, {"/c0", "delete", "nvram"});
        EXPECT_EQ(r.exitCode, 0) << withReader;
        EXPECT_EQ(e2e::withOs(r.out), expected.out) << withReader;
        if (reader >= 0) {
            char byte;
            EXPECT_LE(read(reader, &byte, 1), 0) << "nothing is written into the FIFO";
            close(reader);
        }
        EXPECT_TRUE(isFifo(k.path("kelvane.log")));
    }
}

TEST(FilesRun, TheDebugLogOfSomeoneElseIsNotAppendedTo) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    k.writeSettings("DEBUGLEVEL=3\n");
    simtest::writeFile(k.path("kelvane.log"), "", 0666);
    k({"/c0", "show"});
    EXPECT_EQ(k.debugLog(), "");
    if (geteuid() == 0) {
        simtest::writeFile(k.path("kelvane.log"), "", 0644);
        ASSERT_EQ(0, chown(k.path("kelvane.log").c_str(), 65534, 65534));
        k({"/c0", "show"});
        EXPECT_EQ(k.debugLog(), "");
    }
    // The run's own log, created under a permissive umask, is appended to next time.
    unlink(k.path("kelvane.log").c_str());
    mode_t previous = umask(0);
    k({"/c0", "show"});
    umask(previous);
    std::string first = k.debugLog();
    EXPECT_NE(first.find("Entering"), std::string::npos);
    k({"/c0", "show"});
    EXPECT_GT(k.debugLog().size(), first.size());
}

TEST(FilesRun, LogfileRefusesAFifoADeviceAndALink) {
    Kelvane k;
    k.writeWorld(plainWorld(1));
    ASSERT_EQ(0, mkfifo(k.path("pipe").c_str(), 0644));
    for (bool withReader : {false, true}) {
        int reader = withReader ? open(k.path("pipe").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        auto r = runBounded(k, {"/c0", "show", "logfile=pipe"});
        EXPECT_EQ(r.exitCode, 255) << withReader;
        EXPECT_NE(r.out.find("Description = Could not generate log file\n"), std::string::npos) << r.out;
        if (reader >= 0) {
            char byte;
            EXPECT_LE(read(reader, &byte, 1), 0) << "nothing is written into the FIFO";
            close(reader);
        }
    }
    // A device is refused like a FIFO.
    auto full = runBounded(k, {"/c0", "show", "logfile=/dev/full"});
    EXPECT_NE(full.out.find("Description = Could not generate log file\n"), std::string::npos) << full.out;
    // A link is never followed: neither its target nor a new file behind it is written.
    ASSERT_TRUE(simtest::writeFile(k.path("target.txt"), "before\n"));
    ASSERT_EQ(0, symlink("target.txt", k.path("named-link").c_str()));
    ASSERT_EQ(0, symlink("absent.txt", k.path("dangling-link").c_str()));
    for (const char* link : {"named-link", "dangling-link"}) {
        auto linked = runBounded(k, {"/c0", "delete", "nvram", std::string("logfile=") + link});
        EXPECT_NE(linked.out.find("Description = Could not generate log file\n"), std::string::npos)
            << linked.out;
    }
    EXPECT_EQ(simtest::readFile(k.path("target.txt")), "before\n");
    EXPECT_FALSE(support::exists(k.path("absent.txt")));
}

} // namespace
