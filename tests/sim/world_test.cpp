// The world file: load, atomic write-back, an interrupted write, the default
// world and the simulator's own opcode rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "sim/Journal.h"
#include "sim/OpcodeRules.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/World.h"
#include "sim/WorldCheck.h"
#include "sim/ctrl/CtrlInfoRecord.h"
#include "tests/sim/SimWorkspace.h"

namespace {

using sim::Json;

// A change that leaves a world the check would refuse is not written, by
// either write: the file keeps the world every run takes.
TEST(World, AChangeLeavingAWorldNoRunTakesIsNotWritten) {
    simtest::SimWorkspace ws(false);
    const std::string original =
        "{\"controllers\": [{\"id\": 3, \"drives\": [{\"deviceId\": 1}, {\"deviceId\": 2}]}]}";
    ws.writeWorld(original);
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    (*world.findController(3))["drives"][1]["deviceId"] = 1;
    world.markChanged();
    EXPECT_FALSE(world.save(&error));
    EXPECT_TRUE(world.refused());
    EXPECT_NE(
        error.find(": not written, the world the change leaves would be refused: controller 3: drive 1: "
                   "\"deviceId\" 1 is the deviceId of drive 0 too"),
        std::string::npos)
        << error;
    EXPECT_EQ(ws.world(), original);
    world.abandon();
    world.close(nullptr);

    bool refused = false;
    EXPECT_FALSE(sim::World::replaceMember(ws.worldPath(), "adapters",
                                           Json::parse(R"([{"devices": [{"handle": 9}, {"handle": 9}]}])"),
                                           &error, &refused));
    EXPECT_TRUE(refused);
    EXPECT_NE(error.find("adapter 0: device 1: \"handle\" 9 is the handle of device 0 too"),
              std::string::npos)
        << error;
    EXPECT_EQ(ws.world(), original);
    EXPECT_TRUE(sim::World::replaceMember(ws.worldPath(), "adapters",
                                          Json::parse(R"([{"enclosures": [{"handle": 2}],
                                                         "devices": [{"handle": 9, "enclosureHandle": 2}]}])"),
                                          &error, &refused))
        << error;
    EXPECT_FALSE(refused);
}

