// /cx show alilog through the binary: the whole support log of a small world,
// the requests of the event history and the terminal log, the host sections
// with their stand-ins missing, and the log going on past a refused read.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// The host query's answer as the hypervisor prints it: the memory value at
// byte 16 of its line, the processor's at byte 24.
const char* kHostQuery = "#!/bin/sh\n"
                         "echo '(vim.host.HardwareInfo) {'\n"
                         "echo '   memorySize = 68719476736,'\n"
                         "echo '         description = \"Example CPU 3.0GHz\",'\n"
                         "echo '}'\n";

// Creates the folders above `path` but not its last part, so callers pass the full path of the
// file they are about to write. "/a/b/c" makes "/a" and then "/a/b". The search starts at 1 to
// step over the leading slash. Results of mkdir are ignored because a folder may already exist; a
// real failure shows up when the file is written.
void makeFolders(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
}

struct Host {
    bool osVersion = true;
    // The log is expected to show this text up to the bracket, with the blank before it kept:
    // "Linux version 7.1.0-vek ".
    std::string osText = "Linux version 7.1.0-vek (builder@host) #1 SMP\n";
    bool driver = true;
    bool query = true;
};

// The host stand-ins in a folder of the workspace.
void writeHost(Kelvane& k, const Host& host) {
    const std::string root = k.path("host");
    if (host.osVersion) {
        makeFolders(root + "/proc/version");
        simtest::writeFile(root + "/proc/version", host.osText);
    }
    if (host.driver) {
        makeFolders(root + "/sys/bus/pci/drivers/halvorn_sas/version");
        simtest::writeFile(root + "/sys/bus/pci/drivers/halvorn_sas/version", "7.719.04.00-1vek\n");
    }
    if (host.query) {
        makeFolders(root + "/bin/vim-cmd");
        simtest::writeFile(root + "/bin/vim-cmd", kHostQuery, 0755);
    }
    k.setEnv("KELVANE_HOST_ROOT=" + root);
    // A fixed zone keeps times in the log from depending on the machine.
    k.setEnv("TZ=UTC");
}

// The date lines change with every run.
std::string withoutDates(const std::string& text) {
    // Replaces each date line in the text, since the log has more than one. The pattern stops at
    // the line's end, and @DATE@ is the same mark that the golden file and the expected texts use.
    return std::regex_replace(text, std::regex("Date/Time:          [^\n]*\n"),
                              "Date/Time:          @DATE@\n");
}

// Returns the text of a world kept in the source tree. Tests that need a variant parse it, change
// it and write the result into their own workspace.
std::string worldFile(const char* name) {
    return simtest::readFile(e2e::e2eSourcePath(std::string("worlds/") + name + ".json"));
}

TEST(SupportLogRun, WholeLogOfASmallWorld) {
    Kelvane k;
    k.writeWorld(worldFile("supportlog"));
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    e2e::expectGolden(withoutDates(r.out), "supportlog/alilog.txt");
    // The grown list is read only after a primary list that could be read.
    std::vector<int> lists;
    // Collects the targets of the defect list reads. 0x37 is the SCSI command READ DEFECT DATA
    // (10), and rfind at position 0 tests for that prefix. A line without a target counts as -1
    // and would fail the comparison.
    for (const Json& line : k.journal("QV_SCSI_PASSTHRU")) {
        if (line.contains("cdb") && line["cdb"].get<std::string>().rfind("37", 0) == 0)
            lists.push_back(line.value("target", -1));
    }
    // Target 4 is asked twice, for the primary and then the grown list. Target 5 is asked once,
    // because its primary list can't be read.
    EXPECT_EQ(lists, (std::vector<int>{4, 4, 5}));
}

TEST(SupportLogRun, LogfileHoldsTheWholeLog) {
    Kelvane k;
    k.writeWorld(worldFile("supportlog"));
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog", "logfile=case.log"});
    EXPECT_EQ(r.exitCode, 0);
    std::string log = withoutDates(simtest::readFile(k.path("case.log")));
    // The same golden file as for the console output, so both ways of getting the log are held to
    // one text.
    std::string golden = simtest::readFile(e2e::e2eSourcePath("golden/supportlog/alilog.txt"));
    // The file holds the log and then the status block.
    const size_t end = golden.find("CLI Version");
    // Without the mark, `end` would be npos and the comparison would take in the whole text.
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(log.substr(0, end), golden.substr(0, end));
    // The search starts at `end`, which is the same offset in both texts once the parts before it
    // are equal. The status must therefore come after the log.
    EXPECT_NE(log.find("Status = Success\n", end), std::string::npos);
}

