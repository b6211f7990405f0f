// Changes the stand-ins cannot keep: with the writes of the world's and the
// kept images' temporaries failing (libkelvane_nospace.so: a full disk), or a
// kept image's name too long, each changing command answers Failure, the
// world and every file beside it stay as they were and the next run answers
// as before; with room, the same command changes the world as ever. Beside
// them: the stale temporaries of kept images go at the next write, and the
// adapter downloads end without a signal under address-space limits.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/e2e/HbaFirmwareRun.h"
#include "transport/abi/SimWorldFiles.h"

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;
using Files = std::map<std::string, std::string>;

enum class Space { Room, Full, FirstWriteFails, WorldFileFails };

// A run of the real binary with sleeps skipped, and the writes of the
// world's temporaries failing as space says.
simtest::RunResult run(Kelvane& k, const std::vector<std::string>& args, Space space = Space::Room,
                       const std::vector<std::string>& env = {}) {
    support::RunOptions options;
    options.directory = k.dir();
    std::string preload = simtest::noSleepLibraryPath();
    if (space != Space::Room)
        preload = std::string(KELVANE_NOSPACE_LIBRARY) + " " + preload;
    options.env = {"KELVANE_SIM_WORLD=" + k.worldPath(), "KELVANE_SIM_JOURNAL=" + k.journalPath(),
                   "LD_PRELOAD=" + preload, "ASAN_OPTIONS=verify_asan_link_order=0"};
    if (space == Space::FirstWriteFails)
        options.env.push_back("KELVANE_NOSPACE=first");
    if (space == Space::WorldFileFails)
        options.env.push_back("KELVANE_NOSPACE=world"); // a kept image has room
    options.env.insert(options.env.end(), env.begin(), env.end());
    k.clearJournal();
    simtest::RunResult r = support::runProgram(e2e::kelvaneBinary(), args, options);
    r.out = e2e::withOs(r.out);
    return r;
}

// The world file and every file beside it, by name.
Files worldFiles(const Kelvane& k, const std::string& world = "world.json") {
    Files files;
    DIR* dir = opendir(k.dir().c_str());
    if (!dir)
        return files;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (simworld::isWorldName(world, name))
            files[name] = simtest::readFile(k.path(name));
    }
    closedir(dir);
    return files;
}

// The lines of standard error that give a reason of the stand-ins.
std::vector<std::string> reasons(const std::string& err) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos)
            end = err.size();
        std::string line = err.substr(start, end - start);
        if (line.compare(0, 12, "kelvane-sim:") == 0)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// What a run answers, and the bytes of look.bin when it wrote one.
std::string answerOf(Kelvane& k, const std::vector<std::string>& args) {
    unlink(k.path("look.bin").c_str());
    auto r = run(k, args);
    std::string answer = std::to_string(r.exitCode) + "\n" + e2e::withoutHostTime(r.out) + r.err;
    const std::string look = simtest::readFile(k.path("look.bin"));
    answer += "look.bin: " + hbafw::digest(reinterpret_cast<const uint8_t*>(look.data()), look.size());
    unlink(k.path("look.bin").c_str());
    return answer;
}

// The IT adapter's running image made flashable (hba_flash_run_test.cpp
// tells why): signature words that pass its mask test, the same major
// version and NVDATA, the words adding up to 0.
Bytes flashableItImage(Kelvane& k) {
    auto r = run(k, {"/c2", "get", "firmware", "file=running.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Bytes image = hbafw::readBytes(k.path("running.bin"));
    unlink(k.path("running.bin").c_str());
    if (image.size() < 0x400) {
        ADD_FAILURE() << "an image of " << image.size() << " bytes";
        return image;
    }
    image[0x117] = 0x18;
    hbafw::put16(image, 0x11A, 0x1800);
    hbafw::makeFlashable(image);
    return image;
}

uint32_t get32(const Bytes& b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3])
                                                                                 << 24;
}

// The IR adapter's firmware of a size, as an upload gives it (flashable as it is).
Bytes savedIrImage(Kelvane& k, uint32_t size, const Json& faults = Json::array()) {
    Json world = Json::parse(k.world());
    world["adapters"][1]["images"]["firmware"]["size"] = size;
    world["adapters"][1]["images"]["flash"] = {{"size", 16 << 20}};
    k.writeWorld(world.dump(1));
    auto r = run(k, {"/c3", "get", "firmware", "file=fw.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    if (!faults.empty()) {
        world["adapters"][1]["faults"] = faults;
        k.writeWorld(world.dump(1));
    }
    return hbafw::readBytes(k.path("fw.bin"));
}

// The same image of another version (both headers), its checksum kept.
Bytes otherVersion(Bytes image);

// fw.bin: the IR adapter's firmware of a size in another version.
void newIrImage(Kelvane& k, uint32_t size, const Json& faults = Json::array()) {
    Bytes image = savedIrImage(k, size, faults);
    ASSERT_GE(image.size(), 0x120u);
    ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), otherVersion(image)));
}

