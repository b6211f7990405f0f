// Help requests: the help command with one TOKEN_HELP_TAG option per keyword and
// the request's kind last (753 syntax, 752 detailed). Object paths are written as
// the help-mode normalisation leaves them (/ cx/ vx ...).
#include "GrammarCases.h"

namespace {

const unsigned HELP = TOKEN_HELP_JQCLI, CPHELP = TOKEN_CPID_HELP;
const std::string kSyntax = O(TOKEN_HELP_TAG, 753);
const std::string kDetailed = O(TOKEN_HELP_TAG, 752);

std::string tag(int code) {
    return O(TOKEN_HELP_TAG, code);
}

// A syntax request for the keywords, written before the help word.
Parsed request(const std::string& keywords, std::vector<int> tags) {
    std::vector<std::string> options;
    for (int code : tags)
        options.push_back(tag(code));
    options.push_back(kSyntax);
    return {keywords + " help ", HELP, CPHELP, options};
}

} // namespace

ACCEPTED_LINES(RequestFormsLines) {
    return {
        // The internal help line that follows every syntax error.
        {"pleh ? ", HELP, CPHELP, {O(TOKEN_HELP_HELP, 754), kSyntax}},
        {"help ", HELP, CPHELP, {kSyntax}},
        {"h ", HELP, CPHELP, {kSyntax}},
        {"? ", HELP, CPHELP, {kSyntax}},
        {"help detailed ", HELP, CPHELP, {kDetailed}},
        {"verbose help ", HELP, CPHELP, {kDetailed}},
        {"help show detailed ", HELP, CPHELP, {tag(757), kDetailed}},
        {"show detailed ? ", HELP, CPHELP, {tag(757), kDetailed}},
        {"help page=5 ", HELP, CPHELP, {kSyntax}, 2, 5},
        {"help page ", HELP, CPHELP, {kSyntax}, 2, 20},
        {"help J ", HELP, CPHELP, {kSyntax}, 1},
        // J alone asks for the usage; version alone for the banner.
        {"J ", HELP, CPHELP, {O(TOKEN_HELP_HELP, 754)}},
        {"version ", HELP, CPHELP, {O(TOKEN_CLIVERSION, 123)}},
        {"version J ", HELP, CPHELP, {O(TOKEN_CLIVERSION, 123)}, 1},
        {"help / cx show ", HELP, CPHELP, {tag(789), tag(757), kSyntax}},
    };
}

