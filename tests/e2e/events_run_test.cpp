// The controller event log through the binary: its information and deletion,
// the listings (every argument layout, filters, the newest events, the
// consistency-check events of one virtual drive), their paging as the journal
// shows it, faulty lists, and the drive-failure CSV export continued from run
// to run. Local times are printed under TZ=UTC.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/GoldenRunner.h"
#include "tests/e2e/KelvaneRun.h"
#include "tests/support/Support.h"

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

namespace {

// Each row gives a label, a world, the arguments, the exit code and the golden file the output is
// compared with. The world called events is also read by the tests further down, which count on
// its sequence numbers, so an event added there changes several golden files and those tests
// together.
const e2e::GoldenCase kCases[] = {
    {"log information", "events", {"/c0", "show", "eventloginfo", "J"}, 0, "events/eventloginfo.json"},
    {"every argument layout",
     "events",
     {"/c0", "show", "events", "type=includedeleted"},
     0,
     "events/includedeleted.txt"},
    {"newest two under J, as text",
     "events",
     {"/c0", "show", "events", "type=latest=2", "J"},
     0,
     "events/latest-2.txt"},
    {"critical and fatal only",
     "events",
     {"/c0", "show", "events", "filter=critical,fatal"},
     0,
     "events/filter-critical-fatal.txt"},
    {"inconsistencies of VD 1 alone",
     "events",
     {"/c0", "show", "events", "type=ccincon", "vd=1"},
     0,
     "events/ccincon-vd1.txt"},
    {"inconsistencies of a VD that does not exist",
     "events",
     {"/c0", "show", "events", "type=ccincon", "vd=5"},
     0,
     "events/ccincon-none.txt"},
    {"media errors on the console",
     "events",
     {"/c0", "show", "pdfailevents"},
     0,
     "events/pdfail-console.txt"},
    {"no drive event at all", "plain-1", {"/c0", "show", "pdfailevents"}, 0, "events/pdfail-none.txt"},
    {"OEM wording: signed decimal numbers",
     "events-oem",
     {"/c0", "show", "eventloginfo", "J"},
     0,
     "events/eventloginfo-oem.json"},
    {"OEM wording: decimal header lines and bay numbers",
     "events-oem",
     {"/c0", "show", "events"},
     0,
     "events/events-oem.txt"},
};

TEST(EventsRun, Golden) {
    // The guard has to exist before the runs start, because the listings in the golden files
    // contain formatted times and a run takes its time zone from the environment.
    support::ZoneGuard utc("UTC");
    e2e::runGoldenCases(kCases);
}

// The text is read afresh on each call, so a test can parse it, change its own copy and write that
// without affecting another test.
std::string eventsWorld() {
    return simtest::readFile(e2e::e2eSourcePath("worlds/events.json"));
}

// A world whose controller 0 logged the events first..last (class 0, one locale each).
std::string numberedWorld(uint32_t first, uint32_t last, const std::string& faults = "[]",
                          const std::string& logExtra = "") {
    // An explicit array keeps the log a JSON list even when the range is empty, where a default
    // Json would stay null. Both ends count: 50 to 300 gives 251 events, one second apart.
    Json events = Json::array();
    for (uint32_t n = first; n <= last; ++n)
        events.push_back({{"seqNum", n},
                          {"timeStamp", 795000000 + n},
                          {"code", 44},
                          {"locale", 1},
                          {"class", 0},
                          {"description", "event " + std::to_string(n)}});
    Json log = {{"clearSeqNum", 0}, {"shutdownSeqNum", 0}, {"bootSeqNum", 0}, {"events", events}};
    if (!logExtra.empty())
        log.update(Json::parse(logExtra));
    // The faults arrive as JSON text and are parsed here, so a malformed string throws in the test
    // itself before the binary is started.
    Json world = {{"format", 1},
                  {"controllers", Json::array({{{"id", 0}, {"eventLog", log}}})},
                  {"faults", Json::parse(faults)}};
    return world.dump();
}

// Picks the event list commands out of the journal in the order they were sent, which lets a test
// check the paging itself and not just the printed result. Opcodes are compared as text, so the
// spelling with 0x and eight digits matters; a line without an opcode counts as an empty string
// and is skipped.
std::vector<Json> lists(Kelvane& k) {
    std::vector<Json> out;
    for (const Json& line : k.journal("QV_DCMD_PASSTHRU"))
        if (line.value("opcode", "") == "0x01040300")
            out.push_back(line);
    return out;
}

// The sequence numbers the listing printed, in order.
std::vector<uint32_t> printedSeqNums(const std::string& out) {
    // Finds each mark and reads the eight hex digits behind it, so "seqNum: 0x00000069" yields
    // 105. Output without a mark gives an empty list; a mark followed by something other than hex
    // digits makes stoul throw, which fails the test.
    std::vector<uint32_t> numbers;
    const std::string mark = "seqNum: 0x";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
        numbers.push_back(static_cast<uint32_t>(std::stoul(out.substr(at + mark.size(), 8), nullptr, 16)));
    return numbers;
}

// The whole output must be one JSON document, so this works only for runs given J. It returns the
// first controller's part, which is enough because these tests address one controller per run.
Json reply(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out);
    return doc["Controllers"][0];
}

