// The IT library's event machinery in runs of the binary against the default
// world with the simulated management library beside it: the library's own
// registration enables the driver's events at start, and the run ends
// normally, also with enclosure polling set.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

TEST(HbaEventsRun, StartEnablesTheDriverEventsAndTheRunEndsNormally) {
    for (const char* settings : {"", "ENCLOSUREPOLLING=300\n"}) {
        SCOPED_TRACE(settings);
        Kelvane k;
        ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
        if (*settings) {
            ASSERT_TRUE(simtest::writeFile(k.dir() + "/vureridorore.ini", settings));
        }
        auto r = k({"show"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> order;
        bool logRead = false;
        for (const Json& line : k.journal()) {
            if (line.value("lib", "") != "hba")
                continue;
            std::string name = line.value("name", "");
            if (name == "EVENT_QUERY" || name == "EVENT_ENABLE" || name == "EVENT_REPORT")
                order.push_back(name);
            logRead = logRead || line.value("extPageType", -1) == 0x14;
        }
        // Query, enable (the default world's driver has none enabled), then
        // the registration's first read of the driver's event log.
        EXPECT_EQ(order, (std::vector<std::string>{"EVENT_QUERY", "EVENT_ENABLE", "EVENT_REPORT"}));
        EXPECT_TRUE(logRead) << "the firmware log's sequence numbers are read";
    }
}

} // namespace
