// IR3 drive connections and the enclosure fault monitor: the controller PHY
// a drive is reached through (directly or behind expanders), walked once per
// rebuild of the device cache; the firmware revisions kept per drive; and the
// monitor's poll, which raises the enclosures' events and checks the drives'
// revisions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3EnclosureMonitor.h"
#include "hbalib/ir3/Ir3Events.h"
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

// The small adapter with a backplane whose enclosure processor describes the
// given SES elements, and every disk at firmware revision "K003".
Json monitoredAdapter(const Json& ses) {
    Json a = ir3test::irAdapter();
    for (Json& device : a["devices"]) {
        if (device["handle"] == 14)
            device["ses"] = ses;
        else if (device["interface"] == "SAS")
            device["firmware"] = "K003";
    }
    return a;
}

void editAdapter(const Ir3World& w, const std::function<void(Json&)>& edit) {
    std::ifstream in(w.worldPath);
    Json world = Json::parse(in);
    edit(world["adapters"][0]);
    hbaworld::writeWorldFile(w.worldPath, world.dump(2));
}

struct Raised {
    uint32_t code;
    uint32_t element; // enclosure events; the device id for a drive event
    std::string text;
    bool operator==(const Raised& o) const {
        return code == o.code && element == o.element && text == o.text;
    }
};
std::ostream& operator<<(std::ostream& out, const Raised& r) {
    return out << "{" << r.code << ", " << r.element << ", \"" << r.text << "\"}";
}

std::vector<Raised> raised() {
    std::vector<Raised> out;
    for (uint32_t i = 0; i < gQVEventCount[0] && i < QV_MAX_LIB_EVENTS; ++i) {
        const HX_EVT_DETAIL& r = gQVEvent[0][i];
        uint32_t element = r.argType == 23 ? r.args[4] | r.args[5] << 8 : r.args[0] | r.args[1] << 8;
        out.push_back({r.code, element, r.description});
    }
    return out;
}

const CQvIRPDInfo& cache() {
    return GetCtrl(kCtrl)->pdInfo;
}

// Discovery records every disk's revision (members through their physical
// disk numbers) and the enclosure's first status. Each poll then checks the
// revisions first, raising the change of a drive outside any volume only,
// and compares the enclosure with the previous poll's status.
TEST(Ir3EnclosureMonitor, EachPollChecksTheRevisionsAndRaisesTheEnclosuresEvents) {
    Json ses = Json::parse(R"({"slots": 8, "powerSupplies": 3, "fans": 2,
                               "temperatureSensors": [{"temperature": 30}, {"temperature": 30}]})");
    Ir3World w(Json::array({monitoredAdapter(ses)}));
    ASSERT_EQ(w.init(), 1u);
    ASSERT_EQ(cache().pdFwRevCount, 4u) << "the four disks, not the enclosure processor";
    EXPECT_EQ(std::string(cache().pdFwRevList[0].fwRev, 4), "K003");
    EXPECT_EQ(cache().pdFwRevList[3].sasAddr, 0x5000C500A1B2D331ull);
    EXPECT_NE(cache().enclosureTable[2], 0u) << "the baseline of enclosure 2";

    // Events of an earlier poll are gone before this one raises its own.
    gQVEventCount[0] = 3;
    gQVEvent[0][2].code = 999;
    QvPollEnclosures();
    EXPECT_TRUE(raised().empty());
    EXPECT_EQ(gQVEvent[0][2].code, 0u);

    editAdapter(w, [](Json& a) {
        for (Json& device : a["devices"]) {
            if (device["handle"] == 14) {
                device["ses"]["powerSupplies"] = 2;
                device["ses"]["temperatureSensors"][1] = {{"temperature", 55}, {"highWarning", 50}};
            } else if (device["handle"] == 10 || device["handle"] == 13) {
                device["firmware"] = "K004"; // a member and the unconfigured disk
            }
        }
    });
    QvPollEnclosures();
    std::vector<Raised> expected = {
        {300, 3, "Microcode update completed on PD 03(e2/s3)"},
        {173, 2, "Enclosure 2 power supply 2 removed"},
        {179, 1, "Enclosure 2 temperature sensor 1 above warning threshold"},
    };
    EXPECT_EQ(raised(), expected);
    EXPECT_EQ(std::string(cache().pdFwRevList[0].fwRev, 4), "K004") << "the member's list entry is renewed";

    // The next poll compares with this one's status: only the warm sensor.
    QvPollEnclosures();
    expected = {{179, 1, "Enclosure 2 temperature sensor 1 above warning threshold"}};
    EXPECT_EQ(raised(), expected);
}

TEST(Ir3EnclosureMonitor, TheRevisionListFollowsTheDriveList) {
    Ir3World w(Json::array({monitoredAdapter(Json::parse(R"({"slots": 8})"))}));
    ASSERT_EQ(w.init(), 1u);
    ASSERT_EQ(cache().pdFwRevCount, 4u);
    Answer list = w.run(QV_CTRL_CMD_TYPE, QV_GET_PD_LIST, kCtrl, 6152);
    ASSERT_EQ(list.status, 0u);
    EXPECT_EQ(monitorPdFwRev(kCtrl + 7, list.data.data(), 6152), QV_ERR_INVALID_CTRL);
    EXPECT_EQ(cache().pdFwRevCount, 4u) << "no controller: nothing pruned";

    // A drive list without the unconfigured disk prunes its entry; a list
    // that claims more entries than it holds is read only as far as it goes.
    std::vector<uint8_t> shorter(list.data.begin(), list.data.begin() + 8 + 24 * 5);
    std::memmove(&shorter[8 + 24 * 3], &shorter[8 + 24 * 4], 24); // drop device 3
    shorter[4] = 200;
    EXPECT_EQ(monitorPdFwRev(kCtrl, shorter.data(), 8 + 24 * 4), 0u);
    ASSERT_EQ(cache().pdFwRevCount, 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_NE(cache().pdFwRevList[i].sasAddr, 0x5000C500A1B2D331ull);
}

TEST(Ir3EnclosureMonitor, BaselinesAreNamedByNumberAndCheckedBeforeUse) {
    Ir3World w(Json::array({monitoredAdapter(Json::parse(R"({"slots": 8, "powerSupplies": 1})"))}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(getEnclosureFault(kCtrl, 14, 3), QV_ERR_NULL_POINTER) << "not seen at discovery";
    EXPECT_EQ(getEnclosureFault(kCtrl, 14, 40), QV_ERR_INVALID_PARAM);
    EXPECT_EQ(initEnclosureStatus(kCtrl, 14, 32), QV_ERR_INVALID_PARAM);
    EXPECT_EQ(initEnclosureStatus(kCtrl + 7, 14, 2), QV_ERR_NULL_POINTER);
    // A slot holding anything but its own block's number has no baseline.
    GetCtrl(kCtrl)->pdInfo.enclosureTable[3] = 0xDEADBEEF;
    EXPECT_EQ(getEnclosureFault(kCtrl, 14, 3), QV_ERR_NULL_POINTER);
    // A second discovery of the enclosure starts its baseline again.
    ASSERT_EQ(initEnclosureStatus(kCtrl, 4, 2), 0u);
    gQVEventCount[0] = 0;
    EXPECT_EQ(getEnclosureFault(kCtrl, 4, 2), 0u);
    EXPECT_TRUE(raised().empty());
}

} // namespace
