// Images read out of a simulated adapter's flash (pieces, sizes, NVDATA out of
// the firmware, the option ROM region and its version words), the mapping of
// drives to the host's devices, and the partition command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvUpload.h"
#include "tests/hbalib/HbaTestWorld.h"

using hbatest::HbaWorld;
using hbatest::Json;

namespace {

uint32_t get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The small adapter with these images, brought up.
void start(HbaWorld& w, const Json& images, const Json& faults = Json::array()) {
    Json adapter = hbatest::smallAdapter();
    adapter["images"] = images;
    adapter["faults"] = faults;
    w.writeWorld(Json::array({adapter}));
    w.discover();
    w.clearJournal();
}

std::vector<Json> uploads(const HbaWorld& w) {
    std::vector<Json> lines;
    for (const Json& line : w.journal())
        if (line.value("function", "") == "0x00000012")
            lines.push_back(line);
    return lines;
}

QV_LIB_CMD_PARAM uploadRecord(uint8_t type, void* data, uint32_t size) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_CTRL_CMD_TYPE;
    plcp.cmd = QV_UPLOAD_CTRL_IMAGE;
    plcp.ctrlId = hbatest::firstCtrl();
    plcp.cmdParam_1b[0] = type;
    plcp.dataSize = size;
    plcp.pData = data;
    return plcp;
}

TEST(HbaUpload, AnImageComesInPiecesOfAtMost64KiB) {
    HbaWorld w;
    start(w, Json::parse(R"({"firmware": {"version": "0x18000100", "size": 131073}})"));
    std::vector<uint8_t> image(131073, 0xAA);
    uint32_t actual = 0;
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, image.data(), 131073, &actual), 0u);
    EXPECT_EQ(actual, 131073u);
    EXPECT_EQ(get32(image.data()), 0xEA000000u);
    EXPECT_EQ(image[131072], 0); // the last piece arrived too
    std::vector<Json> sent = uploads(w);
    ASSERT_EQ(sent.size(), 3u);
    const uint32_t offsets[] = {0, 65536, 131072}, sizes[] = {65536, 65536, 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i]["imageType"], 1);
        EXPECT_EQ(sent[i]["imageOffset"], offsets[i]);
        EXPECT_EQ(sent[i]["imageSize"], sizes[i]);
    }
    // A size question is one request of size 0.
    w.clearJournal();
    actual = 0;
    EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, nullptr, 0, &actual), 0u);
    EXPECT_EQ(actual, 131073u);
    EXPECT_EQ(uploads(w).size(), 1u);
}

TEST(HbaUpload, AFailedPieceReportsTheSizeWhenTheBufferIsShort) {
    const struct {
        uint32_t bufferSize;
        uint32_t status;
    } cases[] = {{256, 0x800C}, {300000, 0x4007}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        HbaWorld w;
        start(w, Json::parse(R"({"firmware": {"size": 300000}})"),
              Json::parse(R"([{"function": "0x12", "iocStatus": "0x0007"}])"));
        std::vector<uint8_t> buffer(c.bufferSize);
        uint32_t actual = 0;
        EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, buffer.data(), c.bufferSize, &actual), c.status);
        EXPECT_EQ(actual, c.status == 0x800C ? 300000u : 0u);
        EXPECT_EQ(uploads(w).size(), 1u); // no retry
    }
}

