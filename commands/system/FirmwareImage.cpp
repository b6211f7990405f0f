// Firmware image readers: every access goes through a reader bounded by the
// file, and every walk (headers, extended headers, layouts, ROM images) moves
// strictly forward inside it.
#include "commands/system/FirmwareImage.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "commands/system/FirmwareImageFormat.h"
#include "firmware/image/ComponentWalk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace fwimage {

namespace {

bool knownTag(uint32_t word) {
    for (const auto& tag : kComponentTags)
        if (tagWord(tag) == word)
            return true;
    return false;
}

// Text from offset up to the first NUL, at most room characters, never past limit.
std::string boundedText(ByteReader& in, size_t offset, size_t room, size_t limit) {
    if (offset >= limit)
        return std::string();
    size_t width = limit - offset < room ? limit - offset : room;
    return in.text(offset, width);
}

std::string dottedDecimal(uint32_t word) {
    char text[32];
    snprintf(text, sizeof(text), "%.2d.%.2d.%.2d.%.2d", static_cast<int>(word >> 24),
             static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
             static_cast<int>(word & 0xFF));
    return text;
}

bool startsWithMpi2(ByteReader& in) {
    return in.has(0, 16) && in.u32(0) == kMpiImageSignature && in.u32(4) == kMpi2Signature[0] &&
           in.u32(8) == kMpi2Signature[1] && in.u32(12) == kMpi2Signature[2];
}

// The adapter header check: signature word 0 masked gives 0 or 1.
bool headerPasses(ByteReader& in, size_t header) {
    if (!in.has(header, kHbaHeaderSize))
        return false;
    return (in.u32(header + kHbaSigWord0) & kHeaderCheckMask) <= 1;
}

// The reading of one adapter image.
class AdapterReader {
public:
    AdapterReader(const uint8_t* data, size_t size) : in(data, size), size(size), w(0) {}

    AdapterImage read();

private:
    bool signatureSetOk();
    void takeFirmwareVersions(size_t header);
    bool findNvdata(size_t header, uint32_t* version, uint16_t words[4]);
    void takeNvdata(size_t header);
    bool isCompleteFlashImage();
    bool readLayouts(size_t data);
    void readFirmwareRegion(uint32_t offset);
    void readBiosRegion(uint32_t offset, uint32_t regionSize);
    uint32_t fcodeVersion(size_t image, size_t length);

