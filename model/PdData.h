// The drive data interface: everything the PhysicalDevice facade asks of one
// drive. Implemented by the firmware layer (PdDataQmx). Results are u32 statuses
// (0 success, -1 when the data cannot be obtained, otherwise the firmware or
// library status) unless an operation returns its answer itself.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/DataOps.h"
#include "model/RaidElement.h"

class Array;
class PhysicalDevice;
class VirtualDisk;
namespace json {
class Object;
} // namespace json

class PdData : public RaidElementData {
public:
    PdData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~PdData() override = 0;

    // The operations, in slot order, listed once in the .def file of the same name.
#define PD_OP DATA_OP_PURE
#include "model/PdData.def"
};

inline PdData::~PdData() {}
