// The help command end to end at unit level: the options of a parsed help line
// in, the exact console text out.
#include <string>

#include "HelpTestSupport.h"
#include "output/OutputMode.h"

namespace {

const char kUsage[] = "help - lists all the commands with their usage. E.g. kelvane help\n"
                      "<command> help - gives details about a particular command. E.g. kelvane add help\n"
                      "\n"
                      "List of commands:\n"
                      "\n"
                      "Commands   Description\n"
                      "-------------------------------------------------------------------\n"
                      "add        Adds/creates a new element to controller like VD,Spare..etc\n"
                      "delete     Deletes an element like VD,Spare\n"
                      "show       Displays information about an element\n"
                      "set        Set a particular value to a property \n"
                      "get        Get a particular value to a property \n"
                      "compare    Compares particular value to a property\n"
                      "start      Start background operation\n"
                      "stop       Stop background operation\n"
                      "pause      Pause background operation\n"
                      "resume     Resume background operation\n"
                      "download   Downloads file to given device\n"
                      "expand     expands size of given drive\n"
                      "insert     inserts new drive for missing\n"
                      "transform  downgrades the controller\n"
                      "reset      resets the controller phy\n"
                      "/cx        Controller specific commands\n"
                      "/ex        Enclosure specific commands\n"
                      "/sx        Slot/PD specific commands\n"
                      "/vx        Virtual drive specific commands\n"
                      "/dx        Disk group specific commands\n"
                      "/fall      Foreign configuration specific commands\n"
                      "/px        Phy specific commands\n"
                      "/[bbu|fq]  Battery Backup Unit, Ferrix commands\n"
                      "Other aliases : cindrel, freespace, sysinfo\n"
                      "\n"
                      "Use a combination of commands to filter the output of help further.\n"
                      "E.g. 'kelvane cx show help' displays all the show operations on cx.\n"
                      "Use verbose for detailed description E.g. 'kelvane add  verbose help'\n"
                      "Use 'page=[x]' as the last option in all the commands to set the page break.\n"
                      "X=lines per page. E.g. 'kelvane help page=10'\n"
                      "Use J as the last option to print the command output in JSON format\n"
                      "Command options must be entered in the same order as displayed in the help of \n"
                      "the respective commands.\n";

const char kNoMatch[] = "\nCould not find help for the given combination of commands\n\n";

const char kClosing[] =
    "\n\nNote:Use 'page=[x]'as the last option in all the commands to set the page break.\n"
    "      X=lines per page. E.g. 'kelvane help page=10'\n\n";

std::string allRows(uint32_t from, uint32_t to, const char* after) {
    uint32_t length = 0;
    const HelpEntry* rows = buildHelpTable(length);
    std::string out;
    for (uint32_t i = from; rows && i < to; ++i)
        out += withToolName(rows[i].getText()) + after;
    return out;
}

} // namespace

// The words /c0 show maintenance help, in help mode: /cx, show, maintenance, the marker.
TEST(HelpCommand, OneSyntaxRowPrintsItsDetailedRow) {
    std::string out = runHelp(HelpLine({789, 757, 738, 753}));
    EXPECT_EQ(
        banner() +
            "NAME: Show maintenance\n\nSYNTAX: kelvane /cx show maintenance\nDESCRIPTION:Displays the "
            "maintenance mode of the controller.\nCONVENTION:\n/cx - specifies the controller where X is the "
            "controller index\n" +
            "\n\n",
        out);
}

TEST(HelpCommand, SeveralSyntaxRowsPrintBackToBack) {
    std::string out = runHelp(HelpLine({790, 757, 753}));
    EXPECT_EQ(banner() + "kelvane /cx/ex show \n" + "kelvane /cx/ex show all \n" +
                  "kelvane /cx/ex show status [extended]\n" + "kelvane /cx/ex show phyerrorcounters \n",
              out);
}

TEST(HelpCommand, WriteCacheSetPrintsTheDetailedText) {
    std::string out = runHelp(HelpLine({792, 758, 555, 753}));
    EXPECT_EQ(
        banner() +
            "NAME: Change Write cache setting\n\nSYNTAX: kelvane /cx/vx set "
            "wrcache=WT|WB|AWB\n\nDESCRIPTION: "
            "This command sets the write cache policy on a virtual drive to \n       write back, write "
            "through, or always write back.\n\nOPTIONS:\nWT - Write Through\nWB - Write Back\nAWB - Write "
            "Back even in case of bad BBU also\nCONVENTION:\n/cx - specifies the controller where X is the "
            "controller index\n/vx - specifies the virtual drive where X is the vd ID\n" +
            "\n\n",
        out);
}

