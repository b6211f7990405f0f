// Runs of the real binary and the world file: a run that waits between
// library calls (at the pager's prompt) holds no lock, so another run on the
// same world goes through meanwhile; a world path that is no regular file is
// refused at once.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using e2e::plainWorld;

namespace {

// A run of kelvane in the workspace on a terminal of the test's own (a
// pseudo-terminal), as a person runs it: the pager's prompt shows at once and
// the test types the keys. Its standard error is captured (StartedProgram).
class TerminalRun {
public:
    TerminalRun(Kelvane& k, const std::vector<std::string>& args) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        const std::string slave = ptsname(master);
        support::RunOptions options;
        options.directory = k.dir();
        options.env = {"KELVANE_SIM_WORLD=" + k.worldPath(), "KELVANE_SIM_JOURNAL=" + k.journalPath()};
        run.reset(new support::StartedProgram(e2e::kelvaneBinary(), args, options, [&slave] {
            setsid();
            int terminal = open(slave.c_str(), O_RDWR);
            if (terminal < 0)
                _exit(126);
            dup2(terminal, 0);
            dup2(terminal, 1);
        }));
    }
    ~TerminalRun() {
        run.reset();
        if (master >= 0)
            close(master);
    }
    // Reads the output until it holds text (false after 20 s without it).
    bool waitFor(const std::string& text) {
        while (output.find(text) == std::string::npos) {
            struct pollfd ready = {master, POLLIN, 0};
            if (poll(&ready, 1, 20000) != 1)
                return false;
            char chunk[4096];
            ssize_t n = read(master, chunk, sizeof(chunk));
            if (n <= 0)
                return false;
            output.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }
    void type(const std::string& keys) {
        EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Waits for the run's end (reading what it still prints); its exit code.
    int finish() {
        waitFor("\x01"); // never printed: reads until the terminal closes
        return run ? run->finish() : -1;
    }
    std::string output;

private:
    std::unique_ptr<support::StartedProgram> run;
    int master = -1;
};

TEST(WorldLockRun, ARunWaitingAtThePagerBlocksNoOtherRun) {
    Kelvane k;
    k.writeWorld(plainWorld(2));
    TerminalRun waiting(k, {"/call", "delete", "nvram", "page=2"});
    ASSERT_TRUE(waiting.waitFor("Press Enter to continue")) << waiting.output;

    // The second run finishes while the first one waits for its key (timeout
    // only ends it when it would wait for the lock).
    simtest::RunResult other =
        k.run("/usr/bin/timeout", {"20", e2e::kelvaneBinary(), "/c1", "show", "J"}, true);
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.out.find("\"Controller\" : 1"), std::string::npos) << other.out;

    waiting.type(std::string(40, '\n'));
    EXPECT_EQ(waiting.finish(), 0);
    EXPECT_NE(waiting.output.find("Controller = 1"), std::string::npos) << waiting.output;
    // Both runs reached the library's exit.
    int exits = 0;
    for (const std::string& name : k.calls())
        exits += name == "QV_EXIT_LIB";
    EXPECT_EQ(exits, 2);
}

// A FIFO, or a link to nothing, named as the world is refused at once with the
// simulator's message; neither hangs the run nor creates a file.
TEST(WorldLockRun, WorldsThatAreNoRegularFileAreRefusedAtOnce) {
    Kelvane k;
    ASSERT_EQ(mkfifo(k.worldPath().c_str(), 0600), 0);
    simtest::RunResult r = k.run("/usr/bin/timeout", {"20", e2e::kelvaneBinary(), "/call", "show"});
    EXPECT_NE(r.exitCode, 124) << "the run waited";
    EXPECT_NE(r.err.find("kelvane-sim: " + k.worldPath() + ": not a regular file\n"), std::string::npos)
        << r.err;
    unlink(k.worldPath().c_str());
    ASSERT_EQ(symlink("nowhere.json", k.worldPath().c_str()), 0);
    r = k.run("/usr/bin/timeout", {"20", e2e::kelvaneBinary(), "/call", "show"});
    EXPECT_NE(r.err.find("kelvane-sim: " + k.worldPath() + ": a symbolic link to nothing\n"),
              std::string::npos)
        << r.err;
    struct stat info;
    EXPECT_NE(lstat(k.path("nowhere.json").c_str(), &info), 0);
}

} // namespace
