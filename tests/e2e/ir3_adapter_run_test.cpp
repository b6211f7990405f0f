// Adapter commands on the IR adapter of the default world through the
// binary, with the simulated management library installed beside it.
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

Json controllers(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers"))
        return Json::array();
    return doc["Controllers"];
}

// The resets the journal shows per adapter of the world.
std::vector<int> resetsByAdapter(Kelvane& k) {
    std::vector<int> resets(2, 0);
    for (const Json& line : k.journal()) {
        int adapter = line.value("adapter", -1);
        if (line.value("lib", "") == "hba" && line.value("name", "") == "RESET" && adapter >= 0 &&
            adapter < 2)
            ++resets[adapter];
    }
    return resets;
}

// The IR3 library resets the IR adapter, and only it, once; a refused reset
// is a failure of the command.
TEST(Ir3AdapterRun, RestartResetsTheIrAdapterOnce) {
    Kelvane k;
    installManagement(k);
    k({"show", "ctrlcount"});
    k.clearJournal();
    auto r = k({"/c3", "restart", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 1u) << r.out;
    EXPECT_EQ(list[0]["Command Status"]["Description"], "Reset Controller successful");
    EXPECT_EQ(list[0]["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Ctrl":3,"Property":"Adapter Restart","Value":0}])"));
    EXPECT_EQ(resetsByAdapter(k), (std::vector<int>{0, 1}));

    Json world = Json::parse(k.world());
    world["adapters"][1]["faults"] = Json::parse(R"([{"callback": "RESET", "status": "EIO"}])");
    k.writeWorld(world.dump(2));
    auto failed = k({"/c3", "restart", "J"});
    EXPECT_EQ(failed.exitCode, 255) << failed.err;
    list = controllers(failed);
    ASSERT_EQ(list.size(), 1u) << failed.out;
    EXPECT_EQ(list[0]["Command Status"]["Status"], "Failure");
}

// The IR adapter's enclosure through the IR3 library's enclosure list and
// SES pages; an enclosure processor that does not answer its pages fails the
// command.
TEST(Ir3AdapterRun, EnclosureShowListsTheIrAdaptersEnclosure) {
    Kelvane k;
    installManagement(k);
    auto r = k({"/c3/eall", "show", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 1u) << r.out;
    EXPECT_EQ(list[0]["Response Data"]["Properties"], Json::parse(R"([{"EID":4,"State":"OK","Slots":8,"PD":6,
        "PS":2,"Fans":2,"TSs":1,"Alms":1,"SIM":1,"ProdID":"Halvorn BP8","VendorSpecific":" "}])"));

    Json world = Json::parse(k.world());
    for (Json& device : world["adapters"][1]["devices"])
        device.erase("ses");
    k.writeWorld(world.dump(2));
    auto silent = k({"/c3/eall", "show", "J"});
    EXPECT_NE(silent.exitCode, 0);
    list = controllers(silent);
    ASSERT_EQ(list.size(), 1u) << silent.out;
    EXPECT_EQ(list[0]["Command Status"]["Status"], "Failure");
}

} // namespace

namespace {

// The adapter commands' page writes reach the IR adapter through the full
// configuration-page access: a PHY switched off shows disabled afterwards,
// and on again.
TEST(Ir3AdapterRun, PhyStateIsWrittenThroughTheFullPageAccess) {
    Kelvane k;
    installManagement(k);
    auto speedOfPhy1 = [&] {
        Json list = controllers(k({"/c3/pall", "show", "J"}));
        return list.empty() ? Json() : list[0]["Response Data"]["Test Link State"][1]["SAS Link Speed"];
    };
    EXPECT_EQ(speedOfPhy1(), "12.0 Gbps");
    auto off = k({"/c3/p1", "set", "state=off", "J"});
    EXPECT_EQ(off.exitCode, 0) << off.out;
    EXPECT_EQ(speedOfPhy1(), "Phy disabled");
    EXPECT_EQ(k({"/c3/p1", "set", "state=on", "J"}).exitCode, 0);
    EXPECT_EQ(speedOfPhy1(), "12.0 Gbps");
}

} // namespace
