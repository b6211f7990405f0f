// Controller maintenance through the binary, on small worlds: factory
// defaults, profiles, personality switches, PCIe lanes, error-counter resets,
// the VPD dump and the debug-queue log; the bytes sent come from the journal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"
#include "tests/support/Support.h"

using e2e::Kelvane;
using e2e::Reply;
using e2e::runJson;
using Json = nlohmann::ordered_json;

namespace {

// Every test world holds one controller, always as id 0, because all the commands address /c0. The
// argument is copied so that the id can be added. An empty {} arrives as a null value and turns
// into an object when c["id"] is assigned. The faults are passed through as given, and the default
// is an empty array.
Json world(const Json& controller, const Json& faults = Json::array()) {
    Json c = controller;
    c["id"] = 0;
    // Json::array is spelled out because a bare {c} around a single value can be taken as a copy
    // of c instead of an array of one element.
    return {{"format", 1}, {"controllers", Json::array({c})}, {"faults", faults}};
}

// Two lowercase digits per byte, high half first, without separators: 0x5A becomes "5a". The
// worlds carry their binary records in this form.
std::string hex(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reads hex text back into bytes. Blanks are dropped first, so "5a 01" and "5a01" both give 0x5A,
// 0x01.
std::vector<uint8_t> unhex(const std::string& text) {
    std::vector<uint8_t> out;
    std::string digits;
    for (char c : text)
        if (c != ' ')
            digits += c;
    // Comparing i + 1 with the size keeps empty text from underflowing and leaves out a last digit
    // that has no partner. A pair that does not start with a hex digit makes stoul throw, which
    // fails the test that called.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}

// Low byte first, so 0x1234 at offset 2 gives b[2] = 0x34 and b[3] = 0x12. Bits above the
// sixteenth are lost. The vector is not grown: at + 1 must already be inside it.
void putLe16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

// ---- factory defaults ----

TEST(Maint2Run, FactoryDefaultsAcceptedAndRefused) {
    {
        Kelvane k;
        k.writeWorld(world({}).dump());
        Reply r = runJson(k, {"/c0", "set", "factory", "defaults"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Status"], "Success");
        EXPECT_EQ(r.status["Description"], "Please reboot for the system changes to take effect");
        EXPECT_EQ(k.dcmds("0x010D0000").size(), 1u);
        EXPECT_TRUE(k.dcmds("0x01050000").empty()); // no restart
    }
    {
        // The same command with status 3 as the answer to its opcode. The status comes out twice,
        // as the exit code and as ErrCd, while the top-level Description stays at the plain word
        // "None".
        Kelvane k;
        k.writeWorld(world({}, Json::array({{{"opcode", "0x010D0000"}, {"status", 3}}})).dump());
        Reply r = runJson(k, {"/c0", "set", "factory", "defaults"});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_EQ(r.status["Status"], "Failure");
        EXPECT_EQ(r.status["Description"], "None");
        EXPECT_EQ(
            r.status["Detailed Status"],
            Json::parse(R"([{"Ctrl":0,"Status":"Failed","Ctrl_Oper":"SetFactoryDefaults","ErrCd":3}])"));
    }
}

// ---- profiles ----

struct Profile {
    // Written as 16 bits at offset 0 of the entry, and compared by the listing with the header's
    // current and pending ids.
    unsigned id;
    // One byte at offset 2. The tests expect 8 to show as JBOD, or as eHBA on OEM 2, and 16 as
    // Undefined.
    unsigned mode;
    // One byte at offset 16. Bit 0 is the default profile. The value 0x16 sets bits 1, 2 and 4,
    // and that row shows Optm, WBSup and Cmp as Yes with Dflt at No.
    unsigned flags;
};

// A profile list with the given header and entries of the given step.
std::string profileList(unsigned current, unsigned pending, const std::vector<Profile>& profiles,
                        unsigned step = 64, int claimCount = -1) {
    // A 16-byte header followed by the entries. Room is kept for at least 64 bytes per entry even
    // when step is smaller, since the loop writes up to offset 16 of an entry: with a step of 8
    // the last entry would otherwise write past the end.
    std::vector<uint8_t> b(16 + std::max(step, 64u) * profiles.size(), 0);
    putLe16(b, 0, current);
    putLe16(b, 2, pending);
    // The header states the distance between entries, and the loop below places them at that
    // distance. A reader that assumes 64 goes wrong on a list built with 40.
    putLe16(b, 4, step);
    // A negative claimCount means the true number of entries. Any other value goes into the header
    // as it is, whether or not that many entries follow.
    putLe16(b, 6, claimCount < 0 ? profiles.size() : static_cast<unsigned>(claimCount));
    for (size_t i = 0; i < profiles.size(); ++i) {
        size_t at = 16 + i * step;
        putLe16(b, at, profiles[i].id);
        b[at + 2] = profiles[i].mode;
        // This limit differs from entry to entry (240, 241, 242), so a listed row shows which
        // entry it was read from. The three fixed values after it come out as MaxLD 64, MaxAHCIDev
        // 2 and MaxPCIeDev 32.
        putLe16(b, at + 8, 240 + i);
        putLe16(b, at + 10, 64);
        putLe16(b, at + 12, 2);
        putLe16(b, at + 14, 32);
        b[at + 16] = profiles[i].flags;
    }
    return hex(b);
}

// The support value decides what the tool allows: 1 for listing and setting, 2 for listing only, 0
// for neither. The current personality of 9 is what ProfileSelection later finds in the low half
// of the set command's mailbox.
Json profileController(const std::string& list, unsigned support = 1, unsigned oem = 0) {
    return {{"info", {{"adapterOperations5.supportProfileChange", support}}},
            {"oem", {{"oemId", oem}}},
            {"settings", {{"personality", {{"current", 9}, {"profiles", list}}}}}};
}

TEST(Maint2Run, ProfileListing) {
    Kelvane k;
    // A step of 40 puts the entries at 16, 56 and 96, so the rows are right only if the listing
    // follows the header's entry size. The pending id 0xFFFF matches none of the three profiles,
    // which is why Pend must be No in each row.
    k.writeWorld(
        world(profileController(profileList(3, 0xFFFF, {{1, 1, 0x01}, {3, 8, 0x16}, {5, 16, 0x02}}, 40)))
            .dump());
    Reply r = runJson(k, {"/c0", "show", "profile"});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.data.contains("Controller Properties")) << r.data;
    Json rows = r.data["Controller Properties"];
    ASSERT_EQ(rows.size(), 3u);
    // Both sides are ordered_json, whose objects compare as sequences of pairs, so the order of
    // the keys is checked along with the values. Profile 3 is the header's current id, hence Curr
    // is Yes here and No in row 0.
    EXPECT_EQ(rows[1], Json::parse(R"({"Mode":"JBOD","ProfID":"3","MaxPhyDrv":241,"MaxLD":64,"MaxPCIeDev":32,
        "MaxAHCIDev":2,"Dflt":"No","Curr":"Yes","Optm":"Yes","Pend":"No","WBSup":"Yes","Cmp":"Yes"})"));
    EXPECT_EQ(rows[0]["Dflt"], "Yes");
    EXPECT_EQ(rows[0]["Curr"], "No");
    EXPECT_EQ(rows[2]["Mode"], "Undefined");
    for (auto& row : rows)
        EXPECT_EQ(row["Pend"], "No");
    // The legend shows in the text output only.
    simtest::RunResult text = k({"/c0", "show", "profile"});
    EXPECT_NE(
        text.out.find("ProfID=Profile ID|MaxPhyDrv=Maximum Physical Drives|MaxLD=Maximum Logical Devices\n"
                      "MaxPCIeDev=Maximum PCIe Devices|MaxAHCIDev=Maximum AHCI Devices\n"
                      "Dflt=Default Profile|WBSup=Write Back Support|Curr=Current Profile\n"
                      "Optm=Optimal Profile|Pend=Pending Profile|Cmp=Compatible\n"),
        std::string::npos)
        << text.out;
    // The second read asks for the header and 64 bytes per entry.
    auto reads = k.dcmds("0x011C0300");
    ASSERT_EQ(reads.size(), 2u);
    // That is 208 bytes, although entries 40 bytes apart would need only 136: the request is sized
    // before the step has any say in it.
    EXPECT_EQ(reads[1].value("length", 0), 16 + 3 * 64);
    // The same listing for /cx show profileid=3; eHBA on OEM 2.
    Kelvane k2;
    k2.writeWorld(world(profileController(profileList(3, 0xFFFF, {{3, 8, 0}}), 2, 2)).dump());
    Reply r2 = runJson(k2, {"/c0", "show", "profileid=3"});
    ASSERT_TRUE(r2.data.contains("Controller Properties")) << r2.data;
    EXPECT_EQ(r2.data["Controller Properties"][0]["Mode"], "eHBA");
}

TEST(Maint2Run, ProfileListsThatClaimTooMuchOrNothing) {
    // Entries that run past the bytes read, or an entry size too small to hold one.
    for (std::string list :
         {profileList(3, 0xFFFF, {{1, 1, 0}, {3, 1, 0}}, 120), profileList(3, 0xFFFF, {{1, 1, 0}}, 8)}) {
        // With a step of 120 the second entry starts at 136, but the read for two profiles ends at
        // 16 + 2 * 64 = 144, before that entry's flags at 152. With a step of 8 an entry cannot
        // even hold its own fields. Both lists must fail as a whole, without a partial table.
        Kelvane k;
        k.writeWorld(world(profileController(list)).dump());
        Reply r = runJson(k, {"/c0", "show", "profile"});
        EXPECT_NE(r.exitCode, 0) << list;
        EXPECT_EQ(r.status["Status"], "Failure");
        EXPECT_FALSE(r.data.is_object() && r.data.contains("Controller Properties"));
    }
    // A list of zero profiles is a success with no data, unlike the broken lists above. The text
    // output then leaves out the legend too.
    Kelvane k;
    k.writeWorld(world(profileController(profileList(3, 0xFFFF, {}))).dump());
    Reply r = runJson(k, {"/c0", "show", "profile"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Status"], "Success");
    EXPECT_TRUE(r.data.is_null()) << r.data;
    EXPECT_EQ(k({"/c0", "show", "profile"}).out.find("ProfID="), std::string::npos);
}

TEST(Maint2Run, ProfileSelection) {
    struct Case {
        const char* name;
        std::string id;
        // The first two go into the header of the profile list, the third into the controller's
        // supportProfileChange value.
        unsigned current, pending, support;
        Json faults;
        int exitCode;
        std::string description;
        // Whether exactly one set command must reach the controller. A refused request or one that
        // changes nothing must send none.
        bool sent;
    };
    const Json none = Json::array();
    // Status 116 counts as success and only adds the reboot sentence. Asking for the current
    // profile is a no-op unless another one is pending, in which case the command must go out to
    // replace it. 65537 is 0x10001: cut to 16 bits it would be 1, the current profile, and pass as
    // "No change", so the whole number has to be range-checked.
    std::vector<Case> cases = {
        {"set", "5", 3, 0xFFFF, 1, none, 0, "ProfileID 5 has been set", true},
        {"reboot", "5", 3, 0xFFFF, 1, Json::array({{{"opcode", "0x011C0200"}, {"status", 116}}}), 0,
         "ProfileID 5 has been set. Please reboot the system for the changes to take effect", true},
        {"current", "3", 3, 0xFFFF, 1, none, 0, "No change in profile settings", false},
        {"current while pending", "3", 3, 5, 1, none, 0, "ProfileID 3 has been set", true},
        {"above 255", "256", 3, 0xFFFF, 1, none, 255, "Invalid profile id", false},
        {"whole number", "65537", 1, 0xFFFF, 1, none, 255, "Invalid profile id", false},
        {"listing only", "5", 3, 0xFFFF, 2, none, 255, "Set profile not supported", false},
        {"no profiles", "5", 3, 0xFFFF, 0, none, 255, "Profile management operations are not supported",
         false},
        {"personality unreadable", "5", 3, 0xFFFF, 1,
         Json::array({{{"opcode", "0x011C0100"}, {"status", 4}}}), 4, "Failed to get personality settings",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        // The list always holds ids 1, 3 and 5. Only the header, the support value and the faults
        // vary between cases.
        k.writeWorld(
            world(profileController(profileList(c.current, c.pending, {{1, 1, 0}, {3, 1, 0}, {5, 2, 0}}),
                                    c.support),
                  c.faults)
                .dump());
        Reply r = runJson(k, {"/c0", "set", "profile", "profileid=" + c.id});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.status["Description"], c.description);
        auto sets = k.dcmds("0x011C0200");
        EXPECT_EQ(sets.size(), c.sent ? 1u : 0u);
        // EXPECT_EQ does not stop the test, so the list is checked again before its first element
        // is used.
        if (c.sent && !sets.empty()) { // personality code 9 in bytes 0-1, the profile in 2-3
            // For profile 5 the word is 9 | 5 << 16 = 0x00050009.
            EXPECT_EQ(sets[0]["mbox"][0].get<uint32_t>(), 9u | (std::stoul(c.id) << 16));
        }
    }
}

// ---- personality ----

// An automatic-configuration record: mode at 6, bytes 8, 9 and 12.
std::string autoParams(unsigned mode, uint8_t b8 = 0, uint8_t b9 = 0, uint8_t b12 = 0) {
    // 16 bytes, zero except for the fields set below. The mode takes two bytes, 6 and 7, low byte
    // first.
    std::vector<uint8_t> b(16, 0);
    putLe16(b, 6, mode);
    b[8] = b8;
    b[9] = b9;
    b[12] = b12;
    b[14] = 0x5A; // a byte no switch touches
    return hex(b);
}

// The params become the controller's current record, the one the tool reads before it changes
// anything. The OEM id changes only how a row is labelled in these tests: on OEM 2 the securesed
// switch is reported as "Auto Secure JBOD SED".
Json personalityController(const std::string& params, unsigned oem = 0) {
    return {{"oem", {{"oemId", oem}}}, {"config", {{"autoParams", {{"current", params}}}}}};
}

// Reads and writes of the record share one opcode and differ in mailbox word 0: 1 is a write, 2 an
// immediate write, and other values are skipped as reads. Returns the bytes of each write in
// journal order. The mailboxes, when asked for, are appended in the same order, so equal indexes
// belong together.
std::vector<std::vector<uint8_t>> autoParamWrites(Kelvane& k, std::vector<Json>* mailboxes = nullptr) {
    std::vector<std::vector<uint8_t>> out;
    for (auto& line : k.dcmds("0x04070100")) {
        uint32_t word0 = line["mbox"][0];
        if (word0 == 1 || word0 == 2) {
            out.push_back(unhex(line.value("data", "")));
            if (mailboxes)
                mailboxes->push_back(line["mbox"]);
        }
    }
    return out;
}

TEST(Maint2Run, BehaviorModeAndSwitches) {
    {
        // Already JBOD: one read, one write, one row.
        Kelvane k;
        k.writeWorld(world(personalityController(autoParams(6))).dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior=jbod"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Description"], "Set personality property success");
        EXPECT_EQ(r.data["Controller Properties"],
                  Json::parse(R"([{"Ctrl":0,"Method":"Behavior Mode","Result":"JBOD"}])"));
        EXPECT_EQ(k.dcmds("0x04070100").size(), 2u);
    }
    {
        // From JBOD to none: the record for mode 0 is read before the write;
        // the switches change their bits only.
        Kelvane k;
        k.writeWorld(world(personalityController(autoParams(6, 0x80, 0x01, 0x01))).dump());
        // Multipath is given twice on purpose. Each switch gets its own row, and together with the
        // behavior row that makes seven, since "immediate" has none. In the record the later value
        // wins.
        Reply r =
            runJson(k, {"/c0", "set", "personality", "behavior=none", "discardpinnedcache=6", "sesmgmt=off",
                        "multipath=on", "multipath=off", "lowlatency=low", "securesed=on", "immediate"});
        EXPECT_EQ(r.exitCode, 0) << r.status;
        auto lines = k.dcmds("0x04070100");
        // Two reads and one write: the current record, the record for mode 0, then the changed
        // bytes.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1]["mbox"], Json::array({0, 0, 0}));
        std::vector<Json> mailboxes;
        auto written = autoParamWrites(k, &mailboxes);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(mailboxes[0][0], 2); // immediate
        EXPECT_EQ(written[0][6], 0);
        // The record started with 0x80 here, and low latency adds only its own low bits.
        EXPECT_EQ(written[0][8], 0x81);                // low latency 1, pinned cache bit kept
        EXPECT_EQ(written[0][9], 0x20);                // discard 6 & 3 = 2 in bits 4-5, multipath off
        // SES management is stored inverted: off sets 0x04, on clears it. The 0x01 was in the
        // record from the start and is what allows the immediate write.
        EXPECT_EQ(written[0][12], 0x01 | 0x04 | 0x02); // supported, SES off, secure SED on
        EXPECT_EQ(written[0][14], 0x5A);
        Json rows = r.data["Controller Properties"];
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[1], Json::parse(R"({"Ctrl":0,"Method":"Discard PinnedCache ","Result":"6"})"));
        EXPECT_EQ(rows[2]["Result"], "OFF");
        EXPECT_EQ(rows[6]["Method"], "Secure SED");
    }
    {
        Kelvane k;
        // The opposite direction from the block above: the record starts with 0x04, SES management
        // off. Turning it on clears that bit and secure SED sets 0x02, leaving 0x02 alone.
        // "behavior" without a value leaves the mode as it is.
        k.writeWorld(world(personalityController(autoParams(0, 0, 0, 0x04)), Json::array()).dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior", "sesmgmt=on", "securesed=on"});
        EXPECT_EQ(r.exitCode, 0);
        auto written = autoParamWrites(k);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0][12], 0x02);
    }
    {
        Kelvane k;
        k.writeWorld(world(personalityController(autoParams(0), 2)).dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior", "securesed=off"});
        EXPECT_EQ(r.data["Controller Properties"][0]["Method"], "Auto Secure JBOD SED");
    }
}

TEST(Maint2Run, BehaviorModeFailures) {
    {
        // Immediate where the record does not allow it: nothing written.
        Kelvane k;
        k.writeWorld(world(personalityController(autoParams(6))).dump());
        // Byte 12 of this record is 0, so the 0x01 that permits an immediate write is missing. The
        // check must come before the write, because the other options on the line would be
        // accepted.
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior=none", "multipath=on", "immediate"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "Option Immediate is not supported in this behavior mode.");
        EXPECT_TRUE(autoParamWrites(k).empty());
    }
    {
        // The record for the new mode cannot be read: nothing is written, the
        // switches given are not reset to zero, and the command fails.
        Kelvane k;
        // "call": 2 spares the first read and fails the second one with this opcode, which is the
        // read of the record for the new mode.
        k.writeWorld(world(personalityController(autoParams(6, 0x81, 0x05)),
                           Json::array({{{"opcode", "0x04070100"}, {"call", 2}, {"status", 4}}}))
                         .dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior=none", "multipath=on"});
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_EQ(r.status["Status"], "Failure");
        ASSERT_TRUE(r.status.contains("Detailed Status")) << r.status;
        // The row's Method tells the two reads apart: "Behavior Mode" for the new mode's record,
        // "Personality Options" when the first read fails, as in the next block.
        EXPECT_EQ(r.status["Detailed Status"][0]["Method"], "Behavior Mode");
        EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 4);
        EXPECT_TRUE(autoParamWrites(k).empty());
    }
    {
        // The first read fails: one failure row.
        Kelvane k;
        // Without "call" or a mailbox filter the fault already meets the first command with this
        // opcode.
        k.writeWorld(world(personalityController(autoParams(6)),
                           Json::array({{{"opcode", "0x04070100"}, {"status", 4}}}))
                         .dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior=jbod"});
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_EQ(r.status["Detailed Status"][0]["Method"], "Personality Options");
    }
    {
        // A write answered 116 is a success with the reboot text and no rows.
        Kelvane k;
        // "mbox0": 1 limits the fault to the write. The read, which has the same opcode, still
        // succeeds.
        k.writeWorld(world(personalityController(autoParams(6)),
                           Json::array({{{"opcode", "0x04070100"}, {"mbox0", 1}, {"status", 116}}}))
                         .dump());
        Reply r = runJson(k, {"/c0", "set", "personality", "behavior=jbod"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Status"], "Success");
        EXPECT_EQ(r.status["Description"], "Status ok and reboot is required to take effect");
        EXPECT_TRUE(r.data.is_null()) << r.data;
    }
}

// ---- PCIe lanes ----

Json lane(unsigned supported, unsigned current, bool disabled = false,
          const char* wwid = "0x5000C5A1B2C3D4E5") {
    // Supported and current are bit masks, not speeds: 1 is 2.5 GT/s, 2 is 5, 4 is 8 and 8 is 16.
    // So 0x07 lists as "2.5,5,8", and a current value of 0 means no speed.
    return {{"connector", 1},     {"port", 2},           {"valid", true},
            {"laneId", 7},        {"wwid", wwid},        {"supported", supported},
            {"current", current}, {"disabled", disabled}};
}

// Without the supportPcie flag the lane commands are refused before any lane is looked at;
// LaneDisplay checks that at its end with a world that has lanes but no flag.
Json laneController(const Json& lanes) {
    return {{"info", {{"flags", {"adapterOperations5.supportPcie"}}}}, {"lanes", lanes}};
}

// The tests rely on the differences: lane 0 runs 8 GT/s, lane 1 runs 16 but is disabled, lane 2
// has no speed, and lane 3 knows 2.5 only.
const Json kFourLanes =
    Json::array({lane(0x07, 0x04), lane(0x0F, 0x08, true), lane(0x06, 0x00), lane(0x01, 0x01)});

TEST(Maint2Run, LaneDisplay) {
    Kelvane k;
    // A copy, because the shared array is const and only this test needs an invalid lane.
    Json lanes = kFourLanes;
    lanes[2]["valid"] = false;
    k.writeWorld(world(laneController(lanes)).dump());
    Reply r = runJson(k, {"/c0/lnall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.data.contains("LaneInformation")) << r.data;
    Json rows = r.data["LaneInformation"];
    ASSERT_EQ(rows.size(), 4u);
    // The address is shown in lowercase and without its 0x prefix. The mask 0x04 becomes "8GT/s".
    EXPECT_EQ(rows[0],
              Json::parse(R"({"LaneNo":0,"LaneId":7,"Enbl":"Yes","Conn":1,"Link":2,"CurrSpeed":"8GT/s",
        "Wwid":"5000c5a1b2c3d4e5","SupSpeed":"2.5,5,8"})"));
    EXPECT_EQ(rows[1]["Enbl"], "No");
    // lane() gave this lane the same address as the others. It is blank because the lane is
    // disabled.
    EXPECT_EQ(rows[1]["Wwid"], "");
    EXPECT_EQ(rows[1]["SupSpeed"], "2.5,5,8,16");
    // An invalid lane still has a row, with "--" for the link. Its current mask of 0 leaves only
    // the unit in CurrSpeed.
    EXPECT_EQ(rows[2]["Link"], "--");
    EXPECT_EQ(rows[2]["CurrSpeed"], "GT/s");
    EXPECT_EQ(rows[2]["SupSpeed"], "5,8");
    EXPECT_EQ(rows[3]["Wwid"], "5000c5a1b2c3d4e5"); // enabled again after a disabled lane

    // A single lane keeps its own number: the only row, at index 0, says LaneNo 3.
    Reply one = runJson(k, {"/c0/ln3", "show"});
    ASSERT_EQ(one.data["LaneInformation"].size(), 1u);
    EXPECT_EQ(one.data["LaneInformation"][0]["LaneNo"], 3);
    Reply missing = runJson(k, {"/c0/ln9", "show"});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(missing.status["Description"], "Failed to get Lane Information");

    // A count beyond the 24 entries the record holds shows 24 rows.
    Kelvane many;
    Json c = laneController(Json::array());
    for (int i = 0; i < 30; ++i)
        c["lanes"].push_back(lane(1, 1));
    many.writeWorld(world(c).dump());
    Reply r24 = runJson(many, {"/c0/lnall", "show"});
    EXPECT_EQ(r24.data["LaneInformation"].size(), 24u);

    Kelvane none;
    none.writeWorld(world({{"lanes", kFourLanes}}).dump());
    Reply unsupported = runJson(none, {"/c0/lnall", "show"});
    EXPECT_EQ(unsupported.exitCode, 255);
    EXPECT_EQ(unsupported.status["Description"], "Controller does not support Lane Configuration");
}

TEST(Maint2Run, LaneSpeed) {
    struct Case {
        const char* lane;
        const char* speed;
        int exitCode;
        const char* description;
        // The lane number is in the low byte and the speed mask in the next one.
        std::vector<uint32_t> sent; // mailbox word 0 of each set
    };
    // Lane 2 at 16 GT/s gives 0x0802, lane 0 at 8 gives 0x0400. Speed 0 sets no mask bit, so lane
    // 1 sends 0x0001. "2.50" equals 2.5 and is accepted, whereas "2.55" and "3" are refused with
    // two slightly different texts. Lane 7 does not exist and ends with code 3 before a set is
    // sent.
    std::vector<Case> cases = {
        {"ln2", "16", 0, "System reboot required", {0x0802}},
        {"ln0", "8", 0, "System reboot required", {0x0400}},
        {"ln0", "2.50", 0, "System reboot required", {0x0100}},
        {"ln1", "0", 0, "System reboot required", {0x0001}},
        {"ln0", "2.55", 255, "Lane-Speed can have only 5 values(0,2.5,5,8 and 16)", {}},
        {"ln0", "3", 255, "Lane-Speed can have only values(0,2.5,5,8 and 16)", {}},
        {"ln7", "8", 3, "None", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lane) + " " + c.speed);
        Kelvane k;
        k.writeWorld(world(laneController(kFourLanes)).dump());
        Reply r = runJson(k, {"/c0/" + std::string(c.lane), "set", std::string("lanespeed=") + c.speed});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.status["Description"], c.description);
        std::vector<uint32_t> sent;
        for (auto& line : k.dcmds("0x0C040000"))
            sent.push_back(line["mbox"][0]);
        // Comparing whole lists checks the number of sets as well as their contents, and for the
        // refused cases that there were none.
        EXPECT_EQ(sent, c.sent);
    }
    {
        // Lane 2 runs 0 (no speed), lane 0 runs 8: 16 needs a reboot, 8 does not.
        Kelvane k;
        k.writeWorld(world(laneController(kFourLanes)).dump());
        Reply r = runJson(k, {"/c0/ln2", "set", "lanespeed=16"});
        EXPECT_EQ(r.data["Lane Info"], Json::parse(R"([{"Lane No":2,"LaneSpeed":"16.0GT/s",
            "Description":"Status ok and reboot is required to take effect"}])"));
        Reply same = runJson(k, {"/c0/ln0", "set", "lanespeed=8"});
        // Only the row tells that nothing has to change. The top-level description for this same
        // command is still "System reboot required", as the table above expects.
        EXPECT_EQ(same.data["Lane Info"][0]["Description"], "-");
        // The stored value is the mask, so 8 here stands for 16 GT/s. It comes from the first
        // command, on lane 2.
        EXPECT_EQ(k.worldJson()["controllers"][0]["lanes"][2]["pendingSpeed"], 8);
    }
    {
        Kelvane k;
        k.writeWorld(world(laneController(kFourLanes)).dump());
        Reply r = runJson(k, {"/c0/ln7", "set", "lanespeed=8"});
        // The blank at the end of the ErrMsg text is part of the output and has to match.
        EXPECT_EQ(r.status["Detailed Status"], Json::parse(R"([{"Ctrl":0,"Status":"Failed","Lane No":7,
            "LaneSpeed":"8.0GT/s","ErrMsg":"invalid arguments ","ErrCd":3}])"));
    }
}

TEST(Maint2Run, AllLanesSetReportsEveryFailedLane) {
    Kelvane k;
    // 5 GT/s is mask 2, so 0x0200 and 0x0201 are the sets for lanes 0 and 1. The two statuses
    // differ so that the exit code shows which one is kept: 12, the later.
    k.writeWorld(world(laneController(kFourLanes),
                       Json::array({{{"opcode", "0x0C040000"}, {"mbox0", 0x0200}, {"status", 4}},
                                    {{"opcode", "0x0C040000"}, {"mbox0", 0x0201}, {"status", 12}}}))
                     .dump());
    Reply r = runJson(k, {"/c0/lnall", "set", "lanespeed=5"});
    EXPECT_EQ(r.exitCode, 12);
    EXPECT_EQ(r.status["Status"], "Failure");
    Json rows = r.status["Detailed Status"];
    ASSERT_EQ(rows.size(), 2u) << rows;
    EXPECT_EQ(rows[0]["Lane No"], 0);
    EXPECT_EQ(rows[0]["ErrCd"], 4);
    EXPECT_EQ(rows[1]["Lane No"], 1);
    // Four sets in the journal mean that the failures on lanes 0 and 1 did not stop the loop.
    EXPECT_EQ(k.dcmds("0x0C040000").size(), 4u);
    // The lanes that took the speed have their rows and the reboot notice.
    EXPECT_EQ(r.status["Description"], "System reboot required");
    EXPECT_EQ(r.data["Lane Info"], Json::parse(R"([
        {"Lane No": 2, "LaneSpeed": "5.0GT/s", "Description": "Status ok and reboot is required to take effect"},
        {"Lane No": 3, "LaneSpeed": "5.0GT/s", "Description": "Status ok and reboot is required to take effect"}])"));

    // When each lane accepts the speed, the rows collapse into one whose "Lane No" is the string
    // "all". After a failure the accepted lanes are listed one by one, as above.
    Kelvane ok;
    ok.writeWorld(world(laneController(kFourLanes)).dump());
    Reply all = runJson(ok, {"/c0/lnall", "set", "lanespeed=16"});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.data["Lane Info"], Json::parse(R"([{"Lane No": "all", "LaneSpeed": "16.0GT/s",
        "Description": "Status ok and reboot is required to take effect"}])"));
    EXPECT_FALSE(all.status.contains("Detailed Status"));
}

TEST(Maint2Run, AllLanesSetWithTheLastLaneRefusedShowsTheChangedLanes) {
    // 8 GT/s: lane 0 runs it already (0), lanes 1 and 2 take it at the next boot (116).
    Kelvane k;
    // 0x0403 is the set for lane 3 at 8 GT/s, the last one sent. A failure at the very end must
    // not throw away the rows collected for the three lanes before it.
    k.writeWorld(world(laneController(kFourLanes),
                       Json::array({{{"opcode", "0x0C040000"}, {"mbox0", 0x0403}, {"status", 12}}}))
                     .dump());
    Reply r = runJson(k, {"/c0/lnall", "set", "lanespeed=8"});
    EXPECT_EQ(r.exitCode, 12);
    EXPECT_EQ(r.status["Status"], "Failure");
    EXPECT_EQ(r.status["Description"], "System reboot required");
    EXPECT_EQ(r.data["Lane Info"], Json::parse(R"([
        {"Lane No": 0, "LaneSpeed": "8.0GT/s", "Description": "-"},
        {"Lane No": 1, "LaneSpeed": "8.0GT/s", "Description": "Status ok and reboot is required to take effect"},
        {"Lane No": 2, "LaneSpeed": "8.0GT/s", "Description": "Status ok and reboot is required to take effect"}])"));
    ASSERT_EQ(r.status["Detailed Status"].size(), 1u) << r.status;
    EXPECT_EQ(r.status["Detailed Status"][0]["Lane No"], 3);
    EXPECT_EQ(r.status["Detailed Status"][0]["ErrCd"], 12);
    Json lanes = k.worldJson()["controllers"][0]["lanes"];
    // 4 is the mask for 8 GT/s. The refused lane 3 must not have gained a pending speed.
    EXPECT_EQ(lanes[2]["pendingSpeed"], 4);
    EXPECT_FALSE(lanes[3].contains("pendingSpeed")) << lanes[3];
}

// ---- error-counter resets ----

Json sasDrive(int deviceId, int slot, const char* interface = "SAS") {
    // An unconfigured drive in enclosure 252. Only the ids, the slot and the interface vary, and
    // the serial follows from the device id: 20 gives "S20".
    return {{"deviceId", deviceId},
            {"enclosure", 252},
            {"slot", slot},
            {"interface", interface},
            {"medium", "HDD"},
            {"vendor", "VARTEK"},
            {"model", "VK1200S12E"},
            {"serial", "S" + std::to_string(deviceId)},
            {"sectors", 16785408},
            {"blockSize", 512},
            {"state", "unconfiguredGood"}};
}

Json driveController(const Json& drives) {
    // The enclosure has 12 slots, so a slot without a drive, such as 7, is still a valid address.
    // The error-counter tests depend on that.
    return {{"enclosures", Json::array({{{"id", 252}, {"deviceId", 252}, {"slots", 12}}})},
            {"drives", drives}};
}

TEST(Maint2Run, ErrorCounterResetOfDrivesAndSlots) {
    // Device 20 is in slot 3, device 21 in slot 4 as the only NVMe drive, and device 22 in slot 5.
    const Json drives = Json::array({sasDrive(20, 3), sasDrive(21, 4, "NVMe"), sasDrive(22, 5)});
    {
        // Type 1 on an empty slot: refused, nothing sent.
        Kelvane k;
        k.writeWorld(world(driveController(drives)).dump());
        Reply r = runJson(k, {"/c0/e252/s7", "reset", "errorcounters", "type=1"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "No drives found\n");
        EXPECT_EQ(r.status["Detailed Status"], Json::parse(R"([{"Drive":"/c0/e252/s7","Status":"Failure",
            "ErrCd":255,"ErrMsg":"Drive is not present. Please use type = 2"}])"));
        EXPECT_TRUE(k.dcmds("0x02020200").empty());
    }
    {
        // Type 2 reaches the empty slot (slot in byte 2, enclosure in bytes 4-5) and the drive.
        Kelvane k;
        k.writeWorld(world(driveController(drives)).dump());
        Reply r = runJson(k, {"/c0/e252/s3,7", "reset", "errorcounters", "type=2"});
        EXPECT_EQ(r.exitCode, 255); // a row was there before the drives
        auto resets = k.dcmds("0x02020200");
        ASSERT_EQ(resets.size(), 2u);
        // The empty slot comes first although the command names slot 3 before it. Slot 7 shows as
        // 0x07 in byte 2 of the word, and 252 is the enclosure.
        EXPECT_EQ(resets[0]["mbox"], Json::array({0x00070201, 252, 0}));
        EXPECT_EQ(resets[1]["mbox"], Json::array({0x00030201, 252, 0}));
        Json rows = r.status["Detailed Status"];
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0],
                  Json::parse(R"({"Drive":"/c0/e252/s7","Status":"Success","ErrCd":0,"ErrMsg":"-"})"));
        // The simulated enclosure records the reset of the empty slot only. Slot 3 holds a drive
        // and does not appear here.
        EXPECT_EQ(k.worldJson()["controllers"][0]["enclosures"][0]["slotErrorStatsResets"], Json::array({7}));
    }
    {
        Kelvane k;
        k.writeWorld(world(driveController(drives)).dump());
        // Type 3 is not accepted, even for a slot with a drive, and nothing is sent.
        Reply r = runJson(k, {"/c0/e252/s3", "reset", "errorcounters", "type=3"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_TRUE(k.dcmds("0x02020200").empty());
    }
    {
        // The drive's own counters: LOG SELECT to the SAS drives, nothing to NVMe.
        Kelvane k;
        k.writeWorld(world(driveController(drives)).dump());
        Reply r = runJson(k, {"/c0/e252/s3-5", "reset", "phyerrorcounters"});
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.status["Description"], "Reset Drive PhyErrorCounters Failed.");
        Json rows = r.status["Detailed Status"];
        // Each drive has a row, including the NVMe one, whose failure turns the whole command into
        // a failure while its neighbour in slot 5 reports "-".
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1]["Drive"], "/c0/e252/s4");
        EXPECT_EQ(rows[1]["ErrCd"], 255);
        EXPECT_EQ(rows[2]["ErrMsg"], "-");
        std::vector<int> targets;
        for (auto& line : k.journal("QV_SCSI_PASSTHRU"))
            targets.push_back(line.value("target", -1));
        for (auto& line : k.journal())
            if (line.contains("cdb") && line["cdb"].get<std::string>().rfind("4c", 0) == 0)
                targets.push_back(1000 + line.value("target", -1));
        EXPECT_EQ(std::count(targets.begin(), targets.end(), 1021), 0);
        EXPECT_EQ(std::count(targets.begin(), targets.end(), 1020), 1);
    }
    {
        // A status whose low byte is 0 stays a failure.
        Kelvane k;
        // 0x100 is 256. An exit code has 8 bits, so passing the status on unchanged would end in 0
        // and look like success.
        k.writeWorld(
            world(driveController(drives), Json::array({{{"opcode", "0x02020200"}, {"status", "0x100"}}}))
                .dump());
        Reply r = runJson(k, {"/c0/e252/s3", "reset", "errorcounters", "type=1"});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.status["Status"], "Failure");
    }
}

