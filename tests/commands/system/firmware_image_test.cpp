// The firmware image readers of show file= over images built byte by byte:
// the component scan and its stops, the SBR PnP ID and the package text, the
// adapter headers, NVDATA chains, flash layouts and option ROMs, and every
// prefix of each image read without reaching past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/system/FirmwareImage.h"
#include "tests/commands/system/ImageBuilder.h"

using imagetest::Bytes;
using imagetest::Component;

namespace {

std::vector<size_t> scan(const Bytes& b) {
    return fwimage::findComponentHeaders(b.data(), b.size());
}

Component part(const char* tag, uint32_t size = 4096, uint32_t signature = fwimage::kComponentSignatures[0]) {
    Component c{tag, "1.0", size, {}, {}};
    c.signature = signature;
    return c;
}

TEST(ComponentScan, FindsTheHeadersAndStopsWhereTheFormatEnds) {
    Bytes standard = imagetest::standardControllerImage();
    Bytes truncated(standard.begin(), standard.begin() + 4096 + 500);
    Bytes many;
    for (int i = 0; i < 70; ++i) {
        Bytes one = imagetest::component(part("CTLR", 1084));
        many.insert(many.end(), one.begin(), one.end());
    }
    struct Case {
        const char* name;
        Bytes image;
        std::vector<size_t> headers;
    } cases[] = {
        {"four components in file order", standard, {0, 4096, 8192, 12288}},
        {"a size below one header ends the scan",
         imagetest::controllerImage({part("APP "), part("CTLR", 500), part("BIOS")}),
         {0}},
        {"an unknown tag is passed over",
         imagetest::controllerImage({part("APP "), part("XXXX"), part("BIOS")}),
         {0, 8192}},
        {"only the first header's signature word afterwards",
         imagetest::controllerImage({part("APP "), part("BIOS", 4096, fwimage::kComponentSignatures[5])}),
         {0}},
        {"a header cut by the file end", truncated, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scan(c.image), c.headers);
    }
    std::vector<size_t> first64 = scan(many);
    ASSERT_EQ(first64.size(), 64u);
    EXPECT_EQ(first64.back(), 63u * 1084);

    Bytes longer = imagetest::controllerImage({part("APP "), part("BIOS")});
    imagetest::put32(longer, fwimage::kCompSize, 0x7FFFFFF0); // the next component would lie past the end
    EXPECT_EQ(scan(longer), std::vector<size_t>{0});
}

TEST(ComponentScan, AdapterFilesAreToldApart) {
    Bytes bootOnly = imagetest::controllerImage({part("BOOT")});
    Bytes mpiBoot = bootOnly;
    imagetest::put32(mpiBoot, 0, fwimage::kMpiImageSignature);
    imagetest::put32(mpiBoot, 4, fwimage::kMpi2Signature[0]);
    imagetest::put32(mpiBoot, 8, fwimage::kMpi2Signature[1]);
    imagetest::put32(mpiBoot, 12, fwimage::kMpi2Signature[2]);
    // That header's signature word is gone now: place one BOOT header after the MPI words.
    Bytes boot = imagetest::component(part("BOOT"));
    mpiBoot.insert(mpiBoot.end(), boot.begin(), boot.end());
    Bytes standard = imagetest::standardControllerImage();
    Bytes plain(100, 0x11);
    EXPECT_TRUE(fwimage::isAdapterImage(plain.data(), plain.size(), scan(plain)));
    EXPECT_TRUE(fwimage::isAdapterImage(mpiBoot.data(), mpiBoot.size(), scan(mpiBoot)));
    EXPECT_FALSE(fwimage::isAdapterImage(bootOnly.data(), bootOnly.size(), scan(bootOnly)));
    EXPECT_FALSE(fwimage::isAdapterImage(standard.data(), standard.size(), scan(standard)));
}

TEST(ComponentScan, PackageTextsPnpIdAndVersions) {
    Component app{"APP ", "5.1", 4096, {"BUILD=1", "PACKAGEX=2", "PACKAGE=52.26.0-5179"}, {}};
    Bytes b = imagetest::component(app);
    std::string package;
    EXPECT_TRUE(fwimage::componentPackage(b.data(), b.size(), 0, &package));
    EXPECT_EQ(package, "52.26.0-5179");
    // The block's length ends the search before the text.
    imagetest::put32(b, imagetest::kKeyValueAt, 8);
    EXPECT_FALSE(fwimage::componentPackage(b.data(), b.size(), 0, &package));
    // A block offset outside the file.
    imagetest::put32(b, fwimage::kCompKeyValueOffset, 0xFFFFFF00);
    EXPECT_FALSE(fwimage::componentPackage(b.data(), b.size(), 0, &package));

    Component none{"SBR", "1", 4096, {}, {}};
    Bytes sbr = imagetest::component(none);
    EXPECT_EQ(fwimage::sbrPnpId(sbr.data(), sbr.size(), 0), "0000_0000_0000_0000");
    Component high{"SBR", "1", 4096, {}, {{0x400 | 11, 0x95601D4B}, {0x800, 0x00171D4B}}};
    sbr = imagetest::component(high);
    EXPECT_EQ(fwimage::sbrPnpId(sbr.data(), sbr.size(), 0), "1D4B_0017_1D4B_9560") << "low 10 bits";
    // The window ends at the file end: records past it read as none.
    Bytes cut(sbr.begin(), sbr.begin() + 1050);
    EXPECT_EQ(fwimage::sbrPnpId(cut.data(), cut.size(), 0), "0000_0000_0000_0000");

    Component longVersion{"APP ", std::string(80, 'v'), 4096, {}, {}};
    Bytes v = imagetest::component(longVersion);
    EXPECT_EQ(fwimage::componentVersion(v.data(), v.size(), 0), std::string(49, 'v'));
    imagetest::put32(v, fwimage::kCompVersionOffset, 4094);
    imagetest::put8(v, 4094, 'x');
    imagetest::put8(v, 4095, 'y');
    EXPECT_EQ(fwimage::componentVersion(v.data(), v.size(), 0), "xy") << "ends at the file end";

    EXPECT_EQ(fwimage::trimTrailingSpaces("7.26.00.0 \t\r\n"), "7.26.00.0");
    EXPECT_EQ(fwimage::trimTrailingSpaces("   "), "");
}

fwimage::AdapterImage read(const Bytes& b) {
    return fwimage::readAdapterImage(b.data(), b.size());
}

TEST(AdapterImage, SignaturesAndNvdataChains) {
    EXPECT_EQ(read(Bytes(64, 0x42)).result, fwimage::AdapterImage::kBadSignature);
    Bytes mpi2 = imagetest::adapterFirmware(true);
    imagetest::adapterHeader(mpi2, 0, fwimage::kMpi2Signature, 0, 0);
    EXPECT_EQ(read(mpi2).result, fwimage::AdapterImage::kBadBootBlock);

    struct Case {
        const char* name;
        uint32_t at, value; // a word changed after the checksum is fixed again
        bool nvdata;
    } cases[] = {
        {"the chain as built", 0, 0, true},
        {"a next offset pointing back", 0x100 + fwimage::kExtNext, 0x100, false},
        {"a next offset leaving the file", 0x100 + fwimage::kExtNext, 0x7FFFFF00, false},
        {"a first offset leaving the file", fwimage::kHbaExtHeaderOffset, 0xFFFFFFF0, false},
        {"PnP words past the end", 0x240 + fwimage::kNvdataWords, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = imagetest::adapterFirmware(true);
        if (c.at) {
            if (c.at == 0x240 + fwimage::kNvdataWords)
                imagetest::put16(b, c.at, c.value);
            else
                imagetest::put32(b, c.at, c.value);
            imagetest::fixChecksum(b);
        }
        fwimage::AdapterImage image = read(b);
        EXPECT_TRUE(image.isFWPresent);
        EXPECT_EQ(image.nvdataPresent, c.nvdata);
        EXPECT_STREQ(image.description(), c.nvdata ? "File is a IT Firmware image with NVDATA"
                                                   : "File is a IT Firmware image without NVDATA");
    }
}

TEST(AdapterImage, CompleteFlashImagesAndTheirOptionRoms) {
    using imagetest::kFlashBios;
    struct Case {
        const char* name;
        void (*change)(Bytes&);
        bool complete;
        const char* versions[3]; // null: not present
    } cases[] = {
        {"as built", [](Bytes&) {}, true, {"10.02.03.04", "18.00.00.05", "04010207"}},
        {"PCI data revision 2 takes the bytes at 0x18",
         [](Bytes& b) {
             imagetest::put8(b, kFlashBios + 0x1C + fwimage::kPcirRevision, 2);
             imagetest::put8(b, kFlashBios + 0x1C + fwimage::kPcirLegacyOld, 0x07);
             imagetest::put8(b, kFlashBios + 0x1C + fwimage::kPcirLegacyOld + 1, 0x08);
         },
         true,
         {"10.02.07.08", "18.00.00.05", "04010207"}},
        {"a development number opened by a bracket",
         [](Bytes& b) { imagetest::putText(b, kFlashBios + 0x440, "@(#)Vek FCode Version 4.01.02(beta)"); },
         true,
         {"10.02.03.04", "18.00.00.05", "04010200"}},
        {"a ROM of length 0 ends the walk",
         [](Bytes& b) { imagetest::put16(b, kFlashBios + 0x200 + 0x1C + fwimage::kPcirLength, 0); },
         true,
         {"10.02.03.04", nullptr, nullptr}},
        {"a BIOS region past the file end",
         [](Bytes& b) {
             size_t m = imagetest::kFlashW + imagetest::kFlashFirmware;
             size_t second = m + 0x100 + fwimage::kExtHeaderSize + fwimage::kLayoutFirst + 52;
             imagetest::put32(b, second + fwimage::kLayoutHead + 24 + fwimage::kRegionSize, 0x7FFFFFFF);
         },
         true,
         {nullptr, nullptr, nullptr}},
        {"a first layout with a gap ends the search",
         [](Bytes& b) {
             size_t m = imagetest::kFlashW + imagetest::kFlashFirmware;
             size_t first = m + 0x100 + fwimage::kExtHeaderSize + fwimage::kLayoutFirst;
             imagetest::put32(b, first + fwimage::kLayoutHead + 12 + fwimage::kRegionOffset, 0x80010);
         },
         false,
         {nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = imagetest::completeFlashImage();
        c.change(b);
        fwimage::AdapterImage image = read(b);
        ASSERT_EQ(image.result, fwimage::AdapterImage::kRead);
        EXPECT_EQ(image.completeFlashImage, c.complete);
        if (!c.complete) {
            EXPECT_STREQ(image.description(), "Unknown file");
            continue;
        }
        EXPECT_EQ(image.fwVersion, "24.00.01.00");
        EXPECT_EQ(image.pnpId, "1d4b_e6_1d4b_4050");
        const char* names[3] = {"Legacy BIOS", "EFI BIOS", "FCODE"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(image.opRoms[i].name, names[i]);
            EXPECT_EQ(image.opRoms[i].present, c.versions[i] != nullptr) << names[i];
            if (c.versions[i]) {
                EXPECT_EQ(image.opRoms[i].version, c.versions[i]) << names[i];
            }
        }
    }
}

// Every prefix of every image is read within its bytes (the sanitizer build
// catches any access past them), and a prefix shows nothing the whole file
// does not: its headers are the first of the file's, and every text read from
// it begins the text read from the whole file.
TEST(FirmwareImages, EveryPrefixStaysInsideTheFile) {
    auto begins = [](const std::string& whole, const std::string& part) {
        return whole.compare(0, part.size(), part) == 0;
    };
    const Bytes images[] = {imagetest::standardControllerImage(), imagetest::adapterFirmware(true),
                            imagetest::completeFlashImage()};
    for (const Bytes& full : images) {
        const std::vector<size_t> fullHeaders = scan(full);
        const fwimage::AdapterImage fullImage = fwimage::readAdapterImage(full.data(), full.size());
        for (size_t n = 0;; n = std::min(full.size(), n + (n < 4096 ? 13 : 4099))) {
            SCOPED_TRACE("prefix of " + std::to_string(n) + " of " + std::to_string(full.size()) + " bytes");
            Bytes prefix(full.begin(), full.begin() + n);
            const uint8_t* p = prefix.data();
            std::vector<size_t> headers = fwimage::findComponentHeaders(p, n);
            ASSERT_LE(headers.size(), fullHeaders.size());
            EXPECT_TRUE(std::equal(headers.begin(), headers.end(), fullHeaders.begin()));
            for (size_t h : headers) {
                EXPECT_LT(h, n);
                EXPECT_TRUE(begins(fwimage::componentTag(full.data(), full.size(), h),
                                   fwimage::componentTag(p, n, h)));
                EXPECT_TRUE(begins(fwimage::componentVersion(full.data(), full.size(), h),
                                   fwimage::componentVersion(p, n, h)));
                std::string package, fullPackage;
                if (fwimage::componentPackage(p, n, h, &package)) {
                    EXPECT_TRUE(fwimage::componentPackage(full.data(), full.size(), h, &fullPackage));
                    EXPECT_TRUE(begins(fullPackage, package));
                }
                EXPECT_TRUE(
                    begins(fwimage::sbrPnpId(full.data(), full.size(), h), fwimage::sbrPnpId(p, n, h)));
            }
            fwimage::AdapterImage image = fwimage::readAdapterImage(p, n);
            if (image.result == fwimage::AdapterImage::kRead &&
                fullImage.result == fwimage::AdapterImage::kRead) {
                EXPECT_TRUE(begins(fullImage.fwVersion, image.fwVersion));
                EXPECT_TRUE(begins(fullImage.packageVersion, image.packageVersion));
                EXPECT_TRUE(begins(fullImage.nvdataVersion, image.nvdataVersion));
                EXPECT_TRUE(begins(fullImage.pnpId, image.pnpId));
                EXPECT_TRUE(!image.completeFlashImage || fullImage.completeFlashImage);
            }
            if (n == full.size())
                break;
        }
    }
}

} // namespace
