// Controller maintenance through the binary: patrol read, cache flush, restart
// and shutdown, the terminal log, PHYs and link speed, connector mode and the
// drive-security key, with the bytes sent checked in the journal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// One RAID controller with the given members (a JSON object's inside).
std::string world(const std::string& members, const std::string& faults = "[]") {
    // The comma is added only with members to follow, so an empty text still gives valid JSON:
    // world("") yields one controller {"id": 0} and an empty fault list. Callers pass members
    // without a leading comma and the faults as a whole JSON array.
    return R"({"format": 1, "controllers": [{"id": 0)" + (members.empty() ? "" : ", " + members) +
           R"(}], "faults": )" + faults + "}";
}

// The reply of one controller, without the version and system lines.
Json reply(const simtest::RunResult& r, size_t controller = 0) {
    // With exceptions turned off, a parse error gives a discarded value. It is reported with the
    // output, and an empty object is returned so that the caller's checks fail one by one instead
    // of the test ending in an exception.
    Json doc = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.out;
    if (doc.is_discarded())
        return Json::object();
    Json answer = doc["Controllers"][controller];
    // These two members depend on the build and the machine, so they are removed before whole
    // blocks are compared. The JSON type keeps members in order, and its equality compares that
    // order too: an expected block has to list its members as the program prints them.
    answer["Command Status"].erase("CLI Version");
    answer["Command Status"].erase("Operating system");
    return answer;
}

// Writes the world, runs the arguments, checks the exit code: the reply.
Json runCase(Kelvane& k, const std::string& worldText, const std::vector<std::string>& args, int exitCode) {
    // The world has to be written before the run, which reads it. The runner belongs to the
    // caller, who can then look at its journal or at the changed world after this returns. A wrong
    // exit code does not stop the test, so the reply is still checked.
    k.writeWorld(worldText);
    auto r = k(args);
    EXPECT_EQ(r.exitCode, exitCode) << r.out;
    return reply(r);
}

// The mailbox words of every journal line of one opcode.
std::vector<Json> mailboxes(const Kelvane& k, const std::string& opcode) {
    // The list follows the journal, so its length gives the number of commands sent and its order
    // the order of sending. An opcode that was not sent gives an empty list.
    std::vector<Json> out;
    for (const Json& line : k.dcmds(opcode))
        out.push_back(line["mbox"]);
    return out;
}

// The rows separate three outcomes: refused before a command goes out (sent is 0), sent and
// refused by the controller, and sent and done. The exit code does not follow the "Status" text:
// stopping an idle patrol read is a "Failure" with exit code 0.
TEST(Maint1Run, PatrolReadRowsAndCommandsSent) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string world;
        int exitCode;
        const char* status;
        // Null demands that the member be absent from the reply; it does not skip the check. The
        // same holds for data below.
        const char* detailed; // "Detailed Status", or null
        const char* data;     // "Response Data", or null
        const char* opcode;   // the command that must (or, with sent 0, must not) go out
        size_t sent;
    };
    // Pause and resume depend on this controller flag. Without it neither is sent, but they answer
    // differently: pause with an error row and exit code 255, resume with an empty method name and
    // exit code 0.
    const char* kCanPause = R"("info": {"flags": ["adapterOperations2.supportSuspendResumeBgOps"]})";
    // Status 300 shows how a large status reaches the two places: the row gives "ErrCd" 300 in
    // full, while the process exit code keeps the low 8 bits, 300 - 256 = 44. Status 3 fits and
    // appears as 3 in both.
    const Case cases[] = {
        {"stop while idle",
         {"/c0", "stop", "patrolread", "J"},
         world(R"("patrolRead": {"state": 0})"),
         0,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Stop PatrolRead", "Result": "Patrol Read not in progress"}])",
         nullptr,
         "0x01070500",
         0},
        {"stop while running",
         {"/c0", "stop", "pr", "J"},
         world(R"("patrolRead": {"state": 2})"),
         0,
         "Success",
         nullptr,
         R"({"Controller Properties": [{"Ctrl": 0, "Method": "Stop PatrolRead", "Result": "Success"}]})",
         "0x01070500",
         1},
        // A state that cannot be read counts as a run: the stop is sent (and
        // refused, nothing running).
        {"stop, state unreadable",
         {"/c0", "stop", "patrolread", "J"},
         world(R"("patrolRead": {"state": 0})", R"([{"opcode": "0x01070100", "status": 3}])"),
         3,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Stop PatrolRead", "Result": "-", "ErrMsg": "stopPr failed", "ErrCd": 3}])",
         nullptr,
         "0x01070500",
         1},
        {"start",
         {"/c0", "start", "pr", "J"},
         world(R"("patrolRead": {"state": 0})"),
         0,
         "Success",
         nullptr,
         R"({"Controller Properties": [{"Ctrl": 0, "Method": "Start PatrolRead", "Result": "Success"}]})",
         "0x01070400",
         1},
        {"start refused, status with a text",
         {"/c0", "start", "patrolread", "J"},
         world(R"("patrolRead": {"state": 0, "mode": 2})"),
         3,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Start PatrolRead", "Result": "-", "ErrMsg": "invalid arguments ", "ErrCd": 3}])",
         nullptr,
         "0x01070400",
         1},
        {"start refused, status without a text",
         {"/c0", "start", "patrolread", "J"},
         world("", R"([{"opcode": "0x01070400", "status": 300}])"),
         44,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Start PatrolRead", "Result": "-", "ErrMsg": "startPr failed", "ErrCd": 300}])",
         nullptr,
         "0x01070400",
         1},
        {"pause not supported",
         {"/c0", "pause", "patrolread", "J"},
         world(R"("patrolRead": {"state": 2})"),
         255,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Pause PatrolRead", "Result": "-", "ErrMsg": "Not Supported", "ErrCd": 255}])",
         nullptr,
         "0x01070600",
         0},
        {"resume not supported",
         {"/c0", "resume", "patrolread", "J"},
         world(R"("patrolRead": {"state": 3})"),
         0,
         "Failure",
         R"([{"Ctrl": 0, "Method": "", "Result": "Not Supported"}])",
         nullptr,
         "0x01070600",
         0},
        {"pause",
         {"/c0", "pause", "patrolread", "J"},
         world(std::string(kCanPause) + R"(, "patrolRead": {"state": 2})"),
         0,
         "Success",
         nullptr,
         R"({"Controller Properties": [{"Ctrl": 0, "Method": "Pause PatrolRead", "Result": "Success"}]})",
         "0x01070600",
         1},
        {"resume refused",
         {"/c0", "resume", "patrolread", "J"},
         world(std::string(kCanPause) + R"(, "patrolRead": {"state": 2})"),
         3,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Resume PatrolRead", "Result": "-", "ErrMsg": "resumePr failed", "ErrCd": 3}])",
         nullptr,
         "0x01070600",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer = runCase(k, c.world, c.args, c.exitCode);
        Json status = answer["Command Status"];
        EXPECT_EQ(status["Status"], c.status);
        // Patrol read commands leave the description at "None" on success and failure alike; the
        // outcome stands in the rows.
        EXPECT_EQ(status["Description"], "None");
        if (c.detailed)
            EXPECT_EQ(status["Detailed Status"], Json::parse(c.detailed));
        else
            EXPECT_FALSE(status.contains("Detailed Status"));
        if (c.data)
            EXPECT_EQ(answer["Response Data"], Json::parse(c.data));
        else
            EXPECT_FALSE(answer.contains("Response Data"));
        // The journal count is what tells a refusal by the program from one by the controller, as
        // both give a "Failure" reply. For the rows with an unreadable state or a refused start it
        // also shows that the command is sent once and not repeated.
        EXPECT_EQ(k.dcmds(c.opcode).size(), c.sent);
    }
}