// ---- debug-queue log ----

Json queueController(unsigned base, unsigned unit, unsigned units) {
    // The three numbers fix the size of the contents: base + unit * units, so 100, 16 and 4 give
    // 164 bytes. Without the flag the log is refused.
    return {{"info", {{"flags", {"adapterOperations3.supportDebugQueue"}}}},
            {"debugQueue", {{"base", base}, {"unit", unit}, {"units", units}}}};
}

bool exists(const std::string& path) {
    // True when the file can be opened for reading; an empty file counts as existing.
    return std::ifstream(path).good();
}

TEST(Maint2Run, DebugQueueLogToFile) {
    {
        Kelvane k;
        k.writeWorld(world(queueController(100, 16, 4)).dump());
        const std::string file = k.path("dq.bin");
        // The old file is longer than the new one, so leftover bytes would show in the size check.
        simtest::writeFile(file, std::string(1000, 'x')); // replaced, not appended to
        Reply r = runJson(k, {"/c0", "show", "dequeuelog", "file=" + file});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Status"], "Success");
        std::string bytes = simtest::readFile(file);
        // 192 bytes of header and 100 + 16 * 4 = 164 of contents.
        ASSERT_EQ(bytes.size(), 356u);
        EXPECT_EQ(static_cast<uint8_t>(bytes[20]), 100);     // the header as read
        EXPECT_EQ(static_cast<uint8_t>(bytes[192 + 1]), 10); // then the contents
        auto reads = k.dcmds("0x01090200");
        ASSERT_EQ(reads.size(), 2u);
        // Word 1 of the mailbox selects the part: 1 for the header, 2 for the contents. The header
        // has to come first because the length of the second read is worked out from it.
        EXPECT_EQ(reads[0]["mbox"], Json::array({0, 1, 0}));
        EXPECT_EQ(reads[1]["mbox"], Json::array({0, 2, 0}));
        EXPECT_EQ(reads[1].value("length", 0), 164);
    }
    {
        // A failing contents read leaves no file.
        Kelvane k;
        // "mbox1": 2 lets the header read pass and fails only the contents, so the tool already
        // has half of its data when the error comes.
        k.writeWorld(world(queueController(100, 16, 4),
                           Json::array({{{"opcode", "0x01090200"}, {"mbox1", 2}, {"status", 4}}}))
                         .dump());
        const std::string file = k.path("dq.bin");
        Reply r = runJson(k, {"/c0", "show", "dequeuelog", "file=" + file});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.status["Description"], "Error reading firmware term log data.\n");
        EXPECT_FALSE(support::exists(file));
    }
    {
        // Contents that come back shorter than the header claims are a failure.
        Kelvane k;
        // The contents read itself succeeds but brings only 50 of the 164 bytes. The length must
        // be compared, as the status alone would not show it.
        k.writeWorld(world(queueController(100, 16, 4),
                           Json::array({{{"opcode", "0x01090200"}, {"mbox1", 2}, {"shortData", 50}}}))
                         .dump());
        Reply r = runJson(k, {"/c0", "show", "dequeuelog", "file=" + k.path("dq.bin")});
        EXPECT_EQ(r.status["Status"], "Failure");
        EXPECT_FALSE(support::exists(k.path("dq.bin")));
    }
    {
        // No file named, or no debug queue: nothing read, no file made.
        Kelvane k;
        k.writeWorld(world(queueController(100, 16, 4)).dump());
        // Run without runJson because the parser's complaint is looked for in the plain output.
        simtest::RunResult r = k({"/c0", "show", "dequeuelog"}); // the syntax asks for file=
        EXPECT_NE(r.out.find("expecting TOKEN_FILEPATH"), std::string::npos) << r.out;
        EXPECT_TRUE(k.dcmds("0x01090200").empty());
        Kelvane none;
        // This world has a debug queue but not the supportDebugQueue flag, and the flag is what
        // counts.
        none.writeWorld(world({{"debugQueue", {{"base", 4}}}}).dump());
        Reply n = runJson(none, {"/c0", "show", "dequeuelog", "file=" + none.path("dq.bin")});
        EXPECT_EQ(n.status["Description"], "This feature is not supported");
        EXPECT_FALSE(exists(none.path("dq.bin")));
        EXPECT_TRUE(none.dcmds("0x01090200").empty());
    }
}

