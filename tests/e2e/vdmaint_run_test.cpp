// Maintenance of virtual drives through the binary: capacity expansion (the
// display and the reconstruction that grows a drive), against small worlds,
// with the bytes sent checked in the journal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using e2e::Reply;
using Json = nlohmann::ordered_json;

// Opcodes are spelled as the journal spells them, since the journal's "opcode" value is compared
// with these constants as text. The same strings name the opcode in a world's "faults" entries.
const char kReconStart[] = "0x03070100";
const char kArraySizeSet[] = "0x04060000";

// Yields the journal entries of one opcode, so a test can check both that a request went out (its
// count and bytes) and that a refusal sent nothing (an empty list).
std::vector<Json> sent(Kelvane& k, const char* opcode) {
    return e2e::journalLines(k, opcode);
}

std::string details(const Reply& r) {
    return r.status.contains("Detailed Status") ? r.status["Detailed Status"].dump() : "<none>";
}

// The controller without one of its information flags.
void dropFlag(Json& controller, const char* name) {
    // The list is rebuilt rather than erased from while it is walked. A name that is not in the
    // list leaves the flags as they were.
    Json kept = Json::array();
    for (const Json& flag : controller["info"]["flags"])
        if (flag != name)
            kept.push_back(flag);
    controller["info"]["flags"] = kept;
}

// A drive of 1,000,000 sectors that reports the coerced size given.
Json smallDisk(int deviceId, uint64_t coerced) {
    Json d = e2e::disk(deviceId);
    // The raw size lies well above the coerced sizes the tests use, so the two cannot be confused
    // in a result. With 500,000 coerced sectors the grown array offers (500,000 - 100,000) x 2 =
    // 800,000 blocks; counting raw sectors would give 1,800,000.
    d["sectors"] = 1000000;
    d["coercedSectors"] = coerced;
    return d;
}

// The worked RAID-5 case: three drives, an array of 300,000 blocks per drive,
// virtual drive 0 of 200,000 blocks (100,000 per drive) from block 0, so
// 200,000 blocks per drive are free after it; the drives hold `coerced` blocks.
void writeRaid5World(Kelvane& k, uint64_t coerced = 500000, uint64_t arrayBlocks = 300000,
                     const std::function<void(Json& controller, Json& world)>& change = nullptr) {
    // One harmless command runs before the world is read. The code below then edits that world
    // instead of building one from nothing, so whatever it does not replace keeps its value.
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json c = world["controllers"][0];
    // Drives and configuration are replaced whole, so a second call on the same Kelvane starts
    // from an ungrown virtual drive again, whatever an earlier expansion did to it.
    c["drives"] = Json::array({smallDisk(20, coerced), smallDisk(21, coerced), smallDisk(22, coerced)});
    c["config"] = {{"arrays", Json::array({e2e::array(0, {20, 21, 22}, arrayBlocks)})},
                   {"virtualDrives", Json::array({e2e::vd(0, 5, 0, 200000)})},
                   {"spares", Json::array()}};
    const char* oce = "adapterOperations.supportOceWithoutAddingDrives";
    // The flag is added only when absent, because an earlier call on the same Kelvane may have
    // left it in the world.
    if (std::find(c["info"]["flags"].begin(), c["info"]["flags"].end(), oce) == c["info"]["flags"].end())
        c["info"]["flags"].push_back(oce);
    // The test's change comes after the flag has been put in, so a change that drops the flag has
    // the last word. It works on the copy c, which goes back into the world just below; editing
    // world["controllers"] inside a change would be overwritten.
    if (change)
        change(c, world);
    world["controllers"] = Json::array({c});
    world.erase("adapters");
    k.writeWorld(world.dump());
}

