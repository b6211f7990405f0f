// The option ROM flash of the integrated-RAID adapter (/c3 download bios
// file=) through the binary: a BIOS file for the adapter lands in its option
// ROM region and the adapter report shows its version; a file for another
// device is refused without a flash request.
#include "tests/e2e/HbaFirmwareRun.h"

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

// An x86 BIOS image of two 512-byte units for PCI device deviceId, code
// revision 0x0B02, the vendor version word 0, summing to 0.
Bytes biosImage(uint16_t deviceId) {
    Bytes image(1024, 0);
    hbafw::put16(image, 0, 0xAA55);
    hbafw::put16(image, 0x18, 0x1C);
    std::memcpy(image.data() + 0x1C, "PCIR", 4);
    hbafw::put16(image, 0x1C + 6, deviceId);
    image[0x1C + 0x0C] = 3;
    hbafw::put16(image, 0x1C + 0x10, 2);
    hbafw::put16(image, 0x1C + 0x12, 0x0B02);
    image[0x1C + 0x15] = 0x80;
    const char text[] = "@(#)VEK IR BIOS 11.02";
    std::memcpy(image.data() + 0x60, text, sizeof(text) - 1);
    uint8_t sum = 0;
    for (uint8_t b : image)
        sum = static_cast<uint8_t>(sum + b);
    image.back() = static_cast<uint8_t>(0x100 - sum);
    return image;
}

TEST(HbaIr3RomRun, ABiosFileIsFlashedAndItsVersionReported) {
    Kelvane k;
    hbafw::prepare(k);
    Bytes image = biosImage(0x0097);
    ASSERT_TRUE(hbafw::writeBytes(k.path("bios.rom"), image));
    auto r = k({"/c3", "download", "bios", "file=bios.rom", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    Json status = hbafw::commandStatus(r);
    EXPECT_EQ(status["Status"], "Success") << r.out;
    EXPECT_EQ(status["Description"], "Bios Flash Successful") << r.out;
    std::vector<Json> pieces = hbafw::mpi(k, "0x00000009");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]["imageType"], 2);
    // The adapter holds the file's image: the device id it had, the last
    // image of the region (nothing else was in it), the same bytes.
    Json adapter = Json::parse(k.world())["adapters"][1];
    EXPECT_EQ(adapter["images"]["optionRom"].value("hex", ""), hbafw::hex(image));
    r = k({"/c3", "show", "all"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Bios Version = 11.02.00.00"), std::string::npos) << r.out;
}

TEST(HbaIr3RomRun, AFileForAnotherDeviceIsRefused) {
    Kelvane k;
    hbafw::prepare(k);
    ASSERT_TRUE(hbafw::writeBytes(k.path("bios.rom"), biosImage(0x00C1)));
    auto r = k({"/c3", "download", "bios", "file=bios.rom", "J"});
    Json status = hbafw::commandStatus(r);
    EXPECT_EQ(status["Status"], "Failure") << r.out;
    EXPECT_NE(status["Description"].get<std::string>().find("Invalid BIOS Flash Image"), std::string::npos)
        << r.out;
    EXPECT_TRUE(hbafw::mpi(k, "0x00000009").empty());
}

} // namespace
