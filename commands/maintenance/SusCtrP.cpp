#include "commands/maintenance/SusCtrP.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

// Every controller type: on one that takes no firmware command the support
// query fails and the command ends with its status.
int SusCtrP::changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) {
    DebugScope scope("SusCtrP::changeState");
    const char* method = "Pause PatrolRead";
    uint8_t supported = 0;
    int status = suspendResumeSupport(adapter, &supported);
    if (status != 0) {
        *abandon = true;
        return scope.exit(status);
    }
    debugLog(4, "SusCtrP::process isSuspendResumeBGOpsSupported =%d", supported);
    if (!supported) {
        rows.failure(-1, method, "Not Supported");
        return scope.exit(-1);
    }
    status = static_cast<int>(adapter->suspendPr());
    debugLog(4, "SusCtrP::process suspendPr returned with=%d", status);
    if (status == 0)
        rows.success(method, "Success");
    else
        rows.failure(status, method, "Failed");
    return scope.exit(status);
}
