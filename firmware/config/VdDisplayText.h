// Texts shared by the virtual-drive and JBOD displays: the strip size, the
// encryption type and the name as the record holds it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/records/HxLdInfo.h"
#include "output/SizeFormat.h"

namespace vddisplay {

// Strip-size code c: stripes of 2^c blocks of 512 bytes, that is 2^(c-1) KiB;
// code 0 is a single 512-byte block. A code beyond any stripe a drive can
// hold gives the empty text rather than an undefined shift.
inline std::string stripSizeText(uint8_t code) {
    if (code == 0)
        return "512Bytes";
    if (code > 54)
        return std::string();
    char text[80] = {};
    formatSize(uint64_t(1) << (code - 1), text);
    return text;
}

inline const char* encryptionText(uint8_t type) {
    switch (type) {
    case 0:
        return "None";
    case 1:
        return "FDE";
    case 2:
        return "Controller Based";
    default:
        return "";
    }
}

// The name field up to its first NUL, at most its 16 characters (the field
// need not end in a NUL).
inline std::string nameText(const uint8_t* properties) {
    if (!properties)
        return std::string();
    const char* field = reinterpret_cast<const char*>(properties + kLdPropName);
    size_t length = 0;
    while (length < kLdPropNameLength && field[length] != '\0')
        ++length;
    return std::string(field, length);
}

} // namespace vddisplay
