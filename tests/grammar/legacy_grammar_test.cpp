// Which lines the legacy grammar accepts. It fills nothing: an accepted line is
// recognised by its token list, which the legacy parsers read afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProbeRunner.h"
#include "grammar/TokenCodes.h"

namespace {

struct LegacyCase {
    std::string line;
    bool legacy;
};

} // namespace

TEST(LegacyGrammar, RecognisedLines) {
    const LegacyCase cases[] = {
        // The version query, with or without adapters.
        {"-v ", true},
        {"-v -a0 ", true},
        {"-v -a0 1 2 ", true},
        {"-v -aALL ", true},
        {"-v -a0 -a1 ", false},
        {"-v junk ", false},
        // Other legacy commands are recognised (and answered as deprecated).
        {"-AdpCount ", true},
        {"-adpcount ", true},
        {"AdpCount ", true},
        {"-AdpAllInfo -aALL ", true},
        {"-AdpAllInfo ", false}, // needs its adapter option
        {"-PDInfo -PhysDrv [252:1] -a0 ", true},
        {"-AdpPR -EnblAuto -aALL ", true}, // code 256 is a word here
        {"-CfgLdAdd -r1 [252:0,252:1] -a0 ", true},
        {"-CfgLdAdd -r1 [252:0,252:1] WB RA Direct -a0 ", true},
        {"-LDSetProp -Name abc -L0 -a0 ", true},
        {"-AdpSetTime 20190405 12:30:00 -a0 ", true},
        {"-AdpEventLog -GetEvents -warning -info -f ev.log -a0 ", true},
        {"-CfgForeign -Scan -SecurityKey abc -a0 ", true},
        // LANEINFO is a first word of the new-syntax table only.
        {"-LaneInfo -lane 0 -a0 ", false},
        // Help lines: with legacy or adapters they are legacy lines, alone not.
        {"help legacy ", true},
        {"help -aALL ", true},
        {"h legacy page ", true},
        {"? legacy abc -a0 ", true},
        {"help ", false},
        // Global options follow the command in a fixed order, each at most once.
        {"-AdpCount -Silent -NoLog -page 20 ", true},
        {"-AdpCount -page=20 ", true},
        {"-AdpCount -setdbglevel 3 -AppLogFile a.log ", false},
        {"-AdpCount -AppLogFile a.log -setdbglevel 3 ", true},
        {"-AdpCount -page 20 -Silent ", false},
        {"-AdpCount -Silent -Silent ", false},
        // New-syntax lines fail the legacy pass at their first token.
        {"/ c 0 show freespace ", false},
        {"", false},
    };
    for (const LegacyCase& c : cases) {
        SCOPED_TRACE(c.line);
        ProbeParse p = probeParse(c.line);
        EXPECT_EQ(p.pass == "legacy", c.legacy) << p.pass;
        if (c.legacy) {
            EXPECT_EQ(p.messages, "") << "the legacy pass prints nothing";
            EXPECT_EQ(p.cmd, 0xFFFFu) << "and fills nothing";
            EXPECT_TRUE(p.options.empty());
        }
    }
}

TEST(LegacyGrammar, TokenListOfTheVersionQuery) {
    ProbeParse p = probeParse("-v -a0 ");
    EXPECT_EQ(p.tokens, (std::vector<std::string>{"1:v", "351:a", "353#:0"}));
    // A rejected legacy line leaves the token list of the new-syntax pass.
    ProbeParse fresh = probeParse("/ c 0 show freespace ");
    EXPECT_EQ(fresh.tokens.front(), "810:/");
}

TEST(LegacyGrammar, NewSyntaxModeStaysOnForLaterLines) {
    // Once a line has gone to the new-syntax pass, the legacy pass of the next line
    // scans with the new-syntax table too: -v is then an unknown word.
    std::vector<ProbeParse> parses =
        probeParse(std::vector<std::string>{"-v ", "/ c 0 show freespace ", "-v "});
    ASSERT_EQ(parses.size(), 3u);
    EXPECT_EQ(parses[0].pass, "legacy");
    EXPECT_EQ(parses[1].pass, "new");
    EXPECT_EQ(parses[2].pass, "none");
    EXPECT_EQ(parses[2].messages, "\nsyntax error, unexpected TOKEN_UNKNOWN, expecting $end\n\n");
}
