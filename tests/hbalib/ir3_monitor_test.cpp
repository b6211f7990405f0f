// IR3 drive connections and the enclosure fault monitor: the controller PHY
// a drive is reached through (directly or behind expanders), walked once per
// rebuild of the device cache; the firmware revisions kept per drive; and the
// monitor's poll, which raises the enclosures' events and checks the drives'
// revisions.
#include <gtest/gtest.h>

#include <fstream>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

// Adapter PHY 0 straight to the unconfigured disk (handle 13), PHY 1 unused,
// PHYs 2 and 3 a wide port to the expander (handle 9, 12 PHYs) with disks 10
// and 11 and the enclosure processor; disk 12 behind a second expander
// (handle 15) on the first one's PHY 10.
Json connectedAdapter() {
    Json a = ir3test::irAdapter();
    a["phys"] = Json::parse(R"([{"port": 0, "attachedHandle": 13}, {"port": 1},
                                {"port": 2, "attachedHandle": 9, "attachedPhy": 0},
                                {"port": 2, "attachedHandle": 9, "attachedPhy": 1}])");
    Json& devices = a["devices"];
    devices[0]["phys"] = 12;
    for (Json& device : devices) {
        int handle = device["handle"];
        const int parent[] = {9, 9, 15, 0, 9}, phy[] = {4, 5, 2, 0, 8};
        if (handle >= 10 && handle <= 14 && handle != 13) {
            device["parentHandle"] = parent[handle - 10];
            device["phy"] = phy[handle - 10];
        }
    }
    devices.push_back({{"handle", 15},
                       {"interface", "expander"},
                       {"sasAddress", "0x5001D4B0C2A5F3FF"},
                       {"parentHandle", 9},
                       {"phy", 10},
                       {"phys", 4},
                       {"links", Json::array({{{"phy", 0}, {"handle", 9}, {"attachedPhy", 10}}})}});
    return a;
}

size_t smpRequests(const Ir3World& w) {
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("request", "").rfind("40 ", 0) == 0;
    return n;
}

TEST(Ir3ConnectedPorts, ThePhyADriveIsReachedThrough) {
    Ir3World w(Json::array({connectedAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        const char* name;
        uint16_t devId;
        uint8_t bitmap;
    };
    const Case cases[] = {
        {"member behind the expander", 0, 0x04},
        {"member behind the expander", 1, 0x04},
        {"hot spare behind two expanders", 2, 0x04},
        {"unconfigured disk on PHY 0", 3, 0x01},
        {"enclosure processor", 4, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer info = w.driveInfo(c.devId);
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(166), c.bitmap);
    }
    // A device the topology does not hold leaves the byte.
    uint8_t bitmap = 0xAA;
    EXPECT_EQ(GetConnectedPortBitmap(kCtrl, 9, &bitmap), 0x0Cu);
    EXPECT_EQ(bitmap, 0xAA);
    EXPECT_EQ(GetConnectedPortBitmap(kCtrl + 7, 0, &bitmap), QV_ERR_INVALID_CTRL);
}

// The drive information of every drive walks the expanders once, not once
// per drive; a rebuild of the device cache walks them again.
TEST(Ir3ConnectedPorts, TheTopologyIsWalkedOncePerCacheRebuild) {
    Ir3World w(Json::array({connectedAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    ASSERT_EQ(w.run(QV_CTRL_CMD_TYPE, 6, kCtrl, 8192).status, 0u);
    size_t walk = smpRequests(w);
    ASSERT_GT(walk, 0u);

    w.clearJournal();
    for (uint16_t devId = 0; devId < 5; ++devId)
        ASSERT_EQ(w.driveInfo(devId).status, 0u);
    EXPECT_EQ(smpRequests(w), walk) << "one walk for five drives";

    ASSERT_EQ(UpdateCtrlCache(GetCtrl(kCtrl)), 0u);
    w.clearJournal();
    ASSERT_EQ(w.driveInfo(3).u8(166), 0x01);
    ASSERT_EQ(w.driveInfo(0).u8(166), 0x04);
    EXPECT_EQ(smpRequests(w), walk) << "walked anew after the rebuild, once";
}

} // namespace
