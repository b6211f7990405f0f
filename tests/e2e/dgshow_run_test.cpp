// The drive-group display through the binary: the topology of one group or of
// all, numbered without the EPD group, with the hot spares; "show all" with the
// virtual drives, drives, unconfigured drives and free space of the named
// groups; groups that do not exist; a controller without groups; and the
// forms the SSD-cache view refuses.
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

// Firmware group 0: a RAID 1 on drives 20, 21; group 1: an EPD on drive 22;
// group 2: two RAID 5 drives on 23 to 25 with 2 GB free after target 3. Drive 26
// is a global hot spare, drive 27 unconfigured.
void writeGroups(Kelvane& k) {
    Json epd = vd(1, 0, 1, 8388608);
    epd["epd"] = true;
    writeSmallWorld(k,
                    {disk(20), disk(21), disk(22), disk(23), disk(24), disk(25), disk(26, "hotSpare"),
                     disk(27, "unconfiguredGood")},
                    {array(0, {20, 21}), array(1, {22}), array(2, {23, 24, 25}, 6291456)},
                    {vd(0, 1, 0, 8388608), epd, vd(2, 5, 2, 4194304), vd(3, 5, 2, 4194304)},
                    Json::array({{{"deviceId", 26}, {"kind", "global"}}}));
}

using e2e::Reply;
using e2e::runJson;

std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

