// /cx set through the binary for the schedules, the clock, the personality,
// tuning, firmware debug, automatic configuration, link configuration and
// power saving: the rows, the exit code, and from the journal what is sent
// and what is never sent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// Runs set commands against a simulated controller and checks them from three sides: the reply,
// the calls in the journal and the state the controller keeps. A test takes the base world from
// controller(), changes what it needs, writes it, and calls runSet, which splits the JSON reply
// into status, rows and failures. calls() then picks out the journal lines of one opcode and
// world() reads the controller back. The opcodes are compared as text, so they must be spelled
// exactly as the journal writes them. Write the world before the run, and read journal and world
// after it.
const char kPrWrite[] = "0x01070300";
const char kCcWrite[] = "0x01140300";
const char kTimeSet[] = "0x01080102";
const char kPersonalitySet[] = "0x011C0200";
const char kDebugSet[] = "0x01190500";
const char kLinkSet[] = "0x0C030000";
const char kAutoParams[] = "0x04070100";
const char kPropWrite[] = "0x01020200";

// One controller with two virtual drives (target ids 0 and 1), a patrol-read
// and a consistency-check schedule, a personality list and one link switch.
// The personality list of the world: each code offered, changeable to the others.
Json offered(std::initializer_list<int> codes) {
    // The order of the codes is kept, and a code left out of the list is one the controller does
    // not offer.
    Json list = Json::array();
    for (int code : codes)
        list.push_back({{"personality", code}, {"changeMask", 0}});
    return list;
}

// Returns a fresh value on each call, so a test can change its copy without touching other tests.
// Empty lists are written as Json::array() because bare braces would not give an empty array.
// Several tests lean on the starting values: OEM 1, both schedules in mode 0, and link
// configurations 1 and 2 with 2 in force.
Json controller() {
    return {
        {"id", 0},
        {"oem", {{"oemId", 1}}},
        {"properties", {{"seqNum", 3}, {"rebuildRate", 30}}},
        {"info",
         {{"maxConfigurablePds", 32},
          {"adapterOperations3.supportPersonalityChange", 1},
          {"flags", Json::array({"adapterOperations5.supportPcie", "adapterOperations2.supportPerfTuning",
                                 "pdOperations.supportPowerState", "ldOperations.powerSavings"})}}},
        {"mfc", {{"powerSavingOption", 0x40}}},
        {"settings", {{"personality", {{"current", 1}, {"changes", offered({1, 2})}}}}},
        {"patrolRead", {{"mode", 0}, {"excluded", Json::array()}, {"execDelay", 3600}}},
        {"ccSchedule", {{"mode", 0}, {"excluded", Json::array()}}},
        {"enclosures", Json::array({{{"id", 252}, {"deviceId", 252}, {"slots", 12}, {"type", "SES"}}})},
        {"drives", Json::array({e2e::disk(20), e2e::disk(21)})},
        {"config",
         {{"arrays", Json::array({e2e::array(0, {20}), e2e::array(1, {21})})},
          {"virtualDrives", Json::array({e2e::vd(0, 0, 0, 1048576), e2e::vd(1, 0, 1, 1048576)})},
          {"spares", Json::array()}}},
        {"lanes", Json::array()},
        {"linkConfig",
         {{"type", 1},
          {"current", {2}},
          {"configs", Json::array({{{"index", 1}, {"widths", {4, 4}}}, {{"index", 2}, {"widths", {8}}}})}}},
    };
}

// Wraps one controller as a complete world. Without a third argument no call is made to fail.
void writeWorld(Kelvane& k, const Json& ctrl, const Json& faults = Json::array()) {
    k.writeWorld(Json({{"format", 1}, {"controllers", Json::array({ctrl})}, {"faults", faults}}).dump());
}

// The journal lines of one opcode, in order.
std::vector<Json> calls(Kelvane& k, const char* opcode) {
    // A line without an opcode reads as an empty string and is skipped. An empty result therefore
    // means that no such call was made, which many tests use to prove that nothing was sent.
    std::vector<Json> out;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            out.push_back(line);
    return out;
}

