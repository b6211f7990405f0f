// /cx show|set|get|delete snapdump through the binary: the rows of the show,
// the range checks of set with nothing written, the confirmation of delete,
// and the download of stored snapdumps into files in chunks.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/e2e/KelvaneRun.h"
#include "tests/support/Support.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// The flags a controller needs for show, on-demand get and delete together. Tests of a missing
// capability pass world() a shorter list with supportSnapdump alone.
const char* kAllCaps = R"(["adapterOperations5.supportSnapdump", "adapterOperations5.supportOnDemandSnapdump",
                           "adapterOperations5.supportClearSnapdump"])";

// A controller with snapdumps on and the given stored dumps; extra members go
// into the controller.
std::string world(const std::string& dumps, const std::string& extra = "", const char* caps = kAllCaps,
                  const char* enabled = R"(["enableSnapDump"])") {
    // The JSON is joined as plain text, so each argument must be a valid fragment. `extra` lands
    // after the closed settings object and must begin with its own comma. currentFwTime counts
    // seconds from 2000-01-01: 798000000 is 9236 days and 9600 seconds, or 2025-04-15 02:40:00,
    // the time a dump taken on demand gets in its file name. One test searches for the closing
    // faults text, so keep its spelling and its place at the end.
    return std::string(R"({"format": 1, "controllers": [{"id": 0, "info": {"flags": )") + caps +
           R"(, "currentFwTime": 798000000}, "properties": {"flags": )" + enabled +
           R"(}, "settings": {"snapdump": {"count": 3, "delayBeforeOcr": 20, "readOnly": false, "dumps": )" +
           dumps + "}}" + extra + "}], \"faults\": []}";
}

// The two entries differ on purpose. 70000 bytes need several chunks and 100 bytes need one;
// format 2 is saved as .zip and format 1 as .txt; trigger 1 shows OnDemand "No" and trigger 2
// "Yes". The gap between ids 1 and 4 leaves id 3 free for the lookup of an unknown id.
const char* kTwoDumps =
    R"([{"id": 1, "time": "2019-04-30 15:05:09", "format": 2, "trigger": 1, "size": 70000},
                            {"id": 4, "time": "2019-05-02 07:00:01", "format": 1, "trigger": 2, "size": 100}])";

// Returns the first controller's reply.
Json parse(const simtest::RunResult& r) {
    // With exceptions off, bad output gives a discarded value instead of a throw, so the test can
    // print what the binary wrote.
    Json doc = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << r.out;
    // The empty object lets callers go on indexing: a missing key yields null, and their
    // comparisons fail without ending the test program.
    return doc.is_discarded() ? Json::object() : doc["Controllers"][0];
}

// Byte i of dump id is (i * 31 + id) & 0xFF in the simulated world.
bool holdsDump(const std::string& bytes, size_t size, uint8_t id) {
    // The size goes first because the loop indexes up to `size`; a short file would otherwise be
    // read past its end.
    if (bytes.size() != size)
        return false;
    // Both sides are cut to 8 bits, as char may be signed. For dump 1, byte 9 is 9 * 31 + 1 = 280,
    // stored as 24. The pattern repeats every 256 bytes, and the chunk step of 32756 is no
    // multiple of that, so a first chunk written again in the second one's place is noticed.
    for (size_t i = 0; i < size; ++i)
        if (static_cast<uint8_t>(bytes[i]) != static_cast<uint8_t>(i * 31 + id))
            return false;
    return true;
}

TEST(SnapdumpRun, ShowListsPropertiesAndStoredDumps) {
    Kelvane k;
    k.writeWorld(world(kTwoDumps));
    auto r = k({"/c0", "show", "snapdump", "J"});
    EXPECT_EQ(r.exitCode, 0);
    Json reply = parse(r);
    // ordered_json compares members in their order too, so this fixes the order of the rows'
    // members as well as their values.
    EXPECT_EQ(reply["Response Data"], Json::parse(R"({
        "SnapDump Properties": [
            {"Ctrl_Prop": "Snapdump", "Value": "ON"},
            {"Ctrl_Prop": "Snapdump Save Count", "Value": 3},
            {"Ctrl_Prop": "Snapdump Delay OCR", "Value": 20},
            {"Ctrl_Prop": "Snapdump properties", "Value": "Read-Write"},
            {"Ctrl_Prop": "Snapdump Current Count", "Value": 2}],
        "SnapDump Details": [
            {"ID": 1, "Snapdump Size": 70000, "Snapdump time": "04-30-2019 15:05:09", "OnDemand": "No"},
            {"ID": 4, "Snapdump Size": 100, "Snapdump time": "05-02-2019 07:00:01", "OnDemand": "Yes"}]})"));
    // One stored dump needs no second header read; two need one of 72 bytes.
    std::vector<int> lengths;
    // The same opcode reads headers and dump data. Comparing the full list of lengths therefore
    // also shows that a show fetches no dump contents. The second length is 32 bytes more than the
    // first, for one more dump.
    for (const Json& line : k.dcmds("0x01200300"))
        lengths.push_back(line["length"]);
    EXPECT_EQ(lengths, (std::vector<int>{40, 72}));
}

