#include "hbalib/ir3/Ir3ConfigPage.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t gConfigPageSize[QV_PAGE_SIZE_ROWS][QV_PAGE_SIZE_PAGES];

// Image upload belongs to the image area.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);

namespace {

uint32_t sendConfig(QV_CONFIG_PAGE_REQ* icp, uint8_t action, uint8_t* dataIn, uint32_t inSize,
                    const uint8_t* dataOut, uint32_t outSize, MPI2_CONFIG_REPLY* reply) {
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = icp->ctrlId;
    request.pMessageFrame = QvAllocZeroed(sizeof(MPI2_CONFIG_REQUEST));
    request.pReplyFrame = QvAllocZeroed(QV_CONFIG_REPLY_SIZE);
    if (inSize)
        request.pDataRead = QvAllocZeroed(inSize);
    if (outSize)
        request.pDataWrite = QvAllocZeroed(outSize);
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

uint32_t claimedLength(const MPI2_CONFIG_REPLY& reply) {
    if ((reply.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED)
        return static_cast<uint32_t>(reply.ExtPageLength) * 4u;
    return static_cast<uint32_t>(reply.Header.PageLength) * 4u;
}

void setRow(uint32_t row, std::initializer_list<uint32_t> sizes) {
    uint32_t page = 0;
    for (uint32_t size : sizes)
        gConfigPageSize[row][page++] = size;
}

} // namespace

uint32_t QvMpiStatus(uint16_t iocStatus) {
    uint32_t masked = iocStatus & MPI2_IOCSTATUS_MASK;
    return masked ? (QV_MPI_STATUS_FLAG | masked) : 0u;
}

void setConfigPageSize() {
    QvScope scope("setConfigPageSize");
    std::memset(gConfigPageSize, 0, sizeof(gConfigPageSize));
    setRow(0x00, {20, 8, 0, 10, 0, 48, 28, 40, 40, 32, 20, 48});
    setRow(0x01, {28, 24, 0, 0, 0, 0, 60, 32, 24});
    setRow(0x02, {0, 32, 112, 96, 24});
    setRow(0x08, {44, 64});
    setRow(0x09, {76, 260, 12, 12, 108, 32, 8, 64});
    for (uint32_t page = 8; page < QV_PAGE_SIZE_PAGES; ++page)
        gConfigPageSize[0x09][page] = 8;
    setRow(0x0A, {120, 36});
    setRow(0x10, {36, 32, 0, 0, 48, 28, 28, 32, 20});
    setRow(0x11, {60, 44});
    setRow(0x12, {56, 48});
    setRow(0x13, {32, 28, 24, 32, 40});
    setRow(0x14, {68});
    setRow(0x15, {40});
    setRow(0x16, {56});
    setRow(0x17, {28});
    setRow(0x18, {36});
    setRow(0x19, {156, 156});
    for (uint32_t page = 0; page < QV_PAGE_SIZE_PAGES; ++page)
        gConfigPageSize[0x1A][page] = 12;
}

uint32_t getConfigurationPageSize(uint8_t pageType, uint8_t pageNumber) {
    if (pageType >= QV_PAGE_SIZE_ROWS || pageNumber >= QV_PAGE_SIZE_PAGES)
        return 0;
    return gConfigPageSize[pageType][pageNumber];
}

uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp) {
    QvScope scope("GetConfigPageSize");
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    uint32_t status = sendConfig(icp, MPI2_CONFIG_ACTION_PAGE_HEADER, nullptr, 0, nullptr, 0, &reply);
    if (status != 0)
        return status;
    status = QvMpiStatus(reply.IOCStatus);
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

// The page length comes from a header request for this very page: RAID pages
// of one kind differ in length with their volumes and members.
uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    QvScope scope("GetConfigPage");
    if (action != MPI2_CONFIG_ACTION_PAGE_HEADER && action != MPI2_CONFIG_ACTION_PAGE_READ_CURRENT &&
        action != MPI2_CONFIG_ACTION_PAGE_READ_DEFAULT && action != MPI2_CONFIG_ACTION_PAGE_READ_NVRAM)
        return QV_ERR_INVALID_PARAM;
    uint32_t callerLength = icp->dataLen;
    uint32_t status = GetConfigPageSize(icp);
    if (status != 0) {
        icp->dataLen = callerLength;
        return status;
    }
    if (icp->dataLen == 0) {
        icp->dataLen = callerLength;
        return QV_ERR_INVALID_CONFIG_PAGE;
    }
    if (action == MPI2_CONFIG_ACTION_PAGE_HEADER)
        return 0;
    uint32_t length = icp->dataLen;
    uint8_t* data = QvAllocZeroed(length);
    if (!data) {
        icp->dataLen = callerLength;
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    status = sendConfig(icp, action, data, length, nullptr, 0, &reply);
    if (status == 0)
        status = QvMpiStatus(reply.IOCStatus);
    // A page that claims more than the buffer it was read into is refused.
    if (status == 0 && claimedLength(reply) > length) {
        QvDebugLog("GetConfigPage: page claims %u bytes, %u read", claimedLength(reply), length);
        status = QV_ERR_IOCTL_FAILED;
    }
    if (status == 0 && callerLength < length) {
        uint8_t* larger = QvAllocZeroed(length);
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

uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    QvScope scope("WriteConfigPage");
    QV_CONFIG_PAGE_REQ sized = *icp;
    uint32_t status = GetConfigPageSize(&sized);
    if (status != 0)
        return status;
    icp->request.Header = sized.request.Header;
    icp->request.ExtPageLength = sized.request.ExtPageLength;
    MPI2_CONFIG_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    status = sendConfig(icp, action, nullptr, 0, icp->pData, icp->dataLen, &reply);
    return status != 0 ? status : QvMpiStatus(reply.IOCStatus);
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

uint32_t QvReadNewPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                       uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length) {
    *page = QvAllocZeroed(minLength);
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    return QvReadPage(ctrlId, pageType, extPageType, pageNumber, pageAddress, minLength, page, length);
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
uint32_t GetManufacturingPage4(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 4, 0, MPI2_MFG4_SIZE, page);
}
uint32_t GetManufacturingPage5(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 5, 0, 32, page);
}
uint32_t GetManufacturingPage7(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 7, 0, 64, page);
}
uint32_t GetManufacturingPage10(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 10, 0, MPI2_MFG10_SIZE, page);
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
uint32_t GetVolumePage0(uint32_t ctrlId, uint32_t pageAddress, uint8_t** page, uint32_t* length) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, pageAddress, MPI2_RAIDVOL0_SIZE, page,
                      length);
}
uint32_t GetPhysDiskPage0(uint32_t ctrlId, uint8_t physDiskNum, uint8_t** page) {
    // Form 1: by physical disk number.
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 0, 0x10000000u | physDiskNum,
                      MPI2_RAIDPD0_SIZE, page);
}
uint32_t GetPhysDiskPage1(uint32_t ctrlId, uint8_t physDiskNum, uint8_t** page, uint32_t* length) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 1, 0x10000000u | physDiskNum,
                      MPI2_RAIDPD1_SIZE, page, length);
}