TEST(EventsRun, DeleteSendsTheClearAndReportsIt) {
    Kelvane k;
    k.writeWorld(eventsWorld());
    simtest::RunResult r = k({"/c0", "delete", "events", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json rows = reply(r)["Response Data"]["Controller Properties"];
    // The size is asserted first, since the next lines index row 0 and would otherwise work on a
    // row that the index itself creates.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Method"], "DeleteEvents");
    EXPECT_EQ(rows[0]["Value"], "Events");
    std::vector<Json> clears;
    // The reply alone could claim success without a command. The journal proves that one clear
    // went out, and the world read back afterwards proves that the simulated log is really empty.
    for (const Json& line : k.journal("QV_DCMD_PASSTHRU"))
        if (line.value("opcode", "") == "0x01040200")
            clears.push_back(line);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]["mbox"], Json::parse("[0, 0, 0]"));
    EXPECT_TRUE(k.worldJson()["controllers"][0]["eventLog"]["events"].empty());

    // A refused clear keeps the firmware status as the error code and the exit code.
    Kelvane refused;
    // The fault makes the simulated firmware answer the clear with status 3, and the same 3 has to
    // appear both as ErrCd and as the process exit code.
    refused.writeWorld(e2e::plainWorld(1, R"([{"opcode": "0x01040200", "status": 3}])"));
    r = refused({"/c0", "delete", "events", "J"});
    EXPECT_EQ(r.exitCode, 3);
    Json failed = reply(r);
    EXPECT_EQ(failed["Command Status"]["Detailed Status"][0]["ErrMsg"], "Delete Events failed");
    EXPECT_EQ(failed["Command Status"]["Detailed Status"][0]["ErrCd"], 3);
    EXPECT_TRUE(failed["Response Data"]["Controller Properties"].empty());
}

TEST(EventsRun, InformationThatCannotBeReadIsOneFailedRow) {
    Kelvane k;
    k.writeWorld(e2e::plainWorld(1, R"([{"opcode": "0x01040100", "status": 4}])"));
    simtest::RunResult r = k({"/c0", "show", "eventloginfo", "J"});
    // Unlike the refused delete, the firmware status 4 does not become the exit code here: a
    // failed read of the log information ends with 255, and no sequence number may be shown.
    EXPECT_EQ(r.exitCode, 255);
    Json c = reply(r);
    EXPECT_EQ(c["Command Status"]["Detailed Status"][0]["ErrMsg"], "GetEventLog failed");
    EXPECT_FALSE(c["Response Data"].contains("Newest Sequence Number"));
}

TEST(EventsRun, ThreeHundredEventsComeInBatchesOf128And128And44) {
    Kelvane k;
    k.writeWorld(numberedWorld(1, 300));
    simtest::RunResult r = k({"/c0", "show", "events"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<Json> sent = lists(k);
    ASSERT_EQ(sent.size(), 3u);
    // Each list starts 128 after the one before it: 1, 129, 257. The third finds 44 events left,
    // because 257 to 300 is 44 numbers. A wrong step would show up as gaps or repeats.
    const uint32_t starts[] = {1, 129, 257};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["mbox"][0], starts[i]);
        // The top byte is the class as a signed value, so 0xFF is -1, and the low 16 bits are the
        // locale mask with all bits set.
        EXPECT_EQ(sent[i]["mbox"][1], 0xFF00FFFFu) << "every locale, class -1";
        // The length is the same for the last list, although only 44 events remain: the request is
        // sized for a full batch and not for what is left.
        EXPECT_EQ(sent[i]["length"], 32776);
    }
    std::vector<uint32_t> seen = printedSeqNums(r.out);
    ASSERT_EQ(seen.size(), 300u);
    EXPECT_EQ(seen.front(), 1u);
    EXPECT_EQ(seen.back(), 300u);
}

