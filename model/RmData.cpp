/*
 * Stores the controller and its id, which stays null without a controller.
 */
#include "model/RmData.h"

#include "transport/Controller.h"

RmData::RmData(Controller* controller)
    : controller(controller), controllerId(controller ? controller->getControllerId() : nullptr) {}
