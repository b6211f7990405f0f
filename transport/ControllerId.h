// The identity of a discovered controller: its number on the command line, the
// library that reaches it and that library's own id for it.
#pragma once
#include <cstdint>

// Library types of an identity.
enum : uint32_t {
    kLibTypeRaid = 0, // the RAID controller library
    kLibTypeIt = 15,  // the IT library
    kLibTypeIr3 = 16, // the IR3 library
};

// Index of an identity that the command-line core has not numbered yet.
enum : uint8_t { kUnnumberedIndex = 255 };

class ControllerId {
public:
    explicit ControllerId(uint8_t index) : index(index), type(kLibTypeRaid) {}
    virtual ~ControllerId() = 0;

    uint8_t getIndex() const { return index; }
    void setIndex(uint8_t value) { index = value; }
    uint32_t getType() const { return type; }
    // Only the HBA explorer changes the type.
    void setType(uint32_t value) { type = value; }

private:
    uint8_t index;
    uint32_t type;
};

inline ControllerId::~ControllerId() {}

// A controller of the RAID controller library.
class QvCtrlId : public ControllerId {
public:
    QvCtrlId(uint32_t ctrlId, uint8_t index) : ControllerId(index), ctrlId(ctrlId) {}
    ~QvCtrlId() override {}
    // The library's own controller id. Also valid on a QvItCtrlId: both keep it
    // first after the base (code that only needs the id reads it this way).
    uint32_t getCtrlId() const { return ctrlId; }

protected:
    uint32_t ctrlId;
};

// Adapter states of a QvItCtrlId. An unavailable adapter is one the library
// lists but a later discovery step failed for: it keeps its place in the
// numbering, without a controller.
enum : uint32_t {
    kAdapterUnavailable = 0,
    kAdapterGood = 1,
    kAdapterInvalidRecoverable = 0x8135,
    kAdapterInvalidTampered = 0x8161,
};

// A host bus adapter of the IT or IR3 library. Derives from QvCtrlId so that
// the library controller id sits at the same place in both identities.
class QvItCtrlId : public QvCtrlId {
public:
    QvItCtrlId(uint32_t ctrlId, uint32_t bus, uint8_t device, uint8_t function, uint32_t state, uint8_t index)
        : QvCtrlId(ctrlId, index), bus(bus), device(device), function(function), state(state) {}
    ~QvItCtrlId() override {}

    uint32_t getBus() const { return bus; }
    uint8_t getDevice() const { return device; }
    uint8_t getFunction() const { return function; }
    uint32_t getState() const { return state; }

private:
    uint32_t bus;
    uint8_t device;
    uint8_t function;
    uint32_t state;
};

// The library controller id of any identity (null: 0).
inline uint32_t libraryCtrlId(const ControllerId* id) {
    const QvCtrlId* qv = dynamic_cast<const QvCtrlId*>(id);
    return qv ? qv->getCtrlId() : 0;
}
