// The command processors' view of one virtual drive. Every method below the own
// ones passes its arguments unchanged to the operation of the same name of the
// virtual-drive data object (VdData) and returns its result.
#pragma once
#include <cstdint>
#include <string>

#include "model/VdData.h"

class Spare;

// The display text of a virtual drive's state code: 0 "Offline", 1 "Partially
// Degraded", 2 "Degraded", any other "Optimal".
const char* vdStateLongText(uint8_t state);

class VirtualDisk : public RaidElement {
public:
    VirtualDisk(VdData* data, Controller* controller);
    // Deletes the spare list (not the spares) and the data object.
    ~VirtualDisk() override;

    // Element creator (type 2): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // Whether a present drive of a present array of the virtual drive carries a
    // foreign configuration; *found is left as it was on failure.
    uint32_t doesAnyPdContainFrnCfg(uint8_t* found);
    // The hot spares that serve the drive groups of the virtual drive, each drive
    // once; null when there is none. Built on the first call that finds a spare
    // and kept (owned by the virtual drive).
    uint32_t getSpareList(ArrayList<Spare*>** list);

    // Forwarded to VdData: every operation of model/VdData.def marked Forward.
#define VD_OP DATA_OP_FACADE
#include "model/VdData.def"

private:
    VdData* vdData;               // the base's data object, typed
    ArrayList<Spare*>* spareList; // owned (the list, not the spares)
};
