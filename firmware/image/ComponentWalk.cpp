#include "firmware/image/ComponentWalk.h"

#include "base/ByteOrder.h"
#include "firmware/records/FirmwareImageFormat.h"
#include "output/DebugScope.h"

namespace fwimage {

int signatureIndex(uint32_t word) {
    for (int i = 0; i < static_cast<int>(sizeof(kComponentSignatures) / sizeof(kComponentSignatures[0])); ++i)
        if (kComponentSignatures[i] == word)
            return i;
    return -1;
}

std::vector<size_t> walkComponentHeaders(const uint8_t* data, size_t size, TagFilter knownTag) {
    DebugScope scope("fwimage::walkComponentHeaders");
    ByteReader in(data, size);
    std::vector<size_t> headers;
    int index = -1;
    size_t p = 0;
    while (in.has(p, 4) && headers.size() < kMaxComponents) {
        size_t q = p;
        uint32_t word = in.u32(p);
        p += 4;
        bool match = index < 0 ? signatureIndex(word) >= 0 : word == kComponentSignatures[index];
        if (!match)
            continue;
        if (!in.has(q, kCompHeaderSize))
            break; // a header that does not fit the file ends the scan
        p = q + kCompHeaderSize;
        if (!knownTag(in.u32(q + kCompTag)))
            continue;
        uint32_t componentSize = in.u32(q + kCompSize);
        if (componentSize < kCompHeaderSize)
            break; // the next component would not start after this header
        headers.push_back(q);
        if (index < 0)
            index = signatureIndex(word);
        if (componentSize > size - q)
            break;
        p = q + componentSize;
    }
    return headers;
}

uint32_t crc32Continue(const uint8_t* data, size_t length, uint32_t crc) {
    DebugScope scope("fwimage::crc32Continue");
    static uint32_t table[256];
    static bool filled = false;
    if (!filled) {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        filled = true;
    }
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

bool moduleCheckWord(const uint8_t* component, size_t available, uint32_t componentSize, uint32_t* word) {
    DebugScope scope("fwimage::moduleCheckWord");
    if (componentSize < kModuleCheckWord + 4 || componentSize > available)
        return scope.exit(false);
    uint32_t crc = crc32Continue(component, kModuleCheckWord, 0);
    crc = crc32Continue(component + kModuleCheckWord + 4, componentSize - kModuleCheckWord - 4, crc);
    *word = crc;
    return scope.exit(true);
}

} // namespace fwimage
