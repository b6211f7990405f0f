#include "hbalib/it/QvConfigPage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"

uint16_t gConfigPageSize[QV_CONFIG_CACHE_ROWS][QV_CONFIG_CACHE_PAGES];

// Image upload belongs to the image area; the version readers call it.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);

namespace {

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

bool cacheSlot(const MPI2_CONFIG_REQUEST& request, uint32_t* row, uint32_t* page) {
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    *row = type == MPI2_CONFIG_PAGETYPE_EXTENDED ? request.ExtPageType : type;
    *page = request.Header.PageNumber;
    return *row < QV_CONFIG_CACHE_ROWS && *page < QV_CONFIG_CACHE_PAGES;
}

bool isExtended(const MPI2_CONFIG_REQUEST& request) {
    return (request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
}

// Sends one configuration request; the reply is left in *reply (256 bytes).
uint32_t sendConfig(QV_CONFIG_PAGE_REQ* icp, uint8_t action, uint8_t* dataIn, uint32_t inSize,
                    const uint8_t* dataOut, uint32_t outSize, MPI2_CONFIG_REPLY* reply) {
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = icp->ctrlId;
    request.pMessageFrame = allocateZeroed(sizeof(MPI2_CONFIG_REQUEST));
    request.pReplyFrame = allocateZeroed(QV_CONFIG_REPLY_SIZE);
    if (inSize)
        request.pDataRead = allocateZeroed(inSize);
    if (outSize)
        request.pDataWrite = allocateZeroed(outSize);
    if (!request.pMessageFrame || !request.pReplyFrame || (inSize && !request.pDataRead) ||
        (outSize && !request.pDataWrite)) {
        QvFreeMpiIoctl(&request);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_CONFIG_REQUEST frame = icp->request;
    frame.Action = action;
    frame.Function = MPI2_FUNCTION_CONFIG;
    frame.VP_ID = 0;
    frame.VF_ID = 0;
    std::memcpy(request.pMessageFrame, &frame, sizeof(frame));
    request.messageFrameSize = sizeof(frame);
    request.replyFrameSize = QV_CONFIG_REPLY_SIZE;
    request.dataReadSize = inSize;
    if (outSize) {
        std::memcpy(request.pDataWrite, dataOut, outSize);
        request.dataWriteSize = outSize;
    }
    uint32_t status = SendMpiIoctl(&request);
    if (status == 0) {
        std::memcpy(reply, request.pReplyFrame, sizeof(*reply));
        if (inSize)
            std::memcpy(dataIn, request.pDataRead, inSize);
    }
    QvFreeMpiIoctl(&request);
    return status;
}

// The length in bytes that a reply's header claims for the page.
uint32_t claimedLength(const MPI2_CONFIG_REPLY& reply) {
    if ((reply.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED)
        return static_cast<uint32_t>(reply.ExtPageLength) * 4u;
    return static_cast<uint32_t>(reply.Header.PageLength) * 4u;
}

} // namespace

uint32_t QvMpiStatus(uint16_t iocStatus, uint32_t logInfo, bool configPage) {
    uint32_t masked = iocStatus & MPI2_IOCSTATUS_MASK;
    if (masked == 0)
        return 0;
    if (configPage && masked == MPI2_IOCSTATUS_CONFIG_INVALID_ACTION &&
        (logInfo & 0xFFFFFu) == QV_MPI_IOC_NOT_READY)
        return QV_MPI_IOC_NOT_READY;
    return QV_MPI_STATUS_FLAG | masked;
}

uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetConfigPageSize");
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(icp, MPI2_CONFIG_ACTION_PAGE_HEADER, nullptr, 0, nullptr, 0, &reply);
    if (status != 0)
        return status;
    status = QvMpiStatus(reply.IOCStatus, reply.IOCLogInfo, true);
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

uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetConfigPage");
    if (action != MPI2_CONFIG_ACTION_PAGE_HEADER && action != MPI2_CONFIG_ACTION_PAGE_READ_CURRENT &&
        action != MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT && action != MPI2_CONFIG_ACTION_PAGE_READ_NVRAM)
        return QV_ERR_INVALID_PARAM;
    uint32_t callerLength = icp->dataLen;
    uint32_t row = 0, page = 0;
    bool cached = cacheSlot(icp->request, &row, &page);
    bool logPage = isExtended(icp->request) && icp->request.ExtPageType == MPI2_CONFIG_EXTPAGETYPE_LOG &&
                   icp->request.Header.PageNumber == 0;
    icp->dataLen = cached ? gQVSystemIT.configPageLength[row][page] : 0;
    if (icp->dataLen != 0 && !logPage) {
        if (isExtended(icp->request))
            icp->request.ExtPageLength = static_cast<uint16_t>(icp->dataLen / 4);
        else
            icp->request.Header.PageLength = static_cast<uint8_t>(icp->dataLen / 4);
    } else {
        uint32_t status = GetConfigPageSize(icp);
        if (status != 0)
            return status;
        if (cached && icp->dataLen <= 0xFFFF)
            gQVSystemIT.configPageLength[row][page] = static_cast<uint16_t>(icp->dataLen);
    }
    if (icp->dataLen == 0) {
        icp->dataLen = callerLength;
        return QV_ERR_INVALID_CONFIG_PAGE;
    }
    uint32_t length = icp->dataLen;
    uint8_t* data = allocateZeroed(length);
    if (!data) {
        icp->dataLen = callerLength;
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(icp, action, data, length, nullptr, 0, &reply);
    if (status == 0)
        status = QvMpiStatus(reply.IOCStatus, reply.IOCLogInfo, true);
    // A page that claims more than the buffer it was read into is refused.
    if (status == 0 && claimedLength(reply) > length) {
        QvDebugLog(QV_DBG_ERROR, "GetConfigPage: page claims %u bytes, %u read", claimedLength(reply),
                   length);
        status = QV_ERR_IOCTL_FAILED;
    }
    if (status == 0 && callerLength < length) {
        uint8_t* larger = allocateZeroed(length);
        if (!larger) {
            icp->dataLen = callerLength;
            status = QV_ERR_MEMORY_ALLOC;
        } else {
            delete[] icp->pData;
            icp->pData = larger;
        }
    }
    if (status == 0)
        std::memcpy(icp->pData, data, length);
    delete[] data;
    return status;
}

uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    QvDebugLog(QV_DBG_ENTRY, "Entering WriteConfigPage");
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(icp, action, nullptr, 0, icp->pData, icp->dataLen, &reply);
    if (status != 0)
        return status;
    uint32_t masked = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
    return masked ? (QV_MPI_STATUS_FLAG | masked) : 0;
}

uint32_t getConfigurationPageSize(uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                                  uint16_t* length) {
    uint8_t row =
        (pageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED ? extPageType : pageType;
    if (row >= QV_CONFIG_CACHE_ROWS || pageNumber >= QV_CONFIG_CACHE_PAGES) {
        *length = 0;
        return QV_ERR_INVALID_PARAM;
    }
    *length = gQVSystemIT.configPageLength[row][pageNumber];
    return 0;
}

// The static page-size table belongs to the IR3 library's page rules; the IT
// library sizes pages by header requests and never reads it.
void setConfigPageSize() {
    QvDebugLog(QV_DBG_ENTRY, "Entering setConfigPageSize");
}

uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length) {
    if (!page || !*page)
        return QV_ERR_NULL_POINTER;
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.pData = *page;
    icp.dataLen = minLength;
    icp.request.Header.PageType = pageType;
    icp.request.Header.PageNumber = pageNumber;
    icp.request.ExtPageType = extPageType;
    icp.request.PageAddress = pageAddress;
    uint32_t status = GetConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_READ_CURRENT);
    *page = icp.pData;
    if (length)
        *length = status == 0 ? (icp.dataLen > minLength ? icp.dataLen : minLength) : 0;
    return status;
}

uint32_t GetIOUnitPage0(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_IO_UNIT, 0, 0, 0, 20, page);
}
uint32_t GetIOUnitPage7(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_IO_UNIT, 0, 7, 0, 40, page);
}
uint32_t GetIOCPage0(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_IOC, 0, 0, 0, 28, page);
}
uint32_t GetManufacturingPage0(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 0, 0, 76, page);
}
uint32_t GetManufacturingPage5(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 5, 0, 32, page);
}
uint32_t GetManufacturingPage7(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, 64, page);
}
uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0, 0, 36,
                      page, length);
}
uint32_t GetSasIOUnitPage1(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 1, 0, 32,
                      page);
}
uint32_t GetSASPhyPage0(uint32_t ctrlId, uint8_t phy, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY, 0, phy, 32,
                      page);
}
uint32_t GetSASPhyPage1(uint32_t ctrlId, uint8_t phy, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_PHY, 1, phy, 28,
                      page);
}
uint32_t GetPcieIOUnitPage0(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT, 0, 0, 36,
                      page);
}
uint32_t GetPcieIOUnitPage1(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_PCIE_IO_UNIT, 1, 0, 32,
                      page);
}