TEST(World, WritesBackOnlyWhenChanged) {
    simtest::SimWorkspace ws(false);
    std::string original = "{\"controllers\": [{\"id\": 3, \"zeta\": 1, \"alpha\": 2}]}";
    ws.writeWorld(original);
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    ASSERT_NE(world.findController(3), nullptr);
    EXPECT_EQ(world.findController(4), nullptr);
    ASSERT_TRUE(world.close(&error));
    EXPECT_EQ(ws.world(), original); // untouched

    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    (*world.findController(3))["note"] = "changed";
    world.markChanged();
    ASSERT_TRUE(world.close(&error)) << error;
    Json saved = ws.worldJson();
    EXPECT_EQ(saved["controllers"][0]["note"], "changed");
    // Member order is kept.
    std::vector<std::string> keys;
    for (auto it = saved["controllers"][0].begin(); it != saved["controllers"][0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "zeta", "alpha", "note"}));
    struct stat info;
    ASSERT_EQ(stat(ws.worldPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(World, InterruptedWriteLeavesTheOldWorld) {
    simtest::SimWorkspace ws(false);
    std::string original = "{\"controllers\": [{\"id\": 1}]}";
    ws.writeWorld(original);
    pid_t child = fork();
    if (child == 0) {
        sim::World world;
        std::string error;
        if (!world.open(ws.worldPath(), &error))
            _exit(2);
        for (int i = 0; i < 200; ++i)
            world.root()["controllers"].push_back({{"id", 100 + i}, {"name", "a longer world"}});
        world.markChanged();
        sim::World::setWriteFailpoint(64);
        world.close(&error); // dies in the middle of the temporary file
        _exit(3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 99);
    EXPECT_EQ(ws.world(), original);
    // The next session reads the old world and can write over the leftover.
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    EXPECT_EQ(world.root()["controllers"].size(), 1u);
    world.markChanged();
    EXPECT_TRUE(world.close(&error)) << error;
    EXPECT_EQ(ws.worldJson()["controllers"].size(), 1u);
}

TEST(World, MissingWorldStartsFromTheDefault) {
    simtest::SimWorkspace ws(false);
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.path("new.json"), &error)) << error;
    EXPECT_EQ(world.root()["controllers"].size(), 2u);
    world.close(&error);
    EXPECT_EQ(simtest::readFile(ws.path("new.json")), sim::World::defaultWorldText());
}

TEST(World, UnreadableWorlds) {
    simtest::SimWorkspace ws(false);
    sim::World world;
    std::string error;
    ws.writeWorld("[1, 2]");
    EXPECT_FALSE(world.open(ws.worldPath(), &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    ws.writeWorld("{\"a\": ");
    EXPECT_FALSE(world.open(ws.worldPath(), &error));
    EXPECT_FALSE(world.isOpen());
    EXPECT_FALSE(world.open(ws.path("no/such/folder/world.json"), &error));
}

// A file larger than a world may be is refused by its size, before a byte of
// it is read, by the library and by the adapters' write-back alike.
TEST(World, OversizedWorldsAreRefusedUnread) {
    simtest::SimWorkspace ws(false);
    for (uint64_t size : {sim::World::kMaxFileBytes + 1, uint64_t{5} << 30}) {
        ws.writeWorld("");
        ASSERT_EQ(truncate(ws.worldPath().c_str(), static_cast<off_t>(size)), 0); // sparse
        const std::string refusal = ws.worldPath() + ": " + std::to_string(size) +
                                    " bytes, larger than a world may be (at most 268435456 bytes)";
        sim::World world;
        std::string error;
        uint64_t reads = sim::World::fileReads();
        EXPECT_FALSE(world.open(ws.worldPath(), &error));
        EXPECT_EQ(error, refusal);
        EXPECT_EQ(sim::World::fileReads(), reads);
        std::string text;
        struct stat info;
        error.clear();
        EXPECT_FALSE(sim::World::readWorldFile(ws.worldPath(), ws.worldPath(), &text, &info, &error));
        EXPECT_EQ(error, refusal);
        EXPECT_TRUE(text.empty());
        EXPECT_FALSE(sim::World::replaceMember(ws.worldPath(), "adapters", Json::array(), &error));
        struct stat after;
        ASSERT_EQ(stat(ws.worldPath().c_str(), &after), 0);
        EXPECT_EQ(static_cast<uint64_t>(after.st_size), size);
    }
}

// What may stand at the world's path and at its lock's: anything but a regular
// file (or a link to one) is refused at once, never waited on, and nothing is
// created through a link.
TEST(World, FileShapesAtTheWorldAndLockPaths) {
    simtest::SimWorkspace ws(false);
    const std::string valid = "{\"controllers\": [{\"id\": 1}]}";
    simtest::writeFile(ws.path("real.json"), valid);
    ASSERT_EQ(mkfifo(ws.path("fifo.json").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(ws.path("folder.json").c_str(), 0700), 0);
    ASSERT_EQ(symlink("real.json", ws.path("link.json").c_str()), 0);
    ASSERT_EQ(symlink("nowhere.json", ws.path("dangling.json").c_str()), 0);
    // The lock of lockedlink.json is a link, that of lockedfifo.json a FIFO.
    simtest::writeFile(ws.path("lockedlink.json"), valid);
    ASSERT_EQ(symlink("lock-target", ws.path("lockedlink.json.lock").c_str()), 0);
    simtest::writeFile(ws.path("lockedfifo.json"), valid);
    ASSERT_EQ(mkfifo(ws.path("lockedfifo.json.lock").c_str(), 0600), 0);
    // The write lock follows the same rule.
    simtest::writeFile(ws.path("writelink.json"), valid);
    ASSERT_EQ(symlink("write-target", ws.path("writelink.json.write.lock").c_str()), 0);
    simtest::writeFile(ws.path("writefifo.json"), valid);
    ASSERT_EQ(mkfifo(ws.path("writefifo.json.write.lock").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* error; // "" when the world opens
    };
    const Case cases[] = {
        {"real.json", ""},
        {"link.json", ""},
        {"fifo.json", "fifo.json: not a regular file"},
        {"folder.json", "folder.json: not a regular file"},
        {"dangling.json", "dangling.json: a symbolic link to nothing"},
        {"lockedlink.json", "lockedlink.json.lock: is a symbolic link"},
        {"lockedfifo.json", "lockedfifo.json.lock: not a regular file"},
        {"writelink.json", "writelink.json.write.lock: is a symbolic link"},
        {"writefifo.json", "writefifo.json.write.lock: not a regular file"},
    };
    for (const Case& c : cases) {
        sim::World world;
        std::string error;
        bool opened = world.open(ws.path(c.name), &error);
        EXPECT_EQ(opened, !*c.error) << c.name << ": " << error;
        if (*c.error)
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        else
            EXPECT_NE(world.findController(1), nullptr) << c.name;
        world.close(nullptr);
    }
    struct stat info;
    EXPECT_NE(lstat(ws.path("nowhere.json").c_str(), &info), 0);
    EXPECT_NE(lstat(ws.path("lock-target").c_str(), &info), 0);
    // The simulated adapters' write is refused too, and creates nothing.
    std::string error;
    EXPECT_FALSE(sim::World::replaceMember(ws.path("writelink.json"), "adapters", Json::array(), &error));
    EXPECT_NE(error.find("writelink.json.write.lock: is a symbolic link"), std::string::npos) << error;
    EXPECT_NE(lstat(ws.path("write-target").c_str(), &info), 0);
    EXPECT_EQ(simtest::readFile(ws.path("writelink.json")), valid);

    // A change made through the link is written to the linked file; the link stays.
    sim::World world;
    ASSERT_TRUE(world.open(ws.path("link.json"), &error)) << error;
    world.root()["changed"] = 1;
    world.markChanged();
    ASSERT_TRUE(world.close(&error)) << error;
    ASSERT_EQ(lstat(ws.path("link.json").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Json::parse(simtest::readFile(ws.path("real.json")))["changed"], 1);
}

// Leftover temporaries of runs that died before their rename are removed at
// the next write: only those of dead processes, of this world, in its folder
// and of exactly the form "<name>.tmp.<pid>".
TEST(World, LeftoverTemporariesOfDeadRunsAreRemoved) {
    simtest::SimWorkspace ws(false);
    ws.writeWorld("{\"controllers\": []}");
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0); // now a pid no process has
    const std::string dead = std::to_string(child);
    ASSERT_EQ(mkdir(ws.path("sub").c_str(), 0700), 0);
    const std::vector<std::string> kept = {
        "world.json.tmp.1",             // a running process
        "world.json.tmp.0" + dead,      // not the exact form
        "world.json.tmp." + dead + "x", //
        "world.json.tmp.",              //
        "world.json.tmp.99999999999",   //
        "other.json.tmp." + dead,       // another world's
        "sub/world.json.tmp." + dead,   // another folder
    };
    for (const std::string& name : kept)
        simtest::writeFile(ws.path(name), "x");
    simtest::writeFile(ws.path("world.json.tmp." + dead), "half a world");
    simtest::writeFile(ws.path("world.json.tmp." + std::to_string(getpid())), "our own leftover");

    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    world.root()["changed"] = true;
    world.markChanged();
    ASSERT_TRUE(world.close(&error)) << error;
    EXPECT_EQ(ws.worldJson()["changed"], true);
    struct stat info;
    EXPECT_NE(lstat(ws.path("world.json.tmp." + dead).c_str(), &info), 0);
    EXPECT_NE(lstat(ws.path("world.json.tmp." + std::to_string(getpid())).c_str(), &info), 0);
    for (const std::string& name : kept)
        EXPECT_EQ(lstat(ws.path(name).c_str(), &info), 0) << name;
}

// The lock is held from open() to release(); acquire() reads the world again
// only when the file changed, and a write of our own is no change.
TEST(World, ReleaseAcquireAndReload) {
    simtest::SimWorkspace ws(false);
    ws.writeWorld("{\"controllers\": [{\"id\": 1}]}");
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    EXPECT_TRUE(world.isLocked());
    (*world.findController(1))["mark"] = 1;
    world.markChanged();
    ASSERT_TRUE(world.release(&error)) << error;
    EXPECT_FALSE(world.isLocked());
    EXPECT_EQ(ws.worldJson()["controllers"][0]["mark"], 1); // written at release
    bool reloaded = true;
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    EXPECT_FALSE(reloaded);
    world.release(&error);
    ws.writeWorld("{\"controllers\": [{\"id\": 2}]}");
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(world.findController(1), nullptr);
    EXPECT_NE(world.findController(2), nullptr);
    world.release(&error);
    unlink(ws.worldPath().c_str());
    EXPECT_FALSE(world.acquire(&error, &reloaded));
    EXPECT_FALSE(world.isLocked());
    world.close(nullptr);
}

// Every name of one world locks the file it resolves to: a link, a link to a
// link in another folder and the file itself share one lock and one write
// lock, and no lock file appears beside a link.
TEST(World, EveryNameOfOneWorldSharesItsLocks) {
    simtest::SimWorkspace ws(false);
    ws.writeWorld("{\"controllers\": [{\"id\": 1}]}");
    ASSERT_EQ(mkdir(ws.path("sub").c_str(), 0700), 0);
    ASSERT_EQ(symlink("world.json", ws.path("alias.json").c_str()), 0);
    ASSERT_EQ(symlink("../alias.json", ws.path("sub/alias.json").c_str()), 0);
    for (const char* name : {"alias.json", "sub/alias.json"}) {
        sim::World world;
        std::string error;
        ASSERT_TRUE(world.open(ws.path(name), &error)) << name << ": " << error;
        int fd = open((ws.worldPath() + ".lock").c_str(), O_RDWR);
        ASSERT_GE(fd, 0) << name;
        EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << name << ": the world's own lock is held";
        close(fd);
        world.root()["by"] = name;
        world.markChanged();
        ASSERT_TRUE(world.close(&error)) << error;
        EXPECT_EQ(ws.worldJson()["by"], name);
        EXPECT_TRUE(
            sim::World::replaceMember(ws.path(name), "adapters", Json::array({Json{{"by", name}}}), &error))
            << error;
        EXPECT_EQ(ws.worldJson()["adapters"][0]["by"], name);
    }
    struct stat info;
    for (const char* name :
         {"alias.json.lock", "alias.json.write.lock", "sub/alias.json.lock", "sub/alias.json.write.lock"})
        EXPECT_NE(lstat(ws.path(name).c_str(), &info), 0) << name;
    EXPECT_EQ(lstat((ws.worldPath() + ".write.lock").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK((lstat(ws.path("alias.json").c_str(), &info), info.st_mode)));
}

// Busy until the file system's clock has passed the file's change time (at
// most one tick of that clock), so that the file's identity taken after it is
// the whole truth.
void waitPastChangeTime(const std::string& file) {
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    for (;;) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > info.st_ctim.tv_sec ||
            (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec))
            return;
    }
}

// A call right after another reads the world file again only when it
// changed: a write of another session (the generation number beside the
// lock moves), a rewrite in place of the same size by another program, or
// the generation alone.
TEST(World, CallsReadTheFileOnlyWhenItChanged) {
    simtest::SimWorkspace ws(false);
    ws.writeWorld("{\"controllers\": [{\"id\": 1}]}");
    waitPastChangeTime(ws.worldPath());
    sim::World world;
    std::string error;
    uint64_t before = sim::World::fileReads();
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    ASSERT_TRUE(world.release(&error)) << error;
    bool reloaded = true;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
        EXPECT_FALSE(reloaded);
        world.release(&error);
    }
    EXPECT_EQ(sim::World::fileReads() - before, 1u) << "only the open read the file";

    sim::World other;
    ASSERT_TRUE(other.open(ws.worldPath(), &error)) << error;
    other.root()["controllers"][0]["id"] = 2;
    other.markChanged();
    ASSERT_TRUE(other.close(&error)) << error;
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    EXPECT_TRUE(reloaded);
    EXPECT_NE(world.findController(2), nullptr);
    world.release(&error);

    // Another program rewrites the file in place, as long as it was: seen at
    // once, however close to the last reading.
    std::string same = ws.world();
    same.replace(same.find('2'), 1, "3");
    ws.writeWorld(same);
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    EXPECT_TRUE(reloaded);
    EXPECT_NE(world.findController(3), nullptr);
    world.release(&error);

    // A raised generation alone is a change.
    waitPastChangeTime(ws.worldPath());
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    world.release(&error);
    int fd = open((ws.worldPath() + ".write.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    uint8_t generation[8] = {};
    ASSERT_EQ(pread(fd, generation, 8, 0), 8);
    EXPECT_EQ(generation[0], 1) << "one write of the simulator so far";
    generation[0] = 7;
    ASSERT_EQ(pwrite(fd, generation, 8, 0), 8);
    close(fd);
    before = sim::World::fileReads();
    ASSERT_TRUE(world.acquire(&error, &reloaded)) << error;
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(sim::World::fileReads() - before, 1u);
    world.close(nullptr);
}

TEST(Sequence, QuotedNumbersAgainstTheWorlds) {
    simtest::SimWorkspace ws(false);
    ws.writeWorld("{\"controllers\": [{\"id\": 0, \"config\": {\"seqNum\": 65535}, \"properties\": {}}]}");
    sim::World world;
    std::string error;
    ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
    Json& controller = *world.findController(0);
    Json& config = controller["config"];
    Json& properties = controller["properties"];
    EXPECT_EQ(sim::checkSequenceNumber(config, 0xFFFF), sim::kFwSuccess);
    EXPECT_EQ(sim::checkSequenceNumber(config, 0x1FFFF), sim::kFwSuccess); // the low 16 bits
    EXPECT_EQ(sim::checkSequenceNumber(config, 0), sim::kFwSequenceMismatch);
    EXPECT_EQ(sim::checkSequenceNumber(properties, 0), sim::kFwSuccess); // absent: 0
    EXPECT_FALSE(world.isChanged());
    EXPECT_EQ(sim::advanceSequenceNumber(config, world), 0); // wraps
    EXPECT_TRUE(world.isChanged());
    EXPECT_EQ(sim::advanceSequenceNumber(properties, world), 1);
    EXPECT_EQ(sim::checkSequenceNumber(config, 0xFFFF), sim::kFwSequenceMismatch);
    ASSERT_TRUE(world.close(&error)) << error;
    EXPECT_EQ(ws.worldJson()["controllers"][0]["config"]["seqNum"], 0);
    EXPECT_EQ(ws.worldJson()["controllers"][0]["properties"]["seqNum"], 1);
}

// The world parser gives what the library's own parser gives, value for value
// and type for type, or refuses what it refuses: through its fast path for
// plain texts and its general path for the rest.
TEST(World, ParserMatchesTheLibrarysOwn) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::vector<std::string> texts = {
        R"({"b": 1, "a": [true, false, null, 0, -0, -3, 18446744073709551615, 9223372036854775807], "c": {}})",
        R"({"b": 1, "a": 2, "b": {"z": []}})", // a later duplicate holds
        " \t\r\n{ \"k\" : [ ] , \"e\":[[],{}] }\n",
        R"(["\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \ud83d\ude00"])",
        "[\"caf\xc3\xa9\"]",
        R"([4.5, -1e3, 1E2, 0.0, -9223372036854775808, -9223372036854775809, 18446744073709551616])",
        R"([12345678901234567890, 1234567890123456789])",
        deep,
        "{\"a\": [1, }",
        "",
        "[01]",
        "[-]",
        "[1] x",
        "{\"a\" 1}",
        "[\"\x01\"]",
        "[\"\xff\"]",
        R"(["\x"])",
        R"(["\u12"])",
        "[tru]",
        "[nul, 1]",
        "{\"a\": 1,}",
    };
    for (const std::string& text : texts) {
        Json theirs;
        bool theyRefuse = false;
        try {
            theirs = Json::parse(text);
        } catch (const std::exception&) {
            theyRefuse = true;
        }
        if (theyRefuse) {
            EXPECT_THROW(sim::parseJson(text), std::runtime_error) << text;
            continue;
        }
        Json mine = sim::parseJson(text);
        EXPECT_EQ(mine, theirs) << text;
        EXPECT_EQ(mine.dump(), theirs.dump()) << text;
        if (mine.is_array() && theirs.is_array() && mine.size() == theirs.size()) {
            for (size_t i = 0; i < mine.size(); ++i)
                EXPECT_EQ(mine[i].type(), theirs[i].type()) << text << " element " << i;
        }
    }
    EXPECT_EQ(sim::parseJson(R"({"b": 1, "a": 2})").begin().key(), "b");
    try {
        sim::parseJson("{\"a\": [1, }");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("parse error at line 1, column 11"), std::string::npos)
            << e.what();
    }
}

// A world as deep as a world may be is read, checked, copied, written back
// and freed; one level more, wherever it is, is refused by the reader of
// both stand-ins with the text's depth and the limit.
TEST(World, NestingUpToTheLimit) {
    const size_t limit = sim::kMaxJsonDepth;
    auto nest = [](size_t levels) { return std::string(levels, '[') + "7" + std::string(levels, ']'); };
    // The top-level object is level 1: its member "top" adds levels from 2, a
    // controller's member from 4, a device's member from 6.
    auto worldOf = [&](size_t top, size_t controller, size_t device) {
        return "{\"controllers\": [{\"id\": 0, \"deep\": " + nest(limit - 3 + controller) +
               "}], \"top\": " + nest(limit - 1 + top) +
               ", \"adapters\": [{\"enclosures\": [{\"handle\": 2}], \"devices\": [{\"handle\": 1, "
               "\"enclosureHandle\": 2, \"deep\": " +
               nest(limit - 5 + device) + "}]}], \"faults\": []}";
    };
    simtest::SimWorkspace ws(false);
    const std::string text = worldOf(0, 0, 0);
    ws.writeWorld(text);
    {
        sim::World world;
        std::string error;
        ASSERT_TRUE(world.open(ws.worldPath(), &error)) << error;
        EXPECT_TRUE(sim::checkWorld(ws.worldPath(), world.getFile(), world.text(), world.root(), &error))
            << error;
        Json copy = world.root();
        EXPECT_EQ(copy, world.root());
        (*world.findController(0))["name"] = "x";
        world.markChanged();
        ASSERT_TRUE(world.close(&error)) << error;
    }
    Json expected = sim::parseJson(text);
    expected["controllers"][0]["name"] = "x";
    EXPECT_EQ(sim::parseJson(ws.world()), expected);

    const std::string reason = " levels deep, deeper than a world may be (at most 512 levels)";
    const std::vector<std::pair<std::string, std::string>> refused = {
        {worldOf(1, 0, 0), "nested 513" + reason},
        {worldOf(0, 1, 0), "nested 513" + reason},
        {worldOf(0, 0, 1), "nested 513" + reason},
        {"{\"top\": " + nest(100000) + "}", "nested 100001" + reason},
        {"{\"top\": " + std::string(100000, '[') + "}", "nested 100001" + reason}, // and cut short
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.second);
        ws.writeWorld(row.first);
        sim::World world;
        std::string error;
        EXPECT_FALSE(world.open(ws.worldPath(), &error));
        EXPECT_EQ(error, ws.worldPath() + ": " + row.second);
        try {
            sim::parseJsonMembers(row.first, {"adapters", "host", "controllers", "faults"});
            ADD_FAILURE() << "the adapters' reader took it";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), row.second);
        }
    }
}

