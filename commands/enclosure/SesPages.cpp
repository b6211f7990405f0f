// Decoding of the enclosure services configuration and status pages.
#include "commands/enclosure/SesPages.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "output/DebugScope.h"
#include "transport/ReadLengths.h"

namespace ses {

namespace {

enum : uint32_t {
    kPageCodeAt = kConfigPageAt,         // page byte 0
    kPageLengthAt = kConfigPageAt + 2,   // page bytes 2-3, big-endian: bytes after byte 3
    kHeaderCountAt = kConfigPageAt + 10, // first enclosure descriptor: number of type headers
    kDescLengthAt = kConfigPageAt + 11,  // ... its length
    kHeadersAt = kConfigPageAt + 8 + 4 + kStdEnclDescLength, // with a standard descriptor
    kHeaderSize = 4,
    kElementSize = 4,
};

uint16_t loadBe16(const uint8_t* at) {
    return static_cast<uint16_t>((at[0] << 8) | at[1]);
}

// Copies element i of the type from the status page into the entry; false
// when the type has no such element.
bool copyElement(const uint8_t* block, uint8_t type, uint32_t i, const uint8_t* statusPage,
                 ElementEntry* entry) {
    if (i > 0xFF)
        return false;
    uint16_t offset = elementOffset(block, type, static_cast<uint8_t>(i));
    if (offset == 0)
        return false;
    std::memcpy(entry->raw, statusPage + offset, sizeof(entry->raw));
    entry->code = entry->raw[0] & 0x0F;
    return true;
}

} // namespace

bool pageDelivered(const uint8_t* page, uint32_t room, uint32_t moved) {
    // The transport's rule for the RECEIVE DIAGNOSTIC RESULTS that read it.
    const uint32_t allocation = room < 0xFFFF ? room : 0xFFFF;
    const uint8_t cdb[6] = {
        0x1C, 1, 0, static_cast<uint8_t>(allocation >> 8), static_cast<uint8_t>(allocation & 0xFF), 0};
    return room >= 4 && moved >= readlengths::scsiRequired(cdb, sizeof(cdb), page, moved, room);
}

uint32_t firstIndexOfType(const EnclStatusExBlock* block, uint8_t type) {
    uint32_t index = 0;
    for (uint8_t t = 1; t < type && t <= kMaxElementType; ++t)
        index += typeCount(block, t);
    return index;
}

bool finishConfigBlock(uint8_t* block) {
    DebugScope scope("ses::finishConfigBlock");
    uint8_t descLength = block[kDescLengthAt];
    if (block[kPageCodeAt] != 1 || descLength < kStdEnclDescLength)
        return false;
    uint8_t headers = block[kHeaderCountAt];
    uint32_t texts = 0;
    TypeHeader list[256];
    size_t n = typeHeaders(block, list, 256);
    for (size_t i = 0; i < n; ++i)
        texts += list[i].textLength;
    storeLe32(block + 4, descLength - kStdEnclDescLength);
    storeLe32(block + 8, 4u * headers);
    storeLe32(block + 12, texts);
    return true;
}

size_t typeHeaders(const uint8_t* block, TypeHeader* out, size_t room) {
    uint8_t descLength = block[kDescLengthAt];
    if (block[kPageCodeAt] != 1 || descLength < kStdEnclDescLength)
        return 0;
    // The page ends at 4 + its length field, and never past the block.
    uint32_t pageEnd = kConfigPageAt + 4u + loadBe16(block + kPageLengthAt);
    if (pageEnd > kConfigBlockSize)
        pageEnd = kConfigBlockSize;
    uint32_t at = kHeadersAt + (descLength - kStdEnclDescLength);
    uint8_t wanted = block[kHeaderCountAt];
    size_t n = 0;
    for (uint32_t i = 0; i < wanted && at + kHeaderSize <= pageEnd; ++i, at += kHeaderSize) {
        if (out && n < room) {
            out[n].type = block[at];
            out[n].count = block[at + 1];
            out[n].subenclosure = block[at + 2];
            out[n].textLength = block[at + 3];
        }
        ++n;
    }
    return n < room || !out ? n : room;
}

bool findType(const uint8_t* block, uint8_t type, uint32_t* index, uint32_t* elementsBefore, uint8_t* count) {
    TypeHeader list[256];
    size_t n = typeHeaders(block, list, 256);
    uint32_t before = 0;
    for (size_t j = 0; j < n; ++j) {
        if (list[j].type == type) {
            if (index)
                *index = static_cast<uint32_t>(j);
            if (elementsBefore)
                *elementsBefore = before;
            if (count)
                *count = list[j].count;
            return true;
        }
        before += list[j].count;
    }
    return false;
}

uint16_t elementOffset(const uint8_t* block, uint8_t type, uint8_t index) {
    uint32_t j = 0;
    uint32_t before = 0;
    uint8_t count = 0;
    if (!findType(block, type, &j, &before, &count) || index >= count)
        return 0;
    // Page header, an overall element per earlier type, their elements, this
    // type's overall element, then the index.
    uint32_t offset = kElementSize * (before + j + index + 3);
    if (offset + kElementSize > kStatusPageSize)
        return 0;
    return static_cast<uint16_t>(offset);
}

bool countBasic(const uint8_t* block, EnclStatusBlock* out) {
    DebugScope scope("ses::countBasic");
    TypeHeader list[256];
    size_t n = typeHeaders(block, list, 256);
    bool slots = false;
    bool arraySlots = false;
    uint32_t* counts[8] = {};
    counts[kTypePowerSupply] = &out->psCount;
    counts[kTypeCooling] = &out->fanCount;
    counts[kTypeTemperature] = &out->tempSensorCount;
    counts[kTypeAlarm] = &out->alarmCount;
    counts[kTypeEsce] = &out->simCount;
    for (size_t j = 0; j < n; ++j) {
        uint8_t type = list[j].type;
        uint8_t count = 0;
        findType(block, type, nullptr, nullptr, &count); // a type's first header counts
        if (type == kTypeDeviceSlot || type == kTypeArrayDeviceSlot) {
            (type == kTypeDeviceSlot ? slots : arraySlots) = true;
            out->slotCount = count; // the later kind of slot wins
        } else if (type < 8 && counts[type]) {
            *counts[type] = count;
        }
    }
    return slots && arraySlots;
}

void countExtended(const uint8_t* block, EnclStatusExBlock* out) {
    DebugScope scope("ses::countExtended");
    for (uint8_t t = 1; t <= kMaxElementType; ++t) {
        uint8_t count = 0;
        findType(block, t, nullptr, nullptr, &count);
        out->bytes[1 + t] = count;
    }
}

uint32_t basicLength(const EnclStatusBlock* block) {
    return kBasicHeadSize + 8u * (block->slotCount + block->psCount + block->fanCount +
                                  block->tempSensorCount + block->alarmCount + block->simCount);
}

uint32_t extendedLength(const EnclStatusExBlock* block) {
    return kExtendedHeadSize + 8u * firstIndexOfType(block, kMaxElementType + 1);
}

void fillBasic(const uint8_t* block, EnclStatusBlock* out, const uint8_t* statusPage) {
    DebugScope scope("ses::fillBasic");
    ElementEntry* list = entries(out);
    struct Group {
        uint8_t type;
        uint32_t count;
    };
    const Group groups[] = {{kTypePowerSupply, out->psCount},
                            {kTypeCooling, out->fanCount},
                            {kTypeTemperature, out->tempSensorCount},
                            {kTypeAlarm, out->alarmCount},
                            {kTypeEsce, out->simCount}};
    uint32_t at = out->slotCount;
    for (const Group& group : groups) {
        for (uint32_t i = 0; i < group.count; ++i) {
            if (!copyElement(block, group.type, i, statusPage, &list[at + i]))
                break;
        }
        at += group.count;
    }
    // Array device slots first, so that device slots stand when both exist.
    for (uint8_t type : {kTypeArrayDeviceSlot, kTypeDeviceSlot}) {
        for (uint32_t i = 0; i < out->slotCount; ++i) {
            if (!copyElement(block, type, i, statusPage, &list[i]))
                break;
        }
    }
}

void fillExtended(const uint8_t* block, EnclStatusExBlock* out, const uint8_t* statusPage,
                  uint8_t* missingType, uint32_t* missingIndex) {
    DebugScope scope("ses::fillExtended");
    ElementEntry* list = entries(out);
    const uint8_t order[] = {kTypePowerSupply, kTypeCooling, kTypeTemperature, kTypeVoltage, kTypeEnclosure,
                             kTypeDoor,        kTypeAlarm,   kTypeEsce,        kTypeScce};
    *missingType = 0;
    *missingIndex = 0;
    for (uint8_t type : order) {
        uint32_t first = firstIndexOfType(out, type);
        for (uint32_t i = 0; i < typeCount(out, type); ++i) {
            if (copyElement(block, type, i, statusPage, &list[first + i]))
                continue;
            // Supplies, fans, sensors, the enclosure and doors report a missing element.
            bool reported = type == kTypePowerSupply || type == kTypeCooling || type == kTypeTemperature ||
                            type == kTypeEnclosure || type == kTypeDoor;
            if (reported && *missingType == 0) {
                *missingType = type;
                *missingIndex = i;
            }
            break;
        }
    }
}

} // namespace ses
