// IR3 topology and pass-through: expanders walked with SMP DISCOVER (a wide
// port to the adapter, end devices, a second expander behind the first), a
// PHY whose DISCOVER fails or answers a function result, the bound of the
// 16-bit record offsets, and SCSI pass-through to drives the RAID firmware
// hides (RAID SCSI IO to the device handle) and to other drives (SCSI IO).
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

const char* const kExpander = "0x5001D4B0C2A5F2FF";
const char* const kSecond = "0x5001D4B0C2A5F3FF";

// Adapter PHYs 0..3 on expander PHYs 0..3 (handle 9, 12 PHYs); disks 10..12 on
// expander PHYs 4..6, the enclosure processor on 8; a second expander (handle
// 15, 4 PHYs) on PHY 10 with disk 13 on its PHY 2.
Json topologyAdapter() {
    Json a = ir3test::irAdapter();
    for (int i = 0; i < 4; ++i)
        a["phys"][i]["attachedPhy"] = i;
    Json& devices = a["devices"];
    devices[0]["phys"] = 12;
    const int phyOf[] = {-1, 4, 5, 6, 2, 8};
    for (size_t i = 1; i < devices.size(); ++i) {
        devices[i]["parentHandle"] = devices[i]["handle"] == 13 ? 15 : 9;
        devices[i]["phy"] = phyOf[i];
    }
    devices.push_back({{"handle", 15},
                       {"interface", "expander"},
                       {"sasAddress", kSecond},
                       {"parentHandle", 9},
                       {"phy", 10},
                       {"phys", 4},
                       {"links", Json::array({{{"phy", 0}, {"handle", 9}, {"attachedPhy", 10}}})}});
    return a;
}

struct Topology {
    Answer a;
    uint16_t total() const { return a.u16(2); }
    // Adapter PHY i: attached PHY, type, offset.
    uint8_t adapterType(int i) const { return a.u8(8 + 8 * i + 1); }
    uint16_t adapterOffset(int i) const { return a.u16(8 + 8 * i + 2); }
    // Expander record at offset: PHY p's type, attached PHY and offset.
    uint8_t phyType(uint16_t at, int p) const { return a.u8(at + 16 + 8 * p); }
    uint8_t phyAttached(uint16_t at, int p) const { return a.u8(at + 16 + 8 * p + 1); }
    uint16_t phyOffset(uint16_t at, int p) const { return a.u16(at + 16 + 8 * p + 4); }
};

Topology topology(Ir3World& w, uint32_t size = 8192) {
    return {w.run(QV_CTRL_CMD_TYPE, 6, kCtrl, size)};
}

size_t discovers(const Ir3World& w) {
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("request", "").rfind("40 10", 0) == 0;
    return n;
}