// Each byte that is not part of well-formed UTF-8 is written as \xNN; the
// rest stays as it is.
TEST(JsonUtil, ReadableBytes) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text", "plain text"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf4\x8f\xbf\xbf"},
        {"name \xff!", "name \\xff!"},
        {"\xc0\x80", "\\xc0\\x80"},                   // overlong NUL
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
        {"\x80x", "\\x80x"},                          // a stray continuation byte
        {"\xe2\x82", "\\xe2\\x82"},                   // cut short at the end
        {"\xe2\x82"
         "a",
         "\\xe2\\x82a"}, // cut short before ASCII
        {"\xfe\xfe", "\\xfe\\xfe"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sim::readableBytes(c.first), c.second) << c.second;
        EXPECT_NO_THROW(Json(sim::readableBytes(c.first)).dump()) << c.second;
    }
}

// What an entry point catches is printed with its reason, readably.
TEST(JsonUtil, CaughtExceptionsKeepTheirReason) {
    ::testing::internal::CaptureStderr();
    try {
        throw std::runtime_error("a name \xff");
    } catch (...) {
        sim::reportCaught();
    }
    try {
        throw 7;
    } catch (...) {
        sim::reportCaught();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "kelvane-sim: internal error: a name \\xff\n"
              "kelvane-sim: internal error: an exception of no known kind\n");
}

