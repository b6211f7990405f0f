// The files the tool writes for the user, end to end: whatever the named
// target is, nothing outside it changes, no file of the simulated world is
// ever written, and a refusal has a text and a non-zero exit; a new file
// appears whole or not at all, a full disk fails the run and leaves no trace,
// and temporaries that killed runs left behind are removed.
#include "tests/e2e/HbaFirmwareRun.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using e2e::Kelvane;
using hbafw::Json;

// What the command is given as its file, and what is there before the run.
enum Target {
    kNew,
    kRegular,
    kLinkToWorld,
    kLinkToOther,
    kDangling,
    kFolder,
    kFifo,
    kWorld,
    kWorldLock,
    kWorldWriteLock,
    kWorldMemberLock,
    kClock,
    kClockThroughFolder,
    kLaterWorldFile,
    kHardLinkToClock,
    kLinkToClock,
};
struct TargetRow {
    Target target;
    const char* label; // the test's name
};
const TargetRow kTargets[] = {
    {kNew, "New"},
    {kRegular, "RegularFile"},
    {kLinkToWorld, "LinkToTheWorld"},
    {kLinkToOther, "LinkToAnotherFile"},
    {kDangling, "DanglingLink"},
    {kFolder, "Directory"},
    {kFifo, "Fifo"},
    {kWorld, "TheWorld"},
    {kWorldLock, "TheWorldsLock"},
    {kWorldWriteLock, "TheWorldsWriteLock"},
    {kWorldMemberLock, "TheAdaptersLock"},
    {kClock, "TheAdaptersClock"},
    {kClockThroughFolder, "TheClockThroughAnotherFolder"},
    {kLaterWorldFile, "AFileTheWorldKeepsLater"},
    {kHardLinkToClock, "AnotherNameOfTheClock"},
    {kLinkToClock, "LinkToTheClock"},
};

// How a command writes its file: a new file renamed over the target, or an
// append that a later run continues (the logfile= output follows the append
// rules but writes as it goes and keeps its own failure text).
enum Way { kReplaces, kAppends, kLogs };

struct Command {
    const char* label;             // the test's name
    std::vector<std::string> args; // "@" is the target's name
    Way way;
};
const Command kCommands[] = {
    {"GetConfig", {"/c0", "get", "config", "file=@"}, kReplaces},
    {"GetVpd", {"/c0", "get", "vpd", "file=@"}, kReplaces},
    {"GetSnapdump", {"/c0", "get", "snapdump", "id=2", "file=@"}, kReplaces},
    {"ShowEvents", {"/c0", "show", "events", "file=@"}, kAppends},
    {"ShowPdFailEvents", {"/c0", "show", "pdfailevents", "file=@"}, kAppends},
    {"ShowAlilogLogfile", {"/c0", "show", "alilog", "logfile=@"}, kLogs},
    {"AdapterGetFlash", {"/c2", "get", "flash", "file=@"}, kReplaces},
    {"AdapterGetFirmware", {"/c2", "get", "firmware", "file=@"}, kReplaces},
    {"IntegratedRaidGetBios", {"/c3", "get", "bios", "file=@"}, kReplaces},
};

// The cases' parameters are shown by their names.
void PrintTo(const TargetRow& row, std::ostream* out) {
    *out << row.label;
}
void PrintTo(const Command& command, std::ostream* out) {
    *out << command.label;
}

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
    std::sort(names.begin(), names.end());
    return names;
}

// What a folder holds: per name its kind and its bytes (a link: where it
// points), the folder's own journal left out.
std::map<std::string, std::string> folderState(const std::string& dir) {
    std::map<std::string, std::string> state;
    for (const std::string& name : namesIn(dir)) {
        const std::string path = dir + "/" + name;
        const std::string kind = fileKind(path);
        if (name == "." || name == ".." || name == "journal.jsonl")
            continue;
        std::string what = kind;
        if (kind == "file") {
            what += ":" + simtest::readFile(path);
        } else if (kind == "link") {
            char target[4096];
            ssize_t n = readlink(path.c_str(), target, sizeof(target));
            what += ":" + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
        }
        state[name] = what;
    }
    return state;
}

// A run that cannot hang the test on a FIFO: killed after 20 s.
simtest::RunResult runBounded(Kelvane& k, std::vector<std::string> args) {
    args.insert(args.begin(), {"-s", "KILL", "20", e2e::kelvaneBinary()});
    simtest::RunResult r = k.run("/usr/bin/timeout", args);
    r.out = e2e::withOs(r.out);
    return r;
}