// ---- VPD ----

// A region 0 in the tag layout: name, read-only section, V0-V7, RV, end tag.
std::vector<uint8_t> vpdRegion0(uint8_t checksum = 0, const char* fifth = "V4", uint8_t end = 0x79) {
    // With the defaults this is a region the tool can decode. Each parameter changes one thing:
    // the checksum to be shown, the keyword in the fifth place, or the end tag.
    std::vector<uint8_t> b;
    // Lengths of the large tags are two bytes, low byte first. The 20-character name gives 0x14,
    // 0x00.
    auto add16 = [&](unsigned v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    };
    std::string name = "VEK Halvorn 9560-16i";
    b.push_back(0x82);
    add16(name.size());
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0x90);
    add16(100);
    for (int i = 0; i < 8; ++i) {
        // Each item is a two-character keyword, one length byte and the value. A replacement for
        // the fifth keyword must also have two characters, or the items after it shift.
        std::string key = i == 4 ? fifth : "V" + std::to_string(i);
        std::string value = "value" + std::to_string(i);
        b.insert(b.end(), key.begin(), key.end());
        b.push_back(value.size());
        b.insert(b.end(), value.begin(), value.end());
    }
    // RV is an item of length 1 whose value is the checksum byte. The end tag follows it directly.
    b.insert(b.end(), {'R', 'V', 1, checksum, end});
    // Padded with zeros to 256 bytes, the size that the raw-output test compares in full.
    b.resize(256, 0);
    return b;
}

