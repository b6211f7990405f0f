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

uint32_t VdDataQmx::getVdInfo(json::Object*) {
    return notBuilt("VdDataQmx::getVdInfo");
}

uint32_t VdDataQmx::getForeignVdInfo(json::Object*) {
    return notBuilt("VdDataQmx::getForeignVdInfo");
}

uint32_t VdDataQmx::getVdDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getVdDetldInfo");
}

uint32_t VdDataQmx::getJbodDetldInfo(json::Object*) {
    return notBuilt("VdDataQmx::getJbodDetldInfo");
}

uint32_t VdDataQmx::getVDOverAllHealth(uint32_t*, uint32_t*) {
    return notBuilt("VdDataQmx::getVDOverAllHealth");
}

std::string VdDataQmx::getVdLegend(uint32_t) {
    notBuilt("VdDataQmx::getVdLegend");
    return std::string();
}

std::string VdDataQmx::getJbodLegend(uint8_t) {
    notBuilt("VdDataQmx::getJbodLegend");
    return std::string();
}
