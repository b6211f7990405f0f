// Reads of a controller information buffer, bounded by the buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "firmware/records/HxCtrlInfo.h"
#include "output/DebugScope.h"

namespace flashinfo {

inline bool has(const std::vector<uint8_t>& info, hxrec::Bit flag) {
    DebugScope scope("flashinfo::has");
    return flag.byte < info.size() && (info[flag.byte] >> flag.bit) & 1;
}

inline uint32_t word(const std::vector<uint8_t>& info, size_t at) {
    DebugScope scope("flashinfo::word");
    return ByteReader(info.data(), info.size()).u32(at);
}

// A text field, NUL-terminated within its width.
inline std::string text(const std::vector<uint8_t>& info, size_t at, size_t width) {
    DebugScope scope("flashinfo::text");
    if (at >= info.size())
        return std::string();
    if (width > info.size() - at)
        width = info.size() - at;
    const char* field = reinterpret_cast<const char*>(info.data() + at);
    return std::string(field, strnlen(field, width));
}

inline uint32_t checkWord(const std::vector<uint8_t>& info) {
    DebugScope scope("flashinfo::checkWord");
    return word(info, offsetof(HX_CTRL_INFO, deviceInterface.imageCheckWord));
}

} // namespace flashinfo
