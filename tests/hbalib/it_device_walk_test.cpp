// The IT device cache's walks over SAS and PCIe device pages end on a page
// whose handle does not move them on (0xFFFF, the same handle again, a
// smaller one): the devices found before it stay, that page is not used and
// the rebuild goes on with its next step.
#include <gtest/gtest.h>

#include <vector>

#include "tests/hbalib/HbaTestWorld.h"
#include "tests/hbalib/WalkHandles.h"

using hbatest::HbaWorld;
using hbatest::Json;
using walktest::HandleFault;
using walktest::kPcieDevicePages;
using walktest::kSasDevicePages;
using walktest::WalkHandles;
using walktest::WalkPages;

namespace {

// The small adapter with a second NVMe drive (handle 16): SAS device pages
// 9 (the expander), 10, 11, 14; PCIe device pages 15, 16.
Json twoNvmeAdapter() {
    Json adapter = hbatest::smallAdapter();
    Json second = adapter["devices"][4];
    second["handle"] = 16;
    second["slot"] = 5;
    second["sasAddress"] = "0x5001D4B2E0000043";
    second["serial"] = "QN32B0419022";
    adapter["devices"].push_back(second);
    return adapter;
}

std::vector<uint16_t> cachedHandles() {
    const CQvITPDInfo& cache = gQVSystemIT.ctrls[0].pdInfo;
    std::vector<uint16_t> handles;
    for (uint32_t i = 0; i < cache.m_count && i < QV_MAX_PD_ENTRIES; ++i)
        handles.push_back(cache.m_pdInfo[i].DeviceHandle);
    return handles;
}

struct Case {
    const char* name;
    WalkPages pages;
    HandleFault fault;
    std::vector<uint16_t> cached;
    uint32_t rewrites; // each walk asks after a handle once
};

} // namespace

TEST(ItDeviceWalk, APageWhoseHandleDoesNotMoveOnEndsTheWalkWithWhatItFound) {
    const Case cases[] = {
        {"no page rewritten", kSasDevicePages, {0x1234, 0xFFFF}, {10, 11, 14, 15, 16}, 0},
        {"SAS: 0xFFFF after the first disk", kSasDevicePages, {10, 0xFFFF}, {10, 15, 16}, 1},
        {"SAS: the same handle again", kSasDevicePages, {10, 10}, {10, 15, 16}, 1},
        {"SAS: a smaller handle", kSasDevicePages, {11, 5}, {10, 11, 15, 16}, 1},
        {"SAS: the first page 0xFFFF", kSasDevicePages, {0xFFFF, 0xFFFF}, {15, 16}, 1},
        {"PCIe: 0xFFFF after the first drive", kPcieDevicePages, {15, 0xFFFF}, {10, 11, 14, 15}, 1},
        {"PCIe: the same handle again", kPcieDevicePages, {15, 15}, {10, 11, 14, 15}, 1},
        {"PCIe: a smaller handle", kPcieDevicePages, {15, 3}, {10, 11, 14, 15}, 1},
        {"PCIe: the first page 0xFFFF", kPcieDevicePages, {0xFFFF, 0xFFFF}, {10, 11, 14}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HbaWorld w;
        w.writeWorld(Json::array({twoNvmeAdapter()}));
        WalkHandles reader(w, c.pages, c.fault);
        w.discover();
        EXPECT_EQ(reader.rewrites(), c.rewrites);
        EXPECT_EQ(cachedHandles(), c.cached);
    }
}
