// SSD-cache virtual drives through the binary: the cache drive made on SSDs
// within the controller's SSD-cache capacity, the drives attached to its pool,
// the SSD-cache view of the drive groups, and the mirror view.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::array;
using e2e::column;
using e2e::disk;
using e2e::Kelvane;
using e2e::Reply;
using e2e::runJson;
using e2e::vd;
using e2e::writeSmallWorld;
using Json = nlohmann::ordered_json;

// Each field switches one condition of the world written by writeWorld. The defaults give a
// controller on which a RAID 1 cache on drives 22 and 23 is accepted, so a test changes only the
// field it is about.
struct Options {
    bool cacheWriteBack = true; // the SSD cache may write back (RAID 1 and 5 allowed)
    bool ssds = true;           // drives 22, 23 are SSDs
    // Keeps the default world's break-mirror flag; without it the mirror view is refused as
    // unsupported.
    bool breakMirror = true;
    // Written to the controller as its SSD-cache limit in GB; 4 allows 8388608 blocks of 512
    // bytes, and 0 makes the tool answer that the feature is not supported.
    int maxCacheGb = 4;
};

// Only the medium depends on isSsd, so the hard-disk case differs from the accepted one in nothing
// else. The drive is left unconfigured for a new array to take, and its slot is the id less 20:
// drives 22 and 23 are the 252:2-3 of the command lines.
Json ssd(int deviceId, bool isSsd) {
    Json d = disk(deviceId, "unconfiguredGood");
    if (isSsd)
        d["medium"] = "SSD";
    return d;
}

// Group 0: a RAID 1 on drives 20, 21 (target 0, in a mirror set); drives 22
// and 23 free for the cache; group 1: a RAID 0 on 24 (target 1).
void writeWorld(Kelvane& k, const Options& o) {
    Json mirrored = vd(0, 1, 0, 8388608);
    mirrored["allowedOps"] = 0x14000; // mirror set (bit 16), SSD caching allowed (bit 14)
    writeSmallWorld(k, Json::array({disk(20), disk(21), ssd(22, o.ssds), ssd(23, o.ssds), disk(24)}),
                    Json::array({array(0, {20, 21}), array(1, {24})}),
                    Json::array({mirrored, vd(1, 0, 1, 4194304)}));
    // The small world sets only drives and configuration, so the controller's information is
    // edited in a second pass over the written file. info refers into world, which is why dumping
    // world at the end carries the edits.
    Json world = k.worldJson();
    Json& info = world["controllers"][0]["info"];
    info["maxConfigurableCindrelSize"] = o.maxCacheGb;
    std::vector<std::string> extra = {"ldOperations.supportSscAssociation",
                                      "adapterOperations3.supportExtendedSscSize"};
    if (o.cacheWriteBack)
        extra.push_back("ldOperations.supportSscWriteBack");
    Json flags = Json::array();
    // Only the break-mirror flag is ever filtered out. Turning cacheWriteBack off merely skips
    // adding its flag, which relies on the default world not listing it already.
    for (const Json& flag : info["flags"])
        if (o.breakMirror || flag != "ldOperations.supportBreakmirror")
            flags.push_back(flag);
    for (const std::string& flag : extra)
        flags.push_back(flag);
    info["flags"] = flags;
    k.writeWorld(world.dump());
}

// Returns a reference into the world passed in: a caller that keeps the result must keep that
// world alive or take a copy.
const Json& controllerOf(const Json& world) {
    return world["controllers"][0];
}

