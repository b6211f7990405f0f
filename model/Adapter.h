// The command processors' view of one RAID controller as a whole. Every method
// below the own ones passes its arguments unchanged to the operation of the same
// name of the controller data object (AdapterData) and returns its result.
#pragma once
#include <cstdint>
#include <string>

#include "model/AdapterData.h"

class Adapter : public RaidElement {
public:
    Adapter(AdapterData* data, Controller* controller);
    ~Adapter() override {}

    // Element creator (type 0): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The boot virtual drive among the manager's virtual drives; *vd is set only
    // when one matches (0 also when none does).
    uint32_t getBootVd(VirtualDisk** vd);
    // The boot drive among the manager's drives; *pd is set only when one matches.
    uint32_t getBootPd(PhysicalDevice** pd);
    // Whether SSD caching capacity exists and whether it is used up; always 0.
    uint32_t getSSCSizeStatus(uint8_t* supported, uint8_t* maximumReached);

    // Forwarded to AdapterData: every operation of model/AdapterData.def marked Forward.
#define ADAPTER_OP DATA_OP_FACADE
#include "model/AdapterData.def"

private:
    AdapterData* adapterData; // the base's data object, typed
};