// kelvane /c0/e0 show it help: the one adapter syntax row switches the request to
// detail, and the detailed enclosure row is not marked for adapters.
TEST(HelpCommand, ItAfterTheSwitchFindsNothing) {
    EXPECT_EQ(banner() + kNoMatch + kUsage, runHelp(HelpLine({790, 757, 750, 753})));
}

TEST(HelpCommand, NoMatchAndNonNumericTags) {
    EXPECT_EQ(banner() + kNoMatch + kUsage, runHelp(HelpLine({792, 790, 753})));
    HelpLine word;
    word.tag("maintenance").tag("753");
    EXPECT_EQ(banner() + kNoMatch + kUsage, runHelp(word));
}

// The internal help line "pleh ? " of a run without arguments.
TEST(HelpCommand, UsageWithoutArguments) {
    HelpLine line;
    line.option(TOKEN_HELP_HELP, "754").tag("753");
    EXPECT_EQ(banner() + kUsage, runHelp(line));
}

TEST(HelpCommand, VersionRequestPrintsTheBannerOnly) {
    HelpLine line;
    line.option(TOKEN_CLIVERSION, "123");
    EXPECT_EQ(banner(), runHelp(line));
}

TEST(HelpCommand, SyntaxMarkerAloneListsEverySyntaxRowThenTheNote) {
    std::string out = runHelp(HelpLine({753}));
    EXPECT_EQ(banner() + allRows(0, 352, "") + kClosing, out);
    EXPECT_EQ(0u, out.find(banner() + "kelvane -v \nkelvane -h| -help| ? \nkelvane show \n"));
    HelpLine asterisk({557, 753});
    EXPECT_EQ(out, runHelp(asterisk));
}

TEST(HelpCommand, DetailedMarkerAloneSeparatesEveryRow) {
    std::string out = runHelp(HelpLine({752}));
    EXPECT_EQ(banner() + allRows(352, 708, "\n\n") + kClosing + "\n\n", out);
}

TEST(HelpCommand, JsonRequestStillPrintsText) {
    HelpLine line({790, 757, 753});
    line.get()->setOutputMode(1);
    setOutputMode(1);
    std::string out = runHelp(line);
    EXPECT_EQ(2, getOutputMode());
    EXPECT_EQ(std::string::npos, out.find("Controllers"));
    EXPECT_EQ(banner() + "kelvane /cx/ex show \n" + "kelvane /cx/ex show all \n" +
                  "kelvane /cx/ex show status [extended]\n" + "kelvane /cx/ex show phyerrorcounters \n",
              out);
}

TEST(HelpCommand, HiddenRowsAreNotPrinted) {
    auto notSetVd = [](unsigned int command) { return command != TOKEN_CPID_SET_VD_PROPERTY; };
    std::string out = runHelp(HelpLine({792, 758, 753}), notSetVd);
    EXPECT_EQ(std::string::npos, out.find("wrcache")) << out;
    EXPECT_EQ(std::string::npos, out.find("ssdcaching")) << out;
    EXPECT_NE(std::string::npos, out.find("kelvane /cx/vx set rdcache=RA|NoRA\n")) << out;
}

TEST(ToolName, NamesAndBanner) {
    EXPECT_STREQ("Kelvane", getToolName(1));
    EXPECT_STREQ("kelvane", getToolName(0));
    EXPECT_STREQ("kelvane", getToolName(2));
    EXPECT_EQ(banner(), versionBanner());
}

TEST(ToolName, PrintWithToolNameTreatsTheTextAsData) {
    struct Case {
        const char* text;
        const char* printed;
    } cases[] = {
        {"%s show\n", "kelvane show\n"},
        {"%s%s", "kelvanekelvane"},
        {"100% %d %x %n %%", "100% %d %x %n %%"},
        {"a%sb%", "akelvaneb%"},
        {"no name", "no name"},
        {"", ""},
        {"%", "%"},
    };
    setOutputMode(2);
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        printWithToolName(c.text);
        json::Writer::flushOutput();
        EXPECT_EQ(c.printed, testing::internal::GetCapturedStdout()) << c.text;
    }
    testing::internal::CaptureStdout();
    printWithToolName(nullptr);
    json::Writer::flushOutput();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
}
