// The option ROM pieces both HBA libraries share, as plain code over byte
// buffers: the PCI data structure of an image, the image check and fix-up,
// cutting a file into its x86, EFI and FCode images and the block after
// them, splitting the vendor images off a BIOS image, the version texts and
// words, the walk of the adapter's option ROM region and the rebuild of the
// region from a file. The libraries send the requests themselves, through
// the callbacks they give.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "transport/abi/LibCmdRecord.h"

// The libraries' status values these pieces answer with.
enum : uint32_t {
    HBA_ROM_ERR_MEMORY = 0x8015,
    HBA_ROM_ERR_SIGNATURE = 0x810C,
    HBA_ROM_ERR_CHECKSUM = 0x810D,
    HBA_ROM_ERR_INVALID = 0x810E,
    // A flash refused because the adapter's image of a kind, which the
    // rebuilt region would have to keep, could not be read back.
    HBA_ROM_ERR_READBACK_X86 = 0x8170,
    HBA_ROM_ERR_READBACK_EFI = 0x8171,
    HBA_ROM_ERR_READBACK_FCODE = 0x8172,
    // The libraries' status of a request the adapter answered with IOC
    // status s: HBA_ROM_IOC_STATUS + s.
    HBA_ROM_IOC_STATUS = 0x4000,
    HBA_ROM_PCIR_MINIMUM = 24, // a PCI data structure's bytes that are read
    HBA_ROM_UNIT = 512,
};

// Whether a library's statuses are the ones these pieces answer with.
constexpr bool HbaRomStatusesMatch(uint32_t memory, uint32_t signature, uint32_t checksum, uint32_t invalid) {
    return memory == HBA_ROM_ERR_MEMORY && signature == HBA_ROM_ERR_SIGNATURE &&
           checksum == HBA_ROM_ERR_CHECKSUM && invalid == HBA_ROM_ERR_INVALID;
}

// The PCI data structure of the image at image[0..length); null when the
// header or the structure does not fit or lacks "PCIR". *fits tells whether
// the structure lies inside the image (its signature aside).
const uint8_t* HbaRomPciStructure(const uint8_t* image, uint32_t length, bool* fits = nullptr);
// The text after the first marker @(#) at or after from: its start and
// length, or false when there is none.
bool HbaRomMarkerText(const uint8_t* image, uint32_t length, uint32_t from, uint32_t* start, uint32_t* size);
uint8_t HbaRomSum8(const uint8_t* bytes, uint32_t length);

// The checks of an image of code type t for the adapter's PCI device id hw:
// signature (0xBB55 passes at once), checksum (x86 images and images with a
// marker), the PCI data structure, the device family (any device for EFI)
// and the code type. note gets the refusal's text.
uint32_t HbaRomVerify(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType,
                      bool (*sameFamily)(uint32_t, uint32_t), const std::function<void(const char*)>& note);
// Gives the image the adapter's device id (vendor images keep theirs), its
// last-image flag and the checksum byte; never writes past length.
void HbaRomFixup(uint32_t hw, uint8_t* image, uint32_t length, bool isLast);
// Cuts a file into its x86, EFI and FCode images (new[] buffers, a later image
// of a type replacing an earlier one) and the block from the first image of
// another code type to the end. A walk that cannot move on (no "PCIR", an
// image of length 0 or one longer than the file) gives HBA_ROM_ERR_INVALID.
uint32_t HbaRomCutFile(const uint8_t* file, uint32_t fileLength, uint8_t** x86, uint32_t* x86Offset,
                       uint32_t* x86Length, uint8_t** efi, uint32_t* efiOffset, uint32_t* efiLength,
                       uint8_t** fcode, uint32_t* fcodeOffset, uint32_t* fcodeLength, uint8_t** extra,
                       uint32_t* extraOffset, uint32_t* extraLength,
                       const std::function<void(const char*)>& note);
