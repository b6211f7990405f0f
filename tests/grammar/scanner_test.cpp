// The scanner, through the probe: the tokens returned for a line (code:text) and
// the token list left behind (code:value, # marking integer values).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ProbeRunner.h"
#include "grammar/TokenCodes.h"

namespace {

struct Scan {
    std::string tokens; // "code:text|code:text|..."
    std::string list;   // "code:value|..."
    std::string other;  // anything else the scanner printed
};

Scan scan(const char* mode, const std::string& line) {
    std::istringstream output(runProbe({"scan", mode, line}));
    Scan result;
    std::string entry;
    while (std::getline(output, entry)) {
        // Echoed characters share the line of the token that follows them.
        size_t token = entry.find("token ");
        if (token != std::string::npos && token > 0) {
            result.other += entry.substr(0, token);
            entry = entry.substr(token);
        }
        if (entry.rfind("token ", 0) == 0)
            result.tokens += (result.tokens.empty() ? "" : "|") + entry.substr(6);
        else if (entry.rfind("list ", 0) == 0)
            result.list += (result.list.empty() ? "" : "|") + entry.substr(5);
        else
            result.other += entry;
    }
    return result;
}

std::string t(unsigned code, const std::string& text) {
    return std::to_string(code) + ":" + text;
}

struct ScanCase {
    const char* mode;
    std::string line;
    std::string tokens;
};

std::string join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "|") + part;
    return text;
}

} // namespace

