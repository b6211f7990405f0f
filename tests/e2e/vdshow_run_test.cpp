// The virtual-drive show through the binary: the summary rows in text and
// JSON, a drive number that is not in use, and the progress of a running
// consistency check.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The command runs before worldJson() so that the default world is there to be read back; the
// edited copy then replaces it for the runs that follow.
void writeDefaultWorld(Kelvane& k, bool ccRunning) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    if (ccRunning) {
        // A reference, not a copy: the changes below have to land in world, which is what gets
        // written.
        Json& vd = world["controllers"][0]["config"]["virtualDrives"][1];
        vd["operations"] = Json::array({"cc"});
        vd["progress"] = {{"cc", 20}};
        // With no elapsed time stored, ConsistencyCheckProgress can expect an estimate of exactly
        // "0 Seconds" at 20 percent.
        vd.erase("elapsed"); // the default world's check has run for a while
    }
    k.writeWorld(world.dump());
}

TEST(VdShowRun, AllDrivesSummaryInText) {
    Kelvane k;
    writeDefaultWorld(k, false);
    auto r = k({"/c0/vall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "vdshow/vall-show.txt");
}

TEST(VdShowRun, OneDriveSummaryInJson) {
    Kelvane k;
    writeDefaultWorld(k, false);
    auto r = k({"/c0/v1", "show", "J"});
    EXPECT_EQ(r.exitCode, 0);
    // Parsed without exceptions, so broken output comes back as a discarded value and the
    // assertion below can print it.
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    const Json& data = j["Controllers"][0]["Response Data"];
    // Comparing the dumped text also pins the order of the members, which ordered_json keeps as
    // parsed.
    EXPECT_EQ(data.dump(),
              R"({"Virtual Drives":[{"DG/VD":"1/1","TYPE":"RAID5","State":"Dgrd","Access":"RW",)"
              R"("Consist":"No","Cache":"RWBD","Cnd":"-","sCC":"ON","Size":"7.276 TB","Name":"data"}]})");
}

TEST(VdShowRun, UnusedNumberFailsItsRowOnly) {
    Kelvane k;
    writeDefaultWorld(k, false);
    auto r = k({"/c0/v1,5", "show", "J"});
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    const Json& status = j["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Failure");
    // One failed row turns the overall status to Failure, while VD 1 still reports Success and
    // keeps its summary row.
    EXPECT_EQ(status["Detailed Status"].dump(),
              R"([{"VD":1,"Status":"Success","ErrCd":0,"ErrMsg":"-"},)"
              R"({"VD":5,"Status":"Failed","ErrCd":255,"ErrMsg":"Invalid VD number"}])");
    EXPECT_EQ(j["Controllers"][0]["Response Data"]["Virtual Drives"].size(), 1u);
}

TEST(VdShowRun, ConsistencyCheckProgress) {
    Kelvane k;
    writeDefaultWorld(k, true);
    auto r = k({"/c0/vall", "show", "cc", "J"});
    EXPECT_EQ(r.exitCode, 0);
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    // The type of the progress differs by row: VD 1 shows the number 20 from the world, VD 0 the
    // string "-".
    EXPECT_EQ(
        j["Controllers"][0]["Response Data"].dump(),
        R"({"VD Operation Status":[)"
        R"({"VD":0,"Operation":"CC","Progress%":"-","Status":"Not in progress","Estimated Time Left":"-"},)"
        R"({"VD":1,"Operation":"CC","Progress%":20,"Status":"In progress","Estimated Time Left":"0 Seconds"}]})");
}

} // namespace
