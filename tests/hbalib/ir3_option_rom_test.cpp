// The option ROM region of an IR3 adapter through the library entry: a BIOS
// file rebuilds the region with the adapter's other images (the bytes as
// the adapter took them), files that fail their checks send nothing, and the
// version words of a region larger than one 64 KiB read, with the journal of
// the reads.
#include <gtest/gtest.h>

#include <string>

#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3System.h"
#include "tests/hbalib/Ir3TestWorld.h"

namespace {

using namespace __VEK_PELLIX_IR3__;
using ir3test::fromHex;
using ir3test::hexOf;
using ir3test::Ir3World;
using ir3test::Json;
using ir3test::kCtrl;
using Bytes = std::vector<uint8_t>;

const uint32_t kPcir = 0x1C;

void put16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = static_cast<uint8_t>(v), b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
uint16_t get16(const Bytes& b, size_t at) {
    return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8));
}
uint8_t sum8(const uint8_t* p, size_t n) {
    uint8_t s = 0;
    for (size_t i = 0; i < n; ++i)
        s = static_cast<uint8_t>(s + p[i]);
    return s;
}
void reseal(Bytes& image) {
    image.back() = 0;
    image.back() = static_cast<uint8_t>(0x100 - sum8(image.data(), image.size()));
}
Bytes joined(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// An option ROM image: the PCI data structure at 0x1C (revision 3, so the x86
// vendor word sits at 0x1C + 0x1C), a marker text at 0x60, summing to 0.
Bytes romImage(uint8_t codeType, uint16_t deviceId, size_t units = 1, uint16_t codeRevision = 0,
               const char* text = "@(#)ROM 1.2", bool last = false) {
    Bytes image(512 * units, 0);
    put16(image, 0, 0xAA55);
    if (codeType == 3)
        put16(image, 4, 0x0EF1);
    put16(image, 0x18, kPcir);
    std::memcpy(image.data() + kPcir, "PCIR", 4);
    put16(image, kPcir + 6, deviceId);
    image[kPcir + 0x0C] = 3;
    put16(image, kPcir + 0x10, static_cast<uint32_t>(units));
    put16(image, kPcir + 0x12, codeRevision);
    image[kPcir + 0x14] = codeType;
    image[kPcir + 0x15] = last ? 0x80 : 0;
    if (text)
        std::memcpy(image.data() + 0x60, text, std::strlen(text));
    reseal(image);
    return image;
}

// Device 0x0097 with x86 BIOS 10.01 (vendor word 0x0203), EFI BIOS and FCode.
Json romAdapter() {
    Json adapter = ir3test::irAdapter();
    adapter["images"] = Json::parse(R"J({"optionRom": [
        {"type": "x86", "codeRevision": "0x0A01", "vendorVersion": "0x0203", "text": "@(#)x86 BIOS 10.01"},
        {"type": "efi", "codeRevision": "0x1200", "efiVersion": "0x0304"},
        {"type": "fcode", "text": "@(#)VEK FCode Version 4.01.02 (2024)"}]})J");
    return adapter;
}

uint32_t flash(uint8_t component, Bytes& file) {
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_FLASH_CTRL;
    record.ctrlId = kCtrl;
    record.cmdParam_1b[0] = component;
    record.dataSize = static_cast<uint32_t>(file.size());
    record.pData = file.data();
    return ProcessLibCommandIR3(&record);
}

std::vector<Json> downloads(const Ir3World& w) {
    std::vector<Json> out;
    for (const Json& line : w.journal())
        if (line.value("function", "") == "0x00000009")
            out.push_back(line);
    return out;
}

Bytes regionNow(const Ir3World& w) {
    std::ifstream in(w.worldPath);
    Json rom = Json::parse(in)["adapters"][0]["images"]["optionRom"];
    return rom.is_object() ? fromHex(rom["hex"].get<std::string>()) : Bytes();
}

// The text of the controller information's "BIOS" component; empty without one.
std::string biosComponent(Ir3World& w) {
    ir3test::Answer info = w.ctrlInfo();
    for (uint32_t k = 0; k < info.u32(180); ++k)
        if (info.text(184 + 72 * k, 8) == "BIOS")
            return info.text(184 + 72 * k + 8, 64);
    return "";
}

TEST(Ir3OptionRom, AnX86FileRebuildsTheRegionWithTheAdaptersOtherImages) {
    Ir3World w(Json::array({romAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    EXPECT_EQ(biosComponent(w), "10.01.02.03_18.00.03.04_04010200");
    // A file for another member of the family, marked last: it gets the
    // adapter's device id and loses the mark, the FCode image from the
    // adapter is last.
    Bytes file = romImage(0, 0x00E6, 2, 0x0B02, "@(#)x86 BIOS 11.02", true);
    w.clearJournal();
    ASSERT_EQ(flash(QV_COMPONENT_X86_BIOS, file), 0u);
    std::vector<Json> pieces = downloads(w);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]["imageType"], 2);
    Bytes region = regionNow(w);
    ASSERT_EQ(region.size(), 1024u + 512u + 512u);
    EXPECT_EQ(get16(region, kPcir + 6), 0x0097);
    EXPECT_EQ(region[kPcir + 0x15] & 0x80, 0);
    EXPECT_EQ(sum8(region.data(), 1024), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(region.data()) + 0x60, 18), "@(#)x86 BIOS 11.02");
    // Behind it the adapter's EFI and FCode images (PCI data structure at 0x40).
    EXPECT_EQ(region[1024 + 0x40 + 0x14], 3);
    EXPECT_EQ(region[1536 + 0x40 + 0x14], 1);
    EXPECT_EQ(region[1536 + 0x40 + 0x15] & 0x80, 0x80);
    EXPECT_EQ(sum8(region.data() + 1536, 512), 0);
    // The cached versions were dropped: the next information reads the new ones.
    EXPECT_EQ(biosComponent(w), "11.02.00.00_18.00.03.04_04010200");
}

