/*
 * Connects a drive to its array and hot-spare elements and creates the facade from a matching data
 * object. Both links are borrowed pointers.
 */
#include "model/PhysicalDevice.h"

#include <new>

#include "model/Spare.h"

PhysicalDevice::PhysicalDevice(PdData* data, Controller* controller)
    : RaidElement(data, controller), pdData(data), array(nullptr), spare(nullptr) {}

RaidElement* PhysicalDevice::create(RaidElementData* data, Controller* controller) {
    PdData* pdData = dynamic_cast<PdData*>(data);
    if (!pdData)
        return nullptr;
    // Null too when memory runs out; the data object is then not deleted.
    return new (std::nothrow) PhysicalDevice(pdData, controller);
}

uint32_t PhysicalDevice::setArray(Array* owner) {
    array = owner;
    return 0;
}

uint32_t PhysicalDevice::getArray(Array** out) {
    *out = array;
    return 0;
}

uint32_t PhysicalDevice::setSpare(Spare* hotSpare) {
    spare = hotSpare;
    return 0;
}

uint32_t PhysicalDevice::getSpareInfo(json::Object* rows) {
    // No spare is a normal case, not an error.
    if (!spare)
        return 0;
    return spare->getSpareInfo(rows);
}