uint32_t SetIOUnitPage1(const uint32_t* ctrlId, uint8_t* page) {
    QvDebugLog(QV_DBG_ENTRY, "Entering SetIOUnitPage1");
    if (!ctrlId || !page)
        return QV_ERR_NULL_POINTER;
    if (page[18] == 0)
        page[18] = 60;
    if (page[19] == 0)
        page[19] = 25;
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = *ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_EXTENDED;
    icp.request.ExtPageType = MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT;
    icp.request.Header.PageNumber = 1;
    uint32_t status = GetConfigPageSize(&icp);
    if (status != 0)
        return status;
    uint8_t attributes = icp.request.Header.PageType & MPI2_CONFIG_PAGEATTR_MASK;
    if (attributes != MPI2_CONFIG_PAGEATTR_CHANGEABLE && attributes != MPI2_CONFIG_PAGEATTR_PERSISTENT)
        return 0;
    std::memcpy(page + 4, &icp.request.ExtPageLength, 2);
    page[6] = MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT;
    icp.pData = page;
    // The caller's image is the 32-byte page read before; never send more of it.
    if (icp.dataLen > 32)
        icp.dataLen = 32;
    return WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT);
}

uint32_t WriteManufacturingPage(uint32_t ctrlId, uint8_t pageNumber, uint16_t length, const uint8_t* image) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    icp.request.Header.PageLength = static_cast<uint8_t>(length / 4);
    icp.dataLen = length;
    icp.pData = const_cast<uint8_t*>(image);
    return WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM);
}

