// The element of one hot-spare record: the drive that serves as spare, and the
// arrays it is dedicated to (none for a global spare).
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/RaidElement.h"

class Array;
class PhysicalDevice;
namespace json {
class Object;
} // namespace json

class SpareData : public RaidElementData {
public:
    SpareData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~SpareData() override {}
    virtual uint32_t isEnclAffinity(uint8_t* flag) = 0;
    virtual uint32_t isRevertible(uint8_t* flag) = 0;
};

class Spare : public RaidElement {
public:
    Spare(SpareData* data, Controller* controller);
    // Deletes the drive, the dedicated-array list (not the arrays) and the data object.
    ~Spare() override;

    // Element creator (type 5): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The drive of the spare; the spare owns it from here on. Always 0.
    uint32_t setPd(PhysicalDevice* drive);
    // -1 while no drive is set (the output untouched).
    uint32_t getPd(PhysicalDevice** drive);
    // Makes the spare dedicated; -1 when the list cannot be created.
    uint32_t addDedicatedArray(Array* array);
    // -1 for a global spare (the output untouched).
    uint32_t getDedicatedArrayList(ArrayList<Array*>** list);
    uint32_t isEnclAffinity(uint8_t* flag);
    uint32_t isRevertible(uint8_t* flag);
    // Adds "Type", "Enclosure Affinity", "Revertible" and, for a dedicated spare,
    // "Dedicated Array(s)"; always 0.
    uint32_t getSpareInfo(json::Object* rows);
    // "Hotspare Information: \nType: Global...\n\n" and so on.
    std::string getSpareInfoText();

private:
    // The references of the dedicated arrays, ", " between them; an array whose
    // reference cannot be read is left out.
    std::string dedicatedArrayRefs();
    uint8_t flagOrZero(uint32_t (SpareData::*query)(uint8_t*));

    SpareData* spareData;               // the base's data object, typed
    PhysicalDevice* pd;                 // owned
    ArrayList<Array*>* dedicatedArrays; // owned (the list, not the arrays); null for a global spare
};