// The command's arguments with the target's name in place of "@".
std::vector<std::string> argsFor(const Command& command, const std::string& name) {
    std::vector<std::string> args;
    for (const std::string& a : command.args)
        args.push_back(a.find('@') == std::string::npos ? a : a.substr(0, a.find('@')) + name);
    return args;
}

// A folder with the default world and every file the simulator keeps beside
// it (the adapters' clock as its RAID actions leave it), ready for the command.
void prepareFolder(Kelvane& k, const Command& command) {
    hbafw::prepare(k);
    if (std::string(command.label) == "GetConfig")
        k({"/c0/e252/s4", "stop", "rebuild"}); // a save waits for no rebuild
    const std::string clock = k.worldPath() + ".clock";
    if (!support::exists(clock)) {
        ASSERT_TRUE(simtest::writeFile(clock, std::string("\0\0\0\0\0\0\0\0\1\0\0\0\0\0\0\0", 16), 0600));
    }
    for (const char* kept : {".lock", ".write.lock", ".adapters.lock"})
        ASSERT_TRUE(support::exists(k.worldPath() + kept)) << kept;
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
    case kWorldWriteLock:
        return "world.json.write.lock";
    case kWorldMemberLock:
        return k.worldPath() + ".adapters.lock";
    case kClock:
        return "world.json.clock";
    case kClockThroughFolder:
        EXPECT_EQ(0, mkdir(k.path("sub").c_str(), 0755));
        return "sub/../world.json.clock";
    case kLaterWorldFile:
        return "world.json.later";
    case kHardLinkToClock:
        EXPECT_EQ(0, link((k.worldPath() + ".clock").c_str(), path.c_str()));
        break;
    case kLinkToClock:
        EXPECT_EQ(0, symlink("world.json.clock", path.c_str()));
        break;
    }
    return name;
}

bool isWorldFileTarget(Target target) {
    return target == kWorld || target == kWorldLock || target == kWorldWriteLock ||
           target == kWorldMemberLock || target == kClock || target == kClockThroughFolder ||
           target == kLaterWorldFile || target == kHardLinkToClock;
}

class UserFilesTargets : public ::testing::TestWithParam<std::tuple<Command, TargetRow>> {};

