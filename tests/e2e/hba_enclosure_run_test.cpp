// The enclosure services of both HBA libraries in a run of the binary
// against the default world: discovery reads the backplanes' SES
// configuration and first status, and a settings file that turns the IT
// library's enclosure polling on still lets the run end cleanly.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void prepare(Kelvane& k) {
    ASSERT_TRUE(simtest::writeFile(k.dir() + "/libvmkmgmt.so", simtest::readFile(VMKMGMT_LIBRARY), 0755));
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

TEST(HbaEnclosureRun, WithEnclosurePollingOnTheRunStillEndsAtOnce) {
    Kelvane plain;
    prepare(plain);
    auto plainStarted = std::chrono::steady_clock::now();
    std::string expected = plain({"show"}).out;
    auto plainTook = std::chrono::steady_clock::now() - plainStarted;

    Kelvane k;
    prepare(k);
    ASSERT_TRUE(simtest::writeFile(k.dir() + "/vureridorore.ini", "ENCLOSUREPOLLING=300\n", 0644));
    auto started = std::chrono::steady_clock::now();
    auto r = k({"show"});
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(sesReads(k).size(), 2u) << "no poll within the run";
    // The monitor sees its stop within a slice of its sleep, not after 3 s:
    // measured against the same run without polling, so a loaded machine
    // slows both alike.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took - plainTook).count(), 2500);
}

} // namespace