TEST(EventsRun, NewestEventsComeNewestFirstDownToTheOldest) {
    struct Case {
        uint32_t oldest, newest;
        const char* latest;
        uint32_t expected; // events printed, newest first, down to newest - expected + 1
    } cases[] = {
        {1, 1000, "type=latest=5", 5},
        {0, 200, "type=latest=500", 201},
        // The last window is cut at the oldest event instead of being dropped.
        {50, 300, "type=latest=1000", 251},
        {1, 10, "type=latest=0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latest);
        Kelvane k;
        // A new world for each case, because the oldest and newest numbers are what decides where
        // the listing has to stop.
        k.writeWorld(numberedWorld(c.oldest, c.newest));
        simtest::RunResult r = k({"/c0", "show", "events", c.latest});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<uint32_t> seen = printedSeqNums(r.out);
        ASSERT_EQ(seen.size(), c.expected);
        // Checks order and completeness at once: position i must hold newest - i. For 300 down to
        // 50 the last index is 250, and 300 - 250 is 50, so the subtraction never falls below the
        // oldest event.
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], c.newest - i);
        // This heading is expected in the case with no events as well, so it does not depend on
        // something being listed.
        EXPECT_NE(r.out.find("GetLatest Latest Event"), std::string::npos) << r.out;
        // The top byte 0xFE is -2 as a signed value. It differs from the -1 of the plain listing
        // above, so the two kinds of listing must not share one filter word.
        for (const Json& line : lists(k))
            EXPECT_EQ(line["mbox"][1], 0xFE00FFFFu) << "every locale, class -2";
    }
}

