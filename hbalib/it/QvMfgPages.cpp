// Manufacturing pages save and restore around a persistent region erase:
// every manufacturing page whose NVRAM copy differs from its default is kept
// in the save buffer, tagged, and written back after the download and reset.
// The save copy stays in this process's memory only: no save file is made,
// so nothing is created in or removed from a folder the library does not own.
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvFlash.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaMfgPages.h"

uint8_t gfilebuffer[QV_MAN_SAVE_BUFFER_SIZE];
uint32_t gcurBufOffset = 0;
uint32_t gConfigFile = 0;
uint8_t* gConfigImage = nullptr;
char gsaveFileName[24];

namespace {

const HbaMfgSave kSave = {gfilebuffer, QV_MAN_SAVE_BUFFER_SIZE, &gcurBufOffset};

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

// The length of a manufacturing page as its header gives it; 0 on failure.
uint32_t pageLength(uint32_t ctrlId, uint8_t pageNumber, uint32_t* status) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    *status = GetConfigPageSize(&icp);
    return *status == 0 ? icp.dataLen : 0;
}

bool gSaveOverflow = false;

} // namespace

void QvResetManPageSaveState() {
    gcurBufOffset = 0;
    delete[] gConfigImage;
    gConfigImage = nullptr;
    gConfigFile = 0;
    std::memset(gfilebuffer, 0, sizeof(gfilebuffer));
    gsaveFileName[0] = '\0';
}

uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation) {
    QvTrace trace("StoreOrRestoreConfigPage");
    if (operation == QV_MAN_PAGE_SAVE) {
        if (gConfigFile == 1)
            return 0;
        if (!SaveManPages(ctrlId)) {
            QvDebugLog(QV_DBG_ERROR, "StoreOrRestoreConfigPage : ERROR:  Saving Manufacturing Pages failed!");
            return 0;
        }
        gConfigFile = 1;
        delete[] gConfigImage;
        gConfigImage = new (std::nothrow) uint8_t[gcurBufOffset ? gcurBufOffset : 1];
        if (!gConfigImage) {
            gConfigFile = 0;
            return 0;
        }
        std::memcpy(gConfigImage, gfilebuffer, gcurBufOffset);
        return 1;
    }
    if (operation != QV_MAN_PAGE_RESTORE || gConfigFile != 1)
        return 0;
    uint32_t restored = RestoreManPages(ctrlId);
    if (restored == 0) {
        QvDebugLog(QV_DBG_ERROR, "Restoring Manufacturing Pages failed!");
        return 0;
    }
    QVSleep(QV_RESTORE_WAIT_MS);
    uint32_t status = ResetControllerFunc(ctrlId);
    if (status != 0)
        QvDebugLog(QV_DBG_ERROR, "StoreOrRestoreConfigPage : reset failed 0x%x", status);
    return restored;
}

uint32_t SaveManPages(uint32_t ctrlId) {
    QvTrace trace("SaveManPages");
    gsaveFileName[0] = '\0';
    GenerateSaveFileName(ctrlId);
    gSaveOverflow = false;
    HbaMfgBeginSave(kSave);
    for (uint32_t page = 0; page < gMaxManPage; ++page)
        CompareManPageToSave(ctrlId, static_cast<uint8_t>(page));
    // A save that cannot hold every changed page is refused: a partial copy
    // would restore some pages and silently drop the others.
    if (gSaveOverflow || !HbaMfgEndSave(kSave)) {
        QvDebugLog(QV_DBG_ERROR, "SaveManPages : the changed pages do not fit the save buffer");
        gcurBufOffset = 0;
        return 0;
    }
    return 1;
}

uint32_t GenerateSaveFileName(uint32_t ctrlId) {
    QvTrace trace("GenerateSaveFileName");
    uint8_t* page = allocateZeroed(32);
    bool read = page && GetManufacturingPage5(ctrlId, &page) == 0;
    HbaMfgSaveFileName(read ? page : nullptr, gsaveFileName);
    delete[] page;
    return 1;
}