// Region 0 is given as bytes and region 1 as hex text. The second flag adds supportExtMfgVpd,
// without which the tool refuses region 1.
Json vpdController(const std::vector<uint8_t>& region0, const std::string& region1 = "",
                   bool second = false) {
    Json c = {{"vpd", {{"region0", hex(region0)}, {"region1", region1}}}};
    if (second)
        c["info"] = {{"flags", {"adapterOperations5.supportExtMfgVpd"}}};
    return c;
}

TEST(Maint2Run, VpdRegionZeroAsText) {
    Kelvane k;
    k.writeWorld(world(vpdController(vpdRegion0())).dump());
    const std::string file = k.path("v.txt");
    Reply r = runJson(k, {"/c0", "get", "vpd", "region=0", "file=" + file});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Get VPD Succeeded.");
    std::string text = simtest::readFile(file);
    EXPECT_EQ(text.rfind(std::string(76, '*') + "\n\t", 0), 0u) << text;
    // Only the start of the heading, the stars and the tab, is checked above. From the first line
    // of 59 dashes on, the text must match exactly.
    std::string body = text.substr(text.find(std::string(59, '-')));
    std::string expected = std::string(59, '-') + "\n\t\t\t  VPD Information\n" + std::string(59, '-') +
                           "\n" + "Product Name     : VEK Halvorn 9560-16i\n";
    for (int i = 0; i < 8; ++i)
        expected += "V" + std::to_string(i) + "               : value" + std::to_string(i) + "\n";
    // A checksum of zero prints as a bare 0, without the 0x that other values get, as the second
    // run below shows with 0xab.
    expected += "RV               : 0\n" + std::string(59, '-') + "\n";
    EXPECT_EQ(body, expected);
    auto reads = k.dcmds("0x010E0384");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0]["mbox"], Json::array({0, 0, 0}));

    Kelvane k2;
    k2.writeWorld(world(vpdController(vpdRegion0(0xAB))).dump());
    // No region= is given here, and region 0 is read.
    runJson(k2, {"/c0", "get", "vpd", "file=" + k2.path("v.txt")});
    EXPECT_NE(simtest::readFile(k2.path("v.txt")).find("RV               : 0xab\n"), std::string::npos);
}