// The bytes a call sent, as the journal writes them ("e3 07 ..."), from a byte on.
std::string sent(const Json& line, size_t from, size_t count) {
    // A byte takes three characters, two digits and a blank, and the last one has no blank. Four
    // bytes from 0xC8 (200) are thus 11 characters from position 600. A record that ends too early
    // gives an empty string, so the comparison fails where substr would throw. The count must be
    // at least 1.
    std::string in = line.value("in", "");
    return in.size() >= 3 * from ? in.substr(3 * from, 3 * count - 1) : "";
}

// A part the reply does not contain stays null, which is why tests compare with Json() when they
// expect no rows or no failures.
struct SetReply {
    int exitCode = 0;
    Json status;
    Json rows;   // Controller Properties
    Json failed; // Detailed Status
};

// Takes the arguments by copy because it adds "/c0 set" in front and J at the end; callers pass
// just the options.
SetReply runSet(Kelvane& k, std::vector<std::string> args) {
    args.insert(args.begin(), {"/c0", "set"});
    args.push_back("J");
    simtest::RunResult r = k(args);
    SetReply reply;
    reply.exitCode = r.exitCode;
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    // A function that returns a value cannot use ASSERT, so the failure is recorded above and the
    // reply goes back with its exit code and null parts.
    if (j.is_discarded())
        return reply;
    reply.status = j["Controllers"][0]["Command Status"];
    reply.failed = reply.status.value("Detailed Status", Json());
    Json data = j["Controllers"][0].value("Response Data", Json());
    // value() throws on anything but an object, so a missing Response Data, which reads as null
    // here, has to be caught first.
    reply.rows = data.is_object() ? data.value("Controller Properties", Json()) : Json();
    return reply;
}

// The shape of a success row. It has no status or code, unlike the failure row below.
Json ok(const char* prop, const std::string& value) {
    return {{"Ctrl_Prop", prop}, {"Value", value}};
}

// The writers show the tool's own -1 as 255.
Json refused(const std::string& prop, const std::string& message, int code = 255) {
    // Pass a code when the controller itself refused, such as 3 or 118, since the row then shows
    // that status.
    return {{"Ctrl", 0},    {"Status", "Failed"}, {"Ctrl_Prop", prop},
            {"Value", "-"}, {"ErrMsg", message},  {"ErrCd", code}};
}

// Reads the state after the run, so a test can tell what the controller kept from what the reply
// claimed.
Json world(Kelvane& k) {
    return k.worldJson()["controllers"][0];
}

TEST(CtrlSet2Run, PatrolReadStartTimeAndDelayAreCheckedBeforeTheWrite) {
    // The cases sit on the edges. 2019 is no leap year and April has 30 days, so both dates fail,
    // while 29 February 2020 passes. For the delay, 0 is the lowest value taken and 65536 is one
    // past the highest.
    struct Case {
        std::vector<std::string> args;
        Json rows, failed;
        size_t writes;
    } cases[] = {
        {{"patrolread", "starttime=2019/02/29", "10"}, Json(), {refused("PR Starttime", "Invalid Time")}, 0},
        {{"patrolread", "starttime=2019/04/31", "10"}, Json(), {refused("PR Starttime", "Invalid Time")}, 0},
        {{"patrolread", "starttime=2020/02/29", "10"},
         {ok("PR Starttime", "2020/02/29 10:00:00")},
         Json(),
         1},
        {{"patrolread", "delay=0"}, {ok("PR delay", "0 hours")}, Json(), 1},
        {{"patrolread", "delay=65536"},
         Json(),
         {refused("PR delay", "Invalid value provided! Valid range is from 0 to 65535")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, c.args);
        // A null list of failures means success, so the exit code needs no field of its own.
        EXPECT_EQ(r.exitCode, c.failed.is_null() ? 0 : 255);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_EQ(calls(k, kPrWrite).size(), c.writes);
    }
    // What the write carried, as the controller keeps it.
    Kelvane k;
    writeWorld(k, controller());
    // Two options in one command give two writes, in the order typed, so the second one carries
    // the delay.
    runSet(k, {"patrolread", "starttime=2020/02/29", "10", "delay=0"});
    auto writes = calls(k, kPrWrite);
    ASSERT_EQ(writes.size(), 2u);
    // A delay of 0 is shown as "0 hours" but sent as all ones, and the controller keeps
    // 0xFFFFFFFF.
    EXPECT_EQ(sent(writes[1], 0xC8, 4), "ff ff ff ff");
    EXPECT_EQ(world(k)["patrolRead"]["nextStart"], 636285600); // 2020-02-29 10:00 UTC since 2000
    EXPECT_EQ(world(k)["patrolRead"]["execDelay"], 0xFFFFFFFFu);
}

TEST(CtrlSet2Run, ExclusionListsTakeEachDriveOnceInEitherLayout) {
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "long");
        Json ctrl = controller();
        // This capability is what switches the write from the long record to the compact one.
        if (compact)
            ctrl["info"]["flags"].push_back("adapterOperations3.supportExtendedLd");
        Kelvane k;
        writeWorld(k, ctrl);
        // Drive 1 is typed twice and 7 does not exist. The repeat is dropped without a message, 7
        // gets a failure row, and the two good drives still go out in one write with a count of 2.
        SetReply r = runSet(k, {"patrolread", "excludevd=1,1,0,7"});
        EXPECT_EQ(r.failed, Json::array({refused("PR ExcludeVD(7)", "Invalid Vd Number")}));
        EXPECT_EQ(r.rows, Json::array({ok("PR ExcludeVD", "Success")}));
        auto writes = calls(k, kPrWrite);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0]["length"], compact ? 120 : 208);
        EXPECT_EQ(sent(writes[0], 3, 1), "02"); // the count
        // The long layout keeps the order typed; the map of the compact one is by id.
        EXPECT_EQ(world(k)["patrolRead"]["excluded"], compact ? Json::array({0, 1}) : Json::array({1, 0}));
    }
}

