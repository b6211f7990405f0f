// Manufacturing pages save and restore around a persistent region erase:
// every manufacturing page whose NVRAM copy differs from its default is kept
// in the save buffer, tagged, and written back after the download and reset
// (the algorithm is shared with the IR3 library, hbalib/port/HbaMfgPages;
// this file gives it the IT library's page access, its save state and the
// 20-second wait and reset after a restore). The save copy stays in this
// process's memory only: no save file is made, so nothing is created in or
// removed from a folder the library does not own.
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
char gsaveFileName[HBA_MFG_SAVE_NAME];

namespace {

// The IT library's page access and what follows a restore.
class ItMfgKind final : public HbaMfgKind {
public:
    const HbaPageAccess& pages() const override { return gItPages; }
    // The restored pages take effect with a reset, 20 seconds after the writes.
    void afterRestore(uint32_t ctrlId) const override {
        QVSleep(QV_RESTORE_WAIT_MS);
        uint32_t status = ResetControllerFunc(ctrlId);
        if (status != 0)
            QvDebugLog(QV_DBG_ERROR, "StoreOrRestoreConfigPage : reset failed 0x%x", status);
    }
};

const ItMfgKind kKind{};
const HbaMfgState kState = {gfilebuffer,   QV_MAN_SAVE_BUFFER_SIZE, &gcurBufOffset, &gConfigFile,
                            &gConfigImage, gsaveFileName,           &gMaxManPage};

} // namespace

void QvResetManPageSaveState() {
    HbaMfgResetState(kState);
}

uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation) {
    QvTrace trace("StoreOrRestoreConfigPage");
    return HbaMfgStoreOrRestore(kState, kKind, ctrlId, operation);
}

uint32_t SaveManPages(uint32_t ctrlId) {
    QvTrace trace("SaveManPages");
    return HbaMfgSavePages(kState, kKind, ctrlId);
}

uint32_t GenerateSaveFileName(uint32_t ctrlId) {
    QvTrace trace("GenerateSaveFileName");
    HbaMfgMakeName(kState, kKind, ctrlId);
    return 1;
}

void CompareManPageToSave(uint32_t ctrlId, uint8_t pageNumber) {
    QvTrace trace("CompareManPageToSave");
    bool overflow = false;
    HbaMfgComparePage(kState, kKind, ctrlId, pageNumber, &overflow);
}

uint32_t RestoreManPages(uint32_t ctrlId) {
    QvTrace trace("RestoreManPages");
    return HbaMfgRestorePages(kState, kKind, ctrlId);
}

uint32_t CheckIfPageExistsAndRestore(uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                                     uint32_t savedLength) {
    QvTrace trace("CheckIfPageExistsAndRestore");
    return HbaMfgRestorePage(kKind, ctrlId, saved, pageNumber, savedLength);
}

uint32_t ComparePageData(const uint8_t* a, const uint8_t* b, uint32_t length) {
    return HbaMfgSameData(a, b, length);
}

uint32_t CovertDec(const char* text, uint32_t* value) {
    return HbaMfgDecimal(kKind, text, value);
}
