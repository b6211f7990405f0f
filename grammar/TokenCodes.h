// Token codes: fixed 16-bit numbers in one code space, shared by the scanner and
// its keyword tables, both grammars, the parse results, the command registries,
// the command processors and the help table. Never renumber a code. Listed once,
// in grammar/TokenCodes.def.
#pragma once

// The new grammar's codes: its command codes TOKEN_CPID_* (1..110), the codes it
// shares with the legacy grammar (111..533) and its own (534..944). A code that is
// not listed here is undefined for the new grammar.
#define TOKEN_CODE(grammar, name, code) TOKEN_CODE_ENUM_NEW_##grammar(name, code)
#define TOKEN_CODE_ENUM_NEW_New(name, code) name = code,
#define TOKEN_CODE_ENUM_NEW_Shared(name, code) name = code,
#define TOKEN_CODE_ENUM_NEW_Legacy(name, code)
enum TokenCode {
#include "grammar/TokenCodes.def"
};

// The legacy grammar declares every code from 1 to 533. Its command words use the
// numbers 1..110 (the new grammar's command codes); its other words lie between 111
// and 533. Only the names that the new grammar does not share live here.
#define TOKEN_CODE(grammar, name, code) TOKEN_CODE_ENUM_LEGACY_##grammar(name, code)
#define TOKEN_CODE_ENUM_LEGACY_New(name, code)
#define TOKEN_CODE_ENUM_LEGACY_Shared(name, code)
#define TOKEN_CODE_ENUM_LEGACY_Legacy(name, code) name = code,
namespace legacy {
enum LegacyTokenCode {
#include "grammar/TokenCodes.def"
};
} // namespace legacy
#undef TOKEN_CODE_ENUM_NEW_New
#undef TOKEN_CODE_ENUM_NEW_Shared
#undef TOKEN_CODE_ENUM_NEW_Legacy
#undef TOKEN_CODE_ENUM_LEGACY_New
#undef TOKEN_CODE_ENUM_LEGACY_Shared
#undef TOKEN_CODE_ENUM_LEGACY_Legacy

// Highest code each grammar declares.
const unsigned kNewGrammarMaxCode = 944;
const unsigned kLegacyGrammarMaxCode = 533;
// The legacy parser's error token; the new parser's error token is 256.
const unsigned kLegacyErrorCode = 534;
const unsigned kNewErrorCode = 256;
