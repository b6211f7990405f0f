// The simulated adapters share the world file with the simulated RAID
// library: each writes back only what it owns, so neither loses the other's
// changes within one run.
#include <gtest/gtest.h>

#include "sim/World.h"
#include "tests/hbalib/HbaTestWorld.h"

using hbatest::HbaWorld;
using hbatest::Json;

TEST(SimAdapterWorld, AdapterWritesSurviveTheRaidWriteBackOfTheSameRun) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    sim::World raid;
    std::string error;
    ASSERT_TRUE(raid.open(w.worldPath, &error)) << error;

    // The IT library writes SAS IO unit page 1 while the RAID library holds the world.
    w.discover();
    uint8_t* page = new uint8_t[32]();
    ASSERT_EQ(GetSasIOUnitPage1(hbatest::firstCtrl(), &page), 0u);
    uint32_t ctrl = hbatest::firstCtrl();
    ASSERT_EQ(SetIOUnitPage1(&ctrl, page), 0u);
    delete[] page;

    raid.root()["controllers"] = Json::array({{{"id", 0}}});
    raid.markChanged();
    ASSERT_TRUE(raid.close(&error)) << error;

    Json world = w.readWorld();
    EXPECT_EQ(world["controllers"].size(), 1u) << "the RAID library's change";
    ASSERT_EQ(world["adapters"][0]["pages"].size(), 1u) << "the adapter's change";
    std::vector<uint8_t> written = sim::hexBytes(world["adapters"][0]["pages"][0]["hex"].get<std::string>());
    ASSERT_GE(written.size(), 20u);
    EXPECT_EQ(written[18], 60);

    // A later session reads the written page back.
    HbaWorld::tearDownLibrary();
    HbaWorld::resetLibrary();
    w.discover();
    page = new uint8_t[32]();
    ASSERT_EQ(GetSasIOUnitPage1(hbatest::firstCtrl(), &page), 0u);
    EXPECT_EQ(page[18], 60);
    EXPECT_EQ(page[19], 25);
    delete[] page;
}

// A world refused after the adapters read it (another run wrote an adapter
// fault they cannot use) is answered from by neither stand-in: the next
// request fails and reaches no adapter, and a usable world is used again.
TEST(SimAdapterWorld, AWorldRefusedDuringTheRunAnswersNoRequest) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    w.discover();
    const uint32_t ctrl = hbatest::firstCtrl();
    uint8_t* page = new uint8_t[32]();
    ASSERT_EQ(GetSasIOUnitPage1(ctrl, &page), 0u);

    Json world = w.readWorld();
    world["adapters"][0]["faults"] = Json::parse(R"([{"function": "0x04", "times": -1, "iocStatus": 34}])");
    std::string error;
    ASSERT_TRUE(sim::World::replaceWhole(w.worldPath, world.dump(2), &error)) << error;
    w.clearJournal();
    testing::internal::CaptureStderr();
    EXPECT_NE(GetSasIOUnitPage1(ctrl, &page), 0u);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kelvane-sim: " + w.worldPath +
                        ": adapter 0: fault 0: \"times\" -1 is not a count from 1\n"),
              std::string::npos)
        << said;
    EXPECT_TRUE(w.journal().empty()) << "no request reached the adapter";

    world["adapters"][0].erase("faults");
    ASSERT_TRUE(sim::World::replaceWhole(w.worldPath, world.dump(2), &error)) << error;
    EXPECT_EQ(GetSasIOUnitPage1(ctrl, &page), 0u);
    EXPECT_FALSE(w.journal().empty());
    delete[] page;
}
