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
    bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

} // namespace flashtest
