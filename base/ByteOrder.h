// Little-endian access to byte areas that come from or go to firmware,
// libraries and files. ByteReader and ByteWriter are bounded by the area they
// were given: a read outside it gives 0 and marks the reader as short, a write
// outside it is dropped and marks the writer, so a length from outside can never
// move an access past the buffer actually read. The load/store functions are for
// places whose bounds are already checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

inline uint16_t loadLe16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
inline uint32_t loadLe32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
inline uint64_t loadLe64(const uint8_t* at) {
    return static_cast<uint64_t>(loadLe32(at)) | (static_cast<uint64_t>(loadLe32(at + 4)) << 32);
}
inline void storeLe16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
inline void storeLe32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void storeLe64(uint8_t* at, uint64_t value) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(data ? size : 0), outside(false) {}

    // Whether n bytes from offset lie inside the area (no overflow for any offset).
    bool has(size_t offset, size_t n) const { return offset <= size && n <= size - offset; }
    uint8_t u8(size_t offset) { return has(offset, 1) ? data[offset] : miss<uint8_t>(); }
    uint16_t u16(size_t offset) { return has(offset, 2) ? loadLe16(data + offset) : miss<uint16_t>(); }
    uint32_t u32(size_t offset) { return has(offset, 4) ? loadLe32(data + offset) : miss<uint32_t>(); }
    uint64_t u64(size_t offset) { return has(offset, 8) ? loadLe64(data + offset) : miss<uint64_t>(); }
    // One bit of a byte.
    bool bit(size_t offset, unsigned number) { return (u8(offset) >> number) & 1; }
    // Text of a fixed-width field: up to the first NUL or the field's end, never
    // past the area, whether or not a NUL is there.
    std::string text(size_t offset, size_t width) {
        std::string out;
        for (size_t i = 0; i < width; ++i) {
            if (!has(offset + i, 1)) {
                outside = true;
                break;
            }
            char c = static_cast<char>(data[offset + i]);
            if (c == '\0')
                break;
            out += c;
        }
        return out;
    }
    size_t getSize() const { return size; }
    // Whether any access fell outside the area.
    bool wentOutside() const { return outside; }

private:
    template <class T> T miss() {
        outside = true;
        return 0;
    }
    const uint8_t* data;
    size_t size;
    bool outside;
};

class ByteWriter {
public:
    ByteWriter(uint8_t* data, size_t size) : data(data), size(data ? size : 0), outside(false) {}

    bool has(size_t offset, size_t n) const { return offset <= size && n <= size - offset; }
    void u8(size_t offset, uint8_t value) {
        if (check(offset, 1))
            data[offset] = value;
    }
    void u16(size_t offset, uint16_t value) {
        if (check(offset, 2))
            storeLe16(data + offset, value);
    }
    void u32(size_t offset, uint32_t value) {
        if (check(offset, 4))
            storeLe32(data + offset, value);
    }
    void u64(size_t offset, uint64_t value) {
        if (check(offset, 8))
            storeLe64(data + offset, value);
    }
    bool wentOutside() const { return outside; }

private:
    bool check(size_t offset, size_t n) {
        if (has(offset, n))
            return true;
        outside = true;
        return false;
    }
    uint8_t* data;
    size_t size;
    bool outside;
};