TEST(DgShowRun, OneGroupInTextNumberedWithoutTheEpdGroup) {
    Kelvane k;
    writeGroups(k);
    auto r = k({"/c0/d1", "show"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "dgshow/d1-show.txt");
}

TEST(DgShowRun, AllGroupsTopologyInJson) {
    Kelvane k;
    writeGroups(k);
    Reply r = runJson(k, {"/c0/dall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Show Drive Group Succeeded");
    EXPECT_EQ(keys(r.data), (std::vector<std::string>{"TOPOLOGY"}));
    const Json& rows = r.data["TOPOLOGY"];
    EXPECT_EQ(column(rows, "DG"), R"([0,0,0,0,1,1,1,1,1,"-"])");
    EXPECT_EQ(column(rows, "EID:Slot"),
              R"(["-","-","252:0","252:1","-","-","252:3","252:4","252:5","252:6"])");
    EXPECT_EQ(rows[9].dump(), R"({"DG":"-","Arr":"-","Row":"-","EID:Slot":"252:6","DID":26,"Type":"DRIVE",)"
                              R"("State":"GHS","BT":"-","Size":"8.002 GB","PDC":"-","PI":"-","SED":"-",)"
                              R"("VQ3":"-","FSpace":"-","TR":"N"})");
}

TEST(DgShowRun, ShowAllOfEveryGroup) {
    Kelvane k;
    writeGroups(k);
    Reply r = runJson(k, {"/c0/dall", "show", "all"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(keys(r.data), (std::vector<std::string>{"TOPOLOGY", "VD LIST", "Total VD Count",
                                                      "DG Drive LIST", "Total Drive Count",
                                                      "UN-CONFIGURED DRIVE LIST", "Unconfigured Drive Count",
                                                      "FREE SPACE DETAILS", "Total Free Slots"}));
    // The EPD (target 1, drive 22) is in no list.
    EXPECT_EQ(column(r.data["VD LIST"], "DG/VD"), R"(["0/0","1/2","1/3"])");
    EXPECT_EQ(r.data["Total VD Count"], 3);
    EXPECT_EQ(column(r.data["DG Drive LIST"], "DID"), "[20,21,23,24,25]");
    EXPECT_EQ(column(r.data["DG Drive LIST"], "DG"), "[0,0,1,1,1]");
    EXPECT_EQ(r.data["Total Drive Count"], 5);
    EXPECT_EQ(column(r.data["UN-CONFIGURED DRIVE LIST"], "DID"), "[26,27]");
    EXPECT_EQ(column(r.data["UN-CONFIGURED DRIVE LIST"], "State"), R"(["GHS","UGood"])");
    EXPECT_EQ(r.data["Unconfigured Drive Count"], 2);
    EXPECT_EQ(r.data["FREE SPACE DETAILS"].dump(), R"([{"ID":1,"DG":1,"AftrVD":3,"Size":"2.000 GB"}])");
    EXPECT_EQ(r.data["Total Free Slots"], 1);
}

TEST(DgShowRun, ShowAllOfOneGroupListsOnlyItsOwn) {
    struct Case {
        const char* group;
        std::vector<std::string> keys;
        const char* vds;
        const char* drives;
    };
    const std::vector<Case> cases = {
        {"/c0/d0",
         {"TOPOLOGY", "VD LIST", "Total VD Count", "DG Drive LIST", "Total Drive Count"},
         R"(["0/0"])",
         "[20,21]"},
        {"/c0/d1",
         {"TOPOLOGY", "VD LIST", "Total VD Count", "DG Drive LIST", "Total Drive Count", "FREE SPACE DETAILS",
          "Total Free Slots"},
         R"(["1/2","1/3"])",
         "[23,24,25]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Kelvane k;
        writeGroups(k);
        Reply r = runJson(k, {c.group, "show", "all"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(keys(r.data), c.keys);
        EXPECT_EQ(column(r.data["VD LIST"], "DG/VD"), c.vds);
        EXPECT_EQ(column(r.data["DG Drive LIST"], "DID"), c.drives);
    }
    // Named twice, shown once.
    Kelvane k;
    writeGroups(k);
    Reply r = runJson(k, {"/c0/d1,1", "show", "all"});
    EXPECT_EQ(column(r.data["TOPOLOGY"], "DG"), R"([1,1,1,1,1,"-"])");
    EXPECT_EQ(r.data["FREE SPACE DETAILS"].dump(), R"([{"ID":1,"DG":1,"AftrVD":3,"Size":"2.000 GB"}])");
    EXPECT_EQ(r.data["Total Free Slots"], 1);
}

TEST(DgShowRun, GroupsThatDoNotExist) {
    struct Case {
        std::string groups;
        const char* shownGroups;
        const char* notFound;
    };
    const std::vector<Case> cases = {
        {"/c0/d5", R"(["-"])", R"([{"DG":5,"Status":"Not found"}])"},
        {"/c0/d0,2,7", R"([0,0,0,0,"-"])",
         R"([{"DG":2,"Status":"Not found"},{"DG":7,"Status":"Not found"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups);
        Kelvane k;
        writeGroups(k);
        Reply r = runJson(k, {c.groups, "show"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Status"], "Failure");
        EXPECT_EQ(r.status["Description"], "Some of the mentioned Drive Groups do not exist");
        EXPECT_EQ(r.status["Detailed Status"].dump(), c.notFound);
        // The groups found and the hot spare are shown all the same.
        EXPECT_EQ(column(r.data["TOPOLOGY"], "DG"), c.shownGroups);
    }
}

TEST(DgShowRun, OemEditionWordsTheStatus) {
    Kelvane k;
    writeGroups(k);
    Json world = k.worldJson();
    world["controllers"][0]["oem"]["oemId"] = 3;
    k.writeWorld(world.dump());
    EXPECT_EQ(runJson(k, {"/c0/dall", "show"}).status["Description"], "Show Array Succeeded");
    Reply missing = runJson(k, {"/c0/d5", "show"});
    EXPECT_EQ(missing.exitCode, 255);
    EXPECT_EQ(missing.status["Description"], "Some of the mentioned Arrays do not exist");
}

TEST(DgShowRun, NoGroupAndNoSpare) {
    Kelvane k;
    writeSmallWorld(k, {disk(20, "unconfiguredGood"), disk(21, "unconfiguredGood")}, Json::array(),
                    Json::array());
    auto text = k({"/c0/dall", "show"});
    EXPECT_EQ(text.exitCode, 0);
    e2e::expectGolden(text.out, "dgshow/dall-show-no-group.txt");
    Reply r = runJson(k, {"/c0/dall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Show Drive Group Succeeded");
    EXPECT_TRUE(r.data.is_null()) << r.data;

    // show all still lists the unconfigured drives.
    Reply all = runJson(k, {"/c0/dall", "show", "all"});
    EXPECT_EQ(keys(all.data),
              (std::vector<std::string>{"UN-CONFIGURED DRIVE LIST", "Unconfigured Drive Count"}));
}

TEST(DgShowRun, CindrelViewOnlyOfAllGroups) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* description;
    };
    const std::vector<Case> cases = {
        // The SSD-cache view is of all groups and has no "all" form.
        {{"/c0/d0", "show", "cindrel"}, 255, "Show Drive Group Failed"},
        {{"/c0/dall", "show", "all", "cindrel"}, 255, "Show Drive Group Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        Kelvane k;
        writeGroups(k);
        Reply r = runJson(k, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.status["Status"], "Failure");
        EXPECT_EQ(r.status["Description"], c.description);
        EXPECT_TRUE(r.data.is_null()) << r.data;
    }
}

} // namespace
