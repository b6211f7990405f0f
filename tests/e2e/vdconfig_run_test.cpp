// The add vd command through the binary: a RAID 5 on three unconfigured drives
// of the first controller, one RAID 0 per drive, and the refusals, with their
// texts, exit codes and what reached the firmware.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

const char kConfigAdd[] = "0x04020000";

// The default world, whose first controller holds three unconfigured SAS
// disks (slots 8 to 10 of enclosure 24).
void writeAddWorld(Kelvane& k) {
    // No world is edited here. The run only has to leave the default world behind, so that
    // worldJson() has something to return before the first add.
    k({"show", "ctrlcount"});
}

size_t count(Kelvane& k, const char* opcode) {
    // The journal covers the latest run only: the first test below counts 1 after its first add
    // and 0 after its second. Take the count before starting another command on the same Kelvane.
    // A journal line without an opcode reads as an empty text and is not counted.
    size_t n = 0;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            ++n;
    return n;
}

// Returns what follows "key = " up to the end of that line, untrimmed, from the first place the
// text occurs. For "Status = Success" at position 0 the value starts at 0 + 6 + 3 = 9, the newline
// is at 16, and 16 - 0 - 6 - 3 = 7 characters are taken. Without a closing newline the length
// wraps to a huge number and substr stops at the end of the output.
std::string line(const std::string& out, const std::string& key) {
    size_t at = out.find(key + " = ");
    // The marker makes a failed comparison name the key that was not printed.
    if (at == std::string::npos)
        return "<missing " + key + ">";
    size_t end = out.find('\n', at);
    return out.substr(at + key.size() + 3, end - at - key.size() - 3);
}

TEST(AddVdRun, Raid5OnThreeUnconfiguredDrivesIsMadeAndSeenByTheNextRun) {
    Kelvane k;
    writeAddWorld(k);
    auto made = k({"/c0", "add", "vd", "r5", "drives=252:8-10"});
    EXPECT_EQ(made.exitCode, 0) << made.out;
    EXPECT_EQ(line(made.out, "Status"), "Success");
    EXPECT_EQ(line(made.out, "Description"), "Add VD Succeeded.");
    EXPECT_EQ(count(k, kConfigAdd), 1u);

    Json world = k.worldJson();
    const Json& vds = world["controllers"][0]["config"]["virtualDrives"];
    // The default world has two virtual drives, so the new one is at index 2. The assertion stops
    // the test before that index is read from a shorter list.
    ASSERT_EQ(vds.size(), 3u);
    EXPECT_EQ(vds[2]["raidLevel"], 5);

    auto show = k({"/c0", "show"});
    // RAID 5 gives one of the three drives to parity, so two drives of about 1.09 TB make the size
    // shown. The match includes the column spacing.
    EXPECT_NE(show.out.find("2/2   RAID5 Optl  RW     No      RWBD  -   ON  2.182 TB"), std::string::npos)
        << show.out;

    // The same drives again: they form a drive group now, and nothing more is sent.
    auto again = k({"/c0", "add", "vd", "r5", "drives=252:8-10"});
    // The first add named no size and took the whole group, so the second finds no free segment.
    // Any non-zero exit code passes here.
    EXPECT_NE(again.exitCode, 0);
    EXPECT_EQ(count(k, kConfigAdd), 0u);
}

