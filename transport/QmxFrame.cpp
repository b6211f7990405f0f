// The 64-byte firmware frame on a 64 KiB boundary of its own allocation.
#include "transport/QmxFrame.h"

#include "base/ByteOrder.h"

#include <cstring>
#include <new>

QmxFrame::QmxFrame() : frame(nullptr), allocation(new (std::nothrow) uint8_t[kAllocationSize]) {
    if (!allocation)
        return;
    uintptr_t start = reinterpret_cast<uintptr_t>(allocation);
    uintptr_t aligned = (start + kAlignment - 1) & ~static_cast<uintptr_t>(kAlignment - 1);
    frame = allocation + (aligned - start);
    clear();
}

QmxFrame::~QmxFrame() {
    delete[] allocation;
}

void QmxFrame::setU8(uint32_t offset, uint8_t value) {
    if (frame && offset < kFrameSize)
        frame[offset] = value;
}

void QmxFrame::setU16(uint32_t offset, uint16_t value) {
    if (!frame || offset % 2 || offset >= kFrameSize)
        return;
    storeLe16(frame + offset, value);
}

void QmxFrame::setU32(uint32_t offset, uint32_t value) {
    if (!frame || offset % 4 || offset >= kFrameSize)
        return;
    storeLe32(frame + offset, value);
}

void QmxFrame::setU64(uint32_t offset, uint32_t low, uint32_t high) {
    if (!frame || offset % 8 || offset >= kFrameSize)
        return;
    setU32(offset, low);
    setU32(offset + 4, high);
}

void QmxFrame::clear() {
    if (frame)
        std::memset(frame, 0, kFrameSize);
}

uint8_t QmxFrame::getU8(uint32_t offset) const {
    return ByteReader(frame, kFrameSize).u8(offset);
}

uint16_t QmxFrame::getU16(uint32_t offset) const {
    return ByteReader(frame, kFrameSize).u16(offset);
}

uint32_t QmxFrame::getU32(uint32_t offset) const {
    return ByteReader(frame, kFrameSize).u32(offset);
}