uint32_t GetIOCPage6(uint32_t ctrlId, uint8_t** page) {
    QvScope scope("GetIOCPage6");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    if (!HasIocCapabilityBit12(&ctrl->m_iocFactsReply))
        return QV_ERR_INVALID_CONFIG_PAGE;
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_IOC, 0, 6, 0, MPI2_IOC6_SIZE, page);
}

uint32_t HasIocCapabilityBit12(const MPI2_IOC_FACTS_REPLY* facts) {
    if (facts->MsgVersion > 0x0105 || (facts->MsgVersion == 0x0105 && facts->HeaderVersion > 0x0CFF))
        return (facts->IOCCapabilities >> 12) & 1u;
    return 0;
}

uint32_t LowestSetBitIndex(uint32_t mask) {
    if (mask == 0)
        return 7;
    uint32_t index = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++index;
    }
    return index;
}

uint32_t QvBlockSize512(uint32_t) {
    return 512;
}

uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68) {
    QvScope scope("GetIOCFacts");
    QV_MPI_IOCTL request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pMessageFrame = QvAllocZeroed(sizeof(MPI2_IOC_FACTS_REQUEST));
    request.pReplyFrame = QvAllocZeroed(sizeof(MPI2_IOC_FACTS_REPLY));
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

uint32_t RaidActionRequest(QV_RAID_ACTION_REQ* request) {
    QvScope scope("RaidActionRequest");
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = request->ctrlId;
    io.pMessageFrame = QvAllocZeroed(sizeof(MPI2_RAID_ACTION_REQUEST));
    io.pReplyFrame = QvAllocZeroed(QV_CONFIG_REPLY_SIZE);
    if (!io.pMessageFrame || !io.pReplyFrame) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    MPI2_RAID_ACTION_REQUEST frame;
    std::memcpy(&frame, request->frame, sizeof(frame));
    frame.Function = MPI2_FUNCTION_RAID_ACTION;
    frame.VP_ID = 0;
    frame.VF_ID = 0;
    std::memcpy(io.pMessageFrame, &frame, sizeof(frame));
    io.messageFrameSize = sizeof(frame);
    io.replyFrameSize = QV_CONFIG_REPLY_SIZE;
    if (request->dataSize && request->direction == 0) {
        io.pDataRead = QvAllocZeroed(request->dataSize);
        io.dataReadSize = request->dataSize;
    } else if (request->dataSize && request->direction == 1) {
        io.pDataWrite = QvAllocZeroed(request->dataSize);
        if (io.pDataWrite && request->pData)
            std::memcpy(io.pDataWrite, request->pData, request->dataSize);
        io.dataWriteSize = request->dataSize;
    }
    if ((io.dataReadSize && !io.pDataRead) || (io.dataWriteSize && !io.pDataWrite)) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t status = SendMpiIoctl(&io);
    if (status == 0) {
        std::memcpy(request->reply, io.pReplyFrame, sizeof(request->reply));
        status = QvMpiStatus(QvGet16(io.pReplyFrame + 14));
    }
    QvFreeMpiIoctl(&io);
    return status;
}

uint32_t GetRaidConfigPage(uint32_t ctrlId, uint32_t pageAddress, uint8_t** page, uint32_t* length) {
    QvScope scope("GetRaidConfigPage");
    if (!page || !*page)
        return QV_ERR_NULL_POINTER;
    std::memset(*page, 0, MPI2_RAIDCONFIG0_SIZE);
    if (length)
        *length = MPI2_RAIDCONFIG0_SIZE;
    if (IsCtrlIT(ctrlId))
        return QV_ERR_INVALID_CONFIG_PAGE;
    uint32_t status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG,
                                 0, pageAddress, MPI2_RAIDCONFIG0_SIZE, page, length);
    if ((status & ~QV_MPI_STATUS_FLAG) == MPI2_IOCSTATUS_CONFIG_INVALID_PAGE) {
        if (length)
            *length = MPI2_RAIDCONFIG0_SIZE;
        std::memset(*page, 0, MPI2_RAIDCONFIG0_SIZE);
        return 0;
    }
    return status;
}

