// The command processors' view of one drive behind a RAID controller. Every
// method below the own ones passes its arguments unchanged to the operation of
// the same name of the drive data object (PdData) and returns its result.
#pragma once
#include <cstdint>
#include <string>

#include "model/PdData.h"

class Spare;

class PhysicalDevice : public RaidElement {
public:
    PhysicalDevice(PdData* data, Controller* controller);
    // Deletes the data object; neither the array nor the spare.
    ~PhysicalDevice() override {}

    // Element creator (type 1): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The array that holds the drive (null when none); always 0.
    uint32_t setArray(Array* owner);
    uint32_t getArray(Array** out);
    // The hot-spare element of the drive; always 0.
    uint32_t setSpare(Spare* hotSpare);
    // The spare's rows ("Type", "Enclosure Affinity", "Revertible" ...); nothing
    // and 0 for a drive that is no hot spare.
    uint32_t getSpareInfo(json::Object* rows);

    // Forwarded to PdData: every operation of model/PdData.def marked Forward.
#define PD_OP DATA_OP_FACADE
#include "model/PdData.def"

private:
    PdData* pdData; // the base's data object, typed
    Array* array;   // not owned
    Spare* spare;   // not owned
};
