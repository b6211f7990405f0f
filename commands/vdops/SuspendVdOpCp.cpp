#include "commands/vdops/SuspendVdOpCp.h"

#include "base/ControllerCodes.h"
#include "grammar/TokenCodes.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"

namespace {
const SuspendResumeVdOp::Verb kPause = {
    "Pause",
    {"Memory Allocation Failed",
     "Pause Operation failed",
     "Pause Operation failed",
     "Pause",
     false,
     {109, {}},
     {88, {}},
     {112, {}}},
    "Failed to Communicate with the Controller",
    &VirtualDisk::validToSuspendCCBGI,
    &VirtualDisk::suspendCCBGI,
    &VirtualDisk::validToSuspendRecon,
    &VirtualDisk::suspendRecon,
    "Failed to Pause CC",
    "Failed to Pause BGI",
    "Failed to Pause %s",
};
} // namespace

SuspendVdOpCp::SuspendVdOpCp() : SuspendResumeVdOp(kPause) {}

CommandProcessor* SuspendVdOpCp::createInstance(uint16_t controllerType) {
    DebugScope scope("SuspendVdOpCp::createInstance");
    return controllerType == kCpTypeRaid ? new SuspendVdOpCp() : nullptr;
}

ArrayList<unsigned short>* SuspendVdOpCp::getCpIds() {
    DebugScope scope("SuspendVdOpCp::getCpIds");
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_SUSPEND_VD_OPERATION);
    return ids;
}

int SuspendVdOpCp::process(CpController* controller, ParsedObject* command) {
    DebugScope scope("SuspendVdOpCp::process");
    return scope.exit(runVerb(controller, command));
}
