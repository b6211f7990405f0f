// Foreign configurations through the binary: the summary, the topology, the
// preview that imports nothing, the import and the delete, the security key
// and the drives locked by a foreign key, and refused firmware steps.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/ConfigWorld.h"
#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::array;
using e2e::column;
using e2e::disk;
using e2e::Kelvane;
using e2e::Reply;
using e2e::runJson;
using e2e::vd;
using e2e::writeSmallWorld;
using Json = nlohmann::ordered_json;

// These strings serve two ways: as the opcode of an injected fault and as the text matched against
// the opcode field of journal entries, so their spelling must stay exactly as the journal writes
// it.
const char kPreview[] = "0x04060300";
const char kImport[] = "0x04060400";
const char kClear[] = "0x04060500";
const char kEscrow[] = "0x01150800";

// The defaults describe a world with something to import, security supported, nothing locked and
// no faults. A test changes just the fields its case depends on, so a new default here shifts the
// starting point of many tests.
struct Options {
    bool foreign = true;      // drives 22, 23 carry a RAID 1 of another controller
    bool security = true;     // the controller supports drive security
    bool lockedDrive = false; // drive 24 is locked by a foreign key
    Json faults = Json::array();
};

// Own group: a RAID 1 on drives 20, 21 (target 0). Foreign: a RAID 1 on 22, 23.
void writeWorld(Kelvane& k, const Options& o) {
    // Tests reach drives by position in this array, not by number: index 2 is drive 22, index 3 is
    // drive 23 and index 4 is drive 24. Keep the order when adding drives, and append new ones at
    // the end.
    Json drives = {disk(20), disk(21), disk(22, "unconfiguredGood"), disk(23, "unconfiguredGood"),
                   disk(24, "unconfiguredGood")};
    writeSmallWorld(k, drives, Json::array({array(0, {20, 21})}), Json::array({vd(0, 1, 0, 8388608)}));
    // This is a copy of the world. The edits below go through a reference into the copy, so they
    // take effect only when it is dumped and written back at the end.
    Json world = k.worldJson();
    Json& controller = world["controllers"][0];
    if (o.foreign) {
        controller["drives"][2]["foreign"] = true;
        controller["drives"][3]["foreign"] = true;
        // Built with the same leading ids as the controller's own virtual drive, so the two
        // collide on target 0 and the foreign one has to be renumbered to 1. The size is in
        // 512-byte blocks: 4194304 * 512 = 2147483648 bytes, which the listing shows as 2.000 GB.
        Json moved = vd(0, 1, 0, 4194304);
        moved["name"] = "moved";
        // The outer array holds one object, that is, one foreign configuration with its arrays,
        // virtual drives and spares. Tests compare the size of this array with 1 to prove that
        // nothing was imported or cleared.
        controller["config"]["foreign"] = Json::array({{{"arrays", Json::array({array(0, {22, 23})})},
                                                        {"virtualDrives", Json::array({moved})},
                                                        {"spares", Json::array()}}});
    }
    if (o.lockedDrive)
        controller["drives"][4]["security"] = {
            {"capable", true}, {"secured", true}, {"locked", true}, {"foreignKey", true}};
    if (!o.security) {
        // Support is withdrawn by leaving one flag out. The list is rebuilt instead of erased from
        // in place, because erasing inside the loop would invalidate its iterators.
        Json flags = Json::array();
        for (const Json& flag : controller["info"]["flags"])
            if (flag != "adapterOperations.supportSecurity")
                flags.push_back(flag);
        controller["info"]["flags"] = flags;
    }
    // Written last and even when empty, so the world on disk always states its faults and the
    // first command run already meets them.
    world["faults"] = o.faults;
    k.writeWorld(world.dump());
}

// The ordered JSON type keeps keys in the order they were printed, so comparing this result with a
// vector checks the order of the sections as well as their presence.
std::vector<std::string> keys(const Json& object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it)
        names.push_back(it.key());
    return names;
}

// Finding nothing counts as success with exit code 0, for the changing sub-commands too. The
// import and clear opcodes must then stay unsent; their counts are unsigned, so a sum of 0 means
// that both are 0.
TEST(ForeignRun, NothingForeignAnswersSuccessForEverySubCommand) {
    const std::vector<std::vector<std::string>> lines = {{"/c0/fall", "show"},
                                                         {"/c0/fall", "show", "all"},
                                                         {"/c0/fall", "import"},
                                                         {"/c0/fall", "import", "preview"},
                                                         {"/c0/fall", "del"}};
    for (const auto& line : lines) {
        Kelvane k;
        Options o;
        o.foreign = false;
        writeWorld(k, o);
        Reply r = runJson(k, line);
        EXPECT_EQ(r.exitCode, 0) << line[1];
        EXPECT_EQ(r.status["Status"], "Success") << line[1];
        EXPECT_EQ(r.status["Description"], "Couldn't find any foreign Configuration") << line[1];
        EXPECT_EQ(e2e::sentCount(k, kImport) + e2e::sentCount(k, kClear), 0u) << line[1];
    }
}

