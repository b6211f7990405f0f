// The symbol names of both grammars by token code: what syntax errors print and
// what the parsers' own declarations are checked against.
#include "grammar/TokenNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct TokenNameRow {
    uint16_t code;
    const char* name;
};

// Rows in ascending code order (looked up by binary search), after "$end".
#define TOKEN_CODE(grammar, name, code) TOKEN_CODE_ROW_NEW_##grammar(name, code)
// The # operator turns the name into a string literal, so a row's text always matches the
// enumerator spelled in the list.
#define TOKEN_CODE_ROW_NEW_New(name, code) {code, #name},
#define TOKEN_CODE_ROW_NEW_Shared(name, code) {code, #name},
// Expands to nothing, so a code listed only for the legacy grammar has no row here and looks up as
// null.
#define TOKEN_CODE_ROW_NEW_Legacy(name, code)
constexpr TokenNameRow kNewGrammarNames[] = {
    {0, "$end"},
#include "grammar/TokenCodes.def"
};

#define TOKEN_CODE(grammar, name, code) TOKEN_CODE_ROW_LEGACY_##grammar(name, code)
#define TOKEN_CODE_ROW_LEGACY_New(name, code)
#define TOKEN_CODE_ROW_LEGACY_Shared(name, code) {code, #name},
#define TOKEN_CODE_ROW_LEGACY_Legacy(name, code) {code, #name},
constexpr TokenNameRow kLegacyGrammarNames[] = {
    {0, "$end"},
#include "grammar/TokenCodes.def"
};

// The comparison is strict, so a repeated code fails as well as a misplaced one. An entry with
// code 0 would also fail, because "$end" already holds it.
template <size_t N> constexpr bool ascending(const TokenNameRow (&rows)[N]) {
    for (size_t i = 1; i < N; ++i) {
        if (rows[i - 1].code >= rows[i].code) {
            return false;
        }
    }
    return true;
}
static_assert(ascending(kNewGrammarNames), "new grammar's rows out of code order");
static_assert(ascending(kLegacyGrammarNames), "legacy grammar's rows out of code order");

// The search stops at the first row whose code is not below the wanted one, so the equality test
// is what turns a gap into null: with codes 0, 1 and 3, looking up 2 lands on 3 and yields null.
// Codes compare as unsigned, so 65537 is not cut down to 1.
template <size_t N> const char* findName(const TokenNameRow (&rows)[N], unsigned code) {
    const TokenNameRow* end = rows + N;
    const TokenNameRow* row =
        std::lower_bound(rows, end, code, [](const TokenNameRow& r, unsigned c) { return r.code < c; });
    return (row != end && row->code == code) ? row->name : nullptr;
}

} // namespace

const char* newGrammarTokenName(unsigned code) {
    return findName(kNewGrammarNames, code);
}

const char* legacyGrammarTokenName(unsigned code) {
    return findName(kLegacyGrammarNames, code);
}

unsigned newGrammarTokenCount() {
    // One is subtracted for the "$end" row.
    return sizeof(kNewGrammarNames) / sizeof(kNewGrammarNames[0]) - 1;
}

unsigned legacyGrammarTokenCount() {
    return sizeof(kLegacyGrammarNames) / sizeof(kLegacyGrammarNames[0]) - 1;
}
