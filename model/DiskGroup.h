// A drive group (/cx/dx): its arrays, one per span of a spanned virtual drive,
// and the virtual drives laid over them. Besides capacity and state it builds the
// topology table that the drive-group, foreign-configuration and controller
// displays print.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/RaidElement.h"

class Array;
namespace json {
class Array;
} // namespace json

// The data object of a drive group carries nothing beyond its base.
class DgData : public RaidElementData {
public:
    DgData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~DgData() override {}
    std::string getName() const { return std::string(); }
};

class DiskGroup : public RaidElement {
public:
    DiskGroup(DgData* data, Controller* controller);
    // Deletes the array list (not the arrays) and the data object.
    ~DiskGroup() override;

    // Element creator (type 4): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    uint32_t addArray(::Array* array);
    // -1 when the group has no arrays.
    uint32_t getArrayList(ArrayList<::Array*>** list);
    uint16_t getArrayCount();

    // Sizes in blocks. Failures fold into the result (0, or the failing status).
    uint64_t getMinArraySize();
    uint64_t getArrayCapacity(uint16_t arrayIndex);
    uint64_t getCapacity();
    uint64_t getArrayFreeSpace(uint16_t arrayIndex);
    uint64_t getFreeSpace();

    uint32_t isOptimal(uint8_t* optimal);
    uint32_t doesAnyPdContainFrnCfg(uint8_t* found);

    static std::string getPowerPolicyName(uint8_t level);
    static std::string getTopologyLegend();
    // "Number of Spans: %d\n", the empty text without arrays.
    std::string getSpanCountText();
    // Appends the group's rows to the table; the third option is not read.
    void showTopology(json::Array* rows, uint8_t groupIndex, uint8_t sscdOnly, uint8_t unused,
                      uint8_t foreign);

private:
    DgData* dgData;
    ArrayList<::Array*>* arrays; // list owned, arrays not
};
