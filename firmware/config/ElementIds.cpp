#include "firmware/config/ElementIds.h"

#include "output/DebugScope.h"

PdIdQmx::PdIdQmx(uint8_t enclIndex, uint8_t slotNumber, uint16_t deviceId, uint16_t enclDeviceId)
    : enclIndex(enclIndex), slotNumber(slotNumber), deviceId(deviceId), enclDeviceId(enclDeviceId) {}

PdIdQmx::~PdIdQmx() {}

VdIdQmx::VdIdQmx(uint32_t, uint16_t targetId, uint16_t seqNum)
    : VdId(static_cast<uint8_t>(targetId)), targetId(targetId), seqNum(seqNum) {}

VdIdQmx::~VdIdQmx() {}

uint16_t VdIdQmx::getTargetId() {
    return targetId;
}

uint32_t VdIdQmx::isEqual(VdId* other) {
    DebugScope scope("VdIdQmx::isEqual");
    VdIdQmx* qmx = dynamic_cast<VdIdQmx*>(other);
    if (!qmx)
        return 0;
    return qmx->getTargetId() == targetId ? 1 : 0;
}

void VdIdQmx::setTargetId(uint16_t id) {
    targetId = id;
    setId(static_cast<uint8_t>(id));
}

ArrayIdQmx::ArrayIdQmx(uint16_t arrayRef) : arrayRef(arrayRef) {}

ArrayIdQmx::~ArrayIdQmx() {}
