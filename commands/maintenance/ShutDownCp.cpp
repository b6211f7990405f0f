#include "commands/maintenance/ShutDownCp.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

const ControllerResetCp::Texts& ShutDownCp::texts() const {
    DebugScope scope("ShutDownCp::texts");
    static const Texts kTexts = {"ShutDown", "Adapter ShutDown", "Adapter ShutDown Success"};
    return kTexts;
}

int ShutDownCp::send(Adapter* adapter) {
    DebugScope scope("ShutDownCp::send");
    int status = static_cast<int>(adapter->adpShutDown(1));
    debugLog(4, "ShutDownCp::process - adpShutDown retCode :%d", status);
    return scope.exit(status);
}