uint32_t ReadManufacturingPage(uint32_t ctrlId, uint8_t pageNumber, uint16_t length, uint8_t action,
                               uint8_t** buffer) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_MANUFACTURING;
    icp.request.Header.PageNumber = pageNumber;
    icp.dataLen = length;
    icp.pData = *buffer;
    uint32_t status = GetConfigPage(&icp, action);
    *buffer = icp.pData;
    return status;
}

uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetIOCFacts");
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pMessageFrame = allocateZeroed(sizeof(MPI2_IOC_FACTS_REQUEST));
    request.pReplyFrame = allocateZeroed(sizeof(MPI2_IOC_FACTS_REPLY));
    if (!request.pMessageFrame || !request.pReplyFrame) {
        QvFreeMpiIoctl(&request);
        return QV_ERR_MEMORY_ALLOC;
    }
    request.pMessageFrame[3] = MPI2_FUNCTION_IOC_FACTS;
    request.messageFrameSize = sizeof(MPI2_IOC_FACTS_REQUEST);
    request.replyFrameSize = sizeof(MPI2_IOC_FACTS_REPLY);
    uint32_t status = SendMpiIoctl(&request);
    if (status == 0)
        std::memcpy(reply68, request.pReplyFrame, sizeof(MPI2_IOC_FACTS_REPLY));
    QvFreeMpiIoctl(&request);
    return status;
}