// The same image of another version (both headers), its checksum kept.
Bytes otherVersion(Bytes image) {
    uint32_t delta = 0;
    for (size_t at : {size_t(0x14), size_t(0x114)}) {
        uint32_t old = get32(image, at);
        hbafw::put32(image, at, old + 0x100);
        delta += 0x100;
    }
    hbafw::put32(image, 0x10, get32(image, 0x10) - delta);
    return image;
}

struct Change {
    const char* name;
    std::function<void(Kelvane&)> setup;
    std::vector<std::string> args;
    std::vector<std::string> look; // what the next run answers
    int failedExit;
    const char* failedText; // in the answer when the writes fail
    int keptExit;
    const char* keptText;   // in the answer with room
    size_t reasons;         // the requests that fail when every write does
    bool itReset;           // the IT adapter's reset follows, and writes where it has room
    bool retried;           // the tool retries the failed request: with one write failing, the retry writes
    bool lookChanges;       // the next run's answer shows the change made with room
    bool keptImage = false; // an image kept beside the world: also with room for it, not for the world
};

const uint32_t kKeptSize = 2u << 20;

const Change kChanges[] = {
    {"RaidSetName",
     nullptr,
     {"/c0/v0", "set", "name=xyz"},
     {"/c0/v0", "show"},
     2,
     "Status = Failure",
     0,
     "Status = Success",
     1,
     false,
     false,
     true},
    {"RaidDeleteVd",
     nullptr,
     {"/c0/v1", "del", "force"},
     {"/c0/vall", "show"},
     255,
     "Delete VD failed",
     0,
     "Status = Success",
     1,
     false,
     false,
     true},
    {"RaidControllerFlash",
     [](Kelvane& k) {
         auto r = support::runProgram(
             "/usr/bin/env", {"python3", support::sourceDir() + "/tools/test-image", k.path("fw.rom")},
             support::RunOptions());
         ASSERT_EQ(r.exitCode, 0) << r.err;
     },
     {"/c0", "download", "file=fw.rom", "nosigchk"},
     {"/c0", "show"},
     2,
     "Status = Failure",
     0,
     "Status = Success",
     4,
     false,
     true,
     false},
    {"AdapterPhyState",
     nullptr,
     {"/c2/p1", "set", "state=off"},
     {"/c2/p1", "show"},
     255,
     "Set Phy state",
     0,
     "Status = Success",
     1,
     false,
     false,
     true},
    {"ItDownloadEnd",
     [](Kelvane& k) { ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), flashableItImage(k))); },
     {"/c2", "download", "file=fw.bin"},
     {"/c2", "get", "firmware", "file=look.bin"},
     255,
     "Flash failed.",
     0,
     "Firmware Flash Successful",
     2,
     true,
     false,
     false},
    {"IrDownloadEnd",
     [](Kelvane& k) { newIrImage(k, 512u << 10); },
     {"/c3", "download", "file=fw.bin", "noverchk"},
     {"/c3", "get", "firmware", "file=look.bin"},
     255,
     "Flash failed.",
     0,
     "Firmware Flash Successful",
     1,
     false,
     false,
     true},
    {"IrDownloadStopsMidway",
     [](Kelvane& k) {
         newIrImage(k, 1u << 20, Json::parse(R"([{"function": 9, "call": 3, "iocStatus": 2}])"));
     },
     {"/c3", "download", "file=fw.bin", "noverchk"},
     {"/c3", "get", "firmware", "file=look.bin"},
     255,
     "Flash failed.",
     2,
     "Status = Failure",
     1,
     false,
     false,
     false},
    {"IrSameSizeKeptImage",
     [](Kelvane& k) {
         Bytes first = savedIrImage(k, kKeptSize);
         auto r = run(k, {"/c3", "download", "file=fw.bin", "noverchk"});
         ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
         ASSERT_TRUE(support::exists(k.worldPath() + ".image.1.firmware.2097152"));
         ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), otherVersion(first)));
     },
     {"/c3", "download", "file=fw.bin", "noverchk"},
     {"/c3", "get", "firmware", "file=look.bin"},
     255,
     "Flash failed.",
     0,
     "Firmware Flash Successful",
     1,
     false,
     false,
     true,
     true},
};

