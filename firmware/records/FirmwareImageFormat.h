// The layouts show file= reads, shared with the test image generator: the
// component headers of a controller image, and the headers, extended headers,
// flash layout and option-ROM structures of an adapter image. All fields are
// little-endian; offsets are from the start of their structure.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fwimage {

// Controller images: a component header at any 4-byte-aligned position.
enum : size_t {
    kCompHeaderSize = 1084,
    kCompSignature = 0,
    kCompTag = 16,
    kCompTagTextRoom = 8, // the tag text ends at the size field
    kCompSize = 24,
    kCompVersionOffset = 28,
    kCompKeyValueOffset = 40,
    kMaxComponents = 64,
    kVersionRoom = 49,
    // The SBR register window and its records.
    kSbrWindowOffset = 1024,
    kSbrWindowSize = 1280,
    kSbrA = 4,
    kSbrB = 8,
    kSbrRecordBias = 34,
    kSbrRecordSize = 6,
};

// The image signature words a component header starts with: the board, chip
// and header codes of this product family.
constexpr uint32_t kComponentSignatures[22] = {
    0xC0A17E01, 0xC0A17E02, 0xC0A17E03, 0xC0A17E04, 0xC0A17E05, 0xC0A17E06, 0xC0A17E07, 0xC0A17E08,
    0xC0A17E09, 0xC0A17E0A, 0xC0A17E0B, 0xC0A17E0C, 0xC0A17E0D, 0xC0A17E0E, 0xC0A17E0F, 0xC0A17E10,
    0xD1B26F01, 0xD1B26F02, 0xD1B26F03, 0xD1B26F04, 0xE2C35A01, 0xE2C35A02,
};

// The component tags, as the four bytes of the tag field.
constexpr char kComponentTags[12][5] = {"SBR",  "APP ", "CTLR", "BCON", "BIOS", "HIIM",
                                        "PCLI", "BOOT", "NVDT", "BTBL", "PSIC", "CBB "};
// The module components a controller flash also accepts: the energy-pack
// module and the cache-protection module images.
constexpr char kModuleTags[3][5] = {"BQMI", "ZVMC", "ZVMB"};
constexpr uint32_t tagWord(const char (&tag)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(tag[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(tag[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(tag[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(tag[3])) << 24);
}

// The energy-pack module component ("BQMI" of sub-type "FEXP").
enum : size_t {
    kModuleSubType = 48,
    kModuleCheckWord = 56,
    kModuleVersion = 62,
    kModuleVersionSize = 8,
    kModuleFlashLength = 78,
    kModuleVpdLength = 82,
};

// Adapter images: the image header at 0 and the firmware header at W.
enum : size_t {
    kHbaSignature = 0,
    kHbaSigWord0 = 4,
    kHbaSigWord1 = 8,
    kHbaSigWord2 = 12,
    kHbaFwVersion = 20, // byte 23 major, 22 minor, 21 unit, 20 development
    kHbaPackageVersion = 28,
    kHbaFwHeaderOffset = 44, // W, in the first header
    kHbaExtHeaderOffset = 48,
    kHbaHeaderSize = 52,
    // Extended image headers and their data.
    kExtHeaderSize = 64,
    kExtType = 0,
    kExtNext = 12,
    kExtTypeNvdata = 3,
    kExtTypeFlashLayout = 6,
    kNvdataVersion = 8,
    kNvdataWords = 28, // H, in 32-bit words; the PnP ID words at 4H + 40
    kNvdataPnpBase = 40,
    // Flash layout data.
    kLayoutEntrySize = 2,
    kLayoutCount = 4,
    kLayoutRegions = 6,
    kLayoutFirst = 16,
    kLayoutHead = 16, // flash size and 12 further bytes
    kRegionType = 0,
    kRegionOffset = 4,
    kRegionSize = 8,
    kRegionMinSize = 12,
    kRegionFirmware = 1,
    kRegionBios = 2,
    kFlashProbeStep = 262144,
    // PCI expansion ROM images in a BIOS region.
    kRomStep = 512,
    kRomPcirPointer = 0x18,
    kPcirRevision = 0x0C,
    kPcirLength = 0x10,
    kPcirCodeRevision = 0x12,
    kPcirCodeType = 0x14,
    kPcirIndicator = 0x15,
    kPcirLegacyOld = 0x18, // revision 2 or less
    kPcirLegacyNew = 0x1C,
    kRomEfiVersion = 0x1A,
    kPcirSize = 0x20,
};

constexpr uint32_t kMpiImageSignature = 0xEA000000;
constexpr uint32_t kMpi26Signature[3] = {0x5AEAA500, 0xA55AEAA5, 0x5AA55AEA};
constexpr uint32_t kMpi2Signature[3] = {0x5AFAA55A, 0xA55AFAA5, 0x5AA55AFA};
constexpr uint32_t kHeaderCheckMask = 0xA5155AFF;
constexpr uint16_t kRomSignatures[2] = {0xAA55, 0xBB55};
constexpr uint8_t kRomCodeLegacy = 0, kRomCodeFcode = 1, kRomCodeEfi = 3;
constexpr uint8_t kRomLastImage = 0x80;

} // namespace fwimage