TEST(Maint2Run, VpdRawAndRefused) {
    // Keywords out of order, a wrong end tag, a name running past the region: raw bytes.
    std::vector<uint8_t> longName = vpdRegion0();
    // The two length bytes now say 0x01F0 = 496, more than the 256 bytes of the region.
    longName[1] = 0xF0;
    longName[2] = 0x01;
    // "V5" in the fifth place makes that keyword appear twice and V4 not at all. 0x78 ends region
    // 1 but is not accepted in region 0. None of the three is an error to the user: the command
    // succeeds and the file holds the region unchanged.
    for (auto region : {vpdRegion0(0, "V5"), vpdRegion0(0, "V4", 0x78), longName}) {
        Kelvane k;
        k.writeWorld(world(vpdController(region)).dump());
        Reply r = runJson(k, {"/c0", "get", "vpd", "file=" + k.path("v.bin")});
        EXPECT_EQ(r.exitCode, 0);
        std::string bytes = simtest::readFile(k.path("v.bin"));
        EXPECT_EQ(bytes, std::string(region.begin(), region.end()));
    }
    struct Case {
        const char* region;
        bool second;
        const char* description;
        int exitCode;
        // Whether the output file exists afterwards. When it does in these cases, it must be
        // empty.
        bool fileMade;
    };
    // Region 2 is invalid even with the flag for the second region. Region 1 without the flag ends
    // with exit code 0 but makes no file. With the flag and nothing programmed, the file is made
    // and stays empty.
    std::vector<Case> cases = {
        {"2", true, "Invalid VPD region", 255, false},
        {"1", false, "Controller does not support flashing VPD in MPB", 0, false},
        {"1", true, "VPD information is not programmed on this controller", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        Kelvane k;
        k.writeWorld(world(vpdController(vpdRegion0(), "", c.second)).dump());
        Reply r =
            runJson(k, {"/c0", "get", "vpd", std::string("region=") + c.region, "file=" + k.path("v.txt")});
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.status["Description"], c.description);
        EXPECT_EQ(exists(k.path("v.txt")), c.fileMade);
        if (c.fileMade) {
            EXPECT_EQ(simtest::readFile(k.path("v.txt")), "");
        }
    }
    {
        Kelvane k;
        k.writeWorld(
            world(vpdController(vpdRegion0()), Json::array({{{"opcode", "0x010E0384"}, {"status", 4}}}))
                .dump());
        Reply r = runJson(k, {"/c0", "get", "vpd", "file=" + k.path("v.txt")});
        // The status of the failed read becomes the exit code, and nothing has been written to the
        // file.
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_EQ(r.status["Description"], "Get VPD Failed");
        EXPECT_EQ(simtest::readFile(k.path("v.txt")), "");
    }
}

