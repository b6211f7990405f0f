// Enclosure services: the SES pages of an enclosure processor (RECEIVE
// DIAGNOSTIC RESULTS and SEND DIAGNOSTIC through the SCSI pass-through), the
// configuration block, the plain and extended status blocks, a temperature
// threshold, an enclosure shutdown, and the copy of each enclosure's data onto
// its drives after a device cache rebuild.
#include "hbalib/it/QvEnclosure.h"

#include <cstring>
#include <memory>
#include <new>

#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace {

const uint8_t kReceiveDiagnostic = 0x1C;
const uint8_t kSendDiagnostic = 0x1D;
const uint16_t kScsiTimeout = 180;

struct Buffer {
    explicit Buffer(size_t size) : bytes(new (std::nothrow) uint8_t[size]) {
        if (bytes)
            std::memset(bytes.get(), 0, size);
    }
    uint8_t* get() const { return bytes.get(); }
    std::unique_ptr<uint8_t[]> bytes;
};

void logUnknownElement(uint8_t type) {
    QvDebugLog(QV_DBG_ERROR,
               "%s: Unknown SES element type 0x%x. Anything >= 0x80 is Vendor Defined, so ignore.",
               "GetEnclStatusExFunc", type);
}

uint16_t pageLength(const uint8_t* page) {
    return static_cast<uint16_t>(page[2] << 8 | page[3]);
}

// The device cache entry of an enclosure device, copied out of the cache.
uint32_t findDevice(uint32_t ctrlId, uint16_t devId, QV_PD_ENTRY* copy) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(&ctrl->pdInfo, devId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    *copy = *entry;
    return 0;
}

void putU16(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
}
void putU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
uint32_t getU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// One SCSI pass-through request of a page, in either direction.
uint32_t transferPage(uint32_t ctrlId, uint16_t targetId, const uint8_t cdb[6], uint8_t direction,
                      uint16_t length, uint8_t* data, uint32_t* transferred) {
    uint32_t size = QV_SCSI_PT_HEADER + length;
    Buffer request(size);
    uint8_t* block = request.get();
    if (!block)
        return QV_ERR_MEMORY_ALLOC;
    putU16(block + QV_SCSI_PT_TARGET, targetId);
    block[QV_SCSI_PT_READ_MARK] = 1;
    block[QV_SCSI_PT_DIRECTION] = direction;
    putU16(block + QV_SCSI_PT_TIMEOUT, kScsiTimeout);
    block[QV_SCSI_PT_CDB_LENGTH] = 6;
    std::memcpy(block + QV_SCSI_PT_CDB, cdb, 6);
    putU32(block + QV_SCSI_PT_DATA_LENGTH, length);
    if (direction == QV_PT_DIR_WRITE)
        std::memcpy(block + QV_SCSI_PT_HEADER, data, length);
    uint32_t status = FireScsiCmd(ctrlId, block, size);
    if (status == 0 && direction == QV_PT_DIR_READ) {
        uint32_t count = getU32(block + QV_SCSI_PT_DATA_LENGTH);
        if (count > length)
            count = length;
        std::memcpy(data, block + QV_SCSI_PT_HEADER, count);
        if (transferred)
            *transferred = count;
    }
    return status;
}

// Reads the Enclosure Status page into a new page buffer.
uint32_t readStatusPage(uint32_t ctrlId, uint16_t enclDevId, Buffer* page, uint32_t* limit) {
    if (!page->get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t transferred = 0;
    uint32_t status =
        GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE, page->get(), &transferred);
    if (status == 0)
        *limit = QvSesPageLimit(page->get(), transferred, QV_ENCL_PAGE_SIZE);
    return status;
}

