// The option ROM region walk and rebuild that both HBA libraries share, over a
// region held by the test: what counts as a region without an image of a
// kind, and a rebuild whose read-back of an adapter image fails, which must
// refuse the flash before anything is sent.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hbalib/port/HbaOptionRom.h"

namespace {

using Bytes = std::vector<uint8_t>;

const uint16_t kDevice = 0x00E6;

// One image of a code type: the PCI data structure at 0x1C, summing to 0.
Bytes romImage(uint8_t codeType, bool last = false) {
    Bytes image(512, 0);
    image[0] = 0x55, image[1] = 0xAA;
    image[0x18] = 0x1C;
    std::memcpy(image.data() + 0x1C, "PCIR", 4);
    image[0x1C + 6] = kDevice & 0xFF, image[0x1C + 7] = kDevice >> 8;
    image[0x1C + 0x10] = 1;
    image[0x1C + 0x14] = codeType;
    image[0x1C + 0x15] = last ? 0x80 : 0;
    uint8_t sum = 0;
    for (uint8_t b : image)
        sum = static_cast<uint8_t>(sum + b);
    image.back() = static_cast<uint8_t>(0x100 - sum);
    return image;
}

Bytes joined(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The adapter as the walk sees it: the region's bytes (read past them as
// erased flash) and the answer of its size query.
struct Region {
    Bytes bytes;
    uint32_t size = 0;       // the size query's ActualImageSize
    uint32_t sizeStatus = 0; // the size query's status
    uint32_t readStatus = 0; // the status of every piece read
};

uint32_t upload(const Region& r, uint8_t codeType, uint8_t** image, uint32_t* length) {
    return HbaRomUpload(
        [&r](uint32_t offset, uint8_t* buffer, uint32_t size, uint32_t* actual) {
            if (!buffer) {
                if (r.sizeStatus == 0 || r.size)
                    *actual = r.size;
                return r.sizeStatus;
            }
            if (r.readStatus)
                return r.readStatus;
            std::memset(buffer, 0xFF, size);
            if (offset < r.bytes.size())
                std::memcpy(buffer, r.bytes.data() + offset, std::min<size_t>(size, r.bytes.size() - offset));
            *actual = r.size;
            return 0u;
        },
        codeType, image, length);
}

TEST(HbaRomWalk, ARegionWithoutAnImageOfTheKindIsEmptyEveryFailedReadIsReturned) {
    Bytes x86 = romImage(0), efi = romImage(3, true);
    const struct {
        const char* label;
        Region region;
        uint32_t status;
        uint32_t x86Length;
    } cases[] = {
        {"x86 and EFI", {joined({x86, efi}), 1024, 0, 0}, 0, 512},
        {"x86 and erased flash behind it", {x86, 4096, 0, 0}, 0, 512},
        {"erased flash", {{}, 4096, 0, 0}, 0, 0},
        {"no region: the size query refused without a size", {{}, 0, 0x4007, 0}, 0, 0},
        {"the size query refused with a size", {x86, 512, 0x4007, 0}, 0x4007, 0},
        {"the size query fails in the driver", {x86, 0, 0x8001, 0}, 0x8001, 0},
        {"a piece cannot be read", {x86, 512, 0, 0x4007}, 0x4007, 0},
        {"no ROM signature", {Bytes(512, 0x12), 512, 0, 0}, HBA_ROM_ERR_SIGNATURE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        uint8_t* image = nullptr;
        uint32_t length = 7;
        EXPECT_EQ(upload(c.region, 0, &image, &length), c.status);
        EXPECT_EQ(length, c.x86Length);
        EXPECT_EQ(image != nullptr, c.x86Length != 0);
        delete[] image;
    }
}

// The rebuild over a fake adapter: x86, EFI and FCode images in its region,
// the read of one kind failing.
Region gRegion;
int gFailingType = -1;
uint32_t gFailure = 0;
std::vector<uint32_t> gDownloads;
std::vector<std::string> gNotes;

class FakeRom final : public HbaRomKind {
public:
    uint32_t upload(QV_LIB_CMD_PARAM*, uint8_t** image, uint32_t* length, uint8_t codeType) const override {
        if (codeType == gFailingType) {
            *image = nullptr;
            *length = 0;
            return gFailure;
        }
        return ::upload(gRegion, codeType, image, length);
    }
    uint32_t logVersion(const char*, const uint8_t*, uint32_t) const override { return 0; }
    uint32_t verify(uint32_t, const uint8_t*, uint32_t, uint8_t) const override { return 0; }
    uint32_t download(uint32_t, uint8_t, const uint8_t*, uint32_t size, uint32_t) const override {
        gDownloads.push_back(size);
        return 0;
    }
    void note(const char* text) const override { gNotes.push_back(text); }
};

TEST(HbaRomRebuild, AnImageThatCannotBeReadBackRefusesTheFlash) {
    const FakeRom calls{};
    Bytes file = romImage(0);
    const struct {
        const char* label;
        int failing;
        uint32_t failure;
        uint32_t status;
        const char* note;
    } cases[] = {
        {"x86 (its vendor images)", 0, 0x800C, HBA_ROM_ERR_READBACK_X86,
         "doBiosFcodeDownload:x86 BIOS image in FLASH could not be read back (0x800c), nothing is "
         "downloaded"},
        {"EFI", 3, 0x4007, HBA_ROM_ERR_READBACK_EFI,
         "doBiosFcodeDownload:EFI BIOS image in FLASH could not be read back (0x4007), nothing is "
         "downloaded"},
        {"FCode", 1, 0x8001, HBA_ROM_ERR_READBACK_FCODE,
         "doBiosFcodeDownload:FCODE image in FLASH could not be read back (0x8001), nothing is downloaded"},
        {"nothing fails", -1, 0, 0, nullptr},
    };
    gRegion = {joined({romImage(0), romImage(3), romImage(1, true)}), 1536, 0, 0};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        gFailingType = c.failing;
        gFailure = c.failure;
        gDownloads.clear();
        gNotes.clear();
        QV_LIB_CMD_PARAM plcp;
        std::memset(&plcp, 0, sizeof(plcp));
        plcp.pData = file.data();
        plcp.dataSize = static_cast<uint32_t>(file.size());
        EXPECT_EQ(HbaRomDownload(calls, &plcp, 0, kDevice), c.status);
        if (c.note) {
            EXPECT_TRUE(gDownloads.empty());
            ASSERT_FALSE(gNotes.empty());
            EXPECT_EQ(gNotes.back(), c.note);
        } else {
            EXPECT_EQ(gDownloads, std::vector<uint32_t>({1536}));
        }
    }
    gFailingType = -1;
}

} // namespace
