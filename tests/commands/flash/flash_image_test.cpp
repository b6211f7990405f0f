// The controller flash's reading of image files: where headers are found,
// how the components are listed and when an image is invalid, the version
// and package texts bounded by the component, the version comparison, and
// damaged images read without reaching past the file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "commands/flash/FlashImageFile.h"
#include "output/FileIO.h"
#include "tests/commands/flash/FlashImageBuilder.h"
#include "tests/support/Support.h"

using flashtest::Bytes;
using flashtest::Part;

namespace {

// The image written to a file and opened through the file layer.
class OpenImage {
public:
    explicit OpenImage(const Bytes& bytes) : size(static_cast<uint32_t>(bytes.size())) {
        path = folder.path("fw.rom");
        flashtest::writeImage(path, bytes);
        file = FileIO::getInstance()->open(path.c_str(), "rb");
    }
    ~OpenImage() {
        if (file)
            FileIO::getInstance()->close(file);
    }
    bool list(std::vector<flashimage::Header>* headers, bool module = false) {
        return flashimage::findHeaderList(file, size, module, headers);
    }
    support::TempFolder folder;
    std::string path;
    FileHandle* file = nullptr;
    uint32_t size;
};

Part part(const std::string& tag, uint32_t size = 65536, uint32_t headerAt = 0) {
    Part p;
    p.tag = tag;
    p.size = size;
    p.headerAt = headerAt;
    return p;
}

TEST(FlashImage, HeadersAtTheCandidateOffsetsOnly) {
    // Third block: a header at 0x2020. A signature at 0x40 of the first block is not seen.
    Bytes b = flashtest::image({part("BIOS", 131072), part("APP ", 65536, 0x2020)});
    imagetest::put32(b, 0x40, fwimage::kComponentSignatures[1]);
    OpenImage img(b);
    EXPECT_EQ(flashimage::fileSize(img.path), 196608);
    std::vector<flashimage::Header> headers;
    ASSERT_TRUE(img.list(&headers));
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].position, 0u);
    EXPECT_EQ(headers[1].position, 131072u + 0x2020);
    EXPECT_TRUE(headers[1].tagIs("APP "));
    EXPECT_FALSE(headers[1].tagIs("APP"));

    flashimage::Header one;
    Bytes shifted(65536 * 2, 0);
    imagetest::put32(shifted, 0x44, fwimage::kComponentSignatures[0]);
    OpenImage none(shifted);
    EXPECT_FALSE(flashimage::findHeader(none.file, none.size, 0, none.size, &one));
}

TEST(FlashImage, TheFirstCandidateOfABlockWins) {
    Part a = part("APP ");
    Bytes b = flashtest::image({a});
    Part other = part("BIOS");
    flashtest::writeHeader(b, 0x20, other); // a second header at 0x20
    OpenImage img(b);
    std::vector<flashimage::Header> headers;
    ASSERT_TRUE(img.list(&headers));
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].position, 0u);
    EXPECT_TRUE(headers[0].tagIs("APP "));
}

TEST(FlashImage, ListingAndInvalidImages) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool module;
        bool valid;
        size_t count;
    };
    Part whole = part("APP ", 131072);
    Part zero = part("APP ");
    zero.declaredSize = 0;
    Part past = part("APP ");
    past.declaredSize = 131072;
    Bytes odd = flashtest::image({part("ZVMC", 40000)});
    std::vector<Case> cases = {
        {"one component of the whole file", flashtest::image({whole}), false, true, 1},
        {"no header", Bytes(65536, 0), false, false, 0},
        {"size not a 64 KiB multiple", odd, false, false, 0},
        {"the same as a module image", odd, true, true, 1},
        {"component size 0", flashtest::image({zero}), false, false, 0},
        {"component past the end", flashtest::image({past}), false, false, 0},
        {"empty file", Bytes(), true, false, 0},
    };
    for (const Case& c : cases) {
        OpenImage img(c.bytes);
        std::vector<flashimage::Header> headers;
        EXPECT_EQ(img.list(&headers, c.module), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(headers.size(), c.count) << c.name;
        }
    }
}

