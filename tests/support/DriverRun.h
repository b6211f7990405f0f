// The start and end of a test driver process that runs command code against
// the simulated library as the command core does: the controllers discovered
// and the first one made, then, at the end, the RAID managers released, the
// libraries closed (the RAID library's exit writes the world back) and the
// controller and the identities freed.
#pragma once
#include <cstdint>
#include <vector>

#include "model/RaidManager.h"
#include "tests/support/LibraryRun.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"

namespace support {

class DriverRun {
public:
    // The first controller, or null when none was found.
    Controller* firstController() {
        ControllerMgmtRegistration::registerAll();
        ArrayList<ControllerId*>* list = ControllerMgmt::getInstance()->discover();
        for (uint16_t i = 0; list && i < list->getCount(); ++i) {
            ControllerId* id = list->get(i);
            ids.push_back(id);
            if (i == 0) {
                id->setIndex(static_cast<uint8_t>(Controller::getIndexBase()));
                controller = ControllerMgmt::getInstance()->createController(id);
            }
        }
        delete list;
        return controller;
    }
    void end() {
        RaidManager::releaseAll();
        closeLibraries();
        if (controller)
            controller->release();
        controller = nullptr;
        for (ControllerId* id : ids)
            delete id;
        ids.clear();
        ControllerMgmt::getInstance()->clearVendorDeviceIds();
    }

private:
    Controller* controller = nullptr;
    std::vector<ControllerId*> ids;
};

} // namespace support
