// Drive operations that are not built yet. Each answers failure (-1, an empty
// text) and sends nothing, so that the drive data object is complete and
// callers see a clean failure. They are built next, and this file shrinks:
//   detail display and legends   PdInfoDetail, getPdLegend, getJbodLegend
//   failure record               PdFailureInfo
//   power-on hours               getPDPowerOnHours
//   error counters, performance  getDpmDataSum, getDpmDataEx, getDpmHistDataSum,
//                                getDrvErrCounters, getPhyEnclErrorCounters,
//                                resetDrvErrCounters, getDrvPhyErrorCounters,
//                                resetDrvPhyErrorCounters
//   partition scan               scanPdPartitions
//   OEM identification           checkifMORVATdrive, checkifMORVATEnclosure
#include "firmware/drive/PdDataQmx.h"
#include "output/DebugLog.h"

namespace {

uint32_t notBuilt(const char* name) {
    debugLog(2, "PdDataQmx::%s is not built yet", name);
    return kPdFailure;
}

} // namespace

uint32_t PdDataQmx::PdInfoDetail(json::Object*) {
    return notBuilt("PdInfoDetail");
}
std::string PdDataQmx::getPdLegend() {
    notBuilt("getPdLegend");
    return std::string();
}
std::string PdDataQmx::getJbodLegend() {
    notBuilt("getJbodLegend");
    return std::string();
}
uint32_t PdDataQmx::PdFailureInfo(json::Object*) {
    return notBuilt("PdFailureInfo");
}
uint32_t PdDataQmx::getPDPowerOnHours(uint64_t*, std::string*, uint8_t) {
    return notBuilt("getPDPowerOnHours");
}
uint32_t PdDataQmx::getDpmDataSum(uint32_t, void*) {
    return notBuilt("getDpmDataSum");
}
uint32_t PdDataQmx::getDpmDataEx(uint32_t, void*) {
    return notBuilt("getDpmDataEx");
}
uint32_t PdDataQmx::getDpmHistDataSum(void*) {
    return notBuilt("getDpmHistDataSum");
}
uint32_t PdDataQmx::getDrvErrCounters(void**) {
    return notBuilt("getDrvErrCounters");
}
uint32_t PdDataQmx::getPhyEnclErrorCounters(uint64_t, uint8_t, uint8_t**) {
    return notBuilt("getPhyEnclErrorCounters");
}
uint32_t PdDataQmx::resetDrvErrCounters() {
    return notBuilt("resetDrvErrCounters");
}
uint32_t PdDataQmx::getDrvPhyErrorCounters(uint32_t*, uint32_t*) {
    return notBuilt("getDrvPhyErrorCounters");
}
uint32_t PdDataQmx::resetDrvPhyErrorCounters(uint32_t) {
    return notBuilt("resetDrvPhyErrorCounters");
}
uint32_t PdDataQmx::scanPdPartitions() {
    return notBuilt("scanPdPartitions");
}
uint32_t PdDataQmx::checkifMORVATdrive(uint8_t*, uint32_t) {
    return notBuilt("checkifMORVATdrive");
}
uint32_t PdDataQmx::checkifMORVATEnclosure(uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*) {
    return notBuilt("checkifMORVATEnclosure");
}
