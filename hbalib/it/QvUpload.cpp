// Images out of an adapter's flash: FW_UPLOAD in pieces of at most 64 KiB,
// the firmware image's extended images, the option ROM region walk and the
// controller command that copies an image to the caller.
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvUpload.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaImages.h"
#include "hbalib/port/HbaOptionRom.h"

namespace {

// Serves both as the first buffer size and as the step to the next offset when no option ROM image
// starts at the current one.
const uint32_t kVersionWalkBuffer = 512;
// The PCI data structure and the two bytes of the x86 vendor version word
// after it (at 0x18 or 0x1C).
const uint32_t kPcirNeeded = 0x20;
// A chain longer than this is not a chain of real extended images.
const uint32_t kMaxExtendedImages = 64;

// Whether count bytes at offset lie inside a buffer of size bytes.
bool inside(uint32_t offset, uint32_t count, uint32_t size) {
    // Compares by subtraction because offset + count could wrap in 32 bits: offset 0xFFFFFFF0 with
    // count 0x20 would add up to 0x10 and seem to fit. The first test keeps size - offset from
    // wrapping in turn.
    return offset <= size && count <= size - offset;
}

// Does the NVDATA product-ID record of the extended image at e match the
// adapter of IOC page 0?
bool nvdataMatches(const uint8_t* image, uint32_t imageSize, uint32_t e, const MPI2_CONFIG_PAGE_IOC_0& ioc0,
                   int isGenericImage) {
    uint32_t d = e + EXT_IMAGE_HEADER_SIZE;
    if (!inside(d, NVDATA_RECORD_INDEX + 2, imageSize))
        return false;
    // The index counts 4-byte words from the start of the NVDATA, so an index of 0x10 puts the
    // record at d + 0x40. It comes from the image, hence the second bounds check before the record
    // is read.
    uint32_t record = d + 4 * HbaGet16(image + d + NVDATA_RECORD_INDEX);
    if (!inside(record, NVDATA_HIGH_REVISION + 1, imageSize))
        return false;
    const uint8_t* r = image + record;
    uint8_t revision = r[NVDATA_REVISION];
    uint8_t highest = r[NVDATA_HIGH_REVISION];
    // A record revision of 0xFF matches no adapter. A nonzero highest revision is an upper bound
    // without a lower one: with 3, adapter revisions 0 to 3 match. With 0 the revisions must be
    // equal.
    bool revisionMatches =
        revision != 0xFF && (highest != 0 ? ioc0.RevisionID <= highest : ioc0.RevisionID == revision);
    uint32_t deviceId = HbaGet16(r + NVDATA_DEVICE_ID);
    // For a generic image only zero against nonzero counts: a record with device ID 5 matches an
    // adapter with ID 9, but not one with ID 0. Otherwise the IDs must be equal.
    bool deviceMatches = isGenericImage ? (deviceId == 0) == (ioc0.DeviceID == 0) : deviceId == ioc0.DeviceID;
    bool vendorMatches = HbaGet16(r + NVDATA_VENDOR_ID) == ioc0.VendorID;
    return revisionMatches && deviceMatches && vendorMatches;
}

} // namespace

// Checks the controller, then leaves the exchange to the shared upload code with this library's
// kind. Callers below pass a null buffer and size 0 to learn an image's size through
// actualImageSize before they allocate.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size,
                     uint32_t* actualImageSize) {
    QvTrace trace("UploadImage", HbaScopeLines::EntryOnly);
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    return HbaUploadImage(gItKind, ctrlId, imageType, offset, buffer, size, actualImageSize);
}

uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size) {
    uint32_t actual = 0;
    return UploadImage(ctrlId, imageType, offset, buffer, size, &actual);
}

