// The work of the help command: turns the keywords of a help request into a
// request list, matches it against the help table and prints the banner and the
// usage text, the matching rows, or the message that nothing matched.
#pragma once
#include <cstdint>

#include "help/HelpTable.h"

class CmdObject;

// Whether a processor is registered for a command code. Rows whose command has
// none are hidden; without such a check no row is hidden.
typedef bool (*HelpCommandCheck)(unsigned int commandId);

// The usage text, "%s" standing for the tool name.
extern const char kHelpUsageText[];
// The answer to a request that matches no row (followed by the usage text).
extern const char kHelpNoMatchText[];

class HelpEngine {
public:
    explicit HelpEngine(HelpCommandCheck commandCheck)
        : isServed(commandCheck), helpTable(nullptr), helpTableLength(0) {}

    // The table, built on first use; also stores its length here.
    const HelpEntry* getHelpTable();
    uint32_t getHelpTableLength() const { return helpTableLength; }

    // Every code of the request but the asterisk occurs in the row's keywords.
    static bool matchEntry(const HelpKeywordList& request, const HelpEntry& row);
    // The row documents a command that no registered processor serves.
    bool isEntryHidden(const HelpEntry& row) const;
    // A request that singles out exactly one visible row asks for detail: its first
    // syntax marker becomes the detailed marker.
    void selectDetailedHelp(HelpKeywordList& request);
    static bool isDetailedRequest(const HelpKeywordList& request);

    // The request list of a help command: the code of every help keyword option,
    // in option order.
    static void buildRequest(CmdObject* command, HelpKeywordList& request);

    // Runs the help command: forces text output, prints the banner and the answer,
    // and completes the output. Always 0.
    int run(CmdObject* command);

private:
    HelpCommandCheck isServed;
    const HelpEntry* helpTable;
    uint32_t helpTableLength;
};