TEST(HbaUpload, TheCommandCopiesAsMuchAsTheCallerAsked) {
    HbaWorld w;
    std::string hex;
    for (int i = 0; i < 200; ++i)
        hex += (i ? " " : "") + std::string(1, "0123456789abcdef"[i / 16 % 16]) + "0123456789abcdef"[i % 16];
    Json images = Json::object();
    images["raw"] = Json::object({{"9", hex}});
    start(w, images);

    QV_LIB_CMD_PARAM plcp = uploadRecord(9, nullptr, 7);
    EXPECT_EQ(UploadCtrlImage(&plcp), 0u);
    EXPECT_EQ(plcp.dataSize, 200u);

    std::vector<uint8_t> out(150, 0xEE);
    plcp = uploadRecord(9, out.data(), 100);
    EXPECT_EQ(UploadCtrlImage(&plcp), 0u);
    EXPECT_EQ(plcp.dataSize, 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(out[i], i) << i;
    EXPECT_EQ(out[100], 0xEE);

    // Refused types send nothing; a kind the adapter lacks is not present.
    w.clearJournal();
    for (uint8_t type : {4, 7, 8, 12, 16, 255}) {
        plcp = uploadRecord(type, out.data(), 100);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0x8019u) << int(type);
    }
    EXPECT_TRUE(uploads(w).empty());
    for (uint8_t type : {2, 5, 6, 10}) {
        plcp = uploadRecord(type, out.data(), 100);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0x8128u) << int(type);
        plcp = uploadRecord(type, nullptr, 100);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0u) << int(type);
        EXPECT_EQ(plcp.dataSize, 0u);
    }
    plcp = uploadRecord(9, nullptr, 0);
    plcp.ctrlId = hbatest::firstCtrl() + 1;
    EXPECT_EQ(UploadCtrlImage(&plcp), 0x800Au);
}

TEST(HbaUpload, NvdataComesOutOfTheFirmwareWhenItsRecordMatchesTheAdapter) {
    const struct {
        const char* firmware;
        uint32_t status;
    } cases[] = {
        {R"({"nvdata": "0x0E000100"})", 0},
        {R"({"nvdata": "0x0E000100", "nvdataRecord": {"vendorId": "0x1000"}})", 0x8128},
        {R"({"nvdata": "0x0E000100", "nvdataRecord": {"deviceId": "0x00E7"}})", 0x8128},
        {R"({"nvdata": "0x0E000100", "generic": true, "nvdataRecord": {"deviceId": "0x00E7"}})", 0},
        {R"({"nvdata": "0x0E000100", "nvdataRecord": {"revision": 0, "highRevision": 3}})", 0},
        {R"({"nvdata": "0x0E000100", "nvdataRecord": {"revision": 0, "highRevision": 1}})", 0x8128},
        {R"({"nvdata": "0x0E000100", "nvdataRecord": {"revision": 255, "highRevision": 3}})", 0x8128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        HbaWorld w;
        Json images = Json::object();
        images["firmware"] = Json::parse(c.firmware);
        start(w, images);
        QV_LIB_CMD_PARAM plcp = uploadRecord(3, nullptr, 0);
        EXPECT_EQ(UploadCtrlImage(&plcp), c.status);
        if (c.status != 0)
            continue;
        EXPECT_EQ(plcp.dataSize, 256u);
        std::vector<uint8_t> out(300, 0xEE);
        plcp = uploadRecord(3, out.data(), 300);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0u);
        EXPECT_EQ(out[0], 3); // the extended image header first
        EXPECT_EQ(out[256], 0xEE);
    }
}

// Extended-image chains whose offsets leave the image or loop end the walk.
TEST(HbaUpload, ABrokenExtendedImageChainIsNotFollowed) {
    HbaWorld w;
    start(w, Json::parse(R"({"firmware": {"nvdata": "0x0E000100"}})"));
    std::vector<uint8_t> image(0x400);
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, image.data(), 0x400), 0u);
    const uint8_t* header = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), image.data(), 0x400, &header, &size, 7, 0), 0u);
    EXPECT_EQ(header, image.data() + 0x200);
    // Cut short, the image's NVDATA image reports only the bytes present.
    ASSERT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), image.data(), 0x3C0, &header, &size, 3, 0), 0u);
    EXPECT_EQ(size, 0xC0u);

    std::vector<uint8_t> looped = image;
    uint32_t back = 0x100; // the NVDATA image's next points at the devices image
    std::memcpy(&looped[0x200 + 0x0C], &back, 4);
    std::memcpy(&looped[0x300 + 0x0C], &back, 4);
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 9, 0),
              0x8128u);
    uint32_t far = 0x7FFFFFF0;
    std::memcpy(&looped[0x100 + 0x30], &far, 4);
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 3, 0),
              0x8128u);
    std::memcpy(&looped[0x2C], &far, 4);
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 3, 0),
              0x8128u);
}

