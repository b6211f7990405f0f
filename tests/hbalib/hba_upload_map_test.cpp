// Images read out of a simulated adapter's flash (pieces, sizes, NVDATA out of
// the firmware, the option ROM region and its version words), the mapping of
// drives to the host's devices, and the partition command.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/it/QvDriveMap.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPartition.h"
#include "hbalib/it/QvUpload.h"
#include "tests/hbalib/HbaTestWorld.h"

using hbatest::HbaWorld;
using hbatest::Json;

// The tests that write their own world call this themselves once the world file is in place,
// passing a 260-byte buffer for the list.
uint32_t DiscoverCtrl(void* list);

namespace {

// Copies the bytes rather than casting the pointer, so p needs no alignment. The word takes the
// host's byte order, so the expected values below hold on a little-endian host.
uint32_t get32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The small adapter with these images, brought up.
void start(HbaWorld& w, const Json& images, const Json& faults = Json::array()) {
    // Images and faults are put into the adapter before the world is written, because discovery
    // already talks to the adapter described there.
    Json adapter = hbatest::smallAdapter();
    adapter["images"] = images;
    adapter["faults"] = faults;
    w.writeWorld(Json::array({adapter}));
    w.discover();
    // Drops what discovery itself sent, so that the uploads a test counts afterwards are its own.
    w.clearJournal();
}

// Keeps the journal's order, so entry i is the i-th upload sent. The default "" lets lines that
// carry no function be passed over instead of throwing.
std::vector<Json> uploads(const HbaWorld& w) {
    std::vector<Json> lines;
    for (const Json& line : w.journal())
        if (line.value("function", "") == "0x00000012")
            lines.push_back(line);
    return lines;
}

// Builds the command record for one image type, which travels in the first parameter byte. With a
// null data pointer the command is a size question, and the answer comes back in dataSize. The
// record starts zeroed, so a field not set here reads as 0.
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

// 131073 is 2 * 65536 + 1, the smallest size that needs two full pieces and a third of a single
// byte. That catches both a lost remainder and an offset that does not advance.
TEST(HbaUpload, AnImageComesInPiecesOfAtMost64KiB) {
    HbaWorld w;
    start(w, Json::parse(R"({"firmware": {"version": "0x18000100", "size": 131073}})"));
    // The 0xAA filling is what makes the check of the last byte mean something: the 0 found there
    // must have been written by the one-byte piece.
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
    // With a null buffer and size 0 the call still reports the full image size, at the cost of one
    // request rather than three.
    EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, nullptr, 0, &actual), 0u);
    EXPECT_EQ(actual, 131073u);
    EXPECT_EQ(uploads(w).size(), 1u);
}