void CompareManPageToSave(uint32_t ctrlId, uint8_t pageNumber) {
    QvTrace trace("CompareManPageToSave");
    uint32_t status = 0;
    uint32_t length = pageLength(ctrlId, pageNumber, &status);
    if (status != 0 || length == 0) {
        QvDebugLog(QV_DBG_ENTRY,
                   "CompareManPageToSave : Returning without saving the Manpage pageNumber = %d length = %d "
                   "rval = %d",
                   pageNumber, length, status);
        return;
    }
    uint8_t* nvram = allocateZeroed(length);
    uint8_t* defaults = allocateZeroed(length);
    bool changed = false;
    if (nvram && defaults &&
        ReadManufacturingPage(ctrlId, pageNumber, static_cast<uint16_t>(length),
                              MPI2_CONFIG_ACTION_PAGE_READ_NVRAM, &nvram) == 0 &&
        ReadManufacturingPage(ctrlId, pageNumber, static_cast<uint16_t>(length),
                              MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT, &defaults) == 0)
        changed = !ComparePageData(nvram, defaults, length);
    if (changed && !HbaMfgAppendPage(kSave, pageNumber, nvram, length))
        gSaveOverflow = true;
    delete[] nvram;
    delete[] defaults;
}

uint32_t RestoreManPages(uint32_t ctrlId) {
    QvTrace trace("RestoreManPages");
    if (gConfigFile != 1 || gcurBufOffset <= HBA_MFG_TAG || !gConfigImage) {
        QvDebugLog(QV_DBG_ERROR, "RestoreManPages: Buffer To Restore Do Not Have Valid Restore File Tag");
        return 0;
    }
    HbaMfgWalkSaved(gConfigImage, gcurBufOffset, CovertDec,
                    [ctrlId](uint8_t pageNumber, const uint8_t* data, uint32_t length) {
                        CheckIfPageExistsAndRestore(ctrlId, data, pageNumber, length);
                    });
    delete[] gConfigImage;
    gConfigImage = nullptr;
    QvDebugLog(QV_DBG_ENTRY, "RestoreManPages: Manufacturing Pages Update Completed.");
    return 1;
}

uint32_t CheckIfPageExistsAndRestore(uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                                     uint32_t savedLength) {
    QvTrace trace("CheckIfPageExistsAndRestore");
    uint32_t status = 0;
    uint32_t current = pageLength(ctrlId, pageNumber, &status);
    if (status != 0 || current < 2) {
        QvDebugLog(QV_DBG_ERROR,
                   "CheckIfPageExistsAndRestore : Error for page %2d. Going for next page if any.",
                   pageNumber);
        return 1;
    }
    // The new firmware may have changed the page's length: the read below
    // must not go by the length cached before the download.
    if (pageNumber < QV_CONFIG_CACHE_PAGES && current <= 0xFFFF)
        gQVSystemIT.configPageLength[MPI2_CONFIG_PAGETYPE_MANUFACTURING][pageNumber] =
            static_cast<uint16_t>(current);
    uint8_t* page = allocateZeroed(current);
    if (!page)
        return 1;
    if (ReadManufacturingPage(ctrlId, pageNumber, static_cast<uint16_t>(current),
                              MPI2_CONFIG_ACTION_PAGE_READ_NVRAM, &page) != 0) {
        QvDebugLog(QV_DBG_ERROR, "Manufacturing page %2d Does not exist", pageNumber);
        delete[] page;
        return 1;
    }
    uint32_t length = savedLength < current ? savedLength : current;
    std::memcpy(page, saved, length);
    if (WriteManufacturingPage(ctrlId, pageNumber, static_cast<uint16_t>(length), page) == 0)
        QvDebugLog(QV_DBG_ENTRY, "Manufacturing page %2d Restored", pageNumber);
    else
        QvDebugLog(QV_DBG_ERROR, "Manufacturing page %2d Not Restored", pageNumber);
    delete[] page;
    return 1;
}

uint32_t ComparePageData(const uint8_t* a, const uint8_t* b, uint32_t length) {
    return HbaMfgSameData(a, b, length);
}

uint32_t CovertDec(const char* text, uint32_t* value) {
    bool overflowed = false;
    uint32_t result = HbaMfgDecimal(text, value, &overflowed);
    if (overflowed)
        QvDebugLog(QV_DBG_ERROR, "CovertDec: Value Overwrapped");
    return result;
}
