#include "hbalib/it/QvConfigPage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"

// Image upload belongs to the image area; the version readers call it.
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);

namespace {

uint8_t* allocateZeroed(size_t size) {
    uint8_t* block = new (std::nothrow) uint8_t[size ? size : 1];
    if (block)
        std::memset(block, 0, size ? size : 1);
    return block;
}

// The lengths a header request gave are kept, each adapter its own; a write
// sends the header its caller filled.
class ItPageAccess final : public HbaPageAccess {
public:
    const HbaKind& kind() const override { return gItKind; }
    HbaCtrlCommon* learnt(uint32_t ctrlId) const override { return GetCtrl(&gQVSystemIT, ctrlId); }
    bool headerBeforeWrite() const override { return false; }
    bool notReady() const override { return true; }
    const char* taskManagementFailed() const override { return "Task Management Failed"; }
    void log(bool error, const char* text) const override {
        QvDebugLog(error ? QV_DBG_ERROR : QV_DBG_ENTRY, "%s", text);
    }
    bool exitLines() const override { return false; }
};

const ItPageAccess kPages{};

} // namespace

const HbaPageAccess& gItPages = kPages;

uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp) {
    return HbaConfigPageSize(gItPages, icp);
}

uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    return HbaGetConfigPage(gItPages, icp, action);
}

uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action) {
    return HbaWriteConfigPage(gItPages, icp, action);
}

void setConfigPageSize() {
    QvTrace trace("setConfigPageSize", HbaScopeLines::EntryOnly);
}

uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length) {
    return HbaReadPage(gItPages, ctrlId, pageType, extPageType, pageNumber, pageAddress, minLength, page,
                       length);
}

// The readers both libraries have alike.
#define HBA_PAGE_READER(name, type, extType, number, minLength)                                              \
    uint32_t name(uint32_t ctrlId, uint8_t** page) {                                                         \
        return QvReadPage(ctrlId, type, extType, number, 0, minLength, page);                                \
    }
#include "hbalib/port/HbaPageReaders.def"

uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    return QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 0, 0, 36,
                      page, length);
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
    QvTrace trace("SetIOUnitPage1", HbaScopeLines::EntryOnly);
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

uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68) {
    return HbaGetIocFacts(gItPages, ctrlId, reply68);
}

uint32_t DoIoUnitControlRequestResponse(uint8_t phy, uint32_t ctrlId, uint8_t operation, void* reply20) {
    QvTrace trace("DoIoUnitControlRequestResponse", HbaScopeLines::EntryOnly);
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
    return HbaConfigPagePassThru(gItPages, plcp);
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
    ByteReader head(image, sizeof(image));
    const uint8_t* bytes = image + 84;
    uint8_t next[256];
    if (head.u32(0) != 0xEB000042) {
        status = UploadImage(ctrlId, 1, head.u32(44), next, sizeof(next));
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
    const uint8_t* bytes = ByteReader(image, sizeof(image)).u32(0) == 0xEB000042 ? image + 44 : image + 28;
    PrintToBuffer(text, 16, "%.2d.%.2d.%.2d.%.2d", bytes[3], bytes[2], bytes[1], bytes[0]);
    return 0;
}

uint32_t is64BitProcessorCapable(uint32_t ctrlId) {
    if (!GetCtrl(&gQVSystemIT, ctrlId))
        return 0;
    uint8_t image[256];
    if (UploadImage(ctrlId, 1, 0, image, sizeof(image)) != 0)
        return 0;
    ByteReader head(image, sizeof(image));
    uint32_t offset = head.u32(44);
    if (head.u32(0) == 0xEB000042 || offset > 0x1000000)
        return 0;
    uint32_t size = offset + 256;
    uint8_t* whole = allocateZeroed(size);
    if (!whole)
        return 0;
    uint32_t result = 0;
    if (UploadImage(ctrlId, 1, 0, whole, size) == 0) {
        uint32_t masked = ByteReader(whole, size).u32(offset + 4) & 0xA5155AFFu;
        result = (masked == 0 || masked == 1) ? 1 : 0;
    }
    delete[] whole;
    return result;
}

const char* GetIOCStatusString(uint32_t status) {
    return HbaAccessIocStatusText(gItPages, status);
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