// Restart and shutdown share one opcode, and so do the three kinds of flush, so the opcode alone
// does not show that the right command went out. The mailbox words do: 256 for restart against 1
// for shutdown, and 3, 4 and 260 for plain flush, force flush and its stop, where 260 is 256 + 4.
TEST(Maint1Run, FlushRestartAndShutdown) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string faults;
        int exitCode;
        // The whole status block is compared, so an additional or absent member fails the row, for
        // instance a "Detailed Status" on a successful flush.
        Json status;
        const char* opcode;
        Json mbox;
    };
    const Case cases[] = {
        {"flush",
         {"/c0", "flush", "J"},
         "[]",
         0,
         Json::parse(R"({"Controller": 0, "Status": "Success",
                         "Description": "Controller and/or disk caches flushed successfully."})"),
         "0x01101000",
         Json::parse("[3, 0, 0]")},
        {"force flush while one runs",
         {"/c0", "flush", "cindrel", "J"},
         R"([{"opcode": "0x01101000", "status": 115}])",
         115,
         Json::parse(R"({"Controller": 0, "Status": "Failure", "Description": "Force flush already running",
            "Detailed Status": [{"Ctrl": 0, "Status": "Failed", "Ctrl_Oper": "Ombrelcache Force Flush",
                                 "ErrCd": 115}]})"),
         "0x01101000",
         Json::parse("[4, 0, 0]")},
        // The plain flush refused with the same status has no description of its own.
        {"plain flush refused with 115",
         {"/c0", "flush", "J"},
         R"([{"opcode": "0x01101000", "status": 115}])",
         115,
         Json::parse(R"({"Controller": 0, "Status": "Failure", "Description": "None",
            "Detailed Status": [{"Ctrl": 0, "Status": "Failed", "Ctrl_Oper": "Cache Flush", "ErrCd": 115}]})"),
         "0x01101000",
         Json::parse("[3, 0, 0]")},
        {"stop force flush",
         {"/c0", "stop", "flush", "cindrel", "J"},
         "[]",
         0,
         Json::parse(
             R"({"Controller": 0, "Status": "Success", "Description": "Stop Force Flush successfull."})"),
         "0x01101000",
         Json::parse("[260, 0, 0]")},
        {"restart",
         {"/c0", "restart", "J"},
         "[]",
         0,
         Json::parse(R"({"Controller": 0, "Status": "Success",
            "Description": "Adapter Restart in progress wait for few moments",
            "Detailed Status": [{"Ctrl": 0, "Property": "Adapter Restart", "Value": 0}]})"),
         "0x01050000",
         Json::parse("[256, 0, 0]")},
        {"shutdown",
         {"/c0", "shutdown", "J"},
         "[]",
         0,
         Json::parse(R"({"Controller": 0, "Status": "Success", "Description": "Adapter ShutDown Success",
            "Detailed Status": [{"Ctrl": 0, "Property": "Adapter ShutDown", "Value": 0}]})"),
         "0x01050000",
         Json::parse("[1, 0, 0]")},
        {"restart refused",
         {"/c0", "restart", "J"},
         R"([{"opcode": "0x01050000", "status": 3}])",
         3,
         Json::parse(R"({"Controller": 0, "Status": "Failure", "Description": "None",
            "Detailed Status": [{"Ctrl": 0, "Status": "Failed", "Ctrl_Oper": "Restart", "ErrCd": 3}]})"),
         "0x01050000",
         Json::parse("[256, 0, 0]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer = runCase(k, world("", c.faults), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"], c.status);
        EXPECT_FALSE(answer.contains("Response Data"));
        // A list of one element checks two things at once: the mailbox words, and that exactly one
        // such command was sent. This holds for the refused rows too, so a refusal is not followed
        // by a second try.
        EXPECT_EQ(mailboxes(k, c.opcode), std::vector<Json>{c.mbox});
    }
}

