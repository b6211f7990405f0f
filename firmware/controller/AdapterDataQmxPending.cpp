// Operations of AdapterDataQmx that are not built yet. Each answers the failure
// status -1 (or, for an operation that answers a count or flag itself, 0)
// without sending anything, and is marked NOT BUILT; the areas that build them
// replace them here, operation by operation, with their own files.
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"

namespace {
uint32_t notBuilt(const char* name) {
    debugLog(2, "AdapterDataQmx::%s is not built yet", name);
    return kAdpFailure;
}
} // namespace

// NOT BUILT
uint32_t AdapterDataQmx::isSSDCindrelEnabled(uint8_t*) {
    return notBuilt("isSSDCindrelEnabled");
}

// NOT BUILT
uint32_t AdapterDataQmx::isDualFwUpdateSupported(uint8_t*) {
    return notBuilt("isDualFwUpdateSupported");
}