TEST(Ir3Topology, ExpandersWalkedWithDiscover) {
    Ir3World w(Json::array({topologyAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    Topology t = topology(w);
    ASSERT_EQ(t.a.status, 0u);
    EXPECT_EQ(t.a.u8(0), 1u); // the adapter
    EXPECT_EQ(t.a.u8(7), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.adapterType(i), 2u);
        EXPECT_EQ(t.a.u8(8 + 8 * i), i); // the expander PHY it reaches
        EXPECT_EQ(t.adapterOffset(i), 200u);
    }
    const uint16_t first = 200;
    EXPECT_EQ(t.a.u8(first), 2u);
    EXPECT_EQ(t.a.u8(first + 1), 12u);
    EXPECT_EQ(t.a.u64(first + 8), 0x5001D4B0C2A5F2FFull);
    // The wide port's PHYs link back to the adapter and are not discovered again.
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(t.phyType(first, p), 1u);
        EXPECT_EQ(t.phyAttached(first, p), p);
        EXPECT_EQ(t.phyOffset(first, p), 0u);
    }
    EXPECT_EQ(discovers(w), 8u + 3u); // PHYs 4..11 of the first, 1..3 of the second
    // End devices in PHY order, 44 bytes each, after the 112-byte expander record.
    const uint16_t disk10 = 312;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(t.phyType(first, 4 + k), 4u);
        EXPECT_EQ(t.phyOffset(first, 4 + k), disk10 + 44 * k);
        EXPECT_EQ(t.a.u8(disk10 + 44 * k), 4u);
        EXPECT_EQ(t.a.u8(disk10 + 44 * k + 1), 1u);           // one path
        EXPECT_EQ(t.a.u8(disk10 + 44 * k + 4) & 0x10, 0x10u); // SSP target
    }
    EXPECT_EQ(t.a.u64(disk10 + 12), 0x5000C500A1B2D301ull);
    // The drive list names the drives by their SAS addresses: each record has its device id.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(t.a.u16(disk10 + 44 * k + 2), k);
    EXPECT_EQ(t.phyType(first, 7), 0u);
    EXPECT_EQ(t.phyType(first, 8), 4u); // the enclosure processor
    // The second expander, its link back and its disk.
    uint16_t second = t.phyOffset(first, 10);
    EXPECT_EQ(second, disk10 + 4 * 44);
    EXPECT_EQ(t.phyType(first, 10), 2u);
    EXPECT_EQ(t.a.u64(second + 8), 0x5001D4B0C2A5F3FFull);
    EXPECT_EQ(t.a.u8(second + 1), 4u);
    EXPECT_EQ(t.phyType(second, 0), 2u);
    EXPECT_EQ(t.phyOffset(second, 0), first);
    EXPECT_EQ(t.phyAttached(second, 0), 10u);
    EXPECT_EQ(t.phyType(second, 2), 4u);
    EXPECT_EQ(t.phyOffset(second, 2), second + 48);
    EXPECT_EQ(t.a.u64(second + 48 + 12), 0x5000C500A1B2D331ull);
    EXPECT_EQ(t.total(), second + 48 + 44);
    // A buffer too small gets what fits and the size needed.
    Topology small = topology(w, 300);
    EXPECT_EQ(small.a.status, 0x800Cu);
    EXPECT_EQ(small.a.u16(2), t.total());
}

TEST(Ir3Topology, DiscoverFailures) {
    // A function result other than 0 leaves the PHY's entry as it was.
    Json refused = topologyAdapter();
    refused["fixtures"] = Json::array({{{"path", "smp"},
                                        {"sasAddress", kExpander},
                                        {"match", "40 10 00 00 00 00 00 00 00 05"},
                                        {"data", "41 10 16 00"}}});
    {
        Ir3World w(Json::array({refused}));
        ASSERT_EQ(w.init(), 1u);
        Topology t = topology(w);
        ASSERT_EQ(t.a.status, 0u);
        EXPECT_EQ(t.phyType(200, 5), 0u);
        EXPECT_EQ(t.phyOffset(200, 5), 0u);
        EXPECT_EQ(t.phyOffset(200, 6), 312u + 44); // disk 12 follows disk 10 directly
    }
    // A failed exchange ends that expander's walk with its status; what was
    // gathered is still copied out.
    Json failing = topologyAdapter();
    failing["faults"] =
        Json::array({{{"function", 0x1A}, {"match", "40 10 00 00 00 00 00 00 00 09"}, {"iocStatus", 0x45}}});
    Ir3World w(Json::array({failing}));
    ASSERT_EQ(w.init(), 1u);
    Topology t = topology(w);
    EXPECT_EQ(t.a.status, 0x4045u);
    EXPECT_EQ(t.phyType(200, 8), 4u);
    EXPECT_EQ(t.phyType(200, 10), 0u); // never reached
    EXPECT_EQ(t.total(), 312u + 4 * 44);
}