TEST(Maint2Run, VpdRegionOne) {
    // Name, one section of two keywords (RV shows its checksum), end tag 0x78.
    std::vector<uint8_t> b = {0x82, 4, 0,   'C', 'a', 'r', 'd', 0x91, 11,   0, 'S',
                              'N',  3, 'A', 'B', 'C', 'R', 'V', 2,    0x5c, 0, 0x78};
    // The section length of 11 covers both items: 2 + 1 + 3 bytes for SN and 2 + 1 + 2 for RV. Of
    // the two RV bytes only the first, 0x5c, is shown.
    b.resize(256, 0);
    Kelvane k;
    k.writeWorld(world(vpdController(vpdRegion0(), hex(b), true)).dump());
    Reply r = runJson(k, {"/c0", "get", "vpd", "region=1", "file=" + k.path("v.txt")});
    EXPECT_EQ(r.exitCode, 0);
    std::string text = simtest::readFile(k.path("v.txt"));
    // Region 1 has a layout of its own, with a leading blank on each line and a rule of 79 dashes
    // where region 0 has 59.
    EXPECT_NE(text.find("\n Product Name   : Card \n SN             : ABC\n RV             : 0x5c \n" +
                        std::string(79, '-') + "\n"),
              std::string::npos)
        << text;
    // Index 21 is the end tag: 3 + 4 bytes of name, 3 of section header and 11 of items come
    // before it.
    b[21] = 0x10; // another small tag: raw
    Kelvane k2;
    k2.writeWorld(world(vpdController(vpdRegion0(), hex(b), true)).dump());
    runJson(k2, {"/c0", "get", "vpd", "region=1", "file=" + k2.path("v.txt")});
    EXPECT_EQ(simtest::readFile(k2.path("v.txt")), std::string(b.begin(), b.end()));
}

} // namespace
