// The numbers the show commands print, each at the end of the range its
// field holds: the world is taken and the command shows the value (or the
// tool's own reading of it), never a number the world does not hold.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"
#include "tests/e2e/WorldRanges.h"

namespace {

using hbaworlds::Json;

std::vector<ranges::Row> allRows() {
    std::vector<ranges::Row> rows;
    ranges::addRecordRows(rows);
    ranges::addControllerDataRows(rows);
    ranges::addConfigRows(rows);
    ranges::addDriveRows(rows);
    ranges::addAdapterRows(rows);
    ranges::addRaidRows(rows);
    return rows;
}

TEST(WorldRangesRun, ANumberAtTheEndOfItsRangeShowsAsItself) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    for (const ranges::Row& row : allRows()) {
        std::string command;
        for (const std::string& word : row.command)
            command += " " + word;
        SCOPED_TRACE(row.at + " = " + row.value + ":" + command);
        Json edited = world;
        edited[Json::json_pointer(row.at)] = Json::parse(row.value);
        k.writeWorld(edited.dump(2));
        simtest::RunResult r = k(row.command);
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(row.shows), std::string::npos) << r.out;
    }
}

} // namespace
