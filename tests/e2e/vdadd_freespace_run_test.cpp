// The add vd command in the free space of a drive group, with hot spares, the
// SSD-cache pool and the per-drive forms, through the binary: the segment
// chosen, the sizes and names taken by position, the refusals with their texts
// and exit codes, and the records that reached the firmware.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

const char kConfigAdd[] = "0x04020000";
const char kMakeSpare[] = "0x04040000";
const char kSscSet[] = "0x03100100";
const char kSscGet[] = "0x03100200";

// Blocks per drive of the default world's SAS disks 16 to 18 (slots 8 to 10),
// and a gibibyte in 512-byte blocks.
const uint64_t kArrayBlocks = 2344222720ULL;
const uint64_t kGiB = 2097152ULL;

struct Extent {
    int targetId;
    uint64_t start;    // blocks per drive
    uint64_t perDrive; // blocks per drive
};

// The default world with drives 16 to 18 forming drive group 2 (array 2) that
// holds RAID 5 virtual drives at the given places.
Json worldWithGroup(Kelvane& k, const std::vector<Extent>& extents) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json& c = world["controllers"][0];
    for (Json& drive : c["drives"])
        if (drive["deviceId"] >= 16 && drive["deviceId"] <= 18)
            drive["state"] = "online";
    c["config"]["arrays"].push_back({{"ref", 2}, {"drives", {16, 17, 18}}, {"sizeBlocks", kArrayBlocks}});
    for (const Extent& e : extents)
        c["config"]["virtualDrives"].push_back({{"targetId", e.targetId},
                                                {"name", "vd" + std::to_string(e.targetId)},
                                                {"raidLevel", 5},
                                                {"arrays", {2}},
                                                {"startBlock", e.start},
                                                {"sizeBlocks", 2 * e.perDrive},
                                                {"stripe", 8},
                                                {"writePolicy", "writeBack"},
                                                {"readPolicy", "readAhead"}});
    return world;
}

using e2e::bytesOf;

uint64_t le(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint64_t value = 0;
    for (int b = width - 1; b >= 0; --b)
        value = value << 8 | (at + b < bytes.size() ? bytes[at + b] : 0);
    return value;
}

std::vector<Json> sent(Kelvane& k, const char* opcode) {
    std::vector<Json> lines;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            lines.push_back(line);
    return lines;
}

// Start and blocks per drive of span 0 of the one LD of a configuration add
// over one array record.
std::pair<uint64_t, uint64_t> spanOf(const Json& add) {
    std::vector<uint8_t> bytes = bytesOf(add);
    const size_t ld = 32 + le(bytes, 4, 2) * le(bytes, 6, 2);
    return {le(bytes, ld + 64, 8), le(bytes, ld + 72, 8)};
}

const Json* vdOf(const Json& world, int targetId) {
    for (const Json& vd : world["controllers"][0]["config"]["virtualDrives"])
        if (vd["targetId"] == targetId)
            return &vd;
    return nullptr;
}

Json statusOf(const simtest::RunResult& r) {
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j.is_discarded() ? Json() : j["Controllers"][0]["Command Status"];
}

