// The enclosure display and the energy-pack status through the binary: the
// properties rows and their legend, show all, the element tables of the
// enclosure services pages, the phy error counters of the expander found by
// the topology walk, their failures, and the bytes sent.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;

namespace {

// Each row gives a title, a world, the command's arguments, the expected exit code and the golden
// file its output is compared with. The exit code does not follow from a refusal alone: a refused
// configuration page leaves 0 because the failure is reported per enclosure, while a refused
// DISCOVER ends the command with 4 and a controller without a pack with 255.
const e2e::GoldenCase kCases[] = {
    {"every enclosure, text with the legend",
     "enclosure-pages",
     {"/c0/eall", "show"},
     0,
     "enclosure/eall-show.txt"},
    {"every enclosure, JSON without the legend",
     "enclosure-pages",
     {"/c0/eall", "show", "J"},
     0,
     "enclosure/eall-show.json"},
    {"one enclosure found, one not",
     "enclosure-pages",
     {"/c0/e252,254", "show"},
     0,
     "enclosure/named-one-missing.txt"},
    {"show all: information, inquiry data, properties",
     "enclosure-pages",
     {"/c0/e252", "show", "all"},
     0,
     "enclosure/e252-show-all.txt"},
    {"status: fan speeds, temperature, an invalid status code",
     "enclosure-pages",
     {"/c0/e252", "show", "status"},
     0,
     "enclosure/e252-status.txt"},
    {"extended status: positive and negative voltages",
     "enclosure-pages",
     {"/c0/e252", "show", "status", "extended", "J"},
     0,
     "enclosure/e252-status-extended.json"},
    {"every enclosure's status, one configuration page refused",
     "enclosure-refused",
     {"/c0/eall", "show", "status"},
     0,
     "enclosure/eall-status-page-refused.txt"},
    {"phy error counters, phy 3 without a log",
     "enclosure-pages",
     {"/c0/e252", "show", "phyerrorcounters"},
     0,
     "enclosure/e252-phyerrorcounters.txt"},
    {"phy error counters, DISCOVER refused",
     "enclosure-refused",
     {"/c0/e252", "show", "phyerrorcounters"},
     4,
     "enclosure/phyerrorcounters-discover-refused.txt"},
    {"edition-3 wording: legends and port texts without lanes",
     "enclosure-oem",
     {"/c0/eall", "show"},
     0,
     "enclosure/oem-eall-show.txt"},
    {"edition-3 phy legend; a counter past 2^31",
     "enclosure-oem",
     {"/c0/e252", "show", "phyerrorcounters"},
     0,
     "enclosure/oem-phyerrorcounters.txt"},
    {"no enclosures", "enclosure-none", {"/c0/eall", "show", "status"}, 0, "enclosure/none-status.txt"},
    {"energy pack optimal",
     "energypack-states",
     {"/c0", "show", "energypack"},
     0,
     "enclosure/energypack-optimal.txt"},
    {"energy pack missing: bit 0 before bit 3",
     "energypack-states",
     {"/c1", "show", "energypack", "J"},
     0,
     "enclosure/energypack-missing.json"},
    {"energy pack cable missing",
     "energypack-states",
     {"/c2", "show", "energypack", "J"},
     0,
     "enclosure/energypack-missing-cable.json"},
    {"no energy pack fitted",
     "energypack-states",
     {"/c3", "show", "energypack"},
     255,
     "enclosure/energypack-none.txt"},
};

TEST(EnclosureRun, Golden) {
    e2e::runGoldenCases(kCases);
}

// Keeps the journal's order, which the callers rely on when they compare whole sequences of
// requests. A line without a name reads as an empty string and is passed over instead of throwing.
std::vector<nlohmann::ordered_json> linesNamed(Kelvane& k, const std::string& name) {
    std::vector<nlohmann::ordered_json> lines;
    for (auto& line : k.journal())
        if (line.value("name", "") == name)
            lines.push_back(line);
    return lines;
}

// Returns the text unparsed, so a test can hand it straight to writeWorld or parse it, change some
// members and dump it again.
std::string worldText(const char* name) {
    return simtest::readFile(e2e::e2eSourcePath(std::string("worlds/") + name + ".json"));
}

TEST(EnclosureRun, StatusReadsBothPagesOfTheEnclosureDevice) {
    Kelvane k;
    k.writeWorld(worldText("enclosure-pages"));
    auto r = k({"/c0/e252", "show", "status", "J"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::vector<std::string> cdbs;
    for (auto& line : linesNamed(k, "QV_SCSI_PASSTHRU")) {
        // The default 0 makes a journal line without a target fail here, since 252 is expected.
        EXPECT_EQ(252, line.value("target", 0));
        cdbs.push_back(line.value("cdb", ""));
    }
    // Byte 0 is RECEIVE DIAGNOSTIC RESULTS (1c), byte 2 the page code and bytes 3-4 the big-endian
    // allocation length: 03 f0 asks for 1008 bytes of page 1, 08 00 for 2048 bytes of page 2. Page
    // 1 has to come first, because it describes the elements whose status page 2 lists.
    EXPECT_EQ((std::vector<std::string>{"1c 01 01 03 f0 00", "1c 01 02 08 00 00"}), cdbs);
}

TEST(EnclosureRun, TopologyAsksOnlyThePhysNotLeadingBack) {
    Kelvane k;
    k.writeWorld(worldText("enclosure-pages"));
    auto r = k({"/c0/e252", "show", "phyerrorcounters", "J"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    std::vector<std::string> requests;
    for (auto& line : linesNamed(k, "QV_SMP_PASSTHRU")) {
        std::string request = line.value("request", "");
        // The request is hex text with three characters to a byte, so byte n starts at 3n. The
        // first five characters are the frame type and the function; position 27 is byte 9, the
        // phy of DISCOVER and of the error log. Ten bytes take 29 characters, hence the size
        // check: the shorter REPORT GENERAL has no byte 9 and leaves nothing after the slash.
        requests.push_back(request.substr(0, 5) + "/" + (request.size() > 28 ? request.substr(27, 2) : ""));
    }
    // One REPORT GENERAL, DISCOVER of phys 4-7 (0-3 lead to the controller),
    // then the error log of each of the eight phys.
    EXPECT_EQ((std::vector<std::string>{"40 00/", "40 10/04", "40 10/05", "40 10/06", "40 10/07", "40 11/00",
                                        "40 11/01", "40 11/02", "40 11/03", "40 11/04", "40 11/05",
                                        "40 11/06", "40 11/07"}),
              requests);
}

TEST(EnclosureRun, EnergyPackStatusIsReadOnlyWithAPack) {
    Kelvane k;
    k.writeWorld(worldText("energypack-states"));
    auto r = k({"/c0", "show", "energypack"});
    ASSERT_EQ(0, r.exitCode) << r.err;
    int reads = 0;
    // The comparison counts as 1 or 0, so the sum is the number of status reads. Exactly one is
    // expected: a second read would fail the test just as a missing one would.
    for (auto& line : k.journal())
        reads += line.value("opcode", "") == "0x05010000";
    EXPECT_EQ(1, reads);

    // Controller 3 of the same world has no pack. The absence must be noticed before the status
    // opcode is sent, so the journal is checked as well as the output.
    Kelvane none;
    none.writeWorld(worldText("energypack-states"));
    r = none({"/c3", "show", "energypack", "J"});
    EXPECT_EQ(255, r.exitCode);
    for (auto& line : none.journal())
        EXPECT_NE("0x05010000", line.value("opcode", ""));
    EXPECT_EQ(std::string::npos, r.out.find("Energy Pack Status"));
}

using Json = nlohmann::ordered_json;

// Parsing is told not to throw, and unreadable output becomes an empty object. The callers hold
// the result in a non-const Json, where looking up a missing key yields null, so bad output shows
// up as failed comparisons and not as an exception that ends the test.
Json controllerReply(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    return doc.is_discarded() ? Json::object() : doc["Controllers"][0];
}

// The result row of enclosure 252 that a page read which failed or came back
// short of its own length leaves, in both status forms; the enclosure's
// tables are not shown.
TEST(EnclosureRun, FailedOrShortPageIsTheEnclosureFailureRow) {
    struct Case {
        const char* name;
        // Maps a page code to the number of bytes delivered: {"2": 20} cuts the status page after
        // 20 bytes. The configuration page is 76 bytes long in this world, so 75 is the smallest
        // possible cut.
        const char* shortData; // the enclosure's ses.shortData, or null
        const char* faults;
        bool extended;
        int errCd; // as the reply prints it: -1 reads 255
        // The GetEnclStatusFunc prefix is expected just where page 2 fails in the plain form; page
        // 1 failures and the extended form go without it. The rval at the end is errCd in hex, so
        // 254 reads 0xFE.
        const char* errMsg;
    };
    // The faults pick a page by call number, which works because page 1 is read first and page 2
    // second. If the command read anything else through the passthrough before them, these faults
    // would hit the wrong page.
    const char* page1Refused = R"([{"command": "QV_SCSI_PASSTHRU", "call": 1, "status": 3}])";
    const char* page2Refused = R"([{"command": "QV_SCSI_PASSTHRU", "call": 2, "status": 3}])";
    const Case cases[] = {
        // A page short of its own length is a failed read with the short-read status.
        {"status page cut after 20 bytes", R"({"2": 20})", "[]", false, 254,
         "GetEnclStatusFunc: Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0xFE"},
        {"the same, extended", R"({"2": 20})", "[]", true, 254,
         "Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0xFE"},
        {"configuration page one byte short", R"({"1": 75})", "[]", false, 254,
         "Receive Diagnostic for page code 1 failed!!! Encl Dev Id 252, rval 0xFE"},
        {"configuration page refused", nullptr, page1Refused, false, 3,
         "Receive Diagnostic for page code 1 failed!!! Encl Dev Id 252, rval 0x3"},
        {"configuration page refused, extended", nullptr, page1Refused, true, 3,
         "Receive Diagnostic for page code 1 failed!!! Encl Dev Id 252, rval 0x3"},
        {"status page refused", nullptr, page2Refused, false, 3,
         "GetEnclStatusFunc: Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0x3"},
        {"status page refused, extended", nullptr, page2Refused, true, 3,
         "Receive Diagnostic for page code 2 failed!!! Encl Dev Id 252, rval 0x3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json world = Json::parse(worldText("enclosure-pages"));
        if (c.shortData)
            world["controllers"][0]["enclosures"][0]["ses"]["shortData"] = Json::parse(c.shortData);
        // Replaces whatever faults the world file has, also with the empty list of the short-page
        // cases, so nothing but the case's own failure is in play.
        world["faults"] = Json::parse(c.faults);
        Kelvane k;
        k.writeWorld(world.dump());
        std::vector<std::string> args = {"/c0/e252", "show", "status"};
        if (c.extended)
            args.push_back("extended");
        args.push_back("J");
        auto r = k(args);
        // The process still exits with 0 although the reply says Failure, so a caller of the
        // binary learns of the failed enclosure from the reply and not from the exit code.
        EXPECT_EQ(0, r.exitCode) << r.out;
        Json reply = controllerReply(r);
        EXPECT_EQ("Failure", reply["Command Status"]["Status"]);
        Json row = {
            {"Ctrl", 0}, {"EID", 252}, {"Status", "Failed"}, {"ErrCd", c.errCd}, {"ErrMsg", c.errMsg}};
        // The array must hold this one row and nothing else. Objects of ordered_json compare
        // member by member in order, so moving a member of the row fails the test too.
        EXPECT_EQ(Json::array({row}), reply["Command Status"]["Detailed Status"]);
        // The contains check comes first because either form is accepted: no Response Data at all,
        // or one without this enclosure. The trailing space belongs to the key.
        EXPECT_FALSE(reply.contains("Response Data") &&
                     reply["Response Data"].contains("Enclosure /c0/e252 "));
    }

    // The whole page delivered is still read, also when the buffer holds more.
    Json world = Json::parse(worldText("enclosure-pages"));
    // The status page is 108 bytes long and the command asks for 2048. A read counts as short
    // against the length the page states, not against the buffer, so these 108 bytes must succeed
    // where 20 failed.
    world["controllers"][0]["enclosures"][0]["ses"]["shortData"] = Json::parse(R"({"2": 108})");
    Kelvane k;
    k.writeWorld(world.dump());
    auto r = k({"/c0/e252", "show", "status", "J"});
    EXPECT_EQ(0, r.exitCode) << r.out;
    EXPECT_EQ("Success", controllerReply(r)["Command Status"]["Status"]);
}

// The text tables put each value under its own column: a power supply whose
// row has a State the first row lacks still shows its Status under Status.
TEST(EnclosureRun, ExtendedStatusTextShowsEachValueUnderItsColumn) {
    Kelvane k;
    k({"show", "ctrlcount"}); // the default world
    auto r = k({"/c0/e252", "show", "status", "extended"});
    ASSERT_EQ(0, r.exitCode) << r.out;
    size_t table = r.out.find("Power Supply Info :");
    ASSERT_NE(std::string::npos, table) << r.out;
    std::vector<std::string> lines;
    for (size_t at = table; lines.size() < 8;) {
        size_t end = r.out.find('\n', at);
        if (end == std::string::npos)
            break;
        lines.push_back(r.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ("Power Supply Status   State     ", lines[4]);
    EXPECT_EQ("           0 OK                 ", lines[6]);
    EXPECT_EQ("           1 Critical AC Failed ", lines[7]);
}

// /cx/eall show where the controller's enclosure list holds none, though the
// extended list names them: a success reply that ends the command with -1.
TEST(EnclosureRun, NoEnclosuresFoundEndsWith255) {
    Json world = Json::parse(worldText("enclosure-pages"));
    // The flag announces the extended list, and the fault below makes the command with opcode
    // 0x09010000 and a first mailbox byte of 0 fail with status 1. Both are needed to reach the
    // "No Enclosures found" reply.
    world["controllers"][0]["info"]["flags"].push_back("adapterOperations2.supportExtEnclosure");
    world["faults"] = Json::parse(R"([{"opcode": "0x09010000", "mbox0": 0, "status": 1}])");
    Kelvane k;
    k.writeWorld(world.dump());
    auto r = k({"/c0/eall", "show", "J"});
    // An exit code keeps the low eight bits, so -1 arrives as 255. Status and exit code disagree
    // here by design of the reply, which is why both are checked.
    EXPECT_EQ(255, r.exitCode) << r.out;
    Json reply = controllerReply(r);
    EXPECT_EQ("Success", reply["Command Status"]["Status"]);
    EXPECT_EQ("No Enclosures found", reply["Command Status"]["Description"]);
}

} // namespace
