// The small helpers of the HBA processors: the SCSI pass-through request,
// the PHY count of manufacturing page 5, the failure reply, the
// letters-and-digits check and the Ethernet page text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/hba/HbaLibCommands.h"
#include "dispatch/JqCliRootCp.h"
#include "output/OutputSink.h"
#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// What the fake library saw of the last command, and what it answers.
struct Seen {
    QV_LIB_CMD_PARAM record;
    std::vector<uint8_t> data;
    int calls = 0; // pass-through requests
    uint32_t status = 0;
    uint8_t headerStatus = 0; // a configuration-page header read fails with it
};
Seen gSeen;

uint32_t fakeLibrary(QV_LIB_CMD_PARAM* record) {
    if (record->cmdType != QV_PASSTHRU_CMD_TYPE)
        return 0; // the provider's start of the library
    ++gSeen.calls;
    gSeen.record = *record;
    uint8_t* data = static_cast<uint8_t*>(record->pData);
    gSeen.data.assign(data, data + record->dataSize);
    if (record->cmdType == QV_PASSTHRU_CMD_TYPE && record->cmd == 3) {
        // A configuration page of manufacturing page 5: 8 words, 12 PHYs.
        QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(record->pData);
        uint8_t* page = static_cast<uint8_t*>(input->pData);
        if (page[0] == 0) {
            if (gSeen.headerStatus)
                return gSeen.headerStatus;
            page[31 + 1] = 8;
        } else {
            page[31 + 4] = 12;
        }
        return 0;
    }
    if (gSeen.status == 0 && record->dataSize > 64)
        for (uint32_t i = 64; i < record->dataSize; ++i)
            data[i] = static_cast<uint8_t>(i);
    return gSeen.status;
}

class HbaLibHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen = Seen();
        PellixItDp::resetForTest(fakeLibrary, nullptr);
    }
    void TearDown() override { PellixItDp::resetForTest(nullptr, nullptr); }
};

TEST_F(HbaLibHelpers, ScsiPassThroughCarriesTheCommandAndItsData) {
    const uint8_t cdb[10] = {0x3B, 0x02, 0, 0, 0, 0, 0, 0, 0x04, 0};
    uint8_t out[4] = {1, 2, 3, 4};
    ASSERT_EQ(hba::SendScsiPassThrough(kLibTypeIt, 0x05000000, 9, out, 4, cdb, 10, 1, QV_DIR_TO_CTRL), 0);
    EXPECT_EQ(gSeen.record.cmdType, QV_PASSTHRU_CMD_TYPE);
    EXPECT_EQ(gSeen.record.cmd, 0);
    EXPECT_EQ(gSeen.record.ctrlId, 0x05000000u);
    EXPECT_EQ(gSeen.record.devId, 9);
    ASSERT_EQ(gSeen.record.dataSize, 64u + 4 + 1);
    const std::vector<uint8_t>& r = gSeen.data;
    EXPECT_EQ(r[0] | (r[1] << 8), 9);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[4], QV_DIR_TO_CTRL);
    EXPECT_EQ(r[11], 10);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 12, r.begin() + 22), std::vector<uint8_t>(cdb, cdb + 10));
    EXPECT_EQ(r[60], 4);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 64, r.begin() + 68), std::vector<uint8_t>({1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>({1, 2, 3, 4})); // not read back

    // From the device: the answer is copied out on success only.
    uint8_t in[3] = {0, 0, 0};
    ASSERT_EQ(hba::SendScsiPassThrough(kLibTypeIt, 0x05000000, 9, in, 3, cdb, 6, 0, QV_DIR_FROM_CTRL), 0);
    EXPECT_EQ(std::vector<uint8_t>(in, in + 3), std::vector<uint8_t>({64, 65, 66}));
    EXPECT_EQ(gSeen.data[64], 0); // nothing sent from the caller's buffer
    gSeen.status = 0x800A;
    uint8_t kept[3] = {7, 7, 7};
    EXPECT_EQ(hba::SendScsiPassThrough(kLibTypeIt, 0x05000000, 9, kept, 3, cdb, 6, 0, QV_DIR_FROM_CTRL),
              0x800A);
    EXPECT_EQ(kept[0], 7);

    // A CDB of more than 16 bytes is refused before anything is sent.
    const int before = gSeen.calls;
    const uint8_t longCdb[17] = {};
    EXPECT_EQ(hba::SendScsiPassThrough(kLibTypeIt, 0x05000000, 9, in, 3, longCdb, 17, 0, QV_DIR_FROM_CTRL),
              -1);
    EXPECT_EQ(gSeen.calls, before);
}

