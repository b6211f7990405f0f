#include "commands/maintenance/RestartCp.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

const ControllerResetCp::Texts& RestartCp::texts() const {
    DebugScope scope("RestartCp::texts");
    static const Texts kTexts = {"Restart", "Adapter Restart",
                                 "Adapter Restart in progress wait for few moments"};
    return kTexts;
}

int RestartCp::send(Adapter* adapter) {
    DebugScope scope("RestartCp::send");
    debugLog(4, "RestartCp::process - Issuing adapter restart");
    int status = static_cast<int>(adapter->adpRestart(1));
    debugLog(4, "RestartCp::process - Adapter restart - retCode :%d", status);
    return scope.exit(status);
}
