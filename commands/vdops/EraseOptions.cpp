#include "commands/vdops/EraseOptions.h"

#include <cstring>

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"

namespace eraseoptions {

uint8_t eraseTypeOf(const KeyValueView& view) {
    DebugScope scope("eraseoptions::eraseTypeOf");
    static const struct {
        uint16_t token;
        uint8_t type;
    } kTypes[] = {{TOKEN_SIMPLE, 0}, {TOKEN_NORMAL, 1}, {TOKEN_THOROUGH, 2}, {TOKEN_STANDARD, 0x80}};
    for (const auto& kind : kTypes)
        if (view.count(kind.token))
            return kind.type;
    return kNoEraseType;
}

PatternResult parsePattern(const char* text, uint8_t* pattern) {
    DebugScope scope("eraseoptions::parsePattern");
    const char* digits = text ? text : "";
    if (strlen(digits) > 8)
        return kPatternTooLong;
    unsigned value = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c != '0' && *c != '1')
            return kPatternNotBinary;
        value = (value << 1) | static_cast<unsigned>(*c - '0');
    }
    *pattern = static_cast<uint8_t>(value);
    return kPatternOk;
}

} // namespace eraseoptions
