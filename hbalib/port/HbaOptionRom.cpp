#include "hbalib/port/HbaOptionRom.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/port/HbaBytes.h"

namespace {

enum : uint32_t {
    kPcirOffset = ROM_PCIR_OFFSET,
    kWalkBuffer = 65536,
    // The PCI data structure and the two bytes of the x86 vendor version word
    // after it (at 0x18 or 0x1C).
    kPcirNeeded = 0x20,
};

bool inside(uint32_t offset, uint32_t count, uint32_t size) {
    return offset <= size && count <= size - offset;
}

bool hasMarker(const uint8_t* image, uint32_t length) {
    uint32_t start = 0, size = 0;
    return HbaRomMarkerText(image, length, 0, &start, &size);
}

uint8_t* allocate(uint32_t size) {
    uint8_t* p = new (std::nothrow) uint8_t[size ? size : 1];
    if (p)
        std::memset(p, 0, size ? size : 1);
    return p;
}

bool isVendorImage(const uint8_t* image, uint32_t pcir, uint32_t length) {
    return length > ROM_VENDOR_FOR && std::memcmp(image + ROM_VENDOR_MARK, "VEKL", 4) == 0 &&
           image[ROM_VENDOR_KIND_BYTE] == 2 && image[pcir + PCIR_CODE_TYPE] == ROM_CODE_VENDOR;
}

uint32_t hexValue(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10u;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10u;
    return 0;
}

void notef(const std::function<void(const char*)>& note, const char* format, uint32_t a, uint32_t b = 0) {
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b);
    note(text);
}

// One buffer of the working set; owns its bytes.
struct Block {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { delete[] data; }
    void reset() {
        delete[] data;
        data = nullptr;
        length = 0;
    }
    bool copy(const uint8_t* bytes, uint32_t count) {
        reset();
        if (!bytes || count == 0)
            return true;
        data = new (std::nothrow) uint8_t[count];
        if (!data)
            return false;
        std::memcpy(data, bytes, count);
        length = count;
        return true;
    }
    // Takes a buffer allocated elsewhere.
    void adopt(uint8_t* bytes, uint32_t count) {
        reset();
        data = bytes;
        length = bytes ? count : 0;
    }
    bool empty() const { return length == 0; }
};

uint32_t readBackFailure(uint8_t codeType) {
    return codeType == ROM_CODE_X86   ? HBA_ROM_ERR_READBACK_X86
           : codeType == ROM_CODE_EFI ? HBA_ROM_ERR_READBACK_EFI
                                      : HBA_ROM_ERR_READBACK_FCODE;
}

// The adapter's image of one code type, the vendor images behind it split
// off into *tail when asked for; false when the region holds none, or when
// it could not be read back: then *status names the image.
bool readAdapterImage(const HbaRomKind& lib, QV_LIB_CMD_PARAM* plcp, uint8_t codeType, const char* label,
                      Block* image, Block* tail, uint32_t* status) {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    *status = 0;
    uint32_t read = lib.upload(plcp, &bytes, &length, codeType);
    if (read != 0) {
        delete[] bytes;
        char text[140];
        std::snprintf(
            text, sizeof(text),
            "doBiosFcodeDownload:%s image in FLASH could not be read back (0x%x), nothing is downloaded",
            label, static_cast<unsigned>(read));
        lib.note(text);
        *status = readBackFailure(codeType);
        return false;
    }
    if (!bytes || !length) {
        delete[] bytes;
        return false;
    }
    image->adopt(bytes, length);
    if (tail) {
        uint8_t* rest = nullptr;
        uint32_t restLength = 0;
        if (!HbaRomSplit(&image->data, &image->length, &rest, &restLength)) {
            *status = HBA_ROM_ERR_MEMORY;
            return false;
        }
        tail->adopt(rest, restLength);
    }
    return true;
}

