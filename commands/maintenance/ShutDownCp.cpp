#include "commands/maintenance/ShutDownCp.h"

#include "commands/supportlog/RaidProcessor.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

CommandProcessor* ShutDownCp::createInstance(uint16_t controllerType) {
    DebugScope scope("ShutDownCp::createInstance");
    return supportlog::createForRaid<ShutDownCp>(controllerType);
}

ArrayList<unsigned short>* ShutDownCp::getCpIds() {
    DebugScope scope("ShutDownCp::getCpIds");
    return supportlog::cpIds(TOKEN_CPID_CTRL_SHUTDOWN);
}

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
