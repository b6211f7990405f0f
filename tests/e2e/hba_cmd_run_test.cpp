// Commands on host bus adapters (restart, drive locate), through the binary
// against the default world with the simulated management library beside it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

void installManagement(Kelvane& k) {
    ASSERT_TRUE(simtest::writeFile(k.dir() + "/libvmkmgmt.so", simtest::readFile(VMKMGMT_LIBRARY), 0755));
}

Json controllers(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers"))
        return Json::array();
    return doc["Controllers"];
}

// Today's libraries do not serve the reset: the failure is reported once, by
// the reset step, with the library status and no detail table; the command
// result is the status (0x800E: 14).
TEST(HbaCmdRun, AFailedResetIsReportedOnceWithoutDetail) {
    for (const char* ctrl : {"/c2", "/c3"}) {
        SCOPED_TRACE(ctrl);
        Kelvane k;
        installManagement(k);
        auto r = k({ctrl, "restart", "J"});
        EXPECT_EQ(r.exitCode, 14) << r.err;
        Json list = controllers(r);
        ASSERT_EQ(list.size(), 1u) << r.out;
        const Json& status = list[0]["Command Status"];
        EXPECT_EQ(status["Status"], "Failure");
        EXPECT_EQ(status["Description"], "Reset Controller failed\n");
        EXPECT_FALSE(list[0].contains("Detailed Status")) << r.out;
        EXPECT_FALSE(list[0].contains("Response Data")) << r.out;
    }
}

// /call on a mixed system: the RAID controllers get the RAID restart, the
// adapters the adapter's, under the same command code.
TEST(HbaCmdRun, RestartOnAllControllersReachesBothKinds) {
    Kelvane k;
    installManagement(k);
    auto r = k({"/call", "restart", "J"});
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 4u) << r.out;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(list[i]["Command Status"]["Description"],
                  "Adapter Restart in progress wait for few moments");
    for (int i = 2; i < 4; ++i)
        EXPECT_EQ(list[i]["Command Status"]["Description"], "Reset Controller failed\n");
}

// The drive operations of codes 19 and 20 reach the locate processors on an
// adapter: without the locate keyword they are refused; with it the drive
// selection is expanded first, and an adapter whose library cannot list its
// enclosures yet has no drive to locate. No locate request is sent.
TEST(HbaCmdRun, DriveOperationsOnAnAdapter) {
    struct Case {
        std::vector<std::string> args;
        const char* description;
    };
    const Case cases[] = {
        {{"/c2/e2/s0", "start", "rebuild", "J"}, "Unsupported command"},
        {{"/c3/e2/s0", "start", "rebuild", "J"}, "Unsupported command"},
        {{"/c2/eall/sall", "start", "locate", "J"}, "No drive found!"},
        {{"/c2/eall/sall", "stop", "locate", "J"}, "No drive found!"},
        {{"/c3/e2/s1", "stop", "locate", "J"}, "No drive found!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
        Kelvane k;
        installManagement(k);
        k({"show", "ctrlcount"});
        k.clearJournal();
        auto r = k(c.args);
        EXPECT_EQ(r.exitCode, 255) << r.err;
        Json list = controllers(r);
        ASSERT_EQ(list.size(), 1u) << r.out;
        EXPECT_EQ(list[0]["Command Status"]["Status"], "Failure");
        EXPECT_EQ(list[0]["Command Status"]["Description"], c.description);
        for (const Json& line : k.journal())
            EXPECT_NE(line.value("function", ""), "0x0000001D") << line.dump();
    }
}

// The basic members of the adapter come from the world whatever the later
// sections (configuration pages, drive table) answer.
TEST(HbaCmdRun, ControllerShowGivesTheAdaptersBasicMembers) {
    Kelvane k;
    installManagement(k);
    auto r = k({"/c2", "show", "J"});
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 1u) << r.out;
    const Json& data = list[0]["Response Data"];
    EXPECT_EQ(data.value("Product Name", ""), "VEK HB-9608i") << r.out;
    EXPECT_EQ(data.value("Serial Number", ""), "SP92713456");
    EXPECT_EQ(data.value("SAS Address", ""), " 5001d4b0c2a5f100");
    EXPECT_EQ(data.value("PCI Address", ""), "00:5e:00:00");
    EXPECT_EQ(data.value("Firmware Product ID", ""), "0x2221");
}

} // namespace
