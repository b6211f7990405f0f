// Bit access for the flag bytes of the firmware records. Records are read
// into buffers of their own size, so a byte offset of a named field is always
// inside the record; the helpers still refuse offsets past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace hxrec {

// One flag: byte offset in its record and bit number (bit 0 least significant).
struct Bit {
    uint16_t byte;
    uint8_t bit;
};

// A field of `width` bits starting at `first` of one byte.
struct Bits {
    uint16_t byte;
    uint8_t first;
    uint8_t width;
};

template <typename Record> inline uint8_t byteAt(const Record* record, size_t offset) {
    return offset < sizeof(Record) ? reinterpret_cast<const uint8_t*>(record)[offset] : 0;
}

template <typename Record> inline uint8_t flag(const Record* record, Bit b) {
    return static_cast<uint8_t>((byteAt(record, b.byte) >> b.bit) & 1u);
}

template <typename Record> inline uint8_t field(const Record* record, Bits b) {
    return static_cast<uint8_t>((byteAt(record, b.byte) >> b.first) & ((1u << b.width) - 1u));
}

template <typename Record> inline void setFlag(Record* record, Bit b, uint32_t value) {
    if (b.byte >= sizeof(Record))
        return;
    uint8_t* p = reinterpret_cast<uint8_t*>(record) + b.byte;
    *p = static_cast<uint8_t>((*p & ~(1u << b.bit)) | ((value & 1u) << b.bit));
}

template <typename Record> inline void setField(Record* record, Bits b, uint32_t value) {
    if (b.byte >= sizeof(Record))
        return;
    uint8_t mask = static_cast<uint8_t>(((1u << b.width) - 1u) << b.first);
    uint8_t* p = reinterpret_cast<uint8_t*>(record) + b.byte;
    *p = static_cast<uint8_t>((*p & ~mask) | ((value << b.first) & mask));
}

// Text of a fixed-width field: ends at the first NUL or at the field's end,
// whether or not the firmware put a terminator.
inline size_t textLength(const char* field, size_t width) {
    const void* nul = std::memchr(field, 0, width);
    return nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : width;
}

} // namespace hxrec
