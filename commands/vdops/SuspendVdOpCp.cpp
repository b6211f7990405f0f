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

int SuspendVdOpCp::process(CommandContext& context) {
    DebugScope scope("SuspendVdOpCp::process");
    return scope.exit(runVerb(context));
}
