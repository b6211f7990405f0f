// A controller firmware image read whole into memory, the component headers
// found in it, and the flash of one component through the controller's
// flash transfer (close, open, pieces of at most 32 KiB by offset, flash).
#pragma once
#include <cstddef>
#include <cstdint>

#include "firmware/records/FirmwareImageFormat.h"

class Controller;

namespace fwimage {

// One DCMD with mailbox word 0 (words 1 and 2 zero); a length of 0 takes the
// opcode's default. The firmware's status, or -1 without a controller.
int sendFlashCommand(Controller* ctrl, uint32_t opcode, uint32_t mbox0, void* buffer, uint32_t length);

} // namespace fwimage

struct FlashHeaderSlot {
    uint8_t header[fwimage::kCompHeaderSize]; // a copy of the header
    size_t position;                          // where the header begins in the image buffer
};

class ImageHandler {
public:
    enum : uint32_t { kMaxSlots = fwimage::kMaxComponents, kPiece = 32768 };
    // The status of a component that does not lie inside the image read.
    static const int kMalformed = -1;

    ImageHandler();
    ~ImageHandler();
    ImageHandler(const ImageHandler&) = delete;
    ImageHandler& operator=(const ImageHandler&) = delete;

    // The whole file in a new buffer, or null after printing why.
    uint8_t* readFile2Buffer(const char* path);
    // Fills the slots from the buffer; the count of headers found.
    uint32_t getFlashHeadersInMem();
    // Sends the slot's component (its size from the slot's copy, its bytes
    // from the buffer) and flashes it; a failed piece or flash closes the
    // transfer. 0, a firmware status, or kMalformed before anything is sent.
    int FlashImage(const FlashHeaderSlot& slot, Controller* ctrl);
    int SendFlashCmd(uint32_t opcode, uint32_t mbox0, void* buffer, Controller* ctrl, uint32_t length);

    FlashHeaderSlot slots[kMaxSlots];
    uint32_t headerCount;
    uint8_t* imageBuffer;
    uint32_t imageSize;
};