uint32_t GetNumberOfForeignVolumes(uint32_t ctrlId, uint32_t* count) {
    QvScope scope("GetNumberOfForeignVolumes");
    *count = 0;
    uint8_t configNumber = 0xFF;
    // Each configuration number is visited once: a page that names a number
    // seen before ends the walk.
    bool seen[256] = {};
    for (;;) {
        uint8_t* page = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
        if (!page)
            return QV_ERR_MEMORY_ALLOC;
        uint32_t status = GetRaidConfigPage(ctrlId, configNumber, &page);
        if (status != 0 || page[MPI2_RAIDCONFIG0_NUM_ELEMENTS] == 0) {
            delete[] page;
            return status;
        }
        if (page[MPI2_RAIDCONFIG0_FLAGS] & 1)
            *count += page[MPI2_RAIDCONFIG0_NUM_VOLUMES];
        configNumber = page[MPI2_RAIDCONFIG0_CONFIG_NUM];
        delete[] page;
        if (seen[configNumber])
            return 0;
        seen[configNumber] = true;
    }
}

uint32_t GetNumberOfNativeVolumes(uint32_t ctrlId, uint32_t* count) {
    QvScope scope("GetNumberOfNativeVolumes");
    *count = 0;
    if (IsCtrlIT(ctrlId))
        return 0;
    uint8_t* page = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &page);
    if (status == 0)
        *count = page[MPI2_RAIDCONFIG0_NUM_VOLUMES];
    delete[] page;
    return status;
}

namespace {
uint32_t volumeRaidFunction(QV_LIB_CMD_PARAM* plcp, uint8_t action) {
    uint16_t handle = 0;
    uint32_t status = mapBusTargetToDevHandle(plcp->ctrlId, 0, plcp->targetId, &handle, QV_MAP_VOLUME);
    if (status != 0)
        return status;
    QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = plcp->ctrlId;
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Action = action;
    frame.VolDevHandle = handle;
    frame.ActionDataWord = 2;
    std::memcpy(request.frame, &frame, sizeof(frame));
    return RaidActionRequest(&request);
}
} // namespace

