// The commands that count in a controller's data or add to it, through the
// binary on the default world: a count at the end of its record field wraps
// as the field does, a new snapdump takes an id its entry's byte holds, and
// the next run takes the world the command wrote.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

TEST(CtrlDataWritesRun, AWriteAtTheEndOfItsFieldLeavesAWorldTheNextRunTakes) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Json>> edits; // of the default world
        std::vector<std::string> command;
        const char* written; // the member the command writes
        Json value;
    };
    const Case cases[] = {
        {"patrol read stopped",
         {{"/controllers/0/patrolRead/state", 2}, {"/controllers/0/patrolRead/iterations", 4294967295u}},
         {"/c0", "stop", "patrolread"},
         "/controllers/0/patrolRead/iterations",
         0},
        {"force flush",
         {{"/controllers/0/cache/forceFlushCount", 4294967295u}},
         {"/c0", "flush", "cindrel"},
         "/controllers/0/cache/forceFlushCount",
         0},
        // Dumps 1 and 255 are held: the new one is dump 0.
        {"snapdump taken",
         {{"/controllers/0/settings/snapdump/dumps/1/id", 255}},
         {"/c0", "get", "snapdump"},
         "/controllers/0/settings/snapdump/dumps/2/id",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k({"show", "ctrlcount"});
        Json world = k.worldJson();
        for (const auto& edit : c.edits)
            world[Json::json_pointer(edit.first)] = edit.second;
        k.writeWorld(world.dump());
        simtest::RunResult r = k(c.command);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(k.worldJson()[Json::json_pointer(c.written)], c.value);
        simtest::RunResult next = k({"/c0", "show"});
        EXPECT_EQ(next.exitCode, 0) << next.out;
        EXPECT_EQ(next.err, "");
    }
}

} // namespace