// One slot of the region: from the file when the requested type is its own,
// else read back from the adapter (with the vendor images behind it moved to
// the tail). The vendor images of a replaced BIOS image stay too, unless the
// file brings images of its own behind its BIOS images.
uint32_t fillSlot(const HbaRomKind& lib, QV_LIB_CMD_PARAM* plcp, uint32_t hw, uint8_t requested,
                  uint8_t codeType, const char* label, const Block& fromFile, bool fileHasExtra, Block* slot,
                  Block* tail, bool* preserved) {
    uint32_t status = 0;
    if (requested == codeType) {
        if (!slot->copy(fromFile.data, fromFile.length))
            return HBA_ROM_ERR_MEMORY;
        lib.logVersion(label, slot->data, slot->length);
        status = slot->empty() ? 0 : lib.verify(hw, slot->data, slot->length, codeType);
        if (status == 0 && tail && !fileHasExtra) {
            Block replaced;
            readAdapterImage(lib, plcp, codeType, label, &replaced, tail, &status);
        }
        return status;
    }
    if (readAdapterImage(lib, plcp, codeType, label, slot, tail, &status)) {
        lib.logVersion(label, slot->data, slot->length);
        *preserved = true;
    } else if (status == 0) {
        char text[120];
        std::snprintf(text, sizeof(text),
                      "doBiosFcodeDownload:No %s image exists in FLASH, and image won't be downloaded",
                      label);
        lib.note(text);
    }
    return status;
}

} // namespace

const uint8_t* HbaRomPciStructure(const uint8_t* image, uint32_t length, bool* fits) {
    if (fits)
        *fits = false;
    if (length < kPcirOffset + 2)
        return nullptr;
    uint32_t at = HbaGet16(image + kPcirOffset);
    if (at + HBA_ROM_PCIR_MINIMUM >= length)
        return nullptr;
    if (fits)
        *fits = true;
    return std::memcmp(image + at, "PCIR", 4) == 0 ? image + at : nullptr;
}

bool HbaRomMarkerText(const uint8_t* image, uint32_t length, uint32_t from, uint32_t* start, uint32_t* size) {
    for (uint32_t i = from; i + 4 <= length; ++i) {
        if (std::memcmp(image + i, "@(#)", 4) != 0)
            continue;
        uint32_t end = i + 4;
        while (end < length && image[end] != 0 && image[end] != '"' && image[end] != '>' &&
               image[end] != '\n')
            ++end;
        *start = i + 4;
        *size = end - *start;
        return true;
    }
    return false;
}

