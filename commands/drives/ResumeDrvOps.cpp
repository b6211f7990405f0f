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

ResumeDrvOps::ResumeDrvOps() : SuspendResumeDrvOp(kResume) {}