TEST(CindrelRun, RefusedBeforeAnythingIsMade) {
    struct Case {
        const char* name;
        Options options;
        std::vector<std::string> line;
        const char* description;
    };
    // Each variant departs from the defaults in one field, so a refusal can have only that cause.
    Options noWriteBack;
    noWriteBack.cacheWriteBack = false;
    Options hardDisks;
    hardDisks.ssds = false;
    Options noCapacity;
    noCapacity.maxCacheGb = 0;
    const Case cases[] = {
        {"RAID 1 without cache write back",
         noWriteBack,
         {"/c0", "add", "vd", "cindrel", "r1", "drives=252:2-3"},
         "Unsupported RAID level"},
        {"write back without cache write back",
         noWriteBack,
         {"/c0", "add", "vd", "cindrel", "r0", "drives=252:2-3", "wb"},
         "Cindrel doesn't support WriteBack Mode"},
        {"hard disks",
         hardDisks,
         {"/c0", "add", "vd", "cindrel", "r1", "drives=252:2-3"},
         "Some of the PDs specified are not SSD"},
        {"no SSD-cache capacity",
         noCapacity,
         {"/c0", "add", "vd", "cindrel", "r1", "drives=252:2-3"},
         "Cindrel is not supported"},
    };
    // A fresh workspace per case keeps one case's world from reaching the next.
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, c.options);
        Reply r = runJson(k, c.line);
        EXPECT_EQ(r.exitCode, 255) << c.name;
        EXPECT_EQ(r.status["Status"], "Failure") << c.name;
        EXPECT_EQ(r.status["Description"], c.description) << c.name;
        // The two drives are those writeWorld made; a third would mean the refused command had
        // still created its cache drive.
        EXPECT_EQ(controllerOf(k.worldJson())["config"]["virtualDrives"].size(), 2u) << c.name;
    }
}

TEST(CindrelRun, CacheDriveWithinCapacityAndAssignedDrives) {
    Kelvane k;
    writeWorld(k, Options());
    // Target 0 is named twice on purpose: the first assignment succeeds and the repeat fails. That
    // one failure turns the whole reply into 255, although the cache drive is made and stays.
    Reply r = runJson(k, {"/c0", "add", "vd", "cindrel", "r1", "drives=252:2-3", "assignvds=0,0"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Detailed Status"].dump(),
              R"([{"VD":0,"Property":"SSDCaching","Value":"On","Status":"Success","ErrCd":0,"ErrMsg":"-"},)"
              R"({"VD":0,"Property":"SSDCaching","Value":"On","Status":"Failed","ErrCd":255,)"
              R"("ErrMsg":"SSD Caching is already enabled"}])");
    // Copied rather than bound by reference, since the world it is read from need not outlive this
    // statement.
    const Json controller = controllerOf(k.worldJson());
    // Index 2 is the new drive, after targets 0 and 1.
    const Json& cache = controller["config"]["virtualDrives"][2];
    EXPECT_EQ(cache["sscd"], 1);
    EXPECT_EQ(cache["raidLevel"], 1);
    // Extended cache sizes: the drive is held to the 4 GB the controller allows.
    EXPECT_EQ(cache["sizeBlocks"], 8388608);
    // The repeated assignment left no second entry in the pool.
    EXPECT_EQ(controller["config"]["sscTargetIds"].dump(), "[0]");
    EXPECT_EQ(controller["info"]["currentSscSize"], 4);

    // The first cache used all 4 of the 4 GB allowed. Slot 4 is a hard disk already in group 1,
    // yet the answer is about capacity, so that limit is reported ahead of any complaint about the
    // drive.
    Reply second = runJson(k, {"/c0", "add", "vd", "cindrel", "r0", "drives=252:4"});
    EXPECT_EQ(second.status["Description"], "Maximum Cindrel size is already configured");

    auto view = k({"/c0/dall", "show", "cindrel"});
    EXPECT_EQ(view.exitCode, 0);
    e2e::expectGolden(view.out, "cindrel/dall-show-cindrel.txt");
}

TEST(CindrelRun, ViewsWithoutCacheOrMirror) {
    struct Case {
        const char* name;
        Options options;
        std::vector<std::string> line;
        int exitCode;
        const char* description;
        const char* legacy; // the text-only line; null: none
    };
    Options noBreakMirror;
    noBreakMirror.breakMirror = false;
    // The two dall mirror cases fail for different reasons: one lacks the controller flag, the
    // other has it but includes group 1, a plain RAID 0. Naming d0 alone succeeds.
    const Case cases[] = {
        {"no SSD-cache group",
         Options(),
         {"/c0/dall", "show", "cindrel"},
         0,
         "Show Drive Group Succeeded",
         "Couldn't find any cindrel configuration"},
        {"no mirror support",
         noBreakMirror,
         {"/c0/dall", "show", "mirror"},
         255,
         "Mirroring feature is not supported",
         nullptr},
        {"one group not mirrored",
         Options(),
         {"/c0/dall", "show", "mirror"},
         255,
         "Some of the mentioned drive groups doesn't have mirror",
         nullptr},
        {"the mirrored group",
         Options(),
         {"/c0/d0", "show", "mirror"},
         0,
         "Show Drive Group Succeeded",
         nullptr},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeWorld(k, c.options);
        Reply r = runJson(k, c.line);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.status["Description"], c.description) << c.name;
        if (c.legacy) {
            EXPECT_TRUE(r.data.is_null()) << c.name << r.data;
            // runJson appended J to its own copy of the arguments, so the same line now runs in
            // text form, where the message appears that the JSON reply leaves out.
            auto text = k(c.line);
            EXPECT_NE(text.out.find(c.legacy), std::string::npos) << c.name << text.out;
        }
    }
}