// Checks the two growth figures for 512-byte blocks. RAID 5 on three drives has two data drives,
// so the 200,000 free blocks per drive in the array give 400,000 blocks, 195.312 MB. Growing the
// array to the coerced 500,000 leaves 400,000 per drive, hence 800,000 blocks, 390.625 MB.
TEST(VdMaintRun, ExpansionDisplayOfTheWorkedRaid5Drive) {
    Kelvane k;
    writeRaid5World(k);
    Reply r = e2e::runJson(k, {"/c0/v0", "show", "expansion"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "None");
    EXPECT_EQ(r.data["EXPANSION INFORMATION"].dump(),
              R"([{"VD":0,"Size":"97.656 MB","OCE":"Y","NoArrExp":"195.312 MB","WithArrExp":"390.625 MB",)"
              R"("Status":"-"}])");

    // The array as large as its smallest drive: nothing to gain by growing it.
    writeRaid5World(k, 300000);
    // With 300,000 coerced blocks and an array of 300,000, growing the array adds nothing and its
    // column turns to "-". The space already inside the array is still reported as before.
    r = e2e::runJson(k, {"/c0/vall", "show", "expansion"});
    EXPECT_EQ(e2e::column(r.data["EXPANSION INFORMATION"], "WithArrExp"), R"(["-"])");
    EXPECT_EQ(e2e::column(r.data["EXPANSION INFORMATION"], "NoArrExp"), R"(["195.312 MB"])");

    // A number not in use: its row, Failure, the table of the others still shown.
    r = e2e::runJson(k, {"/c0/v0,4", "show", "expansion"});
    // One missing number is enough for 255, although drive 0 was displayed. The detail rows name
    // just the number that failed; drive 0 appears in the table alone.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r), R"([{"VD":4,"Status":"Not Found"}])");
    EXPECT_EQ(r.data["EXPANSION INFORMATION"].size(), 1u);
}

// Without the capability flag the display and the expansion end with the same description. The
// size asked for, 1 GB, would not fit either, so the test also shows that the support check is
// reported ahead of the space check.
TEST(VdMaintRun, ExpansionRefusedByTheControllerOrWithoutVds) {
    Kelvane k;
    writeRaid5World(k, 500000, 300000,
                    [](Json& c, Json&) { dropFlag(c, "adapterOperations.supportOceWithoutAddingDrives"); });
    for (const char* form : {"show", "expand"}) {
        Reply r = std::string(form) == "show" ? e2e::runJson(k, {"/c0/v0", "show", "expansion"})
                                              : e2e::runJson(k, {"/c0/v0", "expand", "size=1GB"});
        EXPECT_EQ(r.exitCode, 255) << form;
        EXPECT_EQ(r.status["Description"], "Online Capacity Expansion without adding drives is not supported")
            << form;
    }
    // Checked after both forms have run: neither the display nor the refused expansion may start a
    // reconstruction.
    EXPECT_TRUE(sent(k, kReconStart).empty());
}

// Follows one request through the rounding. 100 MB is 204,800 blocks, 51.2 % of the 400,000 free
// ones, and the percentage is rounded up to 52 so that the drive grows by at least what was asked.
// 52 % is 208,000 blocks, shown as 101.562 MB, and the new size is 200,000 + 208,000 = 408,000
// blocks, 199.218 MB. The sizes are cut after three decimals, not rounded: 199.21875 would
// otherwise end in 219.
TEST(VdMaintRun, ExpandTheWorkedRaid5Drive) {
    Kelvane k;
    writeRaid5World(k);
    Reply r = e2e::runJson(k, {"/c0/v0", "expand", "Size=100MB"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "expansion operation succeeded");
    EXPECT_EQ(r.data["EXPANSION RESULT"].dump(),
              R"([{"VD":0,"Size":"97.656 MB","FreSpc":"195.312 MB","ReqSize":"100.000 MB",)"
              R"("AbsUsrSz":"101.562 MB","%FreSpc":52,"NewSize":"199.218 MB","Status":"-",)"
              R"("NoArrExp":"195.312 MB"}])");
    // Without the expandarray word the array record must not be sent, even though the drives have
    // room for a larger array.
    EXPECT_TRUE(sent(k, kArraySizeSet).empty());
    std::vector<Json> starts = sent(k, kReconStart);
    ASSERT_EQ(starts.size(), 1u);
    std::vector<uint8_t> bytes = e2e::bytesOf(starts[0]);
    // The drive ids start at byte 8 and are four bytes apart, so three drives take the record up
    // to byte 20. The assertion stops the test before the indexing below could run past a shorter
    // record.
    ASSERT_GE(bytes.size(), 20u);
    EXPECT_EQ(bytes[0], 0);  // target id
    EXPECT_EQ(bytes[4], 0);  // no change of drives
    EXPECT_EQ(bytes[5], 5);  // RAID 5
    EXPECT_EQ(bytes[6], 3);  // the array's drives
    EXPECT_EQ(bytes[7], 52); // percent
    EXPECT_EQ(bytes[8], 20);
    EXPECT_EQ(bytes[12], 21);
    EXPECT_EQ(bytes[16], 22);
    // The drive grew by 52 % of the 400,000 blocks after it.
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][0]["sizeBlocks"], 408000);
}