std::vector<std::string> addVd(std::vector<std::string> options) {
    std::vector<std::string> args = {"/c0", "add", "vd"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

TEST(AddVdFreeSpaceRun, FirstFreeSegmentIsTakenEvenWhenALaterOneIsLarger) {
    Kelvane k;
    // 50 GiB free per drive before vd2, about a terabyte after it.
    k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
    auto r = k(addVd({"r5", "drives=252:8-10", "J"}));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(statusOf(r)["Description"], "Add VD Succeeded.");
    auto adds = sent(k, kConfigAdd);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(spanOf(adds[0]), std::make_pair(uint64_t(0), 50 * kGiB));
    const Json world = k.worldJson();
    const Json* made = vdOf(world, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ((*made)["startBlock"], 0);
    EXPECT_EQ((*made)["sizeBlocks"], 100 * kGiB);
    // The array itself is unchanged: no new array, the same drives.
    EXPECT_EQ(world["controllers"][0]["config"]["arrays"].size(), 3u);

    // The next run sees the drive where it was put.
    auto shown = k({"/c0/v3", "show", "J"});
    EXPECT_EQ(shown.exitCode, 0) << shown.out;
    Json rows = Json::parse(shown.out)["Controllers"][0]["Response Data"]["Virtual Drives"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["DG/VD"], "2/3");
    EXPECT_EQ(rows[0]["Size"], "100.000 GB");
}

TEST(AddVdFreeSpaceRun, AfterLdPlacesTheDriveOrRefuses) {
    struct Case {
        const char* what;
        std::vector<Extent> extents;
        std::string afterLd;
        int exitCode;
        std::string description;
        uint64_t start; // of the new drive when made
    };
    const std::vector<Case> cases = {
        {"the last drive, free space after it",
         {{2, 0, 50 * kGiB}, {3, 50 * kGiB, 50 * kGiB}},
         "3",
         0,
         "Add VD Succeeded.",
         100 * kGiB},
        {"a drive followed by a free segment",
         {{2, 0, 50 * kGiB}, {3, 100 * kGiB, kArrayBlocks - 100 * kGiB}},
         "2",
         0,
         "Add VD Succeeded.",
         50 * kGiB},
        {"a drive directly followed by another",
         {{2, 0, 50 * kGiB}, {3, 50 * kGiB, 50 * kGiB}},
         "2",
         3,
         "invalid arguments , Insufficient space after specified ld",
         0},
        {"the last extent, nothing after it",
         {{2, 0, 50 * kGiB}, {3, 100 * kGiB, kArrayBlocks - 100 * kGiB}},
         "3",
         3,
         "invalid arguments ",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kelvane k;
        k.writeWorld(worldWithGroup(k, c.extents).dump());
        auto r = k(addVd({"r5", "size=10GB", "drives=252:8-10", "afterld=" + c.afterLd, "J"}));
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(statusOf(r)["Description"], c.description);
        auto adds = sent(k, kConfigAdd);
        if (c.exitCode != 0) {
            EXPECT_TRUE(adds.empty());
            EXPECT_EQ(
                statusOf(r)["Detailed Status"].dump(),
                R"([{"VD":"10.000 GB","ErrCd":3,"Status":"Failed","Description":"invalid arguments "}])");
            continue;
        }
        ASSERT_EQ(adds.size(), 1u);
        EXPECT_EQ(spanOf(adds[0]), std::make_pair(c.start, 5 * kGiB));
        const Json world = k.worldJson();
        ASSERT_NE(vdOf(world, 4), nullptr);
        EXPECT_EQ((*vdOf(world, 4))["startBlock"], c.start);
    }
}

TEST(AddVdFreeSpaceRun, DrivesOfOneCommandTakeSizeAndNameByPosition) {
    // Fresh drives: the first drive makes the group, the second goes into its free space.
    {
        Kelvane k;
        auto r = k(addVd({"r5", "size=100GB,200GB", "names=alpha,beta", "drives=252:8-10"}));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(sent(k, kConfigAdd).size(), 2u);
        const Json world = k.worldJson();
        ASSERT_NE(vdOf(world, 3), nullptr);
        EXPECT_EQ((*vdOf(world, 2))["name"], "alpha");
        EXPECT_EQ((*vdOf(world, 2))["sizeBlocks"], 100 * kGiB);
        EXPECT_EQ((*vdOf(world, 3))["name"], "beta");
        EXPECT_EQ((*vdOf(world, 3))["sizeBlocks"], 200 * kGiB);
        EXPECT_EQ((*vdOf(world, 3))["startBlock"], 50 * kGiB);
    }
    // An existing group: without afterld both go into the first free segment
    // one after the other; with it each follows the one made before.
    struct Case {
        std::vector<std::string> afterLd;
        uint64_t firstStart, secondStart;
    };
    const std::vector<Case> cases = {
        {{}, 0, 5 * kGiB},
        {{"afterld=2"}, 100 * kGiB, 105 * kGiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterLd.empty() ? "no afterld" : c.afterLd[0]);
        Kelvane k;
        k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
        std::vector<std::string> options = {"r5", "size=10GB,20GB", "names=one,two", "drives=252:8-10"};
        options.insert(options.end(), c.afterLd.begin(), c.afterLd.end());
        auto r = k(addVd(options));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        auto adds = sent(k, kConfigAdd);
        ASSERT_EQ(adds.size(), 2u);
        EXPECT_EQ(spanOf(adds[0]), std::make_pair(c.firstStart, 5 * kGiB));
        EXPECT_EQ(spanOf(adds[1]), std::make_pair(c.secondStart, 10 * kGiB));
        const Json world = k.worldJson();
        ASSERT_NE(vdOf(world, 4), nullptr);
        EXPECT_EQ((*vdOf(world, 3))["name"], "one");
        EXPECT_EQ((*vdOf(world, 3))["sizeBlocks"], 10 * kGiB);
        EXPECT_EQ((*vdOf(world, 4))["name"], "two");
        EXPECT_EQ((*vdOf(world, 4))["sizeBlocks"], 20 * kGiB);
    }
}

TEST(AddVdFreeSpaceRun, SizeZeroTakesThePlansOwnSizeAndATooLargeOneMakesNothing) {
    {
        Kelvane k;
        k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
        auto r = k(addVd({"r5", "size=0GB", "drives=252:8-10"}));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // The smallest drive: 100 MiB, in whole strips over the two data drives.
        const Json world = k.worldJson();
        ASSERT_NE(vdOf(world, 3), nullptr);
        EXPECT_EQ((*vdOf(world, 3))["sizeBlocks"], 204800);
    }
    {
        Kelvane k;
        k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
        // Larger than the first segment, though the one after vd2 would hold it.
        auto r = k(addVd({"r5", "size=200GB", "drives=252:8-10", "J"}));
        EXPECT_EQ(r.exitCode, 13) << r.out;
        Json status = statusOf(r);
        EXPECT_EQ(status["Description"], "disk doesn't have enough capacity, Insufficient space.");
        EXPECT_EQ(
            status["Detailed Status"].dump(),
            R"([{"VD":"200.000 GB","ErrCd":13,"Status":"Failed","Description":"disk doesn't have enough capacity"}])");
        EXPECT_TRUE(sent(k, kConfigAdd).empty());
        EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"].size(), 3u);
    }
}

TEST(AddVdFreeSpaceRun, SecuredGroupNeedsSed) {
    for (bool sed : {false, true}) {
        SCOPED_TRACE(sed ? "sed" : "no sed");
        Kelvane k;
        Json world = worldWithGroup(k, {{2, 0, 50 * kGiB}});
        world["controllers"][0]["config"]["virtualDrives"][2]["encryption"] = 1;
        k.writeWorld(world.dump());
        std::vector<std::string> options = {"r5", "size=10GB", "drives=252:8-10"};
        if (sed)
            options.push_back("sed");
        auto r = k(addVd(options));
        if (!sed) {
            EXPECT_EQ(r.exitCode, 255) << r.out;
            EXPECT_NE(r.out.find("Description = Encryption type missmatch\n"), std::string::npos) << r.out;
            EXPECT_TRUE(sent(k, kConfigAdd).empty());
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.out;
        const Json after = k.worldJson();
        ASSERT_NE(vdOf(after, 3), nullptr);
        EXPECT_EQ((*vdOf(after, 3))["encryption"], 1);
    }
}

TEST(AddVdFreeSpaceRun, FullGroupIsRefusedBeforePlanning) {
    Kelvane k;
    k.writeWorld(worldWithGroup(k, {{2, 0, kArrayBlocks}}).dump());
    auto r = k(addVd({"r5", "drives=252:8-10"}));
    // The RAID manager answers 3 for a group without a free segment.
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("Description = invalid arguments \n"), std::string::npos) << r.out;
    EXPECT_TRUE(sent(k, kConfigAdd).empty());
}

// A world with an SSD-cache drive (target id 5, a RAID 0 on the SSD of slot 6)
// whose pool holds the given target ids, on a controller with manual association.
Json cacheWorld(Kelvane& k, const std::vector<int>& pool) {
    Json world = worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}});
    e2e::addSsdCacheDrive(world["controllers"][0], pool);
    return world;
}

TEST(AddVdFreeSpaceRun, CacheVdJoinsThePoolWithTheWholeListWrittenBack) {
    struct Case {
        const char* what;
        std::vector<int> pool;
    };
    // The new drive gets target id 3; the second pool already names it (an
    // association already made is no error: the same list goes back).
    for (const Case& c : {Case{"two associated", {0, 1}}, Case{"already associated", {0, 1, 3}}}) {
        SCOPED_TRACE(c.what);
        Kelvane k;
        k.writeWorld(cacheWorld(k, c.pool).dump());
        auto r = k(addVd({"r5", "size=10GB", "drives=252:8-10", "cachevd"}));
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("Description = Add VD Succeeded.\n"), std::string::npos) << r.out;
        auto gets = sent(k, kSscGet);
        ASSERT_FALSE(gets.empty());
        EXPECT_EQ(gets[0]["mbox"][0], 5) << "the cache drive's list is read";
        auto sets = sent(k, kSscSet);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0]["mbox"][0], 255);
        EXPECT_EQ(sets[0]["length"], 18);
        const std::vector<uint8_t> block = bytesOf(sets[0]);
        EXPECT_EQ(block, (std::vector<uint8_t>{18, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0}));
        EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["sscTargetIds"].dump(), "[0,1,3]");
    }
}

