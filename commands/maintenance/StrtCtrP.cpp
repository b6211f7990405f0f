#include "commands/maintenance/StrtCtrP.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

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