TEST(Ir3Topology, RecordsStopAtTheLastSixteenBitOffset) {
    // A chain of expanders with 128 PHYs each, each on PHY 127 of the one before.
    Json a = ir3test::irAdapter();
    a["phys"] = Json::array({{{"port", 0}, {"attachedHandle", 100}, {"attachedPhy", 0}}});
    a["devices"] = Json::array();
    a["raid"]["volumes"] = Json::array();
    a["raid"]["physDisks"] = Json::array();
    a["raid"]["hotSpares"] = Json::array();
    const int kChain = 70;
    for (int k = 0; k < kChain; ++k) {
        Json e = {{"handle", 100 + k},
                  {"interface", "expander"},
                  {"sasAddress", 0x5001D4B0C2000000ull + k},
                  {"phys", 128}};
        if (k > 0)
            e["parentHandle"] = 99 + k, e["phy"] = 127,
            e["links"] = Json::array({{{"phy", 0}, {"handle", 99 + k}, {"attachedPhy", 127}}});
        a["devices"].push_back(e);
    }
    Ir3World w(Json::array({a}));
    ASSERT_EQ(w.init(), 1u);
    Topology t = topology(w, 70000);
    ASSERT_EQ(t.a.status, 0u);
    // 200 bytes of header, then 1040 per expander: 62 fit below 65536.
    EXPECT_EQ(t.total(), 200u + 62 * 1040);
    uint16_t last = static_cast<uint16_t>(200 + 61 * 1040);
    EXPECT_EQ(t.a.u64(last + 8), 0x5001D4B0C2000000ull + 61);
    EXPECT_EQ(t.phyType(last, 127), 2u);
    EXPECT_EQ(t.phyOffset(last, 127), t.total()); // the expander that did not fit
}

// A SCSI INQUIRY pass-through block for a device id.
std::vector<uint8_t> inquiry(uint16_t devId) {
    std::vector<uint8_t> block(64 + 36, 0);
    block[0] = static_cast<uint8_t>(devId), block[1] = static_cast<uint8_t>(devId >> 8);
    block[4] = 2; // read
    block[8] = 10;
    block[11] = 6;
    block[12] = 0x12, block[16] = 36;
    block[60] = 36;
    return block;
}

TEST(Ir3Passthru, HiddenDrivesGoThroughTheRaidPassThrough) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        uint16_t devId;
        const char* function;
        int handle;
        uint16_t offset0;
    };
    const Case cases[] = {
        {0, "0x00000016", 10, 0},  // member, physical disk 0
        {1, "0x00000016", 11, 1},  // member, physical disk 1
        {2, "0x00000016", 12, 2},  // hot spare, physical disk 2
        {3, "0x00000000", 13, 13}, // unconfigured: its target id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.devId);
        std::vector<uint8_t> block = inquiry(c.devId);
        w.clearJournal();
        Answer a = w.run(QV_PASSTHRU_CMD_TYPE, 0, kCtrl, static_cast<uint32_t>(block.size()), 0, 0,
                         block.data(), block.size());
        ASSERT_EQ(a.status, 0u);
        EXPECT_EQ(a.u16(0), c.offset0);
        EXPECT_EQ(a.text(64 + 8, 7), "KESTREL");
        std::vector<Json> lines = w.journal();
        auto scsi =
            std::find_if(lines.begin(), lines.end(), [](const Json& l) { return l.contains("handle"); });
        ASSERT_NE(scsi, lines.end());
        EXPECT_EQ(scsi->value("function", ""), c.function);
        EXPECT_EQ(scsi->value("handle", -1), c.handle);
    }
    std::vector<uint8_t> block = inquiry(9);
    EXPECT_EQ(w.run(QV_PASSTHRU_CMD_TYPE, 0, kCtrl, 100, 0, 0, block.data(), block.size()).status, 0x820Cu);
    EXPECT_EQ(w.run(QV_PASSTHRU_CMD_TYPE, 0, kCtrl, 63).status, 0x800Cu);
    block = inquiry(0);
    EXPECT_EQ(w.run(QV_PASSTHRU_CMD_TYPE, 0, kCtrl, 99, 0, 0, block.data(), block.size()).status, 0x800Cu);
    EXPECT_EQ(w.run(QV_PASSTHRU_CMD_TYPE, 4, kCtrl, 4096).status, 0x800Eu); // no NVMe pass-through
}

} // namespace