// Each piece is the whole image's bytes at its offset, the buffer past the
// image's end zeroed: the image read piece by piece is whole (its words add
// up to 0, its headers say its version and size, every byte after them is
// 0), and the first piece, one in the middle, the last short one and an
// empty one at the end are those bytes, for two sizes of the image. An
// offset past the end is refused.
TEST(HbaUpload, EachPieceIsTheWholeImageAtItsOffset) {
    // One world serves both sizes. start() writes a new adapter and discovers again in each round,
    // so the second round must see the 12345-byte image and nothing left from the first.
    HbaWorld w;
    for (uint32_t imageSize : {10000u, 12345u}) {
        SCOPED_TRACE(imageSize);
        Json images = Json::object();
        images["firmware"] = {{"version", "0x18000100"}, {"size", imageSize}};
        start(w, images);
        // The extra 4096 bytes take the overhang of the last read, which is always a full 4096.
        // For 10000 the reads start at 0, 4096 and 8192, and the last one ends at 12288, past the
        // image.
        std::vector<uint8_t> whole(imageSize + 4096);
        for (uint32_t at = 0; at < imageSize; at += 4096) {
            uint32_t actual = 0;
            ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, at, whole.data() + at, 4096, &actual), 0u);
            // The size reported is that of the whole image, whatever offset and length the piece
            // had.
            ASSERT_EQ(actual, imageSize);
        }
        // Cuts the zeroed overhang off, so the checks below count the image's own bytes.
        whole.resize(imageSize);
        uint32_t sum = 0;
        // The sum wraps modulo 2^32, which is how the words of a checksummed image come to 0.
        // Bytes that do not fill a word are left out: 12345 is 4 * 3086 + 1, so its last byte is
        // covered by the zero count further down instead.
        for (size_t i = 0; i + 4 <= whole.size(); i += 4)
            sum += get32(&whole[i]);
        EXPECT_EQ(sum, 0u);
        EXPECT_EQ(get32(&whole[FW_HDR_SIGNATURE]), FW_SIGNATURE);
        EXPECT_EQ(get32(&whole[FW_HDR_FW_VERSION]), 0x18000100u);
        EXPECT_EQ(get32(&whole[FW_HDR_SIZE + FW_HDR_IMAGE_SIZE]), imageSize);
        EXPECT_EQ(static_cast<size_t>(std::count(whole.begin() + 0x400, whole.end(), 0)), imageSize - 0x400u);
        // The second piece starts at an odd offset. The third is the short tail: 10000 gives
        // offset 8192 with 1808 bytes inside the image, 12345 gives 12288 with 57. The fourth
        // starts exactly at the end, which is still accepted and returns 64 zeros.
        const struct {
            uint32_t offset, size;
        } pieces[] = {{0, 4096}, {3001, 2048}, {imageSize - imageSize % 4096, 4096}, {imageSize, 64}};
        for (const auto& piece : pieces) {
            SCOPED_TRACE(piece.offset);
            // Filled with 0xEE so that the zeros past the image's end are known to have been
            // written by the call.
            std::vector<uint8_t> got(piece.size, 0xEE);
            uint32_t actual = 0;
            ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, piece.offset, got.data(), piece.size, &actual),
                      0u);
            EXPECT_EQ(actual, imageSize);
            // Number of requested bytes that lie inside the image. The subtraction cannot wrap
            // because no offset in the table exceeds imageSize.
            size_t inside = std::min<size_t>(piece.size, imageSize - piece.offset);
            EXPECT_TRUE(std::equal(got.begin(), got.begin() + inside, whole.begin() + piece.offset));
            EXPECT_EQ(std::count(got.begin() + inside, got.end(), 0), static_cast<long>(piece.size - inside));
        }
        w.clearJournal();
        std::vector<uint8_t> past(64);
        // One byte beyond the last accepted offset. The refusal comes from the adapter and not
        // from a check before sending: the journal holds one request, ended with IOC status 7 and
        // without delivered data.
        EXPECT_EQ(UploadImage(hbatest::firstCtrl(), 1, imageSize + 1, past.data(), 64), 0x800Cu);
        std::vector<Json> sent = uploads(w);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]["iocStatus"], "0x00000007");
        EXPECT_FALSE(sent[0].contains("delivered"));
    }
}

// The adapter fails the upload with IOC status 7 in both cases, and the caller's buffer decides
// what is reported. 256 bytes are fewer than the image's 300000, so the answer is 0x800C with the
// needed size. A buffer of 300000 is large enough, so the failure itself comes back as 0x4007 and
// the size stays 0.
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
    // Becomes the text "00 01 02 ... c7", 200 bytes whose value is their own index. For i = 171
    // the high digit is 171 / 16 % 16 = 10 and the low one 171 % 16 = 11, giving "ab". A wrong
    // offset in the copy then shows up as a wrong value.
    std::string hex;
    for (int i = 0; i < 200; ++i)
        hex += (i ? " " : "") + std::string(1, "0123456789abcdef"[i / 16 % 16]) + "0123456789abcdef"[i % 16];
    Json images = Json::object();
    // The key "9" is the image type these bytes are served under, matching the type put in the
    // records below.
    images["raw"] = Json::object({{"9", hex}});
    start(w, images);

    // The size question ignores the 7 passed in and overwrites it with the image's 200 bytes.
    QV_LIB_CMD_PARAM plcp = uploadRecord(9, nullptr, 7);
    EXPECT_EQ(UploadCtrlImage(&plcp), 0u);
    EXPECT_EQ(plcp.dataSize, 200u);

    // The buffer is 50 bytes longer than the size asked for, so a copy that went by the image's
    // 200 bytes or by anything above 100 would change out[100].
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
    // An absent kind fails when data is wanted, but its size question succeeds with size 0.
    // Callers that ask for the size first therefore have to treat 0 as "not there".
    for (uint8_t type : {2, 5, 6, 10}) {
        plcp = uploadRecord(type, out.data(), 100);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0x8128u) << int(type);
        plcp = uploadRecord(type, nullptr, 100);
        EXPECT_EQ(UploadCtrlImage(&plcp), 0u) << int(type);
        EXPECT_EQ(plcp.dataSize, 0u);
    }
    // The world has a single adapter, so the next id belongs to none and the lookup fails before
    // the type matters.
    plcp = uploadRecord(9, nullptr, 0);
    plcp.ctrlId = hbatest::firstCtrl() + 1;
    EXPECT_EQ(UploadCtrlImage(&plcp), 0x800Au);
}

