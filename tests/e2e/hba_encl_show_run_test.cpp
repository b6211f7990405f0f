// The enclosure show of a host bus adapter through the binary: the enclosure
// list, the detail of the all form, named enclosures that are not there, an
// adapter without enclosures, and the refused forms.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;
using hbaworlds::keys;
using hbaworlds::reply;

const char* const kBackplaneRow = R"({"EID": 3, "State": "OK", "Slots": 8, "PD": 3, "PS": 2, "Fans": 3,
    "TSs": 2, "Alms": 1, "SIM": 1, "ProdID": "Halvorn BP8", "VendorSpecific": " "})";

TEST(HbaEnclShowRun, TheListGivesARowPerEnclosureWithTheLegend) {
    Kelvane k;
    hbaworlds::prepare(k);
    auto r = k({"/c2/eall", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json one = reply(r);
    EXPECT_EQ(one["Command Status"]["Status"], "Success") << r.out;
    const Json& data = one["Response Data"];
    ASSERT_TRUE(data.contains("Properties")) << r.out;
    EXPECT_EQ(data.begin().key(), "Properties");
    EXPECT_EQ(data["Properties"], Json::array({Json::parse(kBackplaneRow)}));
    EXPECT_EQ(data["Properties"][0].begin().key(), "EID");

    auto text = k({"/c2/eall", "show"});
    EXPECT_NE(text.out.find("EID-Enclosure Device ID |PD-Physical drive count |PS-Power Supply count|\n"
                            "TSs-Temperature sensor count |Alms-Alarm count |SIM-SIM Count \n"),
              std::string::npos)
        << text.out;

    // A named enclosure that is not there: its row, the others still shown.
    auto named = k({"/c2/e3,9", "show", "J"});
    EXPECT_EQ(named.exitCode, 255);
    one = reply(named);
    EXPECT_EQ(one["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Ctrl": 2, "EID": 9, "Status": "Failed", "ErrCd": 255,
                               "ErrMsg": "Enclosure  not found"}])"));
    EXPECT_EQ(one["Response Data"]["Properties"], Json::array({Json::parse(kBackplaneRow)}));
}

// The all form: per enclosure its information (a chassis slot from the
// extended enclosure list), its inquiry texts and its one-row table; the
// drives of such an enclosure name the chassis slot too.
TEST(HbaEnclShowRun, TheAllFormGivesEachEnclosuresDetail) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    Json& encl = hbaworlds::itAdapter(world)["enclosures"][1];
    encl["flags"] = 0x20;
    encl["chassisSlot"] = 4;
    k.writeWorld(world.dump(2));
    auto r = k({"/c2/eall", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const Json data = reply(r)["Response Data"];
    ASSERT_TRUE(data.contains("Enclosure /c2/e3 ")) << r.out;
    EXPECT_EQ(data["Enclosure /c2/e3 "], Json::parse(std::string(R"({
        "Information": {"Device ID": 3, "Chassis slot ID": "4", "Enclosure Type": "SES", "Status": "OK",
            "FRU Part Number": "N/A", "Enclosure Serial Number": "N/A", "ESM Serial Number": "N/A",
            "Enclosure Zoning Mode": "N/A", "Partner Device ID": "Unavailable", "Device Type": "Enclosure"},
        "Inquiry Data": {"Vendor Identification": "VEK", "Product Identification": "Halvorn BP8",
            "Product Revision Level": "0701"},
        "Properties": [)") + kBackplaneRow + "]}"));

    auto drive = k({"/c2/e3/s1", "show", "all", "J"});
    const Json settings = reply(drive)["Response Data"]["Drive /c2/e3/s1 - Detailed Information"]
                                      ["Drive /c2/e3/s1 Policies/Settings"];
    EXPECT_EQ(settings.value("Chassis slot ID", ""), "4") << drive.out;
    EXPECT_FALSE(settings.contains("Enclosure position"));
}

TEST(HbaEnclShowRun, NoEnclosureRefusedFormsAndAFailingAdapter) {
    const struct {
        const char* what;
        Json (*world)(Json);
        std::vector<std::string> args;
        int exitCode;
        const char* description;
        const char* details; // the detailed status, or null for none
    } cases[] = {
        {"no enclosure",
         hbaworlds::withoutDrives,
         {"/c2/eall", "show"},
         255,
         "None",
         R"([{"Ctrl": 2, "EID": 0, "Status": "Failed", "ErrCd": 255, "ErrMsg": "Enclosure  not found"}])"},
        {"status", nullptr, {"/c2/e3", "show", "status"}, 255, "Un-supported command", nullptr},
        {"PHY error counters",
         nullptr,
         {"/c2/eall", "show", "phyerrorcounters"},
         255,
         "Un-supported command",
         nullptr},
        {"failing adapter",
         hbaworlds::failingAfterDiscovery,
         {"/c2/eall", "show", "all"},
         0x17,
         "Failed to get enclosure information",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = hbaworlds::runJson(c.world, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        Json one = reply(r);
        EXPECT_EQ(one["Command Status"]["Status"], "Failure") << r.out;
        EXPECT_EQ(one["Command Status"]["Description"], c.description);
        if (c.details)
            EXPECT_EQ(one["Command Status"]["Detailed Status"], Json::parse(c.details));
        else
            EXPECT_FALSE(one["Command Status"].contains("Detailed Status")) << r.out;
        EXPECT_FALSE(one.contains("Response Data")) << "no legend without an enclosure: " << r.out;
    }
}

} // namespace
