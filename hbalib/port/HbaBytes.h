// Host-order access to unaligned fields of driver and adapter records, and the
// zeroed allocation both HBA libraries build their request buffers with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint16_t HbaGet16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline uint32_t HbaGet32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint64_t HbaGet64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void HbaPut16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
inline void HbaPut32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline void HbaPut64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

// size zeroed bytes (one for size 0), or null when memory runs out; freed with delete[].
uint8_t* HbaAllocZeroed(size_t size);
