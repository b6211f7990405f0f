// Every keyword word of the new grammar is reached by at least one accepted line of
// the family tables, so that a grammar change that loses a word fails here. A
// keyword word is a row of the new-syntax keyword table whose token a rule of the
// new grammar reads. The rules are read from the joined grammar file of the build;
// the accepted lines are the registered tables (ACCEPTED_LINES), and a line reaches
// the words of the token list that its new-syntax parse leaves.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GrammarCases.h"
#include "grammar/Keywords.h"
#include "grammar/ParseDriver.h"

namespace {

const char kLegacyOnly[] = "a legacy-syntax word: only the legacy grammar reads it";
const char kOptionKeyOnly[] = "its code is an option key that actions write; no rule reads the word";
const char kNoRule[] = "its code is declared with the token codes, but no rule reads it";

struct Unreachable {
    const char* word;
    const char* reason;
};

// Rows of the new-syntax table that no accepted line can reach. Drop a word from
// here (and add a line to its family's table) as soon as a rule reads it.
const Unreachable kUnreachable[] = {
    {"GETSINCEREBOOT", kLegacyOnly},
    {"GETSINCESHUTDOWN", kLegacyOnly},
    {"GETLATEST", kLegacyOnly},
    {"GETCCINCON", kLegacyOnly},
    {"COERCIONMODE", kLegacyOnly},
    {"CLUSTERENABLE", kLegacyOnly},
    {"PSPOLICY", kLegacyOnly},
    {"HA", kLegacyOnly},
    {"SETSASADDRESS", kLegacyOnly},
    {"PREDFAILPOLLINTERVAL", kLegacyOnly},
    {"CACHEDBADBBU", kLegacyOnly},
    {"NOCACHEDBADBBU", kLegacyOnly},
    {"ENBL", kLegacyOnly},
    {"ENABLEEGHSP", kLegacyOnly},
    {"ENABLEEUG", kLegacyOnly},
    {"ENABLEESMARTER", kLegacyOnly},
    {"PERFMON", kLegacyOnly},
    {"CACHEFLUSH", kLegacyOnly},
    {"KEY", kOptionKeyOnly},
    {"BIOSMODE", kOptionKeyOnly},
    {"DEDICATEDARRAYS", kOptionKeyOnly},
    {"NONSSCR", kOptionKeyOnly},
    {"DOWNLOADBIOS", kNoRule},
    {"DISK", kNoRule},
    {"SPINDOWNUNCONFIGURED", kNoRule},
    {"SPINUPENCLDRIVECOUNT", kNoRule},
    {"AUTODETECTBACKPLANE", kNoRule},
    {"SMARTCPYBK", kNoRule},
    {"SSDSMARTCPYBCK", kNoRule},
    {"SSCR", kNoRule},
    {"ALLR", kNoRule},
    {"XCOPY", kNoRule},
    {"BBUSTATUS", kNoRule},
    {"BADBBULATENCY", kNoRule},
    {"ERRORRECOVERY", kNoRule},
    {"FAILPDONERROR", kNoRule},
    {"SMARTMODE", kNoRule},
    {"PINNEDCACHE", kNoRule},
};

// A row whose token a rule reads, but which the scanner never yields in the new
// pass: the legacy pass takes "v" alone, and after its first word the keyword
// context stays set, so the new pass reads "v" as the virtual-drive word.
const Unreachable kScannedOtherwise[] = {
    {"V", "the first word V: the new pass reads it as the any-word v"},
};

std::string upper(const std::string& text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::string key(unsigned token, const std::string& word) {
    return std::to_string(token) + ":" + upper(word);
}

// The token names that the rules of a bison grammar read: the rules section with
// comments, character literals and action code removed.
std::set<std::string> terminalsReadByRules(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string grammar = text.str();
    size_t start = grammar.find("\n%%");
    size_t end = start == std::string::npos ? start : grammar.find("\n%%", start + 3);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    std::string rules = grammar.substr(start + 3, end - start - 3);
    std::string bare;
    int depth = 0;
    for (size_t i = 0; i < rules.size(); ++i) {
        char c = rules[i];
        if (c == '/' && i + 1 < rules.size() && rules[i + 1] == '*') {
            size_t close = rules.find("*/", i + 2);
            i = close == std::string::npos ? rules.size() : close + 1;
        } else if (c == '/' && i + 1 < rules.size() && rules[i + 1] == '/') {
            size_t close = rules.find('\n', i);
            i = close == std::string::npos ? rules.size() : close;
        } else if (c == '\'' || (c == '"' && depth > 0)) {
            size_t close = i + 1;
            while (close < rules.size() && rules[close] != c)
                close += rules[close] == '\\' ? 2 : 1;
            i = close;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            --depth;
        } else if (depth == 0) {
            bare += c;
        }
    }
    std::set<std::string> names;
    for (size_t i = bare.find("TOKEN_"); i != std::string::npos; i = bare.find("TOKEN_", i)) {
        size_t j = i;
        while (j < bare.size() && (std::isalnum(static_cast<unsigned char>(bare[j])) || bare[j] == '_'))
            ++j;
        if (i == 0 || !(std::isalnum(static_cast<unsigned char>(bare[i - 1])) || bare[i - 1] == '_'))
            names.insert(bare.substr(i, j - i));
        i = j;
    }
    return names;
}

// The (token, word) pairs of the keywords that the accepted lines reach. One
// probe run parses every line, each as a fresh run of the tool would.
std::set<std::string> reachedKeywords(unsigned* lineCount) {
    std::set<std::string> reached;
    *lineCount = 0;
    std::vector<std::string> lines, origins;
    for (const AcceptedTable& table : acceptedTables()) {
        for (const Parsed& line : table.lines()) {
            lines.push_back(line.line);
            origins.push_back(table.name);
        }
    }
    const std::vector<ProbeParse> parses = probeParseFresh(lines);
    EXPECT_EQ(parses.size(), lines.size()) << "the probe answered for fewer lines than it was given";
    for (size_t i = 0; i < parses.size() && i < lines.size(); ++i) {
        const ProbeParse& parse = parses[i];
        EXPECT_EQ(parse.pass, "new") << origins[i] << ": " << lines[i];
        if (parse.pass != "new")
            continue;
        ++*lineCount;
        for (const std::string& token : parse.tokens) {
            size_t colon = token.find(':');
            if (colon == std::string::npos || token[colon - 1] == '#')
                continue; // numbers
            reached.insert(
                key(static_cast<unsigned>(std::stoul(token.substr(0, colon))), token.substr(colon + 1)));
        }
    }
    return reached;
}

} // namespace

TEST(KeywordCoverage, RulesAreReadFromTheJoinedGrammar) {
    std::set<std::string> read = terminalsReadByRules(NEW_SYNTAX_GRAMMAR_FILE);
    // Terminals of rules, with and without a symbol name, and one of the frame.
    for (const char* name :
         {"TOKEN_SHOW", "TOKEN_RECONRATE", "TOKEN_NUMBER", "TOKEN_SLASH", "TOKEN_CLIVERSION"})
        EXPECT_EQ(read.count(name), 1u) << name;
    // Names that appear only in action code or comments.
    for (const char* name : {"TOKEN_KEY", "TOKEN_BIOSMODE", "TOKEN_CPID_SHOW_DG", "TOKEN_HELP_JQCLI"})
        EXPECT_EQ(read.count(name), 0u) << name;
}

TEST(KeywordCoverage, EveryKeywordWordIsReachedByAnAcceptedLine) {
    const std::set<std::string> readByRules = terminalsReadByRules(NEW_SYNTAX_GRAMMAR_FILE);
    ASSERT_GT(readByRules.size(), 400u) << NEW_SYNTAX_GRAMMAR_FILE;
    std::map<std::string, const char*> unreachable, scannedOtherwise;
    for (const Unreachable& u : kUnreachable)
        unreachable[upper(u.word)] = u.reason;
    for (const Unreachable& u : kScannedOtherwise)
        scannedOtherwise[upper(u.word)] = u.reason;

    unsigned lines = 0;
    const std::set<std::string> reached = reachedKeywords(&lines);
    EXPECT_GT(lines, 500u);

    std::set<std::string> listedAndSeen;
    unsigned keywordWords = 0;
    std::string missing;
    for (unsigned i = 0; i < gNewSyntaxKeywordCount; ++i) {
        const KeywordRow& row = gNewSyntaxKeywords[i];
        const char* name = newGrammarDeclaredName(row.token);
        if (!name)
            continue; // a code the new grammar does not know
        const std::string word = upper(row.word);
        const bool read = readByRules.count(name) != 0;
        const bool isReached = reached.count(key(row.token, row.word)) != 0;
        SCOPED_TRACE(std::string(row.word) + " (" + name + ")");
        if (row.context == kContextFirstWord && !read)
            continue; // a legacy command word: in new syntax its code is a command code no rule reads
        if (unreachable.count(word) && row.context != kContextFirstWord) {
            listedAndSeen.insert(word);
            EXPECT_FALSE(read) << "listed as \"" << unreachable[word]
                               << "\", but a rule reads it now: add a line for it and drop it from the list";
            EXPECT_FALSE(isReached);
            continue;
        }
        if (scannedOtherwise.count(word) && row.context == kContextFirstWord) {
            listedAndSeen.insert(word);
            EXPECT_TRUE(read);
            EXPECT_FALSE(isReached) << "reached now: drop it from the list";
            continue;
        }
        EXPECT_TRUE(read) << "no rule reads this word: list it as unreachable, with the reason";
        ++keywordWords;
        if (!isReached)
            missing += std::string(" ") + row.word;
    }
    EXPECT_GT(keywordWords, 500u);
    EXPECT_EQ(missing, "") << "keyword words that no accepted line of the family tables reaches";
    for (const auto& listed : unreachable)
        EXPECT_EQ(listedAndSeen.count(listed.first), 1u) << listed.first << " is no row of the table";
    for (const auto& listed : scannedOtherwise)
        EXPECT_EQ(listedAndSeen.count(listed.first), 1u) << listed.first << " is no row of the table";
}
