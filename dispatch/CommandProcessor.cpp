#include "dispatch/CommandProcessor.h"

#include "base/ControllerCodes.h"
#include "dispatch/CpController.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"

int CommandProcessor::validateEnclId(CpController* wrapper, uint16_t* enclosureId) {
    DebugScope scope("CommandProcessor::validateEnclId");
    Controller* controller = wrapper ? wrapper->getController() : nullptr;
    uint8_t number = controller && controller->getControllerId() ? controller->getControllerId()->getIndex()
                                                                 : kNoController;
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager) {
        CtMessage::print(0x30021, number);
        return -1;
    }
    if (*enclosureId != 0xCCCC)
        return 0;
    uint16_t single = 0;
    int32_t result = manager->getSingleEnclId(&single);
    if (result == 0)
        *enclosureId = single;
    else if (result == 1)
        CtMessage::print(0x33008);
    else if (result == 2)
        CtMessage::print(0x33009);
    return result;
}
