// The configuration layer over the simulated library: a refresh of the RAID
// manager, the two-step configuration read, a failed or inconsistent read,
// both array forms, enclosure lists and spin-up. The harness runs as its own
// process in a private folder with the world file and the journal.
#include <gtest/gtest.h>
#include <string>

#include "tests/sim/SimWorkspace.h"

namespace {

using Json = nlohmann::ordered_json;

class ConfigRun : public ::testing::Test {
protected:
    simtest::RunResult harness(const std::vector<std::string>& steps) {
        return ws.run(CONFIG_HARNESS, steps);
    }
    // The DCMD journal lines of one opcode.
    std::vector<Json> calls(const std::string& opcode) {
        std::vector<Json> out;
        for (auto& line : ws.journal("QV_DCMD_PASSTHRU")) {
            if (line.value("opcode", "") == opcode)
                out.push_back(line);
        }
        return out;
    }
    // The default world with its first controller's members changed.
    std::string defaultWorldWith(const std::function<void(Json&)>& change) {
        simtest::RunResult made = harness({});
        EXPECT_EQ(made.exitCode, 0) << made.err;
        Json world = Json::parse(ws.world());
        change(world["controllers"][0]);
        return world.dump();
    }
    simtest::SimWorkspace ws;
};

TEST_F(ConfigRun, DefaultWorldRefreshFindsTwoVirtualDrivesAndTheSpare) {
    simtest::RunResult r = harness({"refresh", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "refresh 0\n"
                     "groups 2 arrays 2 vds 2 spares 1\n"
                     "vd 0 name=system prl=1 state=3 spans=1 size=2343174144\n"
                     "vd 1 name=data prl=5 state=2 spans=1 size=15625879552\n"
                     "array 0 drives 2\n"
                     "array 1 drives 3\n"
                     "spare 13\n");
    // The configuration is read in two steps: the header with the default
    // length, then the whole record.
    auto reads = calls("0x04010000");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0]["length"], 872);
    EXPECT_EQ(reads[1]["length"], 32 + 2 * 288 + 2 * 256 + 40);
}

TEST_F(ConfigRun, ExtendedArraysRoundTrip) {
    ws.writeWorld(defaultWorldWith([](Json& c) { c["config"]["extendedArrays"] = true; }));
    simtest::RunResult r = harness({"--ext-arrays", "cfg", "0", "refresh", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("cfg 0 size 1672 arrays 2 x 544 lds 2 spares 1 held 1672 lastRead 0\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("groups 2 arrays 2 vds 2 spares 1\n"), std::string::npos) << r.out;
    // Arrays of the 544-byte form are present, with their references and drives.
    EXPECT_NE(r.out.find("array 0 drives 2\narray 1 drives 3\n"), std::string::npos) << r.out;
}

TEST_F(ConfigRun, FailedConfigurationReadFailsTheRefresh) {
    // Not an empty controller: the refresh reports the read's status.
    ws.writeWorld(defaultWorldWith([](Json&) {}));
    Json world = Json::parse(ws.world());
    world["faults"] = Json::parse(R"([{"opcode": "0x04010000", "status": 3}])");
    ws.writeWorld(world.dump());
    simtest::RunResult r = harness({"refresh", "0", "cfg", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "refresh 3\ncfg 0 size 0 arrays 0 x 0 lds 0 spares 0 held 32 lastRead 3\n");
}

TEST_F(ConfigRun, FailedSecondReadAndInconsistentHeadersAreRefused) {
    struct Case {
        const char* what;
        const char* faults;
        const char* header;
        const char* expect;
    } cases[] = {
        {"second read fails", R"([{"opcode": "0x04010000", "call": 2, "status": 4}])", nullptr,
         "refresh 4\n"},
        // The second read delivers less than the header promised: the record
        // changed under us, which the counts of the second header show.
        {"LD count beyond the record", "[]", R"({"logDrvCount": 9})", "refresh -1\n"},
        {"unknown array size", "[]", R"({"arraySize": 100})", "refresh -1\n"},
        {"size field below the counts", "[]", R"({"size": 200})", "refresh -1\n"},
    };
    for (const Case& c : cases) {
        ws.writeWorld(defaultWorldWith([&](Json& ctrl) {
            if (c.header)
                ctrl["config"]["headerOverride"] = Json::parse(c.header);
        }));
        Json world = Json::parse(ws.world());
        world["faults"] = Json::parse(c.faults);
        ws.writeWorld(world.dump());
        simtest::RunResult r = harness({"refresh", "0"});
        EXPECT_EQ(r.out, c.expect) << c.what;
    }
}

TEST_F(ConfigRun, ShortFirstBufferStillGetsTheWholeHeader) {
    // The firmware delivers only 100 bytes to the first read: the header is
    // whole, the second read brings the rest.
    ws.writeWorld(defaultWorldWith([](Json&) {}));
    Json world = Json::parse(ws.world());
    world["faults"] = Json::parse(R"([{"opcode": "0x04010000", "call": 1, "shortData": 100}])");
    ws.writeWorld(world.dump());
    simtest::RunResult r = harness({"refresh", "0"});
    EXPECT_NE(r.out.find("groups 2 arrays 2 vds 2 spares 1\n"), std::string::npos) << r.out;
}

TEST_F(ConfigRun, EnclosureListsInBothForms) {
    std::string standard = "encl 0 count 1\nencl id=24 slots=8 pd=8 kind=2 type=0\n";
    simtest::RunResult r = harness({"encl", "0", "0"});
    EXPECT_EQ(r.out, standard);
    // The extended form carries the type code; an entry whose length runs past
    // the list ends the walk without an overrun.
    r = harness({"--ext-encl", "encl", "0", "0"});
    EXPECT_EQ(r.out, "encl 0 count 1\nencl id=24 slots=8 pd=8 kind=2 type=2\n");
    ws.writeWorld(defaultWorldWith([](Json& c) {
        c["enclosures"].push_back(Json::parse(R"({"id": 253, "deviceId": 25, "slots": 4, "extLength": 20})"));
        c["enclosures"].push_back(Json::parse(R"({"id": 254, "deviceId": 26, "slots": 4})"));
    }));
    r = harness({"--ext-encl", "encl", "0", "0"});
    EXPECT_EQ(r.out, "encl 0 count 1\nencl id=24 slots=8 pd=8 kind=2 type=2\n");
}

TEST_F(ConfigRun, SpinUpSendsSixteenBitIdsAndRetriesWhileBusy) {
    ws.writeWorld(defaultWorldWith([](Json& c) {
        c["spinUp"] = Json::parse(R"({"busy": 1})");
        c["drives"][0]["deviceId"] = 300;
        c["config"]["arrays"][0]["drives"][0] = 300;
    }));
    simtest::RunResult r = harness({"spinup", "0", "300", "9", "spinup", "0", "300", "9", "spinup", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "spinup 85 count 0\nspinup 0 count 2\nspinup 0 count 0\n");
    auto sent = calls("0x020D0200");
    ASSERT_EQ(sent.size(), 2u); // count 0 sends nothing
    EXPECT_EQ(sent[0]["length"], 14);
    Json world = Json::parse(ws.world());
    EXPECT_EQ(world["controllers"][0]["drives"][0]["powerState"], "active");
    EXPECT_EQ(world["controllers"][0]["drives"][1]["powerState"], "active");
    EXPECT_EQ(world["controllers"][0]["spinUp"]["busy"], 0);
}

} // namespace
