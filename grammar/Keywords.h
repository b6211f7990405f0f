// The scanner's keyword tables and their lookup.
#pragma once
#include <cstdint>

// Row contexts: a first-word row matches only the first word of a command, an
// any-word row matches any word.
const uint16_t kContextFirstWord = 0;
const uint16_t kContextAnyWord = 0xFFFF;
// Next contexts of any-word rows: none, or "the text after the word is a raw value".
const uint16_t kContextNone = 0xFFFF;
const uint16_t kContextRawValue = 2;

struct KeywordRow {
    uint16_t context; // kContextFirstWord, kContextAnyWord
    const char* word; // compared ignoring case
    uint16_t token;
    uint16_t next; // next context (first-word rows: a value no row has as context)
};

extern const KeywordRow gNewSyntaxKeywords[];
extern const unsigned gNewSyntaxKeywordCount;
extern const KeywordRow gLegacyKeywords[];
extern const unsigned gLegacyKeywordCount;

// Looks the word up in the table of the current mode (new-syntax table once
// gNewSyntaxMode is set): the first row whose context is the given one or
// kContextAnyWord and whose word equals the word ignoring case. *token becomes
// TOKEN_UNKNOWN when nothing matches, and *next is then left unchanged.
// Returns whether a row matched.
bool lookupKeyword(uint16_t context, const char* word, uint16_t* token, uint16_t* next);