uint32_t entryRoom(uint32_t bufferLength, uint32_t headerSize) {
    return bufferLength > headerSize ? (bufferLength - headerSize) / QV_ENCL_ENTRY_SIZE : 0;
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
        QvDebugLog(QV_DBG_ERROR, "enclosure status: FireEnclConfig failed 0x%x", status);
        return status;
    }
    uint8_t header[QV_ENCL_STATUS_EX_HDR_SIZE];
    uint32_t headerSize, size;
    if (extended) {
        QV_ENCL_STATUS_EX_HDR h;
        bool bothSlotKinds = false;
        QvSesExtendedHeader(config.get(), &h, &logUnknownElement, &bothSlotKinds);
        if (bothSlotKinds)
            QvDebugLog(
                QV_DBG_ERROR,
                "%s: Warning: Both Array Device and Device Elements found!! One will override the other "
                "depending upon occurrence in config struct",
                "GetEnclStatusExFunc");
        std::memcpy(header, &h, sizeof(h));
        headerSize = sizeof(h);
        size = h.size;
    } else {
        QV_ENCL_STATUS_HDR h;
        QvEnclCounts(config.get(), &h);
        std::memcpy(header, &h, sizeof(h));
        headerSize = sizeof(h);
        size = h.size;
    }
    std::memcpy(block, header, bufferLength < headerSize ? bufferLength : headerSize);
    if (size > bufferLength) {
        QvDebugLog(QV_DBG_ERROR, "enclosure status: %u bytes needed, %u offered", size, bufferLength);
        return 0;
    }
    Buffer page(QV_ENCL_PAGE_SIZE);
    uint32_t limit = 0;
    status = readStatusPage(ctrlId, enclDevId, &page, &limit);
    if (status != 0)
        return status;
    uint32_t room = entryRoom(bufferLength, headerSize);
    if (extended)
        QvSesFillStatusEx(config.get(), block, room, page.get(), limit);
    else
        QvSesFillStatus(config.get(), block, room, page.get(), limit);
    return 0;
}

// QV_GET_ENCL_STATUS and QV_GET_ENCL_STATUS_EX: the record's dataSize learns
// the block's size.
uint32_t statusCommand(QV_LIB_CMD_PARAM* plcp, uint32_t (*build)(uint32_t, uint16_t, uint32_t, uint8_t*)) {
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_STATUS_HDR_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint32_t status = build(plcp->ctrlId, plcp->devId, plcp->dataSize, block);
    if (status == 0)
        plcp->dataSize = getU32(block);
    return status;
}

} // namespace

void QvEnclCounts(const uint8_t* config, QV_ENCL_STATUS_HDR* header) {
    QvSesCounts(config, header);
}

uint32_t GetEnclosurePages(uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode, uint16_t length,
                           uint8_t* out, uint32_t* transferred) {
    QvEnclScope scope("GetEnclosurePages");
    if (transferred)
        *transferred = 0;
    QV_PD_ENTRY entry;
    uint32_t status = findDevice(ctrlId, enclDevId, &entry);
    if (status != 0)
        return status;
    if (entry.DeviceId != entry.EnclDeviceId) {
        QvDebugLog(QV_DBG_ERROR, "GetEnclosurePages: device %u is not an enclosure device", enclDevId);
        return QV_ERR_INVALID_COMMAND;
    }
    const uint8_t cdb[6] = {kReceiveDiagnostic,
                            static_cast<uint8_t>(pageCode != 0 ? 0x01 : 0x00),
                            pageCode,
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length),
                            0};
    return transferPage(ctrlId, entry.targetId, cdb, QV_PT_DIR_READ, length, out, transferred);
}

uint32_t SetEnclosurePages(uint32_t ctrlId, uint16_t enclDevId, uint16_t length, const uint8_t* page) {
    QvEnclScope scope("SetEnclosurePages");
    QV_PD_ENTRY entry;
    uint32_t status = findDevice(ctrlId, enclDevId, &entry);
    if (status != 0)
        return status;
    const uint8_t cdb[6] = {
        kSendDiagnostic, 0x10, 0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0};
    return transferPage(ctrlId, entry.targetId, cdb, QV_PT_DIR_WRITE, length, const_cast<uint8_t*>(page),
                        nullptr);
}

uint32_t FireEnclConfig(uint32_t ctrlId, uint16_t enclDevId, uint8_t* config) {
    QvEnclScope scope("FireEnclConfig");
    std::memset(config, 0, QV_ENCL_CONFIG_SIZE);
    uint8_t* page = config + QV_ENCL_CONFIG_HDR_LEN;
    uint32_t status = GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_CONFIGURATION,
                                        QV_ENCL_CONFIG_SIZE - QV_ENCL_CONFIG_HDR_LEN, page);
    if (status != 0)
        return status;
    QvSesConfigHeader(config);
    return 0;
}

uint16_t SESEnclGetElemOffset(const uint8_t* config, uint8_t type, uint8_t index) {
    uint16_t offset = QvSesElemOffset(config, type, index);
    if (offset == 0)
        QvDebugLog(QV_DBG_ERROR, "SESEnclGetElemOffset: element type 0x%x not listed", type);
    return offset;
}

