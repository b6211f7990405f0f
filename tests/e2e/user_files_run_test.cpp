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
    kLinkToFolder,
    kLinkToDevice,
    kOtherUsersLink,
    kFolder,
    kFifo,
    kLongName,
    kLongestName,
    kWorld,
    kWorldLock,
    kWorldWriteLock,
    kWorldMemberLock,
    kClock,
    kClockThroughFolder,
    kLaterWorldFile,
    kHardLinkToClock,
    kLinkToClock,
    kJournal,
    kHardLinkToJournal,
};
const char kLink[] = "it is a symbolic link";
const char kOfTheWorld[] = "it is a file of the simulated world";
struct TargetRow {
    Target target;
    const char* label;  // the test's name
    const char* reason; // why the file= writers refuse it; null: it is written
};
const TargetRow kTargets[] = {
    {kNew, "New", nullptr},
    {kRegular, "RegularFile", nullptr},
    {kLinkToWorld, "LinkToTheWorld", kLink},
    {kLinkToOther, "LinkToAnotherFile", kLink},
    {kDangling, "DanglingLink", kLink},
    {kLinkToFolder, "LinkToAFolder", kLink},
    {kLinkToDevice, "LinkToADevice", kLink},
    {kOtherUsersLink, "LinkOfAnotherUser", kLink},
    {kFolder, "Directory", "it is a directory"},
    {kFifo, "Fifo", "it is a FIFO"},
    {kLongName, "A250CharacterName", nullptr},
    {kLongestName, "A255CharacterName", nullptr},
    {kWorld, "TheWorld", kOfTheWorld},
    {kWorldLock, "TheWorldsLock", kOfTheWorld},
    {kWorldWriteLock, "TheWorldsWriteLock", kOfTheWorld},
    {kWorldMemberLock, "TheAdaptersLock", kOfTheWorld},
    {kClock, "TheAdaptersClock", kOfTheWorld},
    {kClockThroughFolder, "TheClockThroughAnotherFolder", kOfTheWorld},
    {kLaterWorldFile, "AFileTheWorldKeepsLater", kOfTheWorld},
    {kHardLinkToClock, "AnotherNameOfTheClock", kOfTheWorld},
    {kLinkToClock, "LinkToTheClock", kLink},
    {kJournal, "TheJournal", kOfTheWorld},
    {kHardLinkToJournal, "AnotherNameOfTheJournal", kOfTheWorld},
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
simtest::RunResult runBounded(Kelvane& k, std::vector<std::string> args, bool keepJournal = false) {
    args.insert(args.begin(), {"-s", "KILL", "20", e2e::kelvaneBinary()});
    simtest::RunResult r = k.run("/usr/bin/timeout", args, keepJournal);
    r.out = e2e::withOs(r.out);
    return r;
}

// Whether a file holds journal lines only, each a JSON object.
bool isJournal(const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            return false; // every line ends
        if (!Json::parse(text.substr(start, end - start), nullptr, false).is_object())
            return false;
        start = end + 1;
    }
    return true;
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
    case kLinkToFolder:
        EXPECT_EQ(0, mkdir(k.path("linked").c_str(), 0755));
        EXPECT_EQ(0, symlink("linked", path.c_str()));
        break;
    case kLinkToDevice:
        EXPECT_EQ(0, symlink("/dev/null", path.c_str()));
        break;
    case kOtherUsersLink:
        EXPECT_EQ(0, symlink("other.txt", path.c_str()));
        if (geteuid() == 0) { // as root a link of another user can be made
            EXPECT_EQ(0, lchown(path.c_str(), 65534, 65534));
        }
        break;
    case kFolder:
        EXPECT_EQ(0, mkdir(path.c_str(), 0755));
        break;
    case kFifo:
        EXPECT_EQ(0, mkfifo(path.c_str(), 0644));
        break;
    case kLongName:
        return std::string(246, 'n') + ".bin";
    case kLongestName:
        return std::string(251, 'n') + ".bin";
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
    case kJournal:
        return "journal.jsonl";
    case kHardLinkToJournal:
        EXPECT_EQ(0, link(k.journalPath().c_str(), path.c_str()));
        break;
    }
    return name;
}

bool isJournalTarget(Target target) {
    return target == kJournal || target == kHardLinkToJournal;
}

class UserFilesTargets : public ::testing::TestWithParam<std::tuple<Command, TargetRow>> {};