uint8_t HbaRomSum8(const uint8_t* bytes, uint32_t length) {
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

uint32_t HbaRomVerify(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType,
                      bool (*sameFamily)(uint32_t, uint32_t), const std::function<void(const char*)>& note) {
    if (!image || length < 2)
        return HBA_ROM_ERR_SIGNATURE;
    uint16_t signature = HbaGet16(image);
    if (signature == ROM_SIGNATURE_BLANK)
        return 0;
    if (signature != ROM_SIGNATURE)
        return HBA_ROM_ERR_SIGNATURE;
    if ((codeType == ROM_CODE_X86 || hasMarker(image, length)) && HbaRomSum8(image, length) != 0)
        return HBA_ROM_ERR_CHECKSUM;
    bool fits = false;
    const uint8_t* pcir = HbaRomPciStructure(image, length, &fits);
    if (!fits)
        return HBA_ROM_ERR_INVALID;
    if (!pcir)
        return HBA_ROM_ERR_SIGNATURE;
    uint16_t deviceId = HbaGet16(pcir + PCIR_DEVICE_ID);
    if (codeType != ROM_CODE_EFI && !sameFamily(deviceId, hw)) {
        notef(note, "Image's PCI Device ID %04x is not compatible!", deviceId);
        return HBA_ROM_ERR_INVALID;
    }
    if (pcir[PCIR_CODE_TYPE] != codeType) {
        notef(note, "Image's PCI Type %d is not correct!", pcir[PCIR_CODE_TYPE]);
        return HBA_ROM_ERR_INVALID;
    }
    return 0;
}

void HbaRomFixup(uint32_t hw, uint8_t* image, uint32_t length, bool isLast) {
    if (!image || length == 0)
        return;
    uint32_t n = length;
    uint8_t* pcir = const_cast<uint8_t*>(HbaRomPciStructure(image, length));
    if (pcir) {
        if (pcir[PCIR_CODE_TYPE] != ROM_CODE_VENDOR) {
            pcir[PCIR_DEVICE_ID] = static_cast<uint8_t>(hw);
            pcir[PCIR_DEVICE_ID + 1] = static_cast<uint8_t>(hw >> 8);
        }
        if (isLast)
            pcir[PCIR_INDICATOR] = static_cast<uint8_t>(pcir[PCIR_INDICATOR] | PCIR_LAST_IMAGE);
        else
            pcir[PCIR_INDICATOR] = static_cast<uint8_t>(pcir[PCIR_INDICATOR] & ~PCIR_LAST_IMAGE);
        n = HbaGet16(pcir + PCIR_IMAGE_LENGTH) * HBA_ROM_UNIT;
    }
    // The checksum byte is written inside the buffer, never past its end.
    if (n > length)
        n = length;
    if (n <= 1) {
        image[0] = 0;
        return;
    }
    image[n - 1] = 0;
    image[n - 1] = static_cast<uint8_t>(0x100 - HbaRomSum8(image, n));
}

uint32_t HbaRomCutFile(const uint8_t* file, uint32_t fileLength, uint8_t** x86, uint32_t* x86Offset,
                       uint32_t* x86Length, uint8_t** efi, uint32_t* efiOffset, uint32_t* efiLength,
                       uint8_t** fcode, uint32_t* fcodeOffset, uint32_t* fcodeLength, uint8_t** extra,
                       uint32_t* extraOffset, uint32_t* extraLength,
                       const std::function<void(const char*)>& note) {
    uint32_t offset = 0;
    while (offset < fileLength) {
        const uint8_t* at = file + offset;
        uint32_t left = fileLength - offset;
        const uint8_t* pcir = HbaRomPciStructure(at, left);
        if (!pcir) {
            notef(note, "GetCoreImage: no PCI data structure at offset %u", offset);
            return HBA_ROM_ERR_INVALID;
        }
        uint8_t codeType = pcir[PCIR_CODE_TYPE];
        if (codeType != ROM_CODE_X86 && codeType != ROM_CODE_EFI && codeType != ROM_CODE_FCODE) {
            uint8_t* block = new (std::nothrow) uint8_t[left];
            if (!block)
                return HBA_ROM_ERR_MEMORY;
            std::memcpy(block, at, left);
            delete[] * extra;
            *extra = block;
            *extraOffset = offset;
            *extraLength = left;
            return 0;
        }
        uint32_t n = HbaGet16(pcir + PCIR_IMAGE_LENGTH) * HBA_ROM_UNIT;
        if (n == 0 || n > left) {
            notef(note, "GetCoreImage: image length %u at offset %u does not fit", n, offset);
            return HBA_ROM_ERR_INVALID;
        }
        uint8_t* block = new (std::nothrow) uint8_t[n];
        if (!block)
            return HBA_ROM_ERR_MEMORY;
        std::memcpy(block, at, n);
        uint8_t** out = codeType == ROM_CODE_X86 ? x86 : codeType == ROM_CODE_EFI ? efi : fcode;
        uint32_t* outOffset = codeType == ROM_CODE_X86   ? x86Offset
                              : codeType == ROM_CODE_EFI ? efiOffset
                                                         : fcodeOffset;
        uint32_t* outLength = codeType == ROM_CODE_X86   ? x86Length
                              : codeType == ROM_CODE_EFI ? efiLength
                                                         : fcodeLength;
        delete[] * out;
        *out = block;
        *outOffset = offset;
        *outLength = n;
        offset += n;
    }
    return 0;
}

bool HbaRomSplit(uint8_t** image, uint32_t* length, uint8_t** tail, uint32_t* tailLength) {
    *tail = nullptr;
    *tailLength = 0;
    const uint8_t* pcir = *image ? HbaRomPciStructure(*image, *length) : nullptr;
    if (!pcir)
        return true;
    uint32_t n = HbaGet16(pcir + PCIR_IMAGE_LENGTH) * HBA_ROM_UNIT;
    if (n == 0 || *length <= n)
        return true;
    uint8_t* rest = new (std::nothrow) uint8_t[*length - n];
    if (!rest)
        return false;
    std::memcpy(rest, *image + n, *length - n);
    *tail = rest;
    *tailLength = *length - n;
    *length = n;
    return true;
}

uint32_t HbaRomFcodeVersionWord(const uint8_t* image, uint32_t length) {
    uint32_t start = 0, size = 0;
    if (!HbaRomMarkerText(image, length, 0, &start, &size))
        return 0;
    uint32_t digits = start + size;
    for (uint32_t i = start; i + 7 <= start + size; ++i) {
        if (std::memcmp(image + i, "Version", 7) == 0) {
            digits = i + 8;
            break;
        }
    }
    uint8_t c[10];
    for (uint32_t i = 0; i < 10; ++i)
        c[i] = digits + i < length ? image[digits + i] : 0;
    uint32_t word = hexValue(c[0]) << 24;
    word |= ((10 * hexValue(c[2]) + hexValue(c[3])) & 0xFF) << 16;
    word |= ((10 * hexValue(c[5]) + hexValue(c[6])) & 0xFF) << 8;
    word |= c[8] == '(' ? 0 : (10 * hexValue(c[8]) + hexValue(c[9])) & 0xFF;
    return word;
}

void HbaRomNoteVersion(const uint8_t* image, uint32_t length, uint32_t pcir, uint32_t versions[3]) {
    const uint8_t* p = image + pcir;
    uint32_t revision = HbaGet16(p + PCIR_CODE_REVISION);
    uint8_t type = p[PCIR_CODE_TYPE];
    if (type == ROM_CODE_X86) {
        const uint8_t* word = p + (p[PCIR_REVISION] <= 2 ? 0x18 : 0x1C);
        versions[0] = (revision << 16) | static_cast<uint32_t>((word[0] << 8) | word[1]);
    } else if (type == ROM_CODE_EFI) {
        versions[2] = (revision << 16) | HbaGet16(image + ROM_EFI_VERSION);
    } else if (type == ROM_CODE_FCODE) {
        versions[1] = HbaRomFcodeVersionWord(image, length);
    }
}

uint32_t HbaRomVersionLines(const char* label, const uint8_t* image, uint32_t length,
                            const char* furtherPrefix, const std::function<void(const char*)>& line) {
    if (!image || !label)
        return 0;
    char text[512];
    uint32_t start = 0, size = 0;
    if (HbaRomMarkerText(image, length, 0, &start, &size)) {
        std::snprintf(text, sizeof(text), "%s image's version is %.*s\n", label, static_cast<int>(size),
                      image + start);
        line(text);
        uint32_t from = start + size;
        while (HbaRomMarkerText(image, length, from, &start, &size)) {
            std::snprintf(text, sizeof(text), "%s%.*s\n", furtherPrefix, static_cast<int>(size),
                          image + start);
            line(text);
            from = start + size;
        }
        return length;
    }
    if (length < ROM_PCIR_OFFSET + 2 || HbaGet16(image) != ROM_SIGNATURE)
        return 0;
    uint32_t pcir = HbaGet16(image + ROM_PCIR_OFFSET);
    if (!inside(pcir, kPcirNeeded, length) || std::memcmp(image + pcir, "PCIR", 4) != 0)
        return 0;
    uint8_t type = image[pcir + PCIR_CODE_TYPE];
    if (type == ROM_CODE_FCODE) {
        for (uint32_t i = 0; i + 2 < length; ++i) {
            uint32_t textLength = image[i + 1];
            if (image[i] != 0x12 || textLength < 3 || !inside(i + 2, textLength, length) ||
                std::memcmp(image + i + 2, "VEK", 3) != 0)
                continue;
            std::snprintf(text, sizeof(text), "%s image's version is %.*s\n", label,
                          static_cast<int>(textLength), image + i + 2);
            line(text);
            return length;
        }
    } else if (type == ROM_CODE_EFI && HbaGet16(image + ROM_EFI_SIGNATURE_OFFSET) == ROM_EFI_SIGNATURE) {
        uint32_t r = HbaGet16(image + pcir + PCIR_CODE_REVISION);
        std::snprintf(text, sizeof(text), "%s image's version is %d.%02d.%02d.%02d\n", label,
                      static_cast<int>(r >> 13), static_cast<int>((r >> 8) & 31),
                      static_cast<int>((r >> 4) & 15), static_cast<int>(r & 15));
        line(text);
    }
    return 0;
}

void HbaRomBootVersionText(uint32_t bios, uint32_t efi, uint32_t fcode, char* text, size_t size) {
    auto dotted = [](char* at, size_t room, uint32_t v) {
        return std::snprintf(at, room, "%.2d.%.2d.%.2d.%.2d", static_cast<int>(v >> 24),
                             static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                             static_cast<int>(v & 0xFF));
    };
    size_t used = 0;
    auto room = [&]() { return used < size ? size - used : 0; };
    auto advance = [&](int n) { used += n > 0 ? static_cast<size_t>(n) : 0; };
    if (size)
        text[0] = '\0';
    if (bios)
        advance(dotted(text + used, room(), bios));
    if ((efi || fcode) && room())
        advance(std::snprintf(text + used, room(), "_"));
    if (efi && room())
        advance(dotted(text + used, room(), efi));
    if (fcode && room())
        advance(std::snprintf(text + used, room(), "_%08X", fcode));
}

bool HbaRomRegrow(uint8_t** buffer, uint32_t* length, uint32_t size) {
    uint8_t* bigger = allocate(size);
    if (!bigger)
        return false;
    delete[] * buffer;
    *buffer = bigger;
    *length = size;
    return true;
}

bool HbaRomHasSignature(const uint8_t* image) {
    uint32_t signature = HbaGet16(image);
    return signature == ROM_SIGNATURE || signature == ROM_SIGNATURE_BLANK;
}

bool HbaRomCodeType(uint8_t component, uint8_t* codeType) {
    switch (component) {
    case 1:
        *codeType = ROM_CODE_X86;
        return true;
    case 2:
        *codeType = ROM_CODE_FCODE;
        return true;
    case 3:
        *codeType = ROM_CODE_EFI;
        return true;
    default:
        return false;
    }
}

void HbaRomHandOut(const uint32_t versions[3], uint32_t* x86, uint32_t* efi, uint32_t* fcode) {
    if (x86)
        *x86 = versions[0];
    if (fcode)
        *fcode = versions[1];
    if (efi)
        *efi = versions[2];
}

uint32_t HbaRomUpload(const HbaRomUploadFn& upload, uint8_t codeType, uint8_t** image, uint32_t* length) {
    if (!image || !length)
        return HBA_ROM_ERR_MEMORY;
    *image = nullptr;
    *length = 0;
    uint32_t region = 0;
    uint32_t status = upload(0, nullptr, 0, &region);
    if ((status & ~0x3FFFu) == HBA_ROM_IOC_STATUS && region == 0)
        return 0; // no option ROM region
    if (status != 0)
        return status;
    uint32_t workLength = kWalkBuffer;
    uint8_t* work = allocate(workLength);
    if (!work)
        return HBA_ROM_ERR_MEMORY;
    uint32_t offset = 0, last = region;
    auto fail = [&](uint32_t failure) {
        delete[] work;
        delete[] * image;
        *image = nullptr;
        *length = 0;
        return failure;
    };
    while (offset < region) {
        status = upload(offset, work, workLength, &last);
        if (status != 0)
            return fail(status);
        if (HbaGet16(work) == 0xFFFF)
            break; // erased flash: the images end here
        if (!HbaRomHasSignature(work))
            return fail(HBA_ROM_ERR_SIGNATURE);
        uint32_t pcir = HbaGet16(work + ROM_PCIR_OFFSET);
        if (workLength < pcir + kPcirNeeded) {
            if (!HbaRomRegrow(&work, &workLength, pcir + kPcirNeeded))
                return fail(HBA_ROM_ERR_MEMORY);
            continue;
        }
        if (std::memcmp(work + pcir, "PCIR", 4) != 0)
            return fail(HBA_ROM_ERR_SIGNATURE);
        uint32_t n = HbaGet16(work + pcir + PCIR_IMAGE_LENGTH) * HBA_ROM_UNIT;
        if (n == 0)
            return fail(HBA_ROM_ERR_INVALID);
        if (workLength < n) {
            if (!HbaRomRegrow(&work, &workLength, n))
                return fail(HBA_ROM_ERR_MEMORY);
            continue;
        }
        uint8_t type = work[pcir + PCIR_CODE_TYPE];
        if (type == codeType) {
            uint8_t* copy = allocate(n);
            if (!copy)
                return fail(HBA_ROM_ERR_MEMORY);
            std::memcpy(copy, work, n);
            delete[] * image;
            *image = copy;
            *length = n;
        } else if (*image && isVendorImage(work, pcir, workLength)) {
            uint8_t kind = static_cast<uint8_t>(work[ROM_VENDOR_FOR] >> 4);
            if ((kind == 1 && codeType == ROM_CODE_X86) || (kind == 3 && codeType == ROM_CODE_EFI)) {
                uint8_t* joined = allocate(*length + n);
                if (!joined)
                    return fail(HBA_ROM_ERR_MEMORY);
                std::memcpy(joined, *image, *length);
                std::memcpy(joined + *length, work, n);
                delete[] * image;
                *image = joined;
                *length += n;
            }
        }
        offset += n;
        if (offset >= last)
            break;
    }
    delete[] work;
    return 0;
}

uint32_t HbaRomDownload(const HbaRomKind& lib, QV_LIB_CMD_PARAM* plcp, uint8_t t, uint32_t hw) {
    const uint8_t* fileBytes = static_cast<const uint8_t*>(plcp->pData);
    uint32_t fileLength = fileBytes ? plcp->dataSize : 0;
    Block file;
    if (!file.copy(fileBytes, fileLength))
        return HBA_ROM_ERR_MEMORY;
    uint32_t status = file.empty() ? static_cast<uint32_t>(HBA_ROM_ERR_SIGNATURE)
                                   : lib.verify(hw, file.data, file.length, t);
    if (status != 0)
        return status;
    Block x86, efi, fcode, extra;
    uint32_t offsets[4];
    status = HbaRomCutFile(file.data, file.length, &x86.data, &offsets[0], &x86.length, &efi.data,
                           &offsets[1], &efi.length, &fcode.data, &offsets[2], &fcode.length, &extra.data,
                           &offsets[3], &extra.length, [&lib](const char* text) { lib.note(text); });
    if (status != 0)
        return status;
    Block x86Slot, efiSlot, fcodeSlot, x86Tail, efiTail;
    bool preserved = false;
    bool fileHasExtra = !extra.empty();
    status = fillSlot(lib, plcp, hw, t, ROM_CODE_X86, "x86 BIOS", x86, fileHasExtra, &x86Slot, &x86Tail,
                      &preserved);
    if (status == 0)
        status = fillSlot(lib, plcp, hw, t, ROM_CODE_EFI, "EFI BIOS", efi, fileHasExtra, &efiSlot, &efiTail,
                          &preserved);
    if (status == 0)
        status = fillSlot(lib, plcp, hw, t, ROM_CODE_FCODE, "FCODE", fcode, fileHasExtra, &fcodeSlot, nullptr,
                          &preserved);
    if (status != 0)
        return status;

    // Every image the file brings replaces its slot; then each slot gets the
    // adapter's device id, its last-image flag and its checksum.
    if (!x86.empty() && !x86Slot.copy(x86.data, x86.length))
        return HBA_ROM_ERR_MEMORY;
    if (!x86Slot.empty())
        HbaRomFixup(hw, x86Slot.data, x86Slot.length,
                    efiSlot.empty() && fcodeSlot.empty() && efi.empty() && fcode.empty());
    if (!efi.empty() && !efiSlot.copy(efi.data, efi.length))
        return HBA_ROM_ERR_MEMORY;
    if (!efiSlot.empty())
        HbaRomFixup(hw, efiSlot.data, efiSlot.length, fcodeSlot.empty() && fcode.empty());
    if (!fcode.empty() && !fcodeSlot.copy(fcode.data, fcode.length))
        return HBA_ROM_ERR_MEMORY;
    if (!fcodeSlot.empty())
        HbaRomFixup(hw, fcodeSlot.data, fcodeSlot.length, true);

    const Block* parts[] = {&x86Slot, &efiSlot, &fcodeSlot, &extra, &x86Tail, &efiTail};
    uint64_t total = 0;
    for (const Block* part : parts)
        total += part->length;
    if (total == 0) {
        if (!preserved)
            return 1; // nothing to write
        uint8_t blank[HBA_ROM_UNIT];
        std::memset(blank, 0xFF, sizeof(blank));
        if (!x86Slot.copy(blank, sizeof(blank)))
            return HBA_ROM_ERR_MEMORY;
        total = HBA_ROM_UNIT;
    }
    if (total > 0xFFFFFFFFu)
        return HBA_ROM_ERR_INVALID;
    Block region;
    region.data = new (std::nothrow) uint8_t[total];
    if (!region.data)
        return HBA_ROM_ERR_MEMORY;
    region.length = static_cast<uint32_t>(total);
    uint32_t at = 0;
    for (const Block* part : parts) {
        if (part->empty())
            continue;
        std::memcpy(region.data + at, part->data, part->length);
        at += part->length;
    }
    return lib.download(plcp->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_BIOS, region.data, region.length, 0);
}