// The record inside the firmware has to name the adapter's vendor and device, and its revision
// span has to take the adapter in: 0 to 3 does, 0 to 1 and 255 to 3 do not. A generic image is
// accepted although its device id differs.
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
        // A refused image has no size or bytes to check.
        if (c.status != 0)
            continue;
        EXPECT_EQ(plcp.dataSize, 256u);
        // Asks for 300 bytes of a 256-byte image. The copy must stop at the image's end and leave
        // byte 256 as it was.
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
    // 0x400 bytes are enough to hold the headers and both extended images looked for here, so the
    // rest of the firmware is not read.
    std::vector<uint8_t> image(0x400);
    ASSERT_EQ(UploadImage(hbatest::firstCtrl(), 1, 0, image.data(), 0x400), 0u);
    const uint8_t* header = nullptr;
    uint32_t size = 0;
    // The sixth argument is the image type looked for, and the fourth is the number of bytes the
    // walk may look at. The header handed back points into the caller's buffer, so it is valid as
    // long as that buffer is.
    ASSERT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), image.data(), 0x400, &header, &size, 7, 0), 0u);
    EXPECT_EQ(header, image.data() + 0x200);
    // Cut short, the image's NVDATA image reports only the bytes present.
    ASSERT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), image.data(), 0x3C0, &header, &size, 3, 0), 0u);
    // The NVDATA image starts at 0x300 and the buffer ends at 0x3C0, which leaves 0xC0 of its
    // 0x100 bytes.
    EXPECT_EQ(size, 0xC0u);

    // Works on a copy, and the damage adds up: the loop stays in place while the far offsets are
    // written afterwards.
    std::vector<uint8_t> looped = image;
    uint32_t back = 0x100; // the NVDATA image's next points at the devices image
    std::memcpy(&looped[0x200 + 0x0C], &back, 4);
    std::memcpy(&looped[0x300 + 0x0C], &back, 4);
    // Type 9 is in neither image, so no find can stop the walk early. It has to notice by itself
    // that the chain never ends.
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 9, 0),
              0x8128u);
    // Far beyond the 0x400 bytes given. The NVDATA image still lies at 0x300, but the walk must
    // give up at the bad offset instead of reading outside the buffer.
    uint32_t far = 0x7FFFFFF0;
    std::memcpy(&looped[0x100 + 0x30], &far, 4);
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 3, 0),
              0x8128u);
    std::memcpy(&looped[0x2C], &far, 4);
    EXPECT_EQ(GetFirmwareExtendedImage(hbatest::firstCtrl(), looped.data(), 0x400, &header, &size, 3, 0),
              0x8128u);
}

// The raw string has the delimiter J because the FCode text ends in a parenthesis followed by a
// quote, which would close a plain raw string in the middle of the JSON.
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
    // Lengths are in blocks of 512 bytes: the x86 image has 2 blocks and the EFI image 3, each
    // followed by a vendor image of 1 block, while FCode stands alone. The last block's code type
    // is therefore 0xFF for the first two and FCode's own 1 for the third.
    const struct {
        uint8_t codeType;
        uint32_t length;
        uint8_t lastCode;
    } cases[] = {{0, 1024 + 512, 0xFF}, {3, 1536 + 512, 0xFF}, {1, 512, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.codeType));
        // The upload allocates the image and the caller owns it, to be released with delete[].
        uint8_t* image = nullptr;
        uint32_t length = 0;
        ASSERT_EQ(doBiosFcodeUpload(&plcp, &image, &length, c.codeType), 0u);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(length, c.length);
        // The PCI data structure starts at 0x40 in these images, and its code type is the byte at
        // 0x14.
        EXPECT_EQ(image[0x40 + 0x14], c.codeType);
        EXPECT_EQ(image[length - 512 + 0x40 + 0x14], c.lastCode);
        delete[] image;
    }
    // The slots are x86, FCode, EFI, which is not the order of the region. x86 joins its code
    // revision 0x0739 and vendor version 0x0100 into 0x07390100, and EFI does the same with 0x0610
    // and 0x0000. Starting from 1 shows that each slot was written.
    uint32_t versions[3] = {1, 1, 1};
    EXPECT_EQ(GetAllBiosVersions(hbatest::firstCtrl(), versions), 0u);
    EXPECT_EQ(versions[0], 0x07390100u);
    EXPECT_EQ(versions[1], 0x04010200u);
    EXPECT_EQ(versions[2], 0x06100000u);
}

