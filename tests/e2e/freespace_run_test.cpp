// The free-space display through the binary: free segments before, between and
// after virtual drives, the capacity a new drive could have there by the
// group's RAID level and block size, the numbering of drive groups without
// EPD groups, row numbers across groups, and what the default world shows
// before and after a virtual drive that leaves its drives partly free.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using e2e::array;
using e2e::column;
using e2e::disk;
using e2e::vd;
using e2e::writeSmallWorld;

Json freeSpace(Kelvane& k, int* exitCode = nullptr) {
    auto r = k({"/c0", "show", "freespace", "J"});
    if (exitCode)
        *exitCode = r.exitCode;
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j.is_discarded() ? Json() : j["Controllers"][0];
}

// Two RAID 0 drives with 512 MiB free before target 2 and 1.5 GiB after target 3
// (per drive 256 MiB and 768 MiB), and a RAID 5 group with 1 GiB after target 4.
void writeTwoGroups(Kelvane& k) {
    writeSmallWorld(k, {disk(20), disk(21), disk(22), disk(23), disk(24)},
                    {array(0, {20, 21}, 4194304), array(1, {22, 23, 24}, 2097152)},
                    {vd(2, 0, 0, 2097152, 524288), vd(3, 0, 0, 2097152), vd(4, 5, 1, 2097152)});
}

TEST(FreeSpaceRun, SegmentsBeforeAndAfterVirtualDrivesNumberedAcrossGroups) {
    Kelvane k;
    writeTwoGroups(k);
    auto r = k({"/c0", "show", "freespace"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "freespace/two-groups.txt");

    Json reply = freeSpace(k);
    EXPECT_EQ(reply["Response Data"].dump(),
              R"({"FREE SPACE DETAILS":[{"ID":1,"DG":0,"AftrVD":"-","Size":"512.000 MB"},)"
              R"({"ID":2,"DG":0,"AftrVD":3,"Size":"1.500 GB"},{"ID":3,"DG":1,"AftrVD":4,"Size":"1.000 GB"}],)"
              R"("Total Slot Count":3})");
}

TEST(FreeSpaceRun, OemEditionWordsTheLegendAndSizes) {
    Kelvane k;
    writeTwoGroups(k);
    Json world = k.worldJson();
    world["controllers"][0]["oem"]["oemId"] = 3;
    k.writeWorld(world.dump());
    Json reply = freeSpace(k);
    EXPECT_EQ(column(reply["Response Data"]["FREE SPACE DETAILS"], "Size"),
              R"(["512.000 MiB","1.500 GiB","1.000 GiB"])");
    auto text = k({"/c0", "show", "freespace"});
    EXPECT_NE(
        text.out.find("\nTotal Slot Count = 3\nID=Index|DG=Array |AftrVD=Identify Freespace After LD \n"),
        std::string::npos)
        << text.out;
}

TEST(FreeSpaceRun, NoGroupsOrFullGroupsGiveNoRows) {
    struct Case {
        const char* name;
        Json arrays, vds;
    };
    const std::vector<Case> cases = {
        {"no drive group", Json::array(), Json::array()},
        {"full groups",
         {array(0, {20, 21}), array(1, {22, 23, 24})},
         {vd(0, 1, 0, 8388608), vd(1, 5, 1, 4194304)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        writeSmallWorld(k, {disk(20), disk(21), disk(22), disk(23), disk(24)}, c.arrays, c.vds);
        int exitCode = -1;
        Json reply = freeSpace(k, &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(reply["Command Status"]["Status"], "Success");
        EXPECT_EQ(reply["Response Data"].dump(), R"({"Total Slot Count":0})");

        auto text = k({"/c0", "show", "freespace"});
        EXPECT_NE(text.out.find("\nTotal Slot Count = 0\n"
                                "ID=Index|DG=Drive Group|AftrVD=Identify Freespace After VD \n"),
                  std::string::npos)
            << text.out;
        EXPECT_EQ(text.out.find("FREE SPACE DETAILS"), std::string::npos);
    }
}

TEST(FreeSpaceRun, EpdGroupsAreNeitherShownNorCounted) {
    Kelvane k;
    Json epd = vd(1, 0, 1, 4194304);
    epd["epd"] = true;
    writeSmallWorld(k, {disk(20), disk(21), disk(22), disk(23), disk(24)},
                    {array(0, {20, 21}), array(1, {22}, 8388608), array(2, {23, 24}, 3145728)},
                    {vd(0, 1, 0, 8388608), epd, vd(2, 1, 2, 2097152)});
    Json reply = freeSpace(k);
    EXPECT_EQ(reply["Response Data"]["FREE SPACE DETAILS"].dump(),
              R"([{"ID":1,"DG":1,"AftrVD":2,"Size":"512.000 MB"}])");
}

TEST(FreeSpaceRun, CapacityFollowsLevelSpansAndBlockSize) {
    // RAID 5 over four drives with 2097152 blocks free on each: three drives' worth.
    struct Case {
        const char* name;
        int blockSize;
        uint64_t freePerDrive;
        const char* size;
    };
    const std::vector<Case> cases = {
        {"512-byte blocks", 512, 2097152, "3.000 GB"},
        {"4096-byte blocks", 4096, 2097152, "24.000 GB"},
        // Not a whole number of 1024 blocks: every block counts (24.010 GB, not 24.007 GB).
        {"4096-byte blocks, odd count", 4096, 2097152 + 1000, "24.010 GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        std::vector<Json> drives;
        for (int id = 20; id < 24; ++id)
            drives.push_back(disk(id, "online", c.blockSize));
        writeSmallWorld(k, drives, Json::array({array(0, {20, 21, 22, 23}, 1048576 + c.freePerDrive)}),
                        Json::array({vd(0, 5, 0, 3 * 1048576)}));
        Json reply = freeSpace(k);
        EXPECT_EQ(reply["Response Data"]["FREE SPACE DETAILS"].dump(),
                  std::string(R"([{"ID":1,"DG":0,"AftrVD":0,"Size":")") + c.size + R"("}])");
    }
}

TEST(FreeSpaceRun, DefaultWorldBeforeAndAfterAPartialVirtualDrive) {
    Kelvane k;
    k({"show", "ctrlcount"});
    Json before = freeSpace(k);
    EXPECT_EQ(before["Response Data"].dump(),
              R"({"FREE SPACE DETAILS":[{"ID":1,"DG":0,"AftrVD":0,"Size":"512.000 MB"},)"
              R"({"ID":2,"DG":1,"AftrVD":1,"Size":"1.042 GB"}],"Total Slot Count":2})");

    // A 100 GB RAID 5 leaves the rest of its three 1.2 TB drives free behind it.
    auto made = k({"/c0", "add", "vd", "r5", "size=100GB", "drives=252:8-10"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    Json after = freeSpace(k);
    EXPECT_EQ(after["Response Data"]["FREE SPACE DETAILS"][2].dump(),
              R"({"ID":3,"DG":2,"AftrVD":2,"Size":"2.084 TB"})");
    EXPECT_EQ(after["Response Data"]["Total Slot Count"], 3);

    // The whole drives: no free space is left in the new group.
    ASSERT_EQ(k({"/c0/v2", "del"}).exitCode, 0);
    ASSERT_EQ(k({"/c0", "add", "vd", "r5", "drives=252:8-10"}).exitCode, 0);
    EXPECT_EQ(freeSpace(k)["Response Data"], before["Response Data"]);
}

} // namespace
