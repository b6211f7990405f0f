// Values of the world as both stand-ins read them, through the real binary:
// a flag is any number 64 bits hold, refused with its place past that; a
// record's raw run past the record is dropped in every build, never wrapped
// to its start; and the link configuration's two lists of groups are named
// apart in a refusal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using hbaworlds::Json;

const char kFlagRange[] = " is not within -9223372036854775808..18446744073709551615\n";

// A run refused before any request: exit 26, each reason the simulator
// writes (the RAID library's start and each probe of the adapters) the one
// given, the world's path before it.
void expectRefused(e2e::Kelvane& k, const std::vector<std::string>& command, const std::string& reason) {
    SCOPED_TRACE(command[0]);
    simtest::RunResult r = k(command);
    EXPECT_EQ(r.exitCode, 26) << r.out;
    const std::string line = "kelvane-sim: " + k.worldPath() + ": " + reason;
    EXPECT_EQ(r.err.find(line), 0u) << r.err;
    const e2e::Reasons reasons = e2e::reasonsOf(r.err, line);
    EXPECT_GE(reasons.total, 2u) << "both stand-ins refuse it: " << r.err;
    EXPECT_EQ(reasons.same, reasons.total) << r.err;
}

// The output without the lines of the host's own clock, which moves on
// between runs.
std::string withoutClock(const std::string& out) {
    std::string kept;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        end = end == std::string::npos ? out.size() : end + 1;
        const std::string line = out.substr(start, end - start);
        if (line.rfind("System Time = ", 0) != 0 &&
            line.find("\"Current System Date/time\"") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

// A flag read as sim/README.md says: 0 false, any other number true, a
// fraction truncated toward zero first; a number no 64 bits hold is
// refused, as every number past its field is, by both stand-ins.
TEST(WorldValuesRun, AFlagIsAnyNumberSixtyFourBitsHold) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    const struct {
        const char* value;
        const char* shows; // null: refused
    } flags[] = {
        {"1e300", nullptr},
        {"18446744073709551616.0", nullptr},
        {"-1e300", nullptr},
        {"-9223372036854775808", "On"},
        {"-9223372036854775808.0", "On"},
        {"18446744073709551615", "On"},
        {"\"0xFFFFFFFFFFFFFFFF\"", "On"},
        {"0.5", "Off"},
        {"-0.5", "Off"},
        {"1.5", "On"},
        {"-1.5", "On"},
        {"0", "Off"},
        {"\"0\"", "Off"},
        {"true", "On"},
    };
    for (const auto& flag : flags) {
        SCOPED_TRACE(flag.value);
        const Json value = Json::parse(flag.value);
        Json edited = world;
        edited["controllers"][0]["security"]["keyAssigned"] = value;
        k.writeWorld(edited.dump(2));
        if (!flag.shows) {
            const std::string reason = "controller 0: security: \"keyAssigned\" " + value.dump() + kFlagRange;
            expectRefused(k, {"/c0", "show", "all"}, reason);
            expectRefused(k, {"/c2", "show"}, reason);
            continue;
        }
        simtest::RunResult r = k({"/c0", "show", "all"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("Security Key Assigned = ") + flag.shows + "\n"), std::string::npos)
            << r.out;
    }
}

// The host's hypervisor marker, read by the adapters' stand-in alone, keeps
// the same rule: 1e300 no longer reads as the default (a hypervisor).
TEST(WorldValuesRun, TheHostsHypervisorMarkerIsAFlagToo) {
    e2e::Kelvane k;
    Json world = hbaworlds::prepare(k);
    simtest::RunResult asHypervisor = k({"/c2", "show"});
    ASSERT_EQ(asHypervisor.exitCode, 0) << asHypervisor.err;
    world["host"] = {{"hypervisor", false}};
    k.writeWorld(world.dump(2));
    simtest::RunResult notHypervisor = k({"/c2", "show"});
    ASSERT_NE(withoutClock(notHypervisor.out), withoutClock(asHypervisor.out));

    world["host"]["hypervisor"] = 1e300;
    k.writeWorld(world.dump(2));
    expectRefused(k, {"/c2", "show"}, std::string("host: \"hypervisor\" 1e+300") + kFlagRange);
    world["host"]["hypervisor"] = 0.5;
    k.writeWorld(world.dump(2));
    EXPECT_EQ(withoutClock(k({"/c2", "show"}).out), withoutClock(notHypervisor.out));
    world["host"]["hypervisor"] = -9223372036854775807LL - 1;
    k.writeWorld(world.dump(2));
    EXPECT_EQ(withoutClock(k({"/c2", "show"}).out), withoutClock(asHypervisor.out));
}

// A raw run at the largest 32-bit offset lies past every record: its bytes
// are dropped whole, in the 32-bit build as in the native one, so each
// record (the information, the properties, the manufacturing defaults, the
// BIOS settings) reads as it does without the run.
TEST(WorldValuesRun, ARawRunPastTheRecordIsDroppedInEveryBuild) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    const std::vector<std::string> command = {"/c0", "show", "all", "J"};
    simtest::RunResult plain = k(command);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_NE(plain.out.find("\"Current System Date/time\""), std::string::npos);
    const Json run = Json::parse(R"([{"offset": 4294967295, "hex": "01 02"}])");
    for (const char* record : {"info", "properties", "mfc", "bios"}) {
        SCOPED_TRACE(record);
        Json edited = world;
        Json& raw = edited["controllers"][0][record]["raw"];
        if (!raw.is_array())
            raw = Json::array();
        raw.push_back(run[0]);
        k.writeWorld(edited.dump(2));
        simtest::RunResult r = k(command);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(withoutClock(r.out), withoutClock(plain.out));
    }
    Json edited = world;
    edited["controllers"][0]["info"]["raw"] = run;
    k.writeWorld(edited.dump(2));
    simtest::RunResult r = k({"/c0", "show", "all"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Vendor Id = 0x1D4B\n"), std::string::npos) << r.out;
}

// The link configuration's current and pending groups share their entry
// name: each refusal keeps its list's key.
TEST(WorldValuesRun, TheLinkConfigurationsListsAreNamedApart) {
    e2e::Kelvane k;
    const Json world = hbaworlds::prepare(k);
    for (const char* list : {"current", "pending"}) {
        SCOPED_TRACE(list);
        Json edited = world;
        edited["controllers"][0]["linkConfig"][list] = Json::parse(R"([2, "x"])");
        k.writeWorld(edited.dump(2));
        const std::string reason =
            std::string("controller 0: linkConfig: ") + list + ": group 1 is not a number\n";
        expectRefused(k, {"/c0", "show", "linkconfig"}, reason);
        expectRefused(k, {"/c2", "show"}, reason);
    }
}

} // namespace
