// Show all on a host bus adapter through the binary, against the default world
// with the simulated management library beside it: the whole report in JSON and
// text, a failing PCI query, and the adapter with integrated-RAID firmware.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The host's clock in the report reads @TIME@ once its form is checked.
std::string withoutClock(const std::string& text) {
    static const std::regex clock(
        "(Current System Date/time\"? [:=] \"?)\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d");
    EXPECT_TRUE(std::regex_search(text, clock)) << text;
    return std::regex_replace(text, clock, "$1@TIME@");
}

const std::vector<std::string> kSections = {"Basics",       "Version",
                                            "PCI Version",  "Pending Images in Flash",
                                            "Status",       "Supported Adapter Operations",
                                            "HwCfg",        "Policies",
                                            "Boot",         "Defaults",
                                            "Capabilities", "Scheduled Tasks"};

// The whole report of the IT adapter: the sections in order, the enclosure
// row, the drives by (enclosure, slot) with the directly attached one last;
// nothing is written to the adapter.
TEST(HbaShowAllRun, ItAdapterReportInJson) {
    Kelvane k;
    hbaworlds::prepare(k);
    auto r = k({"/c2", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json doc = Json::parse(withoutClock(r.out), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    Json& reply = doc["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Status"], "Success");
    EXPECT_FALSE(reply["Command Status"].contains("Detailed Status"));
    std::vector<std::string> expected = kSections;
    expected.push_back("Enclosure Information");
    expected.push_back("Physical Device Information");
    EXPECT_EQ(hbaworlds::keys(reply["Response Data"]), expected);
    std::vector<std::string> drives;
    for (const std::string& name : hbaworlds::keys(reply["Response Data"]["Physical Device Information"]))
        if (name.find(" - ") == std::string::npos && name.rfind("Drive ", 0) == 0)
            drives.push_back(name);
    EXPECT_EQ(drives, (std::vector<std::string>{"Drive /c2/e3/s0", "Drive /c2/e3/s1", "Drive /c2/e3/s2",
                                                "Drive /c2/s4"}));
    // The drive details are the drive show's; the report's own part is
    // compared whole.
    reply["Response Data"].erase("Physical Device Information");
    e2e::expectGolden(doc.dump(1, '\t'), "hba/c2-show-all.json");

    for (const Json& line : k.journal()) {
        const int action = line.value("action", -1);
        EXPECT_FALSE(line.value("lib", "") == "hba" && (action == 2 || action == 4)) << line.dump();
    }
}

TEST(HbaShowAllRun, ItAdapterReportInText) {
    Kelvane k;
    hbaworlds::prepare(k);
    auto r = k({"/c2", "show", "all"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Up to the drive details, which are the drive show's; then their titles in order.
    const std::string out = withoutClock(r.out);
    const size_t drives = out.find("Physical Device Information :\n");
    ASSERT_NE(drives, std::string::npos) << out;
    e2e::expectGolden(out.substr(0, drives), "hba/c2-show-all.txt");
    std::vector<std::string> titles;
    static const std::regex title("\n(Drive /c2/[es0-9/]+) :\n");
    for (std::sregex_iterator it(out.begin() + drives, out.end(), title), end; it != end; ++it)
        titles.push_back((*it)[1]);
    EXPECT_EQ(titles, (std::vector<std::string>{"Drive /c2/e3/s0", "Drive /c2/e3/s1", "Drive /c2/e3/s2",
                                                "Drive /c2/s4"}));
}

// The PCI query is the adapter listing's (the show all is answered from the
// run's kept answer): an adapter that fails it is listed, failed, and the
// show all answers that failure at once, sending nothing.
TEST(HbaShowAllRun, FailingPciQueryRepliesAtOnce) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    world["adapters"][0]["faults"] = Json::parse(R"([{"callback": "PCI_INFO", "status": "EIO"}])");
    k.writeWorld(world.dump(2));
    auto r = k({"/c2", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 255) << r.err;
    e2e::expectGolden(r.out, "hba/c2-show-all-pci-fails.json");
}

// Every request to the adapter after the library's start fails: the sections
// show the controller information the start read (a run asks each question
// once), while neither enclosures nor drive details appear. The drive list
// itself comes from the library's own table, so the drive section and with it
// the command succeed.
TEST(HbaShowAllRun, AdapterFailingEveryRequest) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    k.writeWorld(hbaworlds::failingAfterDiscovery(world).dump(2));
    auto r = k({"/c2", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    e2e::expectGolden(withoutClock(r.out), "hba/c2-show-all-adapter-fails.json");
    auto text = k({"/c2", "show", "all"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    e2e::expectGolden(withoutClock(text.out), "hba/c2-show-all-adapter-fails.txt");
}

// The adapter of the integrated-RAID library answers the same sections.
TEST(HbaShowAllRun, IrAdapterReport) {
    Kelvane k;
    hbaworlds::prepare(k);
    auto r = k({"/c3", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json doc = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out;
    const Json& reply = doc["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Controller"], 3);
    EXPECT_EQ(reply["Command Status"]["Status"], "Success");
    std::vector<std::string> names = hbaworlds::keys(reply["Response Data"]);
    ASSERT_GE(names.size(), kSections.size()) << r.out;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + kSections.size()), kSections);
    const Json& basics = reply["Response Data"]["Basics"];
    EXPECT_EQ(basics["Controller"], 3);
    EXPECT_EQ(basics["Adapter Type"], " VK2308(A0)");
    EXPECT_EQ(basics["PCI Address"], "00:5f:00:00");
    EXPECT_EQ(reply["Response Data"]["PCI Version"]["Device Id"], 0x97);
}

// A firmware image as large as the flash (16 MiB, 1,024 pieces of 16 KiB)
// is read whole and answers as the default world's image of 8 KiB does.
TEST(HbaShowAllRun, AFirmwareImageAsLargeAsTheFlashShowsAsTheDefaultOne) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    auto expected = k({"/c3", "show"});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    world["adapters"][1]["images"]["firmware"]["size"] = 16 << 20;
    k.writeWorld(world.dump(2));
    k.clearJournal();
    auto r = k({"/c3", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(e2e::withoutHostTime(r.out), e2e::withoutHostTime(expected.out));
    size_t pieces = 0;
    for (const Json& line : k.journal())
        pieces += line.value("function", "") == "0x00000012" && line.value("delivered", 0u) == 16384u ? 1 : 0;
    EXPECT_GE(pieces, 1024u);
}

// The IR adapter's NVDATA default and persistent versions differ: the text
// naming both is longer than the version field and is shown whole, by show
// and by show all, in text and in JSON.
TEST(HbaShowAllRun, TheIrAdaptersNvdataVersionIsShownWhole) {
    const std::string whole = "14.00.00.00 (default) 14.00.01.00 (persistent)";
    Kelvane k;
    hbaworlds::prepare(k);
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"/c3", "show", "all"}, "NVDATA Version = " + whole + "\n"},
        {{"/c3", "show"}, "NVDATA Version = " + whole + "\n"},
        {{"/c3", "show", "all", "J"}, "\"NVDATA Version\" : \"" + whole + "\","},
        {{"/c3", "show", "J"}, "\"NVDATA Version\" : \"" + whole + "\","},
    };
    for (const auto& c : cases) {
        auto r = k(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    }
}

} // namespace
