// The drive display and the drive state changes, through the binary against
// the default world and small changes of it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

// The default world, written by a first run, changed by edit and written back.
template <class Edit> void editDefaultWorld(Kelvane& k, Edit edit) {
    // Any run leaves a world file behind, so this one has no purpose beyond that. Called later in
    // a test, it keeps what earlier runs and edits left in the world. As a run of its own it also
    // replaces the journal, so journal checks must come before this call.
    k({"show", "ctrlcount"});
    Json world = Json::parse(k.world());
    // The edit gets a reference into the parsed document, so changes made through it are in the
    // text written back on the next line.
    edit(world["controllers"][0]);
    k.writeWorld(world.dump());
}

// Finds a drive by its slot, not by its place in the array. The reference points into the array
// and must not be used after drives are added to it.
Json& driveAt(Json& controller, int slot) {
    for (auto& drive : controller["drives"])
        if (drive["slot"] == slot)
            return drive;
    // A slot without a drive gives one shared null value, so the returned reference stays valid.
    // What is written to it does not reach the world, so a test must name a slot that the world
    // has.
    static Json none;
    return none;
}

// Counts the state commands in the journal of the last run alone, so counts do not add up over a
// test: 1 after a change that went through, 0 again after a refused one. Callers must ask before
// the next run.
int stateSets(Kelvane& k) {
    int n = 0;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == "0x02030100")
            ++n;
    return n;
}

TEST(DrivesRun, TableOfAllDrivesWithTheEnclosureNumberUsersType) {
    Kelvane k;
    auto r = k({"/c0/eall/sall", "show"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    e2e::expectGolden(r.out, "drives/eall-sall-show.txt");
    // The enclosure number of the table is the one the command line takes.
    auto one = k({"/c0/e252/s3", "show", "J"});
    ASSERT_EQ(one.exitCode, 0) << one.out;
    Json doc = Json::parse(one.out);
    // The replies are compared as ordered JSON, where an object is equal to another when its keys
    // also come in the same order. Expected rows in these tests must therefore list their keys in
    // output order.
    const Json& reply = doc["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Status"], "Success");
    // An ASSERT, because the next line reads element 0, which an empty list does not have.
    ASSERT_EQ(reply["Response Data"]["Drive Information"].size(), 1u);
    const Json& row = reply["Response Data"]["Drive Information"][0];
    // The ordered JSON type keeps the keys as the output wrote them, so this comparison also fixes
    // the order of the columns.
    std::vector<std::string> keys;
    for (auto& item : row.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"EID:Slt", "DID", "State", "DG", "Size", "Intf", "Med", "SED",
                                              "PI", "SeSz", "Model", "Sp", "Type"}));
    EXPECT_EQ(row["EID:Slt"], "252:3");
    // In this world the device id is the slot plus 8: slot 3 is 11 here, slot 6 is 14 further
    // down.
    EXPECT_EQ(row["DID"], 11);
}

