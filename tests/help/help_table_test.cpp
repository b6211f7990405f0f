// The help table: its shape, the rows given word for word, and what every row
// must satisfy to print and match correctly.
#include <set>
#include <string>
#include <vector>

#include "HelpTestSupport.h"
#include "grammar/ParseDriver.h"
#include "help/HelpTable.h"

namespace {

const HelpEntry* table(uint32_t& length) {
    const HelpEntry* rows = buildHelpTable(length);
    EXPECT_NE(nullptr, rows);
    return rows;
}

std::set<unsigned> keys(const HelpEntry& row) {
    std::set<unsigned> out;
    for (HelpKeywordList::Iterator it = row.getKeywords().begin(); !it.isEnd(); it.next())
        out.insert(it.value());
    return out;
}

// Index of the one row with exactly these keywords.
int findRow(const std::set<unsigned>& wanted) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    int found = -1;
    for (uint32_t i = 0; i < length; ++i) {
        if (keys(rows[i]) == wanted) {
            EXPECT_EQ(-1, found) << "two rows with the same keywords";
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    if (from < text.size())
        out.push_back(text.substr(from));
    return out;
}

} // namespace

TEST(HelpTable, KindsOfRowsInTableOrder) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    ASSERT_EQ(709u, length);
    for (uint32_t i = 0; i < length; ++i) {
        bool syntax = rows[i].getKeywords().contains(753);
        bool detailed = rows[i].getKeywords().contains(752);
        if (i < 352)
            EXPECT_TRUE(syntax && !detailed) << "row " << i;
        else if (i < 708)
            EXPECT_TRUE(detailed && !syntax) << "row " << i;
        else
            EXPECT_TRUE(syntax && detailed) << "closing row";
    }
    uint32_t again = 0;
    EXPECT_EQ(rows, buildHelpTable(again)) << "the table is built once";
    EXPECT_EQ(709u, again);
}

TEST(HelpTable, CountsOfCommandCodesAndAdapterRows) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    int withCommand = 0, addVd = 0, itSyntax = 0, itDetailed = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (rows[i].getCommandId() != 0)
            ++withCommand;
        if (rows[i].getCommandId() == TOKEN_CPID_ADD_VD)
            ++addVd;
        if (rows[i].getKeywords().contains(750))
            (i < 352 ? itSyntax : itDetailed)++;
    }
    EXPECT_EQ(104, withCommand);
    EXPECT_EQ(6, addVd);
    EXPECT_EQ(52, itSyntax);
    EXPECT_EQ(30, itDetailed);
}

TEST(HelpTable, EveryCodeIsATokenOfTheNewGrammar) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    for (uint32_t i = 0; i < length; ++i) {
        for (unsigned code : keys(rows[i])) {
            EXPECT_NE(nullptr, newGrammarDeclaredName(code)) << "row " << i << " code " << code;
            EXPECT_NE(557u, code) << "no row holds the asterisk";
        }
        unsigned command = rows[i].getCommandId();
        if (command != 0) {
            EXPECT_TRUE(command >= 1 && command <= 110) << "row " << i;
            EXPECT_NE(nullptr, newGrammarDeclaredName(command));
        }
    }
}

TEST(HelpTable, TextLayoutOfSyntaxAndDetailedRows) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    int emptyTitles = 0;
    for (uint32_t i = 0; i + 1 < length; ++i) {
        std::string text = rows[i].getText();
        EXPECT_NE(std::string::npos, text.find("%s")) << "row " << i;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ('\n', text.back()) << "row " << i;
        if (i < 352) {
            std::vector<std::string> parts = lines(text);
            EXPECT_EQ(0u, parts[0].find("%s ")) << "row " << i;
            for (const std::string& line : parts)
                EXPECT_TRUE(line.rfind("%s ", 0) == 0 || line.rfind("\t", 0) == 0)
                    << "row " << i << ": " << line;
        } else {
            EXPECT_EQ(0u, text.find("NAME: ")) << "row " << i;
            EXPECT_NE(std::string::npos, text.find("\n\nSYNTAX: %s ")) << "row " << i;
            EXPECT_NE(std::string::npos, text.find("DESCRIPTION:")) << "row " << i;
            if (text.rfind("NAME: \n\nSYNTAX: ", 0) == 0)
                ++emptyTitles;
        }
    }
    EXPECT_EQ(7, emptyTitles);
}