TEST(HbaUpload, OptionRomWalkRefusesBadImages) {
    // The first region lacks the 55 AA signature. The second has it, but its pointer at 0x18 leads
    // to 0x20, where no PCI data structure stands.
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
        // On failure the caller gets no buffer, so there is nothing to release.
        EXPECT_EQ(image, nullptr);
    }
    // An image that claims no length ends the walk instead of looping.
    std::vector<uint8_t> rom(512, 0);
    // A valid signature and a pointer to a valid PCIR mark, so the image passes the checks that
    // stopped the two regions above. Its length stays 0 and the failure gets its own status,
    // 0x810E.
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
    // The version query treats the same broken region as no error; its words are not checked here.
    uint32_t versions[3];
    EXPECT_EQ(GetAllBiosVersions(hbatest::firstCtrl(), versions), 0u);
}

// One byte of the word per field, highest first. The third text shows how fields are read: "a" is
// taken as a hexadecimal digit, while 12, 34 and 56 are decimal and become 0x0C, 0x22 and 0x38. A
// missing fourth field counts as 0, and text without the marker gives 0 altogether.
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
        // The text starts at byte 8, so the marker has to be searched for, and the zeros after it
        // end the last field.
        std::vector<uint8_t> image(64, 0);
        std::memcpy(image.data() + 8, c.text, std::strlen(c.text));
        EXPECT_EQ(FcodeVersionWord(image.data(), static_cast<uint32_t>(image.size())), c.word) << c.text;
    }
}

// A VPD page 0x83 with one NAA designator, padded to the 96 bytes asked for.
std::string vpdPage(uint64_t naa, size_t padTo = 96) {
    // The page length 0x0C covers the 4-byte designator header and the 8 bytes of the NAA name,
    // which follow with the most significant byte first.
    std::vector<uint8_t> page = {0x00, 0x83, 0x00, 0x0C, 0x01, 0x03, 0x00, 0x08};
    for (int i = 7; i >= 0; --i)
        page.push_back(static_cast<uint8_t>(naa >> (8 * i)));
    page.resize(padTo, 0);
    return sim::toHex(page.data(), page.size());
}

// Answers an INQUIRY for page 0x83 (12 is the command, 01 asks for a vital product data page) on
// the one device handle given.
Json vpdFixture(int handle, const std::string& page) {
    return Json{{"path", "scsi"}, {"handle", handle}, {"match", "12 01 83"}, {"data", page}};
}

// The small adapter with VPD pages for its disks (default: its two disks),
// and the host's view.
void startMapped(HbaWorld& w, const Json& storage, int bus = 94, const Json& fixtures = Json()) {
    Json adapter = hbatest::smallAdapter();
    // The bus ties the adapter to the host's view: 94 is the bus of vmhba2 in kHostStorage, and a
    // different one leaves the adapter without a host counterpart.
    adapter["pci"]["bus"] = bus;
    adapter["fixtures"] = fixtures.is_array() ? fixtures
                                              : Json::array({vpdFixture(10, vpdPage(0x5000C500A1B2C301ull)),
                                                             vpdFixture(11, vpdPage(0x5001D4B0C2A5F0C2ull))});
    // The world is written twice because the host's section stands beside the adapters and is
    // added to the file read back. Both this and the storage interface must be in place before
    // discovery.
    w.writeWorld(Json::array({adapter}));
    Json world = w.readWorld();
    world["host"] = Json{{"storage", storage}};
    hbaworld::writeWorldFile(w.worldPath, world.dump(2));
    w.port.storage = sim::hba::inProcessStorageApi();
    uint8_t list[260];
    ASSERT_EQ(DiscoverCtrl(list), 0u);
}

