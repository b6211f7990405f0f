// Displays of the virtual-drive data interface that are not built yet (the
// list rows, details, legends and the overall health). Each answers failure
// until its implementation replaces it.
#include "firmware/config/Trace.h"
#include "firmware/config/VdDataQmx.h"

namespace {

const uint32_t kNotBuilt = static_cast<uint32_t>(-1);

uint32_t notBuilt(const char* name) {
    debugLog(3, "%s: not built yet", name);
    return kNotBuilt;
}

} // namespace

uint32_t VdDataQmx::VdInfo(json::Object*) {
    return notBuilt("VdDataQmx::VdInfo");
}

uint32_t VdDataQmx::getVdDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getVdDetldInfo");
}

uint32_t VdDataQmx::getJbodDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getJbodDetldInfo");
}

std::string VdDataQmx::getJbodLegend(uint8_t) {
    notBuilt("VdDataQmx::getJbodLegend");
    return std::string();
}
