#include "output/ConnectorText.h"

#include <cstdio>
#include <cstring>

uint32_t firstConnectorNumber(const char* text, uint32_t* number) {
    *number = 0xFFFFFFFF;
    if (!text)
        return 1;
    const char* p = text;
    while (*p && !(*p >= '0' && *p <= '9'))
        ++p;
    if (!*p)
        return 1;
    uint64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < 0xFFFFFFFFull)
            value = value * 10 + static_cast<uint64_t>(*p - '0');
        ++p;
    }
    *number = value > 0xFFFFFFFEull ? 0xFFFFFFFEu : static_cast<uint32_t>(value);
    return 0;
}

void joinConnectorNames(const char* a, const char* b, char* out, size_t room) {
    uint32_t first = 0;
    uint32_t second = 0;
    bool haveFirst = firstConnectorNumber(a, &first) == 0;
    bool haveSecond = firstConnectorNumber(b, &second) == 0;
    if (haveFirst && haveSecond) {
        bool inOrder = static_cast<int32_t>(first) <= static_cast<int32_t>(second);
        std::snprintf(out, room, "%s & %s", inOrder ? a : b, inOrder ? b : a);
    } else if (a[0] && b[0]) {
        bool inOrder = std::strcmp(a, b) <= 0;
        std::snprintf(out, room, "%s & %s", inOrder ? a : b, inOrder ? b : a);
    } else if (a[0] || b[0]) {
        std::snprintf(out, room, "%s", a[0] ? a : b);
    }
}