TEST(SnapdumpRun, ShowWithoutDumpsAndSwitchedOff) {
    struct Case {
        const char* name;
        std::string world;
        Json data;
    };
    // Each `data` is the complete Response Data, so a member left out here must be absent from the
    // reply: no SnapDump Details when nothing is stored, and just the state row when snapdump is
    // off, even though that world holds two dumps.
    const Case cases[] = {
        {"none stored", world("[]"), Json::parse(R"({"SnapDump Properties": [
            {"Ctrl_Prop": "Snapdump", "Value": "ON"}, {"Ctrl_Prop": "Snapdump Save Count", "Value": 3},
            {"Ctrl_Prop": "Snapdump Delay OCR", "Value": 20},
            {"Ctrl_Prop": "Snapdump properties", "Value": "Read-Write"},
            {"Ctrl_Prop": "Snapdump Current Count", "Value": 0}]})")},
        {"switched off", world(kTwoDumps, "", kAllCaps, "[]"),
         Json::parse(R"({"SnapDump Properties": [{"Ctrl_Prop": "Snapdump", "Value": "OFF"}]})")},
        // Trigger type 0 shows no OnDemand member.
        {"trigger unknown",
         world(R"([{"id": 7, "time": "2020-01-02 03:04:05", "format": 2, "trigger": 0, "size": 5}])"),
         Json::parse(R"({"SnapDump Properties": [
            {"Ctrl_Prop": "Snapdump", "Value": "ON"}, {"Ctrl_Prop": "Snapdump Save Count", "Value": 3},
            {"Ctrl_Prop": "Snapdump Delay OCR", "Value": 20},
            {"Ctrl_Prop": "Snapdump properties", "Value": "Read-Write"},
            {"Ctrl_Prop": "Snapdump Current Count", "Value": 1}],
            "SnapDump Details": [{"ID": 7, "Snapdump Size": 5, "Snapdump time": "01-02-2020 03:04:05"}]})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Kelvane for each case keeps one case's world out of the next.
        Kelvane k;
        k.writeWorld(c.world);
        auto r = k({"/c0", "show", "snapdump", "J"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(parse(r)["Response Data"], c.data);
    }
}

