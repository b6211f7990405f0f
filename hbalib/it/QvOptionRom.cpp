// Option ROM download: the adapter's option ROM region is rebuilt from the
// caller's file and the images the adapter already holds (x86 BIOS, EFI
// BIOS, FCode and the vendor images behind the two BIOS images), each image
// with the adapter's device id, its last-image flag and a new checksum, and
// written with one FW_DOWNLOAD of image type 2. The rebuild itself is shared
// with the IR3 library (hbalib/port/HbaOptionRom); this file gives it the
// IT library's requests.
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2FlashFrames.h"
#include "hbalib/it/QvFlash.h"
#include "hbalib/it/QvStatus.h"
#include "hbalib/it/QvUpload.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaOptionRom.h"

static_assert(HbaRomStatusesMatch(QV_ERR_MEMORY_ALLOC, QV_ERR_BIOS_SIGNATURE, QV_ERR_BIOS_CHECKSUM,
                                  QV_ERR_BIOS_IMAGE_INVALID),
              "the shared option ROM code answers with this library's statuses");
static_assert(uint32_t(QV_MPI_STATUS_FLAG) == uint32_t(HBA_ROM_IOC_STATUS),
              "an adapter's IOC status reads alike");

namespace {

enum : uint8_t { kCodeRegion = 6 };

bool sameFamily(uint32_t a, uint32_t b) {
    return a == b || (QvIsGen3Device(a) && QvIsGen3Device(b));
}

void noteError(const char* text) {
    QvDebugLog(QV_DBG_ERROR, "%s", text);
}

// What the IT library gives the shared option ROM rebuild.
class ItRomKind final : public HbaRomKind {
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
    void note(const char* text) const override { noteError(text); }
};

const ItRomKind kRom{};

} // namespace

uint32_t doBiosFcodeDownload(QV_LIB_CMD_PARAM* plcp, const uint8_t* iocPage0) {
    QvTrace trace("doBiosFcodeDownload");
    uint8_t t;
    if (HbaRomCodeType(plcp->cmdParam_1b[0], &t)) {
        uint32_t hw = HbaGet16(iocPage0 + 14);
        return HbaRomDownload(kRom, plcp, t, hw);
    }
    if (plcp->cmdParam_1b[0] != QV_COMPONENT_OPTION_ROM_REGION) {
        QvDebugLog(QV_DBG_ERROR, "doBiosFcodeDownload: Invalid Type");
        return QV_ERR_BIOS_IMAGE_INVALID;
    }
    // The whole region: the caller's bytes unchanged, from a copy of them.
    const uint8_t* file = static_cast<const uint8_t*>(plcp->pData);
    uint8_t* copy = new (std::nothrow) uint8_t[plcp->dataSize ? plcp->dataSize : 1];
    if (!copy)
        return QV_ERR_MEMORY_ALLOC;
    if (file && plcp->dataSize)
        std::memcpy(copy, file, plcp->dataSize);
    uint32_t status = doFwDownload(plcp->ctrlId, MPI2_FW_DOWNLOAD_ITYPE_BIOS, file ? copy : nullptr,
                                   file ? plcp->dataSize : 0, 0);
    delete[] copy;
    return status;
}

uint32_t verifyBiosFcodeImage(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType) {
    QvTrace trace("verifyBiosFcodeImage");
    if (codeType == kCodeRegion)
        return 0;
    return HbaRomVerify(hw, image, length, codeType, sameFamily, noteError);
}

uint32_t fixupBiosFcodeImage(uint32_t hw, uint8_t* image, uint32_t length, uint8_t isLast) {
    QvTrace trace("fixupBiosFcodeImage");
    HbaRomFixup(hw, image, length, isLast != 0);
    return 1;
}

uint32_t GetCoreImage(const uint8_t* file, uint32_t fileLength, uint8_t** x86, uint32_t* x86Offset,
                      uint32_t* x86Length, uint8_t** efi, uint32_t* efiOffset, uint32_t* efiLength,
                      uint8_t** fcode, uint32_t* fcodeOffset, uint32_t* fcodeLength, uint8_t** extra,
                      uint32_t* extraOffset, uint32_t* extraLength) {
    QvTrace trace("GetCoreImage");
    return HbaRomCutFile(file, fileLength, x86, x86Offset, x86Length, efi, efiOffset, efiLength, fcode,
                         fcodeOffset, fcodeLength, extra, extraOffset, extraLength, noteError);
}

uint32_t SplitBiosImage(uint8_t** image, uint32_t* length, uint8_t** tail, uint32_t* tailLength) {
    QvTrace trace("SplitBiosImage");
    return HbaRomSplit(image, length, tail, tailLength) ? 1 : 0;
}
