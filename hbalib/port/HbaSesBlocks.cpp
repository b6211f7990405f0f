/*
 * Turns an SES configuration page into counts, sizes and element offsets, then uses those to copy
 * elements of a status page into the entries of a library block. The walk over type descriptors,
 * QvSesForEachType, underlies all of the lookups. The fill functions take their counts from the
 * header at the start of the block, so the result of QvSesCounts or QvSesExtendedHeader has to be
 * stored there first.
 */
#include "hbalib/port/HbaSesBlocks.h"

#include <cstring>

namespace {

// SES lengths are big-endian: bytes 0x01 and 0x2C give 300.
uint16_t pageLength(const uint8_t* page) {
    return static_cast<uint16_t>(page[2] << 8 | page[3]);
}

// The entry of one element: its four bytes and its status code.
void putEntry(uint8_t* entry, const uint8_t* element) {
    // The status code is the low four bits of the first byte, widened to 32 bits in host order: a
    // first byte of 0x41 gives code 1. Copying through memcpy avoids any alignment demand on the
    // entry.
    std::memcpy(entry, element, 4);
    uint32_t code = element[0] & 0x0Fu;
    std::memcpy(entry + 4, &code, 4);
}

// Fills `count` entries from `first` with the elements of one type; a missing
// element ends the group and leaves its entries as they were.
void fillGroup(const uint8_t* config, uint8_t type, uint32_t count, uint32_t first, uint8_t* entries,
               uint32_t entryRoom, const uint8_t* page, uint32_t limit) {
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t offset = QvSesElemOffset(config, type, static_cast<uint8_t>(i));
        // Three cases end the group: the type is not listed (offset 0), the element runs past the
        // readable page, or the block has no room for the entry.
        if (offset == 0 || offset + 4u > limit || first + i >= entryRoom)
            return;
        putEntry(entries + QV_ENCL_ENTRY_SIZE * (first + i), page + offset);
    }
}

} // namespace

void QvSesConfigHeader(uint8_t* config) {
    const uint8_t* page = config + QV_ENCL_CONFIG_HDR_LEN;
    QV_ENCL_CONFIG_HDR header;
    header.pageEnd = static_cast<uint32_t>(pageLength(page)) + 19;
    header.extraDescLen = static_cast<uint32_t>(page[11]) - 36;
    // Each type descriptor header takes four bytes, so five types give 20.
    header.typeHeaderLen = static_cast<uint32_t>(page[10]) * 4;
    header.typeTextLen = 0;
    QvSesForEachType(config, [&](uint8_t, uint8_t, uint8_t textLength) { header.typeTextLen += textLength; });
    // Stored last; the walk above reads only from the page, which lies behind this header.
    std::memcpy(config, &header, sizeof(header));
}

uint16_t QvSesElemOffset(const uint8_t* config, uint8_t type, uint8_t index) {
    uint8_t sum = 0;
    uint32_t passed = 0;
    uint16_t offset = 0;
    bool found = false;
    QvSesForEachType(config, [&](uint8_t t, uint8_t count, uint8_t) {
        if (found)
            return;
        if (t == type) {
            // The offset counts 4-byte words: two for the page header, one overall element for
            // each type passed and for this type, and the elements before the wanted one. Index 2
            // after one type of 8 elements gives 4 * (2 + 8 + 1 + 3) = 56. The smallest result is
            // 12, which leaves 0 free to mean "not found".
            offset = static_cast<uint16_t>(4u * (index + sum + passed + 3u));
            // The walk cannot be stopped from inside the visitor, so this flag makes it ignore the
            // remaining types, and the first descriptor of a type wins.
            found = true;
            return;
        }
        sum = static_cast<uint8_t>(sum + count);
        ++passed;
    });
    return offset;
}

uint8_t QvSesSlotCount(const uint8_t* config) {
    uint8_t slots = 0;
    QvSesForEachType(config, [&](uint8_t type, uint8_t count, uint8_t) {
        // Counts are assigned, not added: if several slot descriptors are listed, the last one
        // decides.
        if (type == SES_ELEM_DEVICE_SLOT || type == SES_ELEM_ARRAY_DEVICE_SLOT)
            slots = count;
    });
    return slots;
}

