// The RAID pre-checks through the real binary, now that the firmware data layers
// answer: the configuration is read (header, then the whole record) and every
// drive's record, the adapter is made, and only then does the command's
// processor run. A configuration read that fails ends the command with its
// status before any processor runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

using e2e::Kelvane;

namespace {

std::vector<std::string> opcodes(Kelvane& k) {
    std::vector<std::string> out;
    for (auto& line : k.journal("QV_DCMD_PASSTHRU"))
        out.push_back(line.value("opcode", ""));
    return out;
}

int count(const std::vector<std::string>& list, const std::string& value) {
    int n = 0;
    for (const std::string& item : list)
        n += item == value;
    return n;
}

TEST(PreChecksRun, DefaultWorldIsRefreshedBeforeTheProcessorRuns) {
    Kelvane k;
    // No world file: the built-in default world is made on first use.
    unlink(k.worldPath().c_str());
    auto r = k({"/c0", "delete", "nvram", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The processor of the command is reached (it is not built yet).
    EXPECT_NE(r.out.find("\"Description\" : \"Un-supported command\""), std::string::npos) << r.out;
    std::vector<std::string> sent = opcodes(k);
    EXPECT_EQ(count(sent, "0x04010000"), 2) << "configuration: header, then the whole record";
    // The record of each of the eleven drives behind the enclosure, and the
    // enclosure device's own (for its partner).
    EXPECT_EQ(count(sent, "0x02020000"), 12);
    auto config = k.journal("QV_DCMD_PASSTHRU");
    std::vector<long> lengths;
    for (auto& line : config)
        if (line.value("opcode", "") == "0x04010000")
            lengths.push_back(line.value("length", 0L));
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_LT(lengths[0], lengths[1]);
}

TEST(PreChecksRun, AFailedConfigurationReadEndsTheCommandWithItsStatus) {
    Kelvane k;
    k.writeWorld(R"({"format": 1, "controllers": [{"id": 0}],
                     "faults": [{"opcode": "0x04010000", "status": 3}]})");
    auto r = k({"/c0", "show"});
    // No processor ran, so nothing claims the controller has no virtual drives.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out.find("Un-supported command"), std::string::npos) << r.out;
    // The controller's one reply says why (config_read_failure_run_test.cpp has the whole text).
    auto j = k({"/c0", "show", "J"});
    EXPECT_EQ(j.exitCode, 3);
    EXPECT_NE(j.out.find("\"Description\" : \"invalid arguments \""), std::string::npos) << j.out;
}

} // namespace
