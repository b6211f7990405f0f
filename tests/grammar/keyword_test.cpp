// The keyword tables and their lookup.
#include <gtest/gtest.h>

#include <strings.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "base/Globals.h"
#include "grammar/Keywords.h"
#include "grammar/TokenCodes.h"

namespace {

std::string upper(const char* word) {
    std::string text(word);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void checkTable(const KeywordRow* rows, unsigned count, unsigned firstWordRows) {
    std::set<std::string> firstWords, anyWords;
    std::set<uint16_t> contexts;
    bool anyWordSeen = false;
    unsigned firstCount = 0;
    for (unsigned i = 0; i < count; ++i) {
        const KeywordRow& row = rows[i];
        SCOPED_TRACE(row.word);
        contexts.insert(row.context);
        if (row.context == kContextFirstWord) {
            ++firstCount;
            EXPECT_FALSE(anyWordSeen) << "first-word rows come first";
            EXPECT_TRUE(firstWords.insert(upper(row.word)).second) << "one first-word row per word";
            EXPECT_NE(row.next, 0);
            EXPECT_NE(row.next, kContextRawValue);
            EXPECT_NE(row.next, kContextAnyWord);
        } else {
            EXPECT_EQ(row.context, kContextAnyWord);
            anyWordSeen = true;
            EXPECT_TRUE(anyWords.insert(upper(row.word)).second) << "one any-word row per word";
            EXPECT_TRUE(row.next == kContextNone || row.next == kContextRawValue);
        }
    }
    EXPECT_EQ(firstCount, firstWordRows);
    // After a first word, only any-word rows can match.
    for (unsigned i = 0; i < count; ++i) {
        if (rows[i].context == kContextFirstWord) {
            EXPECT_EQ(contexts.count(rows[i].next), 0u);
        }
    }
}

struct Lookup {
    uint8_t newSyntax;
    uint16_t context;
    const char* word;
    unsigned token;
    uint16_t next; // 0 when not checked
};

class KeywordLookup : public ::testing::Test {
protected:
    void TearDown() override { gNewSyntaxMode = 0; }
};

} // namespace

TEST(KeywordTables, LegacyTableShape) {
    EXPECT_EQ(gLegacyKeywordCount, 157u + 301u + 49u);
    checkTable(gLegacyKeywords, gLegacyKeywordCount, 157);
}

TEST(KeywordTables, NewSyntaxTableShape) {
    EXPECT_EQ(gNewSyntaxKeywordCount, 146u + 301u + 400u);
    checkTable(gNewSyntaxKeywords, gNewSyntaxKeywordCount, 146);
}

TEST_F(KeywordLookup, WordsByModeAndContext) {
    const uint16_t later = gLegacyKeywords[0].next; // the context after some first word
    const Lookup cases[] = {
        // First words of the legacy syntax, any case; unknown as later words.
        {0, 0, "ADPALLINFO", legacy::TOKEN_ADPALLINFO, 0},
        {0, 0, "adpallinfo", legacy::TOKEN_ADPALLINFO, 0},
        {0, later, "ADPALLINFO", TOKEN_UNKNOWN, 0},
        {1, 0, "AdpAllInfo", legacy::TOKEN_ADPALLINFO, 0},
        {0, 0, "V", legacy::TOKEN_APPVERSION, 0},
        {1, 0, "V", TOKEN_CLIVERSION, 0},
        {1, kContextAnyWord, "v", TOKEN_OBJ_VD, kContextNone},
        {0, kContextAnyWord, "v", TOKEN_UNKNOWN, 0},
        {1, 0, "PHYERRORCOUNTERS", legacy::TOKEN_PHYERRORCOUNTERS, 0},
        {1, kContextAnyWord, "phyerrorcounters", TOKEN_PHY_ERROR_COUNTERS, kContextNone},
        {1, 0, "LANEINFO", legacy::TOKEN_LANEINFO, 0},
        {0, 0, "LANEINFO", TOKEN_UNKNOWN, 0},
        {0, 0, "VERSION", TOKEN_CLIVERSION, 0},
        {1, kContextAnyWord, "VERSION", TOKEN_CLIVERSION, kContextNone},
        // Words that the two tables map differently.
        {0, kContextAnyWord, "PAGE", legacy::TOKEN_PAGEBRK, kContextNone},
        {1, kContextAnyWord, "page", TOKEN_PAGE, kContextNone},
        {0, kContextAnyWord, "F", TOKEN_FILE, kContextRawValue},
        {1, kContextAnyWord, "f", TOKEN_FOREIGN, kContextNone},
        {0, kContextAnyWord, "ENABLE", TOKEN_UNKNOWN, 0},
        {1, kContextAnyWord, "ENABLE", TOKEN_JQENABLE, kContextNone},
        {1, kContextAnyWord, "DISABLE", TOKEN_DISABLE, kContextNone},
        {0, kContextAnyWord, "ENBLAUTO", legacy::TOKEN_PRENABLEAUTO, kContextNone},
        {1, kContextAnyWord, "EnblAuto", 256, kContextNone},
        {0, kContextAnyWord, "ERASE", legacy::TOKEN_ERASE_PANIC, kContextNone},
        {1, kContextAnyWord, "ERASE", TOKEN_ERASE, kContextNone},
        // Raw-value rows, object words, mixed-case words, punctuation rows.
        {1, kContextAnyWord, "pagetype", TOKEN_PAGETYPE, kContextRawValue},
        {1, kContextAnyWord, "LOGFILE", TOKEN_SET_LOG_FILE_NAME, kContextRawValue},
        {1, kContextAnyWord, "file", TOKEN_FILEPATH, kContextRawValue},
        {1, kContextAnyWord, "c", TOKEN_OBJ_CONTROLLER, kContextNone},
        {1, kContextAnyWord, "Call", TOKEN_CALL, kContextNone},
        {1, kContextAnyWord, "SESMONITORING", TOKEN_SESMONITORING, kContextNone},
        {1, kContextAnyWord, "ihx", TOKEN_IHX, kContextNone},
        {0, kContextAnyWord, "nocachedbadbbu", TOKEN_CACHE_BADBBU_NO, kContextNone},
        {1, kContextAnyWord, "/", TOKEN_SLASH, kContextNone},
        {1, kContextAnyWord, "\\", TOKEN_SLASH, kContextNone},
        {0, kContextAnyWord, "/", TOKEN_UNKNOWN, 0},
        {1, kContextAnyWord, "PLEH", TOKEN_HELP_HELP, kContextNone},
        {1, kContextAnyWord, "-show", TOKEN_UNKNOWN, 0},
        {0, kContextAnyWord, "DUMPSMARTLOG", legacy::TOKEN_DUMP_SMART_LOGS, kContextNone},
        {1, kContextAnyWord, "DUMPSMARTLOG", TOKEN_UNKNOWN, 0},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.newSyntax ? " (new)" : " (legacy)"));
        gNewSyntaxMode = c.newSyntax;
        uint16_t token = 0;
        uint16_t next = 0x1234;
        bool found = lookupKeyword(c.context, c.word, &token, &next);
        EXPECT_EQ(token, c.token);
        EXPECT_EQ(found, c.token != TOKEN_UNKNOWN);
        if (!found) {
            EXPECT_EQ(next, 0x1234) << "a miss leaves the next context alone";
        } else if (c.next) {
            EXPECT_EQ(next, c.next);
        }
    }
}