TEST(SnapdumpRun, SetRefusesOutOfRangeValuesAndWritesNothing) {
    Kelvane k;
    k.writeWorld(world("[]"));
    // Both values lie one step outside their range, 256 above 255 and 14 below 15. Two rows are
    // expected, so the check must not stop at the first bad value.
    auto r = k({"/c0", "set", "snapdump", "savecount=256", "delayocr=14", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json reply = parse(r);
    EXPECT_EQ(reply["Command Status"]["Detailed Status"], Json::parse(R"([
        {"Ctrl": 0, "Status": "Failed", "Ctrl_Prop": "Set Snapdump", "ErrCd": 255,
         "ErrMsg": "Valid range for savecount is from 0 to 255"},
        {"Ctrl": 0, "Status": "Failed", "Ctrl_Prop": "Set Snapdump", "ErrCd": 255,
         "ErrMsg": "Valid range for delayocr is from 15 to 60"}])"));
    // 0x01200200 is the opcode that writes the properties. Its absence shows that the refusal came
    // before any write, and the stored count of 3 confirms it.
    EXPECT_TRUE(k.dcmds("0x01200200").empty());
    EXPECT_EQ(k.worldJson()["controllers"][0]["settings"]["snapdump"]["count"], 3);

    // The delay alone, one step past each end of 15 to 60, so the refusal can't come from
    // savecount.
    for (const char* refused : {"delayocr=61", "delayocr=14"}) {
        auto again = k({"/c0", "set", "snapdump", refused});
        EXPECT_EQ(again.exitCode, 255) << refused;
        EXPECT_TRUE(k.dcmds("0x01200200").empty()) << refused;
    }
}

TEST(SnapdumpRun, SetWritesTheGivenValueAndKeepsTheOther) {
    Kelvane k;
    k.writeWorld(world("[]"));
    // 15 is the lowest delay accepted. The save count is not given, so the tool has to fill it in
    // from the current properties.
    auto r = k({"/c0", "set", "snapdump", "delayocr=15", "J"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(parse(r)["Response Data"],
              Json::parse(R"({"Controller Properties": [{"Ctrl_Prop": "DelayOCR", "Value": 15}]})"));
    // One write carries both values. The journal prints a byte as two hex digits and a blank, so
    // 12 characters cover bytes 0 to 3: count 3 is "03" and delay 15 is "0f".
    auto writes = k.dcmds("0x01200200");
    // An assertion that stops the test, because writes[0] is read next.
    ASSERT_EQ(writes.size(), 1u);
    // Byte 0 the save count kept, byte 3 the delay.
    EXPECT_EQ(writes[0]["data"].get<std::string>().substr(0, 12), "03 00 00 0f ");
    Json snapdump = k.worldJson()["controllers"][0]["settings"]["snapdump"];
    EXPECT_EQ(snapdump["count"], 3);
    EXPECT_EQ(snapdump["delayBeforeOcr"], 15);

    // The top of both ranges in one command. 255 is also the largest count that fits the single
    // byte it is written to.
    auto saved = k({"/c0", "set", "snapdump", "savecount=255", "delayocr=60"});
    EXPECT_EQ(saved.exitCode, 0) << saved.out;
    snapdump = k.worldJson()["controllers"][0]["settings"]["snapdump"];
    EXPECT_EQ(snapdump["count"], 255);
    EXPECT_EQ(snapdump["delayBeforeOcr"], 60);
}

TEST(SnapdumpRun, SetStateSwitchesAndShowsTheValueAsTyped) {
    Kelvane k;
    // The empty flag list starts the controller with snapdump off, so the switch to on is a real
    // change.
    k.writeWorld(world("[]", "", kAllCaps, "[]"));
    auto r = k({"/c0", "set", "snapdump", "state=On", "J"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(parse(r)["Response Data"],
              Json::parse(R"({"Controller Properties": [{"Ctrl_Prop": "Set Snapdump", "Value": "On"}]})"));
    // The set reply repeats "On" as typed, while show prints its own "ON". Show is a separate run,
    // so the new state must have been kept in the world between the two.
    auto shown = k({"/c0", "show", "snapdump", "J"});
    EXPECT_EQ(parse(shown)["Response Data"]["SnapDump Properties"][0]["Value"], "ON");
    // The result of this run is not looked at; the show that follows proves the switch.
    k({"/c0", "set", "snapdump", "state=off"});
    shown = k({"/c0", "show", "snapdump", "J"});
    EXPECT_EQ(parse(shown)["Response Data"]["SnapDump Properties"][0]["Value"], "OFF");
}

TEST(SnapdumpRun, DeleteNeedsForceAndTheCapability) {
    Kelvane k;
    k.writeWorld(world(kTwoDumps));
    // Without force the command must fail with the hint and send no delete opcode, 0x01200400.
    auto r = k({"/c0", "delete", "snapdump"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(
        r.out.find("Description = This command deletes snapdumps on controller, use force to confirm.\n"),
        std::string::npos)
        << r.out;
    EXPECT_TRUE(k.dcmds("0x01200400").empty());

    auto forced = k({"/c0", "delete", "snapdump", "force", "J"});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(parse(forced)["Command Status"]["Description"], "Snapdump delete");
    EXPECT_EQ(k.dcmds("0x01200400").size(), 1u);
    // The journal shows that the request was sent; the world shows that it took effect.
    EXPECT_TRUE(k.worldJson()["controllers"][0]["settings"]["snapdump"]["dumps"].empty());

    Kelvane bare;
    bare.writeWorld(world(kTwoDumps, "", R"(["adapterOperations5.supportSnapdump"])"));
    // Force is given here, so the refusal can come only from the missing supportClearSnapdump flag
    // and not from the confirmation.
    auto refused = bare({"/c0", "delete", "snapdump", "force", "J"});
    EXPECT_EQ(refused.exitCode, 255);
    EXPECT_EQ(parse(refused)["Command Status"]["Detailed Status"], Json::parse(R"([{"Ctrl": 0,
        "Status": "Failed", "Ctrl_Prop": "Snapdump delete", "ErrCd": 255,
        "ErrMsg": "Delete Snapdump is not supported."}])"));
    EXPECT_TRUE(bare.dcmds("0x01200400").empty());
}

TEST(SnapdumpRun, GetAllWritesEveryDumpInChunks) {
    Kelvane k;
    k.writeWorld(world(kTwoDumps));
    auto r = k({"/c0", "get", "snapdump", "id=all", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(parse(r)["Command Status"]["Status"], "Success");
    // The default file name is built from the controller number, the dump id and the dump's time
    // with underscores in place of its separators. The ending follows the format.
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id1_2019_04_30_15_05_09.zip")), 70000, 1));
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id4_2019_05_02_07_00_01.txt")), 100, 4));
    std::vector<std::pair<int, int>> reads; // mailbox word 0 (selector, id), word 1 (offset)
    // Header reads use this opcode too, with lengths of 40 and 72; the length of 32768 picks out
    // the data chunks.
    for (const Json& line : k.dcmds("0x01200300"))
        if (line["length"] == 32768)
            reads.emplace_back(line["mbox"][0], line["mbox"][1]);
    // Word 0 holds the id above a low byte of 2, so 0x102 is dump 1 and 0x402 is dump 4. Offsets
    // advance by 32756, 12 less than the read length. For 70000 bytes the reads start at 0, 32756
    // and 65512, and the last has 4488 bytes left to fetch; it still asks for the full length.
    EXPECT_EQ(reads,
              (std::vector<std::pair<int, int>>{{0x102, 0}, {0x102, 32756}, {0x102, 65512}, {0x402, 0}}));
}

TEST(SnapdumpRun, GetOneByIdIntoTheNamedFile) {
    Kelvane k;
    k.writeWorld(world(kTwoDumps));
    // A name given with file= replaces the built one.
    auto r = k({"/c0", "get", "snapdump", "id=4", "file=mine.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("mine.bin")), 100, 4));

    auto unknown = k({"/c0", "get", "snapdump", "id=3", "file=other.bin", "J"});
    EXPECT_EQ(unknown.exitCode, 255);
    EXPECT_EQ(parse(unknown)["Command Status"]["Detailed Status"], Json::parse(R"([{"Ctrl": 0,
        "Status": "Failed", "Ctrl_Prop": "Get Snapdump", "ErrCd": 255,
        "ErrMsg": "User given ID is not found in the snapdump database."}])"));
    // A stat that fails means that the unknown id was refused without leaving even an empty file.
    struct stat info;
    EXPECT_NE(stat(k.path("other.bin").c_str(), &info), 0);
}

// Without options a new dump is taken on demand, then every stored one is saved.
TEST(SnapdumpRun, GetWithoutOptionsTriggersFirst) {
    Kelvane k;
    k.writeWorld(
        world(R"([{"id": 1, "time": "2019-04-30 15:05:09", "format": 2, "trigger": 1, "size": 10}])"));
    auto r = k({"/c0", "get", "snapdump", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(parse(r)["Command Status"]["Description"], "Download Support Log");
    std::vector<std::string> order;
    // Journal lines may lack an opcode, hence the default. Only the trigger, 0x01200600, and the
    // reads are kept, since their order is what counts: a list read before the trigger could miss
    // the new dump.
    for (const Json& line : k.journal()) {
        std::string opcode = line.value("opcode", "");
        if (opcode == "0x01200600" || opcode == "0x01200300")
            order.push_back(opcode);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order[0], "0x01200600");
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id1_2019_04_30_15_05_09.zip")), 10, 1));
    // The new dump: id 2, the controller clock's time (2025-04-15 02:40:00), 4096 bytes.
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id2_2025_04_15_02_40_00.zip")), 4096, 2));

    Kelvane manual;
    // No on-demand flag and no options: the tool must refuse and ask for an id, and must not send
    // the trigger.
    manual.writeWorld(world("[]", "", R"(["adapterOperations5.supportSnapdump"])"));
    auto refused = manual({"/c0", "get", "snapdump", "J"});
    EXPECT_EQ(refused.exitCode, 255);
    EXPECT_EQ(parse(refused)["Command Status"]["Detailed Status"][0]["ErrMsg"],
              "On demand snapdump not supported, please provide a valid snapdump Id or All.");
    EXPECT_TRUE(manual.dcmds("0x01200600").empty());
}

// A chunk that returns no data ends its dump as a failure; a file that cannot be
// created skips its dump. The later dumps are still saved, and the final row
// keeps every dump that was not saved.
TEST(SnapdumpRun, GetAllKeepsEarlierFailures) {
    // Dump 1 reports a chunk of no bytes and dump 5 one of 40000, more than the 32756 a read can
    // bring, so both fail on length. Dump 2 fails on its file. Dump 3 is sound and sits between
    // failures.
    Kelvane k;
    k.writeWorld(world(R"([
        {"id": 1, "time": "2019-04-30 15:05:09", "format": 2, "trigger": 1, "size": 70000, "reportLength": 0},
        {"id": 2, "time": "2019-04-30 16:00:00", "format": 2, "trigger": 1, "size": 50},
        {"id": 3, "time": "2019-04-30 17:00:00", "format": 2, "trigger": 1, "size": 60},
        {"id": 5, "time": "2019-04-30 18:00:00", "format": 2, "trigger": 1, "size": 70, "reportLength": 40000}])"));
    // A folder in the place of the third dump's file.
    ASSERT_EQ(mkdir(k.path("snapdump_c0_id2_2019_04_30_16_00_00.zip").c_str(), 0755), 0);
    auto r = k({"/c0", "get", "snapdump", "id=all", "J"});
    EXPECT_EQ(r.exitCode, 255);
    Json rows = parse(r)["Command Status"]["Detailed Status"];
    // The failures share one row, joined by "; ", so a later one must be added to the earlier text
    // and not replace it.
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["Status"], "Failed");
    EXPECT_EQ(rows[0]["ErrMsg"],
              "Not saved: ID 1 (snapdump_c0_id1_2019_04_30_15_05_09.zip): Invalid snapdump data length.; "
              "ID 2 (snapdump_c0_id2_2019_04_30_16_00_00.zip): The file "
              "snapdump_c0_id2_2019_04_30_16_00_00.zip is not written: it is a directory; "
              "ID 5 (snapdump_c0_id5_2019_04_30_18_00_00.zip): Invalid snapdump data length.");
    EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id3_2019_04_30_17_00_00.zip")), 60, 3));
}

// A chunk delivered short of its own length fails its dump, and nothing of a
// failed dump appears under the file's name; the other dumps are saved.
TEST(SnapdumpRun, AShortOrFailedChunkLeavesNoFile) {
    const struct {
        const char* name;
        const char* effect;
    } cases[] = {{"short chunk", R"("shortData": 8)"}, {"failed chunk", R"("status": 3)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // mbox0 258 is 0x102, dump 1, and mbox1 32756 is its second chunk. The first chunk arrives
        // whole, so the tool already holds part of the dump when the read goes wrong. The end of
        // this text closes the fault, the list and the world.
        const std::string fault =
            std::string(R"(, "faults": [{"opcode": "0x01200300", "mbox0": 258, "mbox1": 32756, )") +
            c.effect + "}]}";
        std::string text = world(kTwoDumps);
        // Swaps the empty faults list at the end of world() for this one. If that text were not
        // found, replace would throw std::out_of_range.
        text.replace(text.rfind(", \"faults\": []}"), std::string::npos, fault);
        Kelvane k;
        k.writeWorld(text);
        auto one = k({"/c0", "get", "snapdump", "id=1", "file=s.zip", "J"});
        EXPECT_EQ(one.exitCode, 255) << one.out;
        EXPECT_EQ(parse(one)["Command Status"]["Status"], "Failure") << one.out;
        EXPECT_FALSE(support::exists(k.path("s.zip")));

        // The second run uses the same world, so dump 1 fails again while dump 4, which the fault
        // does not match, is saved.
        auto all = k({"/c0", "get", "snapdump", "id=all", "J"});
        EXPECT_EQ(all.exitCode, 255) << all.out;
        EXPECT_FALSE(support::exists(k.path("snapdump_c0_id1_2019_04_30_15_05_09.zip")));
        EXPECT_TRUE(holdsDump(simtest::readFile(k.path("snapdump_c0_id4_2019_05_02_07_00_01.txt")), 100, 4));
        // A leftover temporary file would have a name the test can't know in full, so the whole
        // folder is searched for the ".tmp." part.
        if (DIR* dir = opendir(k.dir().c_str())) {
            while (dirent* entry = readdir(dir))
                EXPECT_EQ(std::string(entry->d_name).find(".tmp."), std::string::npos) << entry->d_name;
            closedir(dir);
        }
    }
}

TEST(SnapdumpRun, EditionThreeRefusesAllButGet) {
    // Under oemId 3 these four commands, get included, are expected to end as "Unsupported
    // Command". Delete carries force, so a missing confirmation can't be the cause.
    for (const std::vector<std::string>& line :
         std::vector<std::vector<std::string>>{{"/c0", "show", "snapdump", "J"},
                                               {"/c0", "delete", "snapdump", "force", "J"},
                                               {"/c0", "set", "snapdump", "state=on", "J"},
                                               {"/c0", "get", "snapdump", "id=all", "J"}}) {
        SCOPED_TRACE(line[1]);
        Kelvane k;
        k.writeWorld(world(kTwoDumps, R"(, "oem": {"oemId": 3})"));
        auto r = k(line);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(parse(r)["Command Status"]["Description"], "Unsupported Command");
    }
}

} // namespace