TEST(Scanner, TokensOfLines) {
    const unsigned U = TOKEN_UNKNOWN;
    const ScanCase cases[] = {
        // Keywords ignore case; a leading minus is dropped in legacy mode only.
        {"new", "/ SHOW show Show -show",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_SHOW, "SHOW"), t(TOKEN_SHOW, "show"), t(TOKEN_SHOW, "Show"),
               t(U, "-show")})},
        {"legacy", "-v -show", join({t(legacy::TOKEN_APPVERSION, "-v"), t(TOKEN_SHOW, "-show")})},
        // The object path: the first word /c0 is one unknown word, the normalised form is not.
        {"new", "/c0", t(U, "/c0")},
        {"new", "/ c0/d2",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_OBJ_CONTROLLER, "c"), t(TOKEN_NUMBER, "0"), t(TOKEN_SLASH, "/"),
               t(TOKEN_OBJ_DG, "d"), t(TOKEN_NUMBER, "2")})},
        // Unknown first words leave the scanner at the first word: the next word is one too.
        {"new", "xyz show", join({t(U, "xyz"), t(TOKEN_SHOW, "show")})},
        // Ranges, negative and decimal numbers.
        {"new", "/ 1-2 10-200 1-23-4",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_RANGE_OF_NUMBERS, "1-2"), t(TOKEN_RANGE_OF_NUMBERS, "10-200"),
               t(TOKEN_RANGE_OF_NUMBERS, "1-23-4")})},
        {"new", "/ 1-2-3",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_RANGE_OF_NUMBERS, "1-2"), t(TOKEN_NEGATIVE_NUMBER, "-3")})},
        {"new", "/ - 5 ", join({t(TOKEN_SLASH, "/"), t(TOKEN_NEGATIVE_NUMBER, "- 5")})},
        {"new", "/ 1.2345 .5 5.",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_DEC_NUMBER, "1.234"), t(TOKEN_NUMBER, "5"),
               t(TOKEN_DEC_NUMBER, ".5"), t(TOKEN_NUMBER, "5"), t(U, ".")})},
        // Whole numbers at and above the largest signed 32-bit value are no numbers,
        // and a size whose whole part is that large is none either.
        {"new", "/ 2147483646 2147483647 99999999999 2147483648.5",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_NUMBER, "2147483646"), t(U, "2147483647"), t(U, "99999999999"),
               t(U, "2147483648.5")})},
        // Quoted text, empty quotes, punctuation runs.
        {"new", "/ \"a b\" \"\" a_b",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_ALPHANUM_CONSTANT, "a b"), t(U, "\"\""),
               t(legacy::TOKEN_ADAPTER, "a"), t(U, "_"), t(U, "b")})},
        // Values after value keywords and raw-value keywords.
        {"new", "/ logfile=out.txt",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_SET_LOG_FILE_NAME, "logfile"), t(TOKEN_EQUAL, "="),
               t(TOKEN_ALPHANUM_CONSTANT, "out.txt")})},
        {"new", "/ file=/tmp/a b",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_FILEPATH, "file"), t(TOKEN_EQUAL, "="),
               t(TOKEN_ALPHANUM_CONSTANT, "/tmp/a"), t(U, "b")})},
        {"new", "/ pagetype=X",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_PAGETYPE, "pagetype"), t(TOKEN_ALPHANUM_CONSTANT, "=X")})},
        {"new", "/ pagetype= X",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_PAGETYPE, "pagetype"), t(TOKEN_EQUAL, "="),
               t(TOKEN_ALPHANUM_CONSTANT, "X")})},
        {"new", "help legacy -x",
         join({t(TOKEN_HELP, "help"), t(legacy::TOKEN_LEGACY, "legacy"), t(TOKEN_ALPHANUM_CONSTANT, "-x")})},
        {"new", "/ securitykey=Ab$1/x",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_SECURITYKEY, "securitykey"), t(TOKEN_EQUAL, "="),
               t(TOKEN_ALPHANUM_CONSTANT, "Ab$1/x")})},
        // After the first word ends a line, a newline starts the next command.
        {"new", "/ c\nV",
         join({t(TOKEN_SLASH, "/"), t(TOKEN_OBJ_CONTROLLER, "c"), t(TOKEN_CLIVERSION, "V")})},
        // Bracketed lists: drives with enclosures, enclosure ids; a mixed list is no list.
        {"legacy", "-v [252:1,252:2] [ 252:1, 252:2 ] [3, 4] [:5]",
         join({t(legacy::TOKEN_APPVERSION, "-v"), t(legacy::TOKEN_CHANNEL_TARGET_LIST, "252:1,252:2"),
               t(legacy::TOKEN_CHANNEL_TARGET_LIST, "252:1, 252:2"), t(legacy::TOKEN_ENCDEVID_LIST, "3, 4"),
               t(legacy::TOKEN_CHANNEL_TARGET_LIST, ":5")})},
        {"new", "/ [1:2,3]",
         join({t(TOKEN_SLASH, "/"), t(U, "["), t(TOKEN_NUMBER, "1"), t(TOKEN_COLON, ":"),
               t(TOKEN_NUMBER, "2"), t(TOKEN_COMMA, ","), t(TOKEN_NUMBER, "3"), t(U, "]")})},
        // Legacy mode skips commas, slashes and punctuation; values follow value
        // keywords after a blank.
        {"legacy", "-v , / \\ ** -a0",
         join({t(legacy::TOKEN_APPVERSION, "-v"), t(legacy::TOKEN_ADAPTER, "-a"), t(TOKEN_NUMBER, "0")})},
        {"legacy", "-AdpFwFlash -f fw.rom -aALL",
         join({t(legacy::TOKEN_ADPFWFLASH, "-AdpFwFlash"), t(TOKEN_FILE, "-f"),
               t(TOKEN_ALPHANUM_CONSTANT, "fw.rom"), t(legacy::TOKEN_ALL_ADAPTER, "-aALL")})},
        // A legacy first word keeps its legacy code in new syntax.
        {"new", "AdpAllInfo", t(legacy::TOKEN_ADPALLINFO, "AdpAllInfo")},
        {"new", "enblauto", t(256, "enblauto")},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.line + " (" + c.mode + ")");
        EXPECT_EQ(scan(c.mode, c.line).tokens, c.tokens);
    }
}

TEST(Scanner, TokenListHoldsEveryTokenButUnknowns) {
    Scan s = scan("new", "/ c 0 xyz 2147483647 1-2 name=a,b \"q r\"");
    EXPECT_EQ(s.list,
              join({"810:/", "539:c", "353#:0", "651:1-2", "367:name", "500:=", "342:a,b", "342:q r"}));
    // In legacy mode a first word is listed without its minus sign.
    EXPECT_EQ(scan("legacy", "-AdpCount -a1").list, join({"3:AdpCount", "351:a", "353#:1"}));
}

TEST(Scanner, StrayCharactersAreEchoedAndSkipped) {
    // The blank after the stray character is a punctuation run of its own.
    Scan s = scan("new", "/ c | 0");
    EXPECT_EQ(s.tokens, join({t(TOKEN_SLASH, "/"), t(TOKEN_OBJ_CONTROLLER, "c"), t(TOKEN_UNKNOWN, ""),
                              t(TOKEN_NUMBER, "0")}));
    EXPECT_EQ(s.other, "|");
}
