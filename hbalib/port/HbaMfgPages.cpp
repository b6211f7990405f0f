#include "hbalib/port/HbaMfgPages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaStatus.h"

namespace {

const char kStartTag[] = "<$#ST#$>";
const char kPageStartTag[] = "<$#PS#$>";
const char kPageEndTag[] = "<$#PE#$>";
const char kEndTag[] = "<$#ED#$>";
enum : uint8_t { kReadDefault = 5, kReadNvram = 6 };

void logf(const HbaMfgKind& kind, bool error, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logf(const HbaMfgKind& kind, bool error, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    kind.pages().log(error, text);
}

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

// Appends to the save buffer; false (nothing written) when it does not fit.
bool append(const HbaMfgState& state, const void* bytes, uint32_t count) {
    if (count > state.capacity - *state.used)
        return false;
    std::memcpy(state.buffer + *state.used, bytes, count);
    *state.used += count;
    return true;
}

HbaConfigPageReq manufacturingRequest(uint32_t ctrlId, uint8_t pageNumber) {
    HbaConfigPageReq icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    return icp;
}

// The length of a manufacturing page from its header; 0 on failure.
uint32_t pageLength(const HbaMfgKind& kind, uint32_t ctrlId, uint8_t pageNumber, uint32_t* status) {
    HbaConfigPageReq icp = manufacturingRequest(ctrlId, pageNumber);
    *status = HbaConfigPageSize(kind.pages(), &icp);
    return *status == 0 ? icp.dataLen : 0;
}

// One copy (action 6 NVRAM, 5 default) into buffer[0..length). The length
// was just asked for: a new firmware may have changed it, so where the
// library keeps learnt lengths this one replaces the page's.
uint32_t readPage(const HbaMfgKind& kind, uint32_t ctrlId, uint8_t pageNumber, uint8_t action,
                  uint8_t* buffer, uint32_t length) {
    const HbaPageAccess& pages = kind.pages();
    HbaCtrlCommon* adapter = pages.learnt(ctrlId);
    if (adapter && pageNumber < HBA_PAGE_LENGTH_PAGES && length <= 0xFFFF)
        adapter->pageLength[MPI2_CONFIG_PAGETYPE_MANUFACTURING][pageNumber] = static_cast<uint16_t>(length);
    HbaConfigPageReq icp = manufacturingRequest(ctrlId, pageNumber);
    icp.pData = allocateZeroed(length);
    if (!icp.pData)
        return QV_ERR_MEMORY_ALLOC;
    icp.dataLen = length;
    uint32_t status = HbaGetConfigPage(pages, &icp, action);
    if (status == 0)
        std::memcpy(buffer, icp.pData, length);
    delete[] icp.pData;
    return status;
}

// Writes the NVRAM copy from data[0..length).
uint32_t writePage(const HbaMfgKind& kind, uint32_t ctrlId, uint8_t pageNumber, uint8_t* data,
                   uint32_t length) {
    HbaConfigPageReq icp = manufacturingRequest(ctrlId, pageNumber);
    icp.request.Header.PageLength = static_cast<uint8_t>(length / 4);
    icp.pData = data;
    icp.dataLen = length;
    return HbaWriteConfigPage(kind.pages(), &icp, MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM);
}

bool tagAt(const uint8_t* copy, uint32_t at, const char* tag) {
    return std::memcmp(copy + at, tag, HBA_MFG_TAG) == 0;
}

// An eight-character decimal field of the copy at at.
bool field(const HbaMfgKind& kind, const uint8_t* copy, uint32_t at, uint32_t* value) {
    char text[HBA_MFG_TAG + 1];
    std::memcpy(text, copy + at, HBA_MFG_TAG);
    text[HBA_MFG_TAG] = '\0';
    return HbaMfgDecimal(kind, text, value) != 0;
}

} // namespace

void HbaMfgResetState(const HbaMfgState& state) {
    *state.used = 0;
    delete[] * state.copy;
    *state.copy = nullptr;
    *state.saved = 0;
    std::memset(state.buffer, 0, state.capacity);
    state.name[0] = '\0';
}

uint32_t HbaMfgStoreOrRestore(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId,
                              uint32_t operation) {
    if (operation == HBA_MFG_SAVE) {
        if (*state.saved == 1)
            return 0;
        if (!HbaMfgSavePages(state, kind, ctrlId)) {
            logf(kind, true, "%s", "StoreOrRestoreConfigPage : ERROR:  Saving Manufacturing Pages failed!");
            return 0;
        }
        *state.saved = 1;
        delete[] * state.copy;
        *state.copy = new (std::nothrow) uint8_t[*state.used ? *state.used : 1];
        if (!*state.copy) {
            *state.saved = 0;
            return 0;
        }
        std::memcpy(*state.copy, state.buffer, *state.used);
        return 1;
    }
    if (operation != HBA_MFG_RESTORE || *state.saved != 1)
        return 0;
    uint32_t restored = HbaMfgRestorePages(state, kind, ctrlId);
    if (restored == 0) {
        logf(kind, true, "%s", "Restoring Manufacturing Pages failed!");
        return 0;
    }
    kind.afterRestore(ctrlId);
    return restored;
}

uint32_t HbaMfgSavePages(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId) {
    state.name[0] = '\0';
    HbaMfgMakeName(state, kind, ctrlId);
    *state.used = 0;
    std::memset(state.buffer, ' ', state.capacity);
    append(state, kStartTag, HBA_MFG_TAG);
    bool overflow = false;
    for (uint32_t page = 0; page < *state.maxPages; ++page)
        HbaMfgComparePage(state, kind, ctrlId, static_cast<uint8_t>(page), &overflow);
    // A save that cannot hold every changed page is refused: a partial copy
    // would restore some pages and silently drop the others.
    if (overflow || !append(state, kEndTag, HBA_MFG_TAG)) {
        logf(kind, true, "%s", "SaveManPages : the changed pages do not fit the save buffer");
        *state.used = 0;
        return 0;
    }
    return 1;
}

void HbaMfgMakeName(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId) {
    // The reader may replace its buffer by a larger one.
    uint8_t* page = nullptr;
    bool read = HbaReadNewPage(kind.pages(), ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 5, 0, 32, &page,
                               nullptr) == 0;
    HbaMfgSaveFileName(read ? page : nullptr, state.name);
    delete[] page;
}

void HbaMfgComparePage(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId, uint8_t pageNumber,
                       bool* overflow) {
    uint32_t status = 0;
    uint32_t length = pageLength(kind, ctrlId, pageNumber, &status);
    if (status != 0 || length == 0) {
        logf(kind, false,
             "CompareManPageToSave : Returning without saving the Manpage pageNumber = %d length = %d rval = "
             "%d",
             pageNumber, static_cast<int>(length), static_cast<int>(status));
        return;
    }
    uint8_t* nvram = allocateZeroed(length);
    uint8_t* defaults = allocateZeroed(length);
    bool changed = nvram && defaults && readPage(kind, ctrlId, pageNumber, kReadNvram, nvram, length) == 0 &&
                   readPage(kind, ctrlId, pageNumber, kReadDefault, defaults, length) == 0 &&
                   !HbaMfgSameData(nvram, defaults, length);
    if (changed) {
        uint32_t room = state.capacity - *state.used;
        if (length > room || room - length < HBA_MFG_PAGE_OVERHEAD) {
            *overflow = true;
        } else {
            // Both fields hold eight digits: the page number is below 256 and
            // the length below the buffer's capacity.
            char number[12], size[12];
            std::snprintf(number, sizeof(number), "%08d", pageNumber);
            std::snprintf(size, sizeof(size), "%08u", length);
            append(state, kPageStartTag, HBA_MFG_TAG);
            append(state, number, HBA_MFG_TAG);
            append(state, size, HBA_MFG_TAG);
            append(state, nvram, length);
            append(state, kPageEndTag, HBA_MFG_TAG);
        }
    }
    delete[] nvram;
    delete[] defaults;
}

uint32_t HbaMfgRestorePages(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId) {
    const uint8_t* copy = *state.copy;
    uint32_t end = *state.used;
    if (*state.saved != 1 || end <= HBA_MFG_TAG || !copy) {
        logf(kind, true, "%s", "RestoreManPages: Buffer To Restore Do Not Have Valid Restore File Tag");
        return 0;
    }
    uint32_t i = HBA_MFG_TAG;
    while (tagAt(copy, 0, kStartTag) && i + HBA_MFG_TAG <= end) {
        if (tagAt(copy, i, kEndTag))
            break;
        if (!tagAt(copy, i, kPageStartTag)) {
            ++i;
            continue;
        }
        uint32_t pageNumber = 0, length = 0;
        bool parsed = i + 3 * HBA_MFG_TAG <= end && field(kind, copy, i + HBA_MFG_TAG, &pageNumber) &&
                      field(kind, copy, i + 2 * HBA_MFG_TAG, &length);
        if (!parsed) {
            i += 9;
            continue;
        }
        uint32_t data = i + 3 * HBA_MFG_TAG;
        // The data and the end tag after them lie inside the copy.
        if (length > end - data || end - data - length < HBA_MFG_TAG)
            break;
        if (tagAt(copy, data + length, kPageEndTag) && pageNumber <= 0xFF)
            HbaMfgRestorePage(kind, ctrlId, copy + data, static_cast<uint8_t>(pageNumber), length);
        i = data + length + HBA_MFG_TAG;
    }
    delete[] * state.copy;
    *state.copy = nullptr;
    logf(kind, false, "%s", "RestoreManPages: Manufacturing Pages Update Completed.");
    return 1;
}

uint32_t HbaMfgRestorePage(const HbaMfgKind& kind, uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                           uint32_t savedLength) {
    uint32_t status = 0;
    uint32_t current = pageLength(kind, ctrlId, pageNumber, &status);
    if (status != 0 || current < 2) {
        logf(kind, true, "CheckIfPageExistsAndRestore : Error for page %2d. Going for next page if any.",
             pageNumber);
        return 1;
    }
    uint8_t* page = allocateZeroed(current);
    if (!page)
        return 1;
    if (readPage(kind, ctrlId, pageNumber, kReadNvram, page, current) != 0) {
        logf(kind, true, "Manufacturing page %2d Does not exist", pageNumber);
        delete[] page;
        return 1;
    }
    uint32_t length = savedLength < current ? savedLength : current;
    std::memcpy(page, saved, length);
    if (writePage(kind, ctrlId, pageNumber, page, length) == 0)
        logf(kind, false, "Manufacturing page %2d Restored", pageNumber);
    else
        logf(kind, true, "Manufacturing page %2d Not Restored", pageNumber);
    delete[] page;
    return 1;
}

uint32_t HbaMfgSameData(const uint8_t* a, const uint8_t* b, uint32_t length) {
    return length == 0 || std::memcmp(a, b, length) == 0 ? 1 : 0;
}

uint32_t HbaMfgDecimal(const HbaMfgKind& kind, const char* text, uint32_t* value) {
    *value = 0;
    if (!text || !*text)
        return 0;
    uint32_t result = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        uint32_t next = result * 10 + static_cast<uint32_t>(*c - '0');
        if (next < result || (result != 0 && next / 10 != result)) {
            logf(kind, true, "%s", "CovertDec: Value Overwrapped");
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
    uint32_t low = HbaGet32(page5 + 16), high = HbaGet32(page5 + 20);
    std::snprintf(name, HBA_MFG_SAVE_NAME, "%08x%08x.dat", high, low & 0x0FFFFFFFu);
}
