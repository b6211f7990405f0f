// The files the tool writes for the user, end to end: whatever the named
// target is, nothing outside it changes, the world is never written, and a
// refusal has a text and a non-zero exit; a new file appears whole or not at
// all, and temporaries that killed runs left behind are removed.
#include "tests/e2e/HbaFirmwareRun.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using e2e::Kelvane;
using hbafw::Json;

enum Target { kNew, kRegular, kLinkToWorld, kLinkToOther, kDangling, kFolder, kFifo, kWorld, kWorldLock };
const char* const kTargetNames[] = {
    "new",       "regular file", "link to the world", "link to another file", "dangling link",
    "directory", "FIFO",         "the world",         "the world's lock"};

// How a command writes its file: a new file renamed over the target, or an
// append that a later run continues (the logfile= output follows the append
// rules but writes as it goes and keeps its own failure text).
enum Way { kReplaces, kAppends, kLogs };

struct Command {
    const char* name;
    std::vector<std::string> args; // "@" is the target's name
    Way way;
};

std::string fileKind(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
        return "none";
    if (S_ISLNK(info.st_mode))
        return "link";
    if (S_ISDIR(info.st_mode))
        return "directory";
    if (S_ISFIFO(info.st_mode))
        return "fifo";
    return S_ISREG(info.st_mode) ? "file" : "other";
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// A run that cannot hang the test on a FIFO: killed after 20 s.
simtest::RunResult runBounded(Kelvane& k, std::vector<std::string> args) {
    args.insert(args.begin(), {"-s", "KILL", "20", e2e::kelvaneBinary()});
    simtest::RunResult r = k.run("/usr/bin/timeout", args);
    r.out = e2e::withOs(r.out);
    return r;
}

// The name the command is given for a target, made in the folder.
std::string makeTarget(Kelvane& k, Target target) {
    const std::string name = "out.bin";
    const std::string path = k.path(name);
    switch (target) {
    case kNew:
        break;
    case kRegular:
        simtest::writeFile(path, "earlier\n");
        break;
    case kLinkToWorld:
        EXPECT_EQ(0, symlink(k.worldPath().c_str(), path.c_str()));
        break;
    case kLinkToOther:
        EXPECT_EQ(0, symlink("other.txt", path.c_str()));
        break;
    case kDangling:
        EXPECT_EQ(0, symlink("nowhere.txt", path.c_str()));
        break;
    case kFolder:
        EXPECT_EQ(0, mkdir(path.c_str(), 0755));
        break;
    case kFifo:
        EXPECT_EQ(0, mkfifo(path.c_str(), 0644));
        break;
    case kWorld:
        return k.worldPath();
    case kWorldLock:
        return k.worldPath() + ".lock";
    }
    return name;
}

// Every target against every command that writes a file for the user.
TEST(UserFilesRun, NoTargetOutsideTheNamedFileIsChanged) {
    const Command commands[] = {
        {"get config", {"/c0", "get", "config", "file=@"}, kReplaces},
        {"get vpd", {"/c0", "get", "vpd", "file=@"}, kReplaces},
        {"show events", {"/c0", "show", "events", "file=@"}, kAppends},
        {"show pdfailevents", {"/c0", "show", "pdfailevents", "file=@"}, kAppends},
        {"show alilog", {"/c0", "show", "alilog", "logfile=@"}, kLogs},
        {"adapter get flash", {"/c2", "get", "flash", "file=@"}, kReplaces},
        {"integrated-RAID get bios", {"/c3", "get", "bios", "file=@"}, kReplaces},
    };
    for (const Command& command : commands) {
        for (int t = kNew; t <= kWorldLock; ++t) {
            const Target target = static_cast<Target>(t);
            SCOPED_TRACE(std::string(command.name) + " into " + kTargetNames[t]);
            Kelvane k;
            hbafw::prepare(k);
            k({"/c0/e252/s4", "stop", "rebuild"}); // a save waits for no rebuild
            ASSERT_TRUE(simtest::writeFile(k.path("other.txt"), "other\n"));
            const std::string name = makeTarget(k, target);
            const std::string world = k.world();
            const std::string kindBefore = fileKind(name[0] == '/' ? name : k.path(name));
            std::vector<std::string> args;
            for (const std::string& a : command.args)
                args.push_back(a.find('@') == std::string::npos ? a : a.substr(0, a.find('@')) + name);
            simtest::RunResult r = runBounded(k, args);
            ASSERT_NE(r.exitCode, 137) << "the run hung";

            // Nothing outside the named file changed.
            EXPECT_EQ(k.world(), world);
            EXPECT_EQ(simtest::readFile(k.path("other.txt")), "other\n");
            EXPECT_FALSE(support::exists(k.path("nowhere.txt")));
            for (const std::string& entry : namesIn(k.dir()))
                EXPECT_EQ(entry.find(".tmp."), std::string::npos) << entry;

            const bool link = target == kLinkToWorld || target == kLinkToOther || target == kDangling;
            const bool refused = target == kFolder || target == kFifo || target == kWorld ||
                                 target == kWorldLock || (link && command.way != kReplaces);
            const std::string path = name[0] == '/' ? name : k.path(name);
            if (target == kRegular && std::string(command.name) == "show pdfailevents") {
                // A file that is no export of this controller is not continued.
                EXPECT_EQ(r.exitCode, 25) << r.out;
                EXPECT_NE(r.out.find("Description = SasAddress present in the file out.bin is different\n"),
                          std::string::npos)
                    << r.out;
                EXPECT_EQ(simtest::readFile(path), "earlier\n");
            } else if (refused) {
                EXPECT_NE(r.exitCode, 0) << r.out;
                EXPECT_EQ(fileKind(path), kindBefore);
                if (command.way == kLogs)
                    EXPECT_NE(r.out.find("Could not generate log file"), std::string::npos) << r.out;
                else
                    EXPECT_NE(r.out.find("The file " + name + " is not written: "), std::string::npos)
                        << r.out;
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.out;
                EXPECT_EQ(fileKind(path), "file") << "a link is replaced, not followed";
                if (target == kRegular) {
                    const std::string now = simtest::readFile(path);
                    if (command.way == kReplaces)
                        EXPECT_NE(now, "earlier\n");
                    else
                        EXPECT_EQ(now.compare(0, 8, "earlier\n"), 0) << "appended to";
                }
            }
        }
    }
}

// The refusal texts name the file and say why (the event listings answer in
// text whatever the line asks).
TEST(UserFilesRun, RefusalsNameTheFileAndTheReason) {
    Kelvane k;
    hbafw::prepare(k);
    ASSERT_EQ(0, mkdir(k.path("dir").c_str(), 0755));
    ASSERT_EQ(0, mkfifo(k.path("pipe").c_str(), 0644));
    ASSERT_EQ(0, symlink("x", k.path("link").c_str()));
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string description;
    } cases[] = {
        {{"/c2", "get", "firmware", "file=dir", "J"}, 255, "The file dir is not written: it is a directory"},
        {{"/c2", "get", "firmware", "file=pipe", "J"}, 255, "The file pipe is not written: it is a FIFO"},
        {{"/c2", "get", "firmware", "file=/dev/null", "J"},
         255,
         "The file /dev/null is not written: it is a device"},
        {{"/c2", "get", "firmware", "file=" + k.worldPath(), "J"},
         255,
         "The file " + k.worldPath() + " is not written: it is a file of the simulated world"},
        {{"/c0", "show", "events", "file=link", "J"},
         255,
         "The file link is not written: it is a symbolic link"},
        {{"/c0", "show", "pdfailevents", "file=dir", "J"},
         25,
         "The file dir is not written: it is a directory"},
    };
    // A link of another user is not replaced (as root one can be made here).
    if (geteuid() == 0) {
        ASSERT_EQ(0, symlink("x", k.path("their-link").c_str()));
        ASSERT_EQ(0, lchown(k.path("their-link").c_str(), 65534, 65534));
        simtest::RunResult r = runBounded(k, {"/c2", "get", "firmware", "file=their-link", "J"});
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(hbafw::commandStatus(r)["Description"],
                  "The file their-link is not written: it is a link of another user");
        EXPECT_EQ(fileKind(k.path("their-link")), "link");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[3]);
        simtest::RunResult r = runBounded(k, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_TRUE(r.out.find("Description = " + c.description + "\n") != std::string::npos ||
                    hbafw::commandStatus(r)["Description"] == c.description)
            << r.out;
    }
}

