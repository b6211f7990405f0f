// The SES pages of an enclosure processor (RECEIVE DIAGNOSTIC RESULTS and
// SEND DIAGNOSTIC by SCSI IO to the processor's target), the configuration
// block, the plain and extended status blocks, a temperature threshold and
// an enclosure shutdown.
#include "hbalib/ir3/Ir3Enclosure.h"

#include <cstring>
#include <memory>
#include <new>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint8_t kReceiveDiagnostic = 0x1C;
const uint8_t kSendDiagnostic = 0x1D;
const uint32_t kSesTimeout = 180;
// The extended status reads the Enclosure Status page at this length.
const uint32_t kStatusExPageSize = 4096;

struct Buffer {
    explicit Buffer(size_t size) : bytes(new (std::nothrow) uint8_t[size]) {
        if (bytes)
            std::memset(bytes.get(), 0, size);
    }
    uint8_t* get() const { return bytes.get(); }
    std::unique_ptr<uint8_t[]> bytes;
};

uint16_t pageLength(const uint8_t* page) {
    return static_cast<uint16_t>(page[2] << 8 | page[3]);
}

// The device cache entry of an enclosure device, copied out of the cache.
uint32_t findDevice(uint32_t ctrlId, uint16_t devId, QV_PD_ENTRY* copy) {
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    *copy = *entry;
    return 0;
}

void logUnknownType(uint8_t type) {
    QvDebugLog("GetEnclStatusExFunc: Unknown SES element type %d\n", type);
}

// The plain or extended status block: the header from the configuration page
// (as far as the buffer reaches), then, when the entries fit, the entries
// from the status page.
uint32_t buildStatus(bool extended, uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength,
                     uint8_t* block) {
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = FireEnclConfig(ctrlId, enclDevId, config.get());
    if (status != 0) {
        QvDebugLog("%s: FireEnclConfig failed 0x%x\n", extended ? "GetEnclStatusExFunc" : "GetEnclStatusFunc",
                   status);
        return status;
    }
    uint8_t header[QV_ENCL_STATUS_EX_HDR_SIZE];
    uint32_t headerSize, size;
    if (extended) {
        QV_ENCL_STATUS_EX_HDR h;
        bool both = false;
        QvSesExtendedHeader(config.get(), &h, &logUnknownType, &both);
        if (both)
            QvDebugLog("GetEnclStatusExFunc: Warning: Both Array Device and Device Elements found!!\n");
        std::memcpy(header, &h, sizeof(h));
        headerSize = sizeof(h);
        size = h.size;
    } else {
        QV_ENCL_STATUS_HDR h;
        QvSesCounts(config.get(), &h);
        std::memcpy(header, &h, sizeof(h));
        headerSize = sizeof(h);
        size = h.size;
    }
    std::memcpy(block, header, bufferLength < headerSize ? bufferLength : headerSize);
    if (size > bufferLength)
        return 0; // the caller learns the size from the header
    uint32_t pageSize = extended ? kStatusExPageSize : QV_ENCL_PAGE_SIZE;
    Buffer page(pageSize);
    if (!page.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t transferred = 0;
    status = GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_STATUS, static_cast<uint16_t>(pageSize),
                               page.get(), &transferred);
    if (status != 0)
        return status;
    uint32_t limit = QvSesPageLimit(page.get(), transferred, pageSize);
    uint32_t room = bufferLength > headerSize ? (bufferLength - headerSize) / QV_ENCL_ENTRY_SIZE : 0;
    if (extended)
        QvSesFillStatusEx(config.get(), block, room, page.get(), limit);
    else
        QvSesFillStatus(config.get(), block, room, page.get(), limit);
    return 0;
}

// QV_GET_ENCL_STATUS and QV_GET_ENCL_STATUS_EX: the record's dataSize learns
// the block's size.
uint32_t statusCommand(QV_LIB_CMD_PARAM* plcp, uint32_t (*build)(uint32_t, uint16_t, uint32_t, uint8_t*)) {
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_STATUS_HDR_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint32_t status = build(plcp->ctrlId, plcp->devId, plcp->dataSize, block);
    if (status == 0)
        plcp->dataSize = QvGet32(block);
    return status;
}

} // namespace

