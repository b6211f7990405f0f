// The manufacturing-page save and restore both HBA libraries run around a
// persistent region erase: every manufacturing page whose NVRAM copy
// differs from its default is kept in the save buffer in the tagged format
// ("<$#ST#$>", then per page "<$#PS#$>", the page number and length as
// eight decimal digits, the page data and "<$#PE#$>", then "<$#ED#$>"), and
// written back after the download. The libraries give their page access,
// their save state and what follows a restore (HbaMfgKind, HbaMfgState).
#pragma once
#include <cstddef>
#include <cstdint>

#include "hbalib/port/HbaConfigPage.h"

enum : uint32_t { HBA_MFG_TAG = 8, HBA_MFG_PAGE_OVERHEAD = 32, HBA_MFG_SAVE_NAME = 24 };
enum : uint32_t { HBA_MFG_SAVE = 1, HBA_MFG_RESTORE = 2 };

// A library's page access and what follows a restore; each library
// implements it once.
class HbaMfgKind {
public:
    virtual ~HbaMfgKind() = default;
    // The configuration-page access the page requests go through; its log
    // takes the progress and failure lines.
    virtual const HbaPageAccess& pages() const = 0;
    // What follows a restore that walked the saved copy (the reset).
    virtual void afterRestore(uint32_t ctrlId) const = 0;
};

// A library's save state (one per library).
struct HbaMfgState {
    uint8_t* buffer;         // the save buffer
    uint32_t capacity;       // its size
    uint32_t* used;          // bytes written in it
    uint32_t* saved;         // 1 when a save was made and not yet restored
    uint8_t** copy;          // the copy a restore reads (new[]), null when none
    char* name;              // the save file name, HBA_MFG_SAVE_NAME bytes
    const uint8_t* maxPages; // pages 0 .. *maxPages - 1 are examined
};

// Operation 1 saves, 2 restores: 1 on success, else 0.
uint32_t HbaMfgStoreOrRestore(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId,
                              uint32_t operation);
// Saves every changed page; 0 when the changed pages do not fit the buffer.
uint32_t HbaMfgSavePages(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId);
// Appends one page when its NVRAM and default copies differ; *overflow is
// set when it does not fit.
void HbaMfgComparePage(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId, uint8_t pageNumber,
                       bool* overflow);
// Builds the save file name from manufacturing page 5.
void HbaMfgMakeName(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId);
// Writes every whole page of the saved copy back and frees the copy; 0 when
// there was nothing valid to restore.
uint32_t HbaMfgRestorePages(const HbaMfgState& state, const HbaMfgKind& kind, uint32_t ctrlId);
// Writes one saved page back over the start of its current NVRAM copy.
uint32_t HbaMfgRestorePage(const HbaMfgKind& kind, uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                           uint32_t savedLength);
// Back to the empty state: nothing saved, no copy, a zeroed buffer, no name.
void HbaMfgResetState(const HbaMfgState& state);

// 1 when the first length bytes are equal (also for length 0).
uint32_t HbaMfgSameData(const uint8_t* a, const uint8_t* b, uint32_t length);
// A decimal text: 1 with *value, 0 for an empty text, a character that is
// not a digit, or a value past 32 bits (logged as an overflow).
uint32_t HbaMfgDecimal(const HbaMfgKind& kind, const char* text, uint32_t* value);
// "%08x%08x.dat" of the first PHY's WWID of manufacturing page 5 (the low
// half ANDed with 0x0FFFFFFF); the fixed dummy name without the page.
void HbaMfgSaveFileName(const uint8_t* page5, char name[HBA_MFG_SAVE_NAME]);
