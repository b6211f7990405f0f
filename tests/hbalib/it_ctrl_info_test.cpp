// The RAID controller's records as the IT library builds them for an
// adapter: chip revision texts, controller information from the pages, the
// fixed properties and the PCI information.
#include <gtest/gtest.h>

#include "hbalib/it/QvCtrlInfo.h"
#include "hbalib/it/QvHandlers.h"
#include "tests/hbalib/HbaTestWorld.h"

uint32_t DiscoverCtrl(void* list);

namespace {

using hbatest::HbaWorld;
using hbatest::Json;

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint64_t le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

TEST(ItCtrlInfo, ChipRevisionTexts) {
    const struct {
        uint16_t deviceId;
        uint8_t revision;
        const char* text;
    } cases[] = {
        {0x00C0, 1, "B0"}, {0x00C5, 3, "X3"}, {0x00E6, 2, "B0"},    {0x00E9, 3, "C0"},
        {0x02B2, 1, "A0"}, {0x00C0, 5, "X5"}, {0x1234, 0x12, "X1"}, {0x00EA, 0, "X0"},
    };
    for (const auto& c : cases) {
        char out[2] = {0, 0};
        EXPECT_EQ(GetChipName(c.deviceId, c.revision, out), 0u);
        EXPECT_EQ(std::string(out, 2), c.text) << std::hex << c.deviceId << " " << int(c.revision);
    }
}

TEST(ItCtrlInfo, TheRecordCarriesIdsPhysBoardAndCountsUpToTheFirmwareRead) {
    Json adapter = hbatest::smallAdapter();
    adapter["pci"]["subVendorId"] = "0x1D4B";
    adapter["pci"]["subDeviceId"] = "0x4050";
    adapter["board"] = Json::parse(R"({"name": "VEK HB-9616i", "tracer": ""})");
    adapter["wwid"] = "0x5001D4B0C2A5F100";
    Json phys = Json::array();
    for (int i = 0; i < 12; ++i)
        phys.push_back(Json::parse(R"({"port": 0, "attachedHandle": 9})"));
    adapter["phys"] = phys;
    HbaWorld w;
    w.writeWorld(Json::array({adapter}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);

    uint8_t block[2388];
    // The running firmware's version cannot be read yet: the record stops there.
    EXPECT_NE(GetCtrlInfoFunc(hbatest::firstCtrl(), block), 0u);
    EXPECT_EQ(le16(block + 0), 0x1D4B);
    EXPECT_EQ(le16(block + 2), 0x00E6);
    EXPECT_EQ(le16(block + 6), 0x4050);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 10), 2), "B0");
    EXPECT_EQ(block[111], 12);
    EXPECT_EQ(block[1506] & 0x04, 0x04); // more than 8 PHYs
    EXPECT_EQ(le64(block + 112), 0x5001D4B0C2A5F0FFull);
    EXPECT_EQ(le64(block + 112 + 7 * 8), 0x5001D4B0C2A5F0FFull);
    EXPECT_EQ(le64(block + 1696 + 3 * 8), 0x5001D4B0C2A5F0FFull);
    EXPECT_EQ(le64(block + 1696 + 4 * 8), 0u);
    EXPECT_STREQ(reinterpret_cast<char*>(block + 1344), "VEK HB-9616i");
    // No tracer number: the WWID text stands in.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + 1424), 16), "5001d4b0c2a5f100");
    EXPECT_EQ(le64(block + 40), 0x5001D4B0C2A5F100ull);
    EXPECT_EQ(block[1456], 0x20);
    EXPECT_EQ(le16(block + 1478), 4); // the expander is not a device of the cache
    EXPECT_EQ(le16(block + 1480), 3); // and the enclosure processor is not a disk
}

// Without manufacturing page 0 the record stops after the PHYs.
TEST(ItCtrlInfo, AMissingPageEndsTheRecordWithItsStatus) {
    HbaWorld bare;
    bare.writeWorld(Json::array({hbatest::smallAdapter()}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
    uint8_t block[2388];
    EXPECT_EQ(GetCtrlInfoFunc(hbatest::firstCtrl(), block), 0x4022u);
    EXPECT_EQ(block[111], 2);
    EXPECT_EQ(block[1344], 0);
}

TEST(ItCtrlInfo, PropertiesAndPciInformation) {
    HbaWorld w;
    w.writeWorld(Json::array({hbatest::smallAdapter()}));
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
    uint8_t out[256];
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.ctrlId = hbatest::firstCtrl();
    plcp.pData = out;

    plcp.dataSize = 63;
    EXPECT_EQ(GetCtrlProp(&plcp), 0x800Cu);
    plcp.dataSize = 64;
    std::memset(out, 0xAA, sizeof(out));
    EXPECT_EQ(GetCtrlProp(&plcp), 0u);
    for (int i = 0; i < 64; ++i) {
        uint8_t expected = (i == 19 || i == 20 || i == 29 || i == 32 || i == 34) ? 1 : i == 33 ? 0x20 : 0;
        EXPECT_EQ(out[i], expected) << i;
    }

    plcp.dataSize = 111;
    EXPECT_EQ(GetPCIInfo(&plcp), 0x800Cu);
    plcp.dataSize = 112;
    plcp.ctrlId = hbatest::firstCtrl() + 1;
    EXPECT_EQ(GetPCIInfo(&plcp), 0x800Au);
    plcp.ctrlId = hbatest::firstCtrl();
    std::memset(out, 0xAA, sizeof(out));
    EXPECT_EQ(GetPCIInfo(&plcp), 0u);
    EXPECT_EQ(out[0], 94); // the bus, as the adapter information gave it
    EXPECT_EQ(out[1] | out[2] | out[3], 0);
    EXPECT_EQ(le16(out + 8), 0x1D4B); // configuration space: vendor, device
    EXPECT_EQ(le16(out + 10), 0x00E6);
    EXPECT_EQ(out[6], out[8 + 0x3C]);
    EXPECT_EQ(out[7], 0xAA); // not the library's to write
}

} // namespace
