// The adapter firmware image checks that both HBA libraries make before any
// byte is downloaded, over any bytes: the size check of the firmware header
// where each library finds it, the fit of the supported-devices list of
// every extended image the libraries' chains name, and the IR library's
// walk of the extended images for the default world's two adapters. What a
// check lets through is then read the way the libraries read it, so a check
// that passes what does not lie inside the image is caught as a read past
// the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "hbalib/abi/Mpi2FwImage.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaFlash.h"

namespace {

// Where the IT library finds the firmware header: the first header's
// ImageSize field names its offset. The IR library's starts at 0.
const uint32_t kItHeaderField = FW_HDR_IMAGE_SIZE;

// The extended image chains the libraries walk: each link's offset is taken
// from a base, itself at 0 (IR) or named by a field of the first header (the
// IT library's firmware header, or a generic image's component); the first
// link is a field of the base's header, each next one a field of the link.
struct Chain {
    bool baseNamed;
    uint32_t baseField;
    uint32_t firstLinkField;
};
const Chain kChains[] = {
    {false, 0, FW_HDR_NEXT_IMAGE},
    {true, kItHeaderField, FW_HDR_NEXT_IMAGE},
    {true, CBB_COMPONENT_OFFSET, CBB_NEXT_IMAGE},
};
// The largest input taken.
const size_t kMaxImage = 16u << 20;
// No longer than the libraries walk a chain.
const uint32_t kMaxChain = 64;

// The IT and the IR adapter of the default world: device id and revision.
struct Adapter {
    uint16_t deviceId;
    uint8_t revision;
};
const Adapter kAdapters[] = {{0x00E6, 2}, {0x0097, 0}};

volatile uint32_t gSink;

void readAll(const uint8_t* from, uint64_t count) {
    uint32_t sum = 0;
    for (uint64_t i = 0; i < count; ++i)
        sum += from[i];
    gSink = gSink + sum;
}

// A header the size check takes is read up to its next-image offset, and the
// size it claims is held.
void checkImageSize(const uint8_t* image, uint32_t size, uint32_t header) {
    if (HbaCheckImageSize(image, size, header) != 0)
        return;
    readAll(image + header, FW_HDR_NEXT_IMAGE + 4);
    uint32_t claimed = HbaGet32(image + header + FW_HDR_IMAGE_SIZE);
    if (claimed != 0)
        readAll(image + claimed - 1, 1);
}

// A supported-devices list that fits is read whole: its count and every entry.
void checkSupportedDevices(const uint8_t* image, uint32_t size, uint64_t extended) {
    if (!HbaSupportedDevicesFit(image, size, extended))
        return;
    const uint8_t* list = image + extended + EXT_IMAGE_HEADER_SIZE;
    readAll(list, SUPPORTED_DEVICES_ENTRIES +
                      static_cast<uint64_t>(list[SUPPORTED_DEVICES_COUNT]) * SUPPORTED_DEVICES_ENTRY_SIZE);
}

void checkChain(const uint8_t* image, uint32_t size, const Chain& chain) {
    uint64_t base = 0;
    if (chain.baseNamed) {
        if (chain.baseField + 4 > size)
            return;
        base = HbaGet32(image + chain.baseField);
    }
    if (base + chain.firstLinkField + 4 > size)
        return;
    uint32_t next = HbaGet32(image + base + chain.firstLinkField);
    for (uint32_t step = 0; step < kMaxChain && next != 0; ++step) {
        uint64_t at = base + next;
        checkSupportedDevices(image, size, at);
        if (at + EXT_IMAGE_HEADER_SIZE > size)
            return;
        next = HbaGet32(image + at + EXT_IMAGE_NEXT);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Far above any adapter image, and a size the checks' 32 bits hold.
    if (size > kMaxImage)
        return 0;
    // An exact-size copy, so that any read past the input is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size]);
    if (size != 0)
        std::memcpy(copy.get(), data, size);
    const uint8_t* image = copy.get();
    const uint32_t bytes = static_cast<uint32_t>(size);

    checkImageSize(image, bytes, 0);
    if (bytes >= kItHeaderField + 4)
        checkImageSize(image, bytes, HbaGet32(image + kItHeaderField));

    // Every extended image each chain names, of any type, while its header lies inside.
    for (const Chain& chain : kChains)
        checkChain(image, bytes, chain);

    for (const Adapter& adapter : kAdapters)
        __VEK_PELLIX_IR3__::CheckExtendedImages(image, bytes, adapter.deviceId, adapter.revision);
    return 0;
}
