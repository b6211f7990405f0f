// The texts of a drive its readers compare to fixed names: each name a
// reader knows is used, any other is refused with its place, since the
// readers would show it as their default (an unknown state as unconfigured
// good, an unknown interface as SAS).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/World.h"
#include "sim/WorldCheck.h"

namespace {

using sim::Json;

struct Names {
    Json::json_pointer at; // in the default world's first controller's first drive
    std::vector<const char*> known;
    const char* unknown;
    const char* reason;
};

TEST(DriveShape, NamedTextsTakeTheNamesTheirReadersKnow) {
    const Names cases[] = {
        {Json::json_pointer("/state"),
         {"unconfiguredGood", "unconfiguredBad", "hotSpare", "sanitize", "offline", "failed", "rebuild",
          "online", "copyback", "jbod", "system", "shieldUnconfigured", "shieldHotSpare", "shieldConfigured"},
         "Online",
         "controller 0: drive 0: \"state\" \"Online\" is not a known drive state"},
        {Json::json_pointer("/interface"),
         {"SAS", "SATA", "NVMe", "SCSI"},
         "sas",
         "controller 0: drive 0: \"interface\" \"sas\" is not a known interface"},
        {Json::json_pointer("/medium"),
         {"HDD", "SSD"},
         "",
         "controller 0: drive 0: \"medium\" \"\" is not a known medium"},
        {Json::json_pointer("/powerState"),
         {"active", "spunDown", "transition"},
         "off",
         "controller 0: drive 0: \"powerState\" \"off\" is not a known power state"},
        {Json::json_pointer("/selfTest/result"),
         {"passed", "failed", "none"},
         "pass",
         "controller 0: drive 0: selfTest: \"result\" \"pass\" is not a known self-test result"},
    };
    const Json defaults = sim::parseJson(sim::World::defaultWorldText());
    for (const Names& c : cases) {
        SCOPED_TRACE(c.at.to_string());
        Json world = defaults;
        Json& drive = world["controllers"][0]["drives"][0];
        std::string error;
        for (const char* name : c.known) {
            drive[c.at] = name;
            EXPECT_TRUE(sim::checkWorldContent("", world, &error)) << name << ": " << error;
        }
        drive[c.at] = c.unknown;
        EXPECT_FALSE(sim::checkWorldContent("", world, &error));
        EXPECT_EQ(error, c.reason);
    }
}

} // namespace
