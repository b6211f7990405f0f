// The IR3 library's get-next-handle walks end on a page whose handle does not
// move them on (0xFFFF, the same handle again, a smaller one): the device
// cache's walk over SAS device pages keeps the devices found before it, and
// the volume walk of a drive's volume membership answers as when no further
// volume follows.
#include <gtest/gtest.h>

#include <vector>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "tests/hbalib/Ir3TestWorld.h"
#include "tests/hbalib/WalkHandles.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;
using walktest::HandleFault;
using walktest::kSasDevicePages;
using walktest::kVolumePages;
using walktest::WalkHandles;

std::vector<uint16_t> cachedHandles() {
    const CQvIRPDInfo& cache = GetCtrl(kCtrl)->pdInfo;
    std::vector<uint16_t> handles;
    for (uint32_t i = 0; i < cache.m_count && i < QV_MAX_PD_ENTRIES; ++i)
        handles.push_back(cache.m_pdInfo[i].DeviceHandle);
    return handles;
}

} // namespace

TEST(Ir3DeviceWalk, APageWhoseHandleDoesNotMoveOnEndsTheWalkWithWhatItFound) {
    struct Case {
        const char* name;
        HandleFault fault;
        std::vector<uint16_t> cached;
    } cases[] = {
        {"no page rewritten", {0x1234, 0xFFFF}, {10, 11, 12, 13, 14}},
        {"0xFFFF after two disks", {11, 0xFFFF}, {10, 11}},
        {"the same handle again", {11, 11}, {10, 11}},
        {"a smaller handle", {12, 9}, {10, 11, 12}},
        {"the first page 0xFFFF", {0xFFFF, 0xFFFF}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({ir3test::irAdapter()}));
        WalkHandles reader(w, kSasDevicePages, c.fault);
        ASSERT_EQ(w.init(), 1u);
        EXPECT_LT(reader.rewrites(), WalkHandles::kLimit);
        EXPECT_EQ(cachedHandles(), c.cached);
    }
}

TEST(Ir3DeviceWalk, TheVolumeWalkEndsOnAVolumeHandleThatDoesNotMoveOn) {
    // Volume 319 on disks 10 and 11, volume 320 on disks 12 and 13.
    Json volumes = Json::parse(R"([
        {"handle": 319, "name": "First", "state": 5, "type": 2, "statusFlags": "0x1", "maxLba": 999423,
         "blockSize": 512, "members": [0, 1]},
        {"handle": 320, "name": "Second", "state": 5, "type": 2, "statusFlags": "0x1", "maxLba": 999423,
         "blockSize": 512, "members": [2, 3]}])");
    const uint32_t kNoFurtherVolume = 0x4022;
    struct Case {
        const char* name;
        HandleFault fault;
        uint32_t firstStatus, secondStatus; // of the membership of disks 10 and 12
        std::vector<uint16_t> cached;
    } cases[] = {
        {"no page rewritten", {0x1234, 0xFFFF}, 0, 0, {10, 11, 12, 13, 14}},
        {"0xFFFF after the first volume", {319, 0xFFFF}, 0, kNoFurtherVolume, {10, 11, 14}},
        {"the same handle again", {319, 319}, 0, kNoFurtherVolume, {10, 11, 14}},
        {"a smaller handle", {319, 300}, 0, kNoFurtherVolume, {10, 11, 14}},
        {"the first page 0xFFFF", {0xFFFF, 0xFFFF}, kNoFurtherVolume, kNoFurtherVolume, {14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({ir3test::volumeAdapter(4, volumes)}));
        ASSERT_EQ(w.init(), 1u);
        WalkHandles reader(w, kVolumePages, c.fault);
        QV_PD_VOLUME_INFO first, second;
        EXPECT_EQ(GetPDVolumeInfo(kCtrl, 10, &first), c.firstStatus);
        EXPECT_EQ(GetPDVolumeInfo(kCtrl, 12, &second), c.secondStatus);
        EXPECT_LT(reader.rewrites(), WalkHandles::kLimit);
        EXPECT_EQ(first.volumeKind != 0, c.firstStatus == 0);
        EXPECT_EQ(second.volumeKind != 0, c.secondStatus == 0);
        if (c.secondStatus != 0) {
            EXPECT_EQ(second.volumeTargetId, 0xFFFF) << "what was not found stays unset";
        }
        // A rebuild of the cache goes on past the membership it could not find.
        EXPECT_EQ(UpdateCtrlCache(GetCtrl(kCtrl)), 0u);
        // A rebuild goes on past the members whose volume it did not find (a
        // member is not reached by its own target id, so it is not cached).
        EXPECT_EQ(UpdateCtrlCache(GetCtrl(kCtrl)), 0u);
        EXPECT_EQ(cachedHandles(), c.cached);
    }
}
