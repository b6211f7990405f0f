/*
 * Reads and changes enclosure state through SES diagnostic pages, sent as SCSI commands by the
 * HbaEnclKind it is given. The configuration page comes first in the status, shutdown and
 * set-element paths, because it tells how many elements there are and where each type lies in the
 * other pages. The status path then turns the status page into the caller's entries. The two
 * changing paths read the current page, check that the element lies within what was received,
 * build a new page and send it. Page buffers start zeroed, and their allocation is checked before
 * use.
 */
#include "hbalib/port/HbaEnclosure.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "hbalib/port/HbaLogLine.h"
#include "hbalib/port/HbaScope.h"
#include "hbalib/port/HbaSesBlocks.h"

namespace {

const uint8_t kReceiveDiagnostic = 0x1C;
const uint8_t kSendDiagnostic = 0x1D;

// A zeroed buffer that frees itself on every return. A failed allocation leaves get() null instead
// of throwing, so it must be tested before use.
struct Buffer {
    explicit Buffer(size_t size) : bytes(new (std::nothrow) uint8_t[size]) {
        if (bytes)
            std::memset(bytes.get(), 0, size);
    }
    uint8_t* get() const { return bytes.get(); }
    std::unique_ptr<uint8_t[]> bytes;
};

// The length is big-endian and leaves out the four bytes up to and including the field, so callers
// add 4 for the whole page: bytes 0x01 0x20 give 288, a page of 292 bytes.
uint16_t pageLength(const uint8_t* page) {
    return static_cast<uint16_t>(page[2] << 8 | page[3]);
}

} // namespace

uint32_t HbaEnclGetPages(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId, uint8_t pageCode,
                         uint16_t length, uint8_t* out, uint32_t* transferred) {
    HbaScope scope(encl.kind(), "GetEnclosurePages");
    // Cleared before anything can fail, so a caller that passes it never reads an old count.
    if (transferred)
        *transferred = 0;
    uint16_t targetId = 0;
    bool isEnclosure = false;
    uint32_t status = encl.findDevice(ctrlId, enclDevId, &targetId, &isEnclosure);
    if (status != 0)
        return status;
    if (!isEnclosure) {
        HbaLogLineTo(encl, "GetEnclosurePages: device %u is not an enclosure device\n", enclDevId);
        return QV_ERR_INVALID_COMMAND;
    }
    // Bit 0 of the second byte says that the page code is valid, so it is set only for a page
    // other than 0. The length is big-endian: 0x0800 goes out as 0x08, 0x00.
    const uint8_t cdb[6] = {kReceiveDiagnostic,
                            static_cast<uint8_t>(pageCode != 0 ? 0x01 : 0x00),
                            pageCode,
                            static_cast<uint8_t>(length >> 8),
                            static_cast<uint8_t>(length),
                            0};
    return encl.transfer(ctrlId, targetId, cdb, false, length, out, transferred);
}

namespace {

// Does not look at isEnclosure itself: both callers have already read pages from the same device
// through HbaEnclGetPages, which refuses other devices.
uint32_t setPages(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId, uint16_t length,
                  const uint8_t* page) {
    HbaScope scope(encl.kind(), "SetEnclosurePages");
    uint16_t targetId = 0;
    bool isEnclosure = false;
    uint32_t status = encl.findDevice(ctrlId, enclDevId, &targetId, &isEnclosure);
    if (status != 0)
        return status;
    // 0x10 is the PF bit, which says that the data is a page in the standard format. The page code
    // is not in the command; it is the first byte of the data.
    const uint8_t cdb[6] = {
        kSendDiagnostic, 0x10, 0, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0};
    // transfer() has one buffer parameter for both directions, hence the cast; `true` marks this
    // as data sent to the device.
    return encl.transfer(ctrlId, targetId, cdb, true, length, const_cast<uint8_t*>(page), nullptr);
}

// Offset 0 means the type has no such element, and callers must test for it before they index a
// page.
uint16_t elemOffset(const HbaEnclKind& encl, const uint8_t* config, uint8_t type, uint8_t index) {
    uint16_t offset = QvSesElemOffset(config, type, index);
    if (offset != 0)
        HbaLogLineTo(encl, "SESEnclGetElemOffset: SES element Offset %d\n", offset);
    return offset;
}

} // namespace

// The buffer must hold QV_ENCL_CONFIG_SIZE bytes. The raw page goes behind room left for the
// library's header, which QvSesConfigHeader then fills in, so the request is shorter by that
// header.
uint32_t HbaEnclFireConfig(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId, uint8_t* config) {
    HbaScope scope(encl.kind(), "FireEnclConfig");
    std::memset(config, 0, QV_ENCL_CONFIG_SIZE);
    uint32_t status = HbaEnclGetPages(encl, ctrlId, enclDevId, SES_PAGE_CONFIGURATION,
                                      QV_ENCL_CONFIG_SIZE - QV_ENCL_CONFIG_HDR_LEN,
                                      config + QV_ENCL_CONFIG_HDR_LEN, nullptr);
    if (status != 0)
        return status;
    QvSesConfigHeader(config);
    return 0;
}

