#include "hbalib/ir3/Ir3ConfigPage.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3Kept.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaBytes.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t gConfigPageSize[QV_PAGE_SIZE_ROWS][QV_PAGE_SIZE_PAGES];

// Image upload belongs to the image area.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);

namespace {

void setRow(uint32_t row, std::initializer_list<uint32_t> sizes) {
    uint32_t page = 0;
    for (uint32_t size : sizes)
        gConfigPageSize[row][page++] = size;
}

} // namespace

namespace {

// The header is asked before every read and every write: RAID pages of one
// kind differ in length with their volumes and members.
class Ir3PageAccess final : public HbaPageAccess {
public:
    const HbaKind& kind() const override { return gIr3Kind; }
    bool headerBeforeWrite() const override { return true; }
    bool notReady() const override { return false; }
    const char* taskManagementFailed() const override { return "Task Managment Failed"; }
    void log(bool, const char* text) const override { Ir3DebugLog("%s", text); }
    bool exitLines() const override { return true; }
};

const Ir3PageAccess kPages{};

} // namespace

const HbaPageAccess& gIr3Pages = kPages;

uint32_t QvMpiStatus(uint16_t iocStatus) {
    return HbaMpiStatus(iocStatus, 0, false);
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
    return HbaConfigPageSize(gIr3Pages, icp);
}

uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    return HbaGetConfigPage(gIr3Pages, icp, action);
}

uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    return HbaWriteConfigPage(gIr3Pages, icp, action);
}

namespace {

// The pages every drive's and volume's information reads again: IOC page 6,
// manufacturing page 10, RAID volume page 0 and physical disk page 0 (any
// address) and the active RAID configuration. One read of each is kept per
// controller while the adapter's answers stand (Ir3Kept.h), keyed by a
// number made of the page's type, number and address.
struct KeptPages {
    QvKeptKey key;
    std::unordered_map<uint64_t, std::vector<uint8_t>> pages; // the page's bytes as read
};
KeptPages gKeptPages[QV_MAX_CONTROLLERS];
std::mutex gKeptPagesLock;

bool keptKind(uint8_t pageType, uint8_t extPageType, uint8_t pageNumber, uint32_t pageAddress) {
    switch (pageType & MPI2_CONFIG_PAGETYPE_MASK) {
    case MPI2_CONFIG_PAGETYPE_IOC:
        return pageNumber == 6;
    case MPI2_CONFIG_PAGETYPE_MANUFACTURING:
        return pageNumber == 10;
    case MPI2_CONFIG_PAGETYPE_RAID_VOLUME:
    case MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK:
        return pageNumber == 0;
    case MPI2_CONFIG_PAGETYPE_EXTENDED:
        return extPageType == MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG && pageNumber == 0 &&
               pageAddress == MPI2_RAID_PGAD_ACTIVE_CONFIG;
    default:
        return false;
    }
}

uint64_t pageKey(uint8_t pageType, uint8_t extPageType, uint8_t pageNumber, uint32_t pageAddress) {
    return static_cast<uint64_t>(pageType) << 56 | static_cast<uint64_t>(extPageType) << 48 |
           static_cast<uint64_t>(pageNumber) << 40 | pageAddress;
}

// The slot of the key, emptied when it holds older numbers; the caller holds
// gKeptPagesLock.
KeptPages& keptPagesFor(const QvKeptKey& key) {
    KeptPages& kept = gKeptPages[key.slot];
    if (kept.key != key) {
        kept.key = key;
        kept.pages.clear();
    }
    return kept;
}

// A kept page into the caller's buffer as the read would leave it: the
// buffer replaced by a zeroed larger one when the page is longer than
// minLength, the page's bytes at its start.
uint32_t replay(const std::vector<uint8_t>& bytes, uint32_t minLength, uint8_t** page, uint32_t* length) {
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    if (size > minLength) {
        uint8_t* larger = QvAllocZeroed(size);
        if (!larger)
            return QV_ERR_MEMORY_ALLOC;
        delete[] * page;
        *page = larger;
    }
    std::memcpy(*page, bytes.data(), size);
    if (length)
        *length = size > minLength ? size : minLength;
    return 0;
}

} // namespace

uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length) {
    QvKeptKey key;
    if (!page || !*page || !keptKind(pageType, extPageType, pageNumber, pageAddress) ||
        !QvKeptKeyOf(ctrlId, &key))
        return HbaReadPage(gIr3Pages, ctrlId, pageType, extPageType, pageNumber, pageAddress, minLength, page,
                           length);
    const uint64_t at = pageKey(pageType, extPageType, pageNumber, pageAddress);
    {
        std::lock_guard<std::mutex> guard(gKeptPagesLock);
        KeptPages& kept = keptPagesFor(key);
        auto found = kept.pages.find(at);
        if (found != kept.pages.end())
            return replay(found->second, minLength, page, length);
    }
    uint32_t delivered = 0;
    uint32_t status = HbaReadPage(gIr3Pages, ctrlId, pageType, extPageType, pageNumber, pageAddress,
                                  minLength, page, length, &delivered);
    if (status == 0 && QvKeptStands(key)) {
        std::lock_guard<std::mutex> guard(gKeptPagesLock);
        keptPagesFor(key).pages[at].assign(*page, *page + delivered);
    }
    return status;
}

uint32_t QvReadNewPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                       uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length) {
    *page = QvAllocZeroed(minLength);
    if (!*page)
        return QV_ERR_MEMORY_ALLOC;
    return QvReadPage(ctrlId, pageType, extPageType, pageNumber, pageAddress, minLength, page, length);
}

// The readers both libraries have alike.
#define HBA_PAGE_READER(name, type, extType, number, minLength)                                              \
    uint32_t name(uint32_t ctrlId, uint8_t** page) {                                                         \
        return QvReadPage(ctrlId, type, extType, number, 0, minLength, page);                                \
    }
#include "hbalib/port/HbaPageReaders.def"

uint32_t GetManufacturingPage4(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 4, 0, MPI2_MFG4_SIZE, page);
}
uint32_t GetManufacturingPage10(uint32_t ctrlId, uint8_t** page) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_MANUFACTURING, 0, 10, 0, MPI2_MFG10_SIZE, page);
}
uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0, 0, 36,
                      page, length);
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
    return HbaGetIocFacts(gIr3Pages, ctrlId, reply68);
}

uint32_t RaidActionRequest(QV_RAID_ACTION_REQ* request) {
    QvScope scope("RaidActionRequest");
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = request->ctrlId;
    io.pMessageFrame = QvAllocZeroed(sizeof(MPI2_RAID_ACTION_REQUEST));
    io.pReplyFrame = QvAllocZeroed(HBA_CONFIG_REPLY_SIZE);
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
    io.replyFrameSize = HBA_CONFIG_REPLY_SIZE;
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
        status = QvMpiStatus(ByteReader(io.pReplyFrame, HBA_CONFIG_REPLY_SIZE).u16(14));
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

uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp) {
    return HbaConfigPagePassThru(gIr3Pages, plcp);
}

uint32_t GetConfigPageBySizeTable(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetConfigPageBySizeTable");
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (!input)
        return QV_ERR_NULL_POINTER;
    if (input->dataTransferLength <= HBA_CONFIG_PAGE_DATA)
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
    icp.request.PageAddress = ByteReader(record, input->dataTransferLength).u32(24);
    uint32_t status = GetConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_READ_CURRENT);
    if (status == 0 && icp.dataLen > input->dataTransferLength)
        status = QV_ERR_INCORRECT_DATA_SIZE;
    if (status == 0) {
        uint32_t room = input->dataTransferLength - HBA_CONFIG_PAGE_DATA;
        std::memcpy(record + HBA_CONFIG_PAGE_DATA, icp.pData, icp.dataLen < room ? icp.dataLen : room);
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
    return HbaAccessIocStatusText(gIr3Pages, status);
}

} // namespace __VEK_PELLIX_IR3__
