// A run that changes nothing writes nothing: the world file keeps its
// identity (inode, modification time, bytes) across read-only commands on
// the default world with its simulated adapters, while an integrated-RAID
// operation's progress still moves on from one run to the next (the
// adapter's clock is kept beside the world).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <sys/stat.h>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

struct Identity {
    ino_t inode = 0;
    struct timespec modified = {0, 0};
    std::string bytes;
};

Identity identityOf(const Kelvane& k) {
    Identity identity;
    struct stat info;
    if (stat(k.worldPath().c_str(), &info) == 0) {
        identity.inode = info.st_ino;
        identity.modified = info.st_mtim;
    }
    identity.bytes = k.world();
    return identity;
}

void expectSame(const Identity& before, const Identity& after) {
    EXPECT_EQ(before.inode, after.inode);
    EXPECT_EQ(before.modified.tv_sec, after.modified.tv_sec);
    EXPECT_EQ(before.modified.tv_nsec, after.modified.tv_nsec);
    EXPECT_TRUE(before.bytes == after.bytes) << "the world's bytes changed";
}

void installAdapters(Kelvane& k) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
}

TEST(WorldReadsRun, ReadOnlyCommandsLeaveTheWorldFileAsItWas) {
    const std::vector<std::vector<std::string>> commands = {
        {"-v"},
        {"/c3", "show", "all", "J"},
        {"/c3", "show", "all"},
        {"/call", "show", "all", "J"},
        {"/call", "show", "J"},
        {"/c2/eall/sall", "show", "all", "J"},
        {"/c3/eall/sall", "show", "all", "J"},
    };
    Kelvane k;
    installAdapters(k);
    ASSERT_EQ(k({"show", "ctrlcount"}).exitCode, 0);
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : ""));
        Identity before = identityOf(k);
        ASSERT_FALSE(before.bytes.empty());
        auto r = k(command);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        expectSame(before, identityOf(k));
    }
}

// The default world's mirror of the IR adapter resyncs a member at 100 of
// 1000 blocks a second of the adapter's clock, which every RAID action of a
// run (a show reads the volume's progress once) moves on by a second: no
// single run reaches the end, so the resync ends only because each run goes
// on from the clock the last one left. Until then no run writes the world;
// the run whose read sees the end writes it once, with the member on line.
TEST(WorldReadsRun, ProgressGoesOnFromRunToRunWithoutWritingTheWorld) {
    Kelvane k;
    installAdapters(k);
    ASSERT_EQ(k({"show", "ctrlcount"}).exitCode, 0);
    Json world = Json::parse(k.world());
    Json& raid = world["adapters"][1]["raid"];
    raid["volumes"][0]["state"] = 4;
    raid["volumes"][0]["statusFlags"] = "0x10001";
    raid["volumes"][0]["progress"] = {
        {"operation", 3}, {"totalBlocks", 1000}, {"startedAt", 0}, {"blocksPerSecond", 100}};
    raid["physDisks"][1]["state"] = 6;
    k.writeWorld(world.dump(2));

    int runs = 0;
    bool done = false;
    while (!done && runs < 20) {
        Identity before = identityOf(k);
        auto r = k({"/c3", "show", "all", "J"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ++runs;
        Json now = Json::parse(k.world());
        done = now["adapters"][1]["raid"]["physDisks"][1]["state"] == 7;
        if (!done) {
            expectSame(before, identityOf(k));
        } else {
            EXPECT_FALSE(now["adapters"][1]["raid"]["volumes"][0].contains("progress"));
            EXPECT_EQ(now["adapters"][1]["raid"]["volumes"][0]["state"], 5);
        }
    }
    EXPECT_TRUE(done) << "after " << runs << " runs";
    EXPECT_GE(runs, 2) << "one run alone reached the end";
}

} // namespace
