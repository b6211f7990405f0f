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
    ASSERT_TRUE(k.linkLibrary(VMKMGMT_LIBRARY, "libvmkmgmt.so"));
}

Json controllers(const simtest::RunResult& r) {
    Json doc = Json::parse(r.out, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Controllers"))
        return Json::array();
    return doc["Controllers"];
}

size_t journalCount(Kelvane& k, const char* member, const char* value) {
    size_t n = 0;
    for (const Json& line : k.journal())
        n += line.value("lib", "") == "hba" && line.value(member, "") == value ? 1 : 0;
    return n;
}

// The restart resets the adapter once and reports it in the detail table; a
// reset the adapter refuses is reported once, by the reset step, without one.
TEST(HbaCmdRun, RestartResetsTheAdapterOnceOrReportsTheFailure) {
    Kelvane k;
    installManagement(k);
    k({"show", "ctrlcount"});
    k.clearJournal();
    auto r = k({"/c2", "restart", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 1u) << r.out;
    const Json& status = list[0]["Command Status"];
    EXPECT_EQ(status["Status"], "Success");
    EXPECT_EQ(status["Description"], "Reset Controller successful");
    EXPECT_EQ(status["Detailed Status"],
              Json::parse(R"([{"Ctrl":2,"Property":"Adapter Restart","Value":0}])"));
    EXPECT_EQ(journalCount(k, "name", "RESET"), 1u);

    Json world = Json::parse(k.world());
    world["adapters"][0]["faults"] = Json::parse(R"([{"callback": "RESET", "status": "EIO"}])");
    k.writeWorld(world.dump(2));
    auto failed = k({"/c2", "restart", "J"});
    EXPECT_EQ(failed.exitCode, 255) << failed.err;
    list = controllers(failed);
    ASSERT_EQ(list.size(), 1u) << failed.out;
    EXPECT_EQ(list[0]["Command Status"]["Status"], "Failure");
    EXPECT_EQ(list[0]["Command Status"]["Description"], "Reset Controller failed\n");
    EXPECT_FALSE(list[0]["Command Status"].contains("Detailed Status")) << failed.out;
    EXPECT_FALSE(list[0].contains("Response Data")) << failed.out;
}

// /call on a mixed system: the RAID controllers get the RAID restart, the IT
// adapter the adapter's, under the same command code.
TEST(HbaCmdRun, RestartOnAllControllersReachesBothKinds) {
    Kelvane k;
    installManagement(k);
    auto r = k({"/call", "restart", "J"});
    Json list = controllers(r);
    ASSERT_EQ(list.size(), 4u) << r.out;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(list[i]["Command Status"]["Description"],
                  "Adapter Restart in progress wait for few moments");
    EXPECT_EQ(list[2]["Command Status"]["Description"], "Reset Controller successful");
}

// Locate on every drive of the adapter: one slot-status write per disk with
// the identify bit set, and the stop clears it; drive operations other than
// locate are refused on an adapter.
TEST(HbaCmdRun, LocateWritesEachDisksSlotStatus) {
    const uint32_t identify = 0x00020000;
    const struct {
        const char* verb;
        const char* description;
        bool set;
    } cases[] = {{"start", "Start Drive Locate Succeeded", true},
                 {"stop", "Stop Drive Locate Succeeded", false}};
    Kelvane k;
    installManagement(k);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verb);
        k({"show", "ctrlcount"});
        k.clearJournal();
        auto r = k({"/c2/eall/sall", c.verb, "locate", "J"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json list = controllers(r);
        ASSERT_EQ(list.size(), 1u) << r.out;
        EXPECT_EQ(list[0]["Command Status"]["Status"], "Success");
        EXPECT_EQ(list[0]["Command Status"]["Description"], c.description);
        size_t writes = 0;
        for (const Json& line : k.journal()) {
            if (line.value("lib", "") != "hba" || line.value("function", "") != "0x00000018" ||
                line.value("action", -1) != 0)
                continue;
            ++writes;
            uint32_t slotStatus =
                static_cast<uint32_t>(std::stoul(line.value("slotStatus", "0"), nullptr, 16));
            EXPECT_EQ((slotStatus & identify) != 0, c.set) << line.dump();
        }
        EXPECT_EQ(writes, 3u) << "one write per disk, none for the enclosure processor";
    }
    for (const char* ctrl : {"/c2/e2/s0", "/c3/e2/s0"}) {
        auto r = k({ctrl, "start", "rebuild", "J"});
        EXPECT_EQ(r.exitCode, 255) << ctrl;
        Json list = controllers(r);
        ASSERT_EQ(list.size(), 1u) << r.out;
        EXPECT_EQ(list[0]["Command Status"]["Description"], "Unsupported command") << ctrl;
    }
}

// The adapter's basic members come from the world, then its drive table in
// (enclosure, slot) order and the requested boot drive.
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
    EXPECT_EQ(list[0]["Command Status"]["Status"], "Success");
    EXPECT_EQ(data.value("Physical Drives", 0), 4);
    std::vector<std::string> places;
    for (const Json& row : data["PD LIST"])
        places.push_back(row.value("EID:Slt", ""));
    EXPECT_EQ(places, (std::vector<std::string>{"3:0", "3:1", "3:2", " :4"})) << "by enclosure and slot";
    EXPECT_EQ(data["PD LIST"][0].size(), 12u) << data["PD LIST"][0].dump();
    EXPECT_EQ(data.value("Requested Boot Drive", ""), "Not Set");
}

} // namespace