// Device ids are given out during discovery, so tests look them up by handle instead of assuming
// values. An unknown controller or handle gives 0xFFFF.
uint16_t deviceIdOfHandle(uint16_t handle) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, hbatest::firstCtrl());
    for (uint32_t i = 0; ctrl && i < ctrl->pdInfo.m_count; ++i)
        if (ctrl->pdInfo.m_pdInfo[i].DeviceHandle == handle)
            return ctrl->pdInfo.m_pdInfo[i].DeviceId;
    return 0xFFFF;
}

// Two of the five devices should be mapped. The first carries a name no drive has, the fourth has
// the SATA drive's page but sits on vmhba9, and the last is inactive. VPD_SAS and VPD_SATA are
// filled in by hostStorage().
const char* const kHostStorage = R"({
  "adapters": [{"name": "vmhba2", "bus": 94, "slot": 0, "function": 0}, {"name": "vmhba9", "bus": 3}],
  "devices": [
    {"uid": "naa.5000c5aaaaaaaaaa", "adapter": "vmhba2", "vpd83": "00 83 00 0c 01 03 00 08 50 00 c5 00 aa aa aa aa"},
    {"uid": "naa.5000c500a1b2c301", "adapter": "vmhba2", "vpd83": "VPD_SAS",
     "paths": [{"name": "vmhba2:C0:T3:L0", "channel": 0, "target": 3, "lun": 0},
               {"name": "vmhba2:C1:T3:L0", "channel": 1, "target": 3, "lun": 0}]},
    {"uid": "t10.QT96B2", "adapter": "vmhba2", "vpd83": "VPD_SATA",
     "paths": [{"name": "vmhba2:C0:T4:L7", "channel": 0, "target": 4, "lun": 7}]},
    {"uid": "naa.5001d4b0c2a5f0c2", "adapter": "vmhba9", "vpd83": "VPD_SATA"},
    {"uid": "naa.inactive", "adapter": "vmhba2", "active": false, "vpd83": "VPD_SAS"}]})";

Json hostStorage() {
    std::string text = kHostStorage;
    // Replaces until the key is gone, which ends because the hexadecimal values never contain a
    // key. Neither key is part of the other, so the order of the two calls does not matter.
    auto replace = [&](const std::string& key, const std::string& value) {
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    };
    replace("VPD_SAS", vpdPage(0x5000C500A1B2C301ull));
    replace("VPD_SATA", vpdPage(0x5001D4B0C2A5F0C2ull));
    return Json::parse(text);
}

QV_LIB_CMD_PARAM mapRecord(void* data, uint32_t size) {
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmdType = QV_CTRL_CMD_TYPE;
    plcp.cmd = QV_GET_DRIVE_MAP_INFO;
    plcp.ctrlId = hbatest::firstCtrl();
    plcp.dataSize = size;
    plcp.pData = data;
    return plcp;
}

TEST(HbaDriveMap, DrivesAreMatchedToHostDevicesByTheirVpdPage) {
    HbaWorld w;
    startMapped(w, hostStorage());
    // Four guard bytes behind the block show that zeroing the unused entries stops at
    // QV_DRIVE_MAP_SIZE.
    std::vector<uint8_t> block(QV_DRIVE_MAP_SIZE + 4, 0xEE);
    QV_LIB_CMD_PARAM plcp = mapRecord(block.data(), QV_DRIVE_MAP_SIZE - 1);
    EXPECT_EQ(GetDriveMapInfo(&plcp), 0x800Cu);
    plcp = mapRecord(nullptr, QV_DRIVE_MAP_SIZE);
    EXPECT_EQ(GetDriveMapInfo(&plcp), 0x800Bu);
    plcp = mapRecord(block.data(), QV_DRIVE_MAP_SIZE);
    ASSERT_EQ(GetDriveMapInfo(&plcp), 0u);

    ASSERT_EQ(get32(block.data()), 2u);
    // A 4-byte count is followed by entries of 36 bytes: the device id in the first two bytes, LUN
    // at 4, channel at 8, target at 12 and the name at 16.
    const uint8_t* first = block.data() + 4;
    EXPECT_EQ(first[0] | (first[1] << 8), deviceIdOfHandle(10));
    EXPECT_EQ(get32(first + 4), 0u); // LUN, channel, target of the first path
    EXPECT_EQ(get32(first + 8), 0u);
    EXPECT_EQ(get32(first + 12), 3u);
    // The "naa." prefix is dropped, leaving 16 digits that fill the field with no terminator. A
    // "t10." name keeps its prefix and is padded with zeros, as the second entry shows.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first + 16), 16), "5000c500a1b2c301");
    const uint8_t* second = first + 36;
    EXPECT_EQ(second[0] | (second[1] << 8), deviceIdOfHandle(11));
    EXPECT_EQ(get32(second + 4), 7u);
    EXPECT_EQ(get32(second + 12), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 16), 16),
              std::string("t10.QT96B2\0\0\0\0\0\0", 16));
    EXPECT_EQ(block[4 + 72], 0); // the rest of the block zeroed
    EXPECT_EQ(block[QV_DRIVE_MAP_SIZE - 1], 0);
    EXPECT_EQ(block[QV_DRIVE_MAP_SIZE], 0xEE);
}

