// The automatic configuration, not built yet: it answers failure until its
// implementation replaces it.
#include "firmware/config/RmDataQmx.h"
#include "firmware/config/Trace.h"

namespace {

int32_t notBuilt(const char* name) {
    debugLog(3, "%s: not built yet", name);
    return -1;
}

} // namespace

int32_t RmDataQmx::createAutoConfig(void*, uint8_t, uint8_t, uint8_t) {
    return notBuilt("RmDataQmx::createAutoConfig");
}

