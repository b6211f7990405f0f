// Option ROM download: the adapter's option ROM region is rebuilt from the
// caller's file and the images the adapter already holds (x86 BIOS, EFI
// BIOS, FCode and the vendor images behind the two BIOS images), each image
// with the adapter's device id, its last-image flag and a new checksum, and
// written with one FW_DOWNLOAD of image type 2.
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/it/QvFlash.h"
#include "hbalib/it/QvStatus.h"
#include "hbalib/it/QvUpload.h"

namespace {

enum : uint32_t {
    kRomSignature = 0xAA55,
    kBlankRomSignature = 0xBB55,
    kPcirOffset = 0x18,      // u16 in the ROM header
    kPcirDeviceId = 0x06,    // u16
    kPcirImageLength = 0x10, // u16, 512-byte units
    kPcirCodeType = 0x14,
    kPcirIndicator = 0x15,
    kPcirMinimum = 24,
    kLastImage = 0x80,
    kUnit = 512,
    kVendorCodeType = 0xFF,
};

enum : uint8_t { kCodeX86 = 0, kCodeFcode = 1, kCodeEfi = 3, kCodeRegion = 6 };

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The PCI data structure of the image at image[0..length); null when the
// header or the structure does not fit or lacks "PCIR". *fits tells whether
// the structure lies inside the image (its signature aside).
const uint8_t* pciStructure(const uint8_t* image, uint32_t length, bool* fits = nullptr) {
    if (fits)
        *fits = false;
    if (length < kPcirOffset + 2)
        return nullptr;
    uint32_t at = le16(image + kPcirOffset);
    if (at + kPcirMinimum >= length)
        return nullptr;
    if (fits)
        *fits = true;
    return std::memcmp(image + at, "PCIR", 4) == 0 ? image + at : nullptr;
}

bool hasMarker(const uint8_t* image, uint32_t length) {
    for (uint32_t i = 0; i + 4 <= length; ++i) {
        if (std::memcmp(image + i, "@(#)", 4) == 0)
            return true;
    }
    return false;
}

uint8_t sum8(const uint8_t* bytes, uint32_t length) {
    uint8_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum = static_cast<uint8_t>(sum + bytes[i]);
    return sum;
}

bool sameFamily(uint32_t a, uint32_t b) {
    return a == b || (QvIsGen3Device(a) && QvIsGen3Device(b));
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

// The adapter's image of one code type, the vendor images behind it split
// off into *tail when asked for; false when the region holds none.
bool readAdapterImage(QV_LIB_CMD_PARAM* plcp, uint8_t codeType, Block* image, Block* tail, uint32_t* status) {
    uint8_t* bytes = nullptr;
    uint32_t length = 0;
    *status = 0;
    if (doBiosFcodeUpload(plcp, &bytes, &length, codeType) != 0 || !bytes || !length) {
        delete[] bytes;
        return false;
    }
    image->adopt(bytes, length);
    if (tail) {
        uint8_t* rest = nullptr;
        uint32_t restLength = 0;
        if (!SplitBiosImage(&image->data, &image->length, &rest, &restLength)) {
            *status = QV_ERR_MEMORY_ALLOC;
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
uint32_t fillSlot(QV_LIB_CMD_PARAM* plcp, uint32_t hw, uint8_t requested, uint8_t codeType, const char* label,
                  const Block& fromFile, bool fileHasExtra, Block* slot, Block* tail, bool* preserved) {
    uint32_t status = 0;
    if (requested == codeType) {
        if (!slot->copy(fromFile.data, fromFile.length))
            return QV_ERR_MEMORY_ALLOC;
        LogRomImageVersion(label, slot->data, slot->length);
        status = slot->empty() ? 0 : verifyBiosFcodeImage(hw, slot->data, slot->length, codeType);
        if (status == 0 && tail && !fileHasExtra) {
            Block replaced;
            readAdapterImage(plcp, codeType, &replaced, tail, &status);
        }
        return status;
    }
    if (readAdapterImage(plcp, codeType, slot, tail, &status)) {
        LogRomImageVersion(label, slot->data, slot->length);
        *preserved = true;
    } else if (status == 0) {
        QvDebugLog(QV_DBG_ERROR,
                   "doBiosFcodeDownload:No %s image exists in FLASH, and image won't be downloaded", label);
    }
    return status;
}

} // namespace

uint32_t doBiosFcodeDownload(QV_LIB_CMD_PARAM* plcp, const uint8_t* iocPage0) {
    QvTrace trace("doBiosFcodeDownload");
    Block file;
    if (!file.copy(static_cast<const uint8_t*>(plcp->pData), plcp->dataSize))
        return QV_ERR_MEMORY_ALLOC;
    uint8_t t;
    switch (plcp->cmdParam_1b[0]) {
    case QV_COMPONENT_X86_BIOS:
        t = kCodeX86;
        break;
    case QV_COMPONENT_FCODE:
        t = kCodeFcode;
        break;
    case QV_COMPONENT_EFI_BIOS:
        t = kCodeEfi;
        break;
    case QV_COMPONENT_OPTION_ROM_REGION:
        return doFwDownload(plcp->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_BIOS, file.data, file.length, 0);
    default:
        QvDebugLog(QV_DBG_ERROR, "doBiosFcodeDownload: Invalid Type");
        return QV_ERR_BIOS_IMAGE_INVALID;
    }
    uint32_t hw = le16(iocPage0 + 14);
    uint32_t status = file.empty() ? static_cast<uint32_t>(QV_ERR_BIOS_SIGNATURE)
                                   : verifyBiosFcodeImage(hw, file.data, file.length, t);
    if (status != 0)
        return status;
    Block x86, efi, fcode, extra;
    uint32_t offsets[4];
    status = GetCoreImage(file.data, file.length, &x86.data, &offsets[0], &x86.length, &efi.data, &offsets[1],
                          &efi.length, &fcode.data, &offsets[2], &fcode.length, &extra.data, &offsets[3],
                          &extra.length);
    if (status != 0)
        return status;
    Block x86Slot, efiSlot, fcodeSlot, x86Tail, efiTail;
    bool preserved = false;
    bool fileHasExtra = !extra.empty();
    status = fillSlot(plcp, hw, t, kCodeX86, "x86 BIOS", x86, fileHasExtra, &x86Slot, &x86Tail, &preserved);
    if (status == 0)
        status =
            fillSlot(plcp, hw, t, kCodeEfi, "EFI BIOS", efi, fileHasExtra, &efiSlot, &efiTail, &preserved);
    if (status == 0)
        status =
            fillSlot(plcp, hw, t, kCodeFcode, "FCODE", fcode, fileHasExtra, &fcodeSlot, nullptr, &preserved);
    if (status != 0)
        return status;

    // Every image the file brings replaces its slot; then each slot gets the
    // adapter's device id, its last-image flag and its checksum.
    if (!x86.empty() && !x86Slot.copy(x86.data, x86.length))
        return QV_ERR_MEMORY_ALLOC;
    if (!x86Slot.empty())
        fixupBiosFcodeImage(hw, x86Slot.data, x86Slot.length,
                            efiSlot.empty() && fcodeSlot.empty() && efi.empty() && fcode.empty());
    if (!efi.empty() && !efiSlot.copy(efi.data, efi.length))
        return QV_ERR_MEMORY_ALLOC;
    if (!efiSlot.empty())
        fixupBiosFcodeImage(hw, efiSlot.data, efiSlot.length, fcodeSlot.empty() && fcode.empty());
    if (!fcode.empty() && !fcodeSlot.copy(fcode.data, fcode.length))
        return QV_ERR_MEMORY_ALLOC;
    if (!fcodeSlot.empty())
        fixupBiosFcodeImage(hw, fcodeSlot.data, fcodeSlot.length, 1);

    const Block* parts[] = {&x86Slot, &efiSlot, &fcodeSlot, &extra, &x86Tail, &efiTail};
    uint64_t total = 0;
    for (const Block* part : parts)
        total += part->length;
    if (total == 0) {
        if (!preserved)
            return 1; // nothing to write
        uint8_t blank[kUnit];
        std::memset(blank, 0xFF, sizeof(blank));
        if (!x86Slot.copy(blank, sizeof(blank)))
            return QV_ERR_MEMORY_ALLOC;
        total = kUnit;
    }
    if (total > 0xFFFFFFFFu)
        return QV_ERR_BIOS_IMAGE_INVALID;
    Block region;
    region.data = new (std::nothrow) uint8_t[total];
    if (!region.data)
        return QV_ERR_MEMORY_ALLOC;
    region.length = static_cast<uint32_t>(total);
    uint32_t at = 0;
    for (const Block* part : parts) {
        if (part->empty())
            continue;
        std::memcpy(region.data + at, part->data, part->length);
        at += part->length;
    }
    return doFwDownload(plcp->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_BIOS, region.data, region.length, 0);
}

uint32_t verifyBiosFcodeImage(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType) {
    QvTrace trace("verifyBiosFcodeImage");
    if (codeType == kCodeRegion)
        return 0;
    if (!image || length < 2)
        return QV_ERR_BIOS_SIGNATURE;
    uint16_t signature = le16(image);
    if (signature == kBlankRomSignature)
        return 0;
    if (signature != kRomSignature)
        return QV_ERR_BIOS_SIGNATURE;
    if ((codeType == kCodeX86 || hasMarker(image, length)) && sum8(image, length) != 0)
        return QV_ERR_BIOS_CHECKSUM;
    bool fits = false;
    const uint8_t* pcir = pciStructure(image, length, &fits);
    if (!fits)
        return QV_ERR_BIOS_IMAGE_INVALID;
    if (!pcir)
        return QV_ERR_BIOS_SIGNATURE;
    uint16_t deviceId = le16(pcir + kPcirDeviceId);
    if (codeType != kCodeEfi && !sameFamily(deviceId, hw)) {
        QvDebugLog(QV_DBG_ERROR, "Image's PCI Device ID %04x is not compatible!", deviceId);
        return QV_ERR_BIOS_IMAGE_INVALID;
    }
    if (pcir[kPcirCodeType] != codeType) {
        QvDebugLog(QV_DBG_ERROR, "Image's PCI Type %d is not correct!", pcir[kPcirCodeType]);
        return QV_ERR_BIOS_IMAGE_INVALID;
    }
    return 0;
}

uint32_t fixupBiosFcodeImage(uint32_t hw, uint8_t* image, uint32_t length, uint8_t isLast) {
    QvTrace trace("fixupBiosFcodeImage");
    if (!image || length == 0)
        return 1;
    uint32_t n = length;
    bool fits = false;
    uint8_t* pcir = const_cast<uint8_t*>(pciStructure(image, length, &fits));
    if (pcir) {
        if (pcir[kPcirCodeType] != kVendorCodeType) {
            pcir[kPcirDeviceId] = static_cast<uint8_t>(hw);
            pcir[kPcirDeviceId + 1] = static_cast<uint8_t>(hw >> 8);
        }
        if (isLast)
            pcir[kPcirIndicator] = static_cast<uint8_t>(pcir[kPcirIndicator] | kLastImage);
        else
            pcir[kPcirIndicator] = static_cast<uint8_t>(pcir[kPcirIndicator] & ~kLastImage);
        n = le16(pcir + kPcirImageLength) * kUnit;
    }
    // The checksum byte is written inside the buffer, never past its end.
    if (n > length)
        n = length;
    if (n <= 1) {
        image[0] = 0;
        return 1;
    }
    image[n - 1] = 0;
    image[n - 1] = static_cast<uint8_t>(0x100 - sum8(image, n));
    return 1;
}

uint32_t GetCoreImage(const uint8_t* file, uint32_t fileLength, uint8_t** x86, uint32_t* x86Offset,
                      uint32_t* x86Length, uint8_t** efi, uint32_t* efiOffset, uint32_t* efiLength,
                      uint8_t** fcode, uint32_t* fcodeOffset, uint32_t* fcodeLength, uint8_t** extra,
                      uint32_t* extraOffset, uint32_t* extraLength) {
    QvTrace trace("GetCoreImage");
    uint32_t offset = 0;
    while (offset < fileLength) {
        const uint8_t* at = file + offset;
        uint32_t left = fileLength - offset;
        // A walk that cannot move on (no "PCIR", an image of length 0 or one
        // longer than the file) ends the download.
        const uint8_t* pcir = pciStructure(at, left);
        if (!pcir) {
            QvDebugLog(QV_DBG_ERROR, "GetCoreImage: no PCI data structure at offset %u", offset);
            return QV_ERR_BIOS_IMAGE_INVALID;
        }
        uint8_t codeType = pcir[kPcirCodeType];
        if (codeType != kCodeX86 && codeType != kCodeEfi && codeType != kCodeFcode) {
            uint8_t* block = new (std::nothrow) uint8_t[left];
            if (!block)
                return QV_ERR_MEMORY_ALLOC;
            std::memcpy(block, at, left);
            delete[] * extra;
            *extra = block;
            *extraOffset = offset;
            *extraLength = left;
            return 0;
        }
        uint32_t n = le16(pcir + kPcirImageLength) * kUnit;
        if (n == 0 || n > left) {
            QvDebugLog(QV_DBG_ERROR, "GetCoreImage: image length %u at offset %u does not fit", n, offset);
            return QV_ERR_BIOS_IMAGE_INVALID;
        }
        uint8_t* block = new (std::nothrow) uint8_t[n];
        if (!block)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(block, at, n);
        uint8_t** out = codeType == kCodeX86 ? x86 : codeType == kCodeEfi ? efi : fcode;
        uint32_t* outOffset = codeType == kCodeX86   ? x86Offset
                              : codeType == kCodeEfi ? efiOffset
                                                     : fcodeOffset;
        uint32_t* outLength = codeType == kCodeX86   ? x86Length
                              : codeType == kCodeEfi ? efiLength
                                                     : fcodeLength;
        delete[] * out;
        *out = block;
        *outOffset = offset;
        *outLength = n;
        offset += n;
    }
    return 0;
}

uint32_t SplitBiosImage(uint8_t** image, uint32_t* length, uint8_t** tail, uint32_t* tailLength) {
    QvTrace trace("SplitBiosImage");
    *tail = nullptr;
    *tailLength = 0;
    const uint8_t* pcir = *image ? pciStructure(*image, *length) : nullptr;
    if (!pcir)
        return 1;
    uint32_t n = le16(pcir + kPcirImageLength) * kUnit;
    if (n == 0 || *length <= n)
        return 1;
    uint8_t* rest = new (std::nothrow) uint8_t[*length - n];
    if (!rest)
        return 0;
    std::memcpy(rest, *image + n, *length - n);
    *tail = rest;
    *tailLength = *length - n;
    *length = n;
    return 1;
}
