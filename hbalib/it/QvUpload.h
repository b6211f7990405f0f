// Images out of an adapter's flash: the FW_UPLOAD exchange, the extended
// images of a firmware image, the option ROM region's images and their
// version words. UploadImage itself is declared in QvHandlers.h.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

// Finds the extended image of the given type (3 NVDATA: the one whose
// product-ID record matches the adapter) in the imageSize bytes of a
// firmware image. On success *header points into image and *size (when
// given) is the extended image's size, never reaching past the image.
uint32_t GetFirmwareExtendedImage(uint32_t ctrlId, const uint8_t* image, uint32_t imageSize,
                                  const uint8_t** header, uint32_t* size, uint8_t type, int isGenericImage);
// The option ROM image of one code type with the vendor images that go with
// it, in a new buffer the caller frees with delete[]; null when the region
// holds none.
uint32_t doBiosFcodeUpload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length, uint8_t codeType);
// The x86 BIOS, FCode and EFI BIOS version words of the flash, in that order.
uint32_t GetAllBiosVersions(uint32_t ctrlId, uint32_t versions[3]);
uint32_t GetBiosVersions(uint32_t ctrlId, uint32_t* x86, uint32_t* efi, uint32_t* fcode);
// The FCode version word of an image's first marker text.
uint32_t FcodeVersionWord(const uint8_t* image, uint32_t length);
// Logs an option ROM's version text; the length when a text was found, else 0.
uint32_t LogRomImageVersion(const char* label, const uint8_t* image, uint32_t length);