TEST(ForeignRun, SummaryInText) {
    Kelvane k;
    writeWorld(k, Options());
    auto r = k({"/c0/fall", "show"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "foreign/fall-show.txt");
}

TEST(ForeignRun, TopologyAndVirtualDrivesInText) {
    Kelvane k;
    writeWorld(k, Options());
    auto r = k({"/c0/fall", "show", "all"});
    EXPECT_EQ(r.exitCode, 0);
    e2e::expectGolden(r.out, "foreign/fall-show-all.txt");
}

TEST(ForeignRun, TopologyWithLockedDriveInJson) {
    Kelvane k;
    Options o;
    o.lockedDrive = true;
    writeWorld(k, o);
    Reply r = runJson(k, {"/c0/fall", "show", "all"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Operation on foreign configuration Succeeded");
    EXPECT_EQ(keys(r.data),
              (std::vector<std::string>{"Foreign Topology", "Foreign VD List", "Total foreign drive groups",
                                        "Total Locked Foreign PDs"}));
    const Json& rows = r.data["Foreign Topology"];
    // The rows are the group, its array, drives 22 and 23, and then the locked drive 24. The first
    // two stand for no single drive, hence the dashes in the slot column.
    EXPECT_EQ(column(rows, "State"), R"(["Frgn","Frgn","Frgn","Frgn","Locked"])");
    EXPECT_EQ(column(rows, "EID:Slot"), R"(["-","-","252:2","252:3","252:4"])");
    EXPECT_EQ(rows[4]["DID"], 24);
    EXPECT_EQ(rows[4]["FSpace"], "-");
    // VD is 1 although the foreign drive was written with target 0, since the controller's own
    // drive holds that number. DG stays 0 here because groups are counted within the foreign
    // configuration; after an import the same drive is listed as 1/1.
    EXPECT_EQ(r.data["Foreign VD List"].dump(),
              R"([{"DG":0,"VD":1,"Size":"2.000 GB","Type":"RAID1","Name":"moved"}])");
    // The locked drive has its own total and does not raise the number of drive groups.
    EXPECT_EQ(r.data["Total foreign drive groups"], 1);
    EXPECT_EQ(r.data["Total Locked Foreign PDs"], 1);
}

TEST(ForeignRun, PreviewShowsThePostImportStateAndImportsNothing) {
    Kelvane k;
    writeWorld(k, Options());
    Reply r = runJson(k, {"/c0/fall", "import", "preview"});
    EXPECT_EQ(r.exitCode, 0);
    // With no locked drive in this world, the section for locked drives is absent altogether, not
    // printed as 0.
    EXPECT_EQ(keys(r.data), (std::vector<std::string>{"FOREIGN PREVIEW", "Total foreign drive groups"}));
    // The group, its array and its drives as the import would make them, not foreign.
    EXPECT_EQ(column(r.data["FOREIGN PREVIEW"], "State"), R"(["Optl","Optl","Onln","Onln"])");
    EXPECT_EQ(column(r.data["FOREIGN PREVIEW"], "DG"), "[0,0,0,0]");
    // The number of preview reads is left open, while the import count below is exact: one import
    // command sent during a preview would already be a failure.
    EXPECT_GE(e2e::sentCount(k, kPreview), 1u);
    EXPECT_EQ(e2e::sentCount(k, kImport), 0u);
    EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["foreign"].size(), 1u);
    // The drives keep their state until the import.
    EXPECT_EQ(k.worldJson()["controllers"][0]["drives"][2]["state"], "unconfiguredGood");
}

TEST(ForeignRun, ImportAddsTheVirtualDrive) {
    Kelvane k;
    writeWorld(k, Options());
    Reply r = runJson(k, {"/c0/fall", "import"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Successfully imported foreign configuration");
    EXPECT_EQ(e2e::sentCount(k, kImport), 1u);
    // Later commands run against the world the import left behind, so this listing shows that the
    // change lasted beyond the command that made it.
    Reply after = runJson(k, {"/c0/vall", "show"});
    EXPECT_EQ(column(after.data["Virtual Drives"], "DG/VD"), R"(["0/0","1/1"])");
    EXPECT_EQ(column(after.data["Virtual Drives"], "Name"), R"(["v0","moved"])");
    // An import uses up the foreign configuration, so a second look finds none.
    Reply again = runJson(k, {"/c0/fall", "show"});
    EXPECT_EQ(again.status["Description"], "Couldn't find any foreign Configuration");
}

TEST(ForeignRun, DeleteClearsTheForeignDrives) {
    Kelvane k;
    writeWorld(k, Options());
    Reply r = runJson(k, {"/c0/fall", "delete"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.status["Description"], "Successfully deleted foreign configuration");
    EXPECT_EQ(e2e::sentCount(k, kClear), 1u);
    // Taken as a copy, so it does not depend on the lifetime of the returned document. Being
    // const, it must not be indexed with a key that may be missing, which is why the next checks
    // use contains.
    const Json controller = k.worldJson()["controllers"][0];
    EXPECT_TRUE(controller["config"]["foreign"].empty());
    // The mark has to be removed, not set to false: a key holding false would still be contained
    // and fail here.
    EXPECT_FALSE(controller["drives"][2].contains("foreign"));
    // The controller's own virtual drive must survive the clear.
    EXPECT_EQ(controller["config"]["virtualDrives"].size(), 1u);
}

TEST(ForeignRun, RefusalsBeforeAnyChange) {
    struct Case {
        const char* name;
        bool security;
        std::vector<std::string> line;
        const char* description;
    };
    // One character above the limit. The escrow test below uses 103 characters, the longest key
    // accepted, so the two tests pin the boundary from both sides.
    const std::string longKey(104, 'k');
    const Case cases[] = {
        {"single configuration",
         true,
         {"/c0/f0", "show"},
         "Individual foreign configuration display not supported. Use /fall"},
        {"range of configurations",
         true,
         {"/c0/f0-2", "import"},
         "Individual foreign configuration display not supported. Use /fall"},
        {"key without security",
         false,
         {"/c0/fall", "import", "securityKey=abc"},
         "Security is not enabled on Controller"},
        {"key too long",
         true,
         {"/c0/fall", "import", "securityKey=" + longKey},
         "Security key is longer than 103 characters"},
    };
    for (const Case& c : cases) {
        Kelvane k;
        Options o;
        o.security = c.security;
        writeWorld(k, o);
        // Run without the JSON helper because the complete output is searched below for the key.
        // The lambda appends J to a copy of the arguments, which asks for JSON and leaves the case
        // table unchanged.
        auto raw = k([&] {
            std::vector<std::string> args = c.line;
            args.push_back("J");
            return args;
        }());
        // With exceptions turned off, bad output yields a discarded value instead of a throw. The
        // assertion then ends the test with the case name and the output, before anything is
        // indexed.
        Json j = Json::parse(raw.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << c.name << raw.out;
        const Json& status = j["Controllers"][0]["Command Status"];
        EXPECT_EQ(raw.exitCode, 255) << c.name;
        EXPECT_EQ(status["Status"], "Failure") << c.name;
        EXPECT_EQ(status["Description"], c.description) << c.name;
        EXPECT_EQ(e2e::sentCount(k, kImport) + e2e::sentCount(k, kClear) + e2e::sentCount(k, kEscrow), 0u)
            << c.name;
        // A refused key must not be echoed. Four characters in a row are enough to catch a
        // truncated copy; the cases without the long key pass this check trivially.
        EXPECT_EQ(raw.out.find("kkkk"), std::string::npos) << c.name;
    }
}

TEST(ForeignRun, EscrowKeyOpensTheLockedDrives) {
    Kelvane k;
    Options o;
    o.foreign = false;
    o.lockedDrive = true;
    writeWorld(k, o);
    // A locked drive alone is enough for a foreign result, even with no foreign configuration in
    // the world.
    Reply locked = runJson(k, {"/c0/fall", "show"});
    EXPECT_EQ(locked.status["Description"], "Operation on foreign configuration Succeeded");
    EXPECT_EQ(column(locked.data["FOREIGN CONFIGURATION"], "State"), R"(["Locked"])");
    EXPECT_EQ(column(locked.data["FOREIGN CONFIGURATION"], "EID:Slot"), R"(["252:4"])");
    EXPECT_EQ(locked.data["Total Locked Foreign PDs"], 1);

    const std::string key(103, 'q');
    Reply opened = runJson(k, {"/c0/fall", "show", "securityKey=" + key});
    EXPECT_EQ(e2e::sentCount(k, kEscrow), 1u);
    // Once the key has opened drive 24, nothing locked or foreign remains, so the same command now
    // reports that it found nothing.
    EXPECT_EQ(opened.status["Description"], "Couldn't find any foreign Configuration");
    // The key must not reach the journal as text or as a hex dump; q is 0x71, hence the second
    // pattern. For the escrow command the journal gives just the input size: 104 bytes, one more
    // than the 103 characters of the key. The count of 1 checked above ensures that this branch is
    // reached.
    for (auto& line : k.journal()) {
        EXPECT_EQ(line.dump().find("qqqq"), std::string::npos);
        EXPECT_EQ(line.dump().find("71 71 71 71"), std::string::npos);
        if (line.value("opcode", "") == kEscrow) {
            EXPECT_EQ(line["in"], "104 bytes");
        }
    }
}

// An escrowed key opens drives; it never becomes the controller's own key,
// whether or not there was anything to import.
TEST(ForeignRun, EscrowKeyIsNotTheControllersKey) {
    for (bool lockedDrive : {false, true}) {
        SCOPED_TRACE(lockedDrive ? "a locked drive" : "nothing locked");
        Kelvane k;
        Options o;
        o.foreign = false;
        o.lockedDrive = lockedDrive;
        writeWorld(k, o);
        // The raw text of the world, kept so that the case with nothing locked can show that the
        // file is unchanged to the byte.
        const std::string before = k.world();
        Reply r = runJson(k, {"/c0/fall", "import", "securityKey=Ab1@efgh"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.status["Description"], "Couldn't find any foreign Configuration");
        // The key is sent in both rounds, so the command does not depend on a locked drive being
        // present.
        EXPECT_EQ(e2e::sentCount(k, kEscrow), 1u);
        const Json controller = k.worldJson()["controllers"][0];
        // The defaults make a missing security object and a missing flag both count as no key
        // assigned, so the check holds whichever form the world takes.
        EXPECT_FALSE(controller.value("security", Json::object()).value("keyAssigned", false));
        EXPECT_FALSE(controller.value("security", Json::object()).contains("keyDigest"));
        if (lockedDrive) {
            EXPECT_EQ(controller["drives"][4]["security"]["locked"], false);
        } else {
            EXPECT_EQ(k.world(), before) << "nothing to open: the world is not written";
        }
        // The same fact is read back through the binary, so the controller's own report has to
        // agree with the stored world.
        auto shown = k({"/c0", "show", "all"});
        EXPECT_NE(shown.out.find("Lock Key Assigned = No\n"), std::string::npos) << shown.out;
    }
}

TEST(ForeignRun, RefusedFirmwareSteps) {
    struct Case {
        const char* name;
        bool security;
        const char* opcode;
        // The status that the injected fault returns for the opcode. In these rows the exit code
        // equals it: 255 gives 255 and 3 gives 3.
        int status;
        std::vector<std::string> line;
        int exitCode;
        const char* description;
    };
    // The description depends on more than the status. A refused import with 255 reads differently
    // with and without security support, and a failed preview read is worded by the sub-command
    // that needed it. Status 3 has a text of its own, whose trailing space is part of the expected
    // output.
    const Case cases[] = {
        {"import refused, no security",
         false,
         kImport,
         255,
         {"/c0/fall", "import"},
         255,
         "Foreign import failed"},
        {"import refused, no key assigned",
         true,
         kImport,
         255,
         {"/c0/fall", "import"},
         255,
         "FW does not have Security key"},
        {"import refused with a described status",
         false,
         kImport,
         3,
         {"/c0/fall", "import"},
         3,
         "invalid arguments "},
        {"preview read fails",
         false,
         kPreview,
         255,
         {"/c0/fall", "import", "preview"},
         255,
         "Failed to read foreign configuration"},
        {"summary read fails",
         false,
         kPreview,
         255,
         {"/c0/fall", "show"},
         255,
         "Operation on foreign configuration failed"},
        {"clear refused",
         false,
         kClear,
         255,
         {"/c0/fall", "del"},
         255,
         "Could not delete entire foreign configuration"},
    };
    for (const Case& c : cases) {
        Kelvane k;
        Options o;
        o.security = c.security;
        o.faults = Json::array({{{"opcode", c.opcode}, {"status", c.status}, {"label", c.name}}});
        writeWorld(k, o);
        Reply r = runJson(k, c.line);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.status["Status"], "Failure") << c.name;
        EXPECT_EQ(r.status["Description"], c.description) << c.name;
        // Whatever step was refused, the foreign configuration must still be there afterwards, so
        // the user can try again.
        EXPECT_EQ(k.worldJson()["controllers"][0]["config"]["foreign"].size(), 1u) << c.name;
    }
}

} // namespace