TEST(HbaDriveMap, HostFailuresEndTheMappingButNotTheCommand) {
    // Entries found before a failure stay counted: when the second drive's page cannot be read,
    // the first is already in. Failing paths end the mapping at the first match, so nothing is
    // counted, whereas a device that merely has no paths is skipped and the second drive is still
    // mapped.
    const struct {
        const char* what;
        uint32_t entries;
        uint32_t funcStatus;
    } cases[] = {
        {"pci 0/0/0", 0, 0xFFFFFFFF},
        {"unknown adapter", 0, 0xFFFFFFFF},
        {"vpd fails second", 1, 0xFFFFFFFF},
        {"paths fail", 0, 0xFFFFFFFF},
        {"no paths", 1, 0},
        {"no host devices", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string what = c.what;
        Json storage = hostStorage();
        Json& devices = storage["devices"];
        if (what == "unknown adapter")
            storage["adapters"][0]["bus"] = 95;
        if (what == "vpd fails second")
            devices[2]["vpdFails"] = true;
        if (what == "paths fail")
            devices[1]["pathsFail"] = true;
        if (what == "no paths")
            devices[1].erase("paths");
        if (what == "no host devices")
            devices = Json::array();
        HbaWorld w;
        startMapped(w, storage, what == "pci 0/0/0" ? 0 : 94);
        std::vector<uint8_t> block(QV_DRIVE_MAP_SIZE, 0xEE);
        EXPECT_EQ(GetDriveMapInfoFunc(hbatest::firstCtrl(), block.data()), c.funcStatus);
        EXPECT_EQ(get32(block.data()), c.entries);
        QV_LIB_CMD_PARAM plcp = mapRecord(block.data(), QV_DRIVE_MAP_SIZE);
        // The command reports success in all six cases, so its caller sees a failed mapping just
        // as a smaller count.
        EXPECT_EQ(GetDriveMapInfo(&plcp), 0u);
    }
}

// Pages longer than the 96 bytes read from the drive are compared as far as
// they were read; a different length never matches.
TEST(HbaDriveMap, LongPagesAreComparedAsFarAsTheyWereRead) {
    // One buffer is changed step by step, and each text is taken before the next change. Byte 150
    // lies past the 96 bytes read from the drive, so that difference goes unnoticed. The length
    // byte 0x81 against 0x80 lies inside them and rules the match out.
    std::vector<uint8_t> page(200, 0x5A);
    page[0] = 0, page[1] = 0x83, page[2] = 0, page[3] = 0x80;
    std::string drive = sim::toHex(page.data(), 96);
    page[150] = 0x00;
    std::string hostSame = sim::toHex(page.data(), page.size());
    page[3] = 0x81;
    std::string hostLonger = sim::toHex(page.data(), page.size());
    for (const auto& host : {std::make_pair(hostSame, 1u), std::make_pair(hostLonger, 0u)}) {
        Json storage = hostStorage();
        storage["devices"] = Json::array({Json{{"uid", "naa.600000000000000a"},
                                               {"adapter", "vmhba2"},
                                               {"vpd83", host.first},
                                               {"paths", Json::array({Json{{"channel", 2}}})}}});
        HbaWorld w;
        startMapped(w, storage, 94, Json::array({vpdFixture(10, drive)}));
        std::vector<uint8_t> block(QV_DRIVE_MAP_SIZE);
        EXPECT_EQ(GetDriveMapInfoFunc(hbatest::firstCtrl(), block.data()), 0u);
        EXPECT_EQ(get32(block.data()), host.second);
    }
}

TEST(HbaDriveMap, DiskNodeNames) {
    // Names count like spreadsheet columns: 0 to 25 are a to z, and the two-letter names run from
    // 26 to 26 + 26 * 26 - 1 = 701. 702 would need a third letter and is refused, as is a negative
    // number.
    const struct {
        int32_t n;
        const char* name;
        uint32_t status;
    } cases[] = {{0, "a", 0},    {25, "z", 0},      {26, "aa", 0},   {27, "ab", 0},
                 {701, "zz", 0}, {702, "", 0x8022}, {-1, "", 0x8022}};
    for (const auto& c : cases) {
        // Filled with x so that the empty name expected on failure has to be written by the call.
        char name[4] = {'x', 'x', 'x', 0};
        EXPECT_EQ(get_os_device_name_from_device_number(c.n, name), c.status) << c.n;
        EXPECT_STREQ(name, c.name) << c.n;
    }
}

TEST(HbaDriveMap, DeviceNodesComeOnlyFromPlainByIdLinks) {
    // The one accepted row has the whole name after "wwn-0x" and a target of exactly "../../" plus
    // a short node name. The others vary one thing at a time: a partition link, an absolute
    // target, other folders in it, a node name of ten letters, another drive's link, and names
    // that are too short or hold slashes.
    const struct {
        const char* uid;
        const char* entry;
        const char* target;
        int32_t result;
        const char* node;
    } cases[] = {
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301", "../../sdc", 0, "sdc"},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301-part1", "../../sdc1", -1, ""},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301", "/dev/sdc", -1, ""},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301", "../../../etc", -1, ""},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301", "../../x/../sdc", -1, ""},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500a1b2c301", "../../sdcdefghij", -1, ""},
        {"naa.5000c500a1b2c301", "wwn-0x5000c500ffffffff", "../../sdd", -1, ""},
        {"naa.500", "wwn-0x5000c500a1b2c301", "../../sdc", -1, ""},
        {"naa.5000/../../c301", "wwn-0x5000c500a1b2c301", "../../sdc", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " -> " + c.target);
        HbaWorld w;
        std::string link = std::string("/dev/disk/by-id/") + c.entry;
        w.port.paths[link] = "";
        w.port.links[link] = c.target;
        // A refusal must also clear this text, so that a caller ignoring the result does not use
        // an old node name.
        char node[16] = "unchanged";
        EXPECT_EQ(map_deviceUID_to_device_node(c.uid, node), c.result);
        EXPECT_STREQ(node, c.node);
    }
    char node[16];
    EXPECT_EQ(map_deviceUID_to_device_node(nullptr, node), static_cast<int32_t>(0x800B));
}