// The rows whose texts are given word for word, found by their keywords.
TEST(HelpTable, RowsGivenInFull) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    EXPECT_EQ(std::set<unsigned>({753, 750}), keys(rows[0]));
    EXPECT_STREQ("%s -v \n%s -h| -help| ? \n", rows[0].getText());
    EXPECT_EQ(std::set<unsigned>({805, 750, 757, 753}), keys(rows[1]));
    EXPECT_STREQ("%s show \n", rows[1].getText());

    struct Given {
        std::set<unsigned> keywords;
        unsigned command;
        const char* text;
    } given[] = {
        {{789, 738, 757, 753}, 0, "%s /cx show maintenance\n"},
        {{789, 738, 757, 752},
         0,
         "NAME: Show maintenance\n\nSYNTAX: %s /cx show maintenance\nDESCRIPTION:Displays the maintenance "
         "mode of "
         "the controller.\nCONVENTION:\n/cx - specifies the controller where X is the controller index\n"},
        {{790, 750, 757, 753}, 0, "%s /cx/ex show \n"},
        {{790, 757, 752},
         0,
         "NAME: Display enclosure information. \n\nSYNTAX: %s /cx/ex show \n\nDESCRIPTION: - Show status of "
         "each "
         "module in the enclosure\n\nCONVENTION:\n/cx - specifies the controller where X is the controller "
         "index\n/ex "
         "- specifies the enclosure where X is the enclosure index\n"},
        {{792, 758, 555, 753}, 36, "%s /cx/vx set wrcache=WT|WB|AWB\n"},
        {{792, 758, 555, 752},
         36,
         "NAME: Change Write cache setting\n\nSYNTAX: %s /cx/vx set wrcache=WT|WB|AWB\n\nDESCRIPTION: This "
         "command "
         "sets the write cache policy on a virtual drive to \n       write back, write through, or always "
         "write "
         "back.\n\nOPTIONS:\nWT - Write Through\nWB - Write Back\nAWB - Write Back even in case of bad BBU "
         "also\nCONVENTION:\n/cx - specifies the controller where X is the controller index\n/vx - specifies "
         "the "
         "virtual drive where X is the vd ID\n"},
        {{789, 693, 758, 753},
         27,
         "%s /cx set vq=OFF type=1|2|3|4\n%s /cx set vq=ON type=1|2 [properties]\n%s /cx set vq=ON type=3|4 "
         "DefaultLdType=<val> [properties]\n%s /cx set vq [properties] \n"},
    };
    for (const Given& row : given) {
        int at = findRow(row.keywords);
        ASSERT_GE(at, 0) << row.text;
        EXPECT_STREQ(row.text, rows[at].getText());
        EXPECT_EQ(row.command, rows[at].getCommandId());
    }

    EXPECT_EQ(std::set<unsigned>({137, 167, 158, 753, 752}), keys(rows[708]));
    EXPECT_STREQ(
        "\n\nNote:Use 'page=[x]'as the last option in all the commands to set the page break.\n      "
        "X=lines per page. E.g. '%s help page=10'\n\n",
        rows[708].getText());
    EXPECT_EQ(0u, rows[708].getCommandId());
}

// A detailed row documents the syntax of its command: its SYNTAX section repeats
// the text of the syntax row with the same keywords (the adapter tag aside).
TEST(HelpTable, DetailedRowsRepeatTheirSyntaxRow) {
    uint32_t length = 0;
    const HelpEntry* rows = table(length);
    int checked = 0;
    for (uint32_t d = 352; d < 708; ++d) {
        std::set<unsigned> wanted = keys(rows[d]);
        wanted.erase(752);
        wanted.erase(750);
        std::vector<uint32_t> partners;
        for (uint32_t s = 0; s < 352; ++s) {
            std::set<unsigned> have = keys(rows[s]);
            have.erase(753);
            have.erase(750);
            if (have == wanted)
                partners.push_back(s);
        }
        if (partners.size() != 1)
            continue;
        std::string text = rows[d].getText();
        std::string syntax = rows[partners[0]].getText();
        // The patrol-read rows give two further forms of their own.
        if (text.find("SYNTAX: " + syntax) == std::string::npos &&
            text.find("patrolread") == std::string::npos)
            ADD_FAILURE() << "row " << d << " does not repeat row " << partners[0];
        ++checked;
    }
    EXPECT_GT(checked, 300);
}
