#include "commands/maintenance/StrtCtrP.h"

#include "commands/supportlog/RaidProcessor.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

CommandProcessor* StrtCtrP::createInstance(uint16_t controllerType) {
    DebugScope scope("StrtCtrP::createInstance");
    return supportlog::createForRaid<StrtCtrP>(controllerType);
}

ArrayList<unsigned short>* StrtCtrP::getCpIds() {
    DebugScope scope("StrtCtrP::getCpIds");
    return supportlog::cpIds(TOKEN_CPID_CTRL_START);
}

int StrtCtrP::changeState(Adapter* adapter, maintenance::MethodRows& rows, bool*) {
    DebugScope scope("StrtCtrP::changeState");
    const char* method = "Start PatrolRead";
    int status = static_cast<int>(adapter->startPr());
    debugLog(3, "StrtCtrP::process startPr returned=%d", status);
    if (status == 0) {
        rows.success(method, "Success");
    } else {
        std::string text = getfwerrordescription(status);
        rows.failure(status, method, text.empty() ? "startPr failed" : text);
    }
    return scope.exit(status);
}