TEST(HbaPartition, ThePartitionCommandIsRefusedWithTheBufferZeroed) {
    HbaWorld w;
    std::vector<uint8_t> out(104, 0xFF);
    QV_LIB_CMD_PARAM plcp;
    std::memset(&plcp, 0, sizeof(plcp));
    plcp.cmd = QV_GET_PARTITION_INFO;
    plcp.cmdParam_1b[0] = 2;
    // The size given is 4 bytes less than the buffer, so out[100] shows that no more than dataSize
    // bytes are zeroed even though the command is refused.
    plcp.dataSize = 100;
    plcp.pData = out.data();
    EXPECT_EQ(GetPartitionInfo(&plcp), 0x800Eu);
    EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 100, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(out[100], 0xFF);
    plcp.pData = nullptr;
    EXPECT_EQ(GetPartitionInfo(&plcp), 0x800Bu);
}

// Host programs come from the fixed program folders only; a name that is
// not a plain program name is never looked for.
TEST(HbaPartition, HostProgramsComeFromFixedFolders) {
    // Both tools exist in every round. lspci is still not found, because /usr/local/bin is not
    // among the folders searched.
    const struct {
        const char* name;
        const char* found;
    } cases[] = {
        {"pci-info", "/sbin/pci-info"},  {"lspci", nullptr},     {"../bin/pci-info", nullptr},
        {"pci-info; rm -rf /", nullptr}, {".pci-info", nullptr}, {"", nullptr},
        {"pci/info", nullptr},
    };
    for (const auto& c : cases) {
        HbaWorld w;
        w.port.paths["/sbin/pci-info"] = "";
        w.port.paths["/usr/local/bin/lspci"] = "";
        char buffer[64];
        // The buffer carries the name in and must also have room for the full path, hence its 64
        // bytes.
        std::snprintf(buffer, sizeof(buffer), "%s", c.name);
        char* result = GetConfigUtility(buffer, sizeof(buffer) - 1);
        if (c.found) {
            ASSERT_NE(result, nullptr) << c.name;
            EXPECT_STREQ(result, c.found);
        } else {
            EXPECT_EQ(result, nullptr) << c.name;
        }
    }
    // Too small a buffer for the path: not found rather than cut.
    HbaWorld w;
    w.port.paths["/usr/libexec/pci-info"] = "";
    // "/usr/libexec/pci-info" is 21 characters long, and the call is told it has 11.
    char small[12] = "pci-info";
    EXPECT_EQ(GetConfigUtility(small, sizeof(small) - 1), nullptr);
}

