// Reading a controller firmware image through the file layer, bounded by the
// file and the component at every step.
#include "commands/flash/FlashImageFile.h"

#include <cstdlib>
#include <cstring>

#include "base/ByteOrder.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"

namespace flashimage {

namespace {

const uint32_t kCandidates[] = {0x0000, 0x0020, 0x2020, 0xFF80};

bool knownSignature(uint32_t word) {
    for (uint32_t s : fwimage::kComponentSignatures)
        if (s == word)
            return true;
    return false;
}

// Up to count bytes at the offset of the file, never past its size; the count read.
uint32_t readAt(FileHandle* file, uint32_t size, uint64_t offset, void* into, uint32_t count) {
    DebugScope scope("flashimage::readAt");
    if (offset >= size)
        return 0;
    if (count > size - offset)
        count = static_cast<uint32_t>(size - offset);
    FileIO* io = FileIO::getInstance();
    if (offset > 0x7FFFFFFFu || io->seek(file, static_cast<int32_t>(offset), kSeekStart) != 0)
        return 0;
    return io->read(into, 1, count, file);
}

// The end of the component within the file.
uint64_t componentEnd(const Header& header, uint32_t size) {
    uint64_t end = static_cast<uint64_t>(header.position) + header.componentSize();
    return end < size ? end : size;
}

} // namespace

uint32_t Header::signature() const {
    return loadLe32(bytes + fwimage::kCompSignature);
}

uint32_t Header::componentSize() const {
    return loadLe32(bytes + fwimage::kCompSize);
}

bool Header::tagIs(const char* tag) const {
    return strncmp(reinterpret_cast<const char*>(bytes + fwimage::kCompTag), tag, 5) == 0;
}

int32_t fileSize(const std::string& path) {
    DebugScope scope("flashimage::fileSize");
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->open(path.c_str(), "rb");
    if (!file)
        return scope.exit(-1);
    int64_t end = -1;
    if (io->seek(file, 0, kSeekEnd) == 0)
        end = io->tell(file);
    io->close(file);
    if (end < 0 || end > 0x7FFFFFFFL)
        end = -1;
    debugLog(3, "Exiting flashimage::fileSize - Length of the file=%ld", static_cast<long>(end));
    return static_cast<int32_t>(end);
}

bool findHeader(FileHandle* file, uint32_t size, uint32_t start, uint32_t length, Header* header) {
    DebugScope scope("flashimage::findHeader", " start=%u length=%u", start, length);
    const uint64_t end = static_cast<uint64_t>(start) + length;
    for (uint64_t p = start; p < end; p += kBlockSize) {
        for (uint32_t candidate : kCandidates) {
            uint8_t word[4];
            if (readAt(file, size, p + candidate, word, 4) != 4 || !knownSignature(loadLe32(word)))
                continue;
            memset(header->bytes, 0, sizeof(header->bytes));
            if (readAt(file, size, p + candidate, header->bytes, sizeof(header->bytes)) < 4)
                return false;
            header->position = static_cast<uint32_t>(p + candidate);
            return true;
        }
    }
    return false;
}

bool findHeaderList(FileHandle* file, uint32_t size, bool moduleImage, std::vector<Header>* headers) {
    DebugScope scope("flashimage::findHeaderList");
    if (!moduleImage && size % kBlockSize != 0)
        return false;
    uint64_t q = 0;
    while (q < size) {
        Header header;
        if (!findHeader(file, size, static_cast<uint32_t>(q), static_cast<uint32_t>(size - q), &header))
            break;
        const uint32_t componentSize = header.componentSize();
        if (componentSize == 0 || q + componentSize > size)
            return false;
        headers->push_back(header);
        q += componentSize;
    }
    return !headers->empty();
}

std::string versionText(FileHandle* file, uint32_t size, const Header& header) {
    DebugScope scope("flashimage::versionText");
    const uint32_t offset = loadLe32(header.bytes + fwimage::kCompVersionOffset);
    const uint64_t at = static_cast<uint64_t>(header.position) + offset;
    const uint64_t end = componentEnd(header, size);
    if (offset >= header.componentSize() || at >= end)
        return std::string();
    char text[kVersionRoom] = {};
    uint32_t room = end - at < kVersionRoom - 1 ? static_cast<uint32_t>(end - at) : kVersionRoom - 1;
    readAt(file, size, at, text, room);
    return std::string(text, strnlen(text, room));
}

bool packageVersion(FileHandle* file, uint32_t size, const Header& header, std::string* value) {
    DebugScope scope("flashimage::packageVersion");
    const uint32_t offset = loadLe32(header.bytes + fwimage::kCompKeyValueOffset);
    if (offset >= header.componentSize())
        return scope.exit(false);
    const uint64_t block = static_cast<uint64_t>(header.position) + offset;
    const uint64_t end = componentEnd(header, size);
    uint8_t word[4];
    if (block + 4 > end || readAt(file, size, block, word, 4) != 4)
        return scope.exit(false);
    uint64_t areaEnd = block + 4 + loadLe32(word);
    if (areaEnd > end)
        areaEnd = end;
    std::vector<char> area(static_cast<size_t>(areaEnd - block - 4) + 1, '\0');
    const uint32_t held = readAt(file, size, block + 4, area.data(), static_cast<uint32_t>(area.size() - 1));
    size_t at = 0;
    while (at < held) {
        const char* text = area.data() + at;
        size_t length = strnlen(text, held - at);
        if (length == 0)
            break;
        if (length > 8 && strncmp(text, "PACKAGE=", 8) == 0) {
            value->assign(text + 8, length - 8);
            return scope.exit(true);
        }
        at += length + 1;
    }
    return scope.exit(false);
}

int16_t compareVersion(const char* a, const char* b) {
    DebugScope scope("flashimage::compareVersion");
    char left[kCompareRoom] = {}, right[kCompareRoom] = {};
    strncpy(left, a, kCompareRoom - 1);
    strncpy(right, b, kCompareRoom - 1);
    size_t i = 0, j = 0;
    int16_t result = 0;
    for (;;) {
        size_t fi = i, fj = j;
        while (left[fi] >= '0' && left[fi] <= '9')
            ++fi;
        while (right[fj] >= '0' && right[fj] <= '9')
            ++fj;
        const bool aEnded = left[fi] == '\0', bEnded = right[fj] == '\0';
        if (aEnded && !bEnded)
            result = -1;
        else if (bEnded && !aEnded)
            result = 1;
        const bool finished = aEnded || bEnded;
        left[fi] = '\0';
        right[fj] = '\0';
        const unsigned long x = strtoul(left + i, nullptr, 10) % 65536;
        const unsigned long y = strtoul(right + j, nullptr, 10) % 65536;
        const int16_t difference = static_cast<int16_t>(static_cast<uint16_t>(x - y));
        if (difference != 0) {
            debugLog(3, "Exiting flashimage::compareVersion with result:%d", difference);
            return difference;
        }
        if (finished)
            return scope.exit(result);
        i = fi + 1;
        j = fj + 1;
    }
}

} // namespace flashimage