const char* const kRegion = R"J({"optionRom": [
    {"type": "x86", "codeRevision": "0x0739", "vendorVersion": "0x0100", "blocks": 2, "text": "@(#)x86 BIOS 07.39.01.00"},
    {"type": "vendor", "for": "x86"},
    {"type": "efi", "codeRevision": "0x0610", "efiVersion": "0x0000", "blocks": 3},
    {"type": "vendor", "for": "efi"},
    {"type": "fcode", "text": "@(#)VEK FCode Version 4.01.02 (2024)"}]})J";

TEST(HbaUpload, OptionRomImagesComeWithTheirVendorImages) {
    HbaWorld w;
    start(w, Json::parse(kRegion));
    QV_LIB_CMD_PARAM plcp = uploadRecord(2, nullptr, 0);
    const struct {
        uint8_t codeType;
        uint32_t length;
        uint8_t lastCode;
    } cases[] = {{0, 1024 + 512, 0xFF}, {3, 1536 + 512, 0xFF}, {1, 512, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.codeType));
        uint8_t* image = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(doBiosFcodeUpload(&plcp, &image, &length, c.codeType), 0u);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(image[0x40 + 0x14], c.codeType);
        EXPECT_EQ(image[length - 512 + 0x40 + 0x14], c.lastCode);
        delete[] image;
    }
    uint32_t versions[3] = {1, 1, 1};
    EXPECT_EQ(GetAllBiosVersions(hbatest::firstCtrl(), versions), 0u);
    EXPECT_EQ(versions[0], 0x07390100u);
    EXPECT_EQ(versions[1], 0x04010200u);
    EXPECT_EQ(versions[2], 0x06100000u);
}

TEST(HbaUpload, OptionRomWalkRefusesBadImages) {
    const struct {
        const char* region;
        uint32_t status;
    } cases[] = {
        {R"({"optionRom": {"hex": "12 34 00 00"}})", 0x810C},
        {R"({"optionRom": {"hex": "55 aa 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 20 00"}})",
         0x810C},
    };
    for (const auto& c : cases) {
        HbaWorld w;
        start(w, Json::parse(c.region));
        QV_LIB_CMD_PARAM plcp = uploadRecord(2, nullptr, 0);
        uint8_t* image = nullptr;
        uint32_t length = 0;
        EXPECT_EQ(doBiosFcodeUpload(&plcp, &image, &length, 0), c.status) << c.region;
        EXPECT_EQ(image, nullptr);
    }
    // An image that claims no length ends the walk instead of looping.
    std::vector<uint8_t> rom(512, 0);
    rom[0] = 0x55, rom[1] = 0xAA, rom[0x18] = 0x40;
    std::memcpy(&rom[0x40], "PCIR", 4);
    Json images = Json::object();
    images["optionRom"] = Json::object({{"hex", sim::toHex(rom.data(), rom.size())}});
    HbaWorld w;
    start(w, images);
    QV_LIB_CMD_PARAM plcp = uploadRecord(2, nullptr, 0);
    uint8_t* image = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(doBiosFcodeUpload(&plcp, &image, &length, 0), 0x810Eu);
    uint32_t versions[3];
    EXPECT_EQ(GetAllBiosVersions(hbatest::firstCtrl(), versions), 0u);
}

TEST(HbaUpload, FcodeVersionWords) {
    const struct {
        const char* text;
        uint32_t word;
    } cases[] = {
        {"@(#)VEK FCode Version 4.01.02 (2024)", 0x04010200},
        {"@(#)VEK FCode Version 4.01.02.07", 0x04010207},
        {"@(#)VEK FCode Version a.12.34.56\"", 0x0A0C2238},
        {"no marker Version 4.01.02.07", 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image(64, 0);
        std::memcpy(image.data() + 8, c.text, std::strlen(c.text));
        EXPECT_EQ(FcodeVersionWord(image.data(), static_cast<uint32_t>(image.size())), c.word) << c.text;
    }
}

} // namespace
