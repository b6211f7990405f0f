#include "hbalib/port/HbaConfigPage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaScope.h"
#include "hbalib/port/HbaStatus.h"

namespace {

void logLine(const HbaPageAccess& access, bool error, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

void logLine(const HbaPageAccess& access, bool error, const char* format, ...) {
    if (!HbaWriting(access.kind()))
        return;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    access.log(error, text);
}

// The entry line, and the exit line where the library writes one.
class Scope : public HbaScope {
public:
    Scope(const HbaPageAccess& access, const char* name)
        : HbaScope(access.kind(), name,
                   access.exitLines() ? HbaScopeLines::EntryAndExit : HbaScopeLines::EntryOnly) {}
};

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

void freeRequest(HbaMpiRequest* request) {
    delete[] request->pDataWrite;
    delete[] request->pMessageFrame;
    delete[] request->pReplyFrame;
    delete[] request->pDataRead;
    delete[] request->pSenseData;
    std::memset(request, 0, sizeof(*request));
}

bool isExtended(uint8_t pageType) {
    return (pageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
}

// The row and column of a page kind in the learnt lengths.
bool lengthSlot(const MPI2_CONFIG_REQUEST& request, uint32_t* row, uint32_t* page) {
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    *row = type == MPI2_CONFIG_PAGETYPE_EXTENDED ? request.ExtPageType : type;
    *page = request.Header.PageNumber;
    return *row < HBA_PAGE_LENGTH_ROWS && *page < HBA_PAGE_LENGTH_PAGES;
}

// Sends one configuration request; the reply is left in *reply.
uint32_t sendConfig(const HbaPageAccess& access, HbaConfigPageReq* icp, uint8_t action, uint8_t* dataIn,
                    uint32_t inSize, const uint8_t* dataOut, uint32_t outSize, MPI2_CONFIG_REPLY* reply) {
    HbaMpiRequest request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = icp->ctrlId;
    request.pMessageFrame = allocateZeroed(sizeof(MPI2_CONFIG_REQUEST));
    request.pReplyFrame = allocateZeroed(HBA_CONFIG_REPLY_SIZE);
    if (inSize)
        request.pDataRead = allocateZeroed(inSize);
    if (outSize)
        request.pDataWrite = allocateZeroed(outSize);
    if (!request.pMessageFrame || !request.pReplyFrame || (inSize && !request.pDataRead) ||
        (outSize && !request.pDataWrite)) {
        freeRequest(&request);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_CONFIG_REQUEST frame = icp->request;
    frame.Action = action;
    frame.Function = MPI2_FUNCTION_CONFIG;
    frame.VP_ID = 0;
    frame.VF_ID = 0;
    std::memcpy(request.pMessageFrame, &frame, sizeof(frame));
    request.messageFrameSize = sizeof(frame);
    request.replyFrameSize = HBA_CONFIG_REPLY_SIZE;
    request.dataReadSize = inSize;
    if (outSize) {
        std::memcpy(request.pDataWrite, dataOut, outSize);
        request.dataWriteSize = outSize;
    }
    uint32_t status = access.kind().sendMpi(&request);
    if (status == 0) {
        std::memcpy(reply, request.pReplyFrame, sizeof(*reply));
        if (inSize)
            std::memcpy(dataIn, request.pDataRead, inSize);
    }
    freeRequest(&request);
    return status;
}

// The length in bytes that a reply's header claims for the page.
uint32_t claimedLength(const MPI2_CONFIG_REPLY& reply) {
    if (isExtended(reply.Header.PageType))
        return static_cast<uint32_t>(reply.ExtPageLength) * 4u;
    return static_cast<uint32_t>(reply.Header.PageLength) * 4u;
}

// The page length into icp: the one learnt before where the library keeps
// them (never for log page 0, whose length changes with its entries), else
// from a header request.
uint32_t pageLength(const HbaPageAccess& access, HbaConfigPageReq* icp) {
    uint32_t row = 0, page = 0;
    HbaCtrlCommon* adapter = access.learnt(icp->ctrlId);
    bool slot = adapter && lengthSlot(icp->request, &row, &page);
    bool logPage = isExtended(icp->request.Header.PageType) &&
                   icp->request.ExtPageType == MPI2_CONFIG_EXTPAGETYPE_LOG &&
                   icp->request.Header.PageNumber == 0;
    icp->dataLen = slot ? adapter->pageLength[row][page] : 0;
    if (icp->dataLen != 0 && !logPage) {
        if (isExtended(icp->request.Header.PageType))
            icp->request.ExtPageLength = static_cast<uint16_t>(icp->dataLen / 4);
        else
            icp->request.Header.PageLength = static_cast<uint8_t>(icp->dataLen / 4);
        return 0;
    }
    uint32_t status = HbaConfigPageSize(access, icp);
    if (status == 0 && slot && icp->dataLen <= 0xFFFF)
        adapter->pageLength[row][page] = static_cast<uint16_t>(icp->dataLen);
    return status;
}

} // namespace

uint32_t HbaMpiStatus(uint16_t iocStatus, uint32_t logInfo, bool notReady) {
    uint32_t masked = iocStatus & MPI2_IOCSTATUS_MASK;
    if (masked == 0)
        return 0;
    if (notReady && masked == MPI2_IOCSTATUS_CONFIG_INVALID_ACTION &&
        (logInfo & 0xFFFFFu) == QV_MPI_IOC_NOT_READY)
        return QV_MPI_IOC_NOT_READY;
    return QV_MPI_STATUS_FLAG | masked;
}

const char* HbaAccessIocStatusText(const HbaPageAccess& access, uint32_t status) {
    return HbaIocStatusText(status, access.taskManagementFailed());
}

uint32_t HbaConfigPageSize(const HbaPageAccess& access, HbaConfigPageReq* icp) {
    Scope scope(access, "GetConfigPageSize");
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(access, icp, MPI2_CONFIG_ACTION_PAGE_HEADER, nullptr, 0, nullptr, 0, &reply);
    if (status != 0)
        return status;
    status = HbaMpiStatus(reply.IOCStatus, reply.IOCLogInfo, access.notReady());
    if (status != 0)
        return status;
    icp->request.Header = reply.Header;
    if ((reply.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) < MPI2_CONFIG_PAGETYPE_EXTENDED) {
        icp->dataLen = static_cast<uint32_t>(reply.Header.PageLength) * 4u;
    } else {
        icp->dataLen = static_cast<uint32_t>(reply.ExtPageLength) * 4u;
        icp->request.ExtPageLength = reply.ExtPageLength;
    }
    return 0;
}

uint32_t HbaGetConfigPage(const HbaPageAccess& access, HbaConfigPageReq* icp, uint8_t action) {
    Scope scope(access, "GetConfigPage");
    if (action != MPI2_CONFIG_ACTION_PAGE_HEADER && action != MPI2_CONFIG_ACTION_PAGE_READ_CURRENT &&
        action != MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT && action != MPI2_CONFIG_ACTION_PAGE_READ_NVRAM)
        return QV_ERR_INVALID_PARAM;
    uint32_t callerLength = icp->dataLen;
    uint32_t status = pageLength(access, icp);
    if (status == 0 && icp->dataLen == 0)
        status = QV_ERR_INVALID_CONFIG_PAGE;
    if (status != 0) {
        icp->dataLen = callerLength;
        return status;
    }
    if (action == MPI2_CONFIG_ACTION_PAGE_HEADER)
        return 0;
    uint32_t length = icp->dataLen;
    uint8_t* data = allocateZeroed(length);
    if (!data) {
        icp->dataLen = callerLength;
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    status = sendConfig(access, icp, action, data, length, nullptr, 0, &reply);
    if (status == 0)
        status = HbaMpiStatus(reply.IOCStatus, reply.IOCLogInfo, access.notReady());
    // A page that claims more than the buffer it was read into is refused.
    if (status == 0 && claimedLength(reply) > length) {
        logLine(access, true, "GetConfigPage: page claims %u bytes, %u read", claimedLength(reply), length);
        status = QV_ERR_IOCTL_FAILED;
    }
    if (status == 0 && callerLength < length) {
        uint8_t* larger = allocateZeroed(length);
        if (!larger) {
            status = QV_ERR_MEMORY_ALLOC;
        } else {
            delete[] icp->pData;
            icp->pData = larger;
        }
    }
    if (status == 0)
        std::memcpy(icp->pData, data, length);
    else
        icp->dataLen = callerLength;
    delete[] data;
    return status;
}

uint32_t HbaWriteConfigPage(const HbaPageAccess& access, HbaConfigPageReq* icp, uint8_t action) {
    Scope scope(access, "WriteConfigPage");
    if (access.headerBeforeWrite()) {
        HbaConfigPageReq sized = *icp;
        uint32_t status = HbaConfigPageSize(access, &sized);
        if (status != 0)
            return status;
        icp->request.Header = sized.request.Header;
        icp->request.ExtPageLength = sized.request.ExtPageLength;
    }
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(access, icp, action, nullptr, 0, icp->pData, icp->dataLen, &reply);
    return status != 0 ? status : HbaMpiStatus(reply.IOCStatus, 0, false);
}

uint32_t HbaReadPage(const HbaPageAccess& access, uint32_t ctrlId, uint8_t pageType, uint8_t extPageType,
                     uint8_t pageNumber, uint32_t pageAddress, uint32_t minLength, uint8_t** page,
                     uint32_t* length, uint32_t* delivered) {
    if (!page || !*page)
        return QV_ERR_NULL_POINTER;
    HbaConfigPageReq icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.pData = *page;
    icp.dataLen = minLength;
    icp.request.Header.PageType = pageType;
    icp.request.Header.PageNumber = pageNumber;
    icp.request.ExtPageType = extPageType;
    icp.request.PageAddress = pageAddress;
    uint32_t status = HbaGetConfigPage(access, &icp, MPI2_CONFIG_ACTION_PAGE_READ_CURRENT);
    *page = icp.pData;
    if (length)
        *length = status == 0 ? (icp.dataLen > minLength ? icp.dataLen : minLength) : 0;
    if (delivered)
        *delivered = status == 0 ? icp.dataLen : 0;
    return status;
}

uint32_t HbaReadNewPage(const HbaPageAccess& access, uint32_t ctrlId, uint8_t pageType, uint8_t extPageType,
                        uint8_t pageNumber, uint32_t pageAddress, uint32_t minLength, uint8_t** page,
                        uint32_t* length) {
    *page = allocateZeroed(minLength);
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    return HbaReadPage(access, ctrlId, pageType, extPageType, pageNumber, pageAddress, minLength, page,
                       length);
}

uint32_t HbaGetIocFacts(const HbaPageAccess& access, uint32_t ctrlId, void* reply68) {
    Scope scope(access, "GetIOCFacts");
    HbaMpiRequest request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pMessageFrame = allocateZeroed(sizeof(MPI2_IOC_FACTS_REQUEST));
    request.pReplyFrame = allocateZeroed(sizeof(MPI2_IOC_FACTS_REPLY));
    if (!request.pMessageFrame || !request.pReplyFrame) {
        freeRequest(&request);
        return QV_ERR_MEMORY_ALLOC;
    }
    request.pMessageFrame[3] = MPI2_FUNCTION_IOC_FACTS;
    request.messageFrameSize = sizeof(MPI2_IOC_FACTS_REQUEST);
    request.replyFrameSize = sizeof(MPI2_IOC_FACTS_REPLY);
    uint32_t status = access.kind().sendMpi(&request);
    if (status == 0)
        std::memcpy(reply68, request.pReplyFrame, sizeof(MPI2_IOC_FACTS_REPLY));
    freeRequest(&request);
    return status;
}

uint32_t HbaConfigPagePassThru(const HbaPageAccess& access, QV_LIB_CMD_PARAM* plcp) {
    Scope scope(access, "GetSASConfigPageFunc");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (input->dataTransferLength < 32)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* record = static_cast<uint8_t*>(input->pData);
    if (!record)
        return QV_ERR_NULL_POINTER;
    HbaConfigPageReq icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = plcp->ctrlId;
    icp.request.Header.PageType = record[23];
    icp.request.Header.PageNumber = record[22];
    icp.request.ExtPageType = record[6];
    ByteReader fields(record, input->dataTransferLength);
    icp.request.PageAddress = fields.u32(24);
    if (HbaConfigPageSize(access, &icp) != 0 || icp.dataLen == 0)
        return QV_ERR_INVALID_CONFIG_PAGE;
    const uint32_t pageLength = icp.dataLen;
    icp.pData = allocateZeroed(pageLength);
    if (!icp.pData)
        return QV_ERR_MEMORY_ALLOC;
    const bool extended = isExtended(record[23]);
    uint16_t extLength = fields.u16(4);
    const uint32_t area = input->dataTransferLength - HBA_CONFIG_PAGE_DATA;
    uint32_t wanted = extended ? extLength : record[21];
    if (wanted == 0)
        wanted = area / 4;
    uint32_t limit = wanted * 4u;
    if (limit > pageLength)
        limit = pageLength;
    if (limit > area)
        limit = area;
    uint8_t* dataArea = record + HBA_CONFIG_PAGE_DATA;
    uint32_t status = 0;
    switch (record[0]) {
    case MPI2_CONFIG_ACTION_PAGE_HEADER:
        status = HbaConfigPageSize(access, &icp);
        if (status == 0) {
            if (extended)
                std::memcpy(record + 4, &icp.request.ExtPageLength, 2);
            uint8_t head[8];
            std::memcpy(head, &icp.request.Header, 4);
            std::memcpy(head + 4, &icp.request.PageAddress, 4);
            std::memset(dataArea, 0, limit);
            std::memcpy(dataArea, head, limit < 8 ? limit : 8);
        }
        break;
    case MPI2_CONFIG_ACTION_PAGE_READ_CURRENT:
    case MPI2_CONFIG_ACTION_PAGE_READ_NVRAM:
        icp.dataLen = pageLength;
        status = HbaGetConfigPage(access, &icp, record[0]);
        if (status == 0) {
            if (extended)
                std::memcpy(record + 4, &icp.request.ExtPageLength, 2);
            std::memcpy(dataArea, icp.pData, limit < icp.dataLen ? limit : icp.dataLen);
        }
        break;
    case MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM:
        // The NVRAM read sets the request's header for the write.
        icp.dataLen = pageLength;
        HbaGetConfigPage(access, &icp, MPI2_CONFIG_ACTION_PAGE_READ_NVRAM);
        std::memcpy(icp.pData, dataArea, limit);
        icp.dataLen = limit;
        status = HbaWriteConfigPage(access, &icp, MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM);
        break;
    default:
        break;
    }
    delete[] icp.pData;
    return status;
}
