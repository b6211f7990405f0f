// A controller's configurations that disagree (a drive in two arrays, a
// foreign configuration over drives not marked foreign, a span on no array,
// an array without a virtual drive) are refused by both stand-ins before
// any request, with the member's place; what the rules leave alone is taken,
// and an import of drives in use answers its failure with nothing written.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/HbaCmdWorlds.h"
#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using hbaworlds::Json;

// Returns a reference into world, so the rows can edit the configuration in place; it is valid
// only as long as world is.
Json& localConfig(Json& world) {
    return world["controllers"][0]["config"];
}

// Sets the mark on the drive records with these ids and leaves the other drives as they are. An id
// that no drive has is passed over without an error.
void markForeign(Json& world, std::initializer_list<int> ids) {
    for (Json& drive : world["controllers"][0]["drives"])
        for (int id : ids)
            if (drive["deviceId"] == id)
                drive["foreign"] = true;
}

// A RAID 1 of another controller over these drives.
Json foreignMirror(const Json& drives, const Json& spares = Json::array()) {
    // The only virtual drive names array 0, the only array, so this configuration meets the rules
    // on spans and unused arrays by itself. What a test can make wrong is the choice of drives and
    // spares, and whether they were marked with markForeign().
    return {{"arrays", Json::array({{{"ref", 0}, {"drives", drives}}})},
            {"virtualDrives", Json::array({{{"targetId", 0},
                                            {"name", "moved"},
                                            {"raidLevel", 1},
                                            {"arrays", {0}},
                                            {"sizeBlocks", 2097152},
                                            {"state", "optimal"}}})},
            {"spares", spares}};
}

// One disagreement: edit makes it in a freshly prepared world, and command is the first run to be
// refused. The reason has to be the complete rest of the message, because the test puts a line end
// right after it.
struct Row {
    std::string what;
    std::function<void(Json&)> edit;
    std::vector<std::string> command;
    std::string reason; // after "controller 0: "
};

std::vector<Row> refusedRows() {
    const std::vector<std::string> showAll = {"/c0", "show", "all"};
    return {
        {"a drive twice in one array",
         [](Json& w) {
             localConfig(w)["arrays"][0]["drives"] = {8, 8};
         },
         showAll, "config: array 0: drive 1 8 is the drive of config: array 0: drive 0 too"},
        {"a drive in two arrays", [](Json& w) { localConfig(w)["arrays"][1]["drives"][0] = 8; }, showAll,
         "config: array 1: drive 0 8 is the drive of config: array 0: drive 0 too"},
        {"a foreign copy of the local configuration",
         [](Json& w) {
             // Copied before "foreign" is set, so the copy holds the plain local configuration.
             // Drive 8 is not marked foreign either, as the spare row below shows, but the
             // expected reason is its double use.
             Json copy = localConfig(w);
             localConfig(w)["foreign"] = Json::array({copy});
         },
         {"/c0/fall", "show"},
         "config: foreign 0: array 0: drive 0 8 is the drive of config: array 0: drive 0 too"},
        {"the same copy, imported",
         [](Json& w) {
             Json copy = localConfig(w);
             localConfig(w)["foreign"] = Json::array({copy});
         },
         {"/c0/fall", "import"},
         "config: foreign 0: array 0: drive 0 8 is the drive of config: array 0: drive 0 too"},
        {"a foreign array over a local array's drive",
         [](Json& w) {
             // Drive 8 is marked as well, which leaves its double use as the only disagreement. It
             // stands second in the list, so the place reported is drive 1.
             markForeign(w, {16, 8});
             localConfig(w)["foreign"] = Json::array({foreignMirror({16, 8})});
         },
         {"/c0/fall", "import"},
         "config: foreign 0: array 0: drive 1 8 is the drive of config: array 0: drive 0 too"},
        {"a foreign spare on a local array's drive",
         [](Json& w) {
             // Drives 16 and 17 are marked so that the array passes; the spare on 8 is not, and
             // the missing mark is the reason given, although 8 is also in a local array.
             markForeign(w, {16, 17});
             localConfig(w)["foreign"] = Json::array({foreignMirror({16, 17}, {{{"deviceId", 8}}})});
         },
         {"/c0/fall", "import"},
         "config: foreign 0: spare 0: \"deviceId\" 8 is a drive not marked \"foreign\""},
        {"a foreign configuration over drives not marked foreign",
         [](Json& w) {
             // No drive is marked here. Both 16 and 17 break the rule, and the message names the
             // first of them.
             localConfig(w)["foreign"] = Json::array({foreignMirror({16, 17})});
         },
         {"/c0/fall", "show"},
         "config: foreign 0: array 0: drive 0 16 is a drive not marked \"foreign\""},
        {"a span on no array", [](Json& w) { localConfig(w)["virtualDrives"][1]["arrays"] = {7}; }, showAll,
         "config: virtualDrive 1: array 0 7 is the ref of no array"},
        {"an array renamed", [](Json& w) { localConfig(w)["arrays"][1]["ref"] = 13; }, showAll,
         "config: virtualDrive 1: array 0 1 is the ref of no array"},
        {"an array no virtual drive names",
         [](Json& w) {
             // Drive 16 is in no local array, so the new array breaks no rule on drives and only
             // its unused ref is left to report.
             localConfig(w)["arrays"].push_back({{"ref", 2}, {"drives", {16}}});
         },
         {"/c0", "show"},
         "config: array 2: \"ref\" 2 is named by no virtual drive"},
        {"a foreign array no foreign virtual drive names",
         [](Json& w) {
             markForeign(w, {16, 17});
             Json foreign = foreignMirror({16, 17});
             foreign["virtualDrives"][0]["arrays"] = {0};
             // The second array holds only a missing drive's place, so the rules on drives have
             // nothing to report and the unnamed ref 1 is the reason.
             foreign["arrays"].push_back({{"ref", 1}, {"drives", {nullptr}}});
             localConfig(w)["foreign"] = Json::array({foreign});
         },
         {"/c0/fall", "show"},
         "config: foreign 0: array 1: \"ref\" 1 is named by no virtual drive"},
    };
}