TEST(EventsRun, FaultyListsKeepWhatWasPrintedOrAreClamped) {
    // The second list is refused: the first batch stays printed, the status is the result.
    Kelvane refused;
    // The fault names call 2, so the first list succeeds and brings 128 events before the second
    // fails. Had the fault no call number, it would hit the first list too and nothing would be
    // printed.
    refused.writeWorld(numberedWorld(1, 300, R"([{"opcode": "0x01040300", "call": 2, "status": 3}])"));
    simtest::RunResult r = refused({"/c0", "show", "events"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(printedSeqNums(r.out).size(), 128u);
    EXPECT_NE(r.out.find("handleSuboption handleSuboption failed     3"), std::string::npos) << r.out;

    // A list that claims more records than were asked for gives only those asked.
    Kelvane claims;
    Json world = Json::parse(eventsWorld());
    // The log holds fewer media errors than the claimed nine. Trusting the claim would print
    // leftovers of the buffer as events; the result must still be just 0x68 and 0x69.
    world["controllers"][0]["eventLog"]["claimCount"] = 9;
    claims.writeWorld(world.dump());
    r = claims({"/c0", "show", "pdfailevents"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(printedSeqNums(r.out), (std::vector<uint32_t>{0x68, 0x69}));
}

// The file of a run: its lines.
std::vector<std::string> lines(const std::string& text) {
    // Splits at newlines and keeps empty lines, but drops text after the last newline: "a\n\nb\n"
    // gives three entries and "a\nb" gives one. A row that was not ended with a newline is
    // therefore missing from the counts below.
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

TEST(EventsRun, ExportContinuesTheFileFromRunToRun) {
    support::ZoneGuard utc("UTC");
    Kelvane k;
    k.writeWorld(eventsWorld());
    simtest::RunResult r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string first = simtest::readFile(k.path("p.csv"));
    e2e::expectGolden(first, "events/pdfail.csv");
    // The four lines are the controller's SAS address, the column header and one row for each of
    // the two media errors, 0x68 and 0x69.
    ASSERT_EQ(lines(first).size(), 4u);

    r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The second run reads the file to learn where the first one stopped. Comparing the whole text
    // also catches a second header or a rewritten row, which a line count alone could miss.
    EXPECT_EQ(simtest::readFile(k.path("p.csv")), first) << "no new event, nothing appended";

    // The world is read back from the run's folder and extended, so everything the file already
    // covers stays in the log. The copy of the fifth event gets number 111, above the others, and
    // must appear as a fifth line starting with 0x0000006f.
    Json world = k.worldJson();
    Json event = world["controllers"][0]["eventLog"]["events"][4];
    event["seqNum"] = 111;
    world["controllers"][0]["eventLog"]["events"].push_back(event);
    k.writeWorld(world.dump());
    r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> third = lines(simtest::readFile(k.path("p.csv")));
    ASSERT_EQ(third.size(), 5u);
    EXPECT_EQ(third[4].substr(0, 11), "0x0000006f,");

    // Controller 1 has another SAS address, so it may not continue a file that belongs to
    // controller 0. The line count afterwards shows that the refusal came before any write.
    r = k({"/c1", "show", "pdfailevents", "file=p.csv"});
    EXPECT_EQ(r.exitCode, 25);
    EXPECT_NE(r.out.find("SasAddress present in the file is different"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Description = SasAddress present in the file p.csv is different\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(lines(simtest::readFile(k.path("p.csv"))).size(), 5u);
}

TEST(EventsRun, ExportRefusalsAndEmptyRuns) {
    struct Case {
        const char* name;
        // Appended after the fixed words /c0 show pdfailevents, so a row lists just what differs
        // between the cases.
        std::vector<std::string> args;
        const char* faults;
        int exitCode;
        const char* row;  // the reply's row
        const char* file; // what p.csv holds afterwards, null: no file
    } cases[] = {
        {"start above the newest event",
         {"lastseqnum=111", "file=p.csv"},
         "[]",
         25,
         "PDEventLog Error in the SeqNum input",
         nullptr},
        {"the event read answers short: nothing of it is written",
         {"file=p.csv"},
         R"([{"opcode": "0x01040300", "shortData": 380}])",
         25,
         "PDEventLog GetEventLog failed",
         nullptr},
        {"no SAS address: no file with address 0",
         {"file=p.csv"},
         R"([{"opcode": "0x010E0201", "status": 3}])",
         25,
         "PDEventLog GetEventLog failed",
         nullptr},
        {"nothing of the last day on a new file",
         {"lastoneday", "file=p.csv"},
         "[]",
         0,
         "PDEventLog Events",
         "5001d4b0c1e2f300\n"
         "SeqNum,EventTime,Vendor,Model,SerialNo,Capacity,GB/"
         "TB,NumBadMedia,Region0,Err0,Region1,Err1,Region2,"
         "Err2,Region3,Err3,Region4,Err4,Region5,Err5,Region6,Err6,Region7,Err7,Region8,Err8,Region9,Err9,"
         "Region10,Err10,Region11,Err11,Region12,Err12,Region13,Err13,Region14,Err14,Region15,Err15,Device "
         "ID,"
         "Enclosure ID,Slot Number\n"
         "There are no Drive Media errors logged. \n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Kelvane k;
        Json world = Json::parse(eventsWorld());
        // Replaces the fault list of the shared world, so a case runs with its own faults and no
        // others.
        world["faults"] = Json::parse(c.faults);
        k.writeWorld(world.dump());
        std::vector<std::string> args = {"/c0", "show", "pdfailevents"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        simtest::RunResult r = k(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.row), std::string::npos) << r.out;
        // A null file means that none may exist: a refused export must not leave even an empty one
        // behind, since the next run would take it for a file to continue.
        if (c.file)
            EXPECT_EQ(simtest::readFile(k.path("p.csv")), c.file);
        else
            EXPECT_FALSE(support::exists(k.path("p.csv")));
    }
    // What an existing file must hold: the address and header lines among its first six.
    const std::string header = "SeqNum,EventTime,Vendor,Model,SerialNo,Capacity,GB/"
                               "TB,NumBadMedia,Region0,Err0,Region1,Err1,Region2,Err2,"
                               "Region3,Err3,Region4,Err4,Region5,Err5,Region6,Err6,Region7,Err7,Region8,"
                               "Err8,Region9,Err9,Region10,Err10,"
                               "Region11,Err11,Region12,Err12,Region13,Err13,Region14,Err14,Region15,Err15,"
                               "Device ID,Enclosure ID,Slot "
                               "Number\n";
    // The order of address and header decides the answer. In the first case the address is the
    // eighth line, too late to be found; in the second both lines are present but swapped, and
    // that is reported as a different address.
    struct FileCase {
        const char* name;
        std::string before;
        const char* row;
    } files[] = {
        {"seven other lines", "a1\nb22\nc33\nd44\ne55\nf66\ng77\n5001d4b0c1e2f300\n", "File read Error"},
        {"the header before the address", header + "5001d4b0c1e2f300\n",
         "SasAddress present in the file is different"},
        {"an address but no header", "5001d4b0c1e2f300\n", "GetEventLog failed"},
        {"another controller's address", "5001d4b0c1e30a00\n" + header,
         "SasAddress present in the file is different"},
    };
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.name);
        Kelvane k;
        k.writeWorld(eventsWorld());
        ASSERT_TRUE(simtest::writeFile(k.path("p.csv"), f.before));
        simtest::RunResult r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
        EXPECT_EQ(r.exitCode, 25);
        EXPECT_NE(r.out.find(f.row), std::string::npos) << r.out;
        // The text is compared whole, because the file may belong to someone else: a refusal has
        // to leave it as it was, byte for byte.
        EXPECT_EQ(simtest::readFile(k.path("p.csv")), f.before) << "nothing written";
    }
    Kelvane unopened;
    unopened.writeWorld(eventsWorld());
    // The folder is not created on the way. The reply carries the system's reason for the failed
    // open, next to the path as it was typed.
    simtest::RunResult nowhere = unopened({"/c0", "show", "pdfailevents", "file=no/such/folder/p.csv"});
    EXPECT_EQ(nowhere.exitCode, 25);
    EXPECT_NE(nowhere.out.find("PDEventLog File read Error"), std::string::npos) << nowhere.out;
    EXPECT_NE(nowhere.out.find("Description = The file no/such/folder/p.csv is not written: No such file or "
                               "directory\n"),
              std::string::npos)
        << nowhere.out;

    // The file the empty run left is continued by the next run.
    Kelvane k;
    k.writeWorld(eventsWorld());
    // This first run leaves the address, the header and a sentence saying that there are no
    // errors. The next run must accept that sentence as part of a valid file.
    ASSERT_EQ(k({"/c0", "show", "pdfailevents", "lastoneday", "file=p.csv"}).exitCode, 0);
    simtest::RunResult r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST(EventsRun, OemExportNamesTheBayNumber) {
    Kelvane k;
    k.writeWorld(simtest::readFile(e2e::e2eSourcePath("worlds/events-oem.json")));
    simtest::RunResult r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> rows = lines(simtest::readFile(k.path("p.csv")));
    ASSERT_EQ(rows.size(), 3u);
    // The tail is 33 characters long: 10 for "Device ID,", 13 for "Enclosure ID," and 10 for "Bay
    // Number". Changing the expected text means changing the number with it.
    EXPECT_EQ(rows[1].substr(rows[1].size() - 33), "Device ID,Enclosure ID,Bay Number");
    // This sequence number has its top bit set, so it also shows that the export writes numbers as
    // unsigned hex.
    EXPECT_EQ(rows[2].substr(0, 11), "0x80000005,");
    // The next run finds the OEM header and continues the file.
    r = k({"/c0", "show", "pdfailevents", "file=p.csv"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(lines(simtest::readFile(k.path("p.csv"))).size(), 3u);
}

TEST(EventsRun, ListingIntoAFileWritesTheCountFirst) {
    support::ZoneGuard utc("UTC");
    Kelvane k;
    k.writeWorld(eventsWorld());
    simtest::RunResult r = k({"/c0", "show", "events", "type=sincereboot", "filter=critical", "file=ev.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The console must stay free of events, otherwise the listing would have been written twice.
    EXPECT_EQ(r.out.find("seqNum"), std::string::npos) << "the events went into the file";
    // The media-error summary has no file form.
    EXPECT_EQ(simtest::readFile(k.path("ev.txt")),
              "\nAdapter: 0 - Number of Events : 10\n\n"
              "\n\nseqNum: 0x00000069\n"
              "Time: Fri Mar 14 11:06:40 2025\n\n"
              "Code: 0x0000021f\nClass: 2\nLocale: 0x02\n"
              "Event Description: PD 09(e0xfc/s1) VK1200S12E 1 bad media "
              "events\n"
              "Event Data:\n===========\nNone\n");
}

} // namespace