// "<name>.tmp.<pid>" of a process that is gone is removed by the next write of
// that name; one of a live process and one of another name stay.
TEST(UserFilesRun, StaleTemporariesOfDeadProcessesAreRemoved) {
    Kelvane k;
    hbafw::prepare(k);
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string dead = "o.bin.tmp." + std::to_string(child);
    const std::string live = "o.bin.tmp." + std::to_string(getpid());
    for (const std::string& name : {dead, live, std::string("p.bin.tmp.") + std::to_string(child)})
        ASSERT_TRUE(simtest::writeFile(k.path(name), "partial"));
    simtest::RunResult r = k({"/c2", "get", "flash", "file=o.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_FALSE(support::exists(k.path(dead)));
    EXPECT_TRUE(support::exists(k.path(live)));
    EXPECT_TRUE(support::exists(k.path("p.bin.tmp." + std::to_string(child))));
    EXPECT_EQ(fileKind(k.path("o.bin")), "file");
}

// Files of 4 GiB and more are opened and refused for their size in every build;
// a VPD text is read only as far as a page can use it.
TEST(UserFilesRun, LargeFilesAreRefusedForTheirSize) {
    Kelvane k;
    hbafw::prepare(k);
    const std::string big = k.path("big.bin");
    int fd = open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ftruncate(fd, static_cast<off_t>(5) << 30)); // sparse: no disk space taken
    close(fd);
    simtest::RunResult flash = k({"/c2", "download", "file=big.bin", "J"});
    EXPECT_EQ(flash.exitCode, 255) << flash.out;
    EXPECT_EQ(hbafw::commandStatus(flash)["Description"], "\nThe image file is too large. Name big.bin.\n\n");
    simtest::RunResult vpd = k({"/c2", "set", "updatevpd", "file=big.bin", "J"});
    EXPECT_EQ(vpd.exitCode, 255) << vpd.out;
    EXPECT_EQ(hbafw::commandStatus(vpd)["Status"], "Failure") << vpd.out;
}

} // namespace
