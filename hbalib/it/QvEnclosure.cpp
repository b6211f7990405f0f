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

uint16_t pageLength(const uint8_t* page) {
    return static_cast<uint16_t>(page[2] << 8 | page[3]);
}

// The bytes of a status page that may be read: what arrived, no more than
// its own length says, within the buffer.
uint32_t pageLimit(const uint8_t* page, uint32_t transferred, uint32_t bufferSize) {
    uint32_t limit = static_cast<uint32_t>(pageLength(page)) + 4;
    if (limit > transferred)
        limit = transferred;
    return limit < bufferSize ? limit : bufferSize;
}

// The entry of one element: its four bytes and its status code.
void putEntry(uint8_t* entry, const uint8_t* element) {
    std::memcpy(entry, element, 4);
    uint32_t code = element[0] & 0x0Fu;
    std::memcpy(entry + 4, &code, 4);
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

// Fills `count` entries from `first` with the elements of one type; a missing
// element ends the group and leaves its entries as they were.
void fillGroup(const uint8_t* config, uint8_t type, uint32_t count, uint32_t first, uint8_t* entries,
               uint32_t entryRoom, const uint8_t* page, uint32_t limit) {
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t offset = SESEnclGetElemOffset(config, type, static_cast<uint8_t>(i));
        if (offset == 0 || offset + 4u > limit) {
            QvDebugLog(QV_DBG_ERROR, "FillEnclStatus: element %u of type 0x%x not in the status page", i,
                       type);
            return;
        }
        if (first + i >= entryRoom)
            return;
        putEntry(entries + QV_ENCL_ENTRY_SIZE * (first + i), page + offset);
    }
}

// The extended header as the configuration page gives it.
void extendedHeader(const uint8_t* config, QV_ENCL_STATUS_EX_HDR* header) {
    std::memset(header, 0, sizeof(*header));
    bool deviceSlots = false, arraySlots = false;
    QvEnclForEachType(config, [&](uint8_t type, uint8_t count, uint8_t) {
        if (type == 0 || type > QV_ENCL_STATUS_EX_TYPES) {
            QvDebugLog(QV_DBG_ERROR,
                       "%s: Unknown SES element type 0x%x. Anything >= 0x80 is Vendor Defined, so ignore.",
                       "GetEnclStatusExFunc", type);
            return;
        }
        header->typeCount[type - 1] = count;
        deviceSlots |= type == SES_ELEM_DEVICE_SLOT;
        arraySlots |= type == SES_ELEM_ARRAY_DEVICE_SLOT;
    });
    if (deviceSlots && arraySlots)
        QvDebugLog(QV_DBG_ERROR,
                   "%s: Warning: Both Array Device and Device Elements found!! One will override the other "
                   "depending upon occurrence in config struct",
                   "GetEnclStatusExFunc");
    uint32_t sum = 0;
    for (uint8_t count : header->typeCount)
        sum += count;
    header->size = QV_ENCL_STATUS_EX_HDR_SIZE + QV_ENCL_ENTRY_SIZE * sum;
}

// Reads the Enclosure Status page into a new page buffer.
uint32_t readStatusPage(uint32_t ctrlId, uint16_t enclDevId, Buffer* page, uint32_t* limit) {
    if (!page->get())
        return QV_ERR_MEMORY_ALLOC;
    uint32_t transferred = 0;
    uint32_t status =
        GetEnclosurePages(ctrlId, enclDevId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE, page->get(), &transferred);
    if (status == 0)
        *limit = pageLimit(page->get(), transferred, QV_ENCL_PAGE_SIZE);
    return status;
}

// FillEnclStatus and FillEnclStatusEx with the page's readable bytes and the
// block's room for entries.
void FillEnclStatus(const uint8_t* config, uint8_t* block, uint32_t entryRoom, const uint8_t* page,
                    uint32_t limit) {
    QV_ENCL_STATUS_HDR h;
    std::memcpy(&h, block, sizeof(h));
    uint8_t* entries = block + QV_ENCL_STATUS_HDR_SIZE;
    uint32_t first = h.slotCount;
    const struct {
        uint8_t type;
        uint32_t count;
    } groups[] = {{SES_ELEM_POWER_SUPPLY, h.psCount},
                  {SES_ELEM_COOLING, h.fanCount},
                  {SES_ELEM_TEMPERATURE, h.tempSensorCount},
                  {SES_ELEM_ALARM, h.alarmCount},
                  {SES_ELEM_SIM, h.simCount}};
    for (const auto& g : groups) {
        fillGroup(config, g.type, g.count, first, entries, entryRoom, page, limit);
        first += g.count;
    }
    fillGroup(config, SES_ELEM_ARRAY_DEVICE_SLOT, h.slotCount, 0, entries, entryRoom, page, limit);
}