// When the driver cannot give the PCI configuration space, the host's PCI
// tool is run by its path with its arguments, without a shell.
TEST(HbaPartition, ThePciToolRunsWithoutAShell) {
    for (const char* folder : {"/sbin/", "/usr/libexec/"}) {
        SCOPED_TRACE(folder);
        HbaWorld w;
        Json adapter = hbatest::smallAdapter();
        // Makes the driver's own answer fail, which is what sends the call on to the host's tool.
        adapter["faults"] = Json::parse(R"([{"callback": "PCI_INFO", "status": "EIO"}])");
        w.writeWorld(Json::array({adapter}));
        uint8_t list[260];
        ASSERT_EQ(DiscoverCtrl(list), 0u);
        std::string tool = std::string(folder) + "pci-info";
        // In the second round the tool is not listed in any folder, yet it is expected to be run
        // by its /usr/libexec path, the one used when the search finds nothing.
        if (std::string(folder) == "/sbin/")
            w.port.paths[tool] = "";
        // The simulated host looks up a run by its complete command line, so a changed argument or
        // order gets no answer. The length 4 is given because the answer ends in a zero byte.
        w.port.paths["run:" + tool + " -b 94 -s 0 -f 0 -c"] = std::string("\x4b\x1d\xe6\x00", 4);
        uint8_t space[64];
        std::memset(space, 0xEE, sizeof(space));
        ASSERT_EQ(GetConfigSpaceFromBSF(hbatest::firstCtrl(), space, sizeof(space)), 0u);
        EXPECT_EQ(space[0], 0x4B);
        EXPECT_EQ(space[2], 0xE6);
        EXPECT_EQ(space[4], 0); // a short answer leaves the rest zero
    }
}

TEST(HbaPartition, TheScsiHostNumberComesFromTheProcEntryOfTheAdapter) {
    // The adapter's entry is the one naming ioc1 exactly, so ioc10 and ioc11 must not pass for it.
    // Folder entries are taken in text order, which puts "10" before "9". An empty folder has a
    // status of its own, apart from a folder in which nothing matches.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        uint32_t status;
        uint32_t host;
    } cases[] = {
        {"match", {{"2", "ioc0: VEKSAS3916 A0"}, {"7", "ioc1: VEKSAS3916 B0"}}, 0, 7},
        {"first in name order", {{"9", "ioc1: VEKSAS"}, {"10", "ioc1: VEKSAS"}}, 0, 10},
        {"another maker", {{"3", "ioc1: OTHER"}}, 0x8024, 0},
        {"another adapter", {{"3", "ioc10: VEKSAS"}, {"4", "ioc11 VEKSAS"}}, 0x8024, 0},
        {"no number", {{"3", "iocx1 VEKSAS"}}, 0x8024, 0},
        {"empty folder", {}, 0x8019, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HbaWorld w;
        w.writeWorld(Json::array({hbatest::smallAdapter()}));
        uint8_t list[260];
        ASSERT_EQ(DiscoverCtrl(list), 0u);
        // Set after discovery, which creates the controller; the value 1 is what makes ioc1 the
        // entry looked for.
        GetCtrl(&gQVSystemIT, hbatest::firstCtrl())->driverIndex = 1;
        for (const auto& entry : c.entries)
            w.port.paths["/proc/scsi/mptscsih/" + entry.first] = entry.second;
        uint32_t host = 0;
        EXPECT_EQ(qv_proc_get_host_no(hbatest::firstCtrl(), &host), c.status);
        EXPECT_EQ(host, c.host);
    }
    // Nothing is discovered in this world, so the id belongs to no controller and the call fails
    // before any folder is read.
    HbaWorld w;
    uint32_t host = 0;
    EXPECT_EQ(qv_proc_get_host_no(hbatest::firstCtrl(), &host), 0x800Au);
}

} // namespace
