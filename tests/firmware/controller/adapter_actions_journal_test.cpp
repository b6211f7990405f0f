// The second half of the controller data object against the simulated
// controller: each action sends its one command with its mailbox and changes
// the world; held records are read once; no key material reaches the debug
// log at the highest level.
#include <gtest/gtest.h>
#include <string>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

// GoogleTest builds a new fixture for each test, so no test sees another's world. Within one test
// the runs share the workspace: changes to the world carry over from run to run, while the journal
// checks count only what the latest run sent.
class AdapterActions : public ::testing::Test {
protected:
    // No world file: the simulator starts from its default world.
    simtest::RunResult harness(const std::vector<std::string>& steps) {
        return ws.run(ADAPTER_HARNESS, steps);
    }
    // Picks the pass-through commands with one opcode out of the journal, in journal order. A line
    // without an opcode counts as an empty string, so it is skipped instead of throwing.
    std::vector<Json> dcmds(const std::string& opcode) {
        std::vector<Json> lines;
        for (const Json& line : ws.journal("QV_DCMD_PASSTHRU")) {
            if (line.value("opcode", "") == opcode)
                lines.push_back(line);
        }
        return lines;
    }
    // Takes a fresh copy of the world on each call, so a value kept from before a run does not
    // show what that run changed.
    Json controller0() { return ws.worldJson()["controllers"][0]; }
    simtest::SimWorkspace ws;
};

TEST_F(AdapterActions, EachActionSendsItsOneCommandWithItsMailbox) {
    struct Case {
        std::vector<std::string> op;
        const char* opcode;
        std::vector<uint32_t> mbox;
    };
    // Some cases share an opcode and differ only in the mailbox: suspendpr sends 0 and resumepr 1,
    // restart 0x100 and shutdown 1. Arguments are packed into bytes: linkspeed 3 4 gives 0x0403,
    // with phy 3 in the low byte and limit 4 above it. For sscflush, 0x2C is the low byte of 300
    // (0x12C).
    const Case cases[] = {
        {{"startpr"}, "0x01070400", {0, 0, 0}},
        {{"suspendpr"}, "0x01070600", {0, 0, 0}},
        {{"resumepr"}, "0x01070600", {1, 0, 0}},
        {{"stoppr"}, "0x01070500", {0, 0, 0}},
        {{"flush"}, "0x01101000", {3, 0, 0}},
        {{"factory"}, "0x010D0000", {0, 0, 0}},
        {{"restart", "1"}, "0x01050000", {0x100, 0, 0}},
        {{"shutdown", "1"}, "0x01050000", {1, 0, 0}},
        {{"clearevents"}, "0x01040200", {0, 0, 0}},
        {{"linkspeed", "3", "4"}, "0x07050000", {0x0403, 0, 0}},
        {{"sscflush", "0", "300"}, "0x01101000", {0x2C04, 0, 0}},
        {{"aecstart", "9"}, "0x01180100", {2, 9, 0}},
        {{"bbutest"}, "0x01120200", {0, 0, 0}},
    };
    // The order of the cases matters, because every run continues from the world the previous one
    // left. The checks after the loop look at the sum of all runs.
    for (const Case& c : cases) {
        std::vector<std::string> steps = {"new", "op", "0"};
        steps.insert(steps.end(), c.op.begin(), c.op.end());
        simtest::RunResult r = harness(steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("op " + c.op[0] + " status=0x0"), std::string::npos) << r.out;
        std::vector<Json> sent = dcmds(c.opcode);
        // Has to be an ASSERT, since sent[0] below would be out of range on an empty vector.
        ASSERT_EQ(sent.size(), 1u) << c.op[0];
        for (size_t w = 0; w < 3; ++w)
            EXPECT_EQ(sent[0]["mbox"][w], c.mbox[w]) << c.op[0] << " word " << w;
        // Counts pass-through commands of any opcode, so an extra query sent before or after the
        // action fails here even though the check by opcode passes.
        EXPECT_EQ(ws.journal("QV_DCMD_PASSTHRU").size(), 1u) << c.op[0] << ": nothing else is sent";
    }
    // The actions changed the world: patrol read ran and stopped, a restart and
    // a shutdown are noted, the event log is empty and the link speed limited.
    Json c0 = controller0();
    EXPECT_EQ(c0["patrolRead"]["state"], 0);
    EXPECT_EQ(c0["patrolRead"]["iterations"], 12);
    EXPECT_EQ(c0["state"]["restarts"], 1);
    EXPECT_EQ(c0["state"]["shutdowns"], 1);
    EXPECT_TRUE(c0["eventLog"]["events"].empty());
    EXPECT_EQ(c0["eventLog"]["clearSeqNum"], 1008);
    EXPECT_EQ(c0["sas"]["phys"][3]["linkSpeedLimit"], 4);
    // Both flush and sscflush send 0x01101000, yet the count ends at 1, so the two must stay
    // distinguishable by their mailbox.
    EXPECT_EQ(c0["cache"]["flushCount"], 1);
}