TEST(Maint1Run, ShowFlushCountersUnderFlashStatus) {
    Kelvane k;
    k.writeWorld(world(R"("cache": {"forceFlushCount": 7, "dirtyWindows": 12})"));
    auto r = k({"/c0", "show", "flush", "cindrel", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The reply is read afresh from the same output for both checks; the binary runs once. The
    // counters 7 and 12 come from the world's cache members and have to appear under the names of
    // the reply.
    EXPECT_EQ(reply(r)["Command Status"]["Description"], "Show Cindrel Force Flush Successfull.");
    EXPECT_EQ(reply(r)["Response Data"],
              Json::parse(R"({"FLASH STATUS": [{"ForceFlushCount": 7, "CurrentDirtyWindows": 12}]})"));
}

// A log of 2,500 bytes: 1,016 text bytes a piece.
std::string longLog() {
    // Each line is 43 bytes, so the loop stops after 59 lines with 2,537 bytes. Cutting to 2,499
    // and adding a newline gives exactly 2,500 with a final line break. Numbering from 10000 keeps
    // the lines equally long yet distinct, so a piece lost, repeated or out of order changes the
    // text.
    std::string log;
    for (int i = 0; log.size() < 2500; ++i)
        log += "T" + std::to_string(10000 + i) + ": line of the simulated terminal log\n";
    return log.substr(0, 2499) + "\n";
}

TEST(Maint1Run, TermLogContentsInPieces) {
    const std::string log = longLog();
    Kelvane k;
    // Dumping the log as a JSON string escapes its newlines, which could not stand raw inside the
    // world's JSON.
    k.writeWorld(world("\"termLog\": " + Json(log).dump()));
    auto r = k({"/c0", "show", "termlog", "type=contents"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<Json> offsets;
    for (const Json& mbox : mailboxes(k, "0x01090200"))
        offsets.push_back(mbox[0]);
    // Word 0 of the mailbox is the offset of the read. The 2,500 bytes take two full pieces of
    // 1,016 and a last one of 468, since 2,032 + 468 = 2,500. The exact list also rules out a
    // further read after the end.
    EXPECT_EQ(offsets, (std::vector<Json>{0, 1016, 2032}));
    // The log has to come out unbroken across the piece boundaries, right after its heading and
    // followed by one more newline.
    const std::string text = "Firmware Term Log Information on controller 0:\n" + log + "\n";
    EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Detailed Status"), std::string::npos);
}

TEST(Maint1Run, TermLogFirstReadFails) {
    Kelvane k;
    k.writeWorld(world(R"("termLog": "text")", R"([{"opcode": "0x01090200", "status": 3}])"));
    // The upper-case value shows that the type is accepted in any case here, as "contents" is
    // above. The heading is printed although the first read fails, and the error line takes the
    // place of the log.
    auto r = k({"/c0", "show", "termlog", "type=CONTENTS"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("Firmware Term Log Information on controller 0:\n"
                         "Error reading firmware term log data.\n\n"),
              std::string::npos)
        << r.out;
}

// Status 116 is the special case: the reply still says "Success" and the row stays under
// "Controller Properties", but its result is "-", the text moves to "ErrMsg", and the process
// exits with 116. Status 3, in contrast, makes the reply a "Failure" with its row under "Detailed
// Status".
TEST(Maint1Run, TermLogSettingRows) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string members;
        std::string faults;
        int exitCode;
        const char* status;
        const char* rows; // under "Controller Properties" on success, else "Detailed Status"
        const char* opcode;
    };
    const Case cases[] = {
        {"on",
         {"/c0", "set", "termlog=on", "J"},
         "",
         "[]",
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "Set", "Result": "Battery, set to ON for TTY history"}])",
         "0x010A0300"},
        {"off in any case",
         {"/c0", "set", "termlog=Off", "J"},
         "",
         "[]",
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "Set", "Result": "Battery, set to OFF for TTY history"}])",
         "0x010A0200"},
        {"off this boot, reboot required",
         {"/c0", "set", "termlog=offthisboot", "J"},
         R"("termLogRebootRequired": true)",
         "[]",
         116,
         "Success",
         R"([{"Ctrl": 0, "Method": "Set", "Result": "-",
              "ErrMsg": "Battery, Set to temporarily off for this boot, Reboot required", "ErrCd": 116}])",
         "0x010A0400"},
        {"show the setting",
         {"/c0", "show", "termlog", "type=config", "J"},
         R"("termLogSetting": 2)",
         "[]",
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "Show Config", "Result": "temporarily off for this boot"}])",
         "0x010A0100"},
        {"an unknown setting",
         {"/c0", "show", "termlog", "type=config", "J"},
         R"("termLogSetting": 7)",
         "[]",
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "Show Config", "Result": "Unknown"}])",
         "0x010A0100"},
        {"delete",
         {"/c0", "delete", "termlog", "J"},
         R"("termLog": "abc")",
         "[]",
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "Delete", "Result": "Termlog deleted"}])",
         "0x01090100"},
        {"delete answered 116",
         {"/c0", "delete", "termlog", "J"},
         "",
         R"([{"opcode": "0x01090100", "status": 116}])",
         116,
         "Success",
         R"([{"Ctrl": 0, "Method": "Delete", "Result": "-", "ErrMsg": "Termlog deleted", "ErrCd": 116}])",
         "0x01090100"},
        {"set refused",
         {"/c0", "set", "termlog=on", "J"},
         "",
         R"([{"opcode": "0x010A0300", "status": 3}])",
         3,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Set", "Result": "-", "ErrMsg": "invalid arguments ", "ErrCd": 3}])",
         "0x010A0300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer = runCase(k, world(c.members, c.faults), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"]["Status"], c.status);
        // The status is a C string, so it is turned into a std::string first; comparing the
        // pointers would not compare the texts.
        if (std::string(c.status) == "Success")
            EXPECT_EQ(answer["Response Data"]["Controller Properties"], Json::parse(c.rows));
        else
            EXPECT_EQ(answer["Command Status"]["Detailed Status"], Json::parse(c.rows));
        // One command per row, also when it is refused or answered with 116. Each setting has its
        // own opcode, so this also proves that "on", "off" and "offthisboot" were not mixed up.
        EXPECT_EQ(k.dcmds(c.opcode).size(), 1u);
    }
    // The rows above check replies and commands; this run checks the effect. It deletes the log in
    // text mode and reads the world back, where the log has to be empty.
    Kelvane k;
    k.writeWorld(world(R"("termLog": "abc")"));
    k({"/c0", "delete", "termlog"});
    EXPECT_EQ(k.worldJson()["controllers"][0]["termLog"], "");
}

