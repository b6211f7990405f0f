// The controller data interface: everything the Adapter facade asks of one RAID
// controller. Implemented by the firmware layer (AdapterDataQmx). Results are
// u32 statuses (0 success, -1 when the data cannot be obtained, otherwise the
// firmware or library status) unless an operation returns its answer itself.
// Records passed by pointer have the firmware layer's layout.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/DataOps.h"
#include "model/RaidElement.h"

class PhysicalDevice;
class VirtualDisk;
namespace json {
class Array;
class Object;
} // namespace json
struct HX_CTRL_INFO;
struct HX_EVT_LOG_INFO;
struct tm;

class AdapterData : public RaidElementData {
public:
    AdapterData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~AdapterData() override = 0;

    // The operations, in slot order, listed once in the .def file of the same name.
#define ADAPTER_OP DATA_OP_PURE
#include "model/AdapterData.def"
};

inline AdapterData::~AdapterData() {}
