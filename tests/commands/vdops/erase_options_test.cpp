// The erase options of the start verb: the type from the first keyword, and
// the patterns of at most eight binary digits.
#include <gtest/gtest.h>

#include <initializer_list>

#include "base/ParseResults.h"
#include "commands/vdops/EraseOptions.h"
#include "grammar/TokenCodes.h"

namespace {

using namespace eraseoptions;

// A view over options of the given keys, freed with the test.
struct Options {
    KeyValueList list;
    KeyValueView view{&list};
    explicit Options(std::initializer_list<uint16_t> keys) {
        for (uint16_t key : keys)
            list.pushBack(new KeyValue(key, ""));
    }
    ~Options() {
        for (KeyValueList::Iterator it = list.begin(); !it.isEnd(); it.next())
            delete *it;
    }
};

TEST(EraseOptions, TypeOfTheFirstKeywordInOrder) {
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_ERASE}).view), kNoEraseType);
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_ERASE, TOKEN_SIMPLE}).view), 0);
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_NORMAL}).view), 1);
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_THOROUGH}).view), 2);
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_STANDARD}).view), 0x80);
    // Simple is looked for first, whatever the order on the line.
    EXPECT_EQ(eraseTypeOf(Options({TOKEN_STANDARD, TOKEN_SIMPLE}).view), 0);
}

TEST(EraseOptions, Patterns) {
    struct Case {
        const char* text;
        PatternResult result;
        uint8_t pattern;
    } cases[] = {
        {"10101010", kPatternOk, 0xAA}, {"11110000", kPatternOk, 0xF0},
        {"1", kPatternOk, 0x01},        {"00000000", kPatternOk, 0x00},
        {"", kPatternOk, 0x00},         {"111100001", kPatternTooLong, 0x5A},
        {"2", kPatternNotBinary, 0x5A}, {"1010101a", kPatternNotBinary, 0x5A},
    };
    for (const Case& c : cases) {
        uint8_t pattern = 0x5A; // left alone on a refusal
        EXPECT_EQ(parsePattern(c.text, &pattern), c.result) << c.text;
        EXPECT_EQ(pattern, c.pattern) << c.text;
    }
}

} // namespace
