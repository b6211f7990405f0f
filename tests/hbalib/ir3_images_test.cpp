// IR3 firmware flash and diagnostic buffers: the image checks that refuse a
// download (sum, product, versions, supported devices, NVDATA, extended
// images reaching past the image), the downgrade road, and the records of
// the diagnostic-buffer commands, with the journal of what reached the
// adapter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using ir3test::Answer;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;

const uint32_t kSize = 2048, kDevices = 0x200, kNvdata = 0x300;

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v), b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, static_cast<uint16_t>(v)), put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// The adapter runs firmware 0x18000100 with NVDATA 0x0E000100, product 0x2221,
// on PCI device 0x0097 revision 0.
Json flashAdapter() {
    Json adapter = ir3test::irAdapter();
    adapter["images"] = {
        {"firmware", {{"version", "0x18000100"}, {"nvdata", "0x0E000100"}, {"productId", "0x2221"}}}};
    return adapter;
}

// A new firmware image for that adapter: header at 0, a supported-device list
// naming device 0x0097 (revisions 0..2) at 0x200, NVDATA for 0x0097 at 0x300.
std::vector<uint8_t> newImage() {
    std::vector<uint8_t> b(kSize, 0);
    put32(b, 0x14, 0x18000200);
    put32(b, 0x18, 0x0E000100);
    put16(b, 0x22, 0x2221);
    put32(b, 0x30, kDevices);
    b[kDevices] = 7;
    put32(b, kDevices + 0x0C, kNvdata);
    b[kDevices + 64 + 2] = 1;
    put16(b, kDevices + 64 + 8, 0x0097);
    b[kDevices + 64 + 8 + 9] = 2;
    b[kNvdata] = 3;
    put32(b, kNvdata + 64, 0x5461726E);
    put16(b, kNvdata + 64 + 0x1C, 0x10);
    put16(b, kNvdata + 64 + 0x40 + 0x2A, 0x0097);
    return b;
}

// The last word makes the words sum to 0.
void seal(std::vector<uint8_t>& b) {
    put32(b, b.size() - 4, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i + 4 <= b.size(); i += 4)
        sum += b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (static_cast<uint32_t>(b[i + 3]) << 24);
    put32(b, b.size() - 4, 0u - sum);
}

uint32_t command(uint8_t type, uint8_t cmd, std::vector<uint8_t>& data, uint32_t size,
                 std::vector<uint8_t> params = {}) {
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = type;
    record.cmd = cmd;
    record.ctrlId = kCtrl;
    if (!params.empty())
        std::memcpy(record.cmdParam_1b, params.data(), params.size());
    record.dataSize = size;
    record.pData = data.data();
    return ProcessLibCommandIR3(&record);
}

size_t sent(const Ir3World& w, const char* function) {
    size_t n = 0;
    for (const Json& line : w.journal())
        n += line.value("function", "") == function;
    return n;
}