// Four PHYs: an end device at 6 Gb/s, an SSP-less port, a disabled PHY and
// one that is not in range.
const char* kPhys = R"("sas": {"phys": [
    {"sasAddress": "0x5001D4B0C1E2F300", "connector": 0, "port": 5, "portValid": true, "linkSpeed": 4,
     "attachedType": 1, "attachedPhy": 3, "errors": {"invalidDword": 1, "runningDisparity": 2,
     "lossDwordSync": 3, "phyResetProblem": 4}},
    {"sasAddress": 0, "connector": 0, "port": 63, "portValid": false, "linkSpeed": 0},
    {"sasAddress": "0x00000000000000AB", "connector": 255, "port": 0, "portValid": true, "linkSpeed": 2},
    {"sasAddress": "0x5001D4B0C1E2F303", "connector": 1, "port": 1, "portValid": true, "linkSpeed": 5}]})";

TEST(Maint1Run, PhyTableAndErrorCounters) {
    Kelvane k;
    k.writeWorld(world(kPhys));
    auto r = k({"/c0/pall", "show", "all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json data = reply(r)["Response Data"];
    // Several names and values here end in a space, such as "Device_Type " and "6.0Gb/s ". They
    // are compared exactly and have to keep it.
    EXPECT_EQ(data["PhyInfo"], Json::parse(R"([
      {"PhyNo": 0, "SAS_Addr": "0x5001D4B0C1E2F300", "Phy_Identifier": 3, "Link_Speed": "6.0Gb/s ",
       "Device_Type ": "End Device", "Port": 5, "Port_valid": 1, "Description": "-"},
      {"PhyNo": 1, "SAS_Addr": "0x0000000000000000", "Phy_Identifier": 0, "Link_Speed": "No limit ",
       "Device_Type ": "-", "Port": 63, "Port_valid": 0, "Description": "-"},
      {"PhyNo": 2, "SAS_Addr": "0x00000000000000AB", "Phy_Identifier": 0, "Link_Speed": "3.0Gb/s ",
       "Device_Type ": "-", "Port": 0, "Port_valid": 1, "Description": "-"},
      {"PhyNo": 3, "SAS_Addr": "0x5001D4B0C1E2F303", "Phy_Identifier": 0, "Link_Speed": "Not In Range ",
       "Device_Type ": "-", "Port": 1, "Port_valid": 1, "Description": "-"}])"));
    // The disabled PHY 2 has no counter row.
    std::vector<Json> phys;
    for (const Json& row : data["Phy Error Counters"])
        phys.push_back(row["Phy_No"]);
    // Numbers are kept when a row is left out: after PHY 1 comes 3, not a renumbered 2. PHY 2,
    // with connector 255, is still listed in the table above.
    EXPECT_EQ(phys, (std::vector<Json>{0, 1, 3}));
    // The four error values of PHY 0 are all different, 1 to 4, so two counters swapped between
    // columns would be noticed.
    EXPECT_EQ(data["Phy Error Counters"][0], Json::parse(R"({"Phy_No": 0, "Invld_Dwrd_Cnt": 1,
        "Dis_Prt_Err_Cnt": 2, "Ls_Dwrd_Syn_Cnt": 3, "Phy_Rst_Prbl_Cnt": 4})"));
}

TEST(Maint1Run, PhyShowChecksAndFailures) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string faults;
        int exitCode;
        const char* description;
    };
    // PHY numbers start at 0, so with four PHYs 3 is the last and 4 is already out of range. The
    // second and third rows run the same arguments: with a working read the command is
    // unsupported, but with a failing read the read error is reported. The PHY record is therefore
    // read before the command is judged.
    const Case cases[] = {
        {"a PHY number equal to the count",
         {"/c0/p4", "show", "J"},
         "[]",
         255,
         "Either PhyNo is Invalid or Exceeded Max phys per controller"},
        {"a host-adapter form",
         {"/c0/p0", "show", "phyerrorcounters", "J"},
         "[]",
         255,
         "Un-supported command"},
        {"the record read fails first",
         {"/c0/p0", "show", "phyerrorcounters", "J"},
         R"([{"opcode": "0x07010000", "status": 3}])",
         3,
         "Failed to get phy information !!"},
        {"compare", {"/c0/p0", "compare", "linkspeed=3", "J"}, "[]", 255, "Unsupported command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer = runCase(k, world(kPhys, c.faults), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"]["Status"], "Failure");
        EXPECT_EQ(answer["Command Status"]["Description"], c.description);
        EXPECT_FALSE(answer.contains("Response Data"));
    }
}