void PrintTo(const Change& c, std::ostream* out) {
    *out << c.name;
}

class WorldWriteFailure : public ::testing::TestWithParam<Change> {};

// Every write failing, and only the first (a change held and written later
// would show): Failure with the command's exit code, the reason once per
// request that fails, the files as they were, the next run's answer as
// before; then, with room, the change as ever.
TEST_P(WorldWriteFailure, FailsLeavesTheFilesAndWritesWithRoom) {
    const Change& c = GetParam();
    std::vector<Space> spaces = {Space::Full, Space::FirstWriteFails};
    if (c.keptImage)
        spaces.push_back(Space::WorldFileFails);
    for (Space space : spaces) {
        SCOPED_TRACE(space == Space::Full              ? "every write fails"
                     : space == Space::FirstWriteFails ? "the first write fails"
                                                       : "the world's write fails");
        Kelvane k;
        hbafw::prepare(k);
        if (c.setup)
            c.setup(k);
        if (::testing::Test::HasFatalFailure())
            return;
        const std::string before = answerOf(k, c.look);
        const Files files = worldFiles(k);
        auto r = run(k, c.args, space);
        if (space == Space::FirstWriteFails && c.retried) {
            // The failed request is the one retried: its retry has room.
            EXPECT_EQ(r.exitCode, c.keptExit) << r.out << r.err;
            EXPECT_NE(r.out.find(c.keptText), std::string::npos) << r.out;
            EXPECT_EQ(reasons(r.err).size(), 1u) << r.err;
            continue;
        }
        EXPECT_EQ(r.exitCode, c.failedExit) << r.out << r.err;
        EXPECT_NE(r.out.find(c.failedText), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Success"), std::string::npos) << r.out;
        std::vector<std::string> said = reasons(r.err);
        const bool resetWrites = c.itReset && space == Space::FirstWriteFails;
        EXPECT_EQ(said.size(), resetWrites ? 1u : c.reasons) << r.err;
        for (const std::string& line : said)
            EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
        Files after = worldFiles(k);
        if (resetWrites) {
            // The reset after the failed download is written: its count alone moved on.
            Json was = Json::parse(files.at("world.json")), now = Json::parse(after.at("world.json"));
            EXPECT_EQ(now["adapters"][0]["resets"], was["adapters"][0].value("resets", 0) + 1);
            now["adapters"][0]["resets"] = was["adapters"][0].value("resets", Json(0));
            if (!was["adapters"][0].contains("resets"))
                now["adapters"][0].erase("resets");
            EXPECT_EQ(now, was);
            for (const char* name : {"world.json", "world.json.write.lock"})
                after[name] = files.at(name);
        }
        EXPECT_EQ(after, files);
        if (!resetWrites) {
            EXPECT_EQ(answerOf(k, c.look), before);
        }

        auto kept = run(k, c.args);
        EXPECT_EQ(kept.exitCode, c.keptExit) << kept.out << kept.err;
        EXPECT_NE(kept.out.find(c.keptText), std::string::npos) << kept.out;
        EXPECT_EQ(reasons(kept.err), std::vector<std::string>()) << kept.err;
        EXPECT_NE(simtest::readFile(k.worldPath()), files.at("world.json"));
        if (c.lookChanges) {
            EXPECT_NE(answerOf(k, c.look), before);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(WorldWriteFailureRun, WorldWriteFailure, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

// A world whose name leaves no room for its kept image's temporary name:
// the download fails, and the adapter keeps the image it had.
TEST(WorldWriteFailureRun, AKeptImageNameTooLongFailsTheDownload) {
    Kelvane k;
    hbafw::prepare(k);
    // Its own files' names fit (".adapters.lock" the longest), the image's
    // temporary ".image.1.firmware.2097152.tmp.<pid>" does not.
    const std::string name = std::string(240 - 5, 'w') + ".json";
    const std::string world = k.path(name);
    ASSERT_TRUE(simtest::writeFile(world, k.world(), 0644));
    const std::vector<std::string> env = {"KELVANE_SIM_WORLD=" + world};
    Json text = Json::parse(k.world());
    text["adapters"][1]["images"]["firmware"]["size"] = kKeptSize;
    text["adapters"][1]["images"]["flash"] = {{"size", 16 << 20}};
    ASSERT_TRUE(simtest::writeFile(world, text.dump(1), 0644));
    auto get = run(k, {"/c3", "get", "firmware", "file=old.bin"}, Space::Room, env);
    ASSERT_EQ(get.exitCode, 0) << get.out << get.err;
    const Bytes old = hbafw::readBytes(k.path("old.bin"));
    ASSERT_EQ(old.size(), kKeptSize);
    ASSERT_TRUE(hbafw::writeBytes(k.path("fw.bin"), otherVersion(old)));
    const Files files = worldFiles(k, name);

    auto r = run(k, {"/c3", "download", "file=fw.bin", "noverchk"}, Space::Room, env);
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.out.find("Flash failed."), std::string::npos) << r.out;
    std::vector<std::string> said = reasons(r.err);
    ASSERT_EQ(said.size(), 1u) << r.err;
    EXPECT_NE(said[0].find("File name too long"), std::string::npos) << said[0];
    EXPECT_EQ(worldFiles(k, name), files);
    auto again = run(k, {"/c3", "get", "firmware", "file=again.bin"}, Space::Room, env);
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_TRUE(hbafw::readBytes(k.path("again.bin")) == old);
}

// A kept image's temporary of a process that is gone goes at the next
// write of the world, by either stand-in; one of a process that runs stays.
TEST(WorldWriteFailureRun, StaleKeptImageTemporariesGoAtTheNextWrite) {
    pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const struct {
        const char* label;
        std::vector<std::string> args;
    } writers[] = {{"the RAID library", {"/c0/v0", "set", "name=xyz"}},
                   {"the adapters", {"/c2/p1", "set", "state=off"}}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.label);
        Kelvane k;
        hbafw::prepare(k);
        const std::string dead = k.worldPath() + ".image.1.firmware.2097152.tmp." + std::to_string(gone);
        const std::string live = k.worldPath() + ".image.0.flashed.1.1048577.tmp." + std::to_string(getpid());
        ASSERT_TRUE(simtest::writeFile(dead, "left over", 0644));
        ASSERT_TRUE(simtest::writeFile(live, "being written", 0644));
        auto r = run(k, w.args);
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_FALSE(support::exists(dead));
        EXPECT_TRUE(support::exists(live));
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// The 1 MiB downloads of both adapters (3 MiB of hex in the world) under
// address-space limits of 52 to 72 MB: each answers or fails, none ends by
// a signal. The limit is the child's own.
TEST(WorldWriteFailureRun, DownloadsUnderAddressSpaceLimitsEndWithoutASignal) {
    const struct {
        const char* adapter;
        size_t position;
        std::vector<std::string> extra;
    } adapters[] = {{"/c2", 0, {}}, {"/c3", 1, {"noverchk"}}};
    for (const auto& a : adapters) {
        SCOPED_TRACE(a.adapter);
        Kelvane k;
        hbafw::prepare(k);
        Json world = Json::parse(k.world());
        for (size_t i : {size_t(0), size_t(1)}) {
            Json& images = world["adapters"][i]["images"];
            images["flash"]["size"] = 1u << 30;
            images["firmware"]["size"] = 1u << 20;
            images["backup"] = {{"version", "0x13000000"}, {"size", 1u << 20}};
        }
        k.writeWorld(world.dump(1));
        const std::string file = k.path("image.bin");
        auto get = run(k, {a.adapter, "get", "firmware", "file=image.bin"});
        ASSERT_EQ(get.exitCode, 0) << get.out << get.err;
        const std::string original = k.world();
        for (unsigned mb = 52; mb <= 72; mb += 4) {
            SCOPED_TRACE(std::to_string(mb) + " MB");
            k.writeWorld(original);
            for (const auto& entry : worldFiles(k))
                if (entry.first.find(".image.") != std::string::npos)
                    unlink(k.path(entry.first).c_str());
            std::vector<std::string> args = {"-c",
                                             "ulimit -v " + std::to_string(mb * 1024) +
                                                 " && exec \"$0\" \"$@\"",
                                             e2e::kelvaneBinary(),
                                             a.adapter,
                                             "download",
                                             "file=image.bin"};
            args.insert(args.end(), a.extra.begin(), a.extra.end());
            support::RunOptions options;
            options.directory = k.dir();
            options.env = {"KELVANE_SIM_WORLD=" + k.worldPath(),
                           "LD_PRELOAD=" + simtest::noSleepLibraryPath()};
            auto r = support::runProgram("/bin/sh", args, options);
            // A signal gives 128 and its number; 255 is the tool's own failure.
            EXPECT_TRUE(r.exitCode < 128 || r.exitCode == 255)
                << "ended by signal " << r.exitCode - 128 << "\n"
                << r.out << r.err;
        }
    }
}
#endif

} // namespace