// The same 204,800 blocks are now measured against 800,000, which is 25.6 % and rounds up to 26.
// The percentage only makes sense to the firmware once the array has grown, which is why the order
// of the two requests is part of the test.
TEST(VdMaintRun, ExpandArrayIsSentFirstAndWidensTheSpace) {
    Kelvane k;
    writeRaid5World(k);
    // Fits without the array grown, but expandarray sends the array record
    // first and takes the percentage of the larger space.
    Reply r = e2e::runJson(k, {"/c0/v0", "expand", "Size=100MB", "expandarray"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(e2e::column(r.data["EXPANSION RESULT"], "%FreSpc"), "[26]");
    EXPECT_EQ(e2e::column(r.data["EXPANSION RESULT"], "FreSpc"), R"(["390.625 MB"])");
    std::vector<Json> lines;
    // The whole journal is walked instead of calling sent() twice, because sent() picks out one
    // opcode and would lose the order between the two.
    for (auto& line : k.journal()) {
        std::string op = line.value("opcode", "");
        if (op == kArraySizeSet || op == kReconStart)
            lines.push_back(op);
    }
    EXPECT_EQ(Json(lines).dump(), R"(["0x04060000","0x03070100"])");
    EXPECT_EQ(e2e::bytesOf(sent(k, kReconStart)[0])[7], 26);
}

// Each case ends in "expansion operation failed" with its reason in the row, and none may start a
// reconstruction or show a result table. The free space is 400,000 blocks inside the array and
// 800,000 with the array grown, for the cases that use the default sizes.
TEST(VdMaintRun, ExpandRefusals) {
    struct Case {
        const char* name;
        uint64_t coerced, arrayBlocks;
        std::vector<std::string> args;
        const char* rows;
    };
    // 300 MB is 614,400 blocks, too much for 400,000 but within 800,000, so the row points to
    // array growth. 500 MB is 1,024,000 blocks and exceeds both. With arrays and drives of 100,000
    // blocks, virtual drive 0 takes its full 100,000 per drive and nothing is left in either
    // reckoning.
    const Case cases[] = {
        {"more than the free space, array growth would do",
         500000,
         300000,
         {"/c0/v0", "expand", "size=300MB"},
         R"([{"VD":0,"Status":"Insufficient Space, expand array to get the additional space"}])"},
        {"more than array growth gives",
         500000,
         300000,
         {"/c0/v0", "expand", "size=500MB", "expandarray"},
         R"([{"VD":0,"Status":"Insufficient Space"}])"},
        {"no free space",
         100000,
         100000,
         {"/c0/v0", "expand", "size=1MB"},
         R"([{"VD":0,"Status":"OCE Not possible"}])"},
        {"a number not in use",
         500000,
         300000,
         {"/c0/v3", "expand", "size=1MB"},
         R"([{"VD":3,"Status":"Not Found"}])"},
    };
    for (const Case& c : cases) {
        // A new Kelvane for each case keeps the journal and the world of one case out of the next.
        Kelvane k;
        writeRaid5World(k, c.coerced, c.arrayBlocks);
        Reply r = e2e::runJson(k, c.args);
        EXPECT_EQ(r.exitCode, 255) << c.name;
        EXPECT_EQ(r.status["Description"], "expansion operation failed") << c.name;
        EXPECT_EQ(details(r), c.rows) << c.name;
        EXPECT_FALSE(r.data.contains("EXPANSION RESULT")) << c.name;
        EXPECT_TRUE(sent(k, kReconStart).empty()) << c.name;
    }
}

// Covers a refusal by the firmware and one by the command itself. In the first the request is
// valid (10 MB fits easily) and the fault makes the reconstruction return status 25, so the
// failure can come only from the firmware's answer.
TEST(VdMaintRun, ExpandReconstructionRefusedAndSizeZero) {
    Kelvane k;
    writeRaid5World(k, 500000, 300000, [](Json&, Json& world) {
        world["faults"] = Json::array({{{"opcode", kReconStart}, {"status", 25}}});
    });
    Reply r = e2e::runJson(k, {"/c0/v0", "expand", "size=10MB"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    ASSERT_EQ(r.status["Detailed Status"].size(), 1u);
    // Only the presence of an error text is required, since "-" is what a successful row carries
    // in this column. The wording for status 25 is left open.
    EXPECT_NE(r.status["Detailed Status"][0]["Status"], "-");
    EXPECT_FALSE(r.data.contains("EXPANSION RESULT"));

    // The fault is still in the world here, so the description shows that a zero size is turned
    // away with its own message and not with the one of a failed expansion.
    r = e2e::runJson(k, {"/c0/v0", "expand", "size=0MB"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Description"], "Online Capacity Expansion with size zero is not needed");
}

} // namespace

namespace {

// The tests count this request to tell a drive that was really cleared from one that was refused
// beforehand.
const char kBadBlockClear[] = "0x030E0000";

// Virtual drives 4 and 3 (in that order in the configuration) and an EPD 6,
// each a RAID 0 of one drive; 3 has 2^32 + 5 corrected entries.
void writeBbmWorld(Kelvane& k, const std::function<void(Json& controller)>& change = nullptr) {
    Json drives = Json::array({e2e::disk(20), e2e::disk(21), e2e::disk(22)});
    Json arrays = Json::array({e2e::array(0, {20}), e2e::array(1, {21}), e2e::array(2, {22})});
    // Index and target id differ in this list: index 0 is target 4, index 1 is target 3 and index
    // 2 is target 6. Changes and checks that use virtualDrives[n] go by the index, while command
    // lines, rows and mailboxes go by the target id.
    Json vds = Json::array({e2e::vd(4, 0, 0, 100000), e2e::vd(3, 0, 1, 100000), e2e::vd(6, 0, 2, 100000)});
    // 4,294,967,301 is 2^32 + 5. The display is expected to give 5, the low 32 bits, so this value
    // pins the width of the counter. Target 4 gets no record at all and stands for a drive without
    // bad blocks.
    vds[1]["bbm"] = {
        {"corrected", 4294967301ull}, {"uncorrected", 2}, {"entries", Json::array({{{"lba", 77}}})}};
    vds[2]["epd"] = true;
    vds[2]["bbm"] = {{"corrected", 9}};
    e2e::writeSmallWorld(k, drives, arrays, vds);
    if (change) {
        // The change is applied to the world as written and read back, so it sees the complete
        // controller and can override the values set above.
        Json world = k.worldJson();
        change(world["controllers"][0]);
        k.writeWorld(world.dump());
    }
}

// One good and one unused number in a single command: the row for 9 appears in the status, the log
// of 3 in the data. The good drive gets no detail row here, unlike in the clear command.
TEST(VdMaintRun, BadBlockLogByNumberKeepsTheFailureSplit) {
    Kelvane k;
    writeBbmWorld(k);
    Reply r = e2e::runJson(k, {"/c0/v3,9", "show", "bbmt"});
    EXPECT_EQ(r.exitCode, 0); // Failure is printed, the last firmware call succeeded
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(details(r),
              R"([{"Ctrl":0,"VD":9,"Status":"Failed","ErrCd":255,"ErrMsg":"Invalid VD Number."}])");
    EXPECT_EQ(r.data.dump(), R"([{"VD":3,"Name":"v3","Corrected entries":5,"Un-Corrected entries":2}])");
}

TEST(VdMaintRun, BadBlockLogOfAllDrivesInTargetOrderWithoutEpds) {
    Kelvane k;
    writeBbmWorld(k);
    Reply r = e2e::runJson(k, {"/c0/vall", "show", "bbmt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    // The configuration lists 4 before 3, so [3,4] proves the sorting, and the missing 6 proves
    // that the EPD is left out.
    EXPECT_EQ(e2e::column(r.data, "VD"), "[3,4]");
    EXPECT_EQ(e2e::column(r.data, "Corrected entries"), "[5,0]");
    // One list request serves the whole display, however many drives it shows.
    EXPECT_EQ(e2e::journalLines(k, "0x030E0200").size(), 1u);

    // The list record's count bounds the walk.
    writeBbmWorld(k, [](Json& c) { c["config"]["bbmListCount"] = 1; });
    // With a count of 1 the row shown is target 3, although 4 comes first in the configuration.
    // The limit therefore cuts a list that is already in target order.
    r = e2e::runJson(k, {"/c0/vall", "show", "bbmt"});
    EXPECT_EQ(e2e::column(r.data, "VD"), "[3]");

    // The switch sits on the controller, not in its configuration, and applies whether the drives
    // are named or taken as a whole. The exit code is 1 here, not the 255 of the other refusals.
    writeBbmWorld(k, [](Json& c) { c["bbmDisabled"] = true; });
    for (const char* vds : {"/c0/vall", "/c0/v3"}) {
        r = e2e::runJson(k, {vds, "show", "bbmt"});
        EXPECT_EQ(r.exitCode, 1) << vds;
        EXPECT_EQ(r.status["Description"], "VD bad block management is not enabled.") << vds;
    }
}

TEST(VdMaintRun, BadBlockClearGivesEveryRowInOneReply) {
    Kelvane k;
    writeBbmWorld(k);
    // Drive 4 has no entries, so the command answers by itself and sends no clear. The status is
    // Failure while the exit code stays 0, the same split as in the display.
    Reply r = e2e::runJson(k, {"/c0/v4", "delete", "bbmt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(
        details(r),
        R"([{"Ctrl":0,"VD":4,"Status":"Failed","ErrCd":255,"ErrMsg":"There is no Bad Block to clear."}])");
    EXPECT_TRUE(sent(k, kBadBlockClear).empty());

    // A clear first, then a drive without bad blocks and an unused number:
    // the success does not hide the failures.
    r = e2e::runJson(k, {"/c0/v3,4,8", "delete", "bbmt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "VD"), "[3,4,8]");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrMsg"),
              R"(["-","There is no Bad Block to clear.","Invalid VD Number."])");
    ASSERT_EQ(sent(k, kBadBlockClear).size(), 1u);
    // Mailbox word 0 carries the target id, 3. The world is then checked at index 1, which is
    // where target 3 stands in the configuration.
    EXPECT_EQ(sent(k, kBadBlockClear)[0]["mbox"][0], 3);
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][1]["bbm"]["corrected"], 0);

    // The world is written anew because drive 3 has just been cleared; a second delete on the old
    // one would be answered with "There is no Bad Block to clear."
    writeBbmWorld(k);
    r = e2e::runJson(k, {"/c0/v3", "delete", "bbmt"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "Successfully cleared BBM Log.");
}

TEST(VdMaintRun, BadBlockClearFailingForOneOfSeveral) {
    Kelvane k;
    // Drive 4, at index 0, gets an uncorrected entry so that there is something to clear. Without
    // it the command would refuse before sending, and the fault set below would never be met.
    writeBbmWorld(k, [](Json& c) { c["config"]["virtualDrives"][0]["bbm"] = {{"uncorrected", 1}}; });
    Json world = k.worldJson();
    // Faults belong to the world, while the change function of this helper receives only the
    // controller, hence the second read and write. The mbox0 value confines the fault to target 4,
    // so the clears of 3 and 6 still succeed.
    world["faults"] = Json::array({{{"opcode", kBadBlockClear}, {"mbox0", 4}, {"status", 3}}});
    k.writeWorld(world.dump());
    Reply r = e2e::runJson(k, {"/c0/vall", "delete", "bbmt"});
    EXPECT_EQ(r.status["Status"], "Failure");
    // Three rows, for 3, 4 and 6: unlike the display, the clear of all drives includes the EPD.
    // The failure in the middle does not stop the walk, and the status keeps it although a success
    // follows.
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrMsg"), R"(["-","Failed to Clear BBM log.","-"])");
    EXPECT_EQ(r.exitCode, 0); // the last clear (the EPD 6) succeeded
}

// An empty configuration is not an error: both verbs report Success with a message and exit with
// 0.
TEST(VdMaintRun, BadBlockLogWithoutVirtualDrives) {
    Kelvane k;
    e2e::writeSmallWorld(k, Json::array({e2e::disk(20, "unconfiguredGood")}), Json::array(), Json::array());
    for (const char* verb : {"show", "delete"}) {
        Reply r = e2e::runJson(k, {"/c0/vall", verb, "bbmt"});
        EXPECT_EQ(r.exitCode, 0) << verb;
        EXPECT_EQ(r.status["Status"], "Success") << verb;
        EXPECT_EQ(r.status["Description"], "No VD's have been configured.") << verb;
    }
}

} // namespace

namespace {

// Two requests, since a forced discard is made of two steps: the cache is cleared first, then an
// offline drive is deleted. Tests count them separately to see which steps were taken.
const char kCacheClear[] = "0x030D0100";
const char kLdDelete[] = "0x03090000";

// Virtual drives 1 (offline) and 2, RAID 0 of one drive each; the target ids
// given hold preserved cache.
void writeCacheWorld(Kelvane& k, const std::vector<int>& preserved,
                     const std::function<void(Json& controller, Json& world)>& change = nullptr) {
    Json drives = Json::array({e2e::disk(20), e2e::disk(21)});
    Json arrays = Json::array({e2e::array(0, {20}), e2e::array(1, {21})});
    Json vds = Json::array({e2e::vd(1, 0, 0, 1000000), e2e::vd(2, 0, 1, 1000000)});
    // Drive 1 is at index 0, drive 2 at index 1. Only drive 1 is offline, which lets the tests
    // tell a forced discard that deletes from one that merely clears.
    vds[0]["state"] = "offline";
    e2e::writeSmallWorld(k, drives, arrays, vds);
    Json world = k.worldJson();
    // The list is stored as given and is not matched against the virtual drives, so a test can
    // place cache on a target id that has no drive. It is set before the change runs, which may
    // still alter it.
    world["controllers"][0]["cache"]["preserved"] = preserved;
    if (change)
        change(world["controllers"][0], world);
    k.writeWorld(world.dump());
}

TEST(VdMaintRun, PreservedCacheShowAndNothingToShow) {
    Kelvane k;
    writeCacheWorld(k, {});
    // The first element names its type because the loop deduces the list's element type from it; a
    // bare inner brace list has no type of its own.
    for (std::vector<std::string> args : {std::vector<std::string>{"/c0", "show", "preservedcache"},
                                          {"/c0/v1", "delete", "preservedcache"}}) {
        Reply r = e2e::runJson(k, args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Status"], "Success");
        EXPECT_EQ(r.status["Description"], "No Virtual Drive has Preserved Cache Data.");
    }

    // Target id 5 has cache but no drive; without SSD-cache write-back every
    // drive shows Offline.
    writeCacheWorld(k, {2, 5});
    Reply r = e2e::runJson(k, {"/c0", "show", "preservedcache"});
    EXPECT_EQ(r.exitCode, 0);
    // 1,000,000 blocks of 512 bytes are 488.281 MB. Drive 2 is shown Offline although the world
    // does not mark it so; target 5 has no drive to take a size from, hence "-" and Missing.
    EXPECT_EQ(r.data.dump(),
              R"([{"VD":2,"Size":"488.281 MB","State":"Offline"},{"VD":5,"Size":"-","State":"Missing"}])");
}

TEST(VdMaintRun, PreservedCacheDiscardGivesEveryRow) {
    Kelvane k;
    // Only target 1 holds cache, so the command for 1 and 2 yields one discard and one refusal.
    // Both rows must appear, and just one request may be sent.
    writeCacheWorld(k, {1});
    Reply r = e2e::runJson(k, {"/c0/v1,2", "delete", "preservedcache"});
    EXPECT_EQ(r.exitCode, 0); // Failure printed, the discard succeeded
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "VD"), "[1,2]");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrMsg"),
              R"(["-","Virtual Drive doesn't have Preserved Cache Data."])");
    std::vector<Json> clears = sent(k, kCacheClear);
    ASSERT_EQ(clears.size(), 1u);
    // The mailbox word is masked to its low 16 bits, because only the target id and the byte after
    // it are under test.
    EXPECT_EQ(clears[0]["mbox"][0].get<uint32_t>() & 0xFFFF, 0x101u); // target 1, byte 1 = 1
    EXPECT_TRUE(sent(k, kLdDelete).empty());                          // no force: the offline drive stays

    writeCacheWorld(k, {1, 2});
    r = e2e::runJson(k, {"/c0/vall", "delete", "preservedcache"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Virtual Drive preserved Cache Data Cleared.");
    // Two clears, for drives 1 and 2 of this run. The clear sent for the earlier world is not in
    // the count.
    EXPECT_EQ(sent(k, kCacheClear).size(), 2u);
}

TEST(VdMaintRun, PreservedCacheDiscardWithForceDeletesTheOfflineDrive) {
    Kelvane k;
    writeCacheWorld(k, {1, 2});
    Reply r = e2e::runJson(k, {"/c0/v1,2", "delete", "preservedcache", "force"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_EQ(r.status["Description"], "Preserved cache data cleared and offline VD deleted.");
    // Both caches were discarded, but the deletion depends on the drive's state as well as on
    // force.
    ASSERT_EQ(sent(k, kLdDelete).size(), 1u); // drive 2 is not offline
    EXPECT_EQ(sent(k, kLdDelete)[0]["mbox"][0], 1);

    // A deletion that fails after the discard fails the command.
    writeCacheWorld(k, {1, 2}, [](Json&, Json& world) {
        // Only the deletion is made to fail, with status 3. The discard before it still goes
        // through, so drive 1 has lost its cache and yet its row reports the failure, with the
        // firmware's status as its ErrCd.
        world["faults"] = Json::array({{{"opcode", kLdDelete}, {"status", 3}}});
    });
    r = e2e::runJson(k, {"/c0/v1,2", "delete", "preservedcache", "force"});
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrMsg"),
              R"(["Deletion of offline virtual drive failed.","-"])");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrCd"), "[3,0]");
}

TEST(VdMaintRun, PreservedCacheOfABlockedDriveRemovesTheBlockOnly) {
    Kelvane k;
    // Index 1 is drive 2, which also holds preserved cache. An unblocked drive would get a cache
    // clear for the same command; here the request that removes the block is sent in its place and
    // the cache is left alone.
    writeCacheWorld(k, {2}, [](Json& c, Json&) {
        c["config"]["virtualDrives"][1]["currentAccess"] = 3;
        c["config"]["virtualDrives"][1]["accessStatus"] = 1;
    });
    Reply r = e2e::runJson(k, {"/c0/v2", "delete", "preservedcache"});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(sent(k, "0x03040010").size(), 1u);
    EXPECT_EQ(sent(k, "0x03040010")[0]["mbox"][0], 2);
    EXPECT_TRUE(sent(k, kCacheClear).empty());
}

} // namespace

namespace {

const char kTransportSet[] = "0x03040070";

// The default world's first controller alone (drive groups 0 and 1), then the test's changes.
void writeDgWorld(Kelvane& k, const std::function<void(Json& controller)>& change = nullptr) {
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    Json c = world["controllers"][0];
    if (change)
        change(c);
    // The other controllers and the "adapters" entry go, which leaves one controller for the
    // commands to address as /c0.
    world["controllers"] = Json::array({c});
    world.erase("adapters");
    k.writeWorld(world.dump());
}

TEST(VdMaintRun, DriveGroupTransportSendsItsOptions) {
    struct Case {
        std::vector<std::string> extra;
        int options;
    };
    // The option byte is 1 for edhsp=off and 2 for edhsp=on. Naming sdhsp=on, alone or together
    // with edhsp=on, brings it back to 0, the value sent when no option is given.
    const Case cases[] = {
        {{}, 0}, {{"edhsp=off"}, 1}, {{"edhsp=on"}, 2}, {{"edhsp=on", "sdhsp=on"}, 0}, {{"sdhsp=on"}, 0},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeDgWorld(k);
        std::vector<std::string> args = {"/c0/d0", "set", "transport=on"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Reply r = e2e::runJson(k, args);
        EXPECT_EQ(r.exitCode, 0) << c.options;
        EXPECT_EQ(r.status["Status"], "Success");
        // A successful transport shows its row although the status is Success.
        EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Description"),
                  R"(["Transport Drive Group success"])");
        std::vector<Json> lines = sent(k, kTransportSet);
        ASSERT_EQ(lines.size(), 1u);
        // The options are the low byte of the second mailbox word; the mask keeps the remaining
        // bytes of the word out of the comparison.
        EXPECT_EQ(lines[0]["mbox"][1].get<uint32_t>() & 0xFF, static_cast<uint32_t>(c.options));
    }
}

// Three kinds of refusal: a group that does not exist, a value that is not supported, and a
// capability the controller lacks. They are reported per group, with the property and value in the
// row where the group exists.
TEST(VdMaintRun, DriveGroupPropertyRefusals) {
    Kelvane k;
    writeDgWorld(k);
    // Group 0 is processed before 5 is found missing, and its change stands: its row reads Success
    // while the command as a whole fails with 255. The missing group gets placeholders instead of
    // the property and value.
    Reply r = e2e::runJson(k, {"/c0/d0,5", "set", "transport=off"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Detailed Status"].dump(),
              R"([{"DG":0,"Property":"Transport","Value":"OFF","Status":"Success","Description":)"
              R"("Transport Clear success"},{"DG":5,"Property":"Property","Value":"-","Status":"Failed",)"
              R"("Description":"Drive Group does not exist"}])");

    // Two rows, one for each group of the default controller, show that the refusal is repeated
    // per group and does not stop at the first.
    r = e2e::runJson(k, {"/c0/dall", "set", "security=off"});
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Description"),
              R"(["disabling security is not supported","disabling security is not supported"])");

    // The flag is removed from a newly written world. The row gives the value as typed, "on", and
    // the empty journal shows that support is checked before the request is built and sent.
    writeDgWorld(k, [](Json& c) { dropFlag(c, "ldOperations.supportVdHide"); });
    r = e2e::runJson(k, {"/c0/d1", "set", "hidden=on"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Detailed Status"].dump(),
              R"([{"DG":1,"Property":"Hidden","Value":"on","Status":"Failed","Description":)"
              R"("Hide Drive Group not Supported"}])");
    EXPECT_TRUE(sent(k, "0x03040020").empty());
}

TEST(VdMaintRun, DriveGroupHideCoversTheGroupAndSecurityKeepsItsRowQuiet) {
    Kelvane k;
    writeDgWorld(k);
    Reply r = e2e::runJson(k, {"/c0/d1", "set", "hidden=on"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Description"), R"(["hide success"])");
    ASSERT_EQ(sent(k, "0x03040020").size(), 1u);
    // The low byte of mailbox word 1 is the new state, 1 for hidden. The world is then read back
    // to see that the virtual drive of group 1 really changed, not just that a request went out.
    EXPECT_EQ(sent(k, "0x03040020")[0]["mbox"][1].get<uint32_t>() & 0xFF, 1u);
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["virtualDrives"][1]["hidden"], true);

    r = e2e::runJson(k, {"/c0/d0", "set", "security=on"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    // Security success leaves out the detail rows, whereas transport and hide show theirs on
    // success too. The journal is the proof that the request was made.
    EXPECT_FALSE(r.status.contains("Detailed Status"));
    EXPECT_EQ(sent(k, "0x030C0000").size(), 1u);
}

} // namespace

namespace {

const char kMirrorJoin[] = "0x03110300";

// Virtual drive 0, a RAID 1 whose mirror (drive 21) was split off, and
// virtual drive 2, a RAID 0 without a mirror: drive groups 0 and 1.
using WorldChange = std::function<void(Json& controller, Json& world)>;

// A small world of these drives and this configuration, then the test's changes.
void writeChangedWorld(Kelvane& k, const Json& drives, const Json& arrays, const Json& vds,
                       const WorldChange& change) {
    // The small world is written first and then read back, so that the change receives the whole
    // world, including the parts that writeSmallWorld fills in, and can set faults beside the
    // controllers.
    e2e::writeSmallWorld(k, drives, arrays, vds);
    Json world = k.worldJson();
    if (change)
        change(world["controllers"][0], world);
    k.writeWorld(world.dump());
}

void writeMirrorWorld(Kelvane& k, const WorldChange& change = nullptr) {
    Json vds = Json::array({e2e::vd(0, 1, 0, 100000), e2e::vd(2, 0, 1, 100000)});
    // The virtual drive stays a RAID 1, but its array lists drive 20 alone, and drive 21 is
    // recorded here as the half split off. A successful join removes this record and puts 21 back
    // into the array. Virtual drive 2 has no such record, which makes its group the one that
    // cannot be joined.
    vds[0]["splitMirror"] = {{"drives", {21}}};
    writeChangedWorld(k, Json::array({e2e::disk(20), e2e::disk(21, "unconfiguredGood"), e2e::disk(22)}),
                      Json::array({e2e::array(0, {20}), e2e::array(1, {22})}), vds, change);
}

TEST(VdMaintRun, MirrorSplitIsRefusedForEveryGroup) {
    Kelvane k;
    writeMirrorWorld(k);
    Reply r = e2e::runJson(k, {"/c0/dall", "split", "mirror"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Description"], "Invalid Operation. Break mirror is an offline operation.");
    // The refusal is repeated for each group, and the same sentence also stands as the description
    // of the reply.
    EXPECT_EQ(r.status["Detailed Status"].dump(),
              R"([{"DG":0,"Status":"Failed","Description":"Invalid Operation. Break mirror is an offline )"
              R"(operation."},{"DG":1,"Status":"Failed","Description":"Invalid Operation. Break mirror is )"
              R"(an offline operation."}])");

    // Without break-mirror support neither form goes on, the join included.
    writeMirrorWorld(k, [](Json& c, Json&) { dropFlag(c, "ldOperations.supportBreakmirror"); });
    // The first list names its type so that the loop can deduce the element type. Both commands
    // now end with one description and no group rows, which shows that the support check comes
    // before the groups are looked at.
    for (std::vector<std::string> args :
         {std::vector<std::string>{"/c0/dall", "split", "mirror"}, {"/c0/d0", "add", "mirror", "src=0"}}) {
        r = e2e::runJson(k, args);
        EXPECT_EQ(r.exitCode, 255) << args[1];
        EXPECT_EQ(r.status["Description"], "Break Mirror feature is not supported") << args[1];
        EXPECT_FALSE(r.status.contains("Detailed Status")) << args[1];
    }
    EXPECT_TRUE(sent(k, kMirrorJoin).empty());
}

TEST(VdMaintRun, MirrorJoinRefusedBeforeAnyGroup) {
    struct Case {
        std::vector<std::string> args;
        const char* description;
    };
    // A source of 3 is out of range. A source of 1 is valid but overwrites the data on the source
    // drive and needs force, as the next test shows. The newline at the end of the second text is
    // part of the expected description.
    const Case cases[] = {
        {{"/c0/d0", "add", "mirror", "src=3"}, "Invalid SRC Value Specified"},
        {{"/c0/dall", "add", "mirror", "src=1"}, "This will change Data on Source VD. Use Force.\n"},
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeMirrorWorld(k);
        Reply r = e2e::runJson(k, c.args);
        EXPECT_EQ(r.exitCode, 255) << c.args[3];
        EXPECT_EQ(r.status["Status"], "Failure") << c.args[3];
        EXPECT_EQ(r.status["Description"], c.description) << c.args[3];
        // No rows and no request: both checks concern the command as a whole and stop it before
        // group 0, which could have been joined.
        EXPECT_FALSE(r.status.contains("Detailed Status")) << c.args[3];
        EXPECT_TRUE(sent(k, kMirrorJoin).empty()) << c.args[3];
    }
}

TEST(VdMaintRun, MirrorJoinSendsTheSourceAndPutsTheMirrorBack) {
    struct Case {
        std::vector<std::string> args;
        uint32_t source;
    };
    // Source 0 needs no force, source 1 does. 256 is accepted because its low byte is 0, so the
    // source is checked only after it has been cut to a byte.
    const Case cases[] = {
        {{"/c0/d0", "add", "mirror", "src=0"}, 0},
        {{"/c0/d0", "add", "mirror", "src=1", "force"}, 1},
        {{"/c0/d0", "add", "mirror", "src=256"}, 0}, // taken as a byte
    };
    for (const Case& c : cases) {
        Kelvane k;
        writeMirrorWorld(k);
        Reply r = e2e::runJson(k, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args[3];
        EXPECT_EQ(r.status["Status"], "Success") << c.args[3];
        EXPECT_EQ(r.status["Description"], "Join mirror Succeeded") << c.args[3];
        EXPECT_FALSE(r.status.contains("Detailed Status")) << c.args[3];
        std::vector<Json> joins = sent(k, kMirrorJoin);
        ASSERT_EQ(joins.size(), 1u) << c.args[3];
        EXPECT_EQ(joins[0]["mbox"][0].get<uint32_t>() & 0xFF, 0u) << c.args[3]; // target id 0
        EXPECT_EQ(joins[0]["mbox"][1].get<uint32_t>() & 0xFF, c.source) << c.args[3];
        Json c0 = k.worldJson()["controllers"][0];
        // The order matters: the returning drive 21 goes after the remaining 20. The split record
        // must be gone as well, or the group would still count as one with a broken mirror.
        EXPECT_EQ(c0["config"]["arrays"][0]["drives"].dump(), "[20,21]") << c.args[3];
        EXPECT_FALSE(c0["config"]["virtualDrives"][0].contains("splitMirror")) << c.args[3];
    }
}

TEST(VdMaintRun, MirrorImportBesideAGroupWithoutMirror) {
    Kelvane k;
    writeMirrorWorld(k);
    // Source 2 takes the split drive in without merging it back, and needs no force here. Group 0
    // succeeds and group 1 has no mirror, so the command fails as a whole although one request was
    // carried out.
    Reply r = e2e::runJson(k, {"/c0/dall", "add", "mirror", "src=2"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Description"], "DG does not have mirror or join mirror is not supported");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Status"), R"(["Success","Failed"])");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Description"),
              R"(["Join mirror Succeeded","DG does not have mirror or join mirror is not supported"])");
    ASSERT_EQ(sent(k, kMirrorJoin).size(), 1u);
    EXPECT_EQ(sent(k, kMirrorJoin)[0]["mbox"][1].get<uint32_t>() & 0xFF, 2u);
    // The broken mirror is a virtual drive of its own now, on the lowest free target id.
    r = e2e::runJson(k, {"/c0/v1", "show"});
    EXPECT_EQ(r.exitCode, 0);
    // Groups 0 and 1 and target ids 0 and 2 are taken, so the new drive appears as group 2, target
    // 1.
    EXPECT_EQ(e2e::column(r.data["Virtual Drives"], "DG/VD"), R"(["2/1"])");

    // A group number beyond the list, and a join the firmware refuses.
    writeMirrorWorld(k, [](Json&, Json& world) {
        // The import used up the split mirror, so the world is written anew, with the join made to
        // fail with status 3. Both rows now fail for different reasons: group 0 through the
        // firmware, group 5 because it does not exist.
        world["faults"] = Json::array({{{"opcode", kMirrorJoin}, {"status", 3}}});
    });
    r = e2e::runJson(k, {"/c0/d0,5", "add", "mirror", "src=0"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "DG"), "[0,5]");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Status"), R"(["Failed","Failed"])");
    // The reply's description is the last row's; the refused join shows the firmware's text.
    EXPECT_EQ(r.status["Description"], "Drive Group not Found");
    // The trailing space belongs to the firmware's text and must stay in the expected string.
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Description"),
              R"(["invalid arguments ","Drive Group not Found"])");
}

} // namespace

namespace {

// Virtual drive 0 (a RAID 0 of drive 20) and the JBOD volumes 3 (drive 21,
// unmap on) and 1 (drive 22), in that order in the configuration.
void writeJbodWorld(Kelvane& k, const WorldChange& change = nullptr) {
    Json vds =
        Json::array({e2e::vd(0, 0, 0, 100000), e2e::vd(3, 0, 1, 16777216), e2e::vd(1, 0, 2, 16777216)});
    // The epd flag is what makes a volume a JBOD for these commands. Index 1 is JBOD 3 and index 2
    // is JBOD 1, so the configuration order is the reverse of the target order.
    vds[1]["epd"] = vds[2]["epd"] = true;
    vds[1]["unmap"] = true;
    writeChangedWorld(k, Json::array({e2e::disk(20), e2e::disk(21, "jbod"), e2e::disk(22, "jbod")}),
                      Json::array({e2e::array(0, {20}), e2e::array(1, {21}), e2e::array(2, {22})}), vds,
                      change);
}

TEST(VdMaintRun, JbodListInTargetOrderWithoutOrdinaryDrives) {
    Kelvane k;
    writeJbodWorld(k);
    Reply r = e2e::runJson(k, {"/c0/jbodall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_FALSE(r.status.contains("Detailed Status"));
    // JBOD 1 lies on drive 22 in slot 2 and JBOD 3 on drive 21 in slot 1, so ids in rising order
    // give the slots in falling order. The size is 16,777,216 blocks of 512 bytes, 8 GB.
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "ID"), "[1,3]");
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "EID:Slt"), R"(["252:2","252:1"])");
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "State"), R"(["JBOD","JBOD"])");
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "Size"), R"(["8.000 GB","8.000 GB"])");
    // The text form carries the table's legend.
    auto text = k({"/c0/jbodall", "show"});
    EXPECT_NE(text.out.find("JBOD List :\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ID=JBOD ID|EID=Enclosure Device ID|Slt=Slot No.|DID=Device ID|Onln=Online|\n"
                            "Offln=Offline|Intf=Interface|Med=Media Type|SeSz=Sector Size\n"),
              std::string::npos)
        << text.out;
}

TEST(VdMaintRun, JbodNumbersNotInUseOrOfOrdinaryDrives) {
    Kelvane k;
    writeJbodWorld(k);
    // 0 exists but is an ordinary virtual drive, 7 does not exist; both get the same message. Once
    // there is a failure, the good number gets a row too, while a fully successful list shows
    // none.
    Reply r = e2e::runJson(k, {"/c0/jbod0,1,7", "show"});
    EXPECT_EQ(r.exitCode, 0); // Failure printed, the command itself went through
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Detailed Status"].dump(),
              R"([{"JBOD":0,"Operation":"-","Status":"Failed","ErrCd":255,"ErrMsg":"Invalid JBOD number"},)"
              R"({"JBOD":1,"Operation":"Show","Status":"Success","ErrCd":0,"ErrMsg":"-"},)"
              R"({"JBOD":7,"Operation":"-","Status":"Failed","ErrCd":255,"ErrMsg":"Invalid JBOD number"}])");
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "ID"), "[1]");

    // The second volume unreadable: the first still listed, both rows shown.
    writeJbodWorld(k, [](Json&, Json& world) {
        // The mbox0 value limits the fault to target 3, and its status 12 comes back as the ErrCd
        // of that row. JBOD 1 is read before it and stays in the table.
        world["faults"] = Json::array({{{"opcode", "0x03020000"}, {"mbox0", 3}, {"status", 12}}});
    });
    r = e2e::runJson(k, {"/c0/jbodall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "Status"), R"(["Success","Failed"])");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrCd"), "[0,12]");
    EXPECT_EQ(e2e::column(r.data["JBOD List"], "ID"), "[1]");
}

TEST(VdMaintRun, JbodDisplaysWithoutJbods) {
    Kelvane k;
    writeJbodWorld(k, [](Json& c, Json&) {
        // The drives keep their "jbod" state and only the epd flag goes. The message that follows
        // shows that the displays look for flagged volumes, not for drives in that state.
        for (Json& vd : c["config"]["virtualDrives"])
            vd.erase("epd");
    });
    for (const char* extra : {"", "unmap", "all"}) {
        std::vector<std::string> args = {"/c0/jbodall", "show"};
        if (*extra)
            args.push_back(extra);
        Reply r = e2e::runJson(k, args);
        EXPECT_EQ(r.exitCode, 255) << extra; // Success printed, the processor's -1 returned
        EXPECT_EQ(r.status["Status"], "Success") << extra;
        EXPECT_EQ(r.status["Description"], "No JBODs have been configured") << extra;
        EXPECT_TRUE(r.data.is_null()) << extra;
    }
}

TEST(VdMaintRun, JbodUnmapOfTheVolumeAndOfTheController) {
    Kelvane k;
    writeJbodWorld(k);
    Reply r = e2e::runJson(k, {"/c0/jbodall", "show", "unmap"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    // Only JBOD 3 was given the unmap property, so the two answers also prove that each volume's
    // own setting is read.
    EXPECT_EQ(
        r.data.dump(),
        R"({"JBOD Operation Status":[{"JBOD":1,"Unmap Enabled":"No"},{"JBOD":3,"Unmap Enabled":"Yes"}]})");

    // Unmap off for the controller: N/A whatever the volume says.
    writeJbodWorld(k, [](Json& c, Json&) { c["properties"]["flags"].push_back("disableScsiUnmap"); });
    r = e2e::runJson(k, {"/c0/jbod3", "show", "unmap"});
    EXPECT_EQ(r.data.dump(), R"({"JBOD Operation Status":[{"JBOD":3,"Unmap Enabled":"N/A"}]})");

    // A controller that cannot unmap at all is treated differently from one where it is switched
    // off: each volume gets a failure row and there is no table, instead of a table with N/A.
    writeJbodWorld(k, [](Json& c, Json&) { dropFlag(c, "ldOperations.supportVdScsiUnmap"); });
    r = e2e::runJson(k, {"/c0/jbod1,3", "show", "unmap"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(e2e::column(r.status["Detailed Status"], "ErrMsg"),
              R"(["SCSI Unmap not supported.","SCSI Unmap not supported."])");
    EXPECT_TRUE(r.data.is_null());
}

TEST(VdMaintRun, JbodDetailsOfOneVolume) {
    Kelvane k;
    writeJbodWorld(k);
    Reply r = e2e::runJson(k, {"/c0/jbod3", "show", "all"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    // The section names are gathered in the order they were printed. This works because the JSON
    // type used here keeps insertion order; the plain nlohmann type would sort them and hide a
    // change of order.
    std::vector<std::string> sections;
    for (auto it = r.data.begin(); it != r.data.end(); ++it)
        sections.push_back(it.key());
    EXPECT_EQ(Json(sections).dump(), R"(["JBOD /c0/e252/s1","JBOD /c0/e252/s1 Properties"])");
    // The headings name the enclosure and slot instead of the JBOD number, so the device id
    // confirms that they belong to JBOD 3 on drive 21.
    EXPECT_EQ(e2e::column(r.data["JBOD /c0/e252/s1"], "DID"), "[21]");
    EXPECT_EQ(r.data["JBOD /c0/e252/s1 Properties"]["Encryption"], "None");
}

} // namespace

namespace {

TEST(VdMaintRun, MirrorFailureInEditionThreeWording) {
    Kelvane k;
    // The OEM id alone switches the wording: the unknown group reads "Array not Found" here and
    // "Drive Group not Found" elsewhere, and the legend says Arrays for DG. The text form is used
    // because the legend is part of it.
    writeMirrorWorld(k, [](Json& c, Json&) { c["oem"]["oemId"] = 3; });
    auto r = k({"/c0/d0,5", "add", "mirror", "src=0"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find(" 5 Failed  Array not Found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("DG=Arrays|VD=Virtual Drive/Logical Drive|EID=Enclosure Device ID"),
              std::string::npos)
        << r.out;
    // Group 5 fails the command, but the join of group 0 before it was sent and is not taken back.
    EXPECT_EQ(sent(k, kMirrorJoin).size(), 1u); // group 0 was joined
}

} // namespace