uint32_t GetEnclosurePages(uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode, uint16_t length,
                           uint8_t* out, uint32_t* transferred) {
    QvScope scope("GetEnclosurePages");
    if (transferred)
        *transferred = 0;
    QV_PD_ENTRY entry;
    uint32_t status = findDevice(ctrlId, enclDevId, &entry);
    if (status != 0)
        return status;
    if (entry.DeviceId != entry.EnclDeviceId) {
        QvDebugLog("GetEnclosurePages: device %u is not an enclosure device\n", enclDevId);
        return QV_ERR_INVALID_COMMAND;
    }
    const uint8_t cdb[6] = {kReceiveDiagnostic,
                            static_cast<uint8_t>(pageCode != 0 ? 0x01 : 0x00),
                            pageCode,
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length),
                            0};
    return QvScsiTransfer(ctrlId, entry.targetId, QV_ADDR_TARGET, cdb, sizeof(cdb), out, length, false,
                          kSesTimeout, transferred);
}

uint32_t SetEnclosurePages(uint32_t ctrlId, uint16_t enclDevId, uint16_t length, const uint8_t* page) {
    QvScope scope("SetEnclosurePages");
    QV_PD_ENTRY entry;
    uint32_t status = findDevice(ctrlId, enclDevId, &entry);
    if (status != 0)
        return status;
    const uint8_t cdb[6] = {
        kSendDiagnostic, 0x10, 0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0};
    return QvScsiTransfer(ctrlId, entry.targetId, QV_ADDR_TARGET, cdb, sizeof(cdb),
                          const_cast<uint8_t*>(page), length, true, kSesTimeout, nullptr);
}

uint32_t FireEnclConfig(uint32_t ctrlId, uint16_t enclDevId, uint8_t* config) {
    QvScope scope("FireEnclConfig");
    std::memset(config, 0, QV_ENCL_CONFIG_SIZE);
    uint32_t status =
        GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_CONFIGURATION,
                          QV_ENCL_CONFIG_SIZE - QV_ENCL_CONFIG_HDR_LEN, config + QV_ENCL_CONFIG_HDR_LEN);
    if (status != 0)
        return status;
    QvSesConfigHeader(config);
    return 0;
}

uint16_t SESEnclGetElemOffset(const uint8_t* config, uint8_t type, uint8_t index) {
    uint16_t offset = QvSesElemOffset(config, type, index);
    if (offset != 0)
        QvDebugLog("SESEnclGetElemOffset: SES element Offset %d\n", offset);
    return offset;
}

uint8_t GetEnclSlotCount(uint32_t ctrlId, uint16_t enclDevId) {
    QvScope scope("GetEnclSlotCount");
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get() || FireEnclConfig(ctrlId, enclDevId, config.get()) != 0)
        return 0;
    return QvSesSlotCount(config.get());
}

uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEnclConfig");
    if (plcp->dataSize < QV_ENCL_CONFIG_HDR_LEN)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = FireEnclConfig(plcp->ctrlId, plcp->devId, config.get());
    if (status != 0)
        return status;
    uint32_t n = plcp->dataSize < QV_ENCL_CONFIG_SIZE ? QV_ENCL_CONFIG_HDR_LEN : QV_ENCL_CONFIG_SIZE;
    std::memcpy(plcp->pData, config.get(), n);
    return 0;
}