uint8_t GetEnclSlotCount(uint32_t ctrlId, uint16_t enclDevId) {
    QvEnclScope scope("GetEnclSlotCount");
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get() || FireEnclConfig(ctrlId, enclDevId, config.get()) != 0)
        return 0;
    uint8_t slots = 0;
    QvEnclForEachType(config.get(), [&](uint8_t type, uint8_t count, uint8_t) {
        if (type == SES_ELEM_DEVICE_SLOT || type == SES_ELEM_ARRAY_DEVICE_SLOT)
            slots = count;
        else
            QvDebugLog(QV_DBG_ERROR, "GetEnclSlotCount: element type 0x%x count %u", type, count);
    });
    return slots;
}

uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp) {
    QvEnclScope scope("GetEnclConfig");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_CONFIG_HDR_LEN)
        return QV_ERR_INCORRECT_DATA_SIZE;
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
    QvEnclScope scope("GetEnclStatusFunc");
    return buildStatus(false, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp) {
    QvEnclScope scope("GetEnclStatus");
    return statusCommand(plcp, &GetEnclStatusFunc);
}

uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block) {
    QvEnclScope scope("GetEnclStatusExFunc");
    return buildStatus(true, ctrlId, enclDevId, bufferLength, block);
}

uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp) {
    QvEnclScope scope("GetEnclStatusEx");
    return statusCommand(plcp, &GetEnclStatusExFunc);
}

uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp) {
    QvEnclScope scope("SetEnclElement");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_SET_ELEM_DATA_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (plcp->cmdParam_1b[0] != SES_ELEM_TEMPERATURE)
        return QV_ERR_INVALID_PARAM;
    QV_ENCL_SET_ELEM_DATA_S request;
    std::memcpy(&request, plcp->pData, sizeof(request));
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = FireEnclConfig(plcp->ctrlId, plcp->devId, config.get());
    if (status != 0)
        return status;
    Buffer in(QV_ENCL_PAGE_SIZE), out(QV_ENCL_PAGE_SIZE);
    if (!in.get() || !out.get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t transferred = 0;
    status = GetEnclosurePages(plcp->ctrlId, plcp->devId, SES_PAGE_THRESHOLD, QV_ENCL_PAGE_SIZE, in.get(),
                               &transferred);
    if (status != 0)
        return status;
    uint16_t offset = SESEnclGetElemOffset(config.get(), SES_ELEM_TEMPERATURE, 0);
    uint32_t length = static_cast<uint32_t>(pageLength(in.get())) + 4;
    // The element, and the page sent back, must lie within what was read.
    if (offset == 0 || offset + 4u > QvSesPageLimit(in.get(), transferred, QV_ENCL_PAGE_SIZE) ||
        length > QV_ENCL_PAGE_SIZE)
        return QV_ERR_INVALID_PARAM;
    uint8_t highCritical = in.get()[offset];
    uint8_t lowCritical = in.get()[offset + 3];
    if (!(request.highWarning < highCritical && request.lowWarning > lowCritical)) {
        QvDebugLog(QV_DBG_ERROR, "SetEnclElement: high %u / %u, low %u / %u refused", request.highWarning,
                   highCritical, request.lowWarning, lowCritical);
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
    status = SetEnclosurePages(plcp->ctrlId, plcp->devId, static_cast<uint16_t>(length), page);
    QvDebugLog(QV_DBG_ENTRY, "SetEnclElement: Threshold Out sent, status 0x%x", status);
    return status;
}

uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp) {
    QvEnclScope scope("ShutdownEncl");
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    return ShutdownEnclWithId(plcp->ctrlId, plcp->devId);
}

uint32_t ShutdownEnclWithId(uint32_t ctrlId, uint16_t enclDevId) {
    QvEnclScope scope("ShutdownEnclWithId");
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

void UpdateEnclInfo(CQvCtrl* ctrl) {
    QvEnclScope scope("UpdateEnclInfo");
    CQvITPDInfo* cache = &ctrl->pdInfo;
    for (QV_PD_ENTRY* e = GetFirstDevice(cache, 1); e; e = GetNextDevice(cache, e, 1)) {
        if (e->DeviceId != e->EnclDeviceId || e->EnclDeviceId == 0xFFFF)
            continue;
        for (QV_PD_ENTRY* d = GetFirstDevice(cache, 1); d; d = GetNextDevice(cache, d, 1)) {
            bool sameIndex = d->EnclIndex == e->EnclIndex;
            bool sameSep = d->sepDevHandle != 0xFFFF && d->sepDevHandle == e->sepDevHandle;
            if (!sameIndex && !sameSep)
                continue;
            d->EnclDeviceId = e->EnclDeviceId;
            d->PartnerEnclDeviceId = e->PartnerEnclDeviceId;
            d->enclType = e->enclType;
            d->sgpioEnclHandle = e->sgpioEnclHandle;
        }
    }
}