uint32_t DoIoUnitControlRequestResponse(uint8_t phy, uint32_t ctrlId, uint8_t operation, void* reply20) {
    QvDebugLog(QV_DBG_ENTRY, "Entering DoIoUnitControlRequestResponse");
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pMessageFrame = allocateZeroed(sizeof(MPI2_SAS_IOUNIT_CONTROL_REQUEST));
    request.pReplyFrame = allocateZeroed(sizeof(MPI2_SAS_IOUNIT_CONTROL_REPLY));
    request.pSenseData = allocateZeroed(256);
    if (!request.pMessageFrame || !request.pReplyFrame || !request.pSenseData) {
        QvFreeMpiIoctl(&request);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_SAS_IOUNIT_CONTROL_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Operation = operation;
    frame.Function = MPI2_FUNCTION_SAS_IO_UNIT_CONTROL;
    if (operation == MPI2_SAS_OP_PHY_CLEAR_ERROR_LOG)
        frame.PhyNum = phy;
    std::memcpy(request.pMessageFrame, &frame, sizeof(frame));
    request.messageFrameSize = sizeof(frame);
    request.replyFrameSize = sizeof(MPI2_SAS_IOUNIT_CONTROL_REPLY);
    request.senseDataSize = 256;
    uint32_t status = SendMpiIoctl(&request);
    if (status == 0)
        std::memcpy(reply20, request.pReplyFrame, sizeof(MPI2_SAS_IOUNIT_CONTROL_REPLY));
    QvFreeMpiIoctl(&request);
    return status;
}

uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp) {
    QvDebugLog(QV_DBG_ENTRY, "Entering GetSASConfigPageFunc");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (input->dataTransferLength < 32)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* record = static_cast<uint8_t*>(input->pData);
    if (!record)
        return QV_ERR_NULL_POINTER;
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = plcp->ctrlId;
    icp.request.Header.PageType = record[23];
    icp.request.Header.PageNumber = record[22];
    icp.request.ExtPageType = record[6];
    std::memcpy(&icp.request.PageAddress, record + 24, 4);
    if (GetConfigPageSize(&icp) != 0 || icp.dataLen == 0)
        return QV_ERR_INVALID_CONFIG_PAGE;
    uint32_t pageLength = icp.dataLen;
    icp.pData = allocateZeroed(pageLength);
    if (!icp.pData)
        return QV_ERR_MEMORY_ALLOC;
    bool extended = (record[23] & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
    uint16_t extLength;
    std::memcpy(&extLength, record + 4, 2);
    uint32_t area = input->dataTransferLength - HX_SAS_CONFIG_PAGE_DATA;
    uint32_t wanted = extended ? extLength : record[21];
    if (wanted == 0)
        wanted = area / 4;
    uint32_t limit = wanted * 4u;
    if (limit > pageLength)
        limit = pageLength;
    if (limit > area)
        limit = area;
    uint8_t* dataArea = record + HX_SAS_CONFIG_PAGE_DATA;
    uint32_t status = 0;
    switch (record[0]) {
    case MPI2_CONFIG_ACTION_PAGE_HEADER:
        status = GetConfigPageSize(&icp);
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
        status = GetConfigPage(&icp, record[0]);
        if (status == 0) {
            if (extended)
                std::memcpy(record + 4, &icp.request.ExtPageLength, 2);
            uint32_t count = limit < icp.dataLen ? limit : icp.dataLen;
            std::memcpy(dataArea, icp.pData, count);
        }
        break;
    case MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM:
        icp.dataLen = pageLength;
        GetConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_READ_NVRAM);
        std::memcpy(icp.pData, dataArea, limit);
        icp.dataLen = limit;
        status = WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM);
        break;
    default:
        break;
    }
    delete[] icp.pData;
    return status;
}

uint32_t GetFirmwareVersion(uint32_t ctrlId, char* text) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return 0;
    uint8_t image[256];
    uint32_t status = UploadImage(ctrlId, 1, 0, image, sizeof(image));
    if (status != 0)
        return status;
    if (ctrl->m_iocFactsReply.MsgVersion != 0x0206)
        return 0;
    uint32_t first;
    std::memcpy(&first, image, 4);
    const uint8_t* bytes = image + 84;
    uint8_t next[256];
    if (first != 0xEB000042) {
        uint32_t offset;
        std::memcpy(&offset, image + 44, 4);
        status = UploadImage(ctrlId, 1, offset, next, sizeof(next));
        if (status != 0)
            return status;
        bytes = next + 20;
    }
    PrintToBuffer(text, 16, "%.2d.%.2d.%.2d.%.2d", bytes[3], bytes[2], bytes[1], bytes[0]);
    return 0;
}