TEST(FlashImage, VersionAndPackageTextsInsideTheComponent) {
    Part app = part("APP ", 1048576);
    app.version = "5.260.02-3958";
    app.envOffset = 4000; // beyond the 1084-byte header copy
    app.env = {"A=1", "PACKAGEX=1", "PACKAGE", "PACKAGE=24.21.0-0083"};
    Part noPackage = part("APP ");
    noPackage.env = {"PACKAGEX=1", "PACKAGE"};
    Part outside = part("APP ");
    outside.envOffset = 65536; // at the component's end
    outside.versionOffset = 70000;
    Part longVersion = part("APP ");
    longVersion.version = std::string(200, '7');

    OpenImage img(flashtest::image({app, noPackage, outside, longVersion}));
    std::vector<flashimage::Header> h;
    ASSERT_TRUE(img.list(&h));
    ASSERT_EQ(h.size(), 4u);
    std::string value;
    EXPECT_EQ(flashimage::versionText(img.file, img.size, h[0]), "5.260.02-3958");
    ASSERT_TRUE(flashimage::packageVersion(img.file, img.size, h[0], &value));
    EXPECT_EQ(value, "24.21.0-0083");
    EXPECT_FALSE(flashimage::packageVersion(img.file, img.size, h[1], &value));
    EXPECT_FALSE(flashimage::packageVersion(img.file, img.size, h[2], &value));
    EXPECT_EQ(flashimage::versionText(img.file, img.size, h[2]), "");
    EXPECT_EQ(flashimage::versionText(img.file, img.size, h[3]), std::string(79, '7'));
}

TEST(FlashImage, EnvironmentLengthBeyondTheFileIsBounded) {
    // The last component: its environment block claims more than the file holds.
    Part app = part("APP ");
    app.envOffset = 65536 - 16;
    Bytes b = flashtest::image({app});
    imagetest::put32(b, 65536 - 16, 0xFFFFFFF0u);
    imagetest::putText(b, 65536 - 12, "PACKAGE=9");
    OpenImage img(b);
    std::vector<flashimage::Header> h;
    ASSERT_TRUE(img.list(&h));
    std::string value;
    ASSERT_TRUE(flashimage::packageVersion(img.file, img.size, h[0], &value));
    EXPECT_EQ(value, "9");
}

TEST(FlashImage, CompareVersion) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"24.21.0-0083", "24.21.0-0083", 0},
        {"24.21.0-0084", "24.21.0-0083", 1},
        {"24.21", "24.21.0", -1},
        {"24.21.0", "24.21", 1},
        {"2.010", "2.9", 1},
        {"4.9.1", "4.10.0", -1},
        {"1.2", "1.2.3", -1},
        {"", "", 0},
        {"65537", "1", 0},
        {"1..2", "1.0.2", 0},
    };
    for (const Case& c : cases) {
        int r = flashimage::compareVersion(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    std::string longer(300, '1');
    EXPECT_EQ(flashimage::compareVersion(longer.c_str(), longer.c_str()), 0);
}

TEST(FlashImage, DamagedImagesStayInsideTheFile) {
    Part app = part("APP ", 131072, 0xFF80);
    app.env = {"PACKAGE=1.2.3"};
    const Bytes good = flashtest::image({part("BIOS"), app});
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes b = good;
        // Damage the header fields, then cut the file somewhere.
        for (int i = 0; i < 6; ++i)
            b[65536 + 0xFF80 + random() % 48] = static_cast<uint8_t>(random());
        b.resize(random() % b.size());
        OpenImage img(b);
        std::vector<flashimage::Header> h;
        if (!img.list(&h, true))
            continue;
        for (const flashimage::Header& one : h) {
            EXPECT_LT(one.position, img.size);
            std::string value;
            EXPECT_LT(flashimage::versionText(img.file, img.size, one).size(), 80u);
            flashimage::packageVersion(img.file, img.size, one, &value);
            EXPECT_LE(value.size(), b.size());
        }
    }
}

} // namespace

#include "commands/flash/CtGGFlashCp.h"
#include "firmware/image/ComponentWalk.h"

namespace {

TEST(ModuleImage, CheckWordAndVersionSplit) {
    const std::string digits = "123456789";
    EXPECT_EQ(fwimage::crc32Continue(reinterpret_cast<const uint8_t*>(digits.data()), digits.size(), 0),
              0x2DFD2D88u);
    Bytes image = flashtest::moduleImage(flashtest::Module());
    uint32_t word = 0;
    ASSERT_TRUE(
        fwimage::moduleCheckWord(image.data(), image.size(), static_cast<uint32_t>(image.size()), &word));
    EXPECT_EQ(word, flashtest::moduleCheckWord(image, image.size()));
    EXPECT_FALSE(
        fwimage::moduleCheckWord(image.data(), image.size(), static_cast<uint32_t>(image.size()) + 1, &word));

    struct Case {
        const char source[9];
        const char* model;
        const char* revision;
    };
    const Case cases[] = {
        {"ABCDE-07", "ABCDE", "07"},  {"ABCD.123", "ABCD", "12"}, {"A_01\0\0\0\0", "A", "01"},
        {"ABCDEFGH", "ABCDEFGH", ""}, {"XY\0Z9876", "XY", "Z9"},
    };
    for (const Case& c : cases) {
        char model[10], revision[10];
        CtGGFlashCp::extractModuleVersion(c.source, model, revision);
        EXPECT_STREQ(model, c.model) << c.source;
        EXPECT_STREQ(revision, c.revision) << c.source;
    }
}

} // namespace