TEST(CtrlSet2Run, ConsistencyCheckModeStartTimeAndExclusions) {
    {
        Kelvane k;
        writeWorld(k, controller());
        // The schedule starts in mode 0, so turning it on without a start time is refused before a
        // write.
        SetReply r = runSet(k, {"cc=seq"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.failed, Json::array({refused("CC Mode", "Set start time while enabling CC")}));
        EXPECT_TRUE(calls(k, kCcWrite).empty());
    }
    {
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"cc=seq", "starttime=2019/05/01", "12"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.rows, Json::array({ok("CC Mode", "SEQ"), ok("CC Starttime", "2019/05/01 12:00:00")}));
        EXPECT_EQ(world(k)["ccSchedule"]["mode"], 1);
        // 7060 days from the start of 2000 to 1 May 2019, times 86400, plus 43200 seconds for
        // 12:00.
        EXPECT_EQ(world(k)["ccSchedule"]["nextStart"], 610027200);
    }
    {
        // Disabled: one row for the four parts of a start time, one per delay.
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"cc=off", "starttime=2019/05/01", "12", "delay=3"});
        EXPECT_EQ(r.rows, Json::array({ok("CC Mode", "OFF")}));
        EXPECT_EQ(r.failed, Json::array({refused("CC Starttime", "CC Schedule mode Disabled"),
                                         refused("CC delay", "CC Schedule mode Disabled")}));
    }
    {
        Json ctrl = controller();
        // The schedule is already on, so the change to concurrent mode needs no start time, unlike
        // the first block.
        ctrl["ccSchedule"]["mode"] = 1;
        Kelvane k;
        writeWorld(k, ctrl);
        SetReply r = runSet(k, {"cc=conc", "excludevd=0,1"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.rows, Json::array({ok("CC Mode", "CONC"), ok("CC ExcludeVD(0)", "Success"),
                                       ok("CC ExcludeVD(1)", "Success")}));
        auto writes = calls(k, kCcWrite);
        // One write for the mode and one per excluded drive, where the patrol read puts its whole
        // list into a single write.
        ASSERT_EQ(writes.size(), 3u);
        // Each write repeats the list built so far: a count byte, then two bytes per drive with
        // the low byte first. The first list is count 1 with drive 0, the second is count 2 with
        // drives 0 and 1.
        EXPECT_EQ(sent(writes[1], 3, 3), "01 00 00");
        EXPECT_EQ(sent(writes[2], 3, 5), "02 00 00 01 00");
        EXPECT_EQ(world(k)["ccSchedule"]["mode"], 2);
        EXPECT_EQ(world(k)["ccSchedule"]["excluded"], Json::array({0, 1}));
    }
}

