// The help table as constant data: one record per row, in output order. The
// table itself (HelpTable.h) is built from these records on first use.
#pragma once
#include <cstdint>

enum {
    kHelpRowMaxKeywords = 8,     // keywords of the longest row, with room to spare
    kHelpSyntaxRowTotal = 352,   // one-line syntax rows
    kHelpDetailedRowTotal = 356, // detailed rows
    kHelpTableLength = kHelpSyntaxRowTotal + kHelpDetailedRowTotal + 1 // and the closing note
};

struct HelpRowData {
    // Token codes of the row's keyword set; the unused places hold 0, which is no
    // token code, so the count of a row follows from its data.
    unsigned int keywords[kHelpRowMaxKeywords];
    const char* text;       // "%s" stands for the tool name
    unsigned int commandId; // the TOKEN_CPID_ code of the command, 0 for none
};

extern const HelpRowData kHelpSyntaxRows[];
extern const uint32_t kHelpSyntaxRowCount;
extern const HelpRowData kHelpDetailedRows[];
extern const uint32_t kHelpDetailedRowCount;
extern const HelpRowData kHelpClosingRow;
