// Library start through the entry, as the test driver program sends it: the
// hypervisor check, discovery of the adapters and what each kind of adapter
// gets, over small worlds.
#include <fstream>
#include <gtest/gtest.h>

#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/HbaTestWorld.h"

namespace {

using hbatest::drive;
using hbatest::Json;

// The number of configuration reads of SAS device page 0 in the journal.
size_t deviceWalkReads(const hbatest::HbaWorld& w) {
    // Lines that lack either key take the defaults "" and -1 and so are not counted. The function
    // code is compared as text, so it has to be spelled as the journal writes it, in eight hex
    // digits.
    size_t reads = 0;
    for (const Json& line : w.journal())
        reads += line.value("function", "") == "0x00000004" && line.value("extPageType", -1) == 0x12 ? 1 : 0;
    return reads;
}

// Each case writes its own world file, sends its commands in one driver run, and then compares the
// printed text and, from the journal the run left behind, whether the devices were walked.
TEST(ItDiscovery, StartFindsTheAdaptersAndARepeatReturnsTheSameList) {
    struct Case {
        const char* name;
        Json adapters;
        Json host;
        std::vector<std::string> commands;
        const char* expected;
        // True when device page 0 was read at least once. The number of reads is not compared.
        bool walked;
    };
    Json integrated = hbatest::smallAdapter();
    integrated["iocFacts"]["iocCapabilities"] = "0x007A95DC"; // bit 12: integrated RAID
    // An IOC facts request that fails with EIO does not take the adapter off the list: the case
    // with this adapter first still expects count=2, with ids 0x05000000 and 0x05000001.
    Json factsFail = hbatest::smallAdapter();
    factsFail["faults"] = Json::parse(R"([{"function": "0x03", "status": "EIO"}])");
    // The expected text holds one line for each command, in the order sent. In the last case the
    // failed start leaves the library uninitialised, so the controller command between the two
    // starts gets 0x801A and the second start fails with 0x8002 again.
    const std::vector<Case> cases = {
        {"one adapter, twice",
         Json::array({hbatest::smallAdapter()}),
         Json(),
         {"0,0", "0,0", "0,3"},
         "0,0 -> 0x0000 count=1 0x05000000\n0,0 -> 0x0000 count=1 0x05000000\n0,3 -> 0x0000 count=1 "
         "0x05000000\n",
         true},
        {"no adapter", Json::array(), Json(), {"0,0"}, "0,0 -> 0x0000 count=0\n", false},
        {"integrated RAID: listed, no cache",
         Json::array({integrated}),
         Json(),
         {"0,0"},
         "0,0 -> 0x0000 count=1 0x05000000\n",
         false},
        {"IOC facts fail for the first of two",
         Json::array({factsFail, hbatest::smallAdapter()}),
         Json(),
         {"0,0"},
         "0,0 -> 0x0000 count=2 0x05000000 0x05000001\n",
         true},
        {"not the hypervisor",
         Json::array({hbatest::smallAdapter()}),
         Json::parse(R"({"hypervisor": false})"),
         {"0,0", "1,0,ctrl=0x05000000", "0,0"},
         "0,0 -> 0x8002\n1,0 -> 0x801A\n0,0 -> 0x8002\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the page reads of one case out of the count of the next.
        hbatest::HbaWorld w;
        Json world = Json::object();
        world["format"] = 1;
        world["controllers"] = Json::array();
        world["adapters"] = c.adapters;
        // A null host leaves the key out of the file, so the simulator's own host settings apply.
        if (!c.host.is_null())
            world["host"] = c.host;
        hbaworld::writeWorldFile(w.worldPath, world.dump(2));
        std::vector<std::string> arguments = {"--world=" + w.worldPath};
        arguments.insert(arguments.end(), c.commands.begin(), c.commands.end());
        EXPECT_EQ(drive(arguments), c.expected);
        EXPECT_EQ(deviceWalkReads(w) > 0, c.walked);
    }
}

} // namespace
