// The option ROM flash of the IT adapter (/c2 download bios file=) through
// the binary. The adapter's region holds an x86 and an EFI BIOS image; an
// x86 file rebuilds the region with the EFI image read back from the
// adapter. When that read-back fails, the flash is refused before anything
// is sent: the region keeps both images.
#include "tests/e2e/HbaFirmwareRun.h"

namespace {

using e2e::Kelvane;
using hbafw::Bytes;
using hbafw::Json;

const char kFwDownload[] = "0x00000009";

// The adapter's region as the user saves it, and its first image (x86,
// 1024 bytes) as the file to flash.
Bytes saveRegion(Kelvane& k) {
    auto r = k({"/c2", "get", "bios", "file=rom.bin"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    Bytes region = hbafw::readBytes(k.path("rom.bin"));
    EXPECT_EQ(region.size(), 2048u);
    EXPECT_TRUE(hbafw::writeBytes(k.path("x86.bin"), Bytes(region.begin(), region.begin() + 1024)));
    return region;
}

Json optionRom(Kelvane& k) {
    return Json::parse(k.world())["adapters"][0]["images"]["optionRom"];
}

TEST(HbaOptionRomRun, AnX86FileIsWrittenBackWithTheAdaptersEfiImage) {
    Kelvane k;
    hbafw::prepare(k);
    Bytes region = saveRegion(k);
    auto r = k({"/c2", "download", "bios", "file=x86.bin", "J"});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    Json status = hbafw::commandStatus(r);
    EXPECT_EQ(status["Status"], "Success") << r.out;
    EXPECT_EQ(status["Description"], "Bios Flash Successful") << r.out;
    std::vector<Json> pieces = hbafw::mpi(k, kFwDownload);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]["totalImageSize"], 2048);
    // The file's image is the adapter's own: the region is written back as it was.
    EXPECT_EQ(optionRom(k).value("hex", ""), hbafw::hex(region));
}

// Every FW_UPLOAD after discovery fails, answered by the adapter or by the
// driver: the adapter's images cannot be read back, so nothing is sent, the
// world keeps both images and the reply names the image.
TEST(HbaOptionRomRun, AnUnreadableRegionRefusesTheFlash) {
    const struct {
        const char* label;
        const char* field;
        const char* value;
    } cases[] = {
        {"the adapter refuses the reads", "iocStatus", "0x0007"},
        {"the driver fails the reads", "status", "EIO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Kelvane k;
        hbafw::prepare(k);
        saveRegion(k);
        Json before = optionRom(k);
        ASSERT_TRUE(before.is_array());
        ASSERT_EQ(before.size(), 2u);
        Json fault = Json::parse(R"({"function": "0x12", "after": {"callback": "EVENT_REPORT"}})");
        fault[c.field] = c.value;
        hbafw::setFaults(k, Json::array({fault}));
        auto r = k({"/c2", "download", "bios", "file=x86.bin", "J"});
        EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
        Json status = hbafw::commandStatus(r);
        EXPECT_EQ(status["Status"], "Failure") << r.out;
        EXPECT_EQ(status["Description"],
                  "Flash failed. The x86 BIOS image in the adapter's flash could not be "
                  "read back; nothing was written.\n")
            << r.out;
        EXPECT_FALSE(hbafw::mpi(k, "0x00000012").empty()) << "the read-back was tried";
        EXPECT_TRUE(hbafw::mpi(k, kFwDownload).empty());
        EXPECT_EQ(optionRom(k), before);

        // In text the same reply.
        auto text = k({"/c2", "download", "bios", "file=x86.bin"});
        EXPECT_EQ(text.exitCode, 255) << text.out;
        EXPECT_NE(text.out.find("The x86 BIOS image in the adapter's flash could not be read back"),
                  std::string::npos)
            << text.out;
        EXPECT_EQ(optionRom(k), before);
    }
}

} // namespace
