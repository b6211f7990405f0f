// The manufacturing-page save copy both HBA libraries keep across a
// persistent region erase, as plain code over byte buffers: the tagged
// format ("<$#ST#$>", then per page "<$#PS#$>", the page number and length
// as eight decimal digits, the page data and "<$#PE#$>", then "<$#ED#$>"),
// the walk of a saved copy, the decimal fields and the save file name. The
// libraries read and write the pages themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

enum : uint32_t { HBA_MFG_TAG = 8, HBA_MFG_PAGE_OVERHEAD = 32, HBA_MFG_SAVE_NAME = 24 };

extern const char kHbaMfgStartTag[];
extern const char kHbaMfgPageStartTag[];
extern const char kHbaMfgPageEndTag[];
extern const char kHbaMfgEndTag[];

// A save buffer of `capacity` bytes of which `*used` are written.
struct HbaMfgSave {
    uint8_t* bytes;
    uint32_t capacity;
    uint32_t* used;
};

// Fills the buffer with spaces and writes the start tag.
void HbaMfgBeginSave(const HbaMfgSave& save);
// Appends one page with its tags; false, and nothing written, when the
// page does not fit the room left.
bool HbaMfgAppendPage(const HbaMfgSave& save, uint8_t pageNumber, const uint8_t* data, uint32_t length);
// Appends the end tag; false when it does not fit.
bool HbaMfgEndSave(const HbaMfgSave& save);
// 1 when the first length bytes are equal (also for length 0).
uint32_t HbaMfgSameData(const uint8_t* a, const uint8_t* b, uint32_t length);
// A decimal text: 1 with *value, 0 for an empty text, a character that is
// not a digit, or a value past 32 bits (then *overflowed is set).
uint32_t HbaMfgDecimal(const char* text, uint32_t* value, bool* overflowed);
// "%08x%08x.dat" of the first PHY's WWID of manufacturing page 5 (the low
// half ANDed with 0x0FFFFFFF); the fixed dummy name without the page.
void HbaMfgSaveFileName(const uint8_t* page5, char name[HBA_MFG_SAVE_NAME]);

// Walks a saved copy of size bytes: for every page whose start tag, decimal
// fields, data and end tag lie inside the copy, restore(page number, data,
// length) is called. decimal parses an eight-character field as the library
// does. A copy that does not begin with the start tag is not walked.
template <typename Decimal, typename Restore>
void HbaMfgWalkSaved(const uint8_t* copy, uint32_t end, Decimal decimal, Restore restore) {
    auto tagAt = [&](uint32_t at, const char* tag) { return std::memcmp(copy + at, tag, HBA_MFG_TAG) == 0; };
    if (end < HBA_MFG_TAG || !tagAt(0, kHbaMfgStartTag))
        return;
    uint32_t i = HBA_MFG_TAG;
    while (i + HBA_MFG_TAG <= end) {
        if (tagAt(i, kHbaMfgEndTag))
            break;
        if (!tagAt(i, kHbaMfgPageStartTag)) {
            ++i;
            continue;
        }
        char text[HBA_MFG_TAG + 1];
        uint32_t pageNumber = 0, length = 0;
        bool parsed = i + 3 * HBA_MFG_TAG <= end;
        if (parsed) {
            std::memcpy(text, copy + i + HBA_MFG_TAG, HBA_MFG_TAG);
            text[HBA_MFG_TAG] = '\0';
            parsed = decimal(text, &pageNumber) != 0;
        }
        if (parsed) {
            std::memcpy(text, copy + i + 2 * HBA_MFG_TAG, HBA_MFG_TAG);
            text[HBA_MFG_TAG] = '\0';
            parsed = decimal(text, &length) != 0;
        }
        if (!parsed) {
            i += 9;
            continue;
        }
        uint32_t data = i + 3 * HBA_MFG_TAG;
        // The data and the end tag after them lie inside the copy.
        if (length > end - data || end - data - length < HBA_MFG_TAG)
            break;
        if (tagAt(data + length, kHbaMfgPageEndTag) && pageNumber <= 0xFF)
            restore(static_cast<uint8_t>(pageNumber), copy + data, length);
        i = data + length + HBA_MFG_TAG;
    }
}
