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

PauseDrvOps::PauseDrvOps() : SuspendResumeDrvOp(kPause) {}
