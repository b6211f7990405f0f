#include "help/HelpTable.h"

#include <cstdlib>
#include <new>

#include "help/ToolName.h"

HelpKeywordList::HelpKeywordList(const unsigned int* codes, size_t count) {
    for (size_t i = 0; codes && i < count; ++i)
        pushBack(codes[i]);
}

bool HelpKeywordList::contains(unsigned int code) const {
    for (Iterator it = begin(); !it.isEnd(); it.next())
        if (it.value() == code)
            return true;
    return false;
}

HelpEntry::HelpEntry(const HelpKeywordList& words, const char* rowText)
    : keywords(words), text(rowText), commandId(0) {}

HelpEntry::HelpEntry(const HelpKeywordList& words, const char* rowText, unsigned int command)
    : keywords(words), text(rowText), commandId(command) {}

void HelpEntry::print() const {
    printWithToolName(text);
}

HelpKeywordList makeRowKeywords(const HelpRowData& row) {
    size_t count = 0;
    while (count < kHelpRowMaxKeywords && row.keywords[count] != 0)
        ++count;
    return HelpKeywordList(row.keywords, count);
}

namespace {

struct HelpTableStore {
    alignas(HelpEntry) unsigned char storage[kHelpTableLength * sizeof(HelpEntry)];
    uint32_t built; // rows constructed in storage
    bool ready;     // every row built and the clean-up registered
};

HelpTableStore gHelpTable;

HelpEntry* slot(uint32_t index) {
    return reinterpret_cast<HelpEntry*>(gHelpTable.storage) + index;
}

void destroyRows() {
    while (gHelpTable.built > 0) {
        --gHelpTable.built;
        slot(gHelpTable.built)->~HelpEntry();
    }
    gHelpTable.ready = false;
}

const HelpRowData* rowData(uint32_t index) {
    if (index < kHelpSyntaxRowCount)
        return &kHelpSyntaxRows[index];
    index -= kHelpSyntaxRowCount;
    if (index < kHelpDetailedRowCount)
        return &kHelpDetailedRows[index];
    return &kHelpClosingRow;
}

// Builds one row in its slot. Allocation failure shows as a keyword list shorter
// than the row's data (the containers drop what they cannot allocate).
bool buildRow(uint32_t index) {
    const HelpRowData& data = *rowData(index);
    HelpKeywordList keywords = makeRowKeywords(data);
    size_t expected = 0;
    while (expected < kHelpRowMaxKeywords && data.keywords[expected] != 0)
        ++expected;
    HelpEntry* entry = data.commandId ? new (slot(index)) HelpEntry(keywords, data.text, data.commandId)
                                      : new (slot(index)) HelpEntry(keywords, data.text);
    ++gHelpTable.built;
    return keywords.size() == expected && entry->getKeywords().size() == expected;
}

} // namespace

const HelpEntry* buildHelpTable(uint32_t& length) {
    if (!gHelpTable.ready) {
        for (uint32_t i = 0; i < kHelpTableLength; ++i) {
            if (!buildRow(i)) {
                destroyRows();
                length = 0;
                return nullptr;
            }
        }
        if (std::atexit(destroyRows) != 0) {
            destroyRows();
            length = 0;
            return nullptr;
        }
        gHelpTable.ready = true;
    }
    length = kHelpTableLength;
    return slot(0);
}
