// IT adapters found at library start, through the binary against the default
// world with the simulated management library installed beside it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void installManagement(Kelvane& k) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
}

// The default world, as the first run creates it, with edit applied.
template <typename Edit> void writeDefaultWorld(Kelvane& k, Edit edit) {
    k({"show", "ctrlcount"});
    Json world = Json::parse(k.world());
    edit(world);
    k.writeWorld(world.dump(2));
    k.clearJournal();
}

Json responseOf(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers"))
        return Json::object();
    return doc["Controllers"][0]["Response Data"];
}

// The adapter comes up at library start: IOC facts, then the device walk.
TEST(HbaDiscoveryRun, TheLibraryBringsTheAdapterUpAtStart) {
    Kelvane k;
    installManagement(k);
    writeDefaultWorld(k, [](Json&) {});
    auto r = k({"show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    bool facts = false, deviceWalk = false;
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") != "hba")
            continue;
        std::string function = line.value("function", "");
        facts = facts || function == "0x00000003";
        deviceWalk =
            deviceWalk || (facts && function == "0x00000004" && line.value("extPageType", -1) == 0x12);
    }
    EXPECT_TRUE(facts);
    EXPECT_TRUE(deviceWalk);
}

// Each library's start ends with its version report: after the adapter is up
// (IOC facts), the driver is asked once more for its information, the third
// time for that adapter in the run.
TEST(HbaDiscoveryRun, EachLibraryAsksTheDriverForItsVersionReport) {
    Kelvane k;
    installManagement(k);
    writeDefaultWorld(k, [](Json&) {});
    auto r = k({"show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<int, std::vector<std::string>> calls; // adapter -> IOC_INFO and IOC facts in order
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") != "hba")
            continue;
        const std::string name = line.value("name", "");
        if (name == "IOC_INFO" || line.value("function", "") == "0x00000003")
            calls[line.value("adapter", -1)].push_back(name == "IOC_INFO" ? "info" : "facts");
    }
    ASSERT_EQ(calls.size(), 2u); // the IT and the IR adapter of the default world
    for (const auto& adapter : calls)
        EXPECT_EQ(adapter.second, std::vector<std::string>({"info", "facts"})) << adapter.first;
}

// Both libraries register for their adapter's events at start. The IR3
// library's registration needs the user library as well as the management
// library: each is loaded through its own descriptor, so the second one is
// never taken for the first.
TEST(HbaDiscoveryRun, EachLibraryRegistersItsAdaptersEventsAtStart) {
    Kelvane k;
    installManagement(k);
    ASSERT_TRUE(k.linkLibrary(VMKUSER_LIBRARY, "libvmkuser.so"));
    writeDefaultWorld(k, [](Json&) {});
    auto r = k({"-v"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<int, std::vector<std::string>> events; // adapter -> its event requests in order
    for (const Json& line : k.journal()) {
        const std::string name = line.value("name", "");
        if (line.value("lib", "") == "hba" && name.compare(0, 6, "EVENT_") == 0)
            events[line.value("adapter", -1)].push_back(name);
    }
    const std::vector<std::string> registration = {"EVENT_QUERY", "EVENT_ENABLE", "EVENT_REPORT"};
    EXPECT_EQ(events[0], registration);
    EXPECT_EQ(events[1], registration);
}

TEST(HbaDiscoveryRun, WithoutAdaptersOrOffTheHypervisorOnlyTheRaidControllersShow) {
    // The host's marker is a flag: every false form of one is off the hypervisor.
    for (const char* edit : {"no adapters", "false", "0", "\"0\"", "\"0x0\""}) {
        SCOPED_TRACE(edit);
        Kelvane k;
        installManagement(k);
        writeDefaultWorld(k, [&](Json& world) {
            if (std::string(edit) == "no adapters")
                world.erase("adapters");
            else
                world["host"] = Json{{"hypervisor", Json::parse(edit)}};
        });
        auto r = k({"show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json data = responseOf(r);
        EXPECT_EQ(data["Number of Controllers"], 2) << r.out;
        EXPECT_FALSE(data.contains("IT System Overview")) << r.out;
    }
    for (const char* marker : {"true", "1", "\"1\""}) {
        SCOPED_TRACE(marker);
        Kelvane k;
        installManagement(k);
        writeDefaultWorld(k, [&](Json& world) { world["host"] = Json{{"hypervisor", Json::parse(marker)}}; });
        auto r = k({"show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(responseOf(r).contains("IT System Overview")) << r.out;
    }
}

} // namespace

// Manufacturing page 7 with the two 4-PHY ports on receptacles 1 and 2.
Json connectorPage() {
    std::string hex;
    for (int i = 0; i < 0x24 + 28 * 8; ++i) {
        int value = 0;
        if (i == 0x20)
            value = 8;
        if (i >= 0x24 && (i - 0x24) % 28 == 0x15)
            value = (i - 0x24) / 28 < 4 ? 1 : 2;
        char byte[4];
        std::snprintf(byte, sizeof(byte), "%02x", value);
        hex += (hex.empty() ? "" : " ") + std::string(byte);
    }
    return Json{{"type", 9}, {"number", 7}, {"hex", hex}};
}

// The adapter is listed with its board name and PCI address, and counted.
TEST(HbaDiscoveryRun, ShowListsTheAdapterUnderItsOwnOverview) {
    Kelvane k;
    installManagement(k);
    writeDefaultWorld(k, [](Json& world) {
        // The IT adapter alone: the integrated-RAID one has tests of its own.
        Json it = Json::array();
        for (Json& adapter : world["adapters"])
            if (adapter.value("firmware", "") == "IT")
                it.push_back(adapter);
        world["adapters"] = it;
        world["adapters"][0]["pages"].push_back(connectorPage());
    });
    auto r = k({"show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json data = responseOf(r);
    EXPECT_EQ(data["Number of Controllers"], 3) << r.out;
    ASSERT_TRUE(data.contains("IT System Overview")) << r.out;
    ASSERT_EQ(data["IT System Overview"].size(), 1u);
    const Json& row = data["IT System Overview"][0];
    EXPECT_EQ(row["Model"], "VEK HB-9608i");
    EXPECT_EQ(row["PCI Address"], "00:5e:00:00");
    EXPECT_EQ(row["VendId"], 0x1D4B) << row.dump();
    EXPECT_EQ(row["SubDevId"], 0x4050);

    auto text = k({"show"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("IT System Overview"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("VEK HB-9608i"), std::string::npos) << text.out;
    auto count = k({"show", "ctrlcount", "J"});
    EXPECT_EQ(responseOf(count)["Controller Count"], 3) << count.out;
}