TEST(NewGrammarHelp, RequestForms) {
    expectAllParsed(RequestFormsLines());
    // A help request names no controller.
    ProbeParse help = probeParse("/ cx/ vx show help ");
    EXPECT_EQ(help.type, 0u);
    expectAllFailed({
        {"pleh ", "syntax error, unexpected $end"},
        {"/ cx/ vx show help detailed ", "syntax error, unexpected TOKEN_TAG_DETAILED, expecting $end"},
        {"help detailed show ", "syntax error, unexpected TOKEN_SHOW, expecting $end"},
        {"help help ", "syntax error, unexpected TOKEN_HELP, expecting $end"},
        // The help word first keeps help mode off, so the path keeps its number.
        {"help / c0 show ", "syntax error, unexpected TOKEN_OBJ_CONTROLLER"},
        {"help foo ", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end"},
    });
}

ACCEPTED_LINES(KeywordsLines) {
    return {
        request("/ cx/ vx show", {792, 757}),
        {"/ cx/ vx show detailed help ", HELP, CPHELP, {tag(792), tag(757), kDetailed}},
        // Words that stand for their own code, and words that stand for a tag.
        request("ssdcaching patrolread bios all cindrel mirror each", {741, 674, 682, 299, 129, 536, 690}),
        request("freespace add del delete show set get compare", {796, 755, 756, 756, 757, 758, 759, 760}),
        request("start stop resume reset suspend flush import preview pause",
                {761, 762, 764, 765, 766, 767, 768, 769, 770}),
        request("spinup spindown insert expansion", {799, 798, 800, 801}),
        // Two-word keywords are read as one; their first word alone is a keyword too.
        request("set mfg", {570}),
        request("set mode", {411}),
        request("set", {758}),
        request("mode", {411}),
        request("securitykey keyid", {396}),
        request("securitykey", {399}),
        request("transform iHX", {145}),
        request("clear kxnvram", {240, 829}),
        request("show kxnvram", {134, 829}),
        // The word of the internal help line among other keywords.
        {"show pleh help ", HELP, CPHELP, {tag(757), O(TOKEN_HELP_HELP, 754), kSyntax}},
        // Operation, state and virtual-drive property words.
        request("rebuild initialization locate copyback erase cc", {658, 711, 712, 610, 176, 683}),
        request("offline jbod online missing good security", {409, 611, 708, 709, 710, 743}),
        request("wrcache rdcache iopolicy accesspolicy pdcache name", {555, 727, 728, 729, 698, 367}),
        request("vq autobgi emulationtype unmap cbsize", {693, 734, 896, 672, 696}),
        request("sysinfo", {805}),
        request("systeminfo", {805}),
        request("it", {750}),
        request("/ cx show it", {789, 757, 750}),
    };
}

TEST(NewGrammarHelp, Keywords) {
    expectAllParsed(KeywordsLines());
    expectAllFailed({
        {"show foo help ", "syntax error, unexpected TOKEN_UNKNOWN"},
    });
}

// Object placeholders, with and without the controller in front.
ACCEPTED_LINES(ObjectPlaceholdersLines) {
    const struct {
        const char* path;
        int code;
    } paths[] = {
        {"/ cx", 789},       {"cx", 789},       {"/ cx/ ex", 790}, {"/ ex", 790},      {"/ cx/ ex/ sx", 791},
        {"/ cx/ sx", 791},   {"/ sx", 791},     {"/ cx/ vx", 792}, {"/ cx/ vd", 792},  {"/ vx", 792},
        {"/ vd", 792},       {"vd", 792},       {"vx", 792},       {"/ cx/ dx", 793},  {"/ dx", 793},
        {"/ cx/ dall", 705}, {"/ dall", 705},   {"/ cx/ fx", 797}, {"/ fx", 797},      {"/ cx/ fall", 725},
        {"/ fall", 725},     {"/ cx/ px", 802}, {"/ px", 802},     {"/ cx/ phy", 281}, {"/ phy", 281},
        {"/ cx/ lnx", 803},  {"/ lnx", 803},    {"/ lane", 282},   {"/ cx/ mx", 794},  {"/ mx", 794},
        {"/ cx/ bbu", 811},  {"/ bbu", 811},    {"/ cx/ fq", 542}, {"/ fq", 542},      {"/ cx/ jbodx", 863},
        {"/ cx/ jbod", 863}, {"/ jbodx", 863},  {"/ jbod", 863},   {"jbodx", 863},
    };
    std::vector<Parsed> lines;
    for (const auto& p : paths)
        lines.push_back(request(p.path, {p.code}));
    // The connector path with show is one keyword; without the controller it is not.
    lines.push_back(request("/ cx/ mx show", {134}));
    lines.push_back(request("/ mx show", {794, 757}));
    lines.push_back(request("/ cx/ ex/ sx show", {791, 757}));
    lines.push_back(request("/ cx/ ex / sx show", {791, 757}));
    lines.push_back(request("/ cx/ bbu show all", {811, 757, 299}));
    return lines;
}

TEST(NewGrammarHelp, ObjectPlaceholders) {
    expectAllParsed(ObjectPlaceholdersLines());
}

// After a rejected line the command core parses the internal help line into the
// same process state: it must parse as the general help request.
TEST(NewGrammarHelp, InternalHelpLineAfterARejectedLine) {
    std::vector<ProbeParse> parses =
        probeParse(std::vector<std::string>{"/ c 0 show foo ", "pleh ? ", "help "});
    ASSERT_EQ(parses.size(), 3u);
    EXPECT_EQ(parses[0].pass, "none");
    EXPECT_EQ(parses[1].pass, "new");
    EXPECT_EQ(parses[1].messages, "");
    EXPECT_EQ(parses[1].cmd, HELP);
    EXPECT_EQ(parses[1].sub, CPHELP);
    EXPECT_EQ(parses[1].options, (std::vector<std::string>{O(TOKEN_HELP_HELP, 754), kSyntax}));
    EXPECT_EQ(parses[2].options, (std::vector<std::string>{kSyntax}));
}
