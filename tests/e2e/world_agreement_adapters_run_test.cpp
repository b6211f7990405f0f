// What an adapter's records must say together, through the real tool: a
// device the adapter's walk caches without an enclosure, or an IR physical
// disk that no volume and no hot-spare list names, would hide drives from
// the adapter's show; both stand-ins refuse such a world with its place
// before any request. The devices and disks the rules leave alone keep
// showing as before.
#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using hbaworlds::Json;

struct Row {
    const char* name;
    std::function<void(Json&)> edit;
    // The reason both stand-ins give, after the world's name; empty: taken.
    std::string reason;
    // Taken: the adapter shown and the piece its show prints.
    const char* adapter;
    const char* shows;
};

Json& device(Json& world, int adapter, int index) {
    return world["adapters"][adapter]["devices"][index];
}

Json& raidOf(Json& world) {
    return world["adapters"][1]["raid"];
}

TEST(WorldAgreementAdaptersRun, RefusedWithTheirPlaceOrShownWhole) {
    const Row rows[] = {
        // Refused: the walk would end at the device, or the disk be left out.
        {"IT end device with enclosure handle 0", [](Json& w) { device(w, 0, 1)["enclosureHandle"] = 0; },
         "adapter 0: device 1: \"enclosureHandle\" 0 names no enclosure", nullptr, nullptr},
        {"IT end device without enclosure handle", [](Json& w) { device(w, 0, 1).erase("enclosureHandle"); },
         "adapter 0: device 1: \"enclosureHandle\" is missing", nullptr, nullptr},
        {"IT NVMe drive in no enclosure", [](Json& w) { device(w, 0, 5)["enclosureHandle"] = 0; },
         "adapter 0: device 5: \"enclosureHandle\" 0 names no enclosure", nullptr, nullptr},
        {"IR drive with enclosure handle 0", [](Json& w) { device(w, 1, 1)["enclosureHandle"] = 0; },
         "adapter 1: device 1: \"enclosureHandle\" 0 names no enclosure", nullptr, nullptr},
        {"IR drive without enclosure handle", [](Json& w) { device(w, 1, 1).erase("enclosureHandle"); },
         "adapter 1: device 1: \"enclosureHandle\" is missing", nullptr, nullptr},
        {"IR enclosure processor without enclosure handle",
         [](Json& w) { device(w, 1, 5).erase("enclosureHandle"); },
         "adapter 1: device 5: \"enclosureHandle\" is missing", nullptr, nullptr},
        {"IR hot spare list emptied", [](Json& w) { raidOf(w)["hotSpares"] = Json::array(); },
         "adapter 1: raid: physDisk 2: num 2 is named by no volume and no hot-spare list", nullptr, nullptr},
        {"IR volume member renamed, its disk kept",
         [](Json& w) { raidOf(w)["volumes"][0]["members"][1] = 99; },
         "adapter 1: raid: physDisk 1: num 1 is named by no volume and no hot-spare list", nullptr, nullptr},
        {"IR foreign volume member renamed, its disk kept",
         [](Json& w) { raidOf(w)["foreign"][0]["volumes"][0]["members"][1] = 99; },
         "adapter 1: raid: physDisk 4: num 4 is named by no volume and no hot-spare list", nullptr, nullptr},
        // Taken: what the walk skips keeps its none; a missing member is one.
        {"expander without enclosure handle", [](Json& w) { device(w, 0, 0).erase("enclosureHandle"); }, "",
         "/c2", "Physical Drives = 4\n"},
        {"blocked device in enclosure 0",
         [](Json& w) {
             device(w, 0, 2)["accessStatus"] = 7;
             device(w, 0, 2)["enclosureHandle"] = 0;
         },
         "", "/c2", "Physical Drives = 3\n"},
        {"device the walk skips by its deviceInfo, in enclosure 0",
         [](Json& w) {
             device(w, 0, 2)["deviceInfo"] = "0x00000400"; // a target bit, no end device
             device(w, 0, 2)["enclosureHandle"] = 0;
         },
         "", "/c2", "Physical Drives = 3\n"},
        {"IR disk named only by a foreign configuration's hot spares",
         [](Json& w) {
             raidOf(w)["hotSpares"] = Json::array();
             raidOf(w)["foreign"][0]["hotSpares"] = Json::array({2});
         },
         "", "/c3", "Physical Drives = 6\n"},
        {"IR missing member, its disk removed",
         [](Json& w) {
             raidOf(w)["volumes"][0]["members"][1] = 99;
             raidOf(w)["physDisks"].erase(1);
         },
         "", "/c3", "Physical Drives = 6\n"},
    };
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Json edited = world;
        row.edit(edited);
        k.writeWorld(edited.dump(2));
        const std::string before = k.world();
        if (!row.reason.empty()) {
            for (const char* target : {"/c0", "/c2", "/c3"}) {
                simtest::RunResult r = k({target, "show"});
                EXPECT_EQ(r.exitCode, 26) << target << ": " << r.out;
                EXPECT_NE(r.err.find(": " + row.reason + "\n"), std::string::npos) << target << ": " << r.err;
            }
            EXPECT_EQ(k.world(), before);
            continue;
        }
        simtest::RunResult r = k({row.adapter, "show"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(row.shows), std::string::npos) << r.out;
    }
}

} // namespace
