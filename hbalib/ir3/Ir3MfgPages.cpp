// Manufacturing pages of an integrated-RAID adapter kept across the
// persistent region erase of a firmware downgrade: every page whose NVRAM
// copy differs from its default is saved in the tagged save buffer, and
// written back after the download and reset; the adapter is reset again at
// once. The save copy stays in this process's memory only: no save file is
// made, so nothing is created in or removed from a folder the library does
// not own.
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3Flash.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaMfgPages.h"

namespace __VEK_PELLIX_IR3__ {

uint8_t gfilebuffer[QV_MAN_SAVE_BUFFER_SIZE];
uint32_t gcurBufOffset = 0;
uint32_t gConfigFile = 0;
uint8_t* gConfigImage = nullptr;
char gsaveFileName[HBA_MFG_SAVE_NAME];

namespace {

const HbaMfgSave kSave = {gfilebuffer, QV_MAN_SAVE_BUFFER_SIZE, &gcurBufOffset};
bool gSaveOverflow = false;

QV_CONFIG_PAGE_REQ manufacturingRequest(uint32_t ctrlId, uint8_t pageNumber) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    return icp;
}

// The length of a manufacturing page as its header gives it; 0 on failure.
uint32_t pageLength(uint32_t ctrlId, uint8_t pageNumber, uint32_t* status) {
    QV_CONFIG_PAGE_REQ icp = manufacturingRequest(ctrlId, pageNumber);
    *status = GetConfigPageSize(&icp);
    return *status == 0 ? icp.dataLen : 0;
}

// One copy of a manufacturing page (NVRAM or default) into buffer[0..length).
uint32_t readPage(uint32_t ctrlId, uint8_t pageNumber, uint8_t action, uint8_t* buffer, uint32_t length) {
    QV_CONFIG_PAGE_REQ icp = manufacturingRequest(ctrlId, pageNumber);
    icp.pData = QvAllocZeroed(length);
    if (!icp.pData)
        return QV_ERR_MEMORY_ALLOC;
    icp.dataLen = length;
    uint32_t status = GetConfigPage(&icp, action);
    if (status == 0)
        std::memcpy(buffer, icp.pData, length);
    delete[] icp.pData;
    return status;
}

uint32_t writePage(uint32_t ctrlId, uint8_t pageNumber, uint8_t* data, uint32_t length) {
    QV_CONFIG_PAGE_REQ icp = manufacturingRequest(ctrlId, pageNumber);
    icp.pData = data;
    icp.dataLen = length;
    return WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM);
}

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
    QvScope scope("StoreOrRestoreConfigPage");
    if (operation == QV_MAN_PAGE_SAVE) {
        if (gConfigFile == 1)
            return 0;
        if (!SaveManPages(ctrlId)) {
            QvDebugLog("StoreOrRestoreConfigPage : ERROR:  Saving Manufacturing Pages failed!");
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
        QvDebugLog("Restoring Manufacturing Pages failed!");
        return 0;
    }
    // The restored pages take effect with a reset, sent at once.
    uint32_t status = ResetControllerFunc(ctrlId);
    if (status != 0)
        QvDebugLog("StoreOrRestoreConfigPage : reset failed 0x%x", status);
    return restored;
}

uint32_t SaveManPages(uint32_t ctrlId) {
    QvScope scope("SaveManPages");
    gsaveFileName[0] = '\0';
    GenerateSaveFileName(ctrlId);
    gSaveOverflow = false;
    HbaMfgBeginSave(kSave);
    for (uint32_t page = 0; page < gMaxManPage; ++page)
        CompareManPageToSave(ctrlId, static_cast<uint8_t>(page));
    // A save that cannot hold every changed page is refused: a partial copy
    // would restore some pages and silently drop the others.
    if (gSaveOverflow || !HbaMfgEndSave(kSave)) {
        QvDebugLog("SaveManPages : the changed pages do not fit the save buffer");
        gcurBufOffset = 0;
        return 0;
    }
    return 1;
}

uint32_t GenerateSaveFileName(uint32_t ctrlId) {
    QvScope scope("GenerateSaveFileName");
    uint8_t* page = QvAllocZeroed(32);
    bool read = page && GetManufacturingPage5(ctrlId, &page) == 0;
    HbaMfgSaveFileName(read ? page : nullptr, gsaveFileName);
    delete[] page;
    return 1;
}

void CompareManPageToSave(uint32_t ctrlId, uint8_t pageNumber) {
    QvScope scope("CompareManPageToSave");
    uint32_t status = 0;
    uint32_t length = pageLength(ctrlId, pageNumber, &status);
    if (status != 0 || length == 0) {
        QvDebugLog("CompareManPageToSave : Returning without saving the Manpage pageNumber = %d length = %u "
                   "rval = %u",
                   pageNumber, length, status);
        return;
    }
    uint8_t* nvram = QvAllocZeroed(length);
    uint8_t* defaults = QvAllocZeroed(length);
    bool changed =
        nvram && defaults &&
        readPage(ctrlId, pageNumber, MPI2_CONFIG_ACTION_PAGE_READ_NVRAM, nvram, length) == 0 &&
        readPage(ctrlId, pageNumber, MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT, defaults, length) == 0 &&
        !ComparePageData(nvram, defaults, length);
    if (changed && !HbaMfgAppendPage(kSave, pageNumber, nvram, length))
        gSaveOverflow = true;
    delete[] nvram;
    delete[] defaults;
}

uint32_t RestoreManPages(uint32_t ctrlId) {
    QvScope scope("RestoreManPages");
    if (gConfigFile != 1 || gcurBufOffset <= HBA_MFG_TAG || !gConfigImage) {
        QvDebugLog("RestoreManPages: Buffer To Restore Do Not Have Valid Restore File Tag");
        return 0;
    }
    HbaMfgWalkSaved(gConfigImage, gcurBufOffset, CovertDec,
                    [ctrlId](uint8_t pageNumber, const uint8_t* data, uint32_t length) {
                        CheckIfPageExistsAndRestore(ctrlId, data, pageNumber, length);
                    });
    delete[] gConfigImage;
    gConfigImage = nullptr;
    QvDebugLog("RestoreManPages: Manufacturing Pages Update Completed.");
    return 1;
}

uint32_t CheckIfPageExistsAndRestore(uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                                     uint32_t savedLength) {
    QvScope scope("CheckIfPageExistsAndRestore");
    uint32_t status = 0;
    uint32_t current = pageLength(ctrlId, pageNumber, &status);
    if (status != 0 || current < 2) {
        QvDebugLog("CheckIfPageExistsAndRestore : Error for page %2d. Going for next page if any.",
                   pageNumber);
        return 1;
    }
    uint8_t* page = QvAllocZeroed(current);
    if (!page)
        return 1;
    if (readPage(ctrlId, pageNumber, MPI2_CONFIG_ACTION_PAGE_READ_NVRAM, page, current) != 0) {
        QvDebugLog("Manufacturing page %2d Does not exist", pageNumber);
        delete[] page;
        return 1;
    }
    uint32_t length = savedLength < current ? savedLength : current;
    std::memcpy(page, saved, length);
    if (writePage(ctrlId, pageNumber, page, length) == 0)
        QvDebugLog("Manufacturing page %2d Restored", pageNumber);
    else
        QvDebugLog("Manufacturing page %2d Not Restored", pageNumber);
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
        QvDebugLog("CovertDec: Value Overwrapped");
    return result;
}

} // namespace __VEK_PELLIX_IR3__
