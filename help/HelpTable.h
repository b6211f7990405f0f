// The help table: rows of keyword sets and texts that the help command matches
// against the keywords of a help request and prints in table order.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/LinkedList.h"
#include "help/HelpRows.h"

// A set of keyword token codes, in the order given. Duplicates are kept; they
// change nothing in matching.
class HelpKeywordList : public LinkedList<unsigned int> {
public:
    HelpKeywordList() {}
    HelpKeywordList(const unsigned int* codes, size_t count);
    template <size_t N>
    explicit HelpKeywordList(const unsigned int (&codes)[N]) : HelpKeywordList(codes, N) {}

    bool contains(unsigned int code) const;
};

// One row of the table; it owns a copy of its keyword list, not its text.
class HelpEntry {
public:
    HelpEntry(const HelpKeywordList& keywords, const char* text);
    HelpEntry(const HelpKeywordList& keywords, const char* text, unsigned int commandId);
    ~HelpEntry() {}
    HelpEntry(const HelpEntry&) = delete;
    HelpEntry& operator=(const HelpEntry&) = delete;

    const HelpKeywordList& getKeywords() const { return keywords; }
    const char* getText() const { return text; }
    unsigned int getCommandId() const { return commandId; }
    // Writes the text with the tool name in place of every "%s".
    void print() const;

private:
    HelpKeywordList keywords;
    const char* text;
    unsigned int commandId;
};

// The keywords of a row record, without the unused places.
HelpKeywordList makeRowKeywords(const HelpRowData& row);

// The table, built on the first call and kept until the process ends (destroyed
// at exit in reverse row order). Stores the number of rows in length. Returns
// null, and stores 0, when the rows could not be built; a later call tries again.
const HelpEntry* buildHelpTable(uint32_t& length);
