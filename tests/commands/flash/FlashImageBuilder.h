// Writes controller firmware images for the flash tests: components that
// follow one another by their sizes (64 KiB multiples for controller
// firmware), each with its 1084-byte header at a candidate offset of its
// first block, the signature word from the table the tool reads, the version
// text and the environment block of NAME=value texts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/system/FirmwareImageFormat.h"
#include "tests/commands/system/ImageBuilder.h"

namespace flashtest {

using imagetest::Bytes;

enum : uint32_t { kVersionAt = 600, kEnvAt = 700 };

struct Part {
    std::string tag = "APP "; // four characters; shorter ones are padded with NULs
    std::string version = "1.0";
    uint32_t size = 65536;        // from the start of the component's block to the next component
    uint32_t headerAt = 0;        // 0, 0x20, 0x2020 or 0xFF80 inside the first block
    std::vector<std::string> env; // "PACKAGE=24.21.0-0083"
    uint32_t signature = fwimage::kComponentSignatures[0];
    uint32_t versionOffset = kVersionAt; // from the header
    uint32_t envOffset = kEnvAt;         // from the header
    int64_t declaredSize = -1;           // the header's size field; -1: size
};

inline void writeHeader(Bytes& b, size_t at, const Part& p) {
    using imagetest::put32;
    put32(b, at + fwimage::kCompSignature, p.signature);
    for (size_t i = 0; i < 4; ++i)
        imagetest::put8(b, at + fwimage::kCompTag + i, i < p.tag.size() ? static_cast<uint8_t>(p.tag[i]) : 0);
    put32(b, at + fwimage::kCompSize, p.declaredSize >= 0 ? static_cast<uint32_t>(p.declaredSize) : p.size);
    put32(b, at + fwimage::kCompVersionOffset, p.versionOffset);
    put32(b, at + fwimage::kCompKeyValueOffset, p.envOffset);
    imagetest::putText(b, at + p.versionOffset, p.version);
    size_t text = at + p.envOffset + 4;
    for (const std::string& kv : p.env) {
        imagetest::putText(b, text, kv);
        text += kv.size() + 1;
    }
    imagetest::put8(b, text, 0);
    put32(b, at + p.envOffset, static_cast<uint32_t>(text + 1 - (at + p.envOffset + 4)));
}

inline Bytes image(const std::vector<Part>& parts) {
    Bytes b;
    for (const Part& p : parts) {
        Bytes one(p.size, 0);
        writeHeader(one, p.headerAt, p);
        one.resize(p.size);
        b.insert(b.end(), one.begin(), one.end());
    }
    return b;
}

inline bool writeImage(const std::string& path, const Bytes& b) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = b.empty() || fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

} // namespace flashtest

namespace flashtest {

// CRC-32 of the reflected polynomial from 0, not inverted: the module check word.
inline uint32_t moduleCrc(const Bytes& b, size_t from, size_t to, uint32_t crc = 0) {
    for (size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc;
}

inline uint32_t moduleCheckWord(const Bytes& b, size_t size) {
    return moduleCrc(b, 60, size, moduleCrc(b, 0, 56));
}

// An energy-pack module component: "BQMI" of sub-type "FEXP" (unless
// plain), the module version, the firmware of flashLength bytes and the VPD
// after it, and the check word over the whole component.
struct Module {
    std::string version = "ABCDE-07"; // at most 8 characters
    uint32_t flashLength = 40000;
    uint32_t vpdLength = 64;
    bool plain = false; // no "FEXP": flashed whole
    uint32_t signature = fwimage::kComponentSignatures[0];
};

inline Bytes moduleImage(const Module& m) {
    const size_t size = m.flashLength + m.vpdLength;
    Bytes b(size, 0);
    for (size_t i = fwimage::kCompHeaderSize; i < size; ++i)
        b[i] = static_cast<uint8_t>(i * 13 + 5);
    imagetest::put32(b, fwimage::kCompSignature, m.signature);
    for (size_t i = 0; i < 4; ++i)
        b[fwimage::kCompTag + i] = static_cast<uint8_t>("BQMI"[i]);
    imagetest::put32(b, fwimage::kCompSize, static_cast<uint32_t>(size));
    if (!m.plain) {
        for (size_t i = 0; i < 4; ++i)
            b[fwimage::kModuleSubType + i] = static_cast<uint8_t>("FEXP"[i]);
        for (size_t i = 0; i < 8; ++i)
            b[fwimage::kModuleVersion + i] = i < m.version.size() ? static_cast<uint8_t>(m.version[i]) : 0;
        imagetest::put32(b, fwimage::kModuleFlashLength, m.flashLength);
        imagetest::put32(b, fwimage::kModuleVpdLength, m.vpdLength);
    }
    b.resize(size);
    imagetest::put32(b, fwimage::kModuleCheckWord, moduleCheckWord(b, size));
    return b;
}

// What the controller should receive of a module image: the firmware part
// under a header whose lengths are cleared, whose size is the firmware's and
// whose check word covers that size.
inline Bytes moduleFirmwareSent(const Bytes& image, uint32_t flashLength) {
    Bytes b(image.begin(), image.begin() + flashLength);
    imagetest::put32(b, fwimage::kModuleFlashLength, 0);
    imagetest::put32(b, fwimage::kModuleVpdLength, 0);
    imagetest::put32(b, fwimage::kCompSize, flashLength);
    imagetest::put32(b, fwimage::kModuleCheckWord, moduleCheckWord(b, flashLength));
    return b;
}

} // namespace flashtest