uint32_t GetPackageVersion(uint32_t ctrlId, char* text) {
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return 0;
    uint8_t image[256];
    uint32_t status = UploadImage(ctrlId, 1, 0, image, sizeof(image));
    if (status != 0)
        return status;
    uint32_t first;
    std::memcpy(&first, image, 4);
    const uint8_t* bytes = first == 0xEB000042 ? image + 44 : image + 28;
    PrintToBuffer(text, 16, "%.2d.%.2d.%.2d.%.2d", bytes[3], bytes[2], bytes[1], bytes[0]);
    return 0;
}

uint32_t is64BitProcessorCapable(uint32_t ctrlId) {
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return 0;
    uint8_t image[256];
    if (UploadImage(ctrlId, 1, 0, image, sizeof(image)) != 0)
        return 0;
    uint32_t first, offset;
    std::memcpy(&first, image, 4);
    std::memcpy(&offset, image + 44, 4);
    if (first == 0xEB000042 || offset > 0x1000000)
        return 0;
    uint32_t size = offset + 256;
    uint8_t* whole = allocateZeroed(size);
    if (!whole)
        return 0;
    uint32_t result = 0;
    if (UploadImage(ctrlId, 1, 0, whole, size) == 0) {
        uint32_t word;
        std::memcpy(&word, whole + offset + 4, 4);
        uint32_t masked = word & 0xA5155AFFu;
        result = (masked == 0 || masked == 1) ? 1 : 0;
    }
    delete[] whole;
    return result;
}

const char* GetIOCStatusString(uint32_t status) {
    switch (status) {
    case 0:
        return "Success";
    case 1:
        return "Invalid Function";
    case 2:
        return "IOC Busy";
    case 3:
        return "Invalid SGL";
    case 4:
        return "Internal Error";
    case 6:
        return "Insufficient Resources";
    case 7:
        return "Invalid Field";
    case 8:
        return "Invalid State";
    case 9:
        return "Operational State Not Supported";
    case 10:
        return "Insufficient Power";
    case 32:
        return "Invalid Action";
    case 33:
        return "Invalid Type";
    case 34:
        return "Invalid Page";
    case 35:
        return "Invalid Data";
    case 36:
        return "No Defaults";
    case 37:
        return "Can't Commit";
    case 64:
        return "Recovered Error";
    case 66:
        return "Invalid Bus";
    case 67:
        return "Device Not There";
    case 68:
        return "Data Overrun";
    case 69:
        return "Data Underrun";
    case 70:
        return "I/O Data Error";
    case 71:
        return "Protocol Error";
    case 72:
        return "Task Terminated";
    case 73:
        return "Residual Mismatch";
    case 74:
        return "Task Management Failed";
    case 75:
        return "IOC Terminated";
    case 76:
        return "Externally Terminated";
    case 160:
        return "Diagnostic Buffer Released";
    default:
        return "";
    }
}

void PrintToBuffer(char* destination, size_t size, const char* format, ...) {
    if (!destination || size == 0)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(destination, size, format, arguments);
    va_end(arguments);
}

void FormatSasAddress(uint64_t address, char* text) {
    std::snprintf(text, 17, "%.8x%.8x", static_cast<uint32_t>(address >> 32), static_cast<uint32_t>(address));
}

int IsSasAddressEqual(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, 8) == 0 ? 1 : 0;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The newest adapter family: device ids 0x00E0-0x00EF and 0x00A0-0x00AF.
int IsDeviceIdCompatible(uint32_t imageDeviceId, uint32_t ctrlDeviceId, uint8_t codeType) {
    if (codeType == 3)
        return 1;
    auto newest = [](uint32_t id) {
        return (id >= 0x00E0 && id <= 0x00EF) || (id >= 0x00A0 && id <= 0x00AF);
    };
    if (newest(imageDeviceId) && newest(ctrlDeviceId))
        return 1;
    return imageDeviceId == ctrlDeviceId ? 1 : 0;
}
