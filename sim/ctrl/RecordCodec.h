// A world object <-> record bytes codec for the small controller records the
// world keeps by field name (properties, manufacturing defaults, BIOS data).
// Named fields are little-endian integers; "flags" lists the named bits that
// are set; "raw" keeps any other nonzero bytes ([{"offset": "0x25", "hex":
// "01"}]), so a record written back by the tool survives byte for byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"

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
    // Whether every name in the object's "flags" is one of the codec's bits.
    bool knowsFlags(const Json& object, std::string* unknown) const;
};

} // namespace sim