TEST(Ir3OptionRom, FilesThatFailTheirChecksSendNothing) {
    Bytes x86 = romImage(0, 0x0097);
    Bytes badSum = x86;
    badSum[100] ^= 1;
    Bytes tooLong = x86; // claims two units, the file holds one
    put16(tooLong, kPcir + 0x10, 2);
    reseal(tooLong);
    Bytes noPcirBehind = joined({x86, Bytes(512, 0)});
    Bytes pcirOutside = x86;
    put16(pcirOutside, 0x18, 500);
    reseal(pcirOutside);
    const struct {
        const char* label;
        uint8_t component;
        Bytes file;
        uint32_t status;
    } cases[] = {
        {"device of another family", 1, romImage(0, 0x00C1), 0x810E},
        {"EFI first for an x86 flash", 1, joined({romImage(3, 0x0097), x86}), 0x810E},
        {"x86 checksum", 1, badSum, 0x810D},
        {"not a ROM", 1, Bytes(512, 0x11), 0x810C},
        {"image longer than the file", 1, tooLong, 0x810E},
        {"no PCI data structure behind the first image", 1, noPcirBehind, 0x810E},
        {"PCI data structure outside the image", 1, pcirOutside, 0x810E},
        {"FCode with a marker is summed", 2,
         [] {
             Bytes f = romImage(1, 0x0097);
             f[100] ^= 1;
             return f;
         }(),
         0x810D},
        // The entry passes component types 0..3 on; type 4 answers 0 there.
        {"component 4", 4, x86, 0},
    };
    Ir3World w(Json::array({romAdapter()}));
    ASSERT_EQ(w.init(), 1u);
    for (auto c : cases) {
        SCOPED_TRACE(c.label);
        w.clearJournal();
        EXPECT_EQ(flash(c.component, c.file), c.status);
        EXPECT_TRUE(downloads(w).empty());
    }
    // Behind the entry only the option ROM types are taken: 4 and the whole
    // region (6) are refused before anything is sent.
    for (uint8_t component : {4, 6}) {
        SCOPED_TRACE(component);
        QV_LIB_CMD_PARAM record;
        std::memset(&record, 0, sizeof(record));
        record.ctrlId = kCtrl;
        record.cmdParam_1b[0] = component;
        record.dataSize = static_cast<uint32_t>(x86.size());
        record.pData = x86.data();
        w.clearJournal();
        EXPECT_EQ(doBiosFcodeDownload(&record, 0x0097), 0x810Eu);
        EXPECT_TRUE(w.journal().empty());
    }
    // An EFI image of any device passes; an FCode image without a marker is
    // not summed.
    Bytes efi = romImage(3, 0x1234);
    EXPECT_EQ(verifyBiosFcodeImage(0x0097, efi.data(), static_cast<uint32_t>(efi.size()), 3), 0u);
    Bytes fcode = romImage(1, 0x00E2, 1, 0, nullptr);
    fcode[100] ^= 1;
    EXPECT_EQ(verifyBiosFcodeImage(0x0097, fcode.data(), static_cast<uint32_t>(fcode.size()), 1), 0u);
}

// 512 bytes without a ROM signature, an x86 image of 40 KiB, an EFI image of
// 40 KiB and an FCode image of 70 KiB: the EFI image does not fit the first
// 64 KiB read and is read again from its start; the FCode image does not fit
// a 64 KiB buffer, which grows to hold it.
TEST(Ir3OptionRom, VersionsOfARegionLargerThanOneRead) {
    Bytes x86 = romImage(0, 0x0097, 80, 0x0A01);
    x86[kPcir + 0x1C] = 0x02, x86[kPcir + 0x1D] = 0x03; // vendor word, high byte first
    reseal(x86);
    Bytes efi = romImage(3, 0x0097, 80, 0x1200);
    put16(efi, 0x1A, 0x0304);
    reseal(efi);
    Bytes fcode = romImage(1, 0x0097, 140, 0, "@(#)VEK FCode Version 4.01.02.07", true);
    Bytes region = joined({Bytes(512, 0xFF), x86, efi, fcode});
    ASSERT_EQ(region.size(), 154112u);
    Json adapter = ir3test::irAdapter();
    adapter["images"] = {{"optionRom", {{"hex", hexOf(region)}}}};
    Ir3World w(Json::array({adapter}));
    ASSERT_EQ(w.init(), 1u);
    w.clearJournal();
    uint32_t versions[3] = {1, 1, 1};
    ASSERT_EQ(GetAllBiosVersions(kCtrl, versions), 0u);
    EXPECT_EQ(versions[0], 0x0A010203u);
    EXPECT_EQ(versions[1], 0x04010207u);
    EXPECT_EQ(versions[2], 0x12000304u);
    // Reads start at 0, 41472 (the EFI image) and 82432 (the FCode image),
    // each in pieces of at most 16 KiB, never past the region.
    std::vector<uint32_t> starts;
    uint32_t expectedNext = 0;
    for (const Json& line : w.journal()) {
        if (line.value("function", "") != "0x00000012" || line.value("imageSize", 0u) == 0)
            continue;
        uint32_t offset = line.value("imageOffset", 0u);
        if (offset != expectedNext)
            starts.push_back(offset);
        expectedNext = offset + line.value("imageSize", 0u);
        EXPECT_LE(expectedNext, region.size());
        EXPECT_LE(line.value("imageSize", 0u), 16384u);
    }
    EXPECT_EQ(starts, (std::vector<uint32_t>{41472, 82432}));
    EXPECT_EQ(expectedNext, region.size());
}

} // namespace
