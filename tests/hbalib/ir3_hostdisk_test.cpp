// IR3 logical drives as host devices through the library entry: a volume is
// the host device whose first identification descriptor is the NAA 6
// identifier ending in the volume's WWID; unmatched volumes answer 0x801C
// after one retry; the adapter rescan after configuration changes retries
// every 3 seconds of the port's virtual clock.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/hbalib/DriverRun.h"
#include "tests/hbalib/Ir3OpsWorld.h"

namespace {

using ir3ops::OpsWorld;
using ir3test::Answer;
using ir3test::Json;
using ir3test::kCtrl;

const uint32_t kOsDriveInfo = 10804;
// The WWID of the test volume as RAID volume page 1 holds it (bytes 01..08).
const char* const kWwid = "0x0807060504030201";
const char* const kVolumeVpd = "00 83 00 14 01 03 00 10 60 0d 4b 00 00 00 00 00 01 02 03 04 05 06 07 08";

Json device(const std::string& uid, const std::string& vpd, uint32_t target) {
    return {{"uid", uid},
            {"adapter", "vmhba3"},
            {"vpd83", vpd},
            {"paths", Json::array({{{"name", "vmhba3:C0:T" + std::to_string(target) + ":L0"},
                                    {"channel", 0},
                                    {"target", target},
                                    {"lun", 0}}})}};
}

Json volumeAdapter() {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"][0]["wwid"] = kWwid;
    return adapter;
}

Answer osDrives(OpsWorld& w, uint32_t size = kOsDriveInfo) {
    return w.run(QV_CTRL_CMD_TYPE, 12, kCtrl, size);
}

TEST(Ir3HostDisk, VolumesMatchTheirHostDevices) {
    struct Case {
        const char* name;
        std::string uid;
        std::string id; // the reported identifier field, NUL included when shorter than 16
    };
    const Case cases[] = {
        {"36 characters: the last 16, no NUL", "naa.600d4b00000000000102030405060708",
         std::string("0102030405060708", 16)},
        {"10 characters: whole", "vol-tenchr", std::string("vol-tenchr\0", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json devices =
            Json::array({device("naa.5000c500a1b2d301", "00 83 00 0c 01 03 00 08 50 00 c5 00 a1 b2 d3 01", 1),
                         device(c.uid, kVolumeVpd, 2)});
        OpsWorld w(ir3ops::worldOf(volumeAdapter(), 0, devices));
        ASSERT_EQ(w.init(), 1u);
        Answer a = osDrives(w);
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u32(0), 1u);
        EXPECT_EQ(a.u32(4), 0u);  // target id of the volume
        EXPECT_EQ(a.u32(8), 1u);  // second active device of the adapter
        EXPECT_EQ(a.u32(12), 0u); // channel
        EXPECT_EQ(a.u32(16), 2u); // target
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a.data[20]), c.id.size()), c.id);
    }
}

