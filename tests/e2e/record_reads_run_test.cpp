// Each firmware record is read once per run: tools/journal-reads over the
// journal of real runs on the default world, and the tool on a small journal.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

// Eight copies of the default world's first controller, each with 64 drives
// numbered 16 to 79: the drives its two arrays name (8 to 12) are gone, so
// the arrays hold five missing members.
void writeMissingMemberWorld(Kelvane& k) {
    unlink(k.worldPath().c_str());
    ASSERT_EQ(k({"/c0", "show"}).exitCode, 0); // writes the default world out
    nlohmann::ordered_json world = k.worldJson();
    nlohmann::ordered_json controller = world["controllers"][0];
    const nlohmann::ordered_json own = controller["drives"];
    nlohmann::ordered_json drives = nlohmann::ordered_json::array();
    for (int n = 0; n < 64; ++n) {
        nlohmann::ordered_json d = own[n % own.size()];
        d["deviceId"] = 16 + n;
        d["slot"] = n;
        d["serial"] = "B" + std::to_string(10000 + n);
        d["sasAddress"] = "0x5001D4B100" + std::to_string(100000 + 4 * n);
        d["wwn"] = "0x5001D4B200" + std::to_string(100000 + 4 * n);
        const std::string state = d.value("state", "");
        if (state == "online" || state == "rebuild" || state == "hotSpare")
            d["state"] = "unconfiguredGood";
        d.erase("progress");
        drives.push_back(d);
    }
    controller["drives"] = drives;
    for (auto& e : controller["enclosures"])
        e["slots"] = 64;
    world["controllers"] = nlohmann::ordered_json::array();
    for (int i = 0; i < 8; ++i) {
        controller["id"] = i;
        world["controllers"].push_back(controller);
    }
    k.writeWorld(world.dump());
    k.clearJournal();
}

TEST(RecordReads, AMissingArrayMemberIsNeverAskedFor) {
    Kelvane k;
    writeMissingMemberWorld(k);
    auto r = k({"/call/eall/sall", "show", "all", "J"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::ordered_json reply = nlohmann::ordered_json::parse(r.out);
    ASSERT_EQ(reply["Controllers"].size(), 8u);
    for (const auto& c : reply["Controllers"]) {
        EXPECT_EQ(c["Command Status"]["Status"], "Success");
        size_t tables = 0;
        for (auto it = c["Response Data"].begin(); it != c["Response Data"].end(); ++it)
            tables += it.key().rfind("Drive /c", 0) == 0 && it.value().is_array();
        EXPECT_EQ(tables, 64u);
    }
    auto report = journalReads(k);
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_EQ(figure(report.out, "repeated"), 0) << report.out.substr(0, 2000);
    for (auto& line : k.dcmds("0x02020000"))
        EXPECT_NE(line["mbox"][0], 0xFFFF) << line.dump();

    // The drive groups still show the members as missing.
    auto groups = k({"/c0/dall", "show", "J"});
    ASSERT_EQ(groups.exitCode, 0) << groups.err;
    size_t missing = 0;
    for (size_t at = groups.out.find("\"Msng\""); at != std::string::npos;
         at = groups.out.find("\"Msng\"", at + 1))
        ++missing;
    EXPECT_EQ(missing, 5u) << groups.out;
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