TEST(CtrlSet2Run, TheClockIsSentOnlyWithEveryFieldInRange) {
    {
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"time=20190405", "10:20:30"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.rows, Json::array({ok("Time", "2019/04/05 10:20:30")}));
        auto sets = calls(k, kTimeSet);
        ASSERT_EQ(sets.size(), 1u);
        // The year takes two bytes, low byte first: 0x07e3 is 2019. Month 4, day 5, hour 10 (0a),
        // minute 20 (14) and second 30 (1e) follow, then a zero byte.
        EXPECT_EQ(sets[0]["in"], "e3 07 04 05 0a 14 1e 00");
        // The same moment in seconds since 2000: 7034 days times 86400, plus 37230 for 10:20:30.
        EXPECT_EQ(world(k)["info"]["currentFwTime"], 607774830);
    }
    // One field is out of range per case: year, month 13, day 0, hour 24 and hour 300. The year
    // has a message of its own and leaves two failure rows, the others leave one.
    struct Case {
        const char* date;
        const char* time;
        Json failed;
    } refusedCases[] = {
        {"time=19991231",
         "23:59:59",
         {refused("Time", "Year should be greater than or equal to 2000"),
          refused("Time", "CTRL_TIME_SET failed")}},
        {"time=20191305", "10:20:30", {refused("Time", "Invalid Time")}},
        {"time=20190400", "10:20:30", {refused("Time", "Invalid Time")}},
        {"time=20190405", "24:00:00", {refused("Time", "Invalid Time")}},
        {"time=20190405", "300:00:00", {refused("Time", "Invalid Time")}},
    };
    for (const Case& c : refusedCases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {c.date, c.time, "rebuildrate=40"});
        // The rebuild rate set afterwards succeeds, but it does not clear the failure of the
        // clock.
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.failed, c.failed);
        // The option after the four parts still runs.
        EXPECT_EQ(r.rows, Json::array({ok("Rebuildrate", "40%")}));
        EXPECT_TRUE(calls(k, kTimeSet).empty());
    }
}

TEST(CtrlSet2Run, PersonalityIsSentOnlyForAnOfferedOneThatTheOemTakes) {
    // The answer is the status the simulated controller gives to the set. 116 counts as success
    // with a reboot note and exit code 0, while 118 is a failure that becomes both the exit code
    // and the code in the row.
    struct Case {
        const char* name;
        int oem;
        uint64_t answer;
        std::vector<std::string> args;
        int exitCode;
        const char* description;
        Json rows, failed;
        const char* sentCode; // mailbox word 0 of the set; null: nothing sent
    } cases[] = {
        {"ehba needs OEM 2", 1, 0, {"personality=ehba"}, 255, "Invalid input", Json(), Json(), nullptr},
        {"jbod refused on OEM 2", 2, 0, {"personality=jbod"}, 255, "Invalid input", Json(), Json(), nullptr},
        {"not offered", 1, 0, {"personality=hba"}, 255, "Invalid input", Json(), Json(), nullptr},
        {"ehba on OEM 2",
         2,
         0,
         {"personality=ehba"},
         0,
         nullptr,
         {ok("Set Personality", "EHBA")},
         Json(),
         "8"},
        {"reboot",
         1,
         116,
         {"personality=hba"},
         0,
         nullptr,
         {ok("Set Personality", "HBA (Reboot the system for the change to take effect.)")},
         Json(),
         "2"},
        {"not now",
         1,
         118,
         {"personality=raid"},
         118,
         nullptr,
         Json(),
         {refused("Set Personality", "RAID (The requested operation is not possible at this time.)", 118)},
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json ctrl = controller();
        ctrl["oem"]["oemId"] = c.oem;
        ctrl["settings"]["personality"]["setAnswer"] = c.answer;
        ctrl["settings"]["personality"]["changes"] = offered({1, 2, 8});
        // The case is recognised by its name, so a new name must be changed here too. Without code
        // 2 in the list, hba has nothing to match and is refused before a call.
        if (std::string(c.name) == "not offered")
            ctrl["settings"]["personality"]["changes"] = offered({1, 8});
        Kelvane k;
        writeWorld(k, ctrl);
        SetReply r = runSet(k, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.description) {
            EXPECT_EQ(r.status["Description"], c.description);
        }
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.failed, c.failed);
        auto sets = calls(k, kPersonalitySet);
        // Asserted before the mailbox is read, so a missing call stops the test instead of
        // indexing an empty list.
        ASSERT_EQ(sets.size(), c.sentCode ? 1u : 0u);
        if (c.sentCode) {
            // The number is compared as text because the expected code is a string, whose null
            // stands for nothing sent.
            EXPECT_EQ(sets[0]["mbox"][0].dump(), c.sentCode);
        }
        // The personality has its own call and must not cause a write of the controller
        // properties.
        EXPECT_TRUE(calls(k, kPropWrite).empty());
    }
    Json ctrl = controller();
    // The personality list still offers raid; the missing capability alone must stop the command.
    ctrl["info"]["adapterOperations3.supportPersonalityChange"] = 0;
    Kelvane k;
    writeWorld(k, ctrl);
    SetReply r = runSet(k, {"personality=raid"});
    EXPECT_EQ(r.failed,
              Json::array({refused("Set Personality", "Controller does not support setting personality")}));
    EXPECT_TRUE(calls(k, kPersonalitySet).empty());
}

