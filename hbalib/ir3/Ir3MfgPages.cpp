// Manufacturing pages of an integrated-RAID adapter kept across the
// persistent region erase of a firmware downgrade: every page whose NVRAM
// copy differs from its default is saved in the tagged save buffer and
// written back after the download and reset, and the adapter is reset again
// at once (the algorithm is shared with the IT library,
// hbalib/port/HbaMfgPages; this file gives it the IR3 library's page
// requests and save state). The save copy stays in this process's memory
// only: no save file is made, so nothing is created in or removed from a
// folder the library does not own.
#include <cstring>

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

QV_CONFIG_PAGE_REQ manufacturingRequest(uint32_t ctrlId, uint8_t pageNumber) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    return icp;
}

uint32_t pageLength(uint32_t ctrlId, uint8_t pageNumber, uint32_t* length) {
    QV_CONFIG_PAGE_REQ icp = manufacturingRequest(ctrlId, pageNumber);
    uint32_t status = GetConfigPageSize(&icp);
    *length = status == 0 ? icp.dataLen : 0;
    return status;
}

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

// The reader may replace its buffer by a larger one: it reads into its own.
uint32_t readPage5(uint32_t ctrlId, uint8_t* page) {
    uint8_t* read = QvAllocZeroed(32);
    if (!read)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetManufacturingPage5(ctrlId, &read);
    if (status == 0)
        std::memcpy(page, read, 32);
    delete[] read;
    return status;
}

// The restored pages take effect with a reset, sent at once.
void afterRestore(uint32_t ctrlId) {
    uint32_t status = ResetControllerFunc(ctrlId);
    if (status != 0)
        QvDebugLog("StoreOrRestoreConfigPage : reset failed 0x%x", status);
}

void log(bool, const char* text) {
    QvDebugLog("%s", text);
}

const HbaMfgCalls kCalls = {pageLength, readPage, writePage, readPage5, afterRestore, log};
const HbaMfgState kState = {gfilebuffer,   QV_MAN_SAVE_BUFFER_SIZE, &gcurBufOffset, &gConfigFile,
                            &gConfigImage, gsaveFileName,           &gMaxManPage};

} // namespace

void QvResetManPageSaveState() {
    HbaMfgResetState(kState);
}

uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation) {
    QvScope scope("StoreOrRestoreConfigPage");
    return HbaMfgStoreOrRestore(kState, kCalls, ctrlId, operation);
}

uint32_t RestoreManPages(uint32_t ctrlId) {
    QvScope scope("RestoreManPages");
    return HbaMfgRestorePages(kState, kCalls, ctrlId);
}

uint32_t CovertDec(const char* text, uint32_t* value) {
    return HbaMfgDecimal(kCalls, text, value);
}

} // namespace __VEK_PELLIX_IR3__
