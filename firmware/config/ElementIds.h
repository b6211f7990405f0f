// Firmware identities of drives, virtual drives and arrays.
#pragma once
#include <cstdint>

#include "model/RaidElement.h"

// A drive: its enclosure index and slot (0xFF when unknown), device id and
// enclosure device id (0xFFFF when unknown), as a drive-list entry gives them.
class PdIdQmx : public PhysicalDeviceId {
public:
    PdIdQmx(uint8_t enclIndex, uint8_t slotNumber, uint16_t deviceId, uint16_t enclDeviceId);
    ~PdIdQmx() override;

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

// A virtual drive: the LD reference {target id, sequence number}. The base keeps
// the target id cut to 8 bits.
class VdIdQmx : public VdId {
public:
    enum : uint16_t { kSeqNumUnassigned = 0xFFFF };

    // The first argument is not used (callers creating a drive pass 255).
    VdIdQmx(uint32_t unused, uint16_t targetId, uint16_t seqNum);
    ~VdIdQmx() override;

    uint16_t getTargetId() override;
    // 1 when the other id is a VdIdQmx of the same target id; the sequence
    // number takes no part.
    uint32_t isEqual(VdId* other) override;

    uint16_t getSeqNum() const { return seqNum; }
    void setTargetId(uint16_t id);
    void setSeqNum(uint16_t value) { seqNum = value; }

private:
    uint16_t targetId;
    uint16_t seqNum;
};

class ArrayIdQmx : public ArrayId {
public:
    explicit ArrayIdQmx(uint16_t arrayRef);
    ~ArrayIdQmx() override;
    uint16_t getArrayRef() const { return arrayRef; }

private:
    uint16_t arrayRef;
};