    ByteReader in;
    size_t size;
    size_t w;
    AdapterImage image;
};

bool AdapterReader::signatureSetOk() {
    DebugScope scope("AdapterReader::signatureSetOk");
    if (!in.has(0, 16))
        return false;
    for (const uint32_t* set : {kMpi26Signature, kMpi2Signature})
        if (in.u32(kHbaSigWord0) == set[0] && in.u32(kHbaSigWord1) == set[1] &&
            in.u32(kHbaSigWord2) == set[2])
            return true;
    return false;
}

void AdapterReader::takeFirmwareVersions(size_t header) {
    DebugScope scope("AdapterReader::takeFirmwareVersions");
    image.fwVersion = dottedDecimal(in.u32(header + kHbaFwVersion));
    uint32_t package = in.u32(header + kHbaPackageVersion);
    if (package != 0)
        image.packageVersion = dottedDecimal(package);
}

// The NVDATA extended header of the chain that starts at the header; the
// chain must move strictly forward inside the file.
bool AdapterReader::findNvdata(size_t header, uint32_t* version, uint16_t words[4]) {
    DebugScope scope("AdapterReader::findNvdata");
    if (!headerPasses(in, header))
        return false;
    uint32_t first = in.u32(header + kHbaExtHeaderOffset);
    if (first == 0)
        return false;
    size_t ext = header + first;
    while (in.has(ext, kExtHeaderSize)) {
        if (in.u8(ext + kExtType) == kExtTypeNvdata) {
            size_t data = ext + kExtHeaderSize;
            if (!in.has(data, kNvdataWords + 2))
                return false;
            size_t pnp = data + 4 * static_cast<size_t>(in.u16(data + kNvdataWords)) + kNvdataPnpBase;
            if (!in.has(pnp, 8))
                return false;
            *version = in.u32(data + kNvdataVersion);
            for (size_t i = 0; i < 4; ++i)
                words[i] = in.u16(pnp + 2 * i);
            return true;
        }
        uint32_t next = in.u32(ext + kExtNext);
        if (next == 0 || header + next <= ext)
            return false;
        ext = header + next;
    }
    return false;
}

void AdapterReader::takeNvdata(size_t header) {
    DebugScope scope("AdapterReader::takeNvdata");
    uint32_t version = 0;
    uint16_t words[4] = {};
    if (!findNvdata(header, &version, words))
        return;
    image.nvdataPresent = true;
    char text[64];
    snprintf(text, sizeof(text), "%.2x.%.2x.%.2x.%.2x", version >> 24, (version >> 16) & 0xFF,
             (version >> 8) & 0xFF, version & 0xFF);
    image.nvdataVersion = text;
    snprintf(text, sizeof(text), "%x_%x_%x_%x", words[0], words[1], words[2], words[3]);
    image.pnpId = text;
}

void AdapterReader::readFirmwareRegion(uint32_t offset) {
    DebugScope scope("AdapterReader::readFirmwareRegion");
    size_t header = w + offset;
    if (headerPasses(in, header)) {
        image.fwVerified = true;
        image.isFWPresent = true;
        takeFirmwareVersions(header);
        takeNvdata(header);
    } else {
        image.fwVerified = false;
    }
    debugLog(4, "IT Firmware signature checks fwVerified=%d isFWPresent=%d", image.fwVerified,
             image.isFWPresent);
}

// The FCODE version of the text marked "@(#)" in the image: "Version" and a
// separator, then the digits of major.minor.unit.development.
uint32_t AdapterReader::fcodeVersion(size_t imageStart, size_t length) {
    DebugScope scope("AdapterReader::fcodeVersion");
    std::string text;
    for (size_t i = 0; i + 4 <= length; ++i) {
        if (in.u8(imageStart + i) == '@' && in.u8(imageStart + i + 1) == '(' &&
            in.u8(imageStart + i + 2) == '#' && in.u8(imageStart + i + 3) == ')') {
            for (size_t j = i + 4; j < length; ++j) {
                char c = static_cast<char>(in.u8(imageStart + j));
                if (c == '\0' || c == '"' || c == '>' || c == '\n')
                    break;
                text += c;
            }
            break;
        }
    }
    size_t at = text.find("Version");
    if (at == std::string::npos || text.size() < at + 8 + 10)
        return 0;
    const char* d = text.c_str() + at + 8;
    auto digit = [](char c) {
        return isdigit(static_cast<unsigned char>(c)) ? static_cast<uint32_t>(c - '0') : 0u;
    };
    uint32_t major = digit(d[0]);
    uint32_t minor = 10 * digit(d[2]) + digit(d[3]);
    uint32_t unit = 10 * digit(d[5]) + digit(d[6]);
    uint32_t development = d[8] == '(' ? 0 : 10 * digit(d[8]) + digit(d[9]);
    return (major << 24) | (minor << 16) | (unit << 8) | development;
}

void AdapterReader::readBiosRegion(uint32_t offset, uint32_t regionSize) {
    DebugScope scope("AdapterReader::readBiosRegion");
    if (!in.has(offset, regionSize))
        return;                       // a region outside the file is not read
    uint32_t versions[3] = {0, 0, 0}; // legacy, EFI, FCODE
    size_t p = 0;
    while (p + 2 <= regionSize) {
        size_t rom = offset + p;
        uint16_t signature = in.u16(rom);
        if (signature != kRomSignatures[0] && signature != kRomSignatures[1]) {
            p += kRomStep;
            continue;
        }
        size_t d = in.u16(rom + kRomPcirPointer);
        if (d + 24 >= regionSize || p + d + kPcirSize > regionSize)
            break;
        debugLog(3, "ShowSystemCp::readBIOSVersionFromFlash IT-BIOS is present in flash");
        size_t pcir = rom + d;
        if (!(in.u8(pcir) == 'P' && in.u8(pcir + 1) == 'C' && in.u8(pcir + 2) == 'I' &&
              in.u8(pcir + 3) == 'R')) {
            p += kRomStep;
            continue;
        }
        size_t length = static_cast<size_t>(in.u16(pcir + kPcirLength)) * kRomStep;
        if (length == 0 || length > regionSize || p + length > regionSize)
            break;
        uint32_t codeRevision = static_cast<uint32_t>(in.u16(pcir + kPcirCodeRevision)) << 16;
        switch (in.u8(pcir + kPcirCodeType)) {
        case kRomCodeLegacy: {
            size_t at = pcir + (in.u8(pcir + kPcirRevision) <= 2 ? kPcirLegacyOld : kPcirLegacyNew);
            versions[0] = codeRevision | (static_cast<uint32_t>(in.u8(at)) << 8) | in.u8(at + 1);
            break;
        }
        case kRomCodeEfi:
            versions[1] = codeRevision | in.u16(rom + kRomEfiVersion);
            break;
        case kRomCodeFcode:
            versions[2] = fcodeVersion(rom, length);
            break;
        default:
            break;
        }
        if (in.u8(pcir + kPcirIndicator) & kRomLastImage)
            break;
        p += length;
    }
    for (int i = 0; i < 3; ++i) {
        image.opRoms[i].present = versions[i] != 0;
        if (!versions[i])
            continue;
        if (i < 2) {
            image.opRoms[i].version = dottedDecimal(versions[i]);
        } else {
            char text[16];
            snprintf(text, sizeof(text), "%08X", versions[i]);
            image.opRoms[i].version = text;
        }
    }
}

// The flash layouts of one layout extended header: a layout whose flash size
// is the file's is read; one met before it must be consistent.
bool AdapterReader::readLayouts(size_t data) {
    DebugScope scope("AdapterReader::readLayouts");
    if (!in.has(data, kLayoutFirst))
        return false;
    size_t entrySize = in.u8(data + kLayoutEntrySize);
    uint16_t layouts = in.u16(data + kLayoutCount);
    uint16_t regions = in.u16(data + kLayoutRegions);
    if (entrySize < kRegionMinSize)
        return false;
    size_t layout = data + kLayoutFirst;
    for (uint16_t l = 0; l < layouts; ++l) {
        size_t firstRegion = layout + kLayoutHead;
        if (!in.has(firstRegion, entrySize * regions))
            return false;
        uint32_t flashSize = in.u32(layout);
        if (size <= 0xFFFFFFFFu && flashSize == size) {
            image.completeFlashImage = regions > 0;
            for (uint16_t r = 0; r < regions; ++r) {
                size_t entry = firstRegion + entrySize * r;
                uint8_t type = in.u8(entry + kRegionType);
                if (type == kRegionFirmware)
                    readFirmwareRegion(in.u32(entry + kRegionOffset));
                else if (type == kRegionBios)
                    readBiosRegion(in.u32(entry + kRegionOffset), in.u32(entry + kRegionSize));
            }
            return true;
        }
        uint64_t sum = 0;
        for (uint16_t r = 0; r < regions; ++r) {
            size_t entry = firstRegion + entrySize * r;
            uint64_t end = static_cast<uint64_t>(in.u32(entry + kRegionOffset)) + in.u32(entry + kRegionSize);
            sum += in.u32(entry + kRegionSize);
            if (r + 1 < regions && end != in.u32(entry + entrySize + kRegionOffset))
                return false;
        }
        if (sum != flashSize)
            return false;
        layout = firstRegion + entrySize * regions;
    }
    return false;
}

bool AdapterReader::isCompleteFlashImage() {
    DebugScope scope("AdapterReader::isCompleteFlashImage");
    size_t match = 0;
    bool found = false;
    for (size_t probe = w + kFlashProbeStep; probe >= w && in.has(probe, kHbaHeaderSize);
         probe += kFlashProbeStep) {
        bool mpi2 = in.u32(probe) == kMpiImageSignature && in.u32(probe + 4) == kMpi2Signature[0] &&
                    in.u32(probe + 8) == kMpi2Signature[1] && in.u32(probe + 12) == kMpi2Signature[2];
        if (in.u32(probe + kHbaFwHeaderOffset) != 0xFFFFFFFF && (mpi2 || headerPasses(in, probe))) {
            match = probe;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    uint32_t first = in.u32(match + kHbaExtHeaderOffset);
    if (first == 0)
        return false;
    size_t ext = match + first;
    while (in.has(ext, kExtHeaderSize)) {
        if (in.u8(ext + kExtType) == kExtTypeFlashLayout && readLayouts(ext + kExtHeaderSize))
            break;
        uint32_t next = in.u32(ext + kExtNext);
        if (next == 0 || match + next <= ext)
            break;
        ext = match + next;
    }
    return image.completeFlashImage;
}

AdapterImage AdapterReader::read() {
    DebugScope scope("AdapterReader::read");
    const char* names[3] = {"Legacy BIOS", "EFI BIOS", "FCODE"};
    const uint32_t types[3] = {kRomCodeLegacy, kRomCodeEfi, kRomCodeFcode};
    for (int i = 0; i < 3; ++i) {
        image.opRoms[i].name = names[i];
        image.opRoms[i].codeType = types[i];
    }
    if (!signatureSetOk()) {
        image.result = AdapterImage::kBadSignature;
        return image;
    }
    image.bootBlockVerified = headerPasses(in, 0);
    debugLog(4, "ShowSystemCp::readITImageContents bootBlockVerified=%d", image.bootBlockVerified);
    if (!image.bootBlockVerified) {
        image.result = AdapterImage::kBadBootBlock;
        return image;
    }
    w = in.u32(kHbaFwHeaderOffset);
    if (headerPasses(in, w)) {
        image.fwVerified = true;
        uint32_t sum = 0;
        for (size_t at = 0; at + 4 <= size; at += 4)
            sum += in.u32(at);
        image.checksumOk = sum == 0;
    } else {
        image.completeFlashImage = isCompleteFlashImage();
    }
    if (image.fwVerified && image.checksumOk && !image.completeFlashImage) {
        image.isFWPresent = true;
        takeFirmwareVersions(w);
    }
    if (!image.completeFlashImage)
        takeNvdata(w);
    return image;
}

} // namespace

std::vector<size_t> findComponentHeaders(const uint8_t* data, size_t size) {
    DebugScope scope("fwimage::findComponentHeaders");
    return walkComponentHeaders(data, size, &knownTag);
}

bool isAdapterImage(const uint8_t* data, size_t size, const std::vector<size_t>& headers) {
    DebugScope scope("fwimage::isAdapterImage");
    if (headers.empty())
        return true;
    ByteReader in(data, size);
    return headers.size() == 1 && componentTag(data, size, headers[0]).compare(0, 4, "BOOT") == 0 &&
           startsWithMpi2(in);
}

uint32_t componentTagWord(const uint8_t* data, size_t size, size_t header) {
    DebugScope scope("fwimage::componentTagWord");
    ByteReader in(data, size);
    return in.u32(header + kCompTag);
}

std::string componentTag(const uint8_t* data, size_t size, size_t header) {
    DebugScope scope("fwimage::componentTag");
    ByteReader in(data, size);
    return boundedText(in, header + kCompTag, kCompTagTextRoom, size);
}

std::string componentVersion(const uint8_t* data, size_t size, size_t header) {
    DebugScope scope("fwimage::componentVersion");
    ByteReader in(data, size);
    uint32_t offset = in.u32(header + kCompVersionOffset);
    return boundedText(in, header + offset, kVersionRoom, size);
}

bool componentPackage(const uint8_t* data, size_t size, size_t header, std::string* value) {
    DebugScope scope("fwimage::componentPackage");
    ByteReader in(data, size);
    size_t block = header + in.u32(header + kCompKeyValueOffset);
    if (!in.has(block, 4))
        return false;
    size_t end = block + 4 + in.u32(block);
    if (end > size || end < block)
        end = size;
    size_t at = block + 4;
    while (at < end) {
        std::string text = boundedText(in, at, end - at, end);
        if (text.empty())
            break;
        if (text.compare(0, 8, "PACKAGE=") == 0) {
            *value = text.substr(8);
            return true;
        }
        at += text.size() + 1;
    }
    return false;
}

std::string sbrPnpId(const uint8_t* data, size_t size, size_t header) {
    DebugScope scope("fwimage::sbrPnpId");
    uint8_t window[kSbrWindowSize] = {};
    size_t start = header + kSbrWindowOffset;
    if (start < size) {
        size_t n = size - start < kSbrWindowSize ? size - start : static_cast<size_t>(kSbrWindowSize);
        memcpy(window, data + start, n);
    }
    ByteReader in(window, sizeof(window));
    size_t records = static_cast<size_t>(in.u32(kSbrA)) + kSbrRecordBias;
    size_t length = static_cast<uint8_t>(in.u32(kSbrB) - kSbrRecordBias);
    uint32_t reg0 = 0, reg11 = 0;
    for (size_t at = records; at + kSbrRecordSize <= records + length && in.has(at, kSbrRecordSize);
         at += kSbrRecordSize) {
        uint16_t reg = in.u16(at + 4) & 0x3FF;
        if (reg == 0)
            reg0 = in.u32(at);
        else if (reg == 11)
            reg11 = in.u32(at);
    }
    char text[32];
    snprintf(text, sizeof(text), "%04X_%04X_%04X_%04X", reg0 & 0xFFFF, reg0 >> 16, reg11 & 0xFFFF,
             reg11 >> 16);
    return text;
}

std::string trimTrailingSpaces(std::string text) {
    DebugScope scope("fwimage::trimTrailingSpaces");
    while (!text.empty() && isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

const char* AdapterImage::description() const {
    DebugScope scope("AdapterImage::description");
    if (nvdataPresent && isFWPresent && !completeFlashImage)
        return "File is a IT Firmware image with NVDATA";
    if (!nvdataPresent && isFWPresent && !completeFlashImage)
        return "File is a IT Firmware image without NVDATA";
    if (completeFlashImage)
        return "File is a IT Complete flash image";
    return "Unknown file";
}

AdapterImage readAdapterImage(const uint8_t* data, size_t size) {
    DebugScope scope("fwimage::readAdapterImage");
    AdapterReader reader(data, size);
    return reader.read();
}

} // namespace fwimage
