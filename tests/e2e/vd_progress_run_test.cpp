// Operation progress of virtual drives through the binary, as the world gives
// it: a paused consistency check reads "Paused", a running one the world's
// percent and an estimate from its elapsed seconds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The default world with a consistency check on each virtual drive: VD 0's
// paused at 45 %, VD 1's running at the given percent for the given seconds.
void writeChecks(Kelvane& k, unsigned percent, unsigned seconds) {
    if (k.world().empty())
        k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json& vds = world["controllers"][0]["config"]["virtualDrives"];
    vds[0]["operations"] = Json::array({"cc"});
    vds[0]["progress"] = {{"cc", 45}};
    vds[0]["elapsed"] = {{"cc", 900}};
    vds[0]["paused"] = Json::array({"cc"});
    vds[1]["operations"] = Json::array({"cc"});
    vds[1]["progress"] = {{"cc", percent}};
    vds[1]["elapsed"] = {{"cc", seconds}};
    k.writeWorld(world.dump());
}

std::string responseData(Kelvane& k) {
    auto r = k({"/c0/vall", "show", "cc", "J"});
    EXPECT_EQ(r.exitCode, 0);
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j.is_discarded() ? r.out : j["Controllers"][0]["Response Data"].dump();
}

TEST(VdProgressRun, PausedAndRunningChecksAsTheWorldGivesThem) {
    Kelvane k;
    // The controller reports point-in-time progress: the seconds are those of
    // the last percent, so 90 % to go at 120 s each.
    writeChecks(k, 10, 120);
    EXPECT_EQ(
        responseData(k),
        R"({"VD Operation Status":[)"
        R"({"VD":0,"Operation":"CC","Progress%":"-","Status":"Paused","Estimated Time Left":"-"},)"
        R"({"VD":1,"Operation":"CC","Progress%":10,"Status":"In progress","Estimated Time Left":"2 Hours 59 Minutes"}]})");
    // A percent that no whole number of 1/65535 steps gives exactly.
    writeChecks(k, 67, 30);
    EXPECT_EQ(
        responseData(k),
        R"({"VD Operation Status":[)"
        R"({"VD":0,"Operation":"CC","Progress%":"-","Status":"Paused","Estimated Time Left":"-"},)"
        R"({"VD":1,"Operation":"CC","Progress%":67,"Status":"In progress","Estimated Time Left":"16 Minutes"}]})");
}

} // namespace
