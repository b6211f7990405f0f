// Runs of the real binary changing one simulated adapter at the same time:
// each run's change reaches the world, none is written over by another's.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

TEST(HbaParallelRun, ParallelRestartsAreEachCountedOnce) {
    Kelvane k;
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
    k({"show", "ctrlcount"});
    Json before = Json::parse(k.world());
    const int base = before["adapters"][0].value("resets", 0);

    const int runs = 8;
    std::vector<int> exitCodes(runs, -1);
    std::vector<std::thread> threads;
    for (int i = 0; i < runs; ++i)
        threads.emplace_back([&, i] {
            exitCodes[i] = k.run(e2e::kelvaneBinary(), {"/c2", "restart"}, true).exitCode;
        });
    for (std::thread& t : threads)
        t.join();
    for (int i = 0; i < runs; ++i)
        EXPECT_EQ(exitCodes[i], 0) << i;

    Json after = Json::parse(k.world());
    EXPECT_EQ(after["adapters"][0].value("resets", 0), base + runs);
    // The RAID controllers' part of the world is still whole.
    EXPECT_EQ(after["controllers"], before["controllers"]);
}

} // namespace
