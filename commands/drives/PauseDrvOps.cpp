// Drive operation pause: the controller must allow suspending background
// operations, then each drive its own pause.
#include "commands/drives/PauseDrvOps.h"

#include "base/ControllerCodes.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "output/DebugScope.h"

namespace {
const SuspendResumeDrvOp::Verb kPause = {
    "PauseDrvOps::process",
    true,
    "On Controller %d, Pause background operations is not allowed!",
    false,
    "Pause Drive Rebuild",
    "Pause Drive Copyback",
    "Pause Rebuild is not allowed.",
    "Pause Copyback is not allowed.",
    &PhysicalDevice::isRebuildSuspendAllowed,
    &PhysicalDevice::isCopyBackSuspendAllowed,
    &PhysicalDevice::suspendRebuild,
    &PhysicalDevice::suspendCopyBack,
};
} // namespace

CommandProcessor* PauseDrvOps::createInstance(uint16_t controllerType) {
    DebugScope scope("PauseDrvOps::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new PauseDrvOps();
}

ArrayList<unsigned short>* PauseDrvOps::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_PAUSE_DRV_OPERATION);
    return ids;
}

int PauseDrvOps::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("PauseDrvOps::process");
    return scope.exit(runVerb(controller, parsed, kPause));
}
