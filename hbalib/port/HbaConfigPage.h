// The MPI2 configuration-page access both HBA libraries share: the header
// request, the read with the page length from a header request or from the
// lengths learnt before, the write, the one-page read into a heap buffer, the
// IOC facts request and the full configuration-page access of firmware opcode
// 0x07040000. A library describes how it differs in an HbaPageAccess.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaCtrlTable.h"
#include "hbalib/port/HbaKind.h"
#include "transport/abi/LibCmdRecord.h"

struct HbaConfigPageReq {
    uint8_t* pData; // heap buffer; a read may replace it by a larger one
    uint32_t ctrlId;
    uint32_t dataLen; // in: bytes at pData; out: the page length
    MPI2_CONFIG_REQUEST request;
};

enum : uint32_t {
    HBA_CONFIG_REPLY_SIZE = 256,
    HBA_CONFIG_PAGE_DATA = 31, // page data offset in the opcode 0x07040000 record
};

// How one library reaches its configuration pages; each library implements
// it once.
class HbaPageAccess {
public:
    virtual ~HbaPageAccess() = default;
    virtual const HbaKind& kind() const = 0; // its MPI2 sender
    // The adapter whose page lengths learnt from header requests are kept
    // (HbaCtrlCommon::pageLength, each adapter its own; log page 0 is always
    // asked), null for an adapter not listed; or null for every adapter (the
    // default): the header is asked before every read, as pages of one kind
    // may differ in length (RAID pages with their volumes and members).
    virtual HbaCtrlCommon* learnt(uint32_t /*ctrlId*/) const { return nullptr; }
    // A write asks the page's header first and sends the header it got.
    virtual bool headerBeforeWrite() const = 0;
    // A request refused as an invalid action with log info 0xF0001 answers
    // QV_MPI_IOC_NOT_READY.
    virtual bool notReady() const = 0;
    // The library's wording of IOC status 74.
    virtual const char* taskManagementFailed() const = 0;
    // One debug line; error tells the failures from the progress lines (the
    // entry and exit lines go to the kind's trace sink).
    virtual void log(bool error, const char* text) const = 0;
    // The library writes an exit line after each entry line.
    virtual bool exitLines() const = 0;
};

// The status of a completed request: 0, QV_MPI_IOC_NOT_READY (only with
// notReady) or QV_MPI_STATUS_FLAG | the masked IOCStatus.
uint32_t HbaMpiStatus(uint16_t iocStatus, uint32_t logInfo, bool notReady);
const char* HbaAccessIocStatusText(const HbaPageAccess& access, uint32_t status);

// The page's header into icp->request and its length into icp->dataLen.
uint32_t HbaConfigPageSize(const HbaPageAccess& access, HbaConfigPageReq* icp);
// Reads the page (header, current, default or NVRAM) into icp->pData, which
// is replaced by a larger buffer when the page is longer than icp->dataLen;
// icp->dataLen gets the page length, and keeps the caller's on a failure.
uint32_t HbaGetConfigPage(const HbaPageAccess& access, HbaConfigPageReq* icp, uint8_t action);
uint32_t HbaWriteConfigPage(const HbaPageAccess& access, HbaConfigPageReq* icp, uint8_t action);
// Reads one page into the heap buffer *page of at least minLength bytes (it
// may be replaced by a larger one); *length gets the bytes held, *delivered
// (when given) the page's own length.
uint32_t HbaReadPage(const HbaPageAccess& access, uint32_t ctrlId, uint8_t pageType, uint8_t extPageType,
                     uint8_t pageNumber, uint32_t pageAddress, uint32_t minLength, uint8_t** page,
                     uint32_t* length, uint32_t* delivered = nullptr);
// The same into a fresh buffer the caller frees (null on allocation failure:
// QV_ERR_MEMORY_ALLOC).
uint32_t HbaReadNewPage(const HbaPageAccess& access, uint32_t ctrlId, uint8_t pageType, uint8_t extPageType,
                        uint8_t pageNumber, uint32_t pageAddress, uint32_t minLength, uint8_t** page,
                        uint32_t* length);
uint32_t HbaGetIocFacts(const HbaPageAccess& access, uint32_t ctrlId, void* reply68);
// Opcode 0x07040000 with the full access selected: header, current or NVRAM
// read and NVRAM write of the page the record names, each copy bounded by
// the page, the length the record asks and its data area.
uint32_t HbaConfigPagePassThru(const HbaPageAccess& access, QV_LIB_CMD_PARAM* plcp);