// A record whose count names more PHYs than the answer holds: only the
// entries read are used (the adapter's own copy refuses the short record).
// A PHY list delivered short of its count (40 bytes for four PHYs) is a failed
// read: each command answers as when the read fails with the short-read status.
TEST(Maint1Run, PhyListShortOfItsCountIsAFailedRead) {
    // The two worlds differ in how the read goes wrong: one delivers 40 bytes with no error
    // status, the other answers with status 254. Both have to end in the same reply.
    const std::string short40 = world(kPhys, R"([{"opcode": "0x07010000", "shortData": 40}])");
    const std::string failed = world(kPhys, R"([{"opcode": "0x07010000", "status": 254}])");
    // The three forms matter because a short list could still hold the data of a low PHY number.
    // One PHY, a later one and the whole list have to be refused alike.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/c0/p1", "show", "J"}, std::vector<std::string>{"/c0/p2", "show", "J"},
          std::vector<std::string>{"/c0/pall", "show", "J"}}) {
        SCOPED_TRACE(args[0]);
        Kelvane shortRun;
        shortRun.writeWorld(short40);
        auto r = shortRun(args);
        Kelvane failedRun;
        failedRun.writeWorld(failed);
        auto f = failedRun(args);
        EXPECT_NE(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.exitCode, f.exitCode);
        // The outputs are compared as whole texts, so a partial table or a different message in
        // the short run fails the test. The checks around it make sure that the two runs do not
        // merely agree on a success.
        EXPECT_EQ(r.out, f.out);
        EXPECT_EQ(reply(r)["Command Status"]["Status"], "Failure");
        // The left operand guards the right one: "Response Data" is looked into only when the
        // reply has it.
        EXPECT_FALSE(reply(r).contains("Response Data") && reply(r)["Response Data"].contains("PhyInfo"));
    }
}

TEST(Maint1Run, LinkSpeedSet) {
    // The trailing comma lets this text stand directly in front of kPhys to form one list of
    // members.
    const char* kSas12g = R"("info": {"flags": ["deviceInterface.sas12g"]}, )";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string members;
        std::string faults;
        int exitCode;
        const char* status;
        const char* description;
        // The word holds the PHY number in its low byte and the speed code above it: 0x201 is code
        // 2, for 3 Gb/s, on PHY 1, and 0x803 is code 8, for 12 Gb/s, on PHY 3. An empty list means
        // that nothing may be sent.
        std::vector<Json> sent; // mailbox word 0 of each link-speed command
    };
    // The checks come before the first command. For "/c0/p0,4" PHY 0 would be valid, yet it is not
    // set because 4 is past the count. The speed is matched by value and not by spelling: "1.50"
    // passes as 1.5, while "1.55" and "2" are refused.
    const Case cases[] = {
        {"three PHYs at 3 Gb/s",
         {"/c0/p0-2", "set", "linkspeed=3", "J"},
         kPhys,
         "[]",
         0,
         "Success",
         "System reboot required",
         {0x200, 0x201, 0x202}},
        {"1.50 gives code 1",
         {"/c0/p1", "set", "linkspeed=1.50", "J"},
         kPhys,
         "[]",
         0,
         "Success",
         "System reboot required",
         {0x101}},
        {"12 Gb/s with 12G SAS",
         {"/c0/p3", "set", "linkspeed=12", "J"},
         std::string(kSas12g) + kPhys,
         "[]",
         0,
         "Success",
         "System reboot required",
         {0x803}},
        {"12 Gb/s without 12G SAS",
         {"/c0/p0", "set", "linkspeed=12", "J"},
         kPhys,
         "[]",
         255,
         "Failure",
         "Requested Phy-Link-Speed is not supported on this controller",
         {}},
        {"not one of the five",
         {"/c0/p0", "set", "linkspeed=2", "J"},
         kPhys,
         "[]",
         255,
         "Failure",
         "Phy-Link-Speed can have only 5 values(0,1.5,3,6 and 12)",
         {}},
        {"malformed",
         {"/c0/p0", "set", "linkspeed=1.55", "J"},
         kPhys,
         "[]",
         255,
         "Failure",
         "Phy-Link-Speed can have only 5 values(0,1.5,3,6 and 12)",
         {}},
        {"a PHY past the count, checked before any is set",
         {"/c0/p0,4", "set", "linkspeed=6", "J"},
         kPhys,
         "[]",
         255,
         "Failure",
         "Either PhyNo is Invalid or Exceeded Max phys per controller",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer = runCase(k, world(c.members, c.faults), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"]["Status"], c.status);
        EXPECT_EQ(answer["Command Status"]["Description"], c.description);
        std::vector<Json> sent;
        for (const Json& mbox : mailboxes(k, "0x07050000"))
            sent.push_back(mbox[0]);
        // Comparing the lists checks the order of the PHYs as well as the words. In the refused
        // rows both are empty, which shows that the controller was left alone.
        EXPECT_EQ(sent, c.sent);
    }
    // The table checks status and commands; this run adds the response rows, one for each PHY of
    // the range, with the speed written as "3.0Gb/s" for the argument "3".
    Kelvane k;
    k.writeWorld(world(kPhys));
    auto r = k({"/c0/p0-2", "set", "linkspeed=3", "J"});
    EXPECT_EQ(reply(r)["Response Data"], Json::parse(R"({"Phy Info": [
        {"Phy No": 0, "LinkSpeed": "3.0Gb/s", "Description": "-"},
        {"Phy No": 1, "LinkSpeed": "3.0Gb/s", "Description": "-"},
        {"Phy No": 2, "LinkSpeed": "3.0Gb/s", "Description": "-"}]})"));
}

