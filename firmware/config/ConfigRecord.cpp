#include "firmware/config/ConfigRecord.h"

ConfigRecord::ConfigRecord(const HX_CONFIG_DATA* config, uint32_t size)
    : config(config), size(size), valid(false) {
    if (!config || size < sizeof(HX_CONFIG_DATA))
        return;
    if (!hasUsableSizes(config))
        return;
    valid = requiredSize(config) <= size;
}

uint64_t ConfigRecord::requiredSize(const HX_CONFIG_DATA* header) {
    return sizeof(HX_CONFIG_DATA) + uint64_t(header->arrayCount) * header->arraySize +
           uint64_t(header->logDrvCount) * header->logDrvSize +
           uint64_t(header->sparesCount) * header->sparesSize;
}

// Elements are read through their structs: a size must hold the struct and
// keep the next element at its alignment. The header and the element forms
// are in decreasing alignment, so each size being a multiple of its own
// struct's alignment keeps every element of the record aligned.
static_assert(sizeof(HX_CONFIG_DATA) % alignof(HX_ARRAY) == 0, "arrays follow the header aligned");
static_assert(alignof(HX_ARRAY) >= alignof(HX_LD_CONFIG) && alignof(HX_ARRAY_EXT) >= alignof(HX_LD_CONFIG) &&
                  alignof(HX_LD_CONFIG) >= alignof(HX_SPARE),
              "element alignment decreases along the record");

namespace {
template <typename Element> bool usableSize(uint16_t count, uint16_t size) {
    return count == 0 || (size >= sizeof(Element) && size % alignof(Element) == 0);
}
} // namespace

bool ConfigRecord::hasUsableSizes(const HX_CONFIG_DATA* header) {
    if (header->arrayCount && header->arraySize != sizeof(HX_ARRAY) &&
        header->arraySize != sizeof(HX_ARRAY_EXT))
        return false;
    return usableSize<HX_LD_CONFIG>(header->logDrvCount, header->logDrvSize) &&
           usableSize<HX_SPARE>(header->sparesCount, header->sparesSize);
}

uint8_t* ConfigRecord::at(uint64_t offset) const {
    return const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(config)) + offset;
}

HX_ARRAY* ConfigRecord::array(uint16_t index) const {
    if (!valid || index >= config->arrayCount || isExtended())
        return nullptr;
    return reinterpret_cast<HX_ARRAY*>(at(sizeof(HX_CONFIG_DATA) + uint64_t(index) * config->arraySize));
}

HX_ARRAY_EXT* ConfigRecord::arrayExt(uint16_t index) const {
    if (!valid || index >= config->arrayCount || !isExtended())
        return nullptr;
    return reinterpret_cast<HX_ARRAY_EXT*>(at(sizeof(HX_CONFIG_DATA) + uint64_t(index) * config->arraySize));
}

HX_LD_CONFIG* ConfigRecord::ld(uint16_t index) const {
    if (!valid || index >= config->logDrvCount)
        return nullptr;
    uint64_t offset = sizeof(HX_CONFIG_DATA) + uint64_t(config->arrayCount) * config->arraySize +
                      uint64_t(index) * config->logDrvSize;
    return reinterpret_cast<HX_LD_CONFIG*>(at(offset));
}

HX_SPARE* ConfigRecord::spare(uint16_t index) const {
    if (!valid || index >= config->sparesCount)
        return nullptr;
    uint64_t offset = sizeof(HX_CONFIG_DATA) + uint64_t(config->arrayCount) * config->arraySize +
                      uint64_t(config->logDrvCount) * config->logDrvSize +
                      uint64_t(index) * config->sparesSize;
    return reinterpret_cast<HX_SPARE*>(at(offset));
}

uint16_t ConfigRecord::arrayRefAt(uint16_t index) const {
    if (HX_ARRAY* a = array(index))
        return a->arrayRef;
    if (HX_ARRAY_EXT* e = arrayExt(index))
        return e->arrayRef;
    return 0xFFFF;
}

uint16_t ConfigRecord::driveCountAt(uint16_t index) const {
    uint16_t count = 0;
    if (HX_ARRAY* a = array(index))
        count = a->numDrives;
    else if (HX_ARRAY_EXT* e = arrayExt(index))
        count = e->numDrives;
    return count > 32 ? 32 : count;
}

bool ConfigRecord::driveAt(uint16_t index, uint16_t position, uint16_t* deviceId, uint16_t* seqNum,
                           uint16_t* fwState) const {
    if (position >= 32)
        return false;
    if (HX_ARRAY* a = array(index)) {
        *deviceId = a->pd[position].deviceId;
        *seqNum = a->pd[position].seqNum;
        *fwState = a->pd[position].fwState;
        return true;
    }
    if (HX_ARRAY_EXT* e = arrayExt(index)) {
        *deviceId = e->pd[position].deviceId;
        *seqNum = e->pd[position].seqNum;
        *fwState = e->pd[position].fwState;
        return true;
    }
    return false;
}

int32_t ConfigRecord::findArray(uint16_t arrayRef) const {
    for (uint16_t i = 0; i < arrayCount(); ++i) {
        if (arrayRefAt(i) == arrayRef)
            return i;
    }
    return -1;
}
