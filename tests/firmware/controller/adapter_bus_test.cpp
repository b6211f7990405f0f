// The "Bus" section over controller information records built byte by byte:
// interface names by their bit order, the link rows and their gate. The rows
// from the PCI information are checked against the simulator by the journal
// tests; here the PCI read fails, which keeps the identity rows.
#include <gtest/gtest.h>

#include "firmware/controller/AdapterDataQmx.h"
#include "output/Json.h"
#include "tests/firmware/controller/FakeFirmware.h"
#include "transport/DcmdOpcodes.h"

using fwtest::FakeController;
using fwtest::FakeFirmware;
using fwtest::RecordBytes;

namespace {

struct Fixture {
    Fixture() : controller(&firmware), adapter(&controller, nullptr) {}
    FakeFirmware firmware;
    FakeController controller;
    AdapterDataQmx adapter;
};

std::string text(json::Object& rows, const char* name) {
    if (rows.Find(name).isEnd())
        return "(none)";
    return static_cast<json::String&>(rows[name]).Value();
}

TEST(BusSection, InterfaceNamesAndTheLinkRows) {
    const uint8_t kLinkFlag = 1 << 2; // byte 0x5E6
    struct Case {
        const char* name;
        uint8_t host, device, rate, ldOps;
        const char* hostName;
        const char* rateText;
        const char* deviceName;
    } cases[] = {
        {"PCI-X before PCI-E", 0x03, 0x00, 0, 0, "PCI-X", "(none)", "UNKNOWN"},
        {"SAS-6G before SATA-6G", 0x02, 0x50, 0, 0, "PCI-E", "(none)", "SAS-6G"},
        {"SATA-6G before SATA-3G", 0x02, 0x48, 0, 0, "PCI-E", "(none)", "SATA-6G"},
        {"rate 0", 0x02, 0x20, 0, kLinkFlag, "PCI-E", "0x00 (Unrecognized Link Rate)", "SAS-12G"},
        {"rate 3", 0x02, 0x01, 3, kLinkFlag, "PCI-E", "0x03 (8GT/s)", "SPI"},
        {"link flag without PCI-E", 0x01, 0x02, 3, kLinkFlag, "PCI-X", "(none)", "SAS-3G"},
        {"no interface bit", 0x00, 0x00, 1, kLinkFlag, "UNKNOWN", "(none)", "UNKNOWN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.firmware.answer(HX_DCMD_CTRL_GET_INFO, RecordBytes(2384)
                                                     .u16(0x000, 0x1D4B)
                                                     .u16(0x002, 0x10E2)
                                                     .set(0x020, c.host)
                                                     .set(0x022, c.rate)
                                                     .set(0x068, c.device)
                                                     .set(0x5E6, c.ldOps));
        json::Object rows;
        EXPECT_NE(f.adapter.getShowBus(&rows), 0u); // no PCI information here
        EXPECT_EQ(text(rows, "Host Interface"), c.hostName);
        EXPECT_EQ(text(rows, "PCIe Link Rate"), c.rateText);
        EXPECT_EQ(text(rows, "Device Interface"), c.deviceName);
        // The identity rows are numbers printed as hexadecimal in text.
        json::Number& vendor = rows["Vendor Id"];
        EXPECT_EQ(vendor.Value(), 0x1D4B);
        EXPECT_EQ(vendor.Format(), 1);
        EXPECT_EQ(static_cast<json::Number&>(rows["Device Id"]).Value(), 0x10E2);
        EXPECT_TRUE(rows.Find("Bus Number").isEnd());
    }
}

TEST(BusSection, AnUnreadableRecordAddsNoRow) {
    Fixture f;
    f.firmware.fail(HX_DCMD_CTRL_GET_INFO, 3);
    json::Object rows;
    EXPECT_EQ(f.adapter.getShowBus(&rows), 3u);
    EXPECT_TRUE(rows.Begin().isEnd());
}

} // namespace
