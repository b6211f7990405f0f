// /cx show all through the binary: the sections in their order in text and
// JSON, and a failing section that leaves the rest of the report.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

const std::vector<std::string> kSectionOrder = {"Basics",
                                                "Version",
                                                "Bus",
                                                "Pending Images in Flash",
                                                "Status",
                                                "Supported Adapter Operations",
                                                "Enterprise Key management", // drive security is supported
                                                "Supported PD Operations",
                                                "Supported VD Operations",
                                                "HwCfg",
                                                "Policies",
                                                "Boot",
                                                "High Availability",
                                                "Defaults",
                                                "Capabilities"};

std::vector<std::string> memberNames(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

// Where each section heading stands in the text reply; npos when missing.
std::vector<size_t> headingPlaces(const std::string& out) {
    std::vector<size_t> places;
    for (const std::string& name : kSectionOrder)
        places.push_back(out.find("\n" + name + " :\n" + std::string(name.size(), '=') + "\n"));
    return places;
}

TEST(ShowAllRun, TheDefaultWorldInTextAndJson) {
    Kelvane k;
    unlink(k.worldPath().c_str()); // the built-in default world
    auto text = k({"/c0", "show", "all"});
    EXPECT_EQ(text.exitCode, 0);
    const std::string progress =
        "Generating detailed summary of the adapter, it may take a while to complete.\n\n";
    ASSERT_EQ(text.out.compare(0, progress.size(), progress), 0) << text.out;
    std::vector<size_t> places = headingPlaces(text.out);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_NE(places[i], std::string::npos) << kSectionOrder[i] << "\n" << text.out;
        if (i) {
            EXPECT_LT(places[i - 1], places[i]) << kSectionOrder[i];
        }
    }
    for (const char* row :
         {"Controller = 0\nModel = VEK Halvorn 9560-16i\nSerial Number = SKA1928M0A\n",
          "PCI Address = 00:3b:00:00\n", "Vendor Id = 0x1D4B\n", "Driver Name = halvorn_sas\n",
          "Image name = No pending images\n", "BBU Status = 0\n",
          "Supported Adapter Operations :\n============================\nRebuild Rate = Yes\n",
          "Min Strip Size = 64 KB\nMax Strip Size = 1.000 MB\n", "TOPOLOGY :\n", "PD LIST :\n",
          "BBU_Info :\n"})
        EXPECT_NE(text.out.find(row), std::string::npos) << row << "\n" << text.out;

    auto json = k({"/c0", "show", "all", "J"});
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.out.find("Generating detailed summary"), std::string::npos);
    Json reply = Json::parse(json.out);
    const Json& response = reply["Controllers"][0]["Response Data"];
    std::vector<std::string> names = memberNames(response);
    ASSERT_GE(names.size(), kSectionOrder.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kSectionOrder.size()), kSectionOrder);
    EXPECT_EQ(response["Basics"]["Controller"], 0);
    EXPECT_EQ(response["Bus"]["Vendor Id"], 0x1D4B); // a number in JSON
    EXPECT_EQ(response["Version"]["Driver Version"], "7.719.04.00-1vek");
    EXPECT_EQ(response["Status"]["Controller Status"], "Needs Attention"); // the world has a degraded array
    EXPECT_TRUE(response.contains("PD LIST"));
    EXPECT_EQ(response.find("Legacy Message"), response.end());
}

TEST(ShowAllRun, AFailingPciQueryStillGivesTheWholeReport) {
    Kelvane k;
    unlink(k.worldPath().c_str());
    ASSERT_EQ(k({"/c0", "show"}).exitCode, 0); // writes the default world out
    Json world = Json::parse(simtest::readFile(k.worldPath()));
    world["faults"] = Json::parse(R"([{"command": "QV_GET_PCI_INFO", "status": 3}])");
    k.writeWorld(world.dump());
    auto json = k({"/c0", "show", "all", "J"});
    Json reply = Json::parse(json.out);
    const Json& status = reply["Controllers"][0]["Command Status"];
    const Json& response = reply["Controllers"][0]["Response Data"];
    EXPECT_EQ(status["Status"], "Failure") << json.out;
    EXPECT_EQ(response["Basics"]["PCI Address"], "NA") << json.out;
    EXPECT_EQ(response["Basics"]["Revision No"].is_string(), true);
    std::vector<std::string> names = memberNames(response);
    ASSERT_GE(names.size(), kSectionOrder.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kSectionOrder.size()), kSectionOrder);
    EXPECT_TRUE(response.contains("PD LIST"));
}

} // namespace