// A PHY that fails fails the command, also when a later one succeeds; every
// failed PHY has its row.
TEST(Maint1Run, LinkSpeedSetOnePhyFails) {
    Kelvane k;
    // The fault matches one mailbox word: 513 is 0x201, code 2 on PHY 1. PHYs 0 and 2 send 0x200
    // and 0x202 and are not touched by it.
    k.writeWorld(world(kPhys, R"([{"opcode": "0x07050000", "mbox0": 513, "status": 3}])"));
    auto r = k({"/c0/p0-2", "set", "linkspeed=3", "J"});
    EXPECT_EQ(r.exitCode, 3) << r.out;
    Json answer = reply(r);
    EXPECT_EQ(answer["Command Status"]["Status"], "Failure");
    // The reboot text stays although the command failed, since two of the PHYs were changed.
    EXPECT_EQ(answer["Command Status"]["Description"], "System reboot required");
    EXPECT_EQ(answer["Command Status"]["Detailed Status"], Json::parse(R"([{"Ctrl": 0, "Status": "Failed",
        "Phy No": 1, "LinkSpeed": "3.0Gb/s", "ErrMsg": "invalid arguments ", "ErrCd": 3}])"));
    // The reply is split: the two PHYs that were set are listed here, and the failed one stands
    // under "Detailed Status" instead.
    EXPECT_EQ(answer["Response Data"]["Phy Info"].size(), 2u);
    // Three commands show that the failure on PHY 1 does not stop the loop before PHY 2.
    EXPECT_EQ(k.dcmds("0x07050000").size(), 3u);
}

// The mode values can be read off the rows: 1 is shown as "Internal", 2 as "External" and 3 as
// "Auto". The list in the world has one entry per mux, and its length decides several rows: the
// "mall" forms fail with one mux, and mux 2 is refused even when there are four.
TEST(Maint1Run, ConnectorMode) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* modes;
        int exitCode;
        const char* description;
        const char* data;     // "Response Data", or null
        const char* detailed; // "Detailed Status", or null
        // The modes are written for both muxes together, in the second and third bytes. Setting
        // mux 1 to internal on [2, 2] gives 02 01 there: mux 0 keeps its 2, and mux 1 goes from 2
        // to 1. A write that dropped the other mux's mode would change it unasked.
        const char* written;  // the data of the one MUX_SET, or null for none
    };
    const Case cases[] = {
        {"set both to auto",
         {"/c0/mall", "set", "mode=auto", "J"},
         "[1, 2]",
         0,
         "None",
         R"({"Connector Mode Info": [{"Ctrl": 0, "Status": "Success ", "Description": "MUX Mode Set Successfully."}]})",
         nullptr,
         "02 03 03 00 00"},
        {"set one",
         {"/c0/m1", "set", "mode=internal", "J"},
         "[2, 2]",
         0,
         "None",
         R"({"Connector Mode Info": [{"Ctrl": 0, "Status": "Success ", "Description": "MUX Mode Set Successfully."}]})",
         nullptr,
         "02 02 01 00 00"},
        {"show one",
         {"/c0/m1", "show", "J"},
         "[1, 2]",
         0,
         "None",
         R"({"Connector Mode Info": [{"Ctrl": 0, "Status": "Success ", "Connector_Mode": 1, "Value": "External"}]})",
         nullptr,
         nullptr},
        {"show both",
         {"/c0/mall", "show", "J"},
         "[1, 3]",
         0,
         "None",
         R"({"Mux Info": [{"Ctrl": 0, "Status": "Success ", "Connector_Mode": 0, "Value": "Internal"},
                          {"Ctrl": 0, "Status": "Success ", "Connector_Mode": 1, "Value": "Auto"}]})",
         nullptr,
         nullptr},
        {"show both with one mux",
         {"/c0/mall", "show", "J"},
         "[1]",
         255,
         "Show MUXCount Operation Failed.",
         nullptr,
         R"([{"Ctrl": 0, "Status": "Failed", "Modecount_No": 1, "ErrMsg": "Show MUXCount Operation Failed.",
              "ErrCd": 255}])",
         nullptr},
        {"set both with one mux",
         {"/c0/mall", "set", "mode=auto", "J"},
         "[1]",
         255,
         "Set Connector Mode Failed",
         nullptr,
         R"([{"Ctrl": 0, "Status": "Failed", "ErrMsg": "Set Connector Mode Failed", "ErrCd": 255}])",
         nullptr},
        {"a mux without a mode",
         {"/c0/m0", "set", "mode=auto", "J"},
         "[0, 1]",
         255,
         "Set Connector Mode Failed.",
         nullptr,
         R"([{"Ctrl": 0, "Status": "Failed", "ErrMsg": "Set Connector Mode Failed.", "ErrCd": 255}])",
         nullptr},
        {"no mux",
         {"/c0/m0", "show", "J"},
         "[]",
         255,
         "Connector Mode Not Found on the Controller.",
         nullptr,
         nullptr,
         nullptr},
        {"mux 2 of four",
         {"/c0/m2", "show", "J"},
         "[1, 1, 1, 1]",
         255,
         "Invalid  Connector Mode Number.",
         nullptr,
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json answer =
            runCase(k, world(std::string(R"("sas": {"muxModes": )") + c.modes + "}"), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"]["Description"], c.description);
        if (c.data)
            EXPECT_EQ(answer["Response Data"], Json::parse(c.data));
        else
            EXPECT_FALSE(answer.contains("Response Data"));
        if (c.detailed)
            EXPECT_EQ(answer["Command Status"]["Detailed Status"], Json::parse(c.detailed));
        else
            EXPECT_FALSE(answer["Command Status"].contains("Detailed Status"));
        // The current modes are read once in each row, for set as for show. A set needs them to
        // keep the mode of a mux that was not named, and the refused rows need them to find out
        // that the request does not fit.
        EXPECT_EQ(k.dcmds("0x07020100").size(), 1u);
        std::vector<Json> writes = k.dcmds("0x07020200");
        // This check is fatal because the first write is accessed below; with an empty list that
        // access would be out of bounds. For the refused and the show rows it demands that nothing
        // was written.
        ASSERT_EQ(writes.size(), c.written ? 1u : 0u);
        if (c.written) {
            EXPECT_EQ(writes[0]["data"], c.written);
        }
    }
}