// Every target against every command that writes a file for the user: the
// file named is written, or refused with a text and a non-zero exit, and
// nothing else in the folder changes (the world and every file the simulator
// keeps beside it, now or later, among them).
TEST_P(UserFilesTargets, NothingOutsideTheNamedFileIsChanged) {
    const Command& command = std::get<0>(GetParam());
    const Target target = std::get<1>(GetParam()).target;
    Kelvane k;
    prepareFolder(k, command);
    ASSERT_TRUE(simtest::writeFile(k.path("other.txt"), "other\n"));
    const std::string name = makeTarget(k, target);
    const std::string path = name[0] == '/' ? name : k.path(name);
    const std::string kindBefore = fileKind(path);
    const std::string bytesBefore = kindBefore == "file" ? simtest::readFile(path) : "";
    std::map<std::string, std::string> before = folderState(k.dir());
    simtest::RunResult r = runBounded(k, argsFor(command, name));
    ASSERT_NE(r.exitCode, 137) << "the run hung";

    // Nothing outside the named file changed, and no temporary stayed.
    std::map<std::string, std::string> after = folderState(k.dir());
    const std::string named = path.substr(path.rfind('/') + 1);
    if (!isWorldFileTarget(target)) { // a file of the world must not change either
        before.erase(named);
        after.erase(named);
    }
    EXPECT_EQ(after, before);
    for (const std::string& entry : namesIn(k.dir()))
        EXPECT_EQ(entry.find(".tmp."), std::string::npos) << entry;

    const bool link =
        target == kLinkToWorld || target == kLinkToOther || target == kDangling || target == kLinkToClock;
    const bool refused = target == kFolder || target == kFifo || isWorldFileTarget(target) ||
                         (link && command.way != kReplaces);
    if (target == kRegular && std::string(command.label) == "ShowPdFailEvents") {
        // A file that is no export of this controller is not continued.
        EXPECT_EQ(r.exitCode, 25) << r.out;
        EXPECT_NE(r.out.find("Description = SasAddress present in the file out.bin is different\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(simtest::readFile(path), "earlier\n");
    } else if (refused) {
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_EQ(fileKind(path), kindBefore);
        if (kindBefore == "file") {
            EXPECT_EQ(simtest::readFile(path), bytesBefore);
        }
        if (command.way == kLogs)
            EXPECT_NE(r.out.find("Could not generate log file"), std::string::npos) << r.out;
        else if (isWorldFileTarget(target))
            EXPECT_NE(r.out.find("The file " + name + " is not written: it is a file of the simulated world"),
                      std::string::npos)
                << r.out;
        else
            EXPECT_NE(r.out.find("The file " + name + " is not written: "), std::string::npos) << r.out;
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

std::string caseName(const ::testing::TestParamInfo<std::tuple<Command, TargetRow>>& info) {
    return std::string(std::get<0>(info.param).label) + "_Into" + std::get<1>(info.param).label;
}

INSTANTIATE_TEST_SUITE_P(UserFilesRun, UserFilesTargets,
                         ::testing::Combine(::testing::ValuesIn(kCommands), ::testing::ValuesIn(kTargets)),
                         caseName);

// A small file system of its own in the folder (a tmpfs, mounted as root),
// filled up: a run cannot add a byte there. Unmounted when the case ends.
class FullFileSystem {
public:
    explicit FullFileSystem(const std::string& dir) : dir(dir) {
        if (mkdir(dir.c_str(), 0755) != 0) {
            why = std::string("mkdir: ") + strerror(errno);
            return;
        }
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
            why = std::string("mount: ") + strerror(errno);
            return;
        }
        mounted = true;
    }
    ~FullFileSystem() {
        if (mounted)
            umount2(dir.c_str(), MNT_DETACH);
    }
    FullFileSystem(const FullFileSystem&) = delete;
    FullFileSystem& operator=(const FullFileSystem&) = delete;
    bool isMounted() const { return mounted; }
    const std::string& reason() const { return why; }
    // Fills what is left; true once a write found no room.
    bool fill() {
        int fd = open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const std::string block(4096, 'f');
        bool full = false;
        for (int i = 0; i < 64 && !full; ++i)
            full = write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size());
        close(fd);
        return full;
    }

private:
    std::string dir;
    bool mounted = false;
    std::string why;
};

class UserFilesFullDisk : public ::testing::TestWithParam<Command> {};

// On a full file system a write that fails fails the command: a new file is
// not left behind, a replaced file and an appended one stay as they were
// (the existing file ends inside a page, so part of an append would fit).
TEST_P(UserFilesFullDisk, AFailedWriteFailsTheRunAndLeavesNoTrace) {
    const Command& command = GetParam();
    Kelvane k;
    prepareFolder(k, command);
    FullFileSystem full(k.path("full"));
    if (!full.isMounted())
        GTEST_SKIP() << "a small file system cannot be mounted here (" << full.reason() << ")";
    // The existing file: for the events of failed drives an export of this
    // controller without rows, so that the run appends to it.
    std::string existing = "earlier\n";
    if (std::string(command.label) == "ShowPdFailEvents") {
        ASSERT_EQ(runBounded(k, argsFor(command, "seed.csv")).exitCode, 0);
        const std::string seed = simtest::readFile(k.path("seed.csv"));
        size_t second = seed.find('\n', seed.find('\n') + 1);
        ASSERT_NE(second, std::string::npos) << seed;
        existing = seed.substr(0, second + 1);
    }
    existing += std::string(4000 - existing.size(), '\n');
    ASSERT_TRUE(simtest::writeFile(k.path("full/old.txt"), existing));
    ASSERT_TRUE(full.fill());
    const std::string world = k.world();
    const std::vector<std::string> inFull = namesIn(k.path("full"));

    for (const char* name : {"full/new.txt", "full/old.txt"}) {
        SCOPED_TRACE(name);
        simtest::RunResult r = runBounded(k, argsFor(command, name));
        EXPECT_NE(r.exitCode, 0) << r.out;
        if (command.way == kLogs) {
            EXPECT_NE(r.out.find("Destination does not have enough space"), std::string::npos) << r.out;
        }
        EXPECT_EQ(namesIn(k.path("full")), inFull) << "no new file and no temporary stays";
        EXPECT_EQ(simtest::readFile(k.path("full/old.txt")), existing);
        EXPECT_EQ(k.world(), world);
    }
}

INSTANTIATE_TEST_SUITE_P(UserFilesRun, UserFilesFullDisk, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return info.param.label; });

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
