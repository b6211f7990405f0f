// The image transfers both HBA libraries make: FW_UPLOAD of an image out of
// an adapter's flash, in pieces of the kind's size.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaKind.h"

// Uploads size bytes of image imageType from offset into buffer; 0, the
// request's status, 0x4000 | IOCStatus of a failed piece, 0x800C when the
// image is larger than size (with *actualImageSize), 0x800B without a buffer
// or 0x8015 when memory runs out. *actualImageSize, when given, holds the size
// the adapter reported.
uint32_t HbaUploadImage(const HbaKind& kind, uint32_t ctrlId, uint8_t imageType, uint32_t offset,
                        uint8_t* buffer, uint32_t size, uint32_t* actualImageSize);
