#include "commands/maintenance/ResCtrP.h"

#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

int ResCtrP::changeState(Adapter* adapter, maintenance::MethodRows& rows, bool* abandon) {
    DebugScope scope("ResCtrP::changeState");
    uint8_t supported = 0;
    int status = suspendResumeSupport(adapter, &supported);
    if (status != 0) {
        *abandon = true;
        return scope.exit(status);
    }
    // The method is named only once the resume is sent.
    if (!supported) {
        rows.failure(0, "", "Not Supported");
        return scope.exit(0);
    }
    const char* method = "Resume PatrolRead";
    status = static_cast<int>(adapter->resumePr());
    if (status == 0)
        rows.success(method, "Success");
    else
        rows.failure(status, method, "resumePr failed");
    return scope.exit(status);
}
