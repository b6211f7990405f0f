// The drive identity the drive data object is built around. Stand-in until
// the configuration layer's element identities are merged: the same name,
// constructor and accessors, kept in this one header.
#pragma once
#include <cstdint>

#include "model/RaidElement.h"

class PdIdQmx : public PhysicalDeviceId {
public:
    PdIdQmx(uint8_t enclIndex, uint8_t slotNumber, uint16_t deviceId, uint16_t enclDeviceId)
        : enclIndex(enclIndex), slotNumber(slotNumber), deviceId(deviceId), enclDeviceId(enclDeviceId) {}
    ~PdIdQmx() override {}
    uint16_t getDeviceId() const { return deviceId; }
    uint16_t getEnclDeviceId() const { return enclDeviceId; }
    uint8_t getEnclIndex() const { return enclIndex; }
    uint8_t getSlotNumber() const { return slotNumber; }

private:
    uint8_t enclIndex;
    uint8_t slotNumber;
    uint16_t deviceId;
    uint16_t enclDeviceId;
};
