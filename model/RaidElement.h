// The three parts of every object of the RAID data model: the facade that command
// code holds (RaidElement), the data object that a firmware layer implements and
// the facade forwards to (RaidElementData), and the identity that names the object
// towards the firmware (RaidElementId). Also the small values that travel between
// the layers: drive addresses, identities and space segments.
#pragma once
#include <cstdint>
#include <string>

class Controller;
class ControllerId;
class VirtualDisk;

// Base of every identity; only the derived identities are instantiated.
class RaidElementId {
public:
    RaidElementId() {}
    virtual ~RaidElementId() = 0;
};

// Identity of a virtual drive: the 8-bit target id. The firmware identity supplies
// the full target id and the equality test.
class VdId : public RaidElementId {
public:
    explicit VdId(uint8_t targetId) : targetId(targetId) {}
    ~VdId() override = 0;
    virtual uint16_t getTargetId() = 0;
    // 1 when the other identity names the same virtual drive, else 0.
    virtual uint32_t isEqual(VdId* other) = 0;

    uint8_t getId() const { return targetId; }
    void setId(uint8_t id) { targetId = id; }

private:
    uint8_t targetId;
};

class PhysicalDeviceId : public RaidElementId {
public:
    PhysicalDeviceId() {}
    ~PhysicalDeviceId() override = 0;
};

class ArrayId : public RaidElementId {
public:
    ArrayId() {}
    ~ArrayId() override {}
};

class DiskGroupId : public RaidElementId {
public:
    explicit DiskGroupId(uint8_t index) : index(index) {}
    ~DiskGroupId() override {}
    uint8_t getIndex() const { return index; }
    std::string getName() const { return std::string(); }

private:
    uint8_t index;
};

// Base of the data interfaces. Owns its identity.
class RaidElementData {
public:
    RaidElementData(Controller* controller, RaidElementId* id);
    virtual ~RaidElementData() = 0;
    RaidElementData(const RaidElementData&) = delete;
    RaidElementData& operator=(const RaidElementData&) = delete;

    RaidElementId* getId() const { return id; }
    Controller* getController() const { return controller; }
    ControllerId* getControllerId() const { return controllerId; }

protected:
    Controller* controller;
    ControllerId* controllerId; // taken from the controller at construction
    RaidElementId* id;          // owned
};

// Base of the facades. Owns its data object.
class RaidElement {
public:
    RaidElement(RaidElementData* data, Controller* controller); // data first
    virtual ~RaidElement();
    RaidElement(const RaidElement&) = delete;
    RaidElement& operator=(const RaidElement&) = delete;

    // The identity held by the data object; null without a data object.
    RaidElementId* getId() const;
    Controller* getController() const { return controller; }

protected:
    Controller* controller;
    RaidElementData* data; // owned
};

// The address of a drive: enclosure device id (0xFFFF without enclosure) and slot.
class EnclSlotId {
public:
    EnclSlotId(uint16_t enclosureDeviceId, uint8_t slot) : enclosureDeviceId(enclosureDeviceId), slot(slot) {}
    virtual ~EnclSlotId() {}
    uint16_t getEnclId() const { return enclosureDeviceId; }
    uint8_t getSlot() const { return slot; }

private:
    uint16_t enclosureDeviceId;
    uint8_t slot;
};

// One segment of an array's space in per-drive blocks: used by a virtual drive
// (the owner, not owned) or free (owner null).
class ArraySpaceInfo {
public:
    ArraySpaceInfo(uint64_t start, uint64_t count, VirtualDisk* owner)
        : start(start), count(count), owner(owner) {}
    virtual ~ArraySpaceInfo() {}
    uint64_t getStart() const { return start; }
    uint64_t getSize() const { return count; }
    VirtualDisk* getVd() const { return owner; }
    // Equal when start and block count are equal; the owner takes no part.
    bool operator==(const ArraySpaceInfo& other) const {
        return start == other.start && count == other.count;
    }
    bool operator!=(const ArraySpaceInfo& other) const { return !(*this == other); }

private:
    uint64_t start;
    uint64_t count;
    VirtualDisk* owner;
};
