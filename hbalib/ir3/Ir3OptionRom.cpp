// The option ROM region of an integrated-RAID adapter: an x86 BIOS, FCode or
// EFI BIOS file rebuilds the region with the images the adapter already
// holds (the rebuild is shared with the IT library, hbalib/port/HbaOptionRom;
// this file gives it the IR3 library's requests and device family), and the
// version words of the region's images for the controller information.
#include <cstring>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3Images.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaOptionRom.h"

namespace __VEK_PELLIX_IR3__ {

static_assert(HbaRomStatusesMatch(QV_ERR_MEMORY_ALLOC, QV_ERR_BIOS_SIGNATURE, QV_ERR_BIOS_CHECKSUM,
                                  QV_ERR_BIOS_IMAGE_INVALID),
              "the shared option ROM code answers with this library's statuses");
static_assert(uint32_t(QV_MPI_STATUS_FLAG) == uint32_t(HBA_ROM_IOC_STATUS),
              "an adapter's IOC status reads alike");

namespace {

// The adapters whose option ROM images are interchangeable.
const uint16_t kIr3Family[16] = {0x0090, 0x0091, 0x0094, 0x0095, 0x0096, 0x0097, 0x00E0, 0x00E1,
                                 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9};
const uint32_t kVersionRead = 65536;
const uint32_t kPcirNeeded = 0x20; // the structure and the x86 vendor version word after it

bool inIr3Family(uint32_t id) {
    for (uint16_t member : kIr3Family)
        if (member == id)
            return true;
    return false;
}

bool sameFamily(uint32_t a, uint32_t b) {
    return a == b || (inIr3Family(a) && inIr3Family(b));
}

void noteLine(const char* text) {
    Ir3DebugLog("%s", text);
}

// What the IR3 library gives the shared option ROM rebuild.
class Ir3RomKind final : public HbaRomKind {
public:
    uint32_t upload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length,
                    uint8_t codeType) const override {
        return doBiosFcodeUpload(plcp, image, length, codeType);
    }
    uint32_t logVersion(const char* label, const uint8_t* image, uint32_t length) const override {
        return LogRomImageVersion(label, image, length);
    }
    uint32_t verify(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType) const override {
        return verifyBiosFcodeImage(hw, image, length, codeType);
    }
    uint32_t download(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset) const override {
        return doFwDownload(ctrlId, imageType, image, size, startOffset);
    }
    void note(const char* text) const override { noteLine(text); }
};

const Ir3RomKind kRom{};

} // namespace

uint32_t doBiosFcodeDownload(QV_LIB_CMD_PARAM* plcp, uint16_t deviceId) {
    QvScope scope("doBiosFcodeDownload");
    uint8_t t;
    if (!HbaRomCodeType(plcp->cmdParam_1b[0], &t)) {
        Ir3DebugLog("doBiosFcodeDownload: Invalid Type");
        return QV_ERR_BIOS_IMAGE_INVALID;
    }
    return HbaRomDownload(kRom, plcp, t, deviceId);
}

uint32_t verifyBiosFcodeImage(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType) {
    QvScope scope("verifyBiosFcodeImage");
    return HbaRomVerify(hw, image, length, codeType, sameFamily, noteLine);
}

uint32_t fixupBiosFcodeImage(uint32_t hw, uint8_t* image, uint32_t length, uint8_t isLast) {
    QvScope scope("fixupBiosFcodeImage");
    HbaRomFixup(hw, image, length, isLast != 0);
    return 1;
}

uint32_t doBiosFcodeUpload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length, uint8_t codeType) {
    QvScope scope("doBiosFcodeUpload");
    if (!plcp || !image || !length)
        return QV_ERR_NULL_POINTER;
    uint32_t ctrlId = plcp->ctrlId;
    uint32_t region = 0;
    // The reads stop at the region's end (a 16 KiB piece past it is refused
    // by the adapter); the rest of the buffer reads as zero.
    return HbaRomUpload(
        [ctrlId, &region](uint32_t offset, uint8_t* buffer, uint32_t size, uint32_t* actual) {
            if (!buffer) {
                uint32_t status =
                    UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, offset, nullptr, 0, actual);
                region = status == 0 ? *actual : 0;
                return status;
            }
            uint32_t within = offset < region ? region - offset : 0;
            uint32_t read = size < within ? size : within;
            std::memset(buffer + read, 0, size - read);
            return UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, offset, buffer, read, actual);
        },
        codeType, image, length);
}

