// IT adapters found at library start, through the binary against the default
// world with the simulated management library installed beside it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void installManagement(Kelvane& k) {
    ASSERT_TRUE(simtest::writeFile(k.dir() + "/libvmkmgmt.so", simtest::readFile(VMKMGMT_LIBRARY), 0755));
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

TEST(HbaDiscoveryRun, WithoutAdaptersOrOffTheHypervisorOnlyTheRaidControllersShow) {
    for (const char* edit : {"no adapters", "not the hypervisor"}) {
        SCOPED_TRACE(edit);
        Kelvane k;
        installManagement(k);
        writeDefaultWorld(k, [&](Json& world) {
            if (std::string(edit) == "no adapters")
                world.erase("adapters");
            else
                world["host"] = Json::parse(R"({"hypervisor": false})");
        });
        auto r = k({"show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json data = responseOf(r);
        EXPECT_EQ(data["Number of Controllers"], 2) << r.out;
        EXPECT_FALSE(data.contains("IT System Overview")) << r.out;
    }
}

} // namespace