void FillEnclStatusEx(const uint8_t* config, uint8_t* block, uint32_t entryRoom, uint8_t* page,
                      uint32_t limit) {
    QV_ENCL_STATUS_EX_HDR h;
    std::memcpy(&h, block, sizeof(h));
    uint8_t* entries = block + QV_ENCL_STATUS_EX_HDR_SIZE;
    static const uint8_t kFilled[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                      0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x12, 0x01};
    for (uint8_t type : kFilled) {
        uint32_t start = 0;
        for (uint8_t t = 1; t < type; ++t)
            start += h.typeCount[t - 1];
        if (type == SES_ELEM_VOLTAGE) {
            // The voltage is kept in host order.
            for (uint32_t i = 0; i < h.typeCount[type - 1]; ++i) {
                uint16_t offset = SESEnclGetElemOffset(config, type, static_cast<uint8_t>(i));
                if (offset == 0 || offset + 4u > limit)
                    break;
                uint8_t big[2] = {page[offset + 2], page[offset + 3]};
                QvReverseBytes(page + offset + 2, big, 2);
            }
        }
        fillGroup(config, type, h.typeCount[type - 1], start, entries, entryRoom, page, limit);
    }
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
        extendedHeader(config.get(), &h);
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
        FillEnclStatusEx(config.get(), block, room, page.get(), limit);
    else
        FillEnclStatus(config.get(), block, room, page.get(), limit);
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
    std::memset(header, 0, sizeof(*header));
    QvEnclForEachType(config, [&](uint8_t type, uint8_t count, uint8_t) {
        switch (type) {
        case SES_ELEM_DEVICE_SLOT:
        case SES_ELEM_ARRAY_DEVICE_SLOT:
            header->slotCount = count;
            break;
        case SES_ELEM_POWER_SUPPLY:
            header->psCount = count;
            break;
        case SES_ELEM_COOLING:
            header->fanCount = count;
            break;
        case SES_ELEM_TEMPERATURE:
            header->tempSensorCount = count;
            break;
        case SES_ELEM_ALARM:
            header->alarmCount = count;
            break;
        case SES_ELEM_SIM:
            header->simCount = count;
            break;
        default:
            break;
        }
    });
    header->size = QV_ENCL_STATUS_HDR_SIZE +
                   QV_ENCL_ENTRY_SIZE * (header->slotCount + header->psCount + header->fanCount +
                                         header->tempSensorCount + header->alarmCount + header->simCount);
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
    QV_ENCL_CONFIG_HDR header;
    header.pageEnd = static_cast<uint32_t>(pageLength(page)) + 19;
    header.extraDescLen = static_cast<uint32_t>(page[11]) - 36;
    header.typeHeaderLen = static_cast<uint32_t>(page[10]) * 4;
    header.typeTextLen = 0;
    QvEnclForEachType(config,
                      [&](uint8_t, uint8_t, uint8_t textLength) { header.typeTextLen += textLength; });
    std::memcpy(config, &header, sizeof(header));
    return 0;
}

uint16_t SESEnclGetElemOffset(const uint8_t* config, uint8_t type, uint8_t index) {
    uint8_t sum = 0;
    uint32_t passed = 0;
    uint16_t offset = 0;
    bool found = false;
    QvEnclForEachType(config, [&](uint8_t t, uint8_t count, uint8_t) {
        if (found)
            return;
        if (t == type) {
            offset = static_cast<uint16_t>(4u * (index + sum + passed + 3u));
            found = true;
            return;
        }
        sum = static_cast<uint8_t>(sum + count);
        ++passed;
    });
    if (!found)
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
    if (offset == 0 || offset + 4u > pageLimit(in.get(), transferred, QV_ENCL_PAGE_SIZE) ||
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
    if (offset + 4u > pageLimit(page, transferred, QV_ENCL_PAGE_SIZE) || length > QV_ENCL_PAGE_SIZE)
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
