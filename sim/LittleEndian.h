// Explicit little-endian field writers and readers over a byte area, for the
// simulator's firmware records. Writes past the end of the area are dropped,
// reads past it give 0, so a short caller buffer can never be overrun. Byte i
// of a field at offset is inside the area only when offset < size and
// i < size - offset: offset + i is never formed before that, so an offset
// near the largest size_t (a world's 32-bit offset in the 32-bit build)
// cannot wrap round to the area's start.
// (The simulator's own encoders: the tool's decoders share nothing with them.)
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// Whether byte i of a field at offset lies inside an area of size bytes.
inline bool insideArea(size_t size, size_t offset, size_t i) {
    return offset < size && i < size - offset;
}

class ByteWriter {
public:
    ByteWriter(uint8_t* data, size_t size) : data(data), size(size) {}
    explicit ByteWriter(std::vector<uint8_t>& bytes) : data(bytes.data()), size(bytes.size()) {}

    void u8(size_t offset, uint64_t value) { put(offset, value, 1); }
    void u16(size_t offset, uint64_t value) { put(offset, value, 2); }
    void u32(size_t offset, uint64_t value) { put(offset, value, 4); }
    void u64(size_t offset, uint64_t value) { put(offset, value, 8); }
    // Sets or clears one bit of a byte.
    void bit(size_t offset, unsigned bitNumber, bool on) {
        if (offset >= size)
            return;
        uint8_t mask = static_cast<uint8_t>(1u << bitNumber);
        data[offset] =
            on ? static_cast<uint8_t>(data[offset] | mask) : static_cast<uint8_t>(data[offset] & ~mask);
    }
    // A value of `width` bits starting at bit `first` of a byte.
    void bits(size_t offset, unsigned first, unsigned width, uint64_t value) {
        for (unsigned i = 0; i < width; ++i)
            bit(offset, first + i, (value >> i) & 1);
    }
    // ASCII text in a field of `width` bytes: cut to the field, NUL-padded.
    void text(size_t offset, size_t width, const std::string& value) {
        for (size_t i = 0; i < width && insideArea(size, offset, i); ++i)
            data[offset + i] = i < value.size() ? static_cast<uint8_t>(value[i]) : 0;
    }
    // Text padded with blanks (SCSI and ATA identity strings).
    void paddedText(size_t offset, size_t width, const std::string& value) {
        for (size_t i = 0; i < width && insideArea(size, offset, i); ++i)
            data[offset + i] = i < value.size() ? static_cast<uint8_t>(value[i]) : ' ';
    }
    void bytes(size_t offset, const std::vector<uint8_t>& value) {
        for (size_t i = 0; i < value.size() && insideArea(size, offset, i); ++i)
            data[offset + i] = value[i];
    }

private:
    void put(size_t offset, uint64_t value, unsigned width) {
        for (unsigned i = 0; i < width && insideArea(size, offset, i); ++i)
            data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    uint8_t* data;
    size_t size;
};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    uint64_t u8(size_t offset) const { return get(offset, 1); }
    uint64_t u16(size_t offset) const { return get(offset, 2); }
    uint64_t u32(size_t offset) const { return get(offset, 4); }
    uint64_t u64(size_t offset) const { return get(offset, 8); }
    std::vector<uint8_t> bytes(size_t offset, size_t count) const {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < count && insideArea(size, offset, i); ++i)
            out.push_back(data[offset + i]);
        return out;
    }

private:
    uint64_t get(size_t offset, unsigned width) const {
        uint64_t value = 0;
        for (unsigned i = 0; i < width && insideArea(size, offset, i); ++i)
            value |= static_cast<uint64_t>(data[offset + i]) << (8 * i);
        return value;
    }
    const uint8_t* data;
    size_t size;
};

} // namespace sim