// A controller with drive security and, when keyed, the digest of "Ab1@efgh".
std::string securityWorld(bool keyed, const std::string& extra = "") {
    std::string members = R"("info": {"flags": ["adapterOperations.supportSecurity"]})";
    // The digest is made by the binary itself: a separate runner creates the key, and the
    // resulting "security" member is copied into the new world. The tests thus need not know how
    // the digest is formed. That creation goes to the other runner's journal and does not appear
    // in the journal of the test.
    if (keyed) {
        Kelvane k;
        k.writeWorld(world(members));
        k({"/c0", "set", "securitykey=Ab1@efgh"});
        members += R"(, "security": )" + k.worldJson()["controllers"][0]["security"].dump();
    }
    // The extra text is appended as it is, so unlike the members of world() it has to begin with
    // its own comma.
    return world(members + extra);
}

// The rows distinguish what is refused before sending from what the controller refuses. A wrong
// current key goes out with both commands and comes back as status 72. A key of the wrong length,
// an unsuitable new key, or a request that does not fit the present state of the key leaves the
// list of sent opcodes empty.
TEST(Maint1Run, SecurityKeyCommands) {
    // Four characters plus 40 make 44. The key mixes the same kinds of characters as the accepted
    // ones, so its length is what gets it refused.
    const std::string longKey = "Ab1@" + std::string(40, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool keyed;
        int exitCode;
        const char* status;
        const char* rows;              // under "Controller Properties" on success, else "Detailed Status"
        std::vector<std::string> sent; // the key opcodes sent, in order
    };
    // Exit codes differ among the refusals. A key that is already there, or one that is absent on
    // delete, is a "Failure" with exit code 0, whereas an invalid or overlong key gives 255. The
    // last two rows mark the limit of the key id: 255 characters are sent, 256 are not.
    const Case cases[] = {
        {"create",
         {"/c0", "set", "securitykey=Ab1@efgh", "J"},
         false,
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "set Key", "Result": "Success"}])",
         {"0x01150100"}},
        {"a weak key",
         {"/c0", "set", "securitykey=Ab1efghi", "J"},
         false,
         255,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Set Security", "Result": "-", "ErrMsg": "Invalid Key", "ErrCd": 255}])",
         {}},
        {"a key already there",
         {"/c0", "set", "securitykey=Xy9#wxyz", "J"},
         true,
         0,
         "Failure",
         R"([{"Ctrl": 0, "Method": "Set Security", "Result": "FW Already Has Key"}])",
         {}},
        {"change with the current key",
         {"/c0", "set", "securitykey=Xy9#wxyz", "oldsecuritykey=Ab1@efgh", "J"},
         true,
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "update Key", "Result": "Success"}])",
         {"0x01150100", "0x01150700"}},
        {"change with a wrong key",
         {"/c0", "set", "securitykey=Xy9#wxyz", "oldsecuritykey=Ab1@efgX", "J"},
         true,
         72,
         "Failure",
         R"([{"Ctrl": 0, "Method": "update Key", "Result": "-", "ErrMsg": "rekeyLock failed", "ErrCd": 72}])",
         {"0x01150100", "0x01150700"}},
        {"a long old key, refused before sending",
         {"/c0", "set", "securitykey=Xy9#wxyz", "oldsecuritykey=" + longKey, "J"},
         true,
         255,
         "Failure",
         R"([{"Ctrl": 0, "Method": "update Key", "Result": "-", "ErrMsg": "Old Key Wrong Length", "ErrCd": 255}])",
         {}},
        {"a long compare key, refused before sending",
         {"/c0", "compare", "securitykey=" + longKey, "J"},
         true,
         255,
         "Failure",
         R"([{"Ctrl": 0, "Method": "compare Key", "Result": "-", "ErrMsg": "Key Wrong Length", "ErrCd": 255}])",
         {}},
        {"compare, the key",
         {"/c0", "compare", "securitykey=Ab1@efgh", "J"},
         true,
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "compare Key", "Result": "Success"}])",
         {"0x01150500"}},
        {"delete without a key",
         {"/c0", "delete", "securitykey", "J"},
         false,
         0,
         "Failure",
         R"([{"Ctrl": 0, "Method": "delete Key", "Result": "There is no Security key"}])",
         {}},
        {"delete",
         {"/c0", "delete", "securitykey", "J"},
         true,
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "delete Key", "Result": "Success"}])",
         {"0x01150900"}},
        {"a key id of 256 characters",
         {"/c0", "set", "securitykey", "keyid=" + std::string(256, 'k'), "J"},
         true,
         0,
         "Failure",
         R"([{"Ctrl": 0, "Method": "set Keyid", "Result": "KeyId Wrong Length"}])",
         {}},
        {"a key id of 255 characters",
         {"/c0", "set", "securitykey", "keyid=" + std::string(255, 'k'), "J"},
         true,
         0,
         "Success",
         R"([{"Ctrl": 0, "Method": "set Keyid", "Result": "Success"}])",
         {"0x01150302"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        // The world is built before the run, and for a keyed row this includes a full run of the
        // binary in another runner.
        Json answer = runCase(k, securityWorld(c.keyed), c.args, c.exitCode);
        EXPECT_EQ(answer["Command Status"]["Status"], c.status);
        if (std::string(c.status) == "Success")
            EXPECT_EQ(answer["Response Data"]["Controller Properties"], Json::parse(c.rows));
        else
            EXPECT_EQ(answer["Command Status"]["Detailed Status"], Json::parse(c.rows));
        std::vector<std::string> sent;
        for (const Json& line : k.journal()) {
            // Journal lines without an opcode give an empty text, which does not match the prefix
            // and is skipped. The first six characters select the whole group of key commands, so
            // an unexpected one among them also fails the row, which a search for single opcodes
            // would miss.
            std::string opcode = line.value("opcode", "");
            if (opcode.compare(0, 6, "0x0115") == 0)
                sent.push_back(opcode);
        }
        EXPECT_EQ(sent, c.sent);
    }
}