TEST(AddVdFreeSpaceRun, FailedCacheAssociationLeavesTheDriveAndFails) {
    Kelvane k;
    // The default controller has no SSD caching.
    k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
    auto r = k(addVd({"r5", "size=10GB", "drives=252:8-10", "cachevd", "J"}));
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json status = statusOf(r);
    EXPECT_EQ(status["Description"], "Could not associate VD to cache pool");
    EXPECT_EQ(status["Detailed Status"].dump(),
              R"([{"VD":"10.000 GB","ErrCd":255,"Status":"Failed","Description":"Add VD Failed."}])");
    EXPECT_EQ(sent(k, kConfigAdd).size(), 1u);
    EXPECT_TRUE(sent(k, kSscSet).empty());
    EXPECT_NE(vdOf(k.worldJson(), 3), nullptr) << "the drive made stays";
}

TEST(AddVdFreeSpaceRun, SparesGivenWithAddAreDedicatedToTheNewDrive) {
    Kelvane k;
    auto r = k(addVd({"r1", "drives=252:8-9", "spares=252:10"}));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Add VD Succeeded.\n"), std::string::npos) << r.out;
    auto spares = sent(k, kMakeSpare);
    ASSERT_EQ(spares.size(), 1u);
    const std::vector<uint8_t> record = bytesOf(spares[0]);
    EXPECT_EQ(le(record, 0, 2), 18u); // device id
    EXPECT_EQ(record[4], 0x03);       // dedicated, revertible
    EXPECT_EQ(record[7], 1);          // one array
    EXPECT_EQ(le(record, 8, 2), 2u);  // the new array
    const Json world = k.worldJson();
    const Json& spare = world["controllers"][0]["config"]["spares"][1];
    EXPECT_EQ(spare["deviceId"], 18);
    EXPECT_EQ(spare["kind"], "dedicated");
    EXPECT_EQ(spare["arrays"].dump(), "[2]");
}

