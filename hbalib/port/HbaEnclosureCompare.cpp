#include "hbalib/port/HbaEnclosureCompare.h"

#include "hbalib/port/HbaScope.h"
#include "transport/abi/HxEnclRecords.h"

namespace {

struct Blocks {
    const uint8_t* now;
    const uint8_t* before;
    uint32_t size;
};

// Byte 3 of entry `index` of a block; 0 past the block.
uint8_t bits(const uint8_t* block, uint32_t size, uint32_t index) {
    uint32_t at = QV_ENCL_STATUS_EX_HDR_SIZE + QV_ENCL_ENTRY_SIZE * index;
    return at + QV_ENCL_ENTRY_SIZE <= size ? block[at + 3] : 0;
}
uint8_t countOf(const uint8_t* block, uint8_t type) {
    return block[5 + type];
}

bool turnedOn(uint8_t before, uint8_t now, uint8_t mask) {
    return !(before & mask) && (now & mask);
}
bool turnedOff(uint8_t before, uint8_t now, uint8_t mask) {
    return (before & mask) && !(now & mask);
}

} // namespace

void HbaCompareEnclosureStatus(const uint8_t* now, const uint8_t* before, uint32_t blockSize,
                               void (*raiseEvent)(void* context, uint32_t code, uint32_t element),
                               void* context) {
    HbaScope scope(HbaCallingKind(), "HbaCompareEnclosureStatus");
    if (blockSize < QV_ENCL_STATUS_EX_HDR_SIZE)
        return;
    auto raise = [&](uint32_t code, uint32_t element) { raiseEvent(context, code, element); };
    auto x = [&](uint32_t index) { return bits(now, blockSize, index); };
    auto y = [&](uint32_t index) { return bits(before, blockSize, index); };
    // Power supplies.
    uint32_t c = countOf(now, SES_ELEM_POWER_SUPPLY), b = countOf(before, SES_ELEM_POWER_SUPPLY);
    uint32_t slotsNow = countOf(now, SES_ELEM_DEVICE_SLOT),
             slotsBefore = countOf(before, SES_ELEM_DEVICE_SLOT);
    for (uint32_t i = b; i < c; ++i)
        raise(HBA_ENCL_PS_INSERTED, i);
    for (uint32_t i = c; i < b; ++i)
        raise(HBA_ENCL_PS_REMOVED, i);
    if (c == b) {
        for (uint32_t i = 0; i < c; ++i) {
            uint8_t n = x(slotsNow + i), o = y(slotsBefore + i);
            if (turnedOn(o, n, 0x40))
                raise(HBA_ENCL_PS_FAILED, i);
            if (turnedOff(o, n, 0x10))
                raise(HBA_ENCL_PS_ON, i);
            else if (turnedOn(o, n, 0x10))
                raise(HBA_ENCL_PS_OFF, i);
            if (turnedOff(o, n, 0x02))
                raise(HBA_ENCL_PS_CABLE_IN, i);
            else if (turnedOn(o, n, 0x02))
                raise(HBA_ENCL_PS_CABLE_OUT, i);
        }
    }
    // Fans.
    uint32_t psNow = c, psBefore = b;
    c = countOf(now, SES_ELEM_COOLING);
    b = countOf(before, SES_ELEM_COOLING);
    for (uint32_t i = b; i < c; ++i)
        raise(HBA_ENCL_FAN_INSERTED, i);
    for (uint32_t i = c; i < b; ++i)
        raise(HBA_ENCL_FAN_REMOVED, i);
    if (c == b) {
        for (uint32_t i = 0; i < c; ++i) {
            uint8_t n = x(slotsNow + psNow + i), o = y(slotsBefore + psBefore + i);
            if (turnedOn(o, n, 0x40))
                raise(HBA_ENCL_FAN_FAILED, i);
            if (turnedOff(o, n, 0x10))
                raise(HBA_ENCL_FAN_NORMAL, i);
            if ((n & 0x07) != (o & 0x07))
                raise(HBA_ENCL_FAN_SPEED, i);
        }
    }
    // Temperature sensors: the current state at every poll.
    uint32_t fansNow = c, fansBefore = b;
    c = countOf(now, SES_ELEM_TEMPERATURE);
    for (uint32_t i = 0; i < c; ++i) {
        uint8_t n = x(slotsNow + psNow + fansNow + i);
        uint8_t o = y(slotsBefore + psBefore + fansBefore + i);
        if (n & 0x01)
            raise(HBA_ENCL_TEMP_BELOW_WARNING, i);
        if (n & 0x02)
            raise(HBA_ENCL_TEMP_BELOW_ERROR, i);
        if (n & 0x04)
            raise(HBA_ENCL_TEMP_ABOVE_WARNING, i);
        if (n & 0x08)
            raise(HBA_ENCL_TEMP_ABOVE_ERROR, i);
        if (!(n & 0x0F) && (o & 0x0F))
            raise(HBA_ENCL_TEMP_NORMAL, i);
    }
    // Communication ports: DISABLED set or cleared. Their entries follow the
    // groups of the types before them, in each block by its own counts.
    auto portsStart = [](const uint8_t* block) {
        uint32_t start = 0;
        for (uint8_t type = SES_ELEM_DEVICE_SLOT; type < SES_ELEM_COMM_PORT; ++type)
            start += countOf(block, type);
        return start;
    };
    uint32_t portsNow = portsStart(now), portsBefore = portsStart(before);
    c = countOf(now, SES_ELEM_COMM_PORT);
    b = countOf(before, SES_ELEM_COMM_PORT);
    for (uint32_t i = 0; i < c && i < b; ++i) {
        uint8_t n = x(portsNow + i), o = y(portsBefore + i);
        if (turnedOn(o, n, 0x01))
            raise(HBA_ENCL_COMM_LOST, i);
        else if (turnedOff(o, n, 0x01))
            raise(HBA_ENCL_COMM_RESTORED, i);
    }
}
