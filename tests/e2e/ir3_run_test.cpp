// The IR adapter of the default world through the binary, with the
// simulated management library installed beside it: the system overview
// lists it under "IT System Overview" after the IT adapters, and the IR3
// library's probe reaches only the adapter with integrated-RAID firmware.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void installManagement(Kelvane& k) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
}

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

TEST(Ir3Run, TheSystemOverviewListsTheIrAdapterLast) {
    for (bool itAdapterToo : {true, false}) {
        SCOPED_TRACE(itAdapterToo ? "IT and IR adapters" : "the IR adapter alone");
        Kelvane k;
        installManagement(k);
        writeDefaultWorld(k, [&](Json& world) {
            if (!itAdapterToo)
                world["adapters"].erase(0);
        });
        auto r = k({"show", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json data = responseOf(r);
        ASSERT_TRUE(data.contains("IT System Overview")) << r.out;
        const Json& rows = data["IT System Overview"];
        // The two RAID controllers and every listed adapter.
        EXPECT_EQ(data["Number of Controllers"], 2 + rows.size()) << r.out;
        ASSERT_EQ(rows.size(), itAdapterToo ? 2u : 1u) << r.out;
        if (itAdapterToo) {
            EXPECT_EQ(rows[0]["Model"], "VEK HB-9608i");
            EXPECT_EQ(data["Number of Controllers"], 4);
        }
        const Json& ir = rows.back();
        EXPECT_EQ(ir["Model"], "VEK HB-9610-8i");
        EXPECT_EQ(ir["PCI Address"], "00:5f:00:00");
        EXPECT_EQ(ir["DevId"], 0x97);
        EXPECT_EQ(data["Pellix IR3 Version"], "16.05-0");
    }
}

// Only the IR adapter is asked for its RAID limits, and its RAID
// configuration is read through the RAID pages.
TEST(Ir3Run, TheIr3ProbeReachesOnlyTheIrAdapter) {
    Kelvane k;
    installManagement(k);
    writeDefaultWorld(k, [](Json&) {});
    auto r = k({"show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    size_t ioc6 = 0, raidConfig = 0, other = 0;
    for (const Json& line : k.journal()) {
        if (line.value("lib", "") != "hba" || line.value("function", "") != "0x00000004")
            continue;
        bool pageSix = line.value("pageType", -1) == 1 && line.value("pageNumber", -1) == 6;
        bool raid = line.value("extPageType", -1) == 0x16;
        if (pageSix || raid) {
            ioc6 += pageSix ? 1 : 0;
            raidConfig += raid ? 1 : 0;
            other += line.value("adapter", -1) != 1 ? 1 : 0;
        }
    }
    EXPECT_GT(ioc6, 0u);
    EXPECT_GT(raidConfig, 0u);
    EXPECT_EQ(other, 0u);
}

} // namespace
