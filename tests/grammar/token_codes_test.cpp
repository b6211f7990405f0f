// Every token code and name of the one list, checked against the enumerators,
// the name tables and the declarations of both parsers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "grammar/ParseDriver.h"
#include "grammar/TokenCodes.h"
#include "grammar/TokenNames.h"

namespace {

struct CodeRow {
    unsigned enumerator;
    unsigned code;
    const char* name;
};

// The new grammar's codes (command codes, shared codes, its own codes), from the
// one list; the parsers' declarations are the independent copy they meet.
#define TOKEN_CODE(grammar, name, code) TEST_ROW_NEW_##grammar(name, code)
#define TEST_ROW_NEW_New(name, code) {name, code, #name},
#define TEST_ROW_NEW_Shared(name, code) {name, code, #name},
#define TEST_ROW_NEW_Legacy(name, code)
const CodeRow kNewCodes[] = {
#include "grammar/TokenCodes.def"
};

// Codes only the legacy grammar declares.
#define TOKEN_CODE(grammar, name, code) TEST_ROW_LEGACY_##grammar(name, code)
#define TEST_ROW_LEGACY_New(name, code)
#define TEST_ROW_LEGACY_Shared(name, code)
#define TEST_ROW_LEGACY_Legacy(name, code) {legacy::name, code, #name},
const CodeRow kLegacyOnlyCodes[] = {
#include "grammar/TokenCodes.def"
};

// Legacy codes without a name of their own.
const unsigned kLegacyUnnamedCodes[] = {110, 160, 309, 310, 312, 313, 314, 323, 324, 495, 497};

bool isNewCode(unsigned code) {
    for (const CodeRow& row : kNewCodes) {
        if (row.code == code)
            return true;
    }
    return false;
}

} // namespace

TEST(TokenCodes, NewGrammarCodesNamesAndDeclarations) {
    for (const CodeRow& row : kNewCodes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.enumerator, row.code);
        ASSERT_NE(newGrammarTokenName(row.code), nullptr);
        EXPECT_STREQ(newGrammarTokenName(row.code), row.name);
        ASSERT_NE(newGrammarDeclaredName(row.code), nullptr);
        EXPECT_STREQ(newGrammarDeclaredName(row.code), row.name);
    }
    EXPECT_EQ(newGrammarTokenCount(), sizeof(kNewCodes) / sizeof(kNewCodes[0]));
    EXPECT_STREQ(newGrammarTokenName(0), "$end");
}

TEST(TokenCodes, NewGrammarLeavesOtherCodesUndefined) {
    // Legacy-only codes, the error token's code 256 and everything past 944.
    for (unsigned code = 1; code <= 1100; ++code) {
        if (isNewCode(code))
            continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(newGrammarTokenName(code), nullptr);
        EXPECT_EQ(newGrammarDeclaredName(code), nullptr);
    }
    EXPECT_EQ(newGrammarDeclaredName(410), nullptr); // TOKEN_ENCDEVID: an option key, no input
    EXPECT_EQ(newGrammarDeclaredName(449), nullptr); // TOKEN_PD
}

TEST(TokenCodes, LegacyGrammarDeclaresEveryCodeUpTo533) {
    std::set<unsigned> seen;
    for (const CodeRow& row : kLegacyOnlyCodes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.enumerator, row.code);
        EXPECT_FALSE(isNewCode(row.code) && row.code >= 111) << "shared codes keep one name";
        ASSERT_NE(legacyGrammarTokenName(row.code), nullptr);
        EXPECT_STREQ(legacyGrammarTokenName(row.code), row.name);
        ASSERT_NE(legacyGrammarDeclaredName(row.code), nullptr);
        EXPECT_STREQ(legacyGrammarDeclaredName(row.code), row.name);
        seen.insert(row.code);
    }
    for (const CodeRow& row : kNewCodes) {
        if (row.code < 111 || row.code > 533)
            continue;
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(legacyGrammarTokenName(row.code), row.name);
        EXPECT_STREQ(legacyGrammarDeclaredName(row.code), row.name);
        seen.insert(row.code);
    }
    for (unsigned code : kLegacyUnnamedCodes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(legacyGrammarTokenName(code), "TOKEN_UNNAMED_" + std::to_string(code));
        EXPECT_NE(legacyGrammarDeclaredName(code), nullptr);
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 533u);
    EXPECT_EQ(legacyGrammarTokenCount(), 533u);
    // The error token 534 and what lies above are undefined for the legacy parser.
    EXPECT_EQ(legacyGrammarDeclaredName(534), nullptr);
    EXPECT_EQ(legacyGrammarDeclaredName(535), nullptr);
    EXPECT_EQ(legacyGrammarDeclaredName(944), nullptr);
}

TEST(TokenCodes, SpecialCodes) {
    EXPECT_EQ(TOKEN_UNKNOWN, 533);
    EXPECT_EQ(legacy::TOKEN_PRENABLEAUTO, 256);
    EXPECT_EQ(legacy::TOKEN_APPVERSION, 1);
    EXPECT_EQ(TOKEN_CPID_ADD_VD, 2); // the same number as the legacy word ADPALLINFO
    EXPECT_EQ(legacy::TOKEN_ADPALLINFO, 2);
    EXPECT_EQ(TOKEN_LUNRESET, 534); // the legacy parser's error code
    EXPECT_EQ(kLegacyErrorCode, 534u);
    EXPECT_EQ(kNewErrorCode, 256u);
    // Codes the language fixes, whatever the list says.
    EXPECT_EQ(TOKEN_CPID_HELP, 1);
    EXPECT_EQ(TOKEN_CPID_SNAPDUMP, 110);
    EXPECT_EQ(TOKEN_SHOW, 134);
    EXPECT_EQ(legacy::TOKEN_SLICED_SSCD, 524);
    EXPECT_STREQ(legacyGrammarTokenName(110), "TOKEN_UNNAMED_110");
    unsigned highest = 0;
    for (const CodeRow& row : kNewCodes)
        highest = row.code > highest ? row.code : highest;
    EXPECT_EQ(highest, kNewGrammarMaxCode);
    EXPECT_EQ(sizeof(kNewCodes) / sizeof(kNewCodes[0]), 697u);
    EXPECT_EQ(sizeof(kLegacyOnlyCodes) / sizeof(kLegacyOnlyCodes[0]), 353u);
}