TEST(CtrlSet2Run, FirmwareDebugRecordAndRefusals) {
    {
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"debug", "type=10", "option=1", "level=0x1F"});
        EXPECT_EQ(r.rows, Json::array({ok("FW Debug Option", "SET")}));
        auto sets = calls(k, kDebugSet);
        ASSERT_EQ(sets.size(), 1u);
        // Byte 4 holds type 10 (0a) and byte 8 the level 0x1f. The loop fills up to 80 bytes with
        // zeros, and the whole record is compared so that a stray byte anywhere in it shows.
        std::string record = "00 00 00 00 0a 00 01 01 1f 00 00 00 00 00 00 00";
        for (int i = 16; i < 80; ++i)
            record += " 00";
        EXPECT_EQ(sets[0]["in"], record);
    }
    {
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"debug", "reset", "all"});
        EXPECT_EQ(r.rows, Json::array({ok("FW Debug Option", "RESET")}));
        auto sets = calls(k, kDebugSet);
        ASSERT_EQ(sets.size(), 1u);
        // With reset, the type and level bytes are zero and byte 6 holds 03 where option=1 gave
        // 01. The first four bytes are left out of this comparison.
        EXPECT_EQ(sent(sets[0], 4, 12), "00 00 03 01 00 00 00 00 00 00 00 00");
    }
    // A null description stands for the general parameter failure in Detailed Status. Text that is
    // no number, such as 0x1G, is reported in the description of the command instead.
    struct Case {
        std::vector<std::string> args;
        const char* description;
    } refusals[] = {
        {{"debug", "type=129", "option=1"}, nullptr},
        {{"debug", "type=10", "option=3"}, nullptr},
        {{"debug", "type=10", "option=2", "level=1"}, nullptr},
        {{"debug", "type=10", "option=1", "level=0x1G"}, "Given String is not a valid number!"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, c.args);
        EXPECT_EQ(r.status["Status"], "Failure");
        if (c.description)
            EXPECT_EQ(r.status["Description"], c.description);
        else
            EXPECT_EQ(r.failed,
                      Json::array(
                          {{{"Ctrl", 0}, {"Status", "Failed"}, {"Description", "Invalid Input Parameter"}}}));
        EXPECT_TRUE(calls(k, kDebugSet).empty());
    }
}

