// Runs of the real binary on a world with more than one name: a run through a
// link and a run through its target take one lock, so they exclude each
// other; neither lock file beside the world is ever followed through a link.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;

namespace {

// Whether /proc/locks shows a run waiting for the lock on the file with this
// inode ("1: -> FLOCK  ADVISORY  WRITE <pid> <major>:<minor>:<inode> 0 EOF").
bool someoneWaitsFor(ino_t inode) {
    std::string locks = simtest::readFile("/proc/locks");
    const std::string tail = ":" + std::to_string(inode) + " ";
    size_t start = 0;
    while (start < locks.size()) {
        size_t end = locks.find('\n', start);
        std::string line = locks.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find("-> FLOCK") != std::string::npos && line.find(tail) != std::string::npos)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// While something holds the lock of world.json, a run through a link to it
// waits (the kernel lists it as a waiter on that very lock file) and goes on
// once the lock is free; no lock file appears beside the link.
TEST(WorldNamesRun, ARunThroughALinkWaitsForTheTargetsLock) {
    Kelvane k;
    ASSERT_EQ(k({"show", "ctrlcount"}).exitCode, 0); // makes world.json from the default world
    ASSERT_EQ(symlink("world.json", k.path("alias.json").c_str()), 0);
    int holder = open((k.worldPath() + ".lock").c_str(), O_RDWR | O_NOFOLLOW);
    ASSERT_GE(holder, 0);
    struct stat lockInfo;
    ASSERT_EQ(fstat(holder, &lockInfo), 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0); // what a run through world.json holds during a call

    const std::string out = k.path("run.out");
    support::RunOptions options;
    options.directory = k.dir();
    options.env = {"KELVANE_SIM_WORLD=" + k.path("alias.json")};
    support::StartedProgram run(e2e::kelvaneBinary(), {"show", "ctrlcount"}, options, [&out] {
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            _exit(126);
        dup2(fd, 1);
        unsetenv("KELVANE_SIM_JOURNAL");
    });
    ASSERT_EQ(run.startFailure(), "");
    // Polls for the waiter; a run that finishes instead did not wait.
    bool waited = false;
    bool ended = false;
    for (int i = 0; i < 20000 && !waited && !ended; ++i) {
        waited = someoneWaitsFor(lockInfo.st_ino);
        ended = !waited && run.ended();
        if (!waited && !ended)
            usleep(1000);
    }
    EXPECT_TRUE(waited) << "the run through the link did not wait for world.json.lock: "
                        << simtest::readFile(out);
    flock(holder, LOCK_UN);
    close(holder);
    if (!ended && !waited)
        kill(run.pid(), SIGKILL);
    EXPECT_EQ(run.finish(), 0) << simtest::readFile(out) << run.err();
    EXPECT_NE(simtest::readFile(out).find("Controller Count = 2"), std::string::npos)
        << simtest::readFile(out);
    struct stat info;
    EXPECT_NE(lstat(k.path("alias.json.lock").c_str(), &info), 0);
    EXPECT_NE(lstat(k.path("alias.json.write.lock").c_str(), &info), 0);
}

// A write lock that is a link refuses the world at once: the change is not
// made and nothing is created where the link points.
TEST(WorldNamesRun, AWriteLockThatIsALinkRefusesTheWorld) {
    Kelvane k;
    ASSERT_EQ(k({"show", "ctrlcount"}).exitCode, 0);
    const std::string before = k.world();
    unlink((k.worldPath() + ".write.lock").c_str());
    ASSERT_EQ(symlink(k.path("elsewhere").c_str(), (k.worldPath() + ".write.lock").c_str()), 0);
    simtest::RunResult r = k({"/c0", "add", "vd", "r0", "drives=252:8"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("kelvane-sim: " + k.worldPath() + ".write.lock: is a symbolic link\n"),
              std::string::npos)
        << r.err;
    struct stat info;
    EXPECT_NE(lstat(k.path("elsewhere").c_str(), &info), 0);
    EXPECT_EQ(k.world(), before);
}

} // namespace