TEST(DrivesRun, MissingDriveGivesAFailureRowAndTheOthersAreStillShown) {
    Kelvane k;
    auto r = k({"/c0/e252/s2,11", "show", "J"});
    // One missing drive is enough for exit code 255, even though the other drive was found and
    // shown.
    EXPECT_EQ(r.exitCode, 255);
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
    EXPECT_EQ(reply["Command Status"]["Description"], "Show Drive Information Failed.");
    // Array order counts in this comparison: the row of the missing s11 comes before that of s2,
    // although s2 was named first.
    EXPECT_EQ(
        reply["Command Status"]["Detailed Status"],
        Json::parse(
            R"([{"Drive": "/c0/e252/s11", "Status": "Failure", "ErrCd": 255, "ErrMsg": "Drive not found"},
                              {"Drive": "/c0/e252/s2", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));
    // The missing drive has a row in the detailed status, but none in the table itself.
    ASSERT_EQ(reply["Response Data"]["Drive Information"].size(), 1u);
    EXPECT_EQ(reply["Response Data"]["Drive Information"][0]["EID:Slt"], "252:2");
    // An enclosure that does not exist.
    r = k({"/c0/e24/s3", "show"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e24/s3 Failure   255 Enclosure 24 not found"), std::string::npos) << r.out;
}

TEST(DrivesRun, DetailOfADriveAndOfAHotSpare) {
    Kelvane k;
    auto r = k({"/c0/e252/s3", "show", "all"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (const char* part : {"Drive /c0/e252/s3 :\n", "Drive /c0/e252/s3 - Detailed Information :\n",
                             "Drive /c0/e252/s3 State :\n", "Drive /c0/e252/s3 Device attributes :\n",
                             "Drive /c0/e252/s3 Policies/Settings :\n", "SN = ZN40XK7M\n"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    // Slot 3 is not a spare, so its detail leaves the whole section out instead of printing it
    // empty.
    EXPECT_EQ(r.out.find("Hot Spare Information"), std::string::npos);
    r = k({"/c0/e252/s5", "show", "all"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Slot 5 is a global hot spare in the default world, so no command is needed to make it one
    // first.
    EXPECT_NE(r.out.find("Drive /c0/e252/s5 Hot Spare Information :\n"
                         "=======================================\n"
                         "Type = Global Hot Spare\n"
                         "Enclosure Affinity = No\n"
                         "Revertible = No\n"),
              std::string::npos)
        << r.out;
}

TEST(DrivesRun, JbodViewAndTapes) {
    Kelvane k;
    auto r = k({"/c0/eall/sall", "show", "jbod"});
    // Finding no JBOD among all drives is a success. Naming one drive that is not a JBOD, as
    // below, fails with the same description and a row for that drive.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Status = Success\nDescription = No JBODs have been configured\n"),
              std::string::npos)
        << r.out;
    r = k({"/c0/e252/s6", "show", "jbod"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Description = No JBODs have been configured\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/c0/e252/s6 Failure   255 Drive is not a JBOD"), std::string::npos) << r.out;

    // A device type of 1 makes slot 7 a tape drive, which the plain show treats differently from a
    // disk.
    editDefaultWorld(k, [](Json& c) { driveAt(c, 7)["deviceType"] = 1; });
    // Named beside a disk, the tape drive is left out without a failure row and the exit code
    // stays 0. Named alone, it leaves nothing to show, and the command fails with a hint to the
    // other form.
    r = k({"/c0/e252/s6,7", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The space after the slot number ends it, so that 252:6 cannot match a longer number such as
    // 252:60.
    EXPECT_NE(r.out.find("252:6 "), std::string::npos);
    EXPECT_EQ(r.out.find("252:7 "), std::string::npos) << r.out;
    r = k({"/c0/e252/s7", "show"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(
        r.out.find("Description = For tape drives use \"/cx/eall/sall show all\" or \"/cx/sall show all\". "
                   "Show Drive Info Failed.\n"),
        std::string::npos)
        << r.out;
}

// The runs of one Kelvane share a world, so each step starts from the state the one before it
// left. The steps cannot be reordered: the refusal without force, for example, needs the drive to
// be a JBOD by then.
TEST(DrivesRun, StateChangesAreCheckedSentAndSeenByTheNextRun) {
    Kelvane k;
    // A drive to JBOD and back; "good" on a JBOD wants force.
    auto r = k({"/c0/e252/s6", "set", "jbod"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Set Drive JBOD Succeeded.\n"), std::string::npos) << r.out;
    r = k({"/c0/e252/s6", "show", "jbod", "J"});
    Json reply = Json::parse(r.out)["Controllers"][0];
    ASSERT_EQ(reply["Response Data"]["JBOD List"].size(), 1u) << r.out;
    EXPECT_EQ(reply["Response Data"]["JBOD List"][0]["State"], "JBOD");
    r = k({"/c0/e252/s6", "set", "good"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Drive is JBOD! Use -force option to confirm."), std::string::npos) << r.out;
    // The refusal comes from the program itself: nothing was sent, so the drive is still a JBOD
    // for the forced try that follows.
    EXPECT_EQ(stateSets(k), 0);
    r = k({"/c0/e252/s6", "set", "good", "force"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(stateSets(k), 1);
    r = k({"/c0/e252/s6", "show"});
    // The row holds address, device id and state, so the match also ties the new state to device
    // 14 in slot 6.
    EXPECT_NE(r.out.find("252:6    14 UGood"), std::string::npos) << r.out;

    // The firmware's rules refuse a change it does not allow, without a command.
    r = k({"/c0/e252/s3", "set", "good"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e252/s3 Failure   255 Operation not allowed."), std::string::npos) << r.out;
    EXPECT_EQ(stateSets(k), 0);

    // Two drives named for the boot drive: refused before either is touched.
    r = k({"/c0/e252/s3,6", "set", "bootdrive=on"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Description = Only one drive can be set as Boot Drive.\n"), std::string::npos)
        << r.out;
    // With a single drive the count check passes, and the next check, whether the drive is a JBOD,
    // is the one that refuses.
    r = k({"/c0/e252/s3", "set", "bootdrive=on"});
    EXPECT_NE(r.out.find("Drive is not a JBOD."), std::string::npos) << r.out;
}

TEST(DrivesRun, OnlineOnAnOnlineDriveIsAlreadyInThatState) {
    Kelvane k;
    // Allowed operations that let "online" through to the state check.
    editDefaultWorld(k, [](Json& c) { driveAt(c, 3)["allowedOps"] = "03000000"; });
    auto r = k({"/c0/e252/s3", "set", "online"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Description = Set Drive Online Failed.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/c0/e252/s3 Failure   255 Already in requested state."), std::string::npos)
        << r.out;
    // The state check refuses before sending, so the drive is untouched and still online for the
    // offline step below.
    EXPECT_EQ(stateSets(k), 0);
    // The same drive goes offline, and the next run sees it.
    r = k({"/c0/e252/s3", "set", "offline"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The edited allowed operations also let offline through, so no second edit is needed before
    // this run.
    EXPECT_EQ(stateSets(k), 1);
    r = k({"/c0/e252/s3", "show"});
    EXPECT_NE(r.out.find("252:3    11 Offln"), std::string::npos) << r.out;
}

// The bytes of the spare records sent in the last run.
std::vector<std::string> spareRecords(Kelvane& k) {
    // A record is cut to its first 12 bytes. Each byte is two hex digits and a space, and the last
    // space is dropped: 3 * 12 - 1 = 35 characters. A line without data gives an empty string,
    // which still counts as a record.
    std::vector<std::string> records;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == "0x04040000")
            records.push_back(line.value("in", "").substr(0, 3 * 12 - 1));
    return records;
}

// Slot 6 goes from free to dedicated spare, back to free and then to global spare. Each step
// relies on the one before: the second add needs the removal to have worked, although that command
// as a whole failed.
TEST(DrivesRun, HotSparesGlobalDedicatedAndRemoved) {
    Kelvane k;
    // A drive-group number beyond the groups: refused before any drive.
    auto r = k({"/c0/e252/s6", "add", "hotsparedrive", "DGs=5"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Status = Failure\nDescription = Drive Group 5 not found.\n"), std::string::npos)
        << r.out;
    EXPECT_TRUE(spareRecords(k).empty());

    // Dedicated to drive group 1 (array reference 1), revertible.
    r = k({"/c0/e252/s6", "add", "hotsparedrive", "DGs=1"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Add Hot Spare Succeeded.\n"), std::string::npos) << r.out;
    // The first byte, 0e, is 14, the device id of slot 6. Comparing the whole list also proves
    // that one record was sent and no more.
    EXPECT_EQ(spareRecords(k), std::vector<std::string>{"0e 00 00 00 03 00 00 01 01 00 00 00"});
    r = k({"/c0/e252/s6", "show", "all"});
    EXPECT_NE(r.out.find("Type = Dedicated Hot Spare\nEnclosure Affinity = No\nRevertible = Yes\n"
                         "Dedicated Array(s) = 1\n"),
              std::string::npos)
        << r.out;

    // Removal: a drive that is no spare is refused, the spare loses its role.
    r = k({"/c0/e252/s3,6", "delete", "hotsparedrive", "J"});
    // Slot 3 is refused, which fails the command as a whole, yet slot 6 is still handled and loses
    // its role.
    EXPECT_EQ(r.exitCode, 255);
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Description"], "Delete Hot Spare Failed.");
    EXPECT_EQ(reply["Command Status"]["Detailed Status"],
              Json::parse(R"([{"Drive": "/c0/e252/s3", "Status": "Failure", "ErrCd": 255,
                                "ErrMsg": "Device state invalid"},
                              {"Drive": "/c0/e252/s6", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));

    // Global with enclosure affinity, not revertible; a drive in use is refused.
    r = k({"/c0/e252/s3,6", "add", "hotsparedrive", "enclaffinity", "nonrevertible"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e252/s3 Failure   255 Device state invalid."), std::string::npos) << r.out;
    // Two drives were named but one record went out: the refused slot 3 sends nothing and does not
    // stop slot 6. The fifth byte is now 04, where the dedicated revertible spare had 03.
    EXPECT_EQ(spareRecords(k), std::vector<std::string>{"0e 00 02 00 04 00 00 00 00 00 00 00"});
    r = k({"/c0/e252/s6", "show"});
    EXPECT_NE(r.out.find("252:6    14 GHS"), std::string::npos) << r.out;
}

// The DCMDs of the last run with the opcode, as "mailbox words".
std::vector<std::string> mailboxes(Kelvane& k, const std::string& opcode) {
    // Each mailbox is kept as compact JSON text without spaces, such as [14,5590273,0], so callers
    // can compare plain strings. The commands stay in the order they were sent.
    std::vector<std::string> out;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            out.push_back(line["mbox"].dump());
    return out;
}

TEST(DrivesRun, StartRebuildOnAFoundAndAMissingDrive) {
    Kelvane k;
    // Slot 3 is online by default; it is made offline here so that a rebuild can be started on it.
    editDefaultWorld(k, [](Json& c) { driveAt(c, 3)["state"] = "offline"; });
    auto r = k({"/c0/e252/s3,11", "start", "rebuild", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Description"], "Start Drive Rebuild Failed.");
    EXPECT_EQ(
        reply["Command Status"]["Detailed Status"],
        Json::parse(
            R"([{"Drive": "/c0/e252/s11", "Status": "Failure", "ErrCd": 255, "ErrMsg": "Drive not found"},
                              {"Drive": "/c0/e252/s3", "Status": "Success", "ErrCd": 0, "ErrMsg": "-"}])"));
    // The missing drive failed the command, but the rebuild of slot 3 was started all the same,
    // and the next run reads it from the world.
    r = k({"/c0/e252/s3", "show"});
    EXPECT_NE(r.out.find("252:3    11 Rbld"), std::string::npos) << r.out;
    // A drive whose allowed operations forbid it.
    r = k({"/c0/e252/s6", "start", "rebuild"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e252/s6 Failure   255 Operation not allowed."), std::string::npos) << r.out;
}

TEST(DrivesRun, StartEraseSendsTypeAndPatterns) {
    Kelvane k;
    editDefaultWorld(k, [](Json& c) {
        // The crypto cases need drives that report themselves capable of it. Slot 6 has one of
        // them and slot 7 the other.
        driveAt(c, 6)["security"] = Json::parse(R"({"capable": true})");
        // A rotating unconfigured drive for the crypto type of rotating media.
        driveAt(c, 7)["security"] = Json::parse(R"({"capable": true})");
        driveAt(c, 7)["state"] = "unconfiguredGood";
        driveAt(c, 7)["medium"] = "HDD";
    });
    // The expected mailbox is written for the reader: the device id in decimal, then three hex
    // bytes with the highest first, which are pattern B, pattern A and type. A pattern not given
    // is AA for A and 55 for B; the second case shows that patternA=0 also ends as AA.
    struct Case {
        std::vector<std::string> args;
        int slot;
        std::string mailbox; // word 1: type, pattern A, pattern B
    } cases[] = {
        {{"normal", "patternA=01001101"}, 6, "[14,0x55 4D 01]"},
        {{"crypto", "patternA=0", "patternB=11"}, 6, "[14,0x03 AA 82]"},
        {{"crypto"}, 7, "[15,0x55 AA 03]"},
    };
    // The first two cases use the same slot, so each round has to leave its drive ready for
    // another erase.
    for (auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + std::to_string(c.slot));
        std::vector<std::string> args{"/c0/e252/s" + std::to_string(c.slot), "start", "erase"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = k(args);
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("Description = Start Drive Erase Succeeded.\n"), std::string::npos) << r.out;
        auto sent = mailboxes(k, "0x020F0100");
        ASSERT_EQ(sent.size(), 1u);
        unsigned word = 0, a = 0, b = 0, t = 0, device = 0;
        // Takes the expected text apart in its written order, so pattern B is read before pattern
        // A and the type comes last.
        sscanf(c.mailbox.c_str(), "[%u,0x%x %x %x]", &device, &b, &a, &t);
        // The type is the low byte, pattern A the second and pattern B the third. For the first
        // case 01001101 is 4D, so 0x01, 0x4D00 and 0x550000 give 0x554D01, or 5590273.
        word = t | (a << 8) | (b << 16);
        // The journal has the words in decimal, hence the conversion. The third word is 0 in each
        // case.
        EXPECT_EQ(sent[0], "[" + std::to_string(device) + "," + std::to_string(word) + ",0]");
        // The erase now runs: a second start is refused without a command.
        r = k(args);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_NE(r.out.find("Drive erase is in progress."), std::string::npos) << r.out;
        EXPECT_TRUE(mailboxes(k, "0x020F0100").empty());
        // Takes away what the started erase left on the drive, or the next case on this slot would
        // be refused as still in progress. The security and medium set before the loop stay in the
        // world.
        editDefaultWorld(k, [&](Json& w) {
            for (const char* key : {"progress", "eraseType", "erasePatterns"})
                driveAt(w, c.slot).erase(key);
        });
    }
    // Nine binary digits, one more than a byte holds. The loop has cleared slot 6, so the refusal
    // is about the pattern and not about a running erase.
    auto r = k({"/c0/e252/s6", "start", "erase", "simple", "patternB=101010101"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Erase pattern exceeds 8 bits."), std::string::npos) << r.out;
    EXPECT_TRUE(mailboxes(k, "0x020F0100").empty());
}

TEST(DrivesRun, CopybackTargetsAndCount) {
    Kelvane k;
    auto r = k({"/c0/e252/s3", "start", "copyback", "target=252:11"});
    EXPECT_EQ(r.exitCode, 255);
    // The row belongs to the source drive s3, while its message names the missing target s11.
    EXPECT_NE(r.out.find("/c0/e252/s3 Failure   255 Drive /c0/e252/s11 not found"), std::string::npos)
        << r.out;
    // One target cannot take two sources. The count is judged for the command as a whole, as the
    // description shows, and not drive by drive.
    r = k({"/c0/e252/s2,3", "start", "copyback", "target=252:6"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Description = Invalid Drive Count\n"), std::string::npos) << r.out;
}

TEST(DrivesRun, RebuildPauseResumeAndStop) {
    Kelvane k;
    editDefaultWorld(k, [](Json& c) { driveAt(c, 3)["state"] = "offline"; });
    // The rest of the test needs a running rebuild, so it ends here if the start fails.
    ASSERT_EQ(k({"/c0/e252/s3", "start", "rebuild"}).exitCode, 0);
    auto r = k({"/c0/e252/s3", "pause", "rebuild"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Pause Drive Rebuild Succeeded.\n"), std::string::npos) << r.out;
    EXPECT_EQ(mailboxes(k, "0x020E0100").size(), 1u);
    // Paused: a second pause is the firmware's refusal, a resume goes through.
    r = k({"/c0/e252/s3", "resume", "rebuild"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Resume Drive Rebuild Succeeded.\n"), std::string::npos) << r.out;
    // No copyback runs: the drive does not allow its resume.
    r = k({"/c0/e252/s3", "resume", "copyback"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e252/s3 Failure   255 Resume Copyback is not allowed."), std::string::npos)
        << r.out;
    // The refusal is made before sending, so the journal of this run holds no such command.
    EXPECT_TRUE(mailboxes(k, "0x020E0200").empty());
    // The resume above left the rebuild running, which is what lets this stop succeed; the refused
    // copyback in between changed nothing.
    r = k({"/c0/e252/s3", "stop", "rebuild"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("Description = Stop Drive Rebuild Succeeded.\n"), std::string::npos) << r.out;
    // Stops of what does not run are refused per drive.
    r = k({"/c0/e252/s6", "stop", "erase"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("/c0/e252/s6 Failure   255 Drive erase is not in progress."), std::string::npos)
        << r.out;
    r = k({"/c0/e252/s6", "stop", "initialization"});
    EXPECT_NE(r.out.find("/c0/e252/s6 Failure   255 Drive initialization is not in progress."),
              std::string::npos)
        << r.out;
}

TEST(DrivesRun, PauseOnAControllerThatDoesNotAllowIt) {
    Kelvane k;
    editDefaultWorld(k, [](Json& c) {
        // Takes the one flag out by its name, so the test does not depend on its place in the
        // list. The size is read again in each round because the erase shortens the list.
        Json& flags = c["info"]["flags"];
        for (size_t i = 0; i < flags.size(); ++i)
            if (flags[i] == "adapterOperations2.supportSuspendResumeBgOps")
                flags.erase(i);
    });
    auto r = k({"/c0/e252/s4", "pause", "rebuild", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json status = Json::parse(r.out)["Controllers"][0]["Command Status"];
    EXPECT_EQ(status["Status"], "Failure");
    // Pause and resume are refused with slightly different texts: this one ends in an exclamation
    // mark, the one for resume below does not.
    EXPECT_EQ(status["Description"], "On Controller 0, Pause background operations is not allowed!");
    // The refusal concerns the controller, so no drive is looked at and the reply has no list of
    // drive rows.
    EXPECT_FALSE(status.contains("Detailed Status"));
    r = k({"/c0/e252/s4", "resume", "rebuild"});
    EXPECT_NE(r.out.find("Description = On Controller 0, Resume background operations is not allowed\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(mailboxes(k, "0x020E0100").empty());
}

TEST(DrivesRun, ProgressRowsOfRunningPausedAndIdleDrives) {
    Kelvane k;
    // Sets up one drive for each kind of row: slot 4 is running, slot 2 is paused and slot 1 is
    // complete. Slot 3 is left alone as the idle one.
    editDefaultWorld(k, [](Json& c) {
        driveAt(c, 4)["progress"] = Json::parse(R"({"rebuild": {"percent": 50, "seconds": 10}})");
        driveAt(c, 2)["state"] = "rebuild";
        driveAt(c, 2)["progress"] =
            Json::parse(R"({"rebuild": {"percent": 20, "seconds": 5, "paused": true}})");
        driveAt(c, 1)["progress"] = Json::parse(R"({"copyback": {"percent": 100}})");
    });
    auto r = k({"/c0/e252/s2-4,11", "show", "rebuild", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Description"], "Show Drive Rebuild Status Failed.");
    // A paused drive shows a dash although the world holds 20 percent for it. Running progress is
    // a JSON number and the dash a string. The missing s11 has no row here, just one in the
    // detailed status.
    EXPECT_EQ(reply["Response Data"], Json::parse(R"([
        {"Drive-ID": "/c0/e252/s2", "Progress%": "-", "Status": "Paused", "Estimated Time Left": "-"},
        {"Drive-ID": "/c0/e252/s3", "Progress%": "-", "Status": "Not in progress", "Estimated Time Left": "-"},
        {"Drive-ID": "/c0/e252/s4", "Progress%": 50, "Status": "In progress", "Estimated Time Left": "8 Minutes"}])"));
    EXPECT_EQ(reply["Command Status"]["Detailed Status"][0]["ErrMsg"], "Drive not found");
    // Copyback reads the rebuild entry; complete is 100 without an estimate.
    r = k({"/c0/e252/s1", "show", "copyback", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(Json::parse(r.out)["Controllers"][0]["Response Data"][0],
              Json::parse(R"({"Drive-ID": "/c0/e252/s1", "Progress%": 100, "Status": "Completed",
                              "Estimated Time Left": "-"})"));
}

TEST(DrivesRun, ProgressMovesOnBetweenRuns) {
    Kelvane k;
    editDefaultWorld(k, [](Json& c) {
        driveAt(c, 4)["progress"] = Json::parse(R"({"rebuild": {"percent": 40, "seconds": 10}})");
        // The step is what the progress gains from one run to the next.
        driveAt(c, 4)["progressStep"] = 30;
    });
    std::vector<Json> seen;
    for (int run = 0; run < 3; ++run) {
        auto r = k({"/c0/e252/s4", "show", "rebuild", "J"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        Json row = Json::parse(r.out)["Controllers"][0]["Response Data"][0];
        seen.push_back(row["Progress%"]);
    }
    // The first run shows the value as it was set and later ones add 30: 40, then 70, then 100.
    // The run inside editDefaultWorld comes before the edit, so it does not move the progress.
    EXPECT_EQ(seen, (std::vector<Json>{40, 70, 100}));
}

TEST(DrivesRun, PowerOnHoursRows) {
    Kelvane k;
    // Slot 1 gets hours of its own, different from the 1200 of slot 0, so that values swapped
    // between the drives would be noticed.
    editDefaultWorld(k, [](Json& c) { driveAt(c, 1)["powerOnHours"] = 4321; });
    auto r = k({"/c0/e252/s0,1", "show", "poh", "ignoreselftest", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    Json reply = Json::parse(r.out)["Controllers"][0];
    EXPECT_EQ(reply["Command Status"]["Description"],
              "Show Drive's Accumulated power on hours Info Succeeded.");
    EXPECT_EQ(reply["Response Data"], Json::parse(R"([{"Drive-ID": "/c0/e252/s0", "POH": 1200},
                                                      {"Drive-ID": "/c0/e252/s1", "POH": 4321}])"));
}

// Forty drives, one of whose information cannot be read: every other drive is
// shown with its own device id and drive group, its information read once;
// the unreadable one is asked again by each drive lookup that passes it, but
// no longer by the drive-group position of every drive shown.
TEST(DrivesRun, ManyDrivesEachFoundOnceBesideAnUnreadableOne) {
    Kelvane k;
    k({"show", "ctrlcount"});
    // Works on the whole document instead of through editDefaultWorld, because the faults stand
    // beside the controllers and not inside one.
    Json world = Json::parse(k.world());
    Json& c0 = world["controllers"][0];
    // A copy and not a reference, since adding drives to the array below can move its elements.
    Json copy = driveAt(c0, 8);
    // The world already has slots 0 to 10, so 29 more make 40. Device ids keep to slot plus 8,
    // here 19 to 47, and serials differ, so no two drives can be taken for each other.
    for (int slot = 11; slot < 40; ++slot) {
        copy["deviceId"] = slot + 8;
        copy["slot"] = slot;
        copy["serial"] = "M" + std::to_string(slot);
        c0["drives"].push_back(copy);
    }
    c0["enclosures"][0]["slots"] = 40;
    // Reading the information of device 10, the drive in slot 2, fails from now on. The other
    // devices do not match the first mailbox word and are read as usual.
    world["faults"] = Json::parse(R"([{"opcode": "0x02020000", "mbox0": 10, "status": 12}])");
    k.writeWorld(world.dump());

    auto r = k({"/c0/eall/sall", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 255) << r.err;
    Json reply = Json::parse(r.out)["Controllers"][0];
    // The unreadable drive fails the command with a row of its own.
    EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
    EXPECT_EQ(reply["Command Status"]["Detailed Status"][0],
              Json::parse(R"({"Drive": "/c0/e252/s2", "Status": "Failure", "ErrCd": 255,
                              "ErrMsg": "Failed to get PD Info"})"));
    const Json& data = reply["Response Data"];
    for (int slot = 0; slot < 40; ++slot) {
        if (slot == 2)
            continue;
        std::string key = "Drive /c0/e252/s" + std::to_string(slot);
        ASSERT_TRUE(data.contains(key)) << key;
        EXPECT_EQ(data[key][0]["DID"], slot + 8) << key;
        // Slots 0 and 1 are in drive group 0, slots 2 to 4 in group 1. The later slots are checked
        // by device id alone.
        if (slot < 5) {
            EXPECT_EQ(data[key][0]["DG"], slot < 2 ? 0 : 1) << key;
        }
    }
    // Counts the information reads for each device id, which is the first mailbox word.
    std::map<int, int> reads;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == "0x02020000")
            ++reads[line["mbox"][0].get<int>()];
    // The drives are sorted with a comparison that asks each drive, and how
    // often a sort compares differs between builds (194 natively): a bound.
    EXPECT_GT(reads[10], 0);
    EXPECT_LE(reads[10], 5 * 40);
    // The unreadable drive has its own bound above; without it, the rest can be held to exactly
    // one read each.
    reads.erase(10);
    EXPECT_EQ(reads.size(), 40u); // 39 drives and the enclosure
    for (auto& [id, count] : reads)
        EXPECT_EQ(count, 1) << id;
}

// A drive whose information cannot be read, configured or not: the drive
// selection of all slots gives it a failure row and fails the command, the
// controller display fails its drive step; every other drive, those after
// it too, is still shown.
TEST(DrivesRun, UnreadableDriveHasARowAndFailsTheCommand) {
    struct Case {
        const char* name;
        int deviceId;
        int slot;
    };
    const Case cases[] = {{"a drive of a drive group", 10, 2}, {"an unconfigured drive", 14, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so the fault of the first case cannot hide a second drive in
        // the next.
        Kelvane k;
        k({"show", "ctrlcount"});
        Json world = Json::parse(k.world());
        // Each inner pair becomes a key with its value, so this is an array of one fault object.
        world["faults"] = Json::array({{{"opcode", "0x02020000"}, {"mbox0", c.deviceId}, {"status", 12}}});
        k.writeWorld(world.dump());
        const std::string name = "/c0/e252/s" + std::to_string(c.slot);
        const std::string address = "252:" + std::to_string(c.slot);

        auto r = k({"/c0/eall/sall", "show", "J"});
        EXPECT_EQ(r.exitCode, 255) << r.out;
        Json reply = Json::parse(r.out)["Controllers"][0];
        EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
        // Each failed row is joined into one string, so a single comparison checks drive, message
        // and code, and also that no other drive failed.
        std::vector<std::string> failed;
        for (const Json& row : reply["Command Status"]["Detailed Status"])
            if (row["Status"] != "Success")
                failed.push_back(row["Drive"].get<std::string>() + " " + row["ErrMsg"].get<std::string>() +
                                 " " + std::to_string(row["ErrCd"].get<int>()));
        EXPECT_EQ(failed, std::vector<std::string>{name + " Failed to get PD Info 255"});
        std::vector<std::string> shown;
        for (const Json& row : reply["Response Data"]["Drive Information"])
            shown.push_back(row["EID:Slt"]);
        // Eleven drives in the default world less the unreadable one.
        EXPECT_EQ(shown.size(), 10u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), address), 0);
        // Slot 10 is the last drive, so reading did not stop at the one that failed.
        EXPECT_EQ(shown.back(), "252:10");

        // The controller display reports the same fault in its own way: one row for the
        // controller, with the status Failed, in place of a row for the drive.
        r = k({"/c0", "show", "J"});
        reply = Json::parse(r.out)["Controllers"][0];
        EXPECT_EQ(reply["Command Status"]["Status"], "Failure");
        EXPECT_EQ(reply["Command Status"]["Detailed Status"],
                  Json::parse(R"([{"Ctrl": 0, "Status": "Failed", "ErrCd": 255,
                                   "ErrMsg": "Failed to get Physical drive Information"}])"));
        // The list is used again for the second table and must not keep the rows of the first.
        shown.clear();
        for (const Json& row : reply["Response Data"]["PD LIST"])
            shown.push_back(row["EID:Slt"]);
        EXPECT_EQ(shown.size(), 10u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), address), 0);
        EXPECT_EQ(shown.back(), "252:10");
    }
}

} // namespace