TEST_F(AdapterActions, HeldRecordsAreReadOnceAndTheScheduleIsWrittenBack) {
    // Everything runs in one harness call with a single "new", the semicolons separating the
    // operations. Repeating a query therefore asks the same object again, which is what makes the
    // counts of one below meaningful.
    simtest::RunResult r =
        harness({"new", "op", "0", "battype",    ";", "op", "0", "battype",    ";", "op", "0", "batstate",
                 ";",   "op", "0", "connectors", ";", "op", "0", "connectors", ";", "op", "0", "phycount",
                 ";",   "op", "0", "phycount",   ";", "op", "0", "ccmode",     ";", "op", "0", "ccmode",
                 ";",   "op", "0", "setccdelay", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("op battype status=0x0 value=5\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op batstate status=0x0 value=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op connectors status=0x0 value=4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op phycount status=0x0 value=16\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op ccmode status=0x0 value=1\n"), std::string::npos) << r.out;
    EXPECT_EQ(dcmds("0x05010000").size(), 1u);
    EXPECT_EQ(dcmds("0x07030000").size(), 1u);
    EXPECT_EQ(dcmds("0x07010000").size(), 1u);
    // Two ccmode queries and the setccdelay change share this one read; the change works on the
    // record already held.
    EXPECT_EQ(dcmds("0x01140200").size(), 1u);
    std::vector<Json> writes = dcmds("0x01140300");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["length"], 168);
    // A delay of 0 is stored as "no delay".
    EXPECT_EQ(controller0()["ccSchedule"]["execDelay"], 4294967295u);
    // The mode still equals what ccmode reported, so writing the delay must not disturb the rest
    // of the schedule.
    EXPECT_EQ(controller0()["ccSchedule"]["mode"], 1);
}

TEST_F(AdapterActions, PatrolReadIsReadAnewAndAControllerWithoutAPackSaysSo) {
    simtest::RunResult r = harness({"new", "op", "0", "prmode", ";", "op", "0", "setprmode", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // One read belongs to prmode and one to setprmode, which fetches the record again before
    // writing it, unlike the held consistency schedule in the test above.
    EXPECT_EQ(dcmds("0x01070200").size(), 2u);
    std::vector<Json> writes = dcmds("0x01070300");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["length"], 208);
    EXPECT_EQ(controller0()["patrolRead"]["mode"], 1);
    // The write carries a 208-byte record and not just the mode, so a neighbouring field is
    // checked as well.
    EXPECT_EQ(controller0()["patrolRead"]["execDelay"], 604800);

    // Edits the world the first run left and writes it back, so the second run starts with a
    // controller that has no energy pack.
    Json world = ws.worldJson();
    world["controllers"][0].erase("energyPack");
    ws.writeWorld(world.dump());
    r = harness({"new", "op", "0", "batstate", ";", "op", "0", "battype"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A missing pack is a valid answer for batstate, which succeeds with 0, whereas battype has
    // nothing to report and returns an error status.
    EXPECT_NE(r.out.find("op batstate status=0x0 value=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op battype status=0x22"), std::string::npos) << r.out;
}

TEST_F(AdapterActions, EventsPhysPagesAndDiagnosticsComeFromTheWorld) {
    simtest::RunResult r =
        harness({"new",      "op", "0", "evtinfo", ";", "op",   "0", "evtcnt",    "1003", ";", "op",      "0",
                 "loopback", "0",  ";", "op",      "0", "diag", "0", ";",         "op",   "0", "pagephy", "9",
                 ";",        "op", "0", "mfgread", ";", "op",   "0", "allowedadd"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("op evtinfo status=0x0 value=1008,1001\n"), std::string::npos) << r.out;
    // The count includes both ends: from 1003 up to 1008, the first number evtinfo reports, makes
    // 6 events.
    EXPECT_NE(r.out.find("op evtcnt status=0x0 value=6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op loopback status=0x0 value=16,passed=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op diag status=0x0 value=4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op pagephy status=0x0 value=0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op mfgread status=0x0 value=48\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op allowedadd status=0x0 value=1\n"), std::string::npos) << r.out;
    std::vector<Json> pages = dcmds("0x07040000");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]["length"], 59);
    std::vector<Json> loop = dcmds("0x01120600");
    ASSERT_EQ(loop.size(), 1u);
    // The buffer is 72 bytes plus 24 for each of the 16 entries loopback reports, 456 in total.
    EXPECT_EQ(loop[0]["length"], 72 + 24 * 16);
}

TEST_F(AdapterActions, KeyMaterialNeverReachesTheLogOrTheWorld) {
    // Must be written before the run, so that the harness logs at this level from its start.
    ws.writeSettings("DEBUGLEVEL=9\n");
    const std::string key = "Zq8-SecretKey-4711", phrase = "PassPhrase-0815", keyId = "KeyIdent-4242";
    simtest::RunResult r =
        harness({"new", "op",       "0",   "createkey", key,         phrase, keyId,   "0",
                 ";",   "op",       "0",   "verifykey", key,         "0",    ";",     "op",
                 "0",   "setkeyid", keyId, ";",         "op",        "0",    "rekey", "Zq8-NewSecret-0042",
                 ";",   "op",       "0",   "suggest",   ";",         "op",   "0",     "escrow",
                 key,   ";",        "op",  "0",         "destroykey"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("op createkey status=0x0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op verifykey status=0x0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op rekey status=0x0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("op destroykey status=0x0\n"), std::string::npos) << r.out;
    std::string log = ws.debugLog();
    // Shows that the log was really written and covers the key methods; with an empty log the
    // search for secrets below would pass without proving anything.
    EXPECT_NE(log.find("Entering AdapterDataQmx::createLockKey"), std::string::npos);
    EXPECT_NE(log.find("Entering AdapterDataQmx::getSuggestedSecurityKey"), std::string::npos);
    // Gathers the log, both output streams and the world, then the whole journal, so one search
    // per secret covers every place it could surface.
    std::string everything = log + r.out + r.err + ws.worldJson().dump();
    for (const Json& line : ws.journal())
        everything += line.dump();
    // The strings are distinctive and need no JSON escaping, so a plain search also finds them
    // inside dumped JSON. The last one is not passed in by this test, so it could only come from
    // the program's side.
    for (const std::string& secret :
         {key, phrase, keyId, std::string("Zq8-NewSecret-0042"), std::string("Kv7#Simulated-Key")})
        EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
    EXPECT_EQ(controller0()["security"]["keyAssigned"], false);
}

} // namespace