void QvSesCounts(const uint8_t* config, QV_ENCL_STATUS_HDR* header) {
    // Types the configuration does not list keep a count of zero and take no room in the block.
    std::memset(header, 0, sizeof(*header));
    QvSesForEachType(config, [&](uint8_t type, uint8_t count, uint8_t) {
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

void QvSesExtendedHeader(const uint8_t* config, QV_ENCL_STATUS_EX_HDR* header,
                         const HbaSesUnknownElement& unknown, bool* bothSlotKinds) {
    std::memset(header, 0, sizeof(*header));
    bool deviceSlots = false, arraySlots = false;
    QvSesForEachType(config, [&](uint8_t type, uint8_t count, uint8_t) {
        // Types start at 1 while the array starts at 0, so type 1 lands in typeCount[0]. Anything
        // outside the range would index past the array, so it is reported and left out of the
        // size.
        if (type == 0 || type > QV_ENCL_STATUS_EX_TYPES) {
            unknown.unknownElement(type);
            return;
        }
        header->typeCount[type - 1] = count;
        deviceSlots |= type == SES_ELEM_DEVICE_SLOT;
        arraySlots |= type == SES_ELEM_ARRAY_DEVICE_SLOT;
    });
    *bothSlotKinds = deviceSlots && arraySlots;
    uint32_t sum = 0;
    for (uint8_t count : header->typeCount)
        sum += count;
    header->size = QV_ENCL_STATUS_EX_HDR_SIZE + QV_ENCL_ENTRY_SIZE * sum;
}

uint32_t QvSesPageLimit(const uint8_t* page, uint32_t transferred, uint32_t bufferSize) {
    // The page's length field does not count its own first four bytes: a length of 300 means 304
    // bytes. With 256 bytes transferred into a 512-byte buffer the answer is 256.
    uint32_t limit = static_cast<uint32_t>(pageLength(page)) + 4;
    if (limit > transferred)
        limit = transferred;
    return limit < bufferSize ? limit : bufferSize;
}

void QvSesFillStatus(const uint8_t* config, uint8_t* block, uint32_t entryRoom, const uint8_t* page,
                     uint32_t limit) {
    QV_ENCL_STATUS_HDR h;
    std::memcpy(&h, block, sizeof(h));
    uint8_t* entries = block + QV_ENCL_STATUS_HDR_SIZE;
    // Slots occupy the first entries and the other groups follow in the order of the table below.
    // With 12 slots, 2 supplies and 4 fans, the supplies start at entry 12, the fans at 14 and the
    // temperatures at 18.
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
        // Advances by the full count even when the group ended early, so later groups keep their
        // places.
        first += g.count;
    }
    fillGroup(config, SES_ELEM_ARRAY_DEVICE_SLOT, h.slotCount, 0, entries, entryRoom, page, limit);
}

void QvSesFillStatusEx(const uint8_t* config, uint8_t* block, uint32_t entryRoom, uint8_t* page,
                       uint32_t limit) {
    QV_ENCL_STATUS_EX_HDR h;
    std::memcpy(&h, block, sizeof(h));
    uint8_t* entries = block + QV_ENCL_STATUS_EX_HDR_SIZE;
    // Types missing from this list get no entries written, yet their counts still reserve room,
    // because the start position adds up every lower type.
    static const uint8_t kFilled[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                      0x0A, 0x0B, 0x0C, 0x0D, 0x11, 0x12, 0x01};
    for (uint8_t type : kFilled) {
        uint32_t start = 0;
        // With 12 elements of type 1 and 2 of type 2, type 3 starts at entry 14.
        for (uint8_t t = 1; t < type; ++t)
            start += h.typeCount[t - 1];
        if (type == SES_ELEM_VOLTAGE) {
            for (uint32_t i = 0; i < h.typeCount[type - 1]; ++i) {
                uint16_t offset = QvSesElemOffset(config, type, static_cast<uint8_t>(i));
                if (offset == 0 || offset + 4u > limit)
                    break;
                // Bytes 2 and 3 are swapped in the page itself, before fillGroup copies them. A
                // second fill from the same page would swap them back, so each page read allows
                // one call.
                uint8_t big = page[offset + 2];
                page[offset + 2] = page[offset + 3];
                page[offset + 3] = big;
            }
        }
        fillGroup(config, type, h.typeCount[type - 1], start, entries, entryRoom, page, limit);
    }
}
