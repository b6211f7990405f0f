#include "commands/maintenance/StopCtrP.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

int StopCtrP::changeState(Adapter* adapter, maintenance::MethodRows& rows, bool*) {
    DebugScope scope("StopCtrP::changeState");
    const char* method = "Stop PatrolRead";
    // A state that cannot be read counts as a run in progress (3).
    uint32_t state = adapter->getPrState();
    debugLog(4, "StopCtrP::process prSt=%d", static_cast<int>(state));
    if (state == 0) {
        rows.failure(0, method, "Patrol Read not in progress");
        return scope.exit(0);
    }
    int status = static_cast<int>(adapter->stopPr());
    if (status == 0)
        rows.success(method, "Success");
    else
        rows.failure(status, method, "stopPr failed");
    return scope.exit(status);
}
