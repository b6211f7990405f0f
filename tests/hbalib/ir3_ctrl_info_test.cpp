// IR3 controller information: volume and member counts, RAID levels and
// limits from IOC page 6 and manufacturing page 4, the NVDATA versions and
// the attached addresses; controller properties, manufacturing defaults and
// the firmware opcodes the library answers.
#include <gtest/gtest.h>

#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

Json withVolumes(const char* volumes, const char* physDisks) {
    Json adapter = ir3test::irAdapter();
    adapter["raid"]["volumes"] = Json::parse(volumes);
    adapter["raid"]["physDisks"] = Json::parse(physDisks);
    adapter["raid"]["hotSpares"] = Json::array();
    return adapter;
}

TEST(Ir3CtrlInfo, CountsVolumesByStateAndMembersThatAreNotOptimal) {
    struct Case {
        const char* name;
        Json adapter;
        uint16_t present, degraded, offline, failedDisks;
    };
    // The page claims 44 bytes, one member's room, and names two members:
    // only the member inside the page read is looked at.
    Json claiming = ir3test::irAdapter();
    claiming["raid"]["volumes"][0]["claimLength"] = 44;
    claiming["raid"]["physDisks"][1]["state"] = 2;
    const Case cases[] = {
        {"the small adapter", ir3test::irAdapter(), 1, 0, 0, 0},
        {"optimal and degraded",
         withVolumes(
             R"([{"handle": 320, "state": 5, "members": [0, 1]}, {"handle": 319, "state": 4, "members": [2, 3]}])",
             R"([{"num": 0, "handle": 10, "state": 7}, {"num": 1, "handle": 11, "state": 7},
                         {"num": 2, "handle": 12, "state": 7}, {"num": 3, "handle": 13, "state": 2}])"),
         2, 1, 0, 1},
        {"failed, and a member without its page",
         withVolumes(R"([{"handle": 320, "state": 1, "members": [0, 9]}])",
                     R"([{"num": 0, "handle": 10, "state": 3}])"),
         1, 0, 1, 1},
        {"a volume page that names more members than it holds", claiming, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ir3World w(Json::array({c.adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.ctrlInfo();
        EXPECT_EQ(info.status, 0u);
        EXPECT_EQ(info.u16(1472), c.present);
        EXPECT_EQ(info.u16(1474), c.degraded);
        EXPECT_EQ(info.u16(1476), c.offline);
        EXPECT_EQ(info.u16(1484), c.failedDisks);
    }
}

TEST(Ir3CtrlInfo, RaidLevelsAndLimitsFollowIocPage6AndManufacturingPage4) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    Answer info = w.ctrlInfo();
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(info.u8(1343), 2); // MaxVolumes
    EXPECT_EQ(info.u8(1456), 0x24);
    EXPECT_EQ(info.u8(1500), 0x0B); // RAID 0, 1 and 1E
    EXPECT_EQ(info.u8(1501), 0x06);
    EXPECT_EQ(info.u16(1888), 0x00A2); // RAID 0: 2 to 10 drives
    EXPECT_EQ(info.u8(1340), 10);
    EXPECT_EQ(info.u8(1512), 7); // stripe map 0x80
    EXPECT_EQ(info.u8(1513), 7);
    EXPECT_EQ(info.u16(1924), 2);     // hot spares
    EXPECT_EQ(info.u16(1926), 512);   // manufacturing page 4 read
    EXPECT_EQ(info.u8(1536 + 8), 30); // resync rate in the properties
    EXPECT_EQ(info.u8(1536 + 19), 1);
    EXPECT_EQ(info.u8(1570) & 1, 1); // protection information, page 10
    EXPECT_EQ(info.u8(1956) & 1, 1);
    EXPECT_EQ(info.text(184, 8), "NVDATA");
    EXPECT_EQ(info.text(192, 64), "14.00.00.00 (default) 14.00.01.00 (persistent)");
    EXPECT_EQ(info.u32(180), 1u);
    // Four phys of one wide port to the expander: its address once.
    EXPECT_EQ(info.u8(111), 4);
    EXPECT_EQ(info.u64(112), 0x5001D4B0C2A5F2FFull);
    EXPECT_EQ(info.u64(120), 0u);
}

TEST(Ir3CtrlInfo, ManufacturingPage4CanDisableRaid1E) {
    Json disabled = ir3test::irAdapter();
    disabled["raid"]["settings"]["flags"] = 0x20; // RAID 1E disabled
    Ir3World w(Json::array({disabled}));
    ASSERT_EQ(w.init(), 1u);
    Answer info = w.ctrlInfo();
    EXPECT_EQ(info.u8(1500), 0x03);
    EXPECT_EQ(info.u8(1501), 0x02);
}

TEST(Ir3CtrlInfo, WithoutVolumesNoRaidLevelsOrLimits) {
    Json none = ir3test::irAdapter();
    none["raid"]["limits"]["maxVolumes"] = 0;
    Ir3World w(Json::array({none}));
    ASSERT_EQ(w.init(), 1u);
    Answer info = w.ctrlInfo();
    ASSERT_EQ(info.status, 0u);
    EXPECT_EQ(info.u8(1343), 0);
    EXPECT_EQ(info.u8(1456), 0x20);
    EXPECT_EQ(info.u8(1507) & 1, 1);
    EXPECT_EQ(info.u8(1500), 0);
    EXPECT_EQ(info.u16(1888), 0);
    EXPECT_EQ(info.u8(1512), 0);
    EXPECT_EQ(info.u16(1472), 0);
}

TEST(Ir3CtrlInfo, PropertiesOfAnAdapterWithItFirmware) {
    Json itFirmware = ir3test::irAdapter();
    itFirmware["iocFacts"]["iocCapabilities"] = "0x007A85DC";
    Ir3World it(Json::array({itFirmware}));
    ASSERT_EQ(it.init(), 1u);
    Answer prop = it.run(QV_CTRL_CMD_TYPE, 1, kCtrl, 64);
    EXPECT_EQ(prop.status, 0u);
    for (size_t i = 0; i < 64; ++i) {
        uint8_t expected = (i == 19 || i == 20 || i == 29 || i == 32) ? 1 : 0;
        EXPECT_EQ(prop.u8(i), expected) << "byte " << i;
    }
    std::vector<uint8_t> marked(64, 0xAA);
    Answer small = it.run(QV_CTRL_CMD_TYPE, 1, kCtrl, 63, 0, 0, marked.data(), marked.size());
    EXPECT_EQ(small.status, 0x800Cu);
    EXPECT_EQ(small.u8(0), 0xAA);
}

TEST(Ir3CtrlInfo, ManufacturingDefaultsAndOpcodes) {
    // Manufacturing defaults: byte 50 only, and only with an OEM identifier.
    Json noOem = ir3test::irAdapter();
    noOem["raid"]["settings"]["oemIdentifier"] = 0;
    noOem["raid"]["settings"]["genericFlags0"] = 4;
    Json oem = noOem;
    oem["raid"]["settings"]["oemIdentifier"] = 1;
    for (const Json& adapter : {noOem, oem}) {
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        std::vector<uint8_t> defaults(76, 0x55);
        QV_DCMD_INPUT_S input = {};
        input.dataTransferLength = 76;
        input.opcode = 0x010E0201;
        input.pData = defaults.data();
        Answer a =
            w.run(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, kCtrl, sizeof(input), 0, 0, &input, sizeof(input));
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(defaults[50], adapter["raid"]["settings"]["oemIdentifier"] == 0 ? 0x55 : 1);
        EXPECT_EQ(defaults[49], 0x55);
        input.opcode = 0x0C010000;
        EXPECT_EQ(
            w.run(QV_PASSTHRU_CMD_TYPE, QV_DCMD_PASSTHRU, kCtrl, sizeof(input), 0, 0, &input, sizeof(input))
                .status,
            0x800Eu);
        QV_LIB_CMD_PARAM record = {};
        record.cmdType = QV_PASSTHRU_CMD_TYPE;
        record.cmd = QV_DCMD_PASSTHRU;
        record.ctrlId = kCtrl;
        record.dataSize = 10;
        EXPECT_EQ(ProcessLibCommandIR3(&record), 0x800Cu);
    }
}

// IO unit page 7 gives the temperatures (not the PCIe speed byte), SAS IO
// unit page 1 the drive kinds a port may mix, manufacturing page 7 whether a
// connector has a receptacle; bits 5 and 6 of 1520 stay those of page 4.
TEST(Ir3CtrlInfo, TemperaturesDriveKindsAndConnectors) {
    struct Case {
        uint16_t controlFlags;
        uint8_t receptacle;
        uint8_t kinds, connector;
    } cases[] = {{0x0000, 3, 0x03, 0x20}, {0x0200, 0, 0x01, 0x00}, {0x0400, 9, 0x02, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlFlags);
        Json adapter = ir3test::irAdapter();
        adapter["ioUnit7"] = Json::parse(R"({"pcieSpeed": 4, "iocTemperature": 212, "iocTemperatureUnits": 1,
                                             "boardTemperature": 45, "boardTemperatureUnits": 2})");
        std::vector<uint8_t> unit1(32, 0);
        unit1[8] = static_cast<uint8_t>(c.controlFlags);
        unit1[9] = static_cast<uint8_t>(c.controlFlags >> 8);
        std::vector<uint8_t> mfg7(0x24 + 28, 0);
        mfg7[0x20] = 1;
        mfg7[0x24 + 0x15] = c.receptacle;
        adapter["pages"].push_back(
            {{"type", 15}, {"extType", 16}, {"number", 1}, {"hex", sim::toHex(unit1.data(), 32)}});
        adapter["pages"].push_back(
            {{"type", 9}, {"number", 7}, {"hex", sim::toHex(mfg7.data(), mfg7.size())}});
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.ctrlInfo();
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u8(1993), 100); // 212 F
        EXPECT_EQ(info.u8(1994), 45);
        EXPECT_EQ(info.u8(1457) & 0x0C, 0x0C);
        EXPECT_EQ(info.u8(107), 0);
        EXPECT_EQ(info.u8(1520) & 0x03, c.kinds);
        EXPECT_EQ(info.u8(1506) & 0x20, c.connector);
    }
}

} // namespace

namespace {

// The flash size in MiB comes from the size the adapter reports for the
// whole-flash image; an adapter that reports none leaves it 0.
TEST(Ir3CtrlInfo, FlashSizeFromTheWholeFlashImage) {
    for (bool reported : {true, false}) {
        SCOPED_TRACE(reported);
        Json adapter = ir3test::irAdapter();
        if (reported)
            adapter["images"]["flash"] = {{"size", 8 * 1024 * 1024}};
        Ir3World w(Json::array({adapter}));
        ASSERT_EQ(w.init(), 1u);
        Answer info = w.ctrlInfo();
        ASSERT_EQ(info.status, 0u);
        EXPECT_EQ(info.u16(1490), reported ? 8 : 0);
    }
}

} // namespace
