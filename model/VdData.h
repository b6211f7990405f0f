// The virtual-drive data interface: everything the VirtualDisk facade asks of one
// virtual drive. Implemented by the firmware layer (VdDataQmx). Results are u32
// statuses (0 success, -1 when the data cannot be obtained, otherwise the
// firmware or library status) unless an operation returns its answer itself.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/DataOps.h"
#include "model/RaidElement.h"

class PhysicalDevice;
class Span;
namespace json {
class Object;
} // namespace json

class VdData : public RaidElementData {
public:
    VdData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~VdData() override = 0;

    // The operations, in slot order, listed once in the .def file of the same name.
#define VD_OP DATA_OP_PURE
#include "model/VdData.def"
};

inline VdData::~VdData() {}
