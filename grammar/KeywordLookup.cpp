#include <strings.h>

#include "base/Globals.h"
#include "grammar/Keywords.h"
#include "grammar/TokenCodes.h"

bool lookupKeyword(uint16_t context, const char* word, uint16_t* token, uint16_t* next) {
    const KeywordRow* rows = gNewSyntaxMode ? gNewSyntaxKeywords : gLegacyKeywords;
    unsigned count = gNewSyntaxMode ? gNewSyntaxKeywordCount : gLegacyKeywordCount;
    *token = TOKEN_UNKNOWN;
    if (!word)
        return false;
    for (unsigned i = 0; i < count; ++i) {
        const KeywordRow& row = rows[i];
        if ((row.context == context || row.context == kContextAnyWord) && strcasecmp(row.word, word) == 0) {
            *token = row.token;
            *next = row.next;
            return true;
        }
    }
    return false;
}
