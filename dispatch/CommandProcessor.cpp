/*
 * Gathers what a sub-command needs to know about its controller into one context and gives
 * processors their shared look-ups. Everything starts at the wrapper: it yields the controller
 * object, the controller yields the RAID manager and the HBA handle, and the manager is asked for
 * the adapter at each request. Any of these can be absent, and the helpers then answer with null,
 * -1 or an invalid handle.
 */
#include "dispatch/CommandProcessor.h"

#include "base/ControllerCodes.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"

namespace {

Controller* controllerOf(CpController* wrapper) {
    return wrapper ? wrapper->getController() : nullptr;
}

// Gives 0 for a missing controller too, so noController is needed to tell that case from
// controller 0.
uint8_t numberOf(CpController* wrapper) {
    uint8_t number = 0;
    controllerNumberOf(wrapper, &number);
    return number;
}

bool namesNoController(CpController* wrapper) {
    uint8_t number = 0;
    return !controllerNumberOf(wrapper, &number);
}

// The handle of an adapter of either HBA library; not valid for any other controller.
HbaHandle hbaHandleOf(Controller* controller) {
    HbaHandle handle = {false, 0, 0};
    ControllerId* id = controller ? controller->getControllerId() : nullptr;
    // This test guards the cast below: only ids of these two library types are read as QvCtrlId.
    if (!id || (id->getType() != kLibTypeIt && id->getType() != kLibTypeIr3))
        return handle;
    handle.valid = true;
    handle.libType = static_cast<uint8_t>(id->getType() & 0xFF);
    // Both identities keep the library id at the same place (QvCtrlId).
    handle.libCtrlId = static_cast<QvCtrlId*>(id)->getCtrlId();
    return handle;
}

} // namespace

// A wrapper without a controller object answers with its unavailable id. The number is written
// only when the result is true.
bool controllerNumberOf(CpController* wrapper, uint8_t* number) {
    Controller* ctrl = controllerOf(wrapper);
    ControllerId* id = ctrl ? ctrl->getControllerId() : wrapper ? wrapper->getUnavailableId() : nullptr;
    if (!id)
        return false;
    *number = id->getIndex();
    return true;
}

// manager and hba are built from controller, so controller must stay declared before them in the
// class.
CommandContext::CommandContext(CpController* wrapper, CmdObject& command)
    : wrapper(wrapper), controller(controllerOf(wrapper)), command(command),
      options(command.getKeyValueList()), ctrlIndex(numberOf(wrapper)),
      noController(namesNoController(wrapper)),
      manager(controller ? RaidManager::getInstance(controller) : nullptr), hba(hbaHandleOf(controller)),
      reply(getReplyContainers()) {}

int32_t CommandContext::getAdapter(Adapter** out) const {
    DebugScope scope("CommandContext::getAdapter");
    *out = nullptr;
    if (!manager)
        return scope.exit(-1);
    return scope.exit(manager->getAdapter(out));
}

Adapter* CommandContext::adapter() const {
    Adapter* found = nullptr;
    return getAdapter(&found) == 0 ? found : nullptr;
}

Adapter* CommandContext::adapterOrReply(JqCliRootCp& processor, const char* text, int* replied,
                                        FailStatus status) const {
    DebugScope scope("CommandContext::adapterOrReply");
    Adapter* found = nullptr;
    int32_t lookUp = getAdapter(&found);
    if (lookUp == 0 && found)
        return found;
    // With kLookUp a look-up status of 5 is replied as 5. A status of 0 without an adapter, or any
    // failure under kMinusOne, is replied as -1.
    int result = processor.handleOuput(status == FailStatus::kLookUp && lookUp != 0 ? lookUp : -1, text);
    if (replied)
        *replied = result;
    return nullptr;
}

int CommandProcessor::runCommand(CpController*, ParsedObject*) {
    return -1;
}

// The controller needs a manager even when an id is given. On failure the id is left unchanged;
// results 1 and 2 print a message here, other failures are only returned.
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