uint32_t StartVolumeRaidFunction(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StartVolumeRaidFunction");
    return volumeRaidFunction(plcp, MPI2_RAID_ACTION_START_RAID_FUNCTION);
}

uint32_t StopVolumeRaidFunction(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StopVolumeRaidFunction");
    return volumeRaidFunction(plcp, MPI2_RAID_ACTION_STOP_RAID_FUNCTION);
}

// The full configuration-page access of opcode 0x07040000 (the record's
// first cmdParam byte 1): header, current or NVRAM read and NVRAM write, each
// copy bounded by the page, the length the record asks and its data area.
uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetSASConfigPageFunc");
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
    const uint32_t pageLength = icp.dataLen;
    icp.pData = new (std::nothrow) uint8_t[pageLength]();
    if (!icp.pData)
        return QV_ERR_MEMORY_ALLOC;
    const bool extended = (record[23] & MPI2_CONFIG_PAGETYPE_MASK) == MPI2_CONFIG_PAGETYPE_EXTENDED;
    uint16_t extLength;
    std::memcpy(&extLength, record + 4, 2);
    const uint32_t area = input->dataTransferLength - HX_SAS_CONFIG_PAGE_DATA;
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
            std::memcpy(dataArea, icp.pData, limit < icp.dataLen ? limit : icp.dataLen);
        }
        break;
    case MPI2_CONFIG_ACTION_PAGE_WRITE_NVRAM:
        icp.dataLen = pageLength;
        GetConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_READ_NVRAM); // loads the header only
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

uint32_t GetConfigPageBySizeTable(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetConfigPageBySizeTable");
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (!input)
        return QV_ERR_NULL_POINTER;
    if (input->dataTransferLength <= HX_SAS_CONFIG_PAGE_DATA)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* record = static_cast<uint8_t*>(input->pData);
    if (!record)
        return QV_ERR_INVALID_PARAM;
    uint8_t pageType = record[23] & MPI2_CONFIG_PAGETYPE_MASK;
    uint8_t row = pageType == MPI2_CONFIG_PAGETYPE_EXTENDED ? record[6] : pageType;
    uint32_t size = getConfigurationPageSize(row, record[22]);
    if (size == 0)
        return QV_ERR_INVALID_CONFIG_PAGE;
    if (size > input->dataTransferLength)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* buffer = QvAllocZeroed(size);
    if (!buffer)
        return QV_ERR_NULL_POINTER;
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = plcp->ctrlId;
    icp.pData = buffer;
    icp.dataLen = size;
    icp.request.Header.PageType = record[23];
    icp.request.Header.PageNumber = record[22];
    icp.request.ExtPageType = record[6];
    icp.request.PageAddress = QvGet32(record + 24);
    uint32_t status = GetConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_READ_CURRENT);
    if (status == 0 && icp.dataLen > input->dataTransferLength)
        status = QV_ERR_INCORRECT_DATA_SIZE;
    if (status == 0) {
        uint32_t room = input->dataTransferLength - HX_SAS_CONFIG_PAGE_DATA;
        std::memcpy(record + HX_SAS_CONFIG_PAGE_DATA, icp.pData, icp.dataLen < room ? icp.dataLen : room);
    }
    delete[] icp.pData;
    return status;
}

uint32_t GetFirmwareVersion(uint32_t ctrlId, char* text) {
    uint8_t image[512];
    std::memset(image, 0, sizeof(image));
    uint32_t status = UploadImage(ctrlId, 1, 0, image, sizeof(image));
    if (status == 0 && text)
        std::snprintf(text, 16, "%.2d.%.2d.%.2d.%.2d", image[23], image[22], image[21], image[20]);
    return status;
}

uint32_t GetPackageVersion(uint32_t ctrlId, char* text) {
    uint8_t image[32];
    std::memset(image, 0, sizeof(image));
    uint32_t status = UploadImage(ctrlId, 1, 0, image, sizeof(image));
    if (status == 0 && text)
        std::snprintf(text, 16, "%.2d.%.2d.%.2d.%.2d", image[31], image[30], image[29], image[28]);
    return status;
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
        return "Task Managment Failed";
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

} // namespace __VEK_PELLIX_IR3__