// The region is read 64 KiB at a time and every image inside what was read
// is looked at; an image (or its PCI data structure) that reaches past what
// was read is read again from its own start, with a buffer that holds it.
uint32_t GetAllBiosVersions(uint32_t ctrlId, uint32_t versions[3]) {
    QvScope scope("GetAllBiosVersions");
    uint32_t found[3] = {0, 0, 0}; // x86, FCode, EFI
    uint32_t region = 0;
    uint32_t status = UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, 0, nullptr, 0, &region);
    uint32_t bufferLength = kVersionRead;
    uint8_t* buffer = nullptr;
    if (status == 0) {
        buffer = QvAllocZeroed(bufferLength);
        if (!buffer)
            return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t offset = 0, last = region;
    bool done = status != 0;
    while (!done && offset < region && offset < last) {
        uint32_t limit = region < last ? region : last;
        uint32_t avail = limit - offset < bufferLength ? limit - offset : bufferLength;
        status = UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, offset, buffer, avail, &last);
        if (status != 0)
            break;
        uint32_t pos = 0, need = 0;
        while (pos < avail) {
            const uint8_t* at = buffer + pos;
            uint32_t left = avail - pos;
            if (left < 2 || (HbaGet16(at) != ROM_SIGNATURE && HbaGet16(at) != ROM_SIGNATURE_BLANK)) {
                pos += HBA_ROM_UNIT;
                continue;
            }
            uint32_t pcir = left >= ROM_PCIR_OFFSET + 2 ? HbaGet16(at + ROM_PCIR_OFFSET) : 0;
            if (left < ROM_PCIR_OFFSET + 2 || left < pcir + kPcirNeeded) {
                need = (pcir > ROM_PCIR_OFFSET ? pcir : ROM_PCIR_OFFSET) + kPcirNeeded;
                break;
            }
            if (std::memcmp(at + pcir, "PCIR", 4) != 0) {
                pos += HBA_ROM_UNIT;
                continue;
            }
            uint32_t n = HbaGet16(at + pcir + PCIR_IMAGE_LENGTH) * HBA_ROM_UNIT;
            if (n < pcir + kPcirNeeded) {
                // An image of no length (or shorter than its own header) cannot be stepped over.
                done = true;
                break;
            }
            if (left < n) {
                need = n;
                break;
            }
            HbaRomNoteVersion(at, n, pcir, found);
            pos += n;
            if (at[pcir + PCIR_INDICATOR] & PCIR_LAST_IMAGE) {
                done = true;
                break;
            }
        }
        if (done)
            break;
        if (need == 0) {
            offset += pos;
            continue;
        }
        // The image at offset + pos is read again from its start.
        if (need > limit - offset - pos) {
            Ir3DebugLog("GetAllBiosVersions: image at %u reaches past the region", offset + pos);
            break;
        }
        offset += pos;
        if (need > bufferLength) {
            uint8_t* bigger = QvAllocZeroed(need);
            if (!bigger) {
                delete[] buffer;
                return QV_ERR_MEMORY_ALLOC;
            }
            delete[] buffer;
            buffer = bigger;
            bufferLength = need;
        }
    }
    delete[] buffer;
    if (versions)
        std::memcpy(versions, found, sizeof(found));
    return status;
}

uint32_t GetBiosVersions(uint32_t ctrlId, uint32_t* x86, uint32_t* efi, uint32_t* fcode) {
    QvScope scope("GetBiosVersions");
    uint32_t versions[3] = {0, 0, 0};
    uint32_t status = GetAllBiosVersions(ctrlId, versions);
    HbaRomHandOut(versions, x86, efi, fcode);
    return status;
}

uint32_t LogRomImageVersion(const char* label, const uint8_t* image, uint32_t length) {
    QvScope scope("LogRomImageVersion");
    return HbaRomVersionLines(label, image, length, "  ", [](const char* line) { Ir3DebugLog("%s", line); });
}

} // namespace __VEK_PELLIX_IR3__
