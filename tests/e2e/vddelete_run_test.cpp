// Deleting virtual drives and clearing the configuration through the binary:
// the drive made by add vd goes again, a drive with a partition table stays
// unless forced, and delete config refuses the same without force.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/e2e/KelvaneRun.h"

namespace {

using e2e::Kelvane;
using Json = nlohmann::ordered_json;

const char kLdDelete[] = "0x03090000";
const char kConfigClear[] = "0x04030000";

// An MBR with one partition from block 2048, 512 bytes as hex.
std::string mbrHex() {
    // The partition table starts at byte 446 and its first entry has the type at offset 4, the
    // first block at 8 and the block count at 12, both little-endian. A value in the second byte
    // therefore counts 256 times: 0x08 gives 2048 and 0x10 gives 4096. The last two bytes are the
    // signature that marks the sector as an MBR.
    std::vector<unsigned> bytes(512, 0);
    bytes[446 + 4] = 0x83;
    bytes[446 + 8 + 1] = 0x08;  // first block 2048
    bytes[446 + 12 + 1] = 0x10; // 4096 blocks
    bytes[510] = 0x55;
    bytes[511] = 0xAA;
    std::string text;
    char hex[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        snprintf(hex, sizeof(hex), "%02x", bytes[i]);
        // The space goes before every byte but the first, so the text has no leading or trailing
        // blank.
        text += (i ? " " : "") + std::string(hex);
    }
    return text;
}

// The default world; with a partition table on virtual drive 0 when asked.
void writeWorld(Kelvane& k, bool partitioned) {
    // This run leaves the default world that is then read, changed and written back.
    k({"show", "ctrlcount"});
    Json world = k.worldJson();
    if (partitioned)
        world["controllers"][0]["config"]["virtualDrives"][0]["blocks"] =
            Json::array({{{"lba", 0}, {"hex", mbrHex()}}});
    k.writeWorld(world.dump());
}

size_t count(Kelvane& k, const char* opcode) {
    // Counts within the latest run only, which is why a refusal can show 0 and the forced run
    // after it 1.
    size_t n = 0;
    for (auto& line : k.journal())
        if (line.value("opcode", "") == opcode)
            ++n;
    return n;
}

size_t vdCount(Kelvane& k) {
    const Json world = k.worldJson();
    return world["controllers"][0]["config"]["virtualDrives"].size();
}

Json status(const simtest::RunResult& r) {
    Json j = Json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    // An unreadable output has already failed the test above; the null value lets the caller's
    // lookups go on without an exception.
    return j.is_discarded() ? Json() : j["Controllers"][0]["Command Status"];
}

TEST(DeleteVdRun, DriveWithoutPartitionTableIsDeleted) {
    Kelvane k;
    writeWorld(k, false);
    // The default world has virtual drives 0 and 1, so one remains afterwards.
    auto r = k({"/c0/v1", "del", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(status(r)["Description"], "Delete VD succeeded");
    EXPECT_FALSE(status(r).contains("Detailed Status"));
    EXPECT_EQ(count(k, kLdDelete), 1u);
    EXPECT_EQ(vdCount(k), 1u);
}

TEST(DeleteVdRun, PartitionTableNeedsForce) {
    Kelvane k;
    writeWorld(k, true);
    auto refused = k({"/c0/v0", "del", "J"});
    EXPECT_EQ(refused.exitCode, 255) << refused.out;
    // The writers print a negative code as 255.
    Json st = status(refused);
    EXPECT_EQ(st["Description"], "Delete VD failed");
    EXPECT_EQ(st["Detailed Status"].dump(), R"([{"VD":0,"ErrCd":255,"Status":"VD has OS/FS, use force"}])");
    // The partition check comes before the delete command, so a refusal sends nothing to the
    // firmware and both drives stay.
    EXPECT_EQ(count(k, kLdDelete), 0u);
    EXPECT_EQ(vdCount(k), 2u);

    // Same drive and same partition table; only the force word differs.
    auto forced = k({"/c0/v0", "del", "force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_NE(forced.out.find("Description = Delete VD succeeded\n"), std::string::npos) << forced.out;
    EXPECT_EQ(count(k, kLdDelete), 1u);
    EXPECT_EQ(vdCount(k), 1u);
}

TEST(DeleteVdRun, ListWithRepeatsAndAllSkipNothingTwice) {
    Kelvane k;
    writeWorld(k, false);
    // The list names drive 1 twice, yet one delete is sent and the run succeeds. A second attempt
    // would meet a drive that is already gone.
    auto r = k({"/c0/v1,1", "del"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(count(k, kLdDelete), 1u);
    auto missing = k({"/c0/v7", "del"});
    EXPECT_EQ(missing.exitCode, 255);
    EXPECT_NE(missing.out.find("Description = Some of the specified VDs do not exist\n"), std::string::npos)
        << missing.out;
    // Only drive 0 is left by now, and the missing drive 7 did not disturb it.
    auto all = k({"/c0/vall", "del"});
    EXPECT_EQ(all.exitCode, 0) << all.out;
    EXPECT_EQ(vdCount(k), 0u);
}

TEST(DeleteVdRun, DeleteConfigRefusesPartitionTableWithoutForce) {
    Kelvane k;
    writeWorld(k, true);
    // Only one of the two virtual drives has a partition table, and that is enough to refuse
    // clearing the whole configuration.
    auto refused = k({"/c0", "delete", "config"});
    EXPECT_EQ(refused.exitCode, 255) << refused.out;
    EXPECT_NE(refused.out.find("Description = VD has OS/FS, use force\n"), std::string::npos) << refused.out;
    EXPECT_EQ(count(k, kConfigClear), 0u);
    EXPECT_EQ(vdCount(k), 2u);

    auto forced = k({"/c0", "delete", "config", "force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.out;
    EXPECT_NE(forced.out.find("Description = Configuration cleared successfully\n"), std::string::npos);
    // One clear command removes both virtual drives; they are not deleted one by one.
    EXPECT_EQ(count(k, kConfigClear), 1u);
    EXPECT_EQ(vdCount(k), 0u);
}

// The counterpart of the test above: with no partition table on either drive, the same command
// passes without force.
TEST(DeleteVdRun, DeleteConfigWithoutPartitionTablesNeedsNoForce) {
    Kelvane k;
    writeWorld(k, false);
    auto r = k({"/c0", "delete", "config"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(count(k, kConfigClear), 1u);
    EXPECT_EQ(vdCount(k), 0u);
}

} // namespace