TEST_F(HbaLibHelpers, PhyCountOfManufacturingPage5) {
    QvItCtrlId adapter(0x05000000, 2, 0, 0, kAdapterGood, 0);
    adapter.setType(kLibTypeIt);
    uint8_t phys = 0;
    EXPECT_EQ(hba::getManPage5PhyCount(adapter, &phys), 0);
    EXPECT_EQ(phys, 12);
    EXPECT_EQ(gSeen.calls, 2); // header, then the page

    gSeen.headerStatus = 0x22;
    phys = 0;
    EXPECT_EQ(hba::getManPage5PhyCount(adapter, &phys), -1);
    EXPECT_EQ(phys, 0);

    // No library behind the adapter's type: nothing sent.
    gSeen = Seen();
    adapter.setType(kLibTypeRaid);
    EXPECT_EQ(hba::getManPage5PhyCount(adapter, &phys), -1);
    EXPECT_EQ(gSeen.calls, 0);
}

TEST_F(HbaLibHelpers, FailureReplyTexts) {
    struct Case {
        int status;
        const char* text;
    };
    const Case cases[] = {{0x8019, "Invalid input parameter"},
                          {0x800A, "Command Failed. error 0x800a"},
                          {-1, "Command Failed. error 0xffffffff"}};
    JqCliRootCp processor;
    for (const Case& c : cases) {
        EXPECT_EQ(hba::SetErrorResponse(&processor, c.status), c.status);
        EXPECT_EQ(gCmdStatus, c.status);
        EXPECT_EQ(*getReplyContainers().description, c.text);
    }
    gCmdStatus = 0;
    getReplyContainers().description->clear();
}

TEST(HbaText, LettersAndDigitsOnly) {
    struct Case {
        const char* text;
        int alnum;
    };
    const Case cases[] = {{"SP92713456", 1}, {"abcXYZ09", 1}, {"", 1},     {"AB-12", 0}, {"AB 12", 0},
                          {"/", 0},          {":", 0},        {"@", 0},    {"[", 0},     {"`", 0},
                          {"{", 0},          {"\xC3\xA9", 0}, {nullptr, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(hba::isAlnumString(c.text), c.alnum) << (c.text ? c.text : "(null)");
}

// An Ethernet page 0: host name at 124, interfaces at 8, status at 12, media
// state at 16, MAC at 20, six addresses of 16 bytes from 28.
std::vector<uint8_t> ethernetPage(uint32_t status, uint8_t media) {
    std::vector<uint8_t> page(156, 0);
    std::memcpy(&page[124], "adapter-7", 9);
    page[8] = 2;
    page[12] = static_cast<uint8_t>(status);
    page[16] = media;
    const uint8_t mac[6] = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    std::memcpy(&page[20], mac, 6);
    for (int a = 0; a < 6; ++a) {
        // First word 0x0A000101 + a (10.0.1.1 + a), the others counting up.
        for (int w = 0; w < 4; ++w) {
            const uint32_t word = w == 0 ? 0x0A000101u + static_cast<uint32_t>(a) : 0x00010002u * (w + 1);
            for (int b = 0; b < 4; ++b)
                page[28 + 16 * a + 4 * w + b] = static_cast<uint8_t>(word >> (8 * b));
        }
    }
    return page;
}

std::string row(const char* label, const char* value) {
    char text[128];
    std::snprintf(text, sizeof(text), "\t%-35s: %s\n", label, value);
    return text;
}

TEST(HbaText, EthernetPage0) {
    const std::string head = row("HostName", "adapter-7") + row("NumInterfaces", "0x2");
    std::vector<uint8_t> page = ethernetPage(0x1, 0x83);
    EXPECT_EQ(hba::ethernetPage0Text(page.data(), 156),
              head + row("Status", "Enabled") + row("MediaState", "Full Duplex, Connected at 1 Gb/s") +
                  row("MacAddress", "11:22:33:44:55:66") + row("IpAddress", "10.0.1.1") +
                  row("SubnetMask", "10.0.1.2") + row("GatewayIpAddress", "10.0.1.3") +
                  row("DNS1IpAddress", "10.0.1.4") + row("DNS2IpAddress", "10.0.1.5") +
                  row("DhcpIpAddress", "10.0.1.6"));
    // IPv6: the words from the last to the first, each word's high half first.
    page = ethernetPage(0x3, 0x04);
    const std::string v6 = hba::ethernetPage0Text(page.data(), 156);
    EXPECT_NE(v6.find(row("MediaState", "Half Duplex, Not Connected")), std::string::npos) << v6;
    EXPECT_NE(v6.find(row("IpAddress", "4:8:3:6:2:4:a00:101")), std::string::npos) << v6;
    page = ethernetPage(0x0, 0x83);
    EXPECT_EQ(hba::ethernetPage0Text(page.data(), 156), head + row("Status", "Disabled"));
    // A page shorter than its fields is not shown.
    EXPECT_EQ(hba::ethernetPage0Text(page.data(), 155), "");
    EXPECT_EQ(hba::printEthernetPage0(page.data(), 155), 0);
}

} // namespace
