// Configuration operations of other areas that are not built yet: saved
// configurations, new-drive builders of the list cache, foreign
// configurations, automatic configuration and controller health, snapshots,
// SSD caching and VF maps. Each answers failure until its implementation
// replaces it.
#include "firmware/config/RmDataQmx.h"
#include "firmware/config/Trace.h"

namespace {

int32_t notBuilt(const char* name) {
    debugLog(3, "%s: not built yet", name);
    return -1;
}

} // namespace

int32_t RmDataQmx::saveConfiguration(const char*) {
    return notBuilt("RmDataQmx::saveConfiguration");
}

int32_t RmDataQmx::restoreConfiguration(const char*) {
    return notBuilt("RmDataQmx::restoreConfiguration");
}

int32_t RmDataQmx::getFrnCfgCount(uint8_t*) {
    return notBuilt("RmDataQmx::getFrnCfgCount");
}

int32_t RmDataQmx::getFrnRmCfg(RmCfg**, uint8_t, uint8_t) {
    return notBuilt("RmDataQmx::getFrnRmCfg");
}

int32_t RmDataQmx::importFrnCfg(uint8_t) {
    return notBuilt("RmDataQmx::importFrnCfg");
}

int32_t RmDataQmx::clearFrnCfg(uint8_t) {
    return notBuilt("RmDataQmx::clearFrnCfg");
}

int32_t RmDataQmx::getOrphanPdList(PdList*) {
    return notBuilt("RmDataQmx::getOrphanPdList");
}

int32_t RmDataQmx::sendSnapshotDcmd(uint32_t, void*, uint32_t) {
    return notBuilt("RmDataQmx::sendSnapshotDcmd");
}

int32_t RmDataQmx::getSnapshotInfo(uint8_t, void**) {
    return notBuilt("RmDataQmx::getSnapshotInfo");
}

int32_t RmDataQmx::getViewInfo(uint8_t, void*) {
    return notBuilt("RmDataQmx::getViewInfo");
}

int32_t RmDataQmx::getViewList(void**) {
    return notBuilt("RmDataQmx::getViewList");
}

int32_t RmDataQmx::createAutoConfig(void*, uint8_t, uint8_t, uint8_t) {
    return notBuilt("RmDataQmx::createAutoConfig");
}

int32_t RmDataQmx::commitAutoConfig(void*) {
    return notBuilt("RmDataQmx::commitAutoConfig");
}

uint8_t RmDataQmx::getControllerStatus() {
    notBuilt("RmDataQmx::getControllerStatus");
    return 0xFF;
}

int32_t RmDataQmx::getXjVdCount(uint8_t*) {
    return notBuilt("RmDataQmx::getXjVdCount");
}

int32_t RmDataQmx::getCindrelState(uint8_t*) {
    return notBuilt("RmDataQmx::getCindrelState");
}

int32_t RmDataQmx::getSscdTargetIdsList(void**, uint8_t) {
    return notBuilt("RmDataQmx::getSscdTargetIdsList");
}

int32_t RmDataQmx::setSscdTargetIdsList(uint8_t, uint8_t) {
    return notBuilt("RmDataQmx::setSscdTargetIdsList");
}

int32_t RmDataQmx::getSSDCachingStatus(uint8_t, uint8_t*) {
    return notBuilt("RmDataQmx::getSSDCachingStatus");
}

int32_t RmDataQmx::getHxLDVFMapAffiliationList(void**, uint8_t) {
    return notBuilt("RmDataQmx::getHxLDVFMapAffiliationList");
}

int32_t RmDataQmx::setHxLDVFMapAffiliationList(void**) {
    return notBuilt("RmDataQmx::setHxLDVFMapAffiliationList");
}

int32_t RmDataQmx::getLdVfMap(void**, uint8_t) {
    return notBuilt("RmDataQmx::getLdVfMap");
}

int32_t RmDataQmx::setLdVfMap(void**, uint8_t, uint16_t) {
    return notBuilt("RmDataQmx::setLdVfMap");
}
