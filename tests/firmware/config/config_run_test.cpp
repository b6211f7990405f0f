// The configuration layer over the simulated library: a refresh of the RAID
// manager, the two-step configuration read, a failed or inconsistent read,
// both array forms, enclosure lists and spin-up. The harness runs as its own
// process in a private folder with the world file and the journal.
#include <algorithm>
#include <array>
#include <cstring>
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
    // The default world's drive 15 is unconfigured-bad (it needs attention in
    // the displays); the add tests want it free.
    static void freeDrive15(Json& controller) {
        for (Json& drive : controller["drives"]) {
            if (drive["deviceId"] == 15)
                drive["state"] = "unconfiguredGood";
        }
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

TEST_F(ConfigRun, FirstReadShortOfTheRecordIsAFailedRead) {
    // The firmware delivers only 100 bytes of a record whose size field says
    // more to the 872-byte first read: a failed read, as when the read fails.
    for (const char* fault : {R"({"opcode": "0x04010000", "call": 1, "shortData": 100})",
                              R"({"opcode": "0x04010000", "call": 1, "status": 254})"}) {
        ws.writeWorld(defaultWorldWith([](Json&) {}));
        Json world = Json::parse(ws.world());
        world["faults"] = Json::array({Json::parse(fault)});
        ws.writeWorld(world.dump());
        simtest::RunResult r = harness({"refresh", "0"});
        EXPECT_EQ(r.out, "refresh 254\n") << fault;
    }
}

TEST_F(ConfigRun, EnclosureListsInBothForms) {
    std::string standard = "encl 0 count 1\nencl id=252 slots=12 pd=11 kind=2 type=0\n";
    simtest::RunResult r = harness({"encl", "0", "0"});
    EXPECT_EQ(r.out, standard);
    // The extended form carries the type code; an entry whose length runs past
    // the list ends the walk without an overrun.
    r = harness({"--ext-encl", "encl", "0", "0"});
    EXPECT_EQ(r.out, "encl 0 count 1\nencl id=252 slots=12 pd=11 kind=2 type=2\n");
    ws.writeWorld(defaultWorldWith([](Json& c) {
        c["enclosures"].push_back(Json::parse(R"({"id": 253, "deviceId": 25, "slots": 4, "extLength": 20})"));
        c["enclosures"].push_back(Json::parse(R"({"id": 254, "deviceId": 26, "slots": 4})"));
    }));
    r = harness({"--ext-encl", "encl", "0", "0"});
    EXPECT_EQ(r.out, "encl 0 count 1\nencl id=252 slots=12 pd=11 kind=2 type=2\n");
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

// ---- Configuration changes through the simulated firmware ----

namespace {

std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

template <class T> void put(std::vector<uint8_t>& bytes, size_t at, T value) {
    memcpy(bytes.data() + at, &value, sizeof(T));
}

} // namespace

TEST_F(ConfigRun, BuilderAddsARaid1OfTwoDrivesAndTheWorldKeepsIt) {
    // Drives 14 and 15 are free; the smaller has 937703088 sectors, so its
    // coerced size is 937699328 blocks. 1,000,000 blocks of RAID 1 put
    // 1,000,000 blocks on each drive, cut to the 64 KiB stripe (999936).
    ws.writeWorld(defaultWorldWith(freeDrive15));
    simtest::RunResult r = harness({"addvd", "0", "1", "1000000", "14", "15"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "addvd 0 target 2\n");
    auto adds = calls("0x04020000");
    ASSERT_EQ(adds.size(), 1u);
    std::vector<uint8_t> expected(32 + 288 + 256, 0);
    put<uint32_t>(expected, 0, 576);
    put<uint16_t>(expected, 4, 1);
    put<uint16_t>(expected, 6, 288);
    put<uint16_t>(expected, 8, 1);
    put<uint16_t>(expected, 10, 256);
    put<uint16_t>(expected, 14, 40);
    put<uint64_t>(expected, 32, 937699328); // array: the smallest drive
    expected[32 + 8] = 2;                   // two drives
    put<uint16_t>(expected, 32 + 10, 2);    // after the arrays 0 and 1
    put<uint16_t>(expected, 32 + 32, 14);   // {device id, sequence number, online}
    put<uint16_t>(expected, 32 + 36, 24);
    put<uint16_t>(expected, 32 + 40, 15);
    put<uint16_t>(expected, 32 + 44, 24);
    size_t ld = 32 + 288;
    expected[ld + 0] = 2;     // target id
    expected[ld + 20] = 0x05; // write back, read ahead, direct IO
    expected[ld + 23] = 0x05;
    expected[ld + 32] = 1; // RAID 1
    expected[ld + 35] = 7; // stripe
    expected[ld + 36] = 2; // drives per span
    expected[ld + 37] = 1; // span depth
    expected[ld + 38] = 3; // optimal
    put<uint64_t>(expected, ld + 64 + 8, 999936);
    put<uint16_t>(expected, ld + 64 + 16, 2);
    EXPECT_EQ(adds[0]["length"], 576);
    std::string sent = adds[0]["in"].get<std::string>();
    sent.erase(std::remove(sent.begin(), sent.end(), ' '), sent.end());
    EXPECT_EQ(sent, hexOf(expected));

    // The next run sees the new virtual drive, on its own array.
    Json world = Json::parse(ws.world());
    Json& cfg = world["controllers"][0]["config"];
    ASSERT_EQ(cfg["virtualDrives"].size(), 3u);
    EXPECT_EQ(cfg["virtualDrives"][2]["raidLevel"], 1);
    EXPECT_EQ(cfg["virtualDrives"][2]["sizeBlocks"], 999936);
    EXPECT_EQ(cfg["arrays"][2]["drives"], Json::parse("[14, 15]"));
    EXPECT_EQ(world["controllers"][0]["drives"][6]["state"], "online");
    r = harness({"refresh", "0"});
    EXPECT_NE(r.out.find("vd 2 name= prl=1 state=3 spans=1 size=999936\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("array 2 drives 2\n"), std::string::npos) << r.out;
}

TEST_F(ConfigRun, FirmwareRefusalsOfAnAddLeaveTheWorldAlone) {
    // RAID 5 needs three drives; a drive of another array is not free; an
    // unknown device id does not exist.
    struct Case {
        std::vector<std::string> steps;
        std::string out;
    } cases[] = {
        {{"addvd", "0", "5", "1000000", "14", "15"}, "addvd 30 target 2\n"},
        {{"addvd", "0", "0", "1000000", "13", "14"}, "addvd 50 target 2\n"}, // 13 is the hot spare
        {{"addvd", "0", "1", "4000000000", "14", "15"}, "addvd 13 target 2\n"},
    };
    ws.writeWorld(defaultWorldWith(freeDrive15));
    Json before = Json::parse(ws.world())["controllers"][0]["config"];
    for (const Case& c : cases) {
        simtest::RunResult r = harness(c.steps);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.steps[2];
        EXPECT_EQ(Json::parse(ws.world())["controllers"][0]["config"], before) << c.steps[2];
    }
}

namespace {

// A 512-byte block with the MBR signature and the given partition entries
// {boot flag, type, first sector, sectors}.
std::vector<uint8_t> mbr(const std::vector<std::array<uint32_t, 4>>& entries) {
    std::vector<uint8_t> block(512, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        block[446 + 16 * i] = static_cast<uint8_t>(entries[i][0]);
        block[446 + 16 * i + 4] = static_cast<uint8_t>(entries[i][1]);
        put<uint32_t>(block, 446 + 16 * i + 8, entries[i][2]);
        put<uint32_t>(block, 446 + 16 * i + 12, entries[i][3]);
    }
    block[510] = 0x55;
    block[511] = 0xAA;
    return block;
}

std::vector<uint8_t> gptHeader(uint64_t entryStart, uint32_t entries) {
    std::vector<uint8_t> block(512, 0);
    memcpy(block.data(), "EFI PART", 8);
    put<uint64_t>(block, 72, entryStart);
    put<uint32_t>(block, 80, entries);
    return block;
}

const uint8_t kEfiSystem[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
const uint8_t kLinuxData[16] = {0xAF, 0x3D, 0xC6, 0x0F, 0x83, 0x84, 0x72, 0x47,
                                0x8E, 0x79, 0x3D, 0x69, 0xD8, 0x47, 0x7D, 0xE4};

std::vector<uint8_t>
gptEntries(const std::vector<std::pair<const uint8_t*, std::array<uint64_t, 2>>>& entries) {
    std::vector<uint8_t> block(512, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        memcpy(block.data() + 128 * i, entries[i].first, 16);
        put<uint64_t>(block, 128 * i + 32, entries[i].second[0]);
        put<uint64_t>(block, 128 * i + 40, entries[i].second[1]);
    }
    return block;
}

} // namespace

TEST_F(ConfigRun, PartitionScanOfBlockStoreImages) {
    Json protective = {{"lba", 0}, {"hex", hexOf(mbr({{0, 0xEE, 1, 0xFFFFFFFF}}))}};
    struct Case {
        const char* name;
        Json blocks;
        const char* out;
        size_t maxReads; // READ(10) commands of one scan
    } cases[] = {
        {"blank disk", Json::array(), "parts boot 0 user 0 os 0\n", 1},
        {"MBR, active partition",
         Json::array({{{"lba", 0}, {"hex", hexOf(mbr({{0x80, 0x83, 2048, 409600}}))}}}),
         "parts boot 1 user 1 os 1\n", 1},
        {"MBR entry beyond the drive",
         Json::array({{{"lba", 0}, {"hex", hexOf(mbr({{0x80, 0x83, 3000000000u, 10}}))}}}),
         "parts boot 0 user 0 os 0\n", 1},
        {"GPT with an EFI system and a data partition",
         Json::array(
             {protective,
              {{"lba", 1}, {"hex", hexOf(gptHeader(2, 4))}},
              {{"lba", 2},
               {"hex", hexOf(gptEntries({{kEfiSystem, {34, 2081}}, {kLinuxData, {2082, 400000}}}))}}}),
         "parts boot 1 user 1 os 1\n", 3},
        // A guest-written table: 2^32-1 entries is capped at 4,096 (one 512 KiB area).
        {"GPT with an oversized entry count",
         Json::array({protective, {{"lba", 1}, {"hex", hexOf(gptHeader(2, 0xFFFFFFFF))}}}),
         "parts boot 0 user 0 os 0\n", 2 + 1024},
        // An entry area that starts beyond the drive is not read at all.
        {"GPT entry area beyond the drive",
         Json::array({protective, {{"lba", 1}, {"hex", hexOf(gptHeader(0xFFFFFFF0ull, 128))}}}),
         "parts boot 0 user 0 os 0\n", 2},
    };
    for (const Case& c : cases) {
        ws.writeWorld(
            defaultWorldWith([&](Json& ctrl) { ctrl["config"]["virtualDrives"][0]["blocks"] = c.blocks; }));
        simtest::RunResult r = harness({"parts", "0", "0"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.name;
        size_t reads = 0;
        for (auto& line : ws.journal()) {
            if (line.contains("cdb") && line["cdb"].get<std::string>().rfind("28", 0) == 0)
                ++reads;
        }
        // Three scans (boot, user, OS answers).
        EXPECT_LE(reads, 3 * c.maxReads) << c.name;
        EXPECT_GE(reads, 3u) << c.name;
    }
}

TEST_F(ConfigRun, ForeignScanPreviewAndImport) {
    ws.writeWorld(defaultWorldWith([](Json& ctrl) {
        ctrl["drives"][6]["foreign"] = true;
        ctrl["drives"][7]["foreign"] = true;
        ctrl["config"]["foreign"] = Json::parse(R"([{
            "arrays": [{"ref": 0, "drives": [14, 15]}],
            "virtualDrives": [{"targetId": 0, "name": "moved", "raidLevel": 1, "arrays": [0],
                               "sizeBlocks": 1000000, "stripe": 7}],
            "spares": []}])");
    }));
    simtest::RunResult r = harness({"foreign", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // As read, the configuration keeps its own numbers; the preview shows it
    // as it would be after import, after the controller's own.
    EXPECT_EQ(r.out, "foreign count 1 status 0\n"
                     "read 0\n"
                     "read foreign 1 vds 1 arrays 1\n"
                     "read vd 0 prl 1\n"
                     "read array 0 drives 2\n"
                     "preview 0\n"
                     "preview foreign 1 vds 1 arrays 1\n"
                     "preview vd 2 prl 1\n"
                     "preview array 2 drives 2\n");
    // Index 255 (all) in byte 0; byte 1 is the opcode's mailbox default.
    EXPECT_EQ(calls("0x04060200")[0]["mbox"][0], 0x1FF);
    EXPECT_EQ(calls("0x04060300").size(), 2u);

    r = harness({"import", "0", "0", "foreign", "0", "refresh", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("import 0\nforeign count 0 status 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("groups 3 arrays 3 vds 3 spares 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("vd 2 name=moved prl=1 state=3 spans=1 size=1000000\n"), std::string::npos) << r.out;
    Json world = Json::parse(ws.world());
    EXPECT_EQ(world["controllers"][0]["drives"][6]["state"], "online");
    EXPECT_FALSE(world["controllers"][0]["drives"][6].contains("foreign"));
}