TEST(CtrlSet2Run, LinkConfigurationIdAndConnectors) {
    {
        Kelvane k;
        writeWorld(k, controller());
        // The world offers configurations 1 and 2, so 9 must be turned down before a call.
        SetReply r = runSet(k, {"linkconfig", "configid=9"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "Invalid config index");
        EXPECT_TRUE(calls(k, kLinkSet).empty());
    }
    {
        // One switch: no switch is named; the reboot answer does not clear an earlier failure.
        Kelvane k;
        writeWorld(k, controller());
        SetReply r = runSet(k, {"rebuildrate=101", "linkconfig", "configid=1"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "System reboot required");
        EXPECT_EQ(r.failed, Json::array({refused("Rebuildrate", "range 0<=val<=100")}));
        auto sets = calls(k, kLinkSet);
        ASSERT_EQ(sets.size(), 1u);
        // The configuration sits above the low byte and the switch in it: 0x1FF is configuration 1
        // with FF for no named switch.
        EXPECT_EQ(sets[0]["mbox"][0], 0x1FF);
        EXPECT_EQ(world(k)["linkConfig"]["pending"], Json::array({1}));
    }
    {
        // Two switches, connectors on lanes 0-7 and 8-15.
        Json ctrl = controller();
        ctrl["linkConfig"]["type"] = 2;
        Json lanes = Json::array();
        // Eight lanes go to each connector and four to each port, so lane 9 is on connector 1,
        // port 2.
        for (int lane = 0; lane < 16; ++lane)
            lanes.push_back({{"connector", lane < 8 ? 0 : 1}, {"port", lane / 4}, {"valid", true}});
        ctrl["lanes"] = lanes;
        Kelvane k;
        writeWorld(k, ctrl);
        SetReply r = runSet(k, {"linkconfig", "conname=C0,C1", "configid=2"});
        EXPECT_EQ(r.failed, Json::array({{{"Ctrl", 0},
                                          {"Status", "Failed"},
                                          {"ConnName", "C0'C1"},
                                          {"LinkCfgId", 2},
                                          {"ErrMsg", "Invalid connector index specified"},
                                          {"ErrCd", 255}}}));
        EXPECT_TRUE(calls(k, kLinkSet).empty());
        // The same world is used again after the refusal, which shows that the refused command
        // left nothing behind. Typed names are joined with an apostrophe in the reply.
        r = runSet(k, {"linkconfig", "conname=C1,C9", "configid=2"});
        EXPECT_EQ(r.rows,
                  Json::array({{{"Ctrl", 0},
                                {"Status", "Success"},
                                {"ConnName", "C1'C9"},
                                {"LinkCfgId", 2},
                                {"Description", "Status ok and reboot is required to take effect"}}}));
        auto sets = calls(k, kLinkSet);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0]["mbox"][0], 0x201); // switch 1, configuration 2
    }
}

// The link configuration's numbers may be written in any form a number of the
// world takes (here "0x" and decimal text): the controller answers as with
// JSON numbers, where the text once ended the run with an internal error.
TEST(CtrlSet2Run, LinkConfigurationNumbersWrittenAsText) {
    Json ctrl = controller();
    ctrl["linkConfig"]["current"] = {"0x2"};
    ctrl["linkConfig"]["pending"] = {"2"};
    ctrl["linkConfig"]["configs"][0]["widths"] = {"4", "0x4"};
    Json plain = controller();
    // The base world has no pending configuration, so it is added here as a number to match the
    // text form.
    plain["linkConfig"]["pending"] = {2};
    // Configuration 2 is already in force and pending, while 1 is a real change, so both
    // situations are compared.
    for (const char* configId : {"configid=1", "configid=2"}) {
        SCOPED_TRACE(configId);
        Kelvane text, numbers;
        writeWorld(text, ctrl);
        writeWorld(numbers, plain);
        simtest::RunResult a = text({"/c0", "show", "linkconfig", "J"});
        simtest::RunResult b = numbers({"/c0", "show", "linkconfig", "J"});
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(a.exitCode, 0);
        // The two displays must match character for character, which covers the current, pending
        // and offered configurations together.
        EXPECT_EQ(a.out, b.out);
        SetReply set = runSet(text, {"linkconfig", configId});
        SetReply expected = runSet(numbers, {"linkconfig", configId});
        EXPECT_EQ(set.exitCode, expected.exitCode);
        EXPECT_EQ(set.rows, expected.rows);
        EXPECT_EQ(set.status, expected.status);
    }
}

