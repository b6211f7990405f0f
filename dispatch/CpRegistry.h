// The two registries that map a command's verb and its sub-token to the creators
// of command processors. core/Registration.cpp fills them from its table.
#pragma once
#include <cstdint>
#include <cstring>

#include "base/ArrayList.h"
#include "base/CBFunctor.h"

class CommandProcessor;
class CpController;
class CmdObject;
class ParsedObject;

typedef CBFunctor1wRet<unsigned short, CommandProcessor*> ProcessorCreator;

// The creators of one registry: a fixed slot per code, each with up to
// PerSlot creators in registration order; the first that accepts wins.
template <int PerSlot> class CreatorSlots {
public:
    enum { kSlots = 255, kCreatorsPerSlot = PerSlot };
    CreatorSlots() { std::memset(static_cast<void*>(slots), 0, sizeof(slots)); }
    // Stores the creator; false when the slot is full (the creator is dropped).
    bool add(uint16_t code, const ProcessorCreator& creator) {
        Slot& slot = slots[code];
        if (slot.count >= PerSlot)
            return false;
        slot.creators[slot.count++] = creator;
        return true;
    }
    CommandProcessor* create(uint16_t code, uint16_t controllerType) const {
        if (code >= kSlots)
            return nullptr;
        const Slot& slot = slots[code];
        for (uint8_t i = 0; i < slot.count; ++i) {
            ProcessorCreator creator = slot.creators[i];
            if (CommandProcessor* processor = creator(controllerType))
                return processor;
        }
        return nullptr;
    }
    bool isEmpty(uint16_t code) const { return code >= kSlots || slots[code].count == 0; }

private:
    struct Slot {
        uint8_t count;
        ProcessorCreator creators[PerSlot];
    };
    Slot slots[kSlots];
};

class CpRegistry {
public:
    enum { kSlots = 255, kCreatorsPerSlot = 20 };
    static CpRegistry* getInstance();
    void registerCreator(uint16_t token, const ProcessorCreator& creator);
    // The first creator of the command token's slot that accepts; creators are
    // asked with controller type 0 whatever the controller.
    CommandProcessor* createProcessor(CpController* controller, ParsedObject* command);

private:
    CpRegistry() {}
    CreatorSlots<kCreatorsPerSlot> slots;
};

class CpSubRegistry {
public:
    enum { kSlots = 255, kCreatorsPerSlot = 4 };
    static CpSubRegistry* getInstance();
    void registerCreator(uint16_t subToken, const ProcessorCreator& creator);
    // The first creator of the sub-token's slot that accepts the controller's type.
    CommandProcessor* createProcessor(CpController* controller, CmdObject* command);
    // No creator has been registered for the sub-token so far in this run.
    bool isEmpty(uint16_t subToken) const { return slots.isEmpty(subToken); }

private:
    CpSubRegistry() {}
    CreatorSlots<kCreatorsPerSlot> slots;
};