// Reads IOC page 0 first, whatever the type, so a failed page read ends the search even where no
// IDs are compared. It then finds base and the first link by the image's layout and walks the
// chain. *header and *size are written only on a match.
uint32_t GetFirmwareExtendedImage(uint32_t ctrlId, const uint8_t* image, uint32_t imageSize,
                                  const uint8_t** header, uint32_t* size, uint8_t type, int isGenericImage) {
    QvTrace trace("GetFirmwareExtendedImage", HbaScopeLines::EntryOnly);
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return QV_ERR_INVALID_CTRL;
    if (!image || !header)
        return QV_ERR_NULL_POINTER;
    uint8_t* page = HbaAllocZeroed(sizeof(MPI2_CONFIG_PAGE_IOC_0));
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetIOCPage0(ctrlId, &page);
    MPI2_CONFIG_PAGE_IOC_0 ioc0;
    // Copied and freed before the status is tested, so none of the returns below has a page to
    // free.
    std::memcpy(&ioc0, page, sizeof(ioc0));
    delete[] page;
    if (status != 0)
        return status;

    uint32_t base = 0, next = 0;
    if (!isGenericImage) {
        if (!inside(FW_HDR_IMAGE_SIZE, 4, imageSize))
            return QV_ERR_IMAGE_NOT_PRESENT;
        // In this layout the size word of the first header gives the offset of a second header.
        // That one carries the signatures and the first link, and becomes the base of the link
        // offsets.
        base = HbaGet32(image + FW_HDR_IMAGE_SIZE);
        if (!inside(base, FW_HDR_NEXT_IMAGE + 4, imageSize))
            return QV_ERR_IMAGE_NOT_PRESENT;
        const uint8_t* h = image + base;
        bool classic = HbaGet32(h + FW_HDR_SIGNATURE) == FW_SIGNATURE &&
                       HbaGet32(h + FW_HDR_SIGNATURE0) == FW_SIGNATURE0 &&
                       HbaGet32(h + FW_HDR_SIGNATURE1) == FW_SIGNATURE1;
        uint32_t masked = HbaGet32(h + FW_HDR_SIGNATURE0) & FW_SIGNATURE0_MASK;
        // A header with the three classic signature words must have the fourth as well; it gets no
        // second chance through the mask. Any other header passes only if its masked signature
        // word is 0 or 1.
        bool passes =
            classic ? HbaGet32(h + FW_HDR_SIGNATURE2) == FW_SIGNATURE2 : (masked == 0 || masked == 1);
        if (!passes)
            return QV_ERR_IMAGE_NOT_PRESENT;
        next = HbaGet32(h + FW_HDR_NEXT_IMAGE);
    } else {
        // The length test stands first so that || stops before a signature is read from an image
        // that is too short.
        if (!inside(0, CBB_COMPONENT_OFFSET + 4, imageSize) || HbaGet32(image) != CBB_SIGNATURE0 ||
            HbaGet32(image + CBB_SIGNATURE1_OFFSET) != CBB_SIGNATURE1)
            return QV_ERR_IMAGE_NOT_PRESENT;
        base = HbaGet32(image + CBB_COMPONENT_OFFSET);
        if (!inside(base, CBB_NEXT_IMAGE + 4, imageSize))
            return QV_ERR_IMAGE_NOT_PRESENT;
        next = HbaGet32(image + base + CBB_NEXT_IMAGE);
    }

    // The chain is followed while each header lies inside the image and
    // after the one before it.
    uint32_t previous = 0;
    // Links are offsets from base, not from the header that holds them, and a link of 0 ends the
    // chain.
    for (uint32_t step = 0; next != 0 && step < kMaxExtendedImages; ++step) {
        // Keeps base + next from wrapping. With imageSize 0x1000 and base 0x800, a link of 0x800
        // still passes here, but gives e = 0x1000, which the header check below refuses.
        if (base > imageSize || next > imageSize - base)
            break;
        uint32_t e = base + next;
        // Offsets must rise strictly, so a link back to an earlier header or to itself ends the
        // walk instead of looping.
        if (e <= previous || !inside(e, EXT_IMAGE_HEADER_SIZE, imageSize))
            break;
        previous = e;
        uint8_t found = image[e + EXT_IMAGE_TYPE];
        bool match = false;
        if (type == EXT_IMAGE_TYPE_NVDATA && found == EXT_IMAGE_TYPE_NVDATA) {
            // NVDATA for another adapter does not end the search; the walk goes on to the next
            // header.
            match = nvdataMatches(image, imageSize, e, ioc0, isGenericImage);
            if (match)
                QvDebugLog(QV_DBG_ENTRY, "GetFirmwareExtendedImage: Matching IDs");
        } else if (type != EXT_IMAGE_TYPE_NVDATA && found == type) {
            match = true;
            QvDebugLog(QV_DBG_ENTRY, "GetFirmwareExtendedImage: Found required ImageType");
        }
        if (match) {
            *header = image + e;
            if (size) {
                // The size in the header is capped at the bytes left from e: a claim of 0x5000
                // with 0x3000 left gives 0x3000.
                uint32_t claimed = HbaGet32(image + e + EXT_IMAGE_SIZE);
                *size = claimed < imageSize - e ? claimed : imageSize - e;
            }
            return 0;
        }
        next = HbaGet32(image + e + EXT_IMAGE_NEXT);
    }
    // A chain that ended, a broken link and a type that was not found all give this one answer.
    return QV_ERR_IMAGE_NOT_PRESENT;
}

