// The numbers the show commands print, each at the end of the range its
// field holds: the world is taken and the command shows the value (or the
// tool's own reading of it), never a number the world does not hold; one
// past that end the world is refused, by both stand-ins, with the member's
// place and the range.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"
#include "tests/e2e/WorldRanges.h"

namespace ranges {

namespace {

using hbaworlds::Json;

// A number text's number: "0x" and hex digits, or decimal digits.
uint64_t textNumber(const std::string& text) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    return std::stoull(hex ? text.substr(2) : text, nullptr, hex ? 16 : 10);
}

std::string pastNumber(const Json& value) {
    const Json pastTop = 18446744073709551616.0;
    if (value.is_number_unsigned())
        return value.get<uint64_t>() == UINT64_MAX ? pastTop.dump() : Json(value.get<uint64_t>() + 1).dump();
    if (value.is_number_integer() && value.get<int64_t>() < 0)
        return Json(value.get<int64_t>() - 1).dump();
    if (!value.is_string())
        return "";
    const std::string& text = value.get_ref<const std::string&>();
    uint64_t n = textNumber(text);
    if (n == UINT64_MAX)
        return pastTop.dump();
    if (text.size() > 2 && text[1] == 'x') {
        char hex[24];
        std::snprintf(hex, sizeof(hex), "0x%llX", static_cast<unsigned long long>(n + 1));
        return Json(hex).dump();
    }
    return Json(std::to_string(n + 1)).dump();
}

} // namespace

std::string onePast(const std::string& value) {
    const Json parsed = Json::parse(value);
    if (parsed.is_array() && parsed.size() == 1) {
        std::string past = pastNumber(parsed[0]);
        return past.empty() ? "" : "[" + past + "]";
    }
    return pastNumber(parsed);
}

std::string rangeEnd(const std::string& value) {
    Json parsed = Json::parse(value);
    if (parsed.is_array() && parsed.size() == 1)
        parsed = parsed[0];
    if (parsed.is_string())
        return std::to_string(textNumber(parsed.get_ref<const std::string&>()));
    return parsed.dump();
}

} // namespace ranges

namespace {

using hbaworlds::Json;

// The owner a refusal names first: `controller <id>` or `adapter <index>`.
std::string ownerOf(const Json& world, const std::string& at) {
    const Json::json_pointer pointer(at);
    Json::json_pointer top = pointer;
    while (top.parent_pointer().parent_pointer() != Json::json_pointer())
        top = top.parent_pointer();
    const std::string list = top.parent_pointer().back();
    if (list == "controllers")
        return "controller " + world[top]["id"].dump();
    return "adapter " + top.back();
}

// The run of a world with value one past the row's: exit 26, every reason
// the simulator writes the same (the RAID library's start and each probe of
// the adapters give it), naming the member's place and value and ending
// with the range the row's value ends (in decimal, or in hex where the
// member's rule words its range).
void expectRefused(e2e::Kelvane& k, const Json& world, const ranges::Row& row, const std::string& past) {
    SCOPED_TRACE("one past: " + past);
    Json edited = world;
    edited[Json::json_pointer(row.at)] = Json::parse(past);
    k.writeWorld(edited.dump(2));
    simtest::RunResult r = k(row.command);
    EXPECT_EQ(r.exitCode, 26) << r.out;
    const std::string line = r.err.substr(0, r.err.find('\n') + 1);
    EXPECT_EQ(line.rfind("kelvane-sim: " + k.worldPath() + ": " + ownerOf(world, row.at) + ": ", 0), 0u)
        << r.err;
    // A member by its key, a list entry by its index after its name, and
    // the entry of a list of one after its list.
    const Json value = Json::parse(past);
    const std::string key = Json::json_pointer(row.at).back();
    const bool entry = key.find_first_not_of("0123456789") == std::string::npos;
    const std::string named = value.is_array() ? " 0 " + value[0].dump()
                              : entry          ? " " + key + " " + value.dump()
                                               : "\"" + key + "\" " + value.dump();
    EXPECT_NE(line.find(named + " is not "), std::string::npos) << r.err;
    const std::string end = ranges::rangeEnd(row.value);
    if (end[0] == '-') {
        EXPECT_NE(line.find(" is not within " + end + ".."), std::string::npos) << r.err;
    } else {
        char hex[24];
        std::snprintf(hex, sizeof(hex), "0x%llX", std::stoull(end));
        EXPECT_TRUE(line.find(".." + end + "\n") != std::string::npos ||
                    line.find(".." + std::string(hex) + ")\n") != std::string::npos)
            << r.err;
    }
    const e2e::Reasons reasons = e2e::reasonsOf(r.err, line);
    EXPECT_GE(reasons.total, 2u) << "both stand-ins refuse it: " << r.err;
    EXPECT_EQ(reasons.same, reasons.total) << "every reason is the same: " << r.err;
}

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

TEST_P(WorldRangesTable, ANumberAtTheEndOfItsRangeShowsAsItselfAndOnePastIsRefused) {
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
        if (row.inside)
            continue;
        const std::string past = ranges::onePast(row.value);
        if (past.empty())
            ADD_FAILURE() << row.value << " is at no end of a range: a row inside its range says so";
        else
            expectRefused(k, world, row, past);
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
