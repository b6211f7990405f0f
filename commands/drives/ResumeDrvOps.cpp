// Drive operation resume: the controller must allow resuming background
// operations, then each drive its own resume.
#include "commands/drives/ResumeDrvOps.h"

#include "base/ControllerCodes.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "output/DebugScope.h"

namespace {
const SuspendResumeDrvOp::Verb kResume = {
    "ResumeDrvOps::process",
    false,
    "On Controller %d, Resume background operations is not allowed",
    true,
    "Resume Drive Rebuild",
    "Resume Drive Copyback",
    "Resume Rebuild is not allowed.",
    "Resume Copyback is not allowed.",
    &PhysicalDevice::isRebuildResumeAllowed,
    &PhysicalDevice::isCopyBackResumeAllowed,
    &PhysicalDevice::resumeRebuild,
    &PhysicalDevice::resumeCopyBack,
};
} // namespace

CommandProcessor* ResumeDrvOps::createInstance(uint16_t controllerType) {
    DebugScope scope("ResumeDrvOps::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new ResumeDrvOps();
}

ArrayList<unsigned short>* ResumeDrvOps::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_RESUME_DRV_OPERATION);
    return ids;
}

int ResumeDrvOps::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("ResumeDrvOps::process");
    return scope.exit(runVerb(controller, parsed, kResume));
}