// 0 stands for a failed read or allocation as well as for an enclosure without slots.
uint8_t HbaEnclSlotCount(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId) {
    HbaScope scope(encl.kind(), "GetEnclSlotCount");
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get() || HbaEnclFireConfig(encl, ctrlId, enclDevId, config.get()) != 0)
        return 0;
    return QvSesSlotCount(config.get());
}

// The header from the configuration page (as far as the buffer reaches),
// then, when the entries fit, the entries from the status page.
uint32_t HbaEnclStatusBlock(const HbaEnclKind& encl, bool extended, uint32_t ctrlId, uint16_t enclDevId,
                            uint32_t bufferLength, uint8_t* block) {
    const char* name = extended ? "GetEnclStatusExFunc" : "GetEnclStatusFunc";
    HbaScope scope(encl.kind(), name);
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get())
        return HBA_ERR_MEMORY;
    uint32_t status = HbaEnclFireConfig(encl, ctrlId, enclDevId, config.get());
    if (status != 0) {
        HbaLogLineTo(encl, "%s: FireEnclConfig failed 0x%x\n", name, status);
        return status;
    }
    uint8_t header[QV_ENCL_STATUS_EX_HDR_SIZE];
    uint32_t headerSize, size;
    if (extended) {
        QV_ENCL_STATUS_EX_HDR h;
        bool both = false;
        QvSesExtendedHeader(config.get(), &h, encl, &both);
        if (both)
            HbaLogLineTo(encl,
                         "GetEnclStatusExFunc: Warning: Both Array Device and Device Elements found!!\n");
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
    // Copied from a local header so that a buffer shorter than the header gets only its first
    // bytes and is not overrun.
    std::memcpy(block, header, bufferLength < headerSize ? bufferLength : headerSize);
    if (size > bufferLength)
        return 0; // the caller learns the size from the header
    uint32_t pageSize = extended ? encl.statusExPageSize() : QV_ENCL_PAGE_SIZE;
    Buffer page(pageSize);
    if (!page.get())
        return HBA_ERR_MEMORY;
    uint32_t transferred = 0;
    status = HbaEnclGetPages(encl, ctrlId, enclDevId, SES_PAGE_STATUS, static_cast<uint16_t>(pageSize),
                             page.get(), &transferred);
    if (status != 0)
        return status;
    // The limit takes in what was really transferred, so that a short answer is not read as if the
    // page were complete.
    uint32_t limit = QvSesPageLimit(page.get(), transferred, pageSize);
    // Counts whole entries only, and the test before the subtraction keeps a buffer no larger than
    // the header from wrapping round to a huge number.
    uint32_t room = bufferLength > headerSize ? (bufferLength - headerSize) / QV_ENCL_ENTRY_SIZE : 0;
    if (extended)
        QvSesFillStatusEx(config.get(), block, room, page.get(), limit);
    else
        QvSesFillStatus(config.get(), block, room, page.get(), limit);
    return 0;
}

uint32_t HbaEnclShutdown(const HbaEnclKind& encl, uint32_t ctrlId, uint16_t enclDevId) {
    HbaScope scope(encl.kind(), "ShutdownEnclWithId");
    Buffer buffer(QV_ENCL_PAGE_SIZE);
    uint8_t* page = buffer.get();
    if (!page)
        return HBA_ERR_MEMORY;
    uint32_t status = HbaEnclFireConfig(encl, ctrlId, enclDevId, page);
    if (status != 0)
        return status;
    // The offset must be taken now, as the same buffer is cleared and reused for the status page.
    uint16_t offset = elemOffset(encl, page, SES_ELEM_POWER_SUPPLY, 0);
    if (offset == 0)
        return HBA_ERR_INVALID_PARAM;
    std::memset(page, 0, QV_ENCL_PAGE_SIZE);
    uint32_t transferred = 0;
    status = HbaEnclGetPages(encl, ctrlId, enclDevId, SES_PAGE_STATUS, QV_ENCL_PAGE_SIZE, page, &transferred);
    if (status != 0)
        return status;
    uint32_t length = static_cast<uint32_t>(pageLength(page)) + 4;
    // The four bytes of the first power supply must lie within the received page, and the page
    // sent back must fit the buffer.
    if (offset + 4u > QvSesPageLimit(page, transferred, QV_ENCL_PAGE_SIZE) || length > QV_ENCL_PAGE_SIZE)
        return HBA_ERR_INVALID_PARAM;
    // The page goes out as long as the one that came in, so its length bytes are saved across the
    // clearing. The other elements stay zero, without SELECT, and so are not changed.
    uint8_t kept[2] = {page[2], page[3]};
    std::memset(page, 0, QV_ENCL_PAGE_SIZE);
    page[0] = SES_PAGE_STATUS;
    page[2] = kept[0];
    page[3] = kept[1];
    // The offset is that of the first single element; the overall element, which speaks for all
    // power supplies, is the four bytes before it. With an offset of 12, byte 8 is set.
    page[offset - 4] = 0x80; // SELECT, RQST ON clear: power supplies off
    return setPages(encl, ctrlId, enclDevId, static_cast<uint16_t>(length), page);
}