// Every target against every command that writes a file for the user: the
// file named is written, or refused with a text and a non-zero exit, and
// nothing else in the folder changes (the world and every file the simulator
// keeps beside it, now or later, among them).
TEST_P(UserFilesTargets, NothingOutsideTheNamedFileIsChanged) {
    const Command& command = std::get<0>(GetParam());
    const TargetRow& row = std::get<1>(GetParam());
    const Target target = row.target;
    Kelvane k;
    prepareFolder(k, command);
    ASSERT_TRUE(simtest::writeFile(k.path("other.txt"), "other\n"));
    const std::string name = makeTarget(k, target);
    const std::string path = name[0] == '/' ? name : k.path(name);
    const std::string kindBefore = fileKind(path);
    const std::string bytesBefore = kindBefore == "file" ? simtest::readFile(path) : "";
    std::map<std::string, std::string> before = folderState(k.dir());
    const std::string journalBefore = simtest::readFile(k.journalPath());
    simtest::RunResult r = runBounded(k, argsFor(command, name), isJournalTarget(target));
    ASSERT_NE(r.exitCode, 137) << "the run hung";

    // Nothing outside the named file changed, and no temporary stayed; a
    // file of the world must not change either (the journal only by the
    // run's own lines).
    std::map<std::string, std::string> after = folderState(k.dir());
    const std::string named = path.substr(path.rfind('/') + 1);
    if (!row.reason || isJournalTarget(target)) {
        before.erase(named);
        after.erase(named);
    }
    EXPECT_EQ(after, before);
    for (const std::string& entry : namesIn(k.dir()))
        EXPECT_EQ(entry.find(".tmp."), std::string::npos) << entry;
    if (isJournalTarget(target)) {
        const std::string journal = simtest::readFile(k.journalPath());
        EXPECT_TRUE(isJournal(journal)) << "the journal is left a journal";
        EXPECT_EQ(journal.compare(0, journalBefore.size(), journalBefore), 0);
    }
    if (target == kLinkToFolder) {
        EXPECT_EQ(namesIn(k.path("linked")).size(), 2u) << "the folder a link points to stays empty";
    }

    if (target == kRegular && std::string(command.label) == "ShowPdFailEvents") {
        // A file that is no export of this controller is not continued.
        EXPECT_EQ(r.exitCode, 25) << r.out;
        EXPECT_NE(r.out.find("Description = SasAddress present in the file out.bin is different\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(simtest::readFile(path), "earlier\n");
    } else if (row.reason) {
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_EQ(fileKind(path), kindBefore);
        if (kindBefore == "file" && !isJournalTarget(target)) {
            EXPECT_EQ(simtest::readFile(path), bytesBefore);
        }
        if (command.way == kLogs)
            EXPECT_NE(r.out.find("Could not generate log file"), std::string::npos) << r.out;
        else
            EXPECT_NE(r.out.find("The file " + name + " is not written: " + row.reason), std::string::npos)
                << r.out;
    } else {
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(fileKind(path), "file");
        EXPECT_GT(simtest::readFile(path).size(), 0u);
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
        {{"/c2", "get", "firmware", "file=link", "J"},
         255,
         "The file link is not written: it is a symbolic link"},
        {{"/c2", "get", "firmware", "file=their-link", "J"},
         255,
         "The file their-link is not written: it is a symbolic link"},
        {{"/c0", "show", "pdfailevents", "file=dir", "J"},
         25,
         "The file dir is not written: it is a directory"},
    };
    // A link of another user is refused as every link (as root one can be made here).
    ASSERT_EQ(0, symlink("x", k.path("their-link").c_str()));
    if (geteuid() == 0) {
        ASSERT_EQ(0, lchown(k.path("their-link").c_str(), 65534, 65534));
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

// The temporary a process writes for a target in a folder that takes names
// of 255 bytes: "<name>.tmp.<pid>", or, for a name too long for that, the
// name's start and its digest (FNV-1a 64) before ".tmp.<pid>".
std::string temporaryName(const std::string& target, long pid) {
    const std::string mark = ".tmp." + std::to_string(pid);
    if (target.size() + mark.size() <= 255)
        return target + mark;
    const std::string digest =
        hbafw::digest(reinterpret_cast<const uint8_t*>(target.data()), target.size()).substr(2);
    return target.substr(0, 255 - 1 - digest.size() - 5 - 10) + "~" + digest + mark;
}

// A temporary of the target that a process that is gone left is removed by
// the next write of that name; one of a live process and one of another name
// stay; for a name too long for "<name>.tmp.<pid>" too, where another name
// that begins alike is another target.
TEST(UserFilesRun, StaleTemporariesOfDeadProcessesAreRemoved) {
    const struct {
        std::string target, other;
    } cases[] = {
        {"o.bin", "p.bin"},
        {std::string(251, 'n') + ".bin", std::string(251, 'n') + ".bix"},
        {std::string(246, 'n') + ".bin", std::string(246, 'n') + ".bix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.size());
        Kelvane k;
        hbafw::prepare(k);
        pid_t child = fork();
        if (child == 0)
            _exit(0);
        ASSERT_GT(child, 0);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        const std::string dead = temporaryName(c.target, child);
        const std::string live = temporaryName(c.target, getpid());
        const std::string others = temporaryName(c.other, child);
        for (const std::string& name : {dead, live, others})
            ASSERT_TRUE(simtest::writeFile(k.path(name), "partial")) << name;
        simtest::RunResult r = k({"/c2", "get", "flash", "file=" + c.target});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_FALSE(support::exists(k.path(dead)));
        EXPECT_TRUE(support::exists(k.path(live)));
        EXPECT_TRUE(support::exists(k.path(others)));
        EXPECT_EQ(fileKind(k.path(c.target)), "file");
    }
}

// An adapter save refuses its target, or fails to create it, before any
// request to the adapter: the journal shows no upload.
using AdapterSave = std::tuple<std::vector<std::string>, int>;
class AdapterSaveTargets : public ::testing::TestWithParam<AdapterSave> {};

TEST_P(AdapterSaveTargets, AreRefusedBeforeAnyUpload) {
    const std::vector<std::string>& command = std::get<0>(GetParam());
    const struct {
        std::string name;
        std::string description;
    } targets[] = {
        {"world.json.clock", "The file world.json.clock is not written: it is a file of the simulated world"},
        {"journal.jsonl", "The file journal.jsonl is not written: it is a file of the simulated world"},
        {"out.bin", "The file out.bin is not written: it is a symbolic link"},
        {"nodir/x", "Unable to create temporary file 'nodir/x'\n"},
    };
    const auto& target = targets[std::get<1>(GetParam())];
    Kelvane k;
    prepareFolder(k, {"", {}, kReplaces});
    ASSERT_EQ(0, symlink("other.txt", k.path("out.bin").c_str()));
    // The uploads of the discovery alone, the same in every run.
    auto uploads = [&k] {
        std::vector<Json> lines = hbafw::mpi(k, "0x00000012");
        for (Json& line : lines)
            line.erase("seq");
        return lines;
    };
    ASSERT_EQ(runBounded(k, {"show", "ctrlcount"}).exitCode, 0);
    const std::vector<Json> discovery = uploads();
    std::map<std::string, std::string> before = folderState(k.dir());
    std::vector<std::string> args = command;
    args.push_back("file=" + target.name);
    args.push_back("J");
    simtest::RunResult r = runBounded(k, args);
    EXPECT_EQ(r.exitCode, 255) << r.out;
    EXPECT_EQ(hbafw::commandStatus(r)["Description"], target.description) << r.out;
    EXPECT_EQ(uploads(), discovery) << "an upload after the discovery reached the adapter";
    EXPECT_EQ(folderState(k.dir()), before);
    EXPECT_TRUE(isJournal(simtest::readFile(k.journalPath())));
}

const std::vector<std::string> kAdapterSaves[] = {
    {"/c2", "get", "firmware"}, {"/c2", "get", "flash"},  {"/c2", "get", "bios"},  {"/c2", "get", "nvdata"},
    {"/c2", "get", "fwbackup"}, {"/c2", "get", "mpb"},    {"/c3", "get", "flash"}, {"/c3", "get", "firmware"},
    {"/c3", "get", "bios"},     {"/c3", "get", "nvdata"},
};

std::string adapterSaveName(const ::testing::TestParamInfo<AdapterSave>& info) {
    static const char* const kTargetNames[] = {"TheClock", "TheJournal", "ALink", "ANameThatCannotBeCreated"};
    const std::vector<std::string>& command = std::get<0>(info.param);
    return (command[0] == "/c2" ? "It" : "IntegratedRaid") + std::string("Get") + command[2] + "_Into" +
           kTargetNames[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(UserFilesRun, AdapterSaveTargets,
                         ::testing::Combine(::testing::ValuesIn(kAdapterSaves), ::testing::Range(0, 4)),
                         adapterSaveName);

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
