// Answers of firmware reads built field by field for the transport's tests.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "base/ByteOrder.h"

namespace answertest {

// A little-endian field of an answer: its offset, its width (1, 2 or 4) and its value.
struct Field {
    uint32_t at;
    uint32_t width;
    uint32_t value;
};

// An answer of `size` zero bytes with the fields written in.
inline std::vector<uint8_t> answerWith(uint32_t size, std::initializer_list<Field> fields) {
    std::vector<uint8_t> bytes(size, 0);
    for (const Field& f : fields) {
        if (f.width == 1)
            bytes[f.at] = static_cast<uint8_t>(f.value);
        else if (f.width == 2)
            storeLe16(bytes.data() + f.at, static_cast<uint16_t>(f.value));
        else
            storeLe32(bytes.data() + f.at, f.value);
    }
    return bytes;
}

} // namespace answertest