// Moves the bytes past the image's own length into a new tail buffer; false
// when memory runs out.
bool HbaRomSplit(uint8_t** image, uint32_t* length, uint8_t** tail, uint32_t* tailLength);

// The FCode version word of an image's first marker text.
uint32_t HbaRomFcodeVersionWord(const uint8_t* image, uint32_t length);
// The version word of the image at image[0..length) whose PCI data
// structure is at pcir, into versions (x86, FCode, EFI) by its code type;
// FCode images need their whole length.
void HbaRomNoteVersion(const uint8_t* image, uint32_t length, uint32_t pcir, uint32_t versions[3]);
// The version lines of an image for the debug log: the first marker text
// after "<label> image's version is ", each further one after
// furtherPrefix; else the FCode "VEK" literal or the EFI code revision. The
// length when a marker or FCode text was found, else 0.
uint32_t HbaRomVersionLines(const char* label, const uint8_t* image, uint32_t length,
                            const char* furtherPrefix, const std::function<void(const char*)>& line);

// The controller information's text of the boot images: the BIOS version
// dotted, then "_" and the EFI version dotted, then "_" and the FCode word
// in hex, each only as far as a later part is present.
void HbaRomBootVersionText(uint32_t bios, uint32_t efi, uint32_t fcode, char* text, size_t size);

// One FW_UPLOAD of the option ROM region: size bytes at offset into buffer
// (a null buffer with size 0 asks for the size); *actual gets the region's size.
using HbaRomUploadFn =
    std::function<uint32_t(uint32_t offset, uint8_t* buffer, uint32_t size, uint32_t* actual)>;
// The region's image of one code type with the vendor images that go with
// it (x86 and EFI only), in a new[] buffer the caller frees; null when the
// region holds none: the walk ended without one, at erased flash (0xFFFF
// where an image would start), or the adapter answered the size query with
// an IOC status and no size (it has no option ROM region). Every other
// failed read is returned: what the region holds is then not known.
uint32_t HbaRomUpload(const HbaRomUploadFn& upload, uint8_t codeType, uint8_t** image, uint32_t* length);

// What the region rebuild asks of its library: the adapter's image of a
// code type with its vendor images (new[]), the version lines, the image
// check, the FW_DOWNLOAD and a debug line.
// Each library implements it once.
class HbaRomKind {
public:
    virtual ~HbaRomKind() = default;
    virtual uint32_t upload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length,
                            uint8_t codeType) const = 0;
    virtual uint32_t logVersion(const char* label, const uint8_t* image, uint32_t length) const = 0;
    virtual uint32_t verify(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType) const = 0;
    virtual uint32_t download(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                              uint32_t startOffset) const = 0;
    virtual void note(const char* text) const = 0;
};
// The PCI code type of a flash component type: 1 x86 BIOS, 2 FCode, 3 EFI
// BIOS; false for any other.
bool HbaRomCodeType(uint8_t component, uint8_t* codeType);
// Rebuilds the option ROM region from the file in plcp's data, whose first
// image has code type t, for the adapter's device id hw: the file's images
// replace their counterparts, the others are read back from the adapter,
// each image is fixed up, and the region is downloaded (image type 2). 1
// when there was nothing to write. An image that cannot be read back
// refuses the flash before anything is sent (HBA_ROM_ERR_READBACK_*):
// the region would lose it.
uint32_t HbaRomDownload(const HbaRomKind& lib, QV_LIB_CMD_PARAM* plcp, uint8_t t, uint32_t hw);
// Hands the versions (x86, FCode, EFI) out to the pointers that are given.
void HbaRomHandOut(const uint32_t versions[3], uint32_t* x86, uint32_t* efi, uint32_t* fcode);
// Replaces *buffer by a zeroed one of size bytes; false when memory runs out.
bool HbaRomRegrow(uint8_t** buffer, uint32_t* length, uint32_t size);
// Whether an image starts with a ROM signature (0xAA55, or 0xBB55 blank).
bool HbaRomHasSignature(const uint8_t* image);
