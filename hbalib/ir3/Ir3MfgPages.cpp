// Manufacturing pages of an integrated-RAID adapter kept across the
// persistent region erase of a firmware downgrade: every page whose NVRAM
// copy differs from its default is saved in the tagged save buffer and
// written back after the download and reset, and the adapter is reset again
// at once (the algorithm is shared with the IT library,
// hbalib/port/HbaMfgPages; this file gives it the IR3 library's page
// access and save state). The save copy stays in this process's memory
// only: no save file is made, so nothing is created in or removed from a
// folder the library does not own.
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

// The IR3 library's page access and what follows a restore.
class Ir3MfgKind final : public HbaMfgKind {
public:
    const HbaPageAccess& pages() const override { return gIr3Pages; }
    // The restored pages take effect with a reset, sent at once.
    void afterRestore(uint32_t ctrlId) const override {
        uint32_t status = ResetControllerFunc(ctrlId);
        if (status != 0)
            Ir3DebugLog("StoreOrRestoreConfigPage : reset failed 0x%x", status);
    }
};

const Ir3MfgKind kKind{};
const HbaMfgState kState = {gfilebuffer,   QV_MAN_SAVE_BUFFER_SIZE, &gcurBufOffset, &gConfigFile,
                            &gConfigImage, gsaveFileName,           &gMaxManPage};

} // namespace

void QvResetManPageSaveState() {
    HbaMfgResetState(kState);
}

uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation) {
    QvScope scope("StoreOrRestoreConfigPage");
    return HbaMfgStoreOrRestore(kState, kKind, ctrlId, operation);
}

uint32_t RestoreManPages(uint32_t ctrlId) {
    QvScope scope("RestoreManPages");
    return HbaMfgRestorePages(kState, kKind, ctrlId);
}

uint32_t CovertDec(const char* text, uint32_t* value) {
    return HbaMfgDecimal(kKind, text, value);
}

} // namespace __VEK_PELLIX_IR3__