TEST(WorldAgreementConfigRun, EachDisagreementIsRefusedByBothStandInsWithItsPlace) {
    for (const Row& row : refusedRows()) {
        SCOPED_TRACE(row.what);
        Kelvane k;
        // A new workspace and world for each row, so no edit carries over to the next one.
        Json world = hbaworlds::prepare(k);
        row.edit(world);
        k.writeWorld(world.dump(2));
        const std::string before = k.world();
        const std::string reason = "kelvane-sim: " + k.worldPath() + ": controller 0: " + row.reason + "\n";
        for (const std::vector<std::string>& command :
             {row.command, std::vector<std::string>{"/c2", "show"}}) {
            SCOPED_TRACE(command[0]);
            simtest::RunResult r = k(command);
            EXPECT_EQ(r.exitCode, 26) << r.out;
            // Position 0 means that the message opens the error output; text before it would fail
            // the test.
            EXPECT_EQ(r.err.find(reason), 0u) << r.err;
            // Status 0 marks a request that was answered. A line without a status counts as 1, so
            // it passes.
            for (const Json& line : k.journal())
                EXPECT_NE(line.value("status", 1u), 0u) << "a request was answered: " << line.dump();
        }
        EXPECT_EQ(k.world(), before);
    }
}

// What the rules leave alone: the default world, a missing drive's place
// named again (null, 0xFFFF, an id no drive holds), local and foreign.
TEST(WorldAgreementConfigRun, MissingPlacesAndTheDefaultWorldAreTaken) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    // Run on the unedited world first: the 11 drives and the one foreign group found here are
    // expected again after the edit.
    simtest::RunResult r = k({"/c0", "show", "all"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Physical Drives = 11\n"), std::string::npos) << r.out;
    r = k({"/c1/fall", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Total foreign drive groups = 1"), std::string::npos) << r.out;

    // The value 0xFFFF stands here as a number and as a string, and null appears twice: the rule
    // against a drive used twice does not apply to missing places. The edit changes the array's
    // list and no drive record, so the count stays 11.
    localConfig(world)["arrays"][1]["drives"] = {10, nullptr, 0xFFFF, "0xFFFF", nullptr, 900};
    Json& foreign = world["controllers"][1]["config"]["foreign"][0];
    foreign["arrays"][0]["drives"].push_back(nullptr);
    foreign["arrays"][0]["drives"].push_back(0xFFFF);
    k.writeWorld(world.dump(2));
    r = k({"/c0", "show", "all"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("Physical Drives = 11\n"), std::string::npos) << r.out;
    r = k({"/c1/fall", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Total foreign drive groups = 1"), std::string::npos) << r.out;
    r = k({"/c2", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A foreign spare on the local spare, which the rules take (it is marked
// foreign): the import answers the firmware's failure and writes nothing.
TEST(WorldAgreementConfigRun, AnImportOfADriveInUseFailsWithNothingWritten) {
    Kelvane k;
    Json world = hbaworlds::prepare(k);
    // Drive 13 needs the mark too: an unmarked foreign spare would have the world refused before
    // the import could start.
    markForeign(world, {16, 17, 13});
    localConfig(world)["foreign"] = Json::array({foreignMirror({16, 17}, {{{"deviceId", 13}}})});
    k.writeWorld(world.dump(2));
    const std::string before = k.world();
    simtest::RunResult r = k({"/c0/fall", "import", "J"});
    Json j = Json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    // The failure is part of the reply and the error output stays empty, whereas a refused world
    // is reported on the error output with exit code 26.
    EXPECT_EQ(j["Controllers"][0]["Command Status"]["Status"], "Failure") << r.out;
    EXPECT_EQ(j["Controllers"][0]["Command Status"]["Description"], "resources already in use") << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(k.world(), before);
    // The unchanged world is still accepted after the failed import.
    r = k({"/c0", "show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

} // namespace
