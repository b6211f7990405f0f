/*
 * Answers a help command from a table of rows, each of which pairs keywords with a text. The
 * keywords of the command line become a request list, and a row is printed when it holds all of
 * them and its command is served. A request that fits just one visible row is first rewritten to
 * ask for the detailed row instead, so the order in run() matters: table, request, rewrite, then
 * printing. Output goes through the shared writer after the mode was forced to text.
 */
#include "help/HelpCommand.h"

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "help/ToolName.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"

// Printed for a plain help request and also after the message that nothing matched. Each "%s" is
// filled by printWithToolName(), so the text must not go to the writer directly.
const char kHelpUsageText[] =
    "help - lists all the commands with their usage. E.g. %s help\n"
    "<command> help - gives details about a particular command. E.g. %s add help\n"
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
    "E.g. '%s cx show help' displays all the show operations on cx.\n"
    "Use verbose for detailed description E.g. '%s add  verbose help'\n"
    "Use 'page=[x]' as the last option in all the commands to set the page break.\n"
    "X=lines per page. E.g. '%s help page=10'\n"
    "Use J as the last option to print the command output in JSON format\n"
    "Command options must be entered in the same order as displayed in the help of \n"
    "the respective commands.\n";

// Has no placeholder for the tool name, so run() writes it straight to the writer.
const char kHelpNoMatchText[] = "\nCould not find help for the given combination of commands\n\n";

// Has to run before selectDetailedHelp() and the printing loop, which read the stored pointer and
// length and do not fetch the table themselves.
const HelpEntry* HelpEngine::getHelpTable() {
    helpTable = buildHelpTable(helpTableLength);
    return helpTable;
}

// Order and extra keywords of the row do not matter. A request of TOKEN_TAG_CTRL and
// TOKEN_TAG_SHOW fits a row with TOKEN_TAG_CTRL, TOKEN_MAINTENANCE, TOKEN_TAG_SHOW and
// TOKEN_TAG_DETAILED, while adding TOKEN_TAG_SET to the request rules that row out. An empty
// request, or one of asterisks only, fits every row.
bool HelpEngine::matchEntry(const HelpKeywordList& request, const HelpEntry& row) {
    for (HelpKeywordList::Iterator it = request.begin(); !it.isEnd(); it.next()) {
        unsigned int code = it.value();
        if (code == TOKEN_ASTERIX)
            continue;
        if (!row.getKeywords().contains(code))
            return false;
    }
    return true;
}

bool HelpEngine::isEntryHidden(const HelpEntry& row) const {
    // A row with command code 0 documents no particular command and stays visible. The test for a
    // null check comes before the call, so an engine built without one hides nothing.
    return row.getCommandId() != 0 && isServed && !isServed(row.getCommandId());
}

// Does nothing before the table is fetched, or when the request fits no row or several. Hidden
// rows are left out of the count, so a command that is not served cannot keep a request from being
// unique.
void HelpEngine::selectDetailedHelp(HelpKeywordList& request) {
    if (!helpTable)
        return;
    uint32_t matches = 0;
    for (uint32_t i = 0; i < helpTableLength; ++i)
        if (!isEntryHidden(helpTable[i]) && matchEntry(request, helpTable[i]))
            ++matches;
    if (matches != 1)
        return;
    for (HelpKeywordList::Iterator it = request.begin(); !it.isEnd(); it.next()) {
        if (it.value() == TOKEN_TAG_CMDSYTX) {
            // The iterator gives access to the element itself, so this changes the caller's list.
            // From here on the request fits rows that carry the detailed marker along with the
            // other keywords, and no longer the syntax row that was counted. Only the first marker
            // is replaced.
            it.value() = TOKEN_TAG_DETAILED;
            return;
        }
    }
}

// Asked after selectDetailedHelp(), so it is true both for a request that carried the detailed
// marker from the start and for one that was rewritten.
bool HelpEngine::isDetailedRequest(const HelpKeywordList& request) {
    return request.contains(TOKEN_TAG_DETAILED);
}

// Appends to the list without clearing it. A null command or one without options adds nothing,
// which leaves an empty request that fits every row.
void HelpEngine::buildRequest(CmdObject* command, HelpKeywordList& request) {
    KeyValueList* options = command ? command->getKeyValueList() : nullptr;
    if (!options)
        return;
    for (KeyValueList::Iterator it = options->begin(); !it.isEnd(); it.next()) {
        KeyValue* option = it.value();
        // Options with another key are skipped; for a help keyword the token code is the option's
        // integer value.
        if (option && option->getKeyId() == TOKEN_HELP_TAG)
            request.pushBack(static_cast<unsigned int>(option->getIntValue()));
    }
}

// A null command is accepted and treated as one without options.
int HelpEngine::run(CmdObject* command) {
    KeyValueView view(command ? command->getKeyValueList() : nullptr);
    HelpKeywordList request;
    getHelpTable();
    buildRequest(command, request);
    selectDetailedHelp(request);
    bool detailed = isDetailedRequest(request);

    // Help is always plain text, also when the line asked for JSON.
    setOutputMode(2);
    json::Writer* writer = getOutputWriter();
    // Drops JSON text gathered so far, so that it cannot end up next to the plain text. This
    // happens even when there is no writer.
    getOutputSink().jsonText.clear();
    if (!writer)
        return 0;

    std::string banner = versionBanner();
    writer->puts(banner.c_str());

    // The help keyword wins over the version keyword. With the version keyword alone neither
    // branch runs, and the banner above is the whole answer.
    if (view.count(TOKEN_HELP_HELP) > 0) {
        printWithToolName(kHelpUsageText);
    } else if (view.count(TOKEN_CLIVERSION) == 0) {
        uint32_t printed = 0;
        // Rows come out in table order. If there is no table the loop does not run and the answer
        // is the message that nothing matched.
        for (uint32_t i = 0; helpTable && i < helpTableLength; ++i) {
            const HelpEntry& row = helpTable[i];
            if (isEntryHidden(row) || !matchEntry(request, row))
                continue;
            ++printed;
            row.print();
            // Detailed texts run over many lines, so blank lines set each one off from the next.
            if (detailed)
                writer->puts("\n\n");
        }
        // Counts printed rows, so a request that fits hidden rows only is answered as if nothing
        // fitted.
        if (printed == 0) {
            writer->puts(kHelpNoMatchText);
            printWithToolName(kHelpUsageText);
        }
    }
    // Reached in all cases in which a writer exists, so that the text is completed whichever
    // branch wrote it.
    json::Writer::flushOutput();
    return 0;
}