TEST(AddVdRun, RefusalsCarryTheirTextAndStatusAndSendNoConfiguration) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Compared with the whole printed value, so the trailing space in "invalid arguments "
        // counts.
        std::string description;
    };
    // Each row breaks one rule. RAID 50 needs at least two RAID 5 spans of three drives, and three
    // drives give only one. Slot 7 holds the unconfigured-bad SSD. The name has 16 letters, one
    // over the limit, and 100 TB is far above the 2.182 TB these drives can give.
    const std::vector<Case> cases = {
        {{"r5", "drives=252:8-10", "wb", "wt"}, 255, "Invalid combination of caching option"},
        {{"r5", "drives=252:8-10", "strip=2048"}, 255, "Controller Doesn't support the given Strip size"},
        {{"r5", "drives=252:8-10", "strip=24"}, 255, "Controller Doesn't support the given Strip size"},
        {{"r50", "drives=252:8-10"},
         30,
         "operation not possible for current RAID level, Cannot create configuration with 1 span"},
        {{"each", "r0", "force"}, 255, "Invalid attributes specified with option each"},
        {{"r0", "drives=252:7"}, 38, "physical disk does not have appropriate attributes"},
        {{"r0", "drives=252:0"}, 3, "invalid arguments "},
        {{"r0", "drives=252:11"}, 255, "Invalid PDs specified"},
        {{"r0", "name=abcdefghijklmnop", "drives=252:8"},
         255,
         "VD name cannot be exceeded more than 15 characters"},
        {{"r5", "size=100TB", "drives=252:8-10"},
         13,
         "disk doesn't have enough capacity, Insufficient space."},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        // A fresh instance per row keeps the expected count of two virtual drives true, whatever
        // an earlier row did.
        Kelvane k;
        writeAddWorld(k);
        std::vector<std::string> args = {"/c0", "add", "vd"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = k(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_EQ(line(r.out, "Status"), "Failure");
        EXPECT_EQ(line(r.out, "Description"), c.description) << r.out;
        EXPECT_EQ(count(k, kConfigAdd), 0u);
        EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"].size(), 2u);
    }
}

TEST(AddVdRun, FifteenCharacterNameIsStoredWhole) {
    Kelvane k;
    writeAddWorld(k);
    // Fifteen letters is the longest name accepted, the other side of the 16-letter refusal above.
    // A name cut one short would lose its final "o".
    auto r = k({"/c0", "add", "vd", "r0", "name=abcdefghijklmno", "drives=252:8"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][2]["name"], "abcdefghijklmno");
}

TEST(AddVdRun, SizeRowShowsOnFailureOnly) {
    Kelvane k;
    writeAddWorld(k);
    auto r = k({"/c0", "add", "vd", "r5", "size=100TB", "drives=252:8-10", "J"});
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    const Json& row = j["Controllers"][0]["Command Status"]["Detailed Status"][0];
    // The row names the drive by the requested size. ordered_json keeps the keys in their printed
    // order, so this text checks the order too.
    EXPECT_EQ(
        row.dump(),
        R"({"VD":"100.000 TB","ErrCd":13,"Status":"Failed","Description":"disk doesn't have enough capacity"})");

    // The failed add left the drives unconfigured, so the same instance can use them again with a
    // size that fits.
    auto ok = k({"/c0", "add", "vd", "r5", "size=100GB", "drives=252:8-10", "J"});
    Json j2 = Json::parse(ok.out, nullptr, false);
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_FALSE(j2["Controllers"][0]["Command Status"].contains("Detailed Status"));
}

TEST(AddVdRun, EachMakesOneRaid0PerUnconfiguredGoodDrive) {
    Kelvane k;
    writeAddWorld(k);
    // Without a drives option the command picks the drives itself.
    auto r = k({"/c0", "add", "vd", "each", "r0"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(line(r.out, "Description"), "Add VD Succeeded.");
    // The SAS SSD of slot 6 and the three disks; the unconfigured-bad SSD is skipped.
    EXPECT_EQ(count(k, kConfigAdd), 4u);
    const Json world = k.worldJson();
    const Json& vds = world["controllers"][0]["config"]["virtualDrives"];
    ASSERT_EQ(vds.size(), 6u);
    // Starts at 2 to pass over the two virtual drives of the default world; 2 + 4 new ones give
    // the 6 asserted above.
    for (size_t i = 2; i < vds.size(); ++i)
        EXPECT_EQ(vds[i]["raidLevel"], 0);
}

} // namespace

namespace {

// What a new user runs against the built-in world: each step sees the last.
TEST(AddVdRun, WalkOnTheDefaultWorld) {
    // No world is prepared: the first add itself starts from the built-in one.
    e2e::Kelvane k;
    auto made = k({"/c0", "add", "vd", "r5", "drives=252:8-10"});
    EXPECT_EQ(made.exitCode, 0) << made.out;
    auto shown = k({"/c0/vall", "show", "J"});
    Json j = Json::parse(shown.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << shown.out;
    const Json& rows = j["Controllers"][0]["Response Data"]["Virtual Drives"];
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].dump(), R"({"DG/VD":"2/2","TYPE":"RAID5","State":"Optl","Access":"RW","Consist":"No",)"
                              R"("Cache":"RWBD","Cnd":"-","sCC":"ON","Size":"2.182 TB","Name":""})");
    // Uses the number 2 that the listing showed as "2/2", drive group and virtual drive.
    auto deleted = k({"/c0/v2", "del"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.out;
    EXPECT_NE(deleted.out.find("Description = Delete VD succeeded\n"), std::string::npos);
    auto after = k({"/c0/v2", "show"});
    EXPECT_NE(after.out.find("Invalid VD number"), std::string::npos) << after.out;
}

} // namespace