TEST(Ir3Flash, ImageChecksBeforeAnyDownload) {
    struct Case {
        const char* label;
        std::function<void(std::vector<uint8_t>&)> change;
        uint32_t status;
        bool beforeUpload = false; // refused before the running header is read
    };
    const Case cases[] = {
        {"newer firmware", [](std::vector<uint8_t>&) {}, 0},
        {"product", [](std::vector<uint8_t>& b) { put16(b, 0x22, 0x2222); }, 0x810A},
        {"older major", [](std::vector<uint8_t>& b) { b[0x17] = 0x17; }, 0x8113},
        {"older NVDATA major", [](std::vector<uint8_t>& b) { b[0x1B] = 0x0D; }, 0x810B},
        {"device not listed", [](std::vector<uint8_t>& b) { put16(b, kDevices + 72, 0x0098); }, 0x810B},
        {"revision not listed", [](std::vector<uint8_t>& b) { b[kDevices + 72 + 8] = 1; }, 0x810B},
        {"empty device list", [](std::vector<uint8_t>& b) { b[kDevices + 66] = 0; }, 0x810B},
        // The mask leaves the low four bits of the adapter's id out.
        {"masked id",
         [](std::vector<uint8_t>& b) { put16(b, kDevices + 72, 0x0090), put16(b, kDevices + 76, 0x000F); },
         0},
        {"NVDATA signature", [](std::vector<uint8_t>& b) { b[kNvdata + 64] = 0; }, 0x810B},
        {"NVDATA device", [](std::vector<uint8_t>& b) { put16(b, kNvdata + 64 + 0x40 + 0x2A, 0x0096); },
         0x810B},
        // A chain offset past the last header that fits ends the walk: downloaded unchecked beyond it.
        {"chain past the limit",
         [](std::vector<uint8_t>& b) { put32(b, 0x30, kSize - 63), put16(b, 0x22, 0x2221); }, 0},
        // The same when the header claims no more than the image holds.
        {"chain past the limit, the image's own size claimed",
         [](std::vector<uint8_t>& b) { put32(b, 0x30, kSize - 63), put32(b, 0x2C, kSize); }, 0},
        {"less than the image claimed", [](std::vector<uint8_t>& b) { put32(b, 0x2C, kSize / 2); }, 0},
        // Data that reach past the image are refused.
        {"device list past the image", [](std::vector<uint8_t>& b) { b[kDevices + 66] = 200; }, 0x8011},
        {"NVDATA record past the image",
         [](std::vector<uint8_t>& b) { put16(b, kNvdata + 64 + 0x1C, 0x1000); }, 0x8011},
        {"chain loop", [](std::vector<uint8_t>& b) { put32(b, kNvdata + 0x0C, kDevices); }, 0x810F},
        {"image shorter than its header", [](std::vector<uint8_t>& b) { b.resize(0x30); }, 0x8011, true},
        // An image shorter than its header claims is refused before its sum
        // is taken and before the running firmware's header is read.
        {"one byte more claimed", [](std::vector<uint8_t>& b) { put32(b, 0x2C, kSize + 1); }, 0x8011, true},
        {"cut inside the NVDATA image",
         [](std::vector<uint8_t>& b) { put32(b, 0x2C, kSize), b.resize(kNvdata + 0x50); }, 0x8011, true},
        {"cut past the last extended image",
         [](std::vector<uint8_t>& b) { put32(b, 0x2C, kSize), b.resize(kNvdata + 0x101); }, 0x8011, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Ir3World w(Json::array({flashAdapter()}));
        ASSERT_EQ(w.init(), 1u);
        std::vector<uint8_t> image = newImage();
        c.change(image);
        seal(image);
        w.clearJournal();
        EXPECT_EQ(command(QV_CTRL_CMD_TYPE, 3, image, static_cast<uint32_t>(image.size()), {0}), c.status);
        EXPECT_EQ(sent(w, "0x00000009"), c.status == 0 ? 1u : 0u);
        if (c.beforeUpload) {
            EXPECT_EQ(sent(w, "0x00000012"), 0u);
            continue;
        }
        if (c.status == 0 || c.status == 0x810F || c.status == 0x8011)
            continue;
        // The running firmware's header was read first: 512 bytes of the flash image.
        std::vector<Json> lines = w.journal();
        auto upload = std::find_if(lines.begin(), lines.end(),
                                   [](const Json& l) { return l.value("function", "") == "0x00000012"; });
        ASSERT_NE(upload, lines.end());
    }
}

TEST(Ir3Flash, SumComponentsAndDowngrade) {
    Ir3World w(Json::array({flashAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    std::vector<uint8_t> image = newImage();
    seal(image);
    image[0x40] ^= 1;
    EXPECT_EQ(command(QV_CTRL_CMD_TYPE, 3, image, kSize, {0}), 0x8109u);
    // Component types past 3 answer 0 and send nothing.
    w.clearJournal();
    EXPECT_EQ(command(QV_CTRL_CMD_TYPE, 3, image, kSize, {5}), 0u);
    EXPECT_TRUE(w.journal().empty());
    // A downgrade asked for with a newer image is refused.
    image = newImage();
    seal(image);
    EXPECT_EQ(command(QV_CTRL_CMD_TYPE, 3, image, kSize, {0, 1}), 0x8113u);
    // With an older major version it goes through the clean tool and the
    // download, without the adapter checks of the extended images.
    image = newImage();
    image[0x17] = 0x17;
    put16(image, kDevices + 72, 0x0098);
    seal(image);
    w.clearJournal();
    command(QV_CTRL_CMD_TYPE, 3, image, kSize, {0, 1});
    EXPECT_EQ(sent(w, "0x00000017"), 1u);
    EXPECT_EQ(sent(w, "0x00000009"), 1u);
}

TEST(Ir3DiagBuffers, RecordChecksAndTheMissingHostOperation) {
    Ir3World w(Json::array({ir3test::irAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    struct Case {
        const char* label;
        uint8_t cmd;
        uint8_t bufferType;
        uint32_t requested; // u32 at 4
        uint32_t size;
        uint32_t status;
    };
    const Case cases[] = {
        {"query", 27, 0, 0, 8, 0x800E},
        {"query, type 1", 27, 1, 0, 8, 0x8120},
        {"query, short record", 27, 0, 0, 7, 0x800C},
        {"register 16384", 28, 0, 16384, 104, 0x8121},
        {"register 16385", 28, 0, 16385, 104, 0x8121},
        {"register 16388", 28, 0, 16388, 104, 0x800E},
        {"register, type 1", 28, 1, 16388, 104, 0x8120},
        {"register, short record", 28, 0, 16388, 103, 0x800C},
        {"read, no destination", 29, 0, 0, 12, 0x8121},
        {"read, type 1", 29, 1, 0, 12, 0x8120},
        {"release", 30, 0, 0, 1, 0x800E},
        {"release, no record", 30, 0, 0, 0, 0x800C},
        {"unregister", 31, 0, 0, 1, 0x800E},
        {"unregister, type 1", 31, 1, 0, 1, 0x8120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint8_t> record(128, 0);
        record[0] = c.bufferType;
        put32(record, 4, c.requested);
        put32(record, 100, 0xA5A5A5A5);
        EXPECT_EQ(command(QV_CTRL_CMD_TYPE, c.cmd, record, c.size), c.status);
        EXPECT_EQ(record[2], 0u); // nothing is written back
    }
}

TEST(Ir3Upload, ImagesInPiecesAndTheAdaptersNvdata) {
    Json adapter = flashAdapter();
    adapter["images"]["firmware"]["size"] = 40000;
    Json otherRevision = flashAdapter();
    otherRevision["images"]["firmware"]["nvdataRecord"] = {{"revision", 1}};
    Ir3World w(Json::array({adapter, otherRevision}));
    ASSERT_EQ(w.init(), 2u);
    std::vector<uint8_t> image(40000, 0);
    w.clearJournal();
    ASSERT_EQ(command(QV_CTRL_CMD_TYPE, 44, image, 40000, {1}), 0u);
    std::vector<uint32_t> pieces;
    for (const Json& line : w.journal())
        if (line.value("function", "") == "0x00000012")
            pieces.push_back(line.value("delivered", 0u));
    // The size question, then pieces of at most 16 KiB.
    EXPECT_EQ(pieces, (std::vector<uint32_t>{0, 16384, 16384, 7232}));
    EXPECT_EQ(image[3], 0xEAu); // the firmware header's signature
    std::vector<uint8_t> nvdata(4096, 0);
    ASSERT_EQ(command(QV_CTRL_CMD_TYPE, 44, nvdata, 4096, {3}), 0u);
    EXPECT_EQ(nvdata[0], 3u); // the NVDATA extended image
    struct Case {
        uint8_t type;
        uint32_t status;
    };
    for (const Case& c : {Case{4, 0x8019}, Case{7, 0x8019}, Case{11, 0x8019}}) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(command(QV_CTRL_CMD_TYPE, 44, nvdata, 4096, {c.type}), c.status);
    }
    // The second adapter's NVDATA is made for another revision.
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = 44;
    record.ctrlId = kCtrl + 1;
    record.cmdParam_1b[0] = 3;
    record.dataSize = 4096;
    record.pData = nvdata.data();
    EXPECT_EQ(ProcessLibCommandIR3(&record), 0x8128u);
    // Without a buffer the size is answered.
    record.ctrlId = kCtrl;
    record.cmdParam_1b[0] = 1;
    record.pData = nullptr;
    EXPECT_EQ(ProcessLibCommandIR3(&record), 0u);
    EXPECT_EQ(record.dataSize, 40000u);
}

// The VPD page 0x83 (96 bytes) of a drive, as hex, read through the pass-through.
std::string vpd83(uint16_t devId) {
    std::vector<uint8_t> block(64 + 96, 0);
    put16(block, 0, devId);
    block[4] = 2;
    block[11] = 6;
    block[12] = 0x12, block[13] = 1, block[14] = 0x83, block[16] = 96;
    put32(block, 60, 96);
    EXPECT_EQ(command(QV_PASSTHRU_CMD_TYPE, 0, block, static_cast<uint32_t>(block.size())), 0u);
    std::string hex;
    char byte[4];
    for (size_t i = 64; i < block.size(); ++i)
        std::snprintf(byte, sizeof(byte), "%02x ", block[i]), hex += byte;
    return hex;
}

TEST(Ir3DriveMap, VolumeMembersAreLeftOut) {
    std::string member, unconfigured;
    {
        Ir3World probe(Json::array({ir3test::irAdapter()}));
        ASSERT_EQ(probe.init(), 1u);
        member = vpd83(0);
        unconfigured = vpd83(3);
    }
    ASSERT_NE(member, unconfigured);
    Ir3World w(Json::array({ir3test::irAdapter()}));
    Json path = Json::array({{{"name", "vmhba3:C0:T5:L0"}, {"channel", 0}, {"target", 5}, {"lun", 0}}});
    w.setHost(
        {{"storage",
          {{"adapters", Json::array({{{"name", "vmhba3"}, {"bus", 95}, {"slot", 0}, {"function", 0}}})},
           {"devices",
            Json::array(
                {{{"uid", "naa.5000c500a1b2d301"}, {"adapter", "vmhba3"}, {"vpd83", member}, {"paths", path}},
                 {{"uid", "naa.5000c500a1b2d331"},
                  {"adapter", "vmhba3"},
                  {"vpd83", unconfigured},
                  {"paths", path}}})}}}});
    w.port.storage = sim::hba::inProcessStorageApi();
    ASSERT_EQ(w.init(), 1u);
    Answer map = w.run(QV_CTRL_CMD_TYPE, 21, kCtrl, 10804);
    ASSERT_EQ(map.status, 0u);
    ASSERT_EQ(map.u32(0), 1u); // the unconfigured drive only
    EXPECT_EQ(map.u16(4), 3u);
    EXPECT_EQ(map.u32(4 + 12), 5u);
    EXPECT_EQ(map.text(4 + 16, 16), "5000c500a1b2d331");
    EXPECT_EQ(w.run(QV_CTRL_CMD_TYPE, 21, kCtrl, 10803).status, 0x800Cu);
}

} // namespace
