// The PHY commands of host bus adapters through the binary: link speeds shown
// and compared from the SAS and PCIe IO unit pages, the error counters of SAS
// PHY page 1, the state change and the PHY reset with their rows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/HbaSetRun.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using hbaset::prepare;
using hbaset::reply;

// Three IT PHYs: 12 Gb/s, disabled, nothing negotiated; PCIe lanes at 8.0
// GT/s and code 0.
const char* const kItPhys = R"({
  "phys": [{"port": 0, "linkRate": "0xBB", "errors": {"invalidDword": 5, "runningDisparity": 6,
                                                      "lossDwordSync": 7, "phyResetProblem": 8}},
           {"port": 0, "disabled": true}, {"port": 1, "linkRate": 0}],
  "pcieLanes": [{"linkRate": 4}, {"linkRate": 0}]})";

TEST(HbaPhyRun, ShowGivesEachPhysSasAndPcieRates) {
    Kelvane k;
    prepare(k, kItPhys);
    auto r = k({"/c2/pall", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(reply(r)["Response Data"]["Test Link State"], Json::parse(R"([
        {"PhyNo":0,"SAS Link Speed":"12.0 Gbps","PCIe Link Rate":"8.0 GTps"},
        {"PhyNo":1,"SAS Link Speed":"Phy disabled","PCIe Link Rate":"N/A"},
        {"PhyNo":2,"SAS Link Speed":"Unknown","PCIe Link Rate":"Unknown"}])"))
        << r.out;

    // A PHY beyond the count has a row of its own; the others are still shown.
    r = k({"/c2/p0,20", "show", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json c = reply(r);
    EXPECT_EQ(c["Command Status"]["Detailed Status"], Json::parse(R"([
        {"Phy":"/c2/p0","Status":"Success","ErrCd":0,"ErrMsg":"-"},
        {"Phy":"/c2/p20","Status":"Failure","ErrCd":255,"ErrMsg":"Invalid phy"}])"))
        << r.out;
    EXPECT_EQ(c["Response Data"]["Test Link State"].size(), 1u);
}

TEST(HbaPhyRun, CompareDecidesOnThePciePageWhereThereIsOne) {
    Kelvane k;
    prepare(k, kItPhys);
    struct Case {
        const char* path;
        const char* speed;
        const char* expected;
    } cases[] = {
        {"/c2/p0", "3", "Passed"}, // 12.0 Gbps
        {"/c2/p0", "6", "Passed"}, // 8.0 GTps
        {"/c2/p0", "0", "Failed"}, // no PCIe code reads "Link Down"
        {"/c2/p1", "1", "Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.speed);
        auto r = k({c.path, "compare", std::string("linkspeed=") + c.speed, "J"});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(reply(r)["Response Data"]["Test Link State"][0]["Link_Test"], c.expected) << r.out;
    }
    const struct {
        std::vector<std::string> args;
        const char* description;
    } refused[] = {
        {{"/c2/p0", "compare", "linkspeed=8", "J"}, "Test Link State Failed."},
        {{"/c2/pall", "compare", "linkspeed=1", "J"}, "Unsupported Command."},
        {{"/c2/p0", "set", "linkspeed=6", "J"}, "Un-supported command"},
        {{"/c2/p0", "show", "all", "J"}, "Un-supported command"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        auto r = k(c.args);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(reply(r)["Command Status"]["Description"], c.description) << r.out;
    }
}

TEST(HbaPhyRun, ErrorCountersComeFromSasPhyPage1) {
    Kelvane k;
    prepare(k, kItPhys);
    auto r = k({"/c2/p0", "show", "phyerrorcounters", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json c = reply(r);
    EXPECT_EQ(c["Command Status"]["Description"], "Show Phy Error Counters");
    EXPECT_EQ(c["Response Data"]["Phy Info"], Json::parse(R"([{"PhyNo":0,"InvldDwrdCount":5,
        "RungDispartyErrCnt":6,"LosOfDwrdSynCnt":7,"PhyResetPrbCnt":8}])"))
        << r.out;
    r = k({"/c2/p0", "show", "phyerrorcounters"});
    EXPECT_NE(r.out.find("PhyNo-Phy Number |InvalDwdCnt-Invalid dword count |"), std::string::npos)
        << "the legend follows the text table";

    r = k({"/c2/pall", "show", "phyerrorcounters", "J"});
    EXPECT_EQ(reply(r)["Response Data"]["Phy Info"].size(), 3u) << r.out;

    // The first named PHY is tested before any page is asked for.
    k.clearJournal();
    r = k({"/c2/p40", "show", "phyerrorcounters", "J"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Invalid PHY Number 40. ");
    for (const Json& line : k.journal())
        EXPECT_FALSE(line.value("extPageType", -1) == 0x13 && line.value("pageNumber", -1) == 1)
            << line.dump();
}

TEST(HbaPhyRun, ResetFailsPerPhyAndTheStateChangeAnswersEachPhy) {
    Kelvane k;
    prepare(k);
    auto r = k({"/c2/p2", "reset", "hard", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.err;
    Json c = reply(r);
    EXPECT_EQ(c["Command Status"]["Description"], "Reset Phy");
    EXPECT_EQ(
        c["Command Status"]["Detailed Status"],
        Json::parse(R"([{"PhyNo":2,"Operation":"hard reset","Status":"Failed","ErrMsg":"Reset Phy failed",
                              "ErrCd":32782}])"));
    EXPECT_FALSE(c.contains("Response Data")) << r.out;

    r = k({"/c2/pall", "set", "state=off", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    c = reply(r);
    EXPECT_EQ(c["Command Status"]["Description"], "Set Phy state");
    ASSERT_EQ(c["Response Data"]["Phy Info"].size(), 8u) << r.out;
    EXPECT_EQ(c["Response Data"]["Phy Info"][7],
              Json::parse(R"({"PhyNo":7,"Operation":"off","Description":"Success"})"));

    // The state reaches the adapter: the PHYs are shown disabled, then PHY 1 on again.
    r = k({"/c2/p0-1", "show", "J"});
    EXPECT_EQ(reply(r)["Response Data"]["Test Link State"][1]["SAS Link Speed"], "Phy disabled") << r.out;
    r = k({"/c2/p1", "set", "state=on", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    r = k({"/c2/p0-1", "show", "J"});
    EXPECT_EQ(reply(r)["Response Data"]["Test Link State"][0]["SAS Link Speed"], "Phy disabled") << r.out;
    EXPECT_EQ(reply(r)["Response Data"]["Test Link State"][1]["SAS Link Speed"], "12.0 Gbps") << r.out;

    // PHYs after the first are not tested against the count: one that SAS IO
    // unit page 1 does not hold fails alone, and nothing is changed for it.
    r = k({"/c2/p0,9", "set", "state=on", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.out;
    c = reply(r);
    EXPECT_EQ(c["Command Status"]["Detailed Status"],
              Json::parse(
                  R"([{"PhyNo":9,"Operation":"on","Status":"Failed","ErrMsg":"Invalid phy","ErrCd":255}])"));
    EXPECT_EQ(c["Response Data"]["Phy Info"].size(), 1u) << r.out;
}

// An adapter the world gives no IOC facts is given none by a change written
// back, so the world stays usable for the next run.
TEST(HbaPhyRun, AWriteBackKeepsAnAdapterWithoutIocFactsUsable) {
    Kelvane k;
    prepare(k);
    Json world = Json::parse(k.world());
    world["adapters"][0].erase("iocFacts");
    k.writeWorld(world.dump(2));
    auto r = k({"/c2/p1", "set", "state=off", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(Json::parse(k.world())["adapters"][0].contains("iocFacts"));
    r = k({"/c2/p1", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(reply(r)["Response Data"]["Test Link State"][0]["SAS Link Speed"], "Phy disabled") << r.out;
}

} // namespace
