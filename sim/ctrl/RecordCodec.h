// A world object <-> record bytes codec for the small controller records the
// world keeps by field name (properties, manufacturing defaults, BIOS data).
// Named fields are little-endian integers; "flags" lists the named bits that
// are set; "raw" keeps any other nonzero bytes ([{"offset": "0x25", "hex":
// "01"}]), so a record written back by the tool survives byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/WorldShape.h"

namespace sim {

struct CodecField {
    const char* name;
    uint32_t offset;
    uint8_t width; // 1, 2, 4 or 8 bytes
};

struct CodecBit {
    const char* name;
    uint32_t byte;
    uint8_t bit;
};

struct RecordCodec {
    uint32_t size;
    const CodecField* fields;
    size_t fieldCount;
    const CodecBit* bits;
    size_t bitCount;

    std::vector<uint8_t> encode(const Json& object) const;
    // Writes every named field, "flags" and "raw" of the bytes into the object;
    // other members of the object stay.
    void decodeInto(const std::vector<uint8_t>& bytes, Json& object) const;
    // The bit a name in "flags" sets, or null when the codec has none of that name.
    const CodecBit* bit(const std::string& name) const;
};

// The shape of a little-endian field of width bytes: the numbers it holds.
constexpr const Shape& fieldShape(uint8_t width) {
    return width == 1 ? kU8Shape : width == 2 ? kU16Shape : width == 4 ? kU32Shape : kU64Shape;
}

// The members a shape gives a table of named fields (CodecField or the like,
// each with a name): the shared check then knows each field by the table
// its reader reads, not by a second list. Numbers take the range of their
// field's width; other fields the one shape given.
template <size_t N> struct FieldMembers { Member members[N]; };
template <typename Field, size_t N, size_t... I>
constexpr FieldMembers<N> fieldMembers(const Field (&fields)[N], const Shape& shape,
                                       std::index_sequence<I...>) {
    return {{Member(fields[I].name, shape)...}};
}
template <typename Field, size_t N>
constexpr FieldMembers<N> fieldMembers(const Field (&fields)[N], const Shape& shape) {
    return fieldMembers(fields, shape, std::make_index_sequence<N>());
}
template <typename Field, size_t N, size_t... I>
constexpr FieldMembers<N> numberFieldMembers(const Field (&fields)[N], std::index_sequence<I...>) {
    return {{Member(fields[I].name, fieldShape(fields[I].width))...}};
}
template <typename Field, size_t N> constexpr FieldMembers<N> numberFieldMembers(const Field (&fields)[N]) {
    return numberFieldMembers(fields, std::make_index_sequence<N>());
}

} // namespace sim