// Oldest 1, newest 300: 256 events from 1, then 44 from 257.
TEST(SupportLogRun, EventHistoryInRequestsOf256) {
    Json world = Json::parse(worldFile("supportlog"));
    Json events = Json::array();
    // Times are one day apart, counted from 2000-01-01: event 1 falls on 00-01-02, and event 300
    // on 00-10-27, as 2000 is a leap year.
    for (int seq = 1; seq <= 300; ++seq)
        events.push_back(
            {{"seqNum", seq}, {"timeStamp", 86400 * seq}, {"class", 0}, {"description", "tick"}});
    world["controllers"][0]["eventLog"]["events"] = events;
    Kelvane k;
    k.writeWorld(world.dump());
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::pair<int, int>> requests;
    for (const Json& line : k.dcmds("0x01040300"))
        requests.emplace_back(line["mbox"][0], line["length"]);
    // A request has room for 8 bytes and 256 for each event it expects: 8 + 256 * 256 = 65544,
    // then 8 + 44 * 256 = 11272. The second one starts at 257 and is sized to what is left.
    EXPECT_EQ(requests, (std::vector<std::pair<int, int>>{{1, 65544}, {257, 11272}}));
    // The leading line break ties the match to the start of a line; otherwise "1: " would also
    // match inside "11: " or "21: ".
    for (const char* line : {"\n1: 00-01-02,00:00:00 Info:tick\n", "\n300: 00-10-27,00:00:00 Info:tick\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_NE(r.out.find("\nSequence # of oldest event in the log    : 1\n"), std::string::npos);
}

// A rebuild started through the tool, moved on in the world, and a patrol
// read: the drive section shows each running operation's progress line; a
// drive with none shows no progress block.
TEST(SupportLogRun, DriveProgressOfRunningOperations) {
    Kelvane k;
    k.writeWorld(worldFile("supportlog"));
    writeHost(k, Host());
    // The drive is set offline before the rebuild is started on it. Both steps must succeed, or
    // the progress entry changed below would not exist.
    ASSERT_EQ(k({"/c0/s1", "set", "offline"}).exitCode, 0);
    auto started = k({"/c0/s1", "start", "rebuild"});
    ASSERT_EQ(started.exitCode, 0) << started.out;
    // Read after the tool's runs, so the changes they made to the drive are kept when the world is
    // written back.
    Json world = k.worldJson();
    Json& drives = world["controllers"][0]["drives"];
    // Checks that the tool itself created the entry at 0 percent before the test moves it on.
    ASSERT_EQ(drives[1]["progress"]["rebuild"]["percent"], 0);
    drives[1]["progress"]["rebuild"]["percent"] = 40;
    drives[1]["progress"]["rebuild"]["seconds"] = 90;
    // The patrol read is put straight into the world, giving the drive two operations at once.
    drives[1]["progress"]["patrol"] = {{"percent", 7}, {"seconds", 12}};
    k.writeWorld(world.dump());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The first operation follows the colon without a line break, and the second has its own line.
    const std::string section = "Slot Number          1 \n"
                                "Drive Progress Information          :"
                                "Rebuild in progress                 : Progress = 40; Elapsed Seconds = 90\n"
                                "Patrol Read in progress             : Progress = 7; Elapsed Seconds = 12\n";
    EXPECT_NE(r.out.find(section), std::string::npos) << r.out;
    // The first and last match are the same, so the title occurs once and drive 4 has no block.
    EXPECT_EQ(r.out.find("Drive Progress Information"), r.out.rfind("Drive Progress Information"))
        << "drive 4 runs nothing";
}

TEST(SupportLogRun, RefusedTermLogReadEndsOnlyTheTermLog) {
    Json world = Json::parse(worldFile("supportlog"));
    // The read of the terminal log, 0x01090200, is made to fail with status 3; the other requests
    // are left alone.
    world["faults"] = Json::parse(R"([{"opcode": "0x01090200", "status": 3}])");
    Kelvane k;
    k.writeWorld(world.dump());
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog"});
    // A refused section does not fail the command. The log is still finished, so the closing date
    // line must come after the error text.
    EXPECT_EQ(r.exitCode, 0);
    const std::string tail = "Firmware Term Log Information on controller 0:\n\n"
                             "Error reading firmware term log data.\n\n\nDate/Time:          @DATE@\n\n\n";
    EXPECT_NE(withoutDates(r.out).find(tail), std::string::npos) << r.out;
}

// A terminal log longer than one chunk: a second read from the chunk's end.
TEST(SupportLogRun, TermLogInChunks) {
    // No world is written here, so the run uses what Kelvane starts with.
    Kelvane k;
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0);
    std::vector<int> offsets;
    for (const Json& line : k.dcmds("0x01090200")) {
        offsets.push_back(line["mbox"][0]);
        EXPECT_EQ(line["length"], 1024);
    }
    // The second read starts at 1016, 8 less than the length of 1024 asked for, so log text
    // advances by 1016 bytes a read. An offset of 1024 would skip 8 bytes.
    EXPECT_EQ(offsets, (std::vector<int>{0, 1016}));
    // This text crosses a line break, so the two neighbouring lines must follow each other with
    // nothing lost or added between them.
    EXPECT_NE(r.out.find("T00084: Controller ready\nT00087:"), std::string::npos);
    EXPECT_NE(r.out.find("T00108: Heartbeat ok\n"), std::string::npos);
}

TEST(SupportLogRun, HostSectionsWithoutTheirStandIns) {
    struct Case {
        const char* name;
        Host host;
        std::string expected; // from the date line to the controller title
    };
    Host noDriver;
    noDriver.driver = false;
    Host noQuery;
    noQuery.query = false;
    // 120 bytes with no bracket and no line break test the length limit alone: 100 of them are
    // expected in the log.
    Host longVersion;
    longVersion.osText = std::string(120, 'v');
    Host nothing;
    nothing.osVersion = nothing.driver = nothing.query = false;
    const std::string os = "Operating System:   Linux version 7.1.0-vek \n";
    const std::string version = "Operating Version:  Linux version 7.1.0-vek \n";
    // The digits come from the memorySize line of kHostQuery, without the comma that ends it.
    const std::string memory = "Physical Memory:    68719476736 KB\n";
    // There is no line break at the end. The text that follows in the expected strings starts with
    // one, so when the driver is missing that break becomes an empty line.
    const std::string driver = "Driver Name:        halvorn_sas\nDriver Version:     7.719.04.00-1vek";
    // Missing sources show in two ways. Without the version file or the driver file their lines
    // vanish, while a missing query leaves the "Physical Memory" and "Processor" labels with empty
    // values.
    const Case cases[] = {
        {"every stand-in", Host(),
         os + memory + version + driver + "\nProcessor:          Example CPU 3.0GHz\n\n"},
        {"no driver file", noDriver, os + memory + version + "\nProcessor:          Example CPU 3.0GHz\n\n"},
        {"no host query", noQuery,
         os + "Physical Memory:     KB\n" + version + driver + "\nProcessor:          \n\n"},
        {"a version of 120 bytes", longVersion,
         "Operating System:   " + std::string(100, 'v') + "\n" + memory + "Operating Version:  " +
             std::string(100, 'v') + "\n" + driver + "\nProcessor:          Example CPU 3.0GHz\n\n"},
        {"nothing", nothing, "Physical Memory:     KB\n\nProcessor:          \n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        k.writeWorld(worldFile("supportlog"));
        writeHost(k, c.host);
        auto r = k({"/c0", "show", "alilog"});
        EXPECT_EQ(r.exitCode, 0);
        std::string out = withoutDates(r.out);
        const std::string from = "Date/Time:          @DATE@\n";
        // Takes the first date line; the log has another one near its end.
        size_t start = out.find(from);
        size_t end = out.find("     RAID Controller ");
        // Both marks must be found before they are used in the arithmetic of the substr below.
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        // Compares everything between the two marks, so an unexpected extra line fails the case as
        // much as a missing one.
        EXPECT_EQ(out.substr(start + from.size(), end - start - from.size()), c.expected);
    }
}

// The controller section from bytes of the controller information: RAID
// levels, the high-availability block and the rows that depend on it.
TEST(SupportLogRun, ControllerSectionVariants) {
    struct Case {
        const char* name;
        // A JSON list of patches; each puts its hex bytes at an offset of the controller
        // information.
        const char* raw; // the info's raw bytes
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    };
    // Byte 1500 holds RAID levels, and bit 0x02 of byte 1501 takes level 00 away: 00 with 02 gives
    // NONE, 00 with 00 gives "00", and 0d leaves the bit clear, so 00 stays in the full list. Byte
    // 1496 set to 02 brings the high-availability block, while 01 gives the plain cluster rows
    // instead. The ff byte among those of the domain id does not appear in the expected text.
    const Case cases[] = {
        {"no level, 00 not supported",
         R"([{"offset": 1500, "hex": "00"}, {"offset": 1501, "hex": "02"}])",
         {"RAID Level:         NONE\n"},
         {}},
        {"only 00",
         R"([{"offset": 1500, "hex": "00"}, {"offset": 1501, "hex": "00"}])",
         {"RAID Level:         00\n"},
         {}},
        {"every level",
         R"([{"offset": 1500, "hex": "ff"}, {"offset": 1501, "hex": "0d"}])",
         {"RAID Level:         0 1 5 1E 6 00 10 50 60 PRL 11 PRL 11 with spanning SRL 3 supported\n"},
         {}},
        {"a cluster of two, incompatible peer",
         R"([{"offset": 1496, "hex": "02"}, {"offset": 2000, "hex": "1f"}, {"offset": 2001, "hex": "01"},
             {"offset": 2004, "hex": "0a 0a 0a 0a 0a 0a 0a 0a 0a 0a 0a 0a 0a 0a ff 0a"}])",
         {"Topology Type:      Server Storage Cluster\n",
          "Domain Id                    : 0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a\n",
          "Peer Controller Status       : Incompatible\n", "Mamimum Controller Nodes      : 2 \n",
          "Incompatible Details          :\nHardware Incompatibility.\n\nFW Level Mismatch.\n\n"
          "Controller Property Mismatch.\n\nSecurity key mismatch between controllers.\n\n\n"},
         {"Cluster Enable", "Support Cluster:"}},
        {"a cluster of two, active peer",
         R"([{"offset": 1496, "hex": "02"}, {"offset": 2000, "hex": "01"}])",
         {"Peer Controller Status       : Active\n", "Incompatible Details          :\nNone.\n\n"},
         {}},
        {"a cluster of two, peer state 2",
         R"([{"offset": 1496, "hex": "02"}, {"offset": 2000, "hex": "02"}])",
         {"Peer Controller Status       : Inactive\n"},
         {}},
        {"cluster support, active",
         R"([{"offset": 1496, "hex": "01"}, {"offset": 1497, "hex": "01"}])",
         {"Support Cluster:    Yes                      \nCluster Mode:       Active", "\nCluster Enable   "},
         {"Domain Id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json world = Json::parse(worldFile("supportlog"));
        // The patches go on a copy parsed anew for each case, so bytes from one case don't reach
        // the next.
        world["controllers"][0]["info"]["raw"] = Json::parse(c.raw);
        Kelvane k;
        k.writeWorld(world.dump());
        writeHost(k, Host());
        auto r = k({"/c0", "show", "alilog"});
        EXPECT_EQ(r.exitCode, 0);
        // Only the rows that depend on the patched bytes are searched for; the golden test
        // compares the full log.
        for (const std::string& text : c.shown)
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
        for (const std::string& text : c.absent)
            EXPECT_EQ(r.out.find(text), std::string::npos) << text;
    }
}

// Under edition 3 the energy-pack status is never read and its section is not
// shown; the design information is read all the same.
TEST(SupportLogRun, EditionThreeLeavesOutTheEnergyPack) {
    Kelvane k;
    writeHost(k, Host());
    Json edition = Json::parse(worldFile("supportlog"));
    edition["controllers"][0]["oem"] = Json::parse(R"({"oemId": 3})");
    // The world does have an energy pack, so the missing section can only be due to the edition.
    edition["controllers"][0]["energyPack"] = Json::parse(R"({"type": 5, "design": {"deviceName": "EP-3"}})");
    k.writeWorld(edition.dump());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("BBU Properties"), std::string::npos);
    // A row from outside the energy-pack section must still be there, which shows that the log was
    // not cut short.
    EXPECT_NE(r.out.find("\nRestore Spare on Insertion "), std::string::npos);
    // 0x05010000 reads the pack's status and 0x05030000 its design.
    EXPECT_TRUE(k.dcmds("0x05010000").empty());
    EXPECT_FALSE(k.dcmds("0x05030000").empty());
}

// A pack whose type has no name of its own shows the design's device name,
// then its readings and firmware status.
TEST(SupportLogRun, EnergyPackReadings) {
    Json world = Json::parse(worldFile("supportlog"));
    // fwStatus 36 is 0x24, with two bits set. They show as temperatureHigh "High" and
    // learnCycleRequested "Yes", while learnCycleActive, whose bit is clear, stays "No".
    world["controllers"][0]["energyPack"] = Json::parse(
        R"({"type": 5, "subType": 2, "temperature": 28, "fwStatus": 36, "design": {"deviceName": "VEK-EP05"}})");
    Kelvane k;
    k.writeWorld(world.dump());
    writeHost(k, Host());
    auto r = k({"/c0", "show", "alilog"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* text : {"BBU Battery Type:                             VEK-EP05\n",
                             "BBU Temperature:                              28 C\n",
                             "temperatureHigh                               High      \n",
                             "learnCycleRequested:                          Yes       \n",
                             "learnCycleActive:                             No        \n"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

} // namespace