TEST(CindrelRun, PoolOfTheCommandsControllerWithTwoControllers) {
    // Two controllers alike: the cache drive, its pool and the caching switch
    // of a drive all land on the controller the command names.
    Kelvane k;
    writeWorld(k, Options());
    Json world = k.worldJson();
    // Taken as a copy before the push, so the changes to the second controller leave the first as
    // it was.
    Json second = world["controllers"][0];
    second["id"] = 1;
    second["config"]["virtualDrives"][1]["allowedOps"] = 0x4000; // SSD caching allowed
    world["controllers"].push_back(second);
    k.writeWorld(world.dump());

    Reply made = runJson(k, {"/c1", "add", "vd", "cindrel", "r1", "drives=252:2-3", "assignvds=0"});
    EXPECT_EQ(made.exitCode, 0) << made.status;
    Reply on = runJson(k, {"/c1/v1", "set", "ssdcaching=on"});
    EXPECT_EQ(on.exitCode, 0) << on.status;
    // The pool grows from [0] to [0,1] here, and switching target 0 off below leaves [1].
    EXPECT_EQ(k.worldJson()["controllers"][1]["config"]["sscTargetIds"].dump(), "[0,1]");
    Reply off = runJson(k, {"/c1/v0", "set", "ssdcaching=off"});
    EXPECT_EQ(off.exitCode, 0) << off.status;

    world = k.worldJson();
    EXPECT_EQ(world["controllers"][1]["config"]["sscTargetIds"].dump(), "[1]");
    EXPECT_EQ(world["controllers"][1]["config"]["virtualDrives"].size(), 3u);
    const Json& first = world["controllers"][0]["config"];
    EXPECT_EQ(first["virtualDrives"].size(), 2u);
    // The member may be absent or empty. Indexing a const object needs an existing key, so
    // contains comes first; the message is evaluated only on failure, when the key is there.
    EXPECT_TRUE(!first.contains("sscTargetIds") || first["sscTargetIds"].empty()) << first["sscTargetIds"];
}

TEST(CindrelRun, MirrorViewRowPerMirroredGroup) {
    Kelvane k;
    writeWorld(k, Options());
    // The same line exits with 255 in the test of the views because group 1 has no mirror, yet the
    // reply still carries a row for group 0. That row names drive 21, the second of the pair 20
    // and 21, and its size is near the disk's 8 GB, not the virtual drive's 4 GB.
    Reply r = runJson(k, {"/c0/dall", "show", "mirror"});
    EXPECT_EQ(r.data["TOPOLOGY"].dump(),
              R"([{"DG":0,"EID:Slot":"252:1","DID":21,"Type":"RAID1","State":"-","Size":"8.002 GB"}])");
}

} // namespace
