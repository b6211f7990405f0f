// Field access for the HBA libraries, which reach the base layer only through
// the port: base's bounded little-endian reader and writer (base/ByteOrder.h:
// a read past the bytes a page or record holds gives 0 and marks the reader, a
// write past the block is dropped), the unchecked accessors of fixed-size
// driver and adapter records, and the zeroed allocation both libraries build
// their request buffers with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/ByteOrder.h"

inline uint16_t HbaGet16(const uint8_t* p) {
    return loadLe16(p);
}
inline uint32_t HbaGet32(const uint8_t* p) {
    return loadLe32(p);
}
inline uint64_t HbaGet64(const uint8_t* p) {
    return loadLe64(p);
}
inline void HbaPut16(uint8_t* p, uint16_t v) {
    storeLe16(p, v);
}
inline void HbaPut32(uint8_t* p, uint32_t v) {
    storeLe32(p, v);
}
inline void HbaPut64(uint8_t* p, uint64_t v) {
    storeLe64(p, v);
}

// size zeroed bytes (one for size 0), or null when memory runs out; freed with delete[].
uint8_t* HbaAllocZeroed(size_t size);