uint32_t GetEnclStatusFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block) {
    QvScope scope("GetEnclStatusFunc");
    return buildStatus(false, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEnclStatus");
    return statusCommand(plcp, &GetEnclStatusFunc);
}

uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block) {
    QvScope scope("GetEnclStatusExFunc");
    return buildStatus(true, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetEnclStatusEx");
    return statusCommand(plcp, &GetEnclStatusExFunc);
}

uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SetEnclElement");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_SET_ELEM_DATA_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (plcp->cmdParam_1b[0] != SES_ELEM_TEMPERATURE)
        return QV_ERR_INVALID_PARAM;
    QV_ENCL_SET_ELEM_DATA_S request;
    std::memcpy(&request, plcp->pData, sizeof(request));
    Buffer config(QV_ENCL_CONFIG_SIZE), in(QV_ENCL_PAGE_SIZE), out(QV_ENCL_PAGE_SIZE);
    if (!config.get() || !in.get() || !out.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = FireEnclConfig(plcp->ctrlId, plcp->devId, config.get());
    if (status != 0)
        return status;
    uint32_t transferred = 0;
    status = GetEnclosurePages(plcp->ctrlId, plcp->devId, SES_PAGE_THRESHOLD, QV_ENCL_PAGE_SIZE, in.get(),
                               &transferred);
    if (status != 0)
        return status;
    gQVDebugIR.HexDump("Threshold In", in.get(), QV_ENCL_PAGE_SIZE);
    uint16_t offset = SESEnclGetElemOffset(config.get(), SES_ELEM_TEMPERATURE, 0);
    uint32_t length = static_cast<uint32_t>(pageLength(in.get())) + 4;
    // The element, and the page sent back, must lie within what was read.
    if (offset == 0 || offset + 4u > QvSesPageLimit(in.get(), transferred, QV_ENCL_PAGE_SIZE) ||
        length > QV_ENCL_PAGE_SIZE)
        return QV_ERR_INVALID_PARAM;
    uint8_t highCritical = in.get()[offset];
    uint8_t lowCritical = in.get()[offset + 3];
    if (!(request.highWarning < highCritical && request.lowWarning > lowCritical)) {
        QvDebugLog("SetEnclElement: high %u / %u, low %u / %u refused\n", request.highWarning, highCritical,
                   request.lowWarning, lowCritical);
        return QV_ERR_INVALID_PARAM;
    }
    uint8_t* page = out.get();
    std::memcpy(page, in.get(), 8);
    page[0] = SES_PAGE_THRESHOLD;
    page[1] = 0;
    uint8_t* overall = page + offset - 4;
    overall[0] = highCritical;
    overall[1] = request.highWarning;
    overall[2] = request.lowWarning;
    overall[3] = lowCritical;
    return SetEnclosurePages(plcp->ctrlId, plcp->devId, static_cast<uint16_t>(length), page);
}

uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("ShutdownEncl");
    return ShutdownEnclWithId(plcp->ctrlId, plcp->devId);
}

uint32_t ShutdownEnclWithId(uint32_t ctrlId, uint16_t enclDevId) {
    QvScope scope("ShutdownEnclWithId");
    Buffer buffer(QV_ENCL_PAGE_SIZE);
    uint8_t* page = buffer.get();
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = FireEnclConfig(ctrlId, enclDevId, page);
    if (status != 0)
        return status;
    uint16_t offset = SESEnclGetElemOffset(page, SES_ELEM_POWER_SUPPLY, 0);
    if (offset == 0)
        return QV_ERR_INVALID_PARAM;
    std::memset(page, 0, QV_ENCL_PAGE_SIZE);
    uint32_t transferred = 0;
    status = GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE, page, &transferred);
    if (status != 0)
        return status;
    uint32_t length = static_cast<uint32_t>(pageLength(page)) + 4;
    if (offset + 4u > QvSesPageLimit(page, transferred, QV_ENCL_PAGE_SIZE) || length > QV_ENCL_PAGE_SIZE)
        return QV_ERR_INVALID_PARAM;
    uint8_t kept[2] = {page[2], page[3]};
    std::memset(page, 0, QV_ENCL_PAGE_SIZE);
    page[0] = SES_PAGE_STATUS;
    page[2] = kept[0];
    page[3] = kept[1];
    page[offset - 4] = 0x80; // SELECT, RQST ON clear: power supplies off
    return SetEnclosurePages(ctrlId, enclDevId, static_cast<uint16_t>(length), page);
}

} // namespace __VEK_PELLIX_IR3__
