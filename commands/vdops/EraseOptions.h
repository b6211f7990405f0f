// The erase options of the start verb on virtual drives: the erase type from
// its keyword and the patterns, written as binary digits.
#pragma once
#include <cstdint>

class KeyValueView;

namespace eraseoptions {

const uint8_t kNoEraseType = 0xFF;

// The first erase keyword: simple 0, normal 1, thorough 2, standard 0x80;
// kNoEraseType without one.
uint8_t eraseTypeOf(const KeyValueView& view);

enum PatternResult { kPatternOk, kPatternTooLong, kPatternNotBinary };
// At most eight binary digits, the first the highest bit.
PatternResult parsePattern(const char* text, uint8_t* pattern);

} // namespace eraseoptions
