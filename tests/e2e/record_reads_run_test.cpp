// Each firmware record is read once per run: tools/journal-reads over the
// journal of real runs on the default world, and the tool on a small journal.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;

// tools/journal-reads over the workspace's journal.
simtest::RunResult journalReads(Kelvane& k) {
    return k.run(JOURNAL_READS_TOOL, {k.journalPath()}, true);
}

// The value of a "NAME N" line of the tool's report; -1 when missing.
long figure(const std::string& report, const std::string& name) {
    size_t at = report.find(name + " ");
    if (at != 0 && at != std::string::npos)
        at = report.find("\n" + name + " ");
    if (at == std::string::npos)
        return -1;
    return std::stol(report.substr(report.find(' ', at + 1) + 1));
}

TEST(RecordReads, AllControllersShowAllReadsNoHeldRecordAgain) {
    Kelvane k;
    unlink(k.worldPath().c_str()); // the built-in default world
    auto r = k({"/call", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto report = journalReads(k);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_GT(figure(report.out, "reads"), 0) << report.out;
    EXPECT_EQ(figure(report.out, "held"), 0) << report.out;
    // What is read again are only reads that failed (a controller without an
    // energy pack answers 34): no successful read is repeated.
    size_t at = 0;
    while ((at = report.out.find("\nrepeat ", at)) != std::string::npos) {
        size_t end = report.out.find('\n', at + 1);
        std::string line = report.out.substr(at + 1, end - at - 1);
        EXPECT_EQ(line.find(" 0", line.find("statuses")), std::string::npos) << line;
        at = end;
    }
    // Each RAID controller's information is read once: by the busy check.
    int infoReads = 0;
    for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
        infoReads += line["opcode"] == "0x01010000";
    EXPECT_EQ(infoReads, 2);
}

TEST(RecordReads, ConfigurationIsReadAnewAfterEachChange) {
    Kelvane k;
    unlink(k.worldPath().c_str());
    auto r = k({"/c0", "add", "vd", "each", "r0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Every add is followed by a read of the configuration header before the
    // next add: the run's copy went with the change.
    int adds = 0, headerReadsSinceAdd = 0;
    for (auto& line : k.journal("QV_DCMD_PASSTHRU")) {
        if (line["opcode"] == "0x04020000") {
            if (adds) {
                EXPECT_EQ(headerReadsSinceAdd, 1) << "add " << adds;
            }
            ++adds;
            headerReadsSinceAdd = 0;
        } else if (line["opcode"] == "0x04010000" && line["length"] == 872) {
            ++headerReadsSinceAdd;
        }
    }
    EXPECT_GT(adds, 1);
    auto report = journalReads(k);
    EXPECT_EQ(figure(report.out, "held"), 0) << report.out;
}

TEST(RecordReads, TheToolCountsRepeatsAndWhatAChangeAllows) {
    Kelvane k;
    std::string journal = "{\"seq\":1,\"name\":\"QV_INIT_LIB\",\"ctrl\":0,\"status\":0}\n";
    auto dcmd = [&](int ctrl, const char* opcode, const char* mbox, int dir, int length, int status) {
        journal += "{\"name\":\"QV_DCMD_PASSTHRU\",\"ctrl\":" + std::to_string(ctrl) + ",\"opcode\":\"" +
                   opcode + "\",\"mbox\":[" + mbox + "],\"dir\":" + std::to_string(dir) +
                   ",\"length\":" + std::to_string(length) + ",\"status\":" + std::to_string(status) + "}\n";
    };
    dcmd(0, "0x01010000", "1,0,0", 2, 2384, 0);
    dcmd(0, "0x01010000", "1,0,0", 2, 2384, 0); // held
    dcmd(1, "0x01010000", "1,0,0", 2, 2384, 0); // another controller
    dcmd(0, "0x04010000", "1,0,0", 2, 872, 0);
    dcmd(0, "0x04010000", "1,0,0", 2, 1160, 0); // another length
    dcmd(0, "0x05010000", "0,0,0", 2, 64, 34);
    dcmd(0, "0x05010000", "0,0,0", 2, 64, 34); // repeated, but nothing was held
    dcmd(0, "0x04020000", "1,0,0", 1, 576, 0); // a change
    dcmd(0, "0x04010000", "1,0,0", 2, 872, 0); // repeated, not held
    dcmd(0, "0x04010000", "1,0,0", 2, 872, 0); // held
    support::writeFile(k.journalPath(), journal);
    auto report = journalReads(k);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(report.out, "reads 9\nrepeated 4\nheld 2\n"
                          "repeat 0x01010000 ctrl 0 mbox 1,0,0 length 2384 reads 2 held 1 statuses 0 0\n"
                          "repeat 0x04010000 ctrl 0 mbox 1,0,0 length 872 reads 3 held 1 statuses 0 0 0\n"
                          "repeat 0x05010000 ctrl 0 mbox 0,0,0 length 64 reads 2 held 0 statuses 34 34\n");
    EXPECT_NE(k.run(JOURNAL_READS_TOOL, {k.path("missing.jsonl")}, true).exitCode, 0);
}

} // namespace