TEST(CtrlSet2Run, TuningBytesNotGivenStayAsTheControllerHasThem) {
    Json ctrl = controller();
    // Mode 1's pair: 48 flush lines, order value 64 (more than its scaled form holds).
    ctrl["properties"]["raw"] = Json::array({{{"offset", 50}, {"hex", "3040"}}});
    Kelvane k;
    writeWorld(k, ctrl);
    SetReply r = runSet(k, {"perfmode=1", "maxflushlines=8"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.rows, Json::array({ok("Perf Mode", "1"), ok("Max Flush Lines", "8")}));
    auto writes = calls(k, kPropWrite);
    ASSERT_EQ(writes.size(), 1u);
    // Fourteen characters are the five bytes from 47 on: the mode, then a pair of flush lines and
    // order value for mode 0 and another for mode 1. Flush lines go from 48 to 8, while the order
    // value that was not typed stays 0x40.
    EXPECT_EQ(writes[0]["data"].get<std::string>().substr(3 * 47, 14), "01 00 00 08 40");
    r = runSet(k, {"perfmode=0", "maxflushlines=8", "numiostoorder=20"});
    EXPECT_EQ(r.rows, Json::array({ok("Perf Mode", "0"), ok("Max Flush Lines", "8"),
                                   ok("Number of Order IOs", "20")}));
    writes = calls(k, kPropWrite); // the journal of this run
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["data"].get<std::string>().substr(3 * 47, 14), "00 08 02 08 40");
}

TEST(CtrlSet2Run, AutomaticConfigurationWritesNothingAfterAFailedRead) {
    // The faults pick different reads of the same opcode: one matches mailbox word 0, the other
    // the value 2 in word 1. Either failure must end the command with status 3 and no write.
    struct Case {
        const char* name;
        Json faults;
        std::vector<std::string> args;
        Json failed;
    } cases[] = {
        {"first read",
         Json::array({{{"opcode", kAutoParams}, {"mbox0", 0}, {"status", 3}}}),
         {"autoconfig=r0"},
         {refused("AutoConfig", "invalid arguments ", 3)}},
        {"read of the new mode",
         Json::array({{{"opcode", kAutoParams}, {"mbox1", 2}, {"status", 3}}}),
         {"autoconfig=r0"},
         {refused("AutoConfig", "invalid arguments ", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        writeWorld(k, controller(), c.faults);
        SetReply r = runSet(k, c.args);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.failed, c.failed);
        // Reads and writes share this opcode, so the first mailbox word has to tell them apart.
        for (const Json& line : calls(k, kAutoParams))
            EXPECT_FALSE(line["mbox"][0] == 1 || line["mbox"][0] == 2) << line.dump(); // a write
    }
    // Properties staged beside it are written, not dropped.
    Kelvane k;
    writeWorld(k, controller());
    SetReply r = runSet(k, {"rebuildrate=40", "autoconfig=r0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.rows, Json::array({ok("Rebuildrate", "40%"), ok("AutoConfig", "R0")}));
    EXPECT_EQ(world(k)["properties"]["rebuildRate"], 40);
    // The 02 in byte 6 is the new mode, the same value the second fault above looks for.
    EXPECT_EQ(world(k)["config"]["autoParams"]["current"], "00 00 00 00 00 00 02 00 00 00 00 00 00 00 00 00");
}

TEST(CtrlSet2Run, PowerSavingWindowAndSpinUpDelay) {
    Kelvane k;
    writeWorld(k, controller());
    // 300 does not fit the range up to 255, so the command must fail without writing the
    // properties.
    SetReply r = runSet(k, {"vq", "spinupencdelay=300"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.failed, Json::array({refused("SpnUpEncDly", "spinUpEncDelay value range is from 0 to 255")}));
    EXPECT_TRUE(calls(k, kPropWrite).empty());
    r = runSet(k, {"vq", "disableldps=22:30", "interval=6", "spinupencdelay=12"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.rows,
              Json::array({ok("DisableLdPS hh:mm", "22 hours and 30 minutes"), ok("SpnUpEncDly", "12")}));
    auto writes = calls(k, kPropWrite);
    // The window, the interval and the delay go out together in one write of the properties.
    ASSERT_EQ(writes.size(), 1u);
    // Byte 41 is the interval 6. The next two, low byte first, are 0x0546 = 1350, the minutes in
    // 22 hours and 30 minutes. Byte 45 is the delay 12 (0c).
    EXPECT_EQ(writes[0]["data"].get<std::string>().substr(3 * 41, 14), "06 46 05 00 0c");
}

} // namespace