uint32_t HbaEnclConfigCommand(const HbaEnclKind& encl, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(encl.kind(), "GetEnclConfig");
    if (plcp->dataSize < QV_ENCL_CONFIG_HDR_LEN)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    Buffer config(QV_ENCL_CONFIG_SIZE);
    if (!config.get())
        return HBA_ERR_MEMORY;
    uint32_t status = HbaEnclFireConfig(encl, plcp->ctrlId, plcp->devId, config.get());
    if (status != 0)
        return status;
    // There is no partial page: a buffer even one byte short of QV_ENCL_CONFIG_SIZE gets the
    // header alone.
    uint32_t n = plcp->dataSize < QV_ENCL_CONFIG_SIZE ? QV_ENCL_CONFIG_HDR_LEN : QV_ENCL_CONFIG_SIZE;
    std::memcpy(plcp->pData, config.get(), n);
    return 0;
}

uint32_t HbaEnclStatusCommand(const HbaEnclKind& encl, bool extended, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(encl.kind(), extended ? "GetEnclStatusEx" : "GetEnclStatus");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    // Both forms ask only for the size of the plain header; a shorter extended header is cut by
    // HbaEnclStatusBlock.
    if (plcp->dataSize < QV_ENCL_STATUS_HDR_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* block = static_cast<uint8_t*>(plcp->pData);
    uint32_t status = HbaEnclStatusBlock(encl, extended, plcp->ctrlId, plcp->devId, plcp->dataSize, block);
    // The block starts with the size it needs. When that is larger than the buffer, the call still
    // succeeds, with the header only, and dataSize comes back larger than it was given, so the
    // caller can ask again with enough room.
    if (status == 0)
        plcp->dataSize = loadLe32(block);
    return status;
}

uint32_t HbaEnclSetElementCommand(const HbaEnclKind& encl, QV_LIB_CMD_PARAM* plcp) {
    HbaScope scope(encl.kind(), "SetEnclElement");
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_ENCL_SET_ELEM_DATA_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    // The element type comes in the first command byte, and only temperature thresholds can be
    // set.
    if (plcp->cmdParam_1b[0] != SES_ELEM_TEMPERATURE)
        return HBA_ERR_INVALID_PARAM;
    QV_ENCL_SET_ELEM_DATA_S request;
    std::memcpy(&request, plcp->pData, sizeof(request));
    Buffer config(QV_ENCL_CONFIG_SIZE), in(QV_ENCL_PAGE_SIZE), out(QV_ENCL_PAGE_SIZE);
    if (!config.get() || !in.get() || !out.get())
        return HBA_ERR_MEMORY;
    uint32_t status = HbaEnclFireConfig(encl, plcp->ctrlId, plcp->devId, config.get());
    if (status != 0)
        return status;
    uint32_t transferred = 0;
    status = HbaEnclGetPages(encl, plcp->ctrlId, plcp->devId, SES_PAGE_THRESHOLD, QV_ENCL_PAGE_SIZE, in.get(),
                             &transferred);
    if (status != 0)
        return status;
    encl.dumpThresholdIn(in.get(), QV_ENCL_PAGE_SIZE);
    uint16_t offset = elemOffset(encl, config.get(), SES_ELEM_TEMPERATURE, 0);
    uint32_t length = static_cast<uint32_t>(pageLength(in.get())) + 4;
    // The element, and the page sent back, must lie within what was read.
    if (offset == 0 || offset + 4u > QvSesPageLimit(in.get(), transferred, QV_ENCL_PAGE_SIZE) ||
        length > QV_ENCL_PAGE_SIZE)
        return HBA_ERR_INVALID_PARAM;
    // The critical limits are taken from the first temperature sensor: high critical in its first
    // byte and low critical in its fourth.
    uint8_t highCritical = in.get()[offset];
    uint8_t lowCritical = in.get()[offset + 3];
    // Both comparisons are strict: with a high critical of 60, a high warning of 59 passes and 60
    // is refused. The two warnings are not compared with each other.
    if (!(request.highWarning < highCritical && request.lowWarning > lowCritical)) {
        HbaLogLineTo(encl, "SetEnclElement: high %u / %u, low %u / %u refused\n", request.highWarning,
                     highCritical, request.lowWarning, lowCritical);
        return HBA_ERR_INVALID_PARAM;
    }
    uint8_t* page = out.get();
    // The first eight bytes bring over the page length and the generation code. What follows them
    // stays zero except for the overall element.
    std::memcpy(page, in.get(), 8);
    page[0] = SES_PAGE_THRESHOLD;
    page[1] = 0;
    // The overall element lies just before the first sensor, so the new warnings go out for the
    // whole type, with the critical limits as they were read.
    uint8_t* overall = page + offset - 4;
    overall[0] = highCritical;
    overall[1] = request.highWarning;
    overall[2] = request.lowWarning;
    overall[3] = lowCritical;
    return setPages(encl, plcp->ctrlId, plcp->devId, static_cast<uint16_t>(length), page);
}