TEST(AddVdFreeSpaceRun, SpareOfAnotherBlockSizeFailsAfterTheDriveIsMade) {
    Kelvane k;
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    for (Json& drive : world["controllers"][0]["drives"])
        if (drive["deviceId"] == 18)
            drive["blockSize"] = 4096;
    k.writeWorld(world.dump());
    auto r = k(addVd({"r1", "size=100GB", "drives=252:8-9", "spares=252:10", "J"}));
    EXPECT_EQ(r.exitCode, 255) << r.out;
    Json status = statusOf(r);
    EXPECT_EQ(status["Description"], "Failed assigning Hot Spare");
    EXPECT_EQ(
        status["Detailed Status"].dump(),
        R"([{"VD":"100.000 GB","ErrCd":0,"Status":"Success","Description":"None"},)"
        R"({"VD":"100.000 GB","ErrCd":255,"Status":"Failed","Description":"Failed assigning Hot Spare"}])");
    EXPECT_TRUE(sent(k, kMakeSpare).empty());
    EXPECT_NE(vdOf(k.worldJson(), 2), nullptr) << "the drive made stays";
}

TEST(AddVdFreeSpaceRun, PerDriveFormsReportEveryNamedDrive) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string description;
        std::string rows; // "Detailed Status", or "" for none
    };
    const std::vector<Case> cases = {
        {{"/c0", "add", "jbod", "drives=252:8-9"}, 0, "Add JBOD Succeeded.", ""},
        {{"/c0", "add", "jbod", "drives=252:0,10"},
         255,
         "Add JBOD Failed.",
         R"([{"Drive":"252:0","ErrCd":255,"Status":"Failed","Description":"Not Configurable"},)"
         R"({"Drive":"252:10","ErrCd":0,"Status":"Success","Description":"-"}])"},
        {{"/c0", "add", "vd", "each", "r0", "drives=252:0"},
         255,
         "Add VD Failed.",
         R"([{"Drive":"252:0","ErrCd":255,"Status":"Failed","Description":"Not Configurable"}])"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        Kelvane k;
        std::vector<std::string> args = c.args;
        args.push_back("J");
        auto r = k(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        Json status = statusOf(r);
        EXPECT_EQ(status["Description"], c.description);
        EXPECT_EQ(status.contains("Detailed Status") ? status["Detailed Status"].dump() : "", c.rows);
    }
    // Every drive made a JBOD is one in the next run's world.
    Kelvane k;
    k({"/c0", "add", "jbod", "drives=252:8-9"});
    const Json after = k.worldJson();
    for (const Json& drive : after["controllers"][0]["drives"]) {
        if (drive["deviceId"] == 16 || drive["deviceId"] == 17) {
            EXPECT_EQ(drive["state"], "jbod");
        }
    }
}

// A drive made a JBOD is a volume of its own, which the JBOD display lists;
// deleting the JBOD removes the volume and its array, and the drive is
// unconfigured again.
TEST(AddVdFreeSpaceRun, AddJbodMakesAVolumeAndDeleteRemovesIt) {
    Kelvane k;
    ASSERT_EQ(k({"/c0", "add", "jbod", "drives=252:8-9"}).exitCode, 0);
    e2e::Reply shown = e2e::runJson(k, {"/c0/jbodall", "show"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(e2e::column(shown.data["JBOD List"], "ID"), "[2,3]");
    EXPECT_EQ(e2e::column(shown.data["JBOD List"], "EID:Slt"), R"(["252:8","252:9"])");
    EXPECT_EQ(e2e::column(shown.data["JBOD List"], "State"), R"(["JBOD","JBOD"])");
    const Json world = k.worldJson();
    const Json& cfg = world["controllers"][0]["config"];
    const Json* volume = vdOf(world, 2);
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ((*volume)["epd"], true);
    EXPECT_EQ((*volume)["raidLevel"], 0);
    EXPECT_EQ((*volume)["sizeBlocks"], kArrayBlocks);
    const Json& arrays = cfg["arrays"];
    ASSERT_EQ(arrays.size(), 4u);
    EXPECT_EQ(arrays[2], Json::parse(R"({"ref": 2, "drives": [16]})"));
    EXPECT_EQ((*volume)["arrays"], Json::parse("[2]"));
    // A JBOD is a system drive and its volume's member: the drive list shows it once.
    e2e::Reply drives = e2e::runJson(k, {"/c0/eall/sall", "show"});
    EXPECT_EQ(drives.data["Drive Information"].size(), world["controllers"][0]["drives"].size());
    EXPECT_EQ(e2e::column(drives.data["Drive Information"], "EID:Slt").find("\"252:8\",\"252:8\""),
              std::string::npos);

    ASSERT_EQ(k({"/c0/e252/s8", "delete", "jbod"}).exitCode, 0);
    shown = e2e::runJson(k, {"/c0/jbodall", "show"});
    EXPECT_EQ(e2e::column(shown.data["JBOD List"], "ID"), "[3]");
    const Json after = k.worldJson();
    EXPECT_EQ(vdOf(after, 2), nullptr);
    EXPECT_EQ(after["controllers"][0]["config"]["arrays"].size(), 3u);
    for (const Json& drive : after["controllers"][0]["drives"]) {
        if (drive["deviceId"] == 16) {
            EXPECT_EQ(drive["state"], "unconfiguredGood");
        }
    }
}

TEST(AddVdFreeSpaceRun, PerDriveFormsWithoutConfigurableDrivesFail) {
    struct Case {
        std::vector<std::string> args;
        std::string description;
    };
    // The each form asks the controller first; the JBOD form finds no
    // configurable drive among the unconfigured ones (the bad SSD of slot 7).
    const std::vector<Case> cases = {
        {{"/c0", "add", "vd", "each", "r0", "J"}, "Configuration not allowed"},
        {{"/c0", "add", "jbod", "J"}, "Add JBOD Failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Kelvane k;
        k({"show", "ctrlcount"});
        Json world = k.worldJson();
        for (Json& drive : world["controllers"][0]["drives"])
            if (drive["state"] == "unconfiguredGood")
                drive["state"] = "online";
        k.writeWorld(world.dump());
        auto r = k(c.args);
        EXPECT_EQ(r.exitCode, 255) << r.out;
        EXPECT_EQ(statusOf(r)["Description"], c.description);
        EXPECT_FALSE(statusOf(r).contains("Detailed Status"));
        EXPECT_TRUE(sent(k, kConfigAdd).empty());
        EXPECT_TRUE(sent(k, "0x04070200").empty());
    }
}

TEST(AddVdFreeSpaceRun, Raid1OverThreeDrivesAsksTheControllerForItsSpans) {
    // The default controller supports enhanced RAID 1E (uneven spans).
    Kelvane k;
    k(addVd({"r1", "drives=252:8-10"}));
    auto asked = sent(k, "0x03020200");
    ASSERT_EQ(asked.size(), 1u);
    // (3 + 13) x 2 bytes, the list part (3 + 5) x 2, three drives, their ids in
    // command order; span count and drives per span left to the controller.
    EXPECT_EQ(asked[0]["in"], "20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 10 00 00 00 03 00 00 00 00 00 "
                              "10 00 11 00 12 00");
    Kelvane two;
    two(addVd({"r1", "drives=252:8-9"}));
    EXPECT_TRUE(sent(two, "0x03020200").empty());
    EXPECT_EQ(sent(two, kConfigAdd).size(), 1u);
}

TEST(AddVdFreeSpaceRun, OemCustomersControllerTakesAnyWritePolicy) {
    // A controller that cannot change the write policy allows write through only;
    // the OEM customer's controller (known by its PCI ids) is not asked.
    for (bool customer : {false, true}) {
        SCOPED_TRACE(customer ? "customer" : "other");
        Kelvane k;
        k({"show", "ctrlcount"});
        Json world = k.worldJson();
        Json& c = world["controllers"][0];
        Json kept = Json::array();
        for (const Json& flag : c["info"]["flags"])
            if (flag != "ldOperations.writePolicy")
                kept.push_back(flag);
        c["info"]["flags"] = kept;
        if (customer) {
            c["pci"]["deviceId"] = "0x001B";
            c["pci"]["subVendorId"] = "0x1E5A";
        }
        k.writeWorld(world.dump());
        auto r = k(addVd({"r0", "drives=252:8", "wb"}));
        EXPECT_EQ(r.exitCode, customer ? 0 : 3) << r.out;
        EXPECT_NE(r.out.find(customer ? "Description = Add VD Succeeded.\n"
                                      : "Description = invalid arguments , Unsupported Write policy\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(sent(k, kConfigAdd).size(), customer ? 1u : 0u);
    }
}

TEST(AddVdFreeSpaceRun, RemainingTakesTheRestOfTheSegment) {
    Kelvane k;
    k.writeWorld(worldWithGroup(k, {{2, 50 * kGiB, 50 * kGiB}}).dump());
    auto r = k(addVd({"r5", "size=10GB,remaining", "drives=252:8-10"}));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto adds = sent(k, kConfigAdd);
    ASSERT_EQ(adds.size(), 2u);
    // The rest of the free segment before vd2, not the larger one after it.
    EXPECT_EQ(spanOf(adds[1]), std::make_pair(5 * kGiB, 45 * kGiB));
    const Json world = k.worldJson();
    ASSERT_NE(vdOf(world, 4), nullptr);
    EXPECT_EQ((*vdOf(world, 4))["sizeBlocks"], 90 * kGiB);
}

} // namespace
