// The real binary in a directory of its own: which files a run creates, rotates
// or leaves alone.
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <dirent.h>
#include <set>
#include <sys/wait.h>

#include "tests/output/OutputTestSupport.h"

namespace {

using outtest::exists;
using outtest::readFile;
using outtest::writeFile;

std::set<std::string> filesHere() {
    std::set<std::string> names;
    DIR* dir = opendir(".");
    while (struct dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.insert(name);
    }
    closedir(dir);
    return names;
}

// Runs the binary with no arguments; its output is discarded. False when it
// does not exist or does not end within a minute.
bool runKelvane() {
    const char* binary = getenv("KELVANE_BIN");
    if (!binary || access(binary, X_OK) != 0)
        return false;
    support::RunOptions options;
    options.timeoutSeconds = 60;
    support::RunResult result = support::runProgram(binary, {}, options);
    return !result.timedOut && result.exitCode != 127 && result.exitCode < 128;
}

bool haveBinary() {
    const char* binary = getenv("KELVANE_BIN");
    return binary && access(binary, X_OK) == 0;
}

TEST(BinaryFiles, WithoutSettingsNoFileIsCreatedOrRotated) {
    if (!haveBinary())
        GTEST_SKIP() << "KELVANE_BIN not built";
    outtest::TempDir dir;
    const std::string big(2 * 1024 * 1024, 'k');
    writeFile("kelvane.log", big);
    ASSERT_TRUE(runKelvane());
    EXPECT_EQ((std::set<std::string>{"kelvane.log"}), filesHere());
    EXPECT_TRUE(readFile("kelvane.log") == big);

    outtest::TempDir empty;
    ASSERT_TRUE(runKelvane());
    EXPECT_TRUE(filesHere().empty());
}

TEST(BinaryFiles, SettingsFileRotatesTheLogAtStart) {
    if (!haveBinary())
        GTEST_SKIP() << "KELVANE_BIN not built";
    outtest::TempDir dir;
    writeFile("riduvodedav.ini", "ROTATELOGSIZE=1\nLOGFILENAME=run.log\n");
    chmod("riduvodedav.ini", 0644);
    writeFile("run.log", std::string(1024, 'r'));
    writeFile("run.log.1", "older");
    ASSERT_TRUE(runKelvane());
    EXPECT_EQ(std::string(1024, 'r'), readFile("run.log.1"));
    EXPECT_EQ("older", readFile("run.log.2"));
    EXPECT_FALSE(exists("run.log"));

    // The same file writable by others is not obeyed.
    writeFile("run.log", std::string(1024, 'r'));
    chmod("riduvodedav.ini", 0646);
    ASSERT_TRUE(runKelvane());
    EXPECT_TRUE(exists("run.log"));
    EXPECT_EQ("older", readFile("run.log.2"));
}

} // namespace
