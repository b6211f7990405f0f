// An unconfigured drive whose host disk holds a bootable partition may not
// become a hot spare: the drive map names its host device, whose partition
// table is read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "hbalib/port/HbaRequestCache.h"
#include "tests/hbalib/Ir3OpsWorld.h"

namespace {

using ir3ops::OpsWorld;
using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

const uint16_t kUnconfigured = 3; // device 3, handle 13

// The drive's VPD page 0x83 (96 bytes) as the host sees it: hex, read through
// the library's SCSI pass-through.
std::string vpd83(Ir3World& w, uint16_t devId) {
    std::vector<uint8_t> block(64 + 96, 0);
    block[0] = static_cast<uint8_t>(devId), block[1] = static_cast<uint8_t>(devId >> 8);
    block[4] = 2;
    block[11] = 6;
    block[12] = 0x12, block[13] = 1, block[14] = 0x83, block[16] = 96;
    block[60] = 96;
    Answer a = w.run(QV_PASSTHRU_CMD_TYPE, 0, kCtrl, static_cast<uint32_t>(block.size()), 0, 0, block.data(),
                     block.size());
    EXPECT_EQ(a.status, 0u);
    std::string hex;
    char byte[4];
    for (size_t i = 64; i < block.size(); ++i)
        std::snprintf(byte, sizeof(byte), "%02x ", a.data[i]), hex += byte;
    return hex;
}

TEST(Ir3Bootable, ADriveHoldingABootablePartitionIsNoHotSpareCandidate) {
    std::string page;
    {
        Ir3World probe(Json::array({ir3test::irAdapter()}));
        ASSERT_EQ(probe.init(), 1u);
        page = vpd83(probe, kUnconfigured);
    }
    struct Case {
        const char* name;
        Json disk;
        bool eligible;
    };
    const Case cases[] = {
        {"a bootable MBR slot",
         {{"mbr", Json::array({{{"slot", 0}, {"boot", true}, {"sectors", 4096}}})}},
         false},
        {"no bootable slot", {{"mbr", Json::array({{{"slot", 0}, {"sectors", 4096}}})}}, true},
        {"a disk that does not open", {{"mbr", Json::array()}, {"openFails", true}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json path = Json::array({{{"name", "vmhba3:C0:T5:L0"}, {"channel", 0}, {"target", 5}, {"lun", 0}}});
        Json device = {{"uid", "naa.5000c500a1b2d331"},
                       {"adapter", "vmhba3"},
                       {"node", "sdc"},
                       {"vpd83", page},
                       {"paths", path},
                       {"disk", c.disk}};
        OpsWorld w(ir3ops::worldOf(ir3test::irAdapter(), 0, Json::array({device})));
        w.port.openBlock = sim::hba::openHostBlock;
        w.port.readBlock = sim::hba::readHostBlock;
        w.port.closeBlock = sim::hba::closeHostBlock;
        w.port.inConsole = 0;
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.driveInfo(kUnconfigured);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ((info.u8(360) & 0x20) != 0, c.eligible);
    }
}

// The drive map is built once for all the drives' questions while the
// adapter's answers stand (each build reads every host device's VPD page
// 0x83), and anew once they are forgotten; the answers stay the same.
VmkuserStorage_GetVPD83_t gVpd83 = nullptr;
int gHostMappings = 0;
uint32_t countingVpd83(const char* uid, uint8_t* buffer, uint32_t size) {
    ++gHostMappings;
    return gVpd83(uid, buffer, size);
}

TEST(Ir3Bootable, TheDriveMapIsBuiltOnceWhileTheAdaptersAnswersStand) {
    std::string page;
    {
        Ir3World probe(Json::array({ir3test::irAdapter()}));
        ASSERT_EQ(probe.init(), 1u);
        page = vpd83(probe, kUnconfigured);
    }
    Json path = Json::array({{{"name", "vmhba3:C0:T5:L0"}, {"channel", 0}, {"target", 5}, {"lun", 0}}});
    Json device = {{"uid", "naa.5000c500a1b2d331"},
                   {"adapter", "vmhba3"},
                   {"node", "sdc"},
                   {"vpd83", page},
                   {"paths", path},
                   {"disk", {{"mbr", Json::array({{{"slot", 0}, {"sectors", 4096}}})}}}};
    OpsWorld w(ir3ops::worldOf(ir3test::irAdapter(), 0, Json::array({device})));
    w.port.openBlock = sim::hba::openHostBlock;
    w.port.readBlock = sim::hba::readHostBlock;
    w.port.closeBlock = sim::hba::closeHostBlock;
    w.port.inConsole = 0;
    gVpd83 = w.port.storage.vpd83;
    w.port.storage.vpd83 = &countingVpd83;
    ASSERT_EQ(w.init(), 1u);
    gHostMappings = 0;
    std::vector<uint8_t> first = w.driveInfo(kUnconfigured).data;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.driveInfo(kUnconfigured).data, first);
    EXPECT_EQ(gHostMappings, 1);
    HbaRequestCacheForget(HbaKindId::Ir3, kCtrl);
    EXPECT_EQ(w.driveInfo(kUnconfigured).data, first);
    EXPECT_EQ(gHostMappings, 2);
}

} // namespace
