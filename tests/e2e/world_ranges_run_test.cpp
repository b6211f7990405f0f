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

// The table in four parts, each a test of its own, so that the sanitizer
// builds run them side by side.
const size_t kParts = 4;
class WorldRangesTable : public ::testing::TestWithParam<size_t> {};

TEST_P(WorldRangesTable, ANumberAtTheEndOfItsRangeShowsAsItself) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    const std::vector<ranges::Row> rows = allRows();
    for (size_t at = GetParam(); at < rows.size(); at += kParts) {
        const ranges::Row& row = rows[at];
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

INSTANTIATE_TEST_SUITE_P(WorldRangesRun, WorldRangesTable, ::testing::Range<size_t>(0, kParts),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return "part" + std::to_string(info.param);
                         });

// Number text is decimal or hex, whole, in both stand-ins alike: a
// controller's rebuild rate and an adapter's PCI bus read as the number, or
// the world is refused with the member's place.
TEST(WorldRangesRun, NumberTextIsDecimalOrHexAndNothingElse) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    const struct {
        const char* text;
        int reads; // -1: refused
    } texts[] = {
        {"40", 40},  {"040", 40}, {"0x28", 40}, {"0X28", 40}, {" 40", -1},  {"+40", -1},  {"-40", -1},
        {"4e1", -1}, {"0x", -1},  {"", -1},     {"40 ", -1},  {"0o50", -1}, {"0028", 28}, {"0x0028", 40},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(std::string("\"") + text.text + "\"");
        Json edited = world;
        edited["controllers"][0]["properties"]["rebuildRate"] = text.text;
        edited["adapters"][0]["pci"]["bus"] = text.text;
        k.writeWorld(edited.dump(2));
        simtest::RunResult raid = k({"/c0", "show", "rebuildrate"});
        simtest::RunResult adapter = k({"/c2", "show"});
        if (text.reads < 0) {
            EXPECT_EQ(raid.exitCode, 26);
            EXPECT_NE(raid.err.find(": controller 0: properties: \"rebuildRate\" is not a number\n"),
                      std::string::npos)
                << raid.err;
            EXPECT_EQ(adapter.exitCode, 26);
            EXPECT_NE(adapter.err.find(": controller 0: properties: \"rebuildRate\" is not a number\n"),
                      std::string::npos)
                << adapter.err;
            continue;
        }
        const std::string value = std::to_string(text.reads);
        EXPECT_EQ(raid.err, "");
        EXPECT_NE(raid.out.find("Rebuildrate " + value + "%"), std::string::npos) << raid.out;
        EXPECT_EQ(adapter.err, "");
        EXPECT_NE(adapter.out.find("Bus Number = " + value + "\n"), std::string::npos) << adapter.out;
    }
}

} // namespace
