#include "hbalib/port/HbaMfgPages.h"

#include <cstdio>

const char kHbaMfgStartTag[] = "<$#ST#$>";
const char kHbaMfgPageStartTag[] = "<$#PS#$>";
const char kHbaMfgPageEndTag[] = "<$#PE#$>";
const char kHbaMfgEndTag[] = "<$#ED#$>";

namespace {

bool append(const HbaMfgSave& save, const void* bytes, uint32_t count) {
    if (count > save.capacity - *save.used)
        return false;
    std::memcpy(save.bytes + *save.used, bytes, count);
    *save.used += count;
    return true;
}

} // namespace

void HbaMfgBeginSave(const HbaMfgSave& save) {
    *save.used = 0;
    std::memset(save.bytes, ' ', save.capacity);
    append(save, kHbaMfgStartTag, HBA_MFG_TAG);
}

bool HbaMfgAppendPage(const HbaMfgSave& save, uint8_t pageNumber, const uint8_t* data, uint32_t length) {
    uint32_t room = save.capacity - *save.used;
    if (length > room || room - length < HBA_MFG_PAGE_OVERHEAD)
        return false;
    char number[HBA_MFG_TAG + 1], size[HBA_MFG_TAG + 1];
    std::snprintf(number, sizeof(number), "%08d", pageNumber);
    std::snprintf(size, sizeof(size), "%08u", length);
    append(save, kHbaMfgPageStartTag, HBA_MFG_TAG);
    append(save, number, HBA_MFG_TAG);
    append(save, size, HBA_MFG_TAG);
    append(save, data, length);
    append(save, kHbaMfgPageEndTag, HBA_MFG_TAG);
    return true;
}

bool HbaMfgEndSave(const HbaMfgSave& save) {
    return append(save, kHbaMfgEndTag, HBA_MFG_TAG);
}

uint32_t HbaMfgSameData(const uint8_t* a, const uint8_t* b, uint32_t length) {
    return length == 0 || std::memcmp(a, b, length) == 0 ? 1 : 0;
}

uint32_t HbaMfgDecimal(const char* text, uint32_t* value, bool* overflowed) {
    *value = 0;
    *overflowed = false;
    if (!text || !*text)
        return 0;
    uint32_t result = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        uint32_t next = result * 10 + static_cast<uint32_t>(*c - '0');
        if (next < result || (result != 0 && next / 10 != result)) {
            *overflowed = true;
            return 0;
        }
        result = next;
    }
    *value = result;
    return 1;
}

void HbaMfgSaveFileName(const uint8_t* page5, char name[HBA_MFG_SAVE_NAME]) {
    if (!page5) {
        std::snprintf(name, HBA_MFG_SAVE_NAME, "%s", "DmyName_SaveCnfig.dat");
        return;
    }
    uint32_t low, high;
    std::memcpy(&low, page5 + 16, 4);
    std::memcpy(&high, page5 + 20, 4);
    std::snprintf(name, HBA_MFG_SAVE_NAME, "%08x%08x.dat", high, low & 0x0FFFFFFFu);
}
