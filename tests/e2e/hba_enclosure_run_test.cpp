// The enclosure services of both HBA libraries in a run of the binary
// against the default world: discovery reads the backplanes' SES
// configuration and first status, and a settings file that turns the IT
// library's enclosure polling on still lets the run end cleanly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void prepare(Kelvane& k) {
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
    k({"show", "ctrlcount"}); // creates the default world
    k.clearJournal();
}

// The SES requests to the backplane's enclosure processor (handle 14) of an
// adapter (0 the IT adapter, 1 the IR adapter), and whether each came before
// the library's exit.
struct SesRead {
    std::string cdb;
    bool beforeExit;
};
std::vector<SesRead> sesReads(const Kelvane& k, int adapter = 0) {
    std::vector<SesRead> out;
    bool exited = false;
    for (const Json& line : k.journal()) {
        exited = exited || line.value("name", "") == "QV_EXIT_LIB";
        std::string cdb = line.value("cdb", "");
        if (line.value("lib", "") == "hba" && line.value("adapter", -1) == adapter &&
            line.value("handle", -1) == 14 && cdb.rfind("1c", 0) == 0)
            out.push_back({cdb, !exited});
    }
    return out;
}

TEST(HbaEnclosureRun, DiscoveryReadsTheBackplanesConfigurationAndStatus) {
    Kelvane k;
    prepare(k);
    auto r = k({"show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<SesRead> reads = sesReads(k);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].cdb, "1c 01 01 07 f0 00") << "the configuration page";
    EXPECT_EQ(reads[1].cdb, "1c 01 02 08 00 00") << "the first status of the enclosure";
    EXPECT_TRUE(reads[0].beforeExit && reads[1].beforeExit);
    // The IR adapter's discovery records its enclosure's first status too,
    // read with the IR3 library's 4096 bytes.
    std::vector<SesRead> ir = sesReads(k, 1);
    ASSERT_EQ(ir.size(), 2u);
    EXPECT_EQ(ir[0].cdb, "1c 01 01 07 f0 00");
    EXPECT_EQ(ir[1].cdb, "1c 01 02 10 00 00");
}

// The monitor runs and stops with the run: the output is the run's without
// polling, no poll comes within the run and nothing reaches the adapter
// after the library's exit. (That the monitor sees its stop within a slice
// of its sleep is held on the library's own clock, ItEnclosureMonitor in
// tests/hbalib/hba_enclosure_test.cpp.)
TEST(HbaEnclosureRun, WithEnclosurePollingOnTheRunStillEndsAtOnce) {
    Kelvane plain;
    prepare(plain);
    std::string expected = plain({"show"}).out;

    Kelvane k;
    prepare(k);
    ASSERT_TRUE(simtest::writeFile(k.dir() + "/vureridorore.ini", "ENCLOSUREPOLLING=300\n", 0644));
    auto r = k({"show"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    std::vector<SesRead> reads = sesReads(k);
    ASSERT_EQ(reads.size(), 2u) << "no poll within the run";
    EXPECT_TRUE(reads[0].beforeExit && reads[1].beforeExit);
    bool exited = false;
    size_t afterExit = 0;
    for (const Json& line : k.journal()) {
        if (exited && line.value("lib", "") == "hba" && line.value("adapter", -1) == 0)
            ++afterExit;
        exited = exited || line.value("name", "") == "QV_EXIT_LIB";
    }
    EXPECT_TRUE(exited);
    EXPECT_EQ(afterExit, 0u) << "nothing reaches the IT adapter after the exit";
}

} // namespace