uint32_t doBiosFcodeUpload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length, uint8_t codeType) {
    QvTrace trace("doBiosFcodeUpload", HbaScopeLines::EntryOnly);
    if (!plcp || !image || !length)
        return QV_ERR_NULL_POINTER;
    uint32_t ctrlId = plcp->ctrlId;
    // The shared region walk does its reading through this callback, which ties it to the
    // controller's BIOS flash region.
    return HbaRomUpload(
        [ctrlId](uint32_t offset, uint8_t* buffer, uint32_t size, uint32_t* actual) {
            return UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, offset, buffer, size, actual);
        },
        codeType, image, length);
}

uint32_t FcodeVersionWord(const uint8_t* image, uint32_t length) {
    return HbaRomFcodeVersionWord(image, length);
}

// Walks the option ROM region image by image, reading at each offset again whenever the buffer had
// to grow. Versions found before a failed read are still handed out along with the error status,
// but a failed allocation returns with versions untouched.
uint32_t GetAllBiosVersions(uint32_t ctrlId, uint32_t versions[3]) {
    QvTrace trace("GetAllBiosVersions", HbaScopeLines::EntryOnly);
    uint32_t found[3] = {0, 0, 0}; // x86, FCode, EFI
    uint32_t maxImageSize = 0;
    uint32_t status = UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, 0, nullptr, 0, &maxImageSize);
    uint32_t bufferLength = kVersionWalkBuffer;
    uint8_t* buffer = nullptr;
    if (status == 0) {
        buffer = HbaAllocZeroed(bufferLength);
        if (!buffer)
            return QV_ERR_MEMORY_ALLOC;
    }
    // last starts as the region size and is then replaced by the size each upload reports; the
    // walk stops at the smaller of the two.
    uint32_t offset = 0, last = maxImageSize;
    while (status == 0 && offset < maxImageSize && offset < last) {
        status = UploadImage(ctrlId, MPI2_FW_UPLOAD_ITYPE_BIOS_FLASH, offset, buffer, bufferLength, &last);
        if (status != 0)
            break;
        if (!HbaRomHasSignature(buffer)) {
            offset += kVersionWalkBuffer;
            continue;
        }
        uint32_t pcir = HbaGet16(buffer + ROM_PCIR_OFFSET);
        // A structure at 0x1F0 needs 0x210 bytes, more than the first 512. The buffer grows and
        // the loop reads again at the same offset, since offset has not moved.
        if (bufferLength < pcir + kPcirNeeded) {
            if (!HbaRomRegrow(&buffer, &bufferLength, pcir + kPcirNeeded)) {
                delete[] buffer;
                return QV_ERR_MEMORY_ALLOC;
            }
            continue;
        }
        if (std::memcmp(buffer + pcir, "PCIR", 4) != 0) {
            offset += kVersionWalkBuffer;
            continue;
        }
        // Taken anew on each pass, because growing may replace the buffer.
        const uint8_t* p = buffer + pcir;
        // The length field counts 512-byte units: 0x80 stands for 65536 bytes.
        uint32_t n = HbaGet16(p + PCIR_IMAGE_LENGTH) * 512;
        uint8_t type = p[PCIR_CODE_TYPE];
        // Only an FCode image is read in full before its version is noted; for other types the
        // bytes fetched for the PCI data structure are enough.
        if (type == ROM_CODE_FCODE && bufferLength < n) {
            if (!HbaRomRegrow(&buffer, &bufferLength, n)) {
                delete[] buffer;
                return QV_ERR_MEMORY_ALLOC;
            }
            continue;
        }
        HbaRomNoteVersion(buffer, n, pcir, found);
        // An image of no length cannot be stepped over.
        if (n == 0 || (p[PCIR_INDICATOR] & PCIR_LAST_IMAGE))
            break;
        offset += n;
    }
    delete[] buffer;
    if (versions)
        std::memcpy(versions, found, sizeof(found));
    return status;
}

// The array is ordered x86, FCode, EFI, the parameters x86, EFI, FCode. Whatever was found is
// handed out even when the status is an error.
uint32_t GetBiosVersions(uint32_t ctrlId, uint32_t* x86, uint32_t* efi, uint32_t* fcode) {
    QvTrace trace("GetBiosVersions", HbaScopeLines::EntryOnly);
    uint32_t versions[3] = {0, 0, 0};
    uint32_t status = GetAllBiosVersions(ctrlId, versions);
    HbaRomHandOut(versions, x86, efi, fcode);
    return status;
}

