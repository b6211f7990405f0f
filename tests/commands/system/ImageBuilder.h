// Builds firmware image files for the tests of show file=: controller images
// of component headers, and adapter images (firmware with or without NVDATA,
// complete flash images with their option ROMs), from the layouts the tool
// reads (commands/system/FirmwareImageFormat.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "commands/system/FirmwareImageFormat.h"

namespace imagetest {

using Bytes = std::vector<uint8_t>;

inline void put8(Bytes& b, size_t at, uint8_t v) {
    if (b.size() < at + 1)
        b.resize(at + 1, 0);
    b[at] = v;
}
inline void put16(Bytes& b, size_t at, uint32_t v) {
    put8(b, at, static_cast<uint8_t>(v));
    put8(b, at + 1, static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        put8(b, at + i, static_cast<uint8_t>(v >> (8 * i)));
}
inline void putText(Bytes& b, size_t at, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i)
        put8(b, at + i, static_cast<uint8_t>(text[i]));
    put8(b, at + text.size(), 0);
}

// One component of a controller image.
struct Component {
    std::string tag; // four characters, "SBR" padded with a NUL
    std::string version;
    uint32_t size = 4096;                                  // header included
    std::vector<std::string> keyValues;                    // of the key/value block ("PACKAGE=...")
    std::vector<std::pair<uint16_t, uint32_t>> sbrRecords; // register, value
    uint32_t signature = fwimage::kComponentSignatures[0];
};

enum : size_t { kVersionAt = 3000, kKeyValueAt = 3200, kSbrA = 0x10 };

inline Bytes component(const Component& c) {
    const size_t size =
        c.size < fwimage::kCompHeaderSize ? static_cast<size_t>(fwimage::kCompHeaderSize) : c.size;
    Bytes b(size, 0);
    put32(b, fwimage::kCompSignature, c.signature);
    for (size_t i = 0; i < 4; ++i)
        put8(b, fwimage::kCompTag + i, i < c.tag.size() ? static_cast<uint8_t>(c.tag[i]) : 0);
    put32(b, fwimage::kCompSize, c.size);
    put32(b, fwimage::kCompVersionOffset, kVersionAt);
    put32(b, fwimage::kCompKeyValueOffset, kKeyValueAt);
    putText(b, kVersionAt, c.version);
    size_t at = kKeyValueAt + 4;
    for (const std::string& kv : c.keyValues) {
        putText(b, at, kv);
        at += kv.size() + 1;
    }
    put32(b, kKeyValueAt, static_cast<uint32_t>(at - kKeyValueAt - 4));
    if (!c.sbrRecords.empty()) {
        size_t window = fwimage::kSbrWindowOffset;
        put32(b, window + fwimage::kSbrA, kSbrA);
        put32(b, window + fwimage::kSbrB,
              static_cast<uint32_t>(fwimage::kSbrRecordBias + fwimage::kSbrRecordSize * c.sbrRecords.size()));
        size_t record = window + kSbrA + fwimage::kSbrRecordBias;
        for (const auto& r : c.sbrRecords) {
            put32(b, record, r.second);
            put16(b, record + 4, r.first);
            record += fwimage::kSbrRecordSize;
        }
    }
    b.resize(size);
    return b;
}

inline Bytes controllerImage(const std::vector<Component>& parts) {
    Bytes image;
    for (const Component& c : parts) {
        Bytes one = component(c);
        image.insert(image.end(), one.begin(), one.end());
    }
    return image;
}

// The standard controller image: SBR (with its PnP ID registers), APP with a
// package, and a BIOS whose version ends in blanks.
inline Bytes standardControllerImage() {
    Component sbr{"SBR", "0.3.41", 4096, {}, {{0, 0x00141D4B}, {11, 0x95601D4B}, {0, 0x00171D4B}}};
    Component app{"APP ", "5.260.02-3958", 4096, {"BUILD=3958", "PACKAGE=52.26.0-5179"}, {}};
    Component bios{"BIOS", "7.26.00.0   ", 4096, {}, {}};
    Component boot{"BOOT", "1.0", 4096, {}, {}};
    return controllerImage({sbr, app, bios, boot});
}

// Adapter images.
inline void adapterHeader(Bytes& b, size_t at, const uint32_t (&signature)[3], uint32_t fwVersion,
                          uint32_t package) {
    put32(b, at + fwimage::kHbaSignature, fwimage::kMpiImageSignature);
    put32(b, at + fwimage::kHbaSigWord0, signature[0]);
    put32(b, at + fwimage::kHbaSigWord1, signature[1]);
    put32(b, at + fwimage::kHbaSigWord2, signature[2]);
    put32(b, at + fwimage::kHbaFwVersion, fwVersion);
    put32(b, at + fwimage::kHbaPackageVersion, package);
}

inline void extHeader(Bytes& b, size_t at, uint8_t type, uint32_t next) {
    put8(b, at + fwimage::kExtType, type);
    put32(b, at + fwimage::kExtNext, next);
}

// NVDATA data, version 0e.01.02.03, PnP ID 1d4b_e6_1d4b_4050, its PnP words
// after `words` 32-bit words.
inline void nvdataData(Bytes& b, size_t data, uint16_t words) {
    put32(b, data + fwimage::kNvdataVersion, 0x0E010203);
    put16(b, data + fwimage::kNvdataWords, words);
    const uint16_t pnp[4] = {0x1D4B, 0x00E6, 0x1D4B, 0x4050};
    for (size_t i = 0; i < 4; ++i)
        put16(b, data + 4 * static_cast<size_t>(words) + fwimage::kNvdataPnpBase + 2 * i, pnp[i]);
}

// NVDATA after a first extended header of another type.
inline void nvdataChain(Bytes& b, size_t header) {
    put32(b, header + fwimage::kHbaExtHeaderOffset, 0x100);
    extHeader(b, header + 0x100, 1, 0x200);
    extHeader(b, header + 0x200, fwimage::kExtTypeNvdata, 0);
    nvdataData(b, header + 0x200 + fwimage::kExtHeaderSize, 2);
}

// Makes the 32-bit words of the file sum to 0 through the word at offset 16.
inline void fixChecksum(Bytes& b) {
    put32(b, 16, 0);
    uint32_t sum = 0;
    for (size_t at = 0; at + 4 <= b.size(); at += 4)
        sum += static_cast<uint32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
    put32(b, 16, 0u - sum);
}

// An MPI 2.6 firmware image 24.00.01.00, package 25.00.00.00.
inline Bytes adapterFirmware(bool withNvdata) {
    Bytes b(4096, 0);
    adapterHeader(b, 0, fwimage::kMpi26Signature, 0x18000100, 0x19000000);
    if (withNvdata)
        nvdataChain(b, 0);
    fixChecksum(b);
    return b;
}

// A PCI expansion ROM image at `at`: its PCI data structure at 0x1C.
inline void romImage(Bytes& b, size_t at, uint8_t codeType, uint16_t codeRevision, uint8_t pcirRevision,
                     uint16_t blocks, bool last) {
    put16(b, at, fwimage::kRomSignatures[0]);
    put16(b, at + fwimage::kRomPcirPointer, 0x1C);
    size_t pcir = at + 0x1C;
    putText(b, pcir, "PCIR");
    put8(b, pcir + fwimage::kPcirRevision, pcirRevision);
    put16(b, pcir + fwimage::kPcirLength, blocks);
    put16(b, pcir + fwimage::kPcirCodeRevision, codeRevision);
    put8(b, pcir + fwimage::kPcirCodeType, codeType);
    put8(b, pcir + fwimage::kPcirIndicator, last ? fwimage::kRomLastImage : 0);
}

enum : size_t {
    kFlashSize = 0xC0000,
    kFlashW = 0x1000,
    kFlashFirmware = 0x40000, // region offset from W
    kFlashBios = 0x90000,     // file offset
    kFlashBiosSize = 0x30000,
};

// A complete flash image: its firmware header at W fails the check (erased
// flash); the header one probe step on carries the flash layouts (a first
// consistent one of another flash size, then the file's) and the NVDATA; the
// BIOS region holds a legacy (PCI data revision 3), an EFI and an FCODE image.
inline Bytes completeFlashImage() {
    Bytes b(kFlashSize, 0);
    adapterHeader(b, 0, fwimage::kMpi26Signature, 0x01000000, 0);
    put32(b, fwimage::kHbaFwHeaderOffset, kFlashW);
    for (size_t i = 0; i < 0x100; ++i)
        put8(b, kFlashW + i, 0xFF);
    size_t m = kFlashW + kFlashFirmware;
    adapterHeader(b, m, fwimage::kMpi26Signature, 0x18000100, 0x19000000);
    put32(b, m + fwimage::kHbaFwHeaderOffset, 0);
    put32(b, m + fwimage::kHbaExtHeaderOffset, 0x100);
    extHeader(b, m + 0x100, fwimage::kExtTypeFlashLayout, 0x200);
    size_t layouts = m + 0x100 + fwimage::kExtHeaderSize;
    put8(b, layouts + fwimage::kLayoutEntrySize, 12);
    put16(b, layouts + fwimage::kLayoutCount, 2);
    put16(b, layouts + fwimage::kLayoutRegions, 3);
    const uint32_t regions[2][3][3] = {
        {{0, 0, 0x80000}, {1, 0x80000, 0x40000}, {2, 0xC0000, 0x40000}},
        {{0, 0, 0x41000}, {1, kFlashFirmware, 0x40000}, {2, kFlashBios, kFlashBiosSize}},
    };
    const uint32_t flashSizes[2] = {0x100000, kFlashSize};
    size_t layout = layouts + fwimage::kLayoutFirst;
    for (int l = 0; l < 2; ++l) {
        put32(b, layout, flashSizes[l]);
        for (int r = 0; r < 3; ++r) {
            size_t entry = layout + fwimage::kLayoutHead + 12 * r;
            put8(b, entry + fwimage::kRegionType, static_cast<uint8_t>(regions[l][r][0]));
            put32(b, entry + fwimage::kRegionOffset, regions[l][r][1]);
            put32(b, entry + fwimage::kRegionSize, regions[l][r][2]);
        }
        layout += fwimage::kLayoutHead + 36;
    }
    // The NVDATA, second in the chain.
    extHeader(b, m + 0x200, fwimage::kExtTypeNvdata, 0);
    nvdataData(b, m + 0x200 + fwimage::kExtHeaderSize, 0);
    // The option ROMs: legacy 10.02.03.04, EFI 18.00.00.05, FCODE 04010207.
    romImage(b, kFlashBios, fwimage::kRomCodeLegacy, 0x0A02, 3, 1, false);
    put8(b, kFlashBios + 0x1C + fwimage::kPcirLegacyNew, 0x03);
    put8(b, kFlashBios + 0x1C + fwimage::kPcirLegacyNew + 1, 0x04);
    romImage(b, kFlashBios + 0x200, fwimage::kRomCodeEfi, 0x1200, 3, 1, false);
    put8(b, kFlashBios + 0x200 + fwimage::kRomEfiVersion, 0x05);
    romImage(b, kFlashBios + 0x400, fwimage::kRomCodeFcode, 0, 3, 2, true);
    putText(b, kFlashBios + 0x400 + 0x40, "@(#)Vek FCode Version 4.01.02.07 ");
    return b;
}

} // namespace imagetest