TEST(Ir3HostDisk, UnmatchedVolumesAnswerTheCountAfterOneRetry) {
    struct Case {
        const char* name;
        Json devices;
    };
    const Case cases[] = {
        {"not visible yet", Json::array()},
        // A T10 vendor descriptor first: a later NAA descriptor does not count.
        {"first descriptor of another type",
         Json::array(
             {device("naa.600d4b00000000000102030405060708",
                     "00 83 00 20 01 01 00 08 56 45 4b 20 20 20 20 20 01 03 00 10 60 0d 4b 00 00 00 00 00 01 "
                     "02 03 04 05 06 07 08",
                     2)})},
        {"an identifier that names a path", Json::array({device("../naa.600d4b0000000000", kVolumeVpd, 2)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpsWorld w(ir3ops::worldOf(volumeAdapter(), 0, c.devices));
        ASSERT_EQ(w.init(), 1u);
        uint64_t slept = w.port.sleptMs;
        Answer a = osDrives(w);
        EXPECT_EQ(a.status, 0x801Cu);
        EXPECT_EQ(a.u32(0), 0u);
        EXPECT_EQ(w.port.sleptMs - slept, 1000u);
    }
}

TEST(Ir3HostDisk, NoVolumesAndBadRecords) {
    OpsWorld w(ir3ops::worldOf(ir3ops::emptyAdapter()));
    ASSERT_EQ(w.init(), 1u);
    Answer a = osDrives(w);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.u32(0), 0u);
    EXPECT_EQ(osDrives(w, kOsDriveInfo - 1).status, 0x800Cu);
}

TEST(Ir3HostDisk, RescanRetriesEveryThreeSeconds) {
    struct Case {
        uint32_t failures;
        uint64_t sleptMs;
        size_t attempts;
    };
    const Case cases[] = {{0, 3000, 1}, {2, 9000, 3}, {30, 60000, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        OpsWorld w(ir3ops::worldOf(ir3test::irAdapter(), c.failures));
        ASSERT_EQ(w.init(), 1u);
        uint64_t slept = w.port.sleptMs;
        w.clearJournal();
        // The configuration clearing answers its own status, whatever the rescan did.
        EXPECT_EQ(w.run(QV_CONFIG_CMD_TYPE, 2, kCtrl, 16).status, 0u);
        EXPECT_EQ(w.port.sleptMs - slept, c.sleptMs);
        std::vector<int> results = w.rescanResults();
        ASSERT_EQ(results.size(), c.attempts);
        EXPECT_EQ(results.back(), c.failures < 20 ? 0 : 1);
    }
}

// A rescan whose count the world cannot take fails, and its count is not
// held for a later write: the next rescan counts from the file's.
TEST(Ir3HostDisk, ARescanNotWrittenFails) {
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter()));
    ASSERT_EQ(w.init(), 1u);
    ASSERT_TRUE(w.port.storage.rescan);
    auto rescans = [&] { return w.readWorld()["host"]["storage"]["adapters"][0].value("rescans", 0); };
    // The world's temporary cannot be made: its name is a folder.
    const std::string blocker = w.worldPath + ".tmp." + std::to_string(getpid());
    ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
    EXPECT_EQ(w.port.storage.rescan("vmhba3"), 1u);
    EXPECT_EQ(rescans(), 0);
    ASSERT_EQ(rmdir(blocker.c_str()), 0);
    EXPECT_EQ(w.port.storage.rescan("vmhba3"), 0u);
    EXPECT_EQ(rescans(), 1);
}

// Through the test driver, as the tool sends it: a RAID 0 created over two
// drives of 1025 blocks, whose host rescan succeeds on the third try.
TEST(Ir3HostDisk, CreationAndRescanThroughTheDriver) {
    OpsWorld w(ir3ops::worldOf(ir3ops::emptyAdapter(), 2));
    ir3ops::Config config;
    config.arrays = {{0, 1}};
    config.lds = {ir3ops::Config::Ld()};
    std::vector<uint8_t> bytes = config.bytes();
    std::string hex;
    char piece[3];
    for (uint8_t b : bytes) {
        std::snprintf(piece, sizeof(piece), "%02x", b);
        hex += piece;
    }
    std::string create = "4,1,ctrl=0x04000000,size=" + std::to_string(bytes.size()) + ",in=0:" + hex;
    std::string out =
        hbatest::drive({"--ir3", "--world=" + w.worldPath, "0,0,size=260", "clock", create, "clock"});
    unsigned long long before = 0, after = 0;
    size_t first = out.find("clock ");
    size_t second = out.find("clock ", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    before = std::stoull(out.substr(first + 6));
    after = std::stoull(out.substr(second + 6));
    EXPECT_NE(out.find("4,1 -> 0x0000"), std::string::npos) << out;
    // Two 5-second waits of the creation and three rescans 3 seconds apart.
    EXPECT_EQ(after - before, 19000u);
    EXPECT_EQ(w.rescanResults(), std::vector<int>({1, 1, 0}));
    ASSERT_EQ(w.actionCodes(), std::vector<int>({2}));
    std::vector<uint8_t> data = ir3ops::written(w.actions()[0]);
    EXPECT_EQ(ir3ops::le(data, 16, 8), 2047u);
    EXPECT_EQ(ir3ops::le(data, 24, 4), 128u);
}

} // namespace