uint32_t LogRomImageVersion(const char* label, const uint8_t* image, uint32_t length) {
    QvTrace trace("LogRomImageVersion", HbaScopeLines::EntryOnly);
    // The line goes in as an argument of "%s", so a percent sign in the ROM's text is not taken
    // for a format.
    return HbaRomVersionLines(label, image, length, "",
                              [](const char* line) { QvDebugLog(QV_DBG_ENTRY, "%s", line); });
}

// Most types are uploaded straight from the adapter; NVDATA is cut out of the firmware image
// instead. dataSize is changed only when the caller is being told a size.
uint32_t UploadCtrlImage(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("UploadCtrlImage", HbaScopeLines::EntryOnly);
    if (!GetCtrl(&gQVSystemIT, plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint8_t type = plcp->cmdParam_1b[0];
    if (type == 4 || type == 7 || type == 8 || type == 12 || type > 15)
        return QV_ERR_INVALID_PARAM;

    if (type != MPI2_FW_UPLOAD_ITYPE_NVDATA) {
        uint32_t size = 0;
        uint32_t status = UploadImage(plcp->ctrlId, type, 0, nullptr, 0, &size);
        if (status != 0)
            QvDebugLog(QV_DBG_ERROR, "UploadCtrlImage: size of type %u: 0x%x", type, status);
        if (!plcp->pData) {
            plcp->dataSize = size;
            return 0;
        }
        // With a buffer but a dataSize of 0 this branch answers an error, unlike the NVDATA branch
        // below, which then reports the size.
        if (size == 0 || plcp->dataSize == 0)
            return QV_ERR_IMAGE_NOT_PRESENT;
        // The whole image is read into a private buffer first, so a failed upload leaves the
        // caller's data alone. A caller with 4096 bytes for a 65536-byte image gets the first
        // 4096.
        uint8_t* copy = HbaAllocZeroed(size);
        if (!copy)
            return QV_ERR_MEMORY_ALLOC;
        status = UploadImage(plcp->ctrlId, type, 0, copy, size, nullptr);
        if (status == 0)
            std::memcpy(plcp->pData, copy, plcp->dataSize < size ? plcp->dataSize : size);
        delete[] copy;
        return status;
    }

    // NVDATA: out of the firmware image as the flash holds it.
    uint32_t size = 0;
    uint32_t status = UploadImage(plcp->ctrlId, MPI2_FW_UPLOAD_ITYPE_FW_FLASH, 0, nullptr, 0, &size);
    uint8_t* firmware = nullptr;
    if (status == 0 && size == 0)
        status = QV_ERR_IMAGE_NOT_PRESENT;
    if (status == 0) {
        firmware = HbaAllocZeroed(size);
        if (!firmware)
            return QV_ERR_MEMORY_ALLOC;
        status = UploadImage(plcp->ctrlId, MPI2_FW_UPLOAD_ITYPE_FW_FLASH, 0, firmware, size, nullptr);
    }
    if (status != 0) {
        delete[] firmware;
        // A request with dataSize 0 gets the same answer for each of these failures; only one that
        // asks for data sees the actual status.
        return plcp->dataSize == 0 ? static_cast<uint32_t>(QV_ERR_IMAGE_NOT_PRESENT) : status;
    }
    // The first word decides which layout the search uses; the size test guards reading it.
    int generic = size >= 4 && HbaGet32(firmware) == CBB_SIGNATURE0 ? 1 : 0;
    const uint8_t* header = nullptr;
    uint32_t extendedSize = 0;
    // header will point into firmware, so firmware may be freed only after the copy below.
    if (GetFirmwareExtendedImage(plcp->ctrlId, firmware, size, &header, &extendedSize, EXT_IMAGE_TYPE_NVDATA,
                                 generic) != 0) {
        delete[] firmware;
        return QV_ERR_IMAGE_NOT_PRESENT;
    }
    // Without a buffer the caller learns the size, as with a size of 0.
    if (plcp->dataSize == 0 || !plcp->pData)
        plcp->dataSize = extendedSize;
    else
        std::memcpy(plcp->pData, header, plcp->dataSize < extendedSize ? plcp->dataSize : extendedSize);
    delete[] firmware;
    return 0;
}