TEST(OpcodeRules, OwnTableCoversEveryRow) {
    EXPECT_EQ(sim::knownOpcodeCount(), 148u + 87u + 17u + 10u);
    sim::OpcodeRule info = sim::lookupOpcodeRule(0x01010000);
    EXPECT_TRUE(info.known);
    EXPECT_EQ(info.direction, 2);
    EXPECT_EQ(info.length, 2384u);
    sim::OpcodeRule none = sim::lookupOpcodeRule(0x01FF0000);
    EXPECT_FALSE(none.known);
    EXPECT_EQ(none.direction, 2);
    EXPECT_EQ(none.length, 65535u);
}

TEST(CtrlInfoRecord, EncodesNamedFieldsAtTheirOffsets) {
    Json controller = Json::parse(R"({"pci": {"vendorId": 4660},
        "info": {"productName": "P", "maxArms": 32, "currentFwTime": "0x01020304", "pci.chipRevision": "C0X",
                 "imageComponent": [{"name": "TOOLONGNAME", "version": "v"}],
                 "flags": ["pdOperations.setPowerStateForCfg", "secureBoot.enabled"]}})");
    std::vector<uint8_t> record = sim::ctrlinfo::encode(controller);
    ASSERT_EQ(record.size(), 2384u);
    EXPECT_EQ(record[0], 0x34);
    EXPECT_EQ(record[1], 0x12);
    EXPECT_EQ(record[0x540], 'P');
    EXPECT_EQ(record[0x53C], 32);
    EXPECT_EQ(record[0x5B4], 0x04);
    EXPECT_EQ(record[0x5B7], 0x01);
    EXPECT_EQ(record[0x00A], 'C');
    EXPECT_EQ(record[0x00B], '0');
    EXPECT_EQ(record[0x00C], 0);       // cut to its two characters
    EXPECT_EQ(record[0x0B8 + 7], 'N'); // names fill their 8 bytes
    EXPECT_EQ(record[0x0B8 + 8], 'v');
    EXPECT_EQ(record[1517], 0x02);
    EXPECT_EQ(record[0x94F], 0x04);
}

} // namespace
