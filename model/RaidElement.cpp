/*
 * Implements the ownership chain of the model: deleting an element deletes its data object, which
 * in turn deletes its identity.
 */
#include "model/RaidElement.h"

#include "transport/Controller.h"

// Pure virtual destructors still need bodies, because derived destructors call them.
RaidElementId::~RaidElementId() {}
VdId::~VdId() {}
PhysicalDeviceId::~PhysicalDeviceId() {}

RaidElementData::RaidElementData(Controller* controller, RaidElementId* id)
    : controller(controller), controllerId(controller ? controller->getControllerId() : nullptr), id(id) {}

RaidElementData::~RaidElementData() {
    delete id;
}

RaidElement::RaidElement(RaidElementData* data, Controller* controller)
    : controller(controller), data(data) {}

RaidElement::~RaidElement() {
    delete data;
}

RaidElementId* RaidElement::getId() const {
    return data ? data->getId() : nullptr;
}
