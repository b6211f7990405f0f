// The SMP and SATA pass-through both HBA libraries send for a caller's block
// (layouts in hbalib/abi/QvPassthruBlocks.h): the block's lengths are checked
// against its size, the MPI2 request is built and sent through the library,
// and the reply's status, response or FIS and data come back in the block.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaKind.h"
#include "hbalib/port/HbaStatus.h"

// What the pass-through needs of a library; each library implements it once.
class HbaPassthruKind {
public:
    virtual ~HbaPassthruKind() = default;
    virtual const HbaKind& kind() const = 0; // sends the request
    // The device handle of a target id (a status).
    virtual uint32_t deviceHandle(uint32_t ctrlId, uint16_t targetId, uint16_t* handle) const = 0;
    // The adapter's largest reply frame in bytes; false without the controller.
    virtual bool replyFrameBytes(uint32_t ctrlId, uint32_t* bytes) const = 0;
    // One debug line.
    virtual void log(const char* text) const = 0;
};

// An SMP request to the SAS address of the block.
uint32_t HbaSmpPassthru(const HbaPassthruKind& lib, uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
// A SATA pass-through to target id targetId.
uint32_t HbaSataPassthru(const HbaPassthruKind& lib, uint32_t ctrlId, uint16_t targetId, uint8_t* block,
                         uint32_t blockSize);