// A key bound to the external key manager changes through its rekey: an
// all-zero record, no old key sent.
TEST(Maint1Run, SecurityKeyChangeWithTheKeyManager) {
    Kelvane k;
    // The member "ekm" together with the binding value 4 sets this world apart from the keyed
    // worlds above. Its digest starts as the plain text "ekm", which makes a later change easy to
    // see.
    k.writeWorld(world(R"("info": {"flags": ["adapterOperations.supportSecurity"], "lockKeyBinding": 4},
                          "security": {"keyAssigned": true, "ekm": true, "keyDigest": "ekm"})"));
    auto r = k({"/c0", "set", "securitykey=Xy9#wxyz", "oldsecuritykey=Ab1@efgh", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The reply is the same as for an ordinary key change, so the row alone would not show that
    // the key was replaced. The digest in the world is compared below for that reason.
    EXPECT_EQ(reply(r)["Response Data"]["Controller Properties"],
              Json::parse(R"([{"Ctrl": 0, "Method": "update Key", "Result": "Success"}])"));
    EXPECT_NE(k.worldJson()["controllers"][0]["security"]["keyDigest"], "ekm");
}

// The bytes of a text as the journal writes data: lower-case hex, spaced.
std::string hexOf(const std::string& text) {
    std::string out;
    // Room for a space, two digits and the terminating null. The loop variable is an unsigned char
    // so that a byte such as 0x80 prints as "80"; a negative char would be widened and print as
    // "ffffff80".
    char byte[4];
    for (unsigned char c : text) {
        // The first byte goes without a leading space, so the result can be searched for inside a
        // longer run of bytes: "Ab" becomes "41 62".
        std::snprintf(byte, sizeof(byte), out.empty() ? "%02x" : " %02x", c);
        out += byte;
    }
    return out;
}

// No key, old key, pass phrase or key id reaches the debug log, the output or
// the journal (in the clear or as the bytes sent), at the highest debug level;
// the journal gives the key records' lengths alone.
TEST(Maint1Run, SecurityTextsReachNoLog) {
    Kelvane k;
    // The level has to be set before the runs. At the highest level the most text is written,
    // which makes the search below a strict one.
    k.writeSettings("DEBUGLEVEL=9\n");
    k.writeWorld(securityWorld(true));
    std::string everything;
    // One record per opcode, the latest one replacing an earlier one, which is enough to check the
    // lengths.
    std::map<std::string, std::string> keyRecords;
    // The order counts: the first command replaces the key that securityWorld() set, and the
    // second compares against the new one, so it succeeds only if the change took effect. The
    // third changes the key id without giving a key.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"/c0", "set", "securitykey=Qw3$NewKey77", "oldsecuritykey=Ab1@efgh", "passphrase=Pp5%Phrase99",
              "keyid=Ident-Secret-31"},
             {"/c0", "compare", "securitykey=Qw3$NewKey77"},
             {"/c0", "set", "securitykey", "keyid=IdentOnly-Secret-47"}}) {
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        // Output, error text and debug log are collected after each run along with the journal, so
        // that one search at the end covers every place a text could have reached in the three
        // runs.
        everything += r.out + r.err + k.debugLog();
        for (const Json& line : k.journal()) {
            everything += line.dump();
            const std::string opcode = line.value("opcode", "");
            // The "in" member describes the data sent with a command; lines without it have no
            // length to check.
            if (opcode.compare(0, 6, "0x0115") == 0 && line.contains("in"))
                keyRecords[opcode] = line["in"];
        }
    }
    // This line proves that the debug log was written and collected. Without it an empty log would
    // pass the searches below, and they would show nothing.
    EXPECT_NE(everything.find("Entering ScrtyCp::validatePasswordStrength for Security Key"),
              std::string::npos);
    for (const char* secret :
         {"Qw3$NewKey77", "Ab1@efgh", "Pp5%Phrase99", "Ident-Secret-31", "IdentOnly-Secret-47"}) {
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
        // The second search uses the byte form because the journal writes data in hexadecimal: a
        // text sent as data would not be found by the plain search.
        EXPECT_EQ(everything.find(hexOf(secret)), std::string::npos) << secret;
    }
    // The map has to match as a whole: these four commands carried data, no other key command did,
    // and the journal shows a length in place of the bytes.
    EXPECT_EQ(keyRecords, (std::map<std::string, std::string>{{"0x01150100", "364 bytes"},
                                                              {"0x01150302", "256 bytes"},
                                                              {"0x01150500", "104 bytes"},
                                                              {"0x01150700", "104 bytes"}}));
}

} // namespace
