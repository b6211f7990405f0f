#include "commands/vdops/ResumeVdOpCp.h"

#include "base/ControllerCodes.h"
#include "grammar/TokenCodes.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"

namespace {
// The resume texts are fixed in every edition, and keep their letter case.
const SuspendResumeVdOp::Verb kResume = {
    "Resume",
    {"Resume Operation failed",
     "Resume Operation failed",
     "Resume Operation failed",
     "Resume",
     false,
     {0, {"Resume Vd Operation failed", "Resume EPD Operation failed", "Resume JBOD Operation failed"}},
     {0, {"Invalid VD number", "Invalid EPD number", "Invalid JBOD number"}},
     {0, {"Resume VD Operation Success", "Resume EPD Operation Success", "Resume JBOD Operation Success"}}},
    "Resume Operation failed",
    &VirtualDisk::validToResumeCCBGI,
    &VirtualDisk::resumeCCBGI,
    &VirtualDisk::validToResumeRecon,
    &VirtualDisk::resumeRecon,
    "Failed to Resume CC",
    "Failed to resume BGI",
    "Failed to resume %s",
};
} // namespace

ResumeVdOpCp::ResumeVdOpCp() : SuspendResumeVdOp(kResume) {}

int ResumeVdOpCp::process(CommandContext& context) {
    DebugScope scope("ResumeVdOpCp::process");
    return scope.exit(runVerb(context));
}
