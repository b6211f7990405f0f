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
uint32_t notBuiltAnswer(const char* name) {
    debugLog(2, "AdapterDataQmx::%s is not built yet", name);
    return 0;
}
} // namespace

// NOT BUILT
uint32_t AdapterDataQmx::getKeyID(std::string*, uint8_t) {
    return notBuilt("getKeyID");
}

// NOT BUILT
uint32_t AdapterDataQmx::setKeyID(std::string*) {
    return notBuilt("setKeyID");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowBasic(json::Object*) {
    return notBuilt("getShowBasic");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowVersion(json::Object*) {
    return notBuilt("getShowVersion");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowBus(json::Object*) {
    return notBuilt("getShowBus");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowPendingImages(json::Object*) {
    return notBuilt("getShowPendingImages");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowStatus(json::Object*) {
    return notBuilt("getShowStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowSupportedAdpOperations(json::Object*) {
    return notBuilt("getShowSupportedAdpOperations");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowSupportedPDOperations(json::Object*) {
    return notBuilt("getShowSupportedPDOperations");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowSupportedAdpOperations2(json::Object*) {
    return notBuilt("getShowSupportedAdpOperations2");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowSupportedVDOperations(json::Object*) {
    return notBuilt("getShowSupportedVDOperations");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowHwConfig(json::Object*) {
    return notBuilt("getShowHwConfig");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowPolicies(json::Object*) {
    return notBuilt("getShowPolicies");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowBoot(json::Object*) {
    return notBuilt("getShowBoot");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowClusterInfo(json::Object*) {
    return notBuilt("getShowClusterInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowDefaults(json::Object*) {
    return notBuilt("getShowDefaults");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowCapabilities(json::Object*) {
    return notBuilt("getShowCapabilities");
}

// NOT BUILT
uint32_t AdapterDataQmx::getShowNextSchdTask(json::Object*) {
    return notBuilt("getShowNextSchdTask");
}

// NOT BUILT
uint32_t AdapterDataQmx::showSSCDFlush(json::Array*) {
    return notBuilt("showSSCDFlush");
}

// NOT BUILT
uint32_t AdapterDataQmx::startDiagPhyLoopBackTest(uint32_t, json::Array*, uint8_t*) {
    return notBuilt("startDiagPhyLoopBackTest");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBootVdId(RaidElementId**) {
    return notBuilt("getBootVdId");
}

// NOT BUILT
uint32_t AdapterDataQmx::setfactoryDefaults() {
    return notBuilt("setfactoryDefaults");
}

// NOT BUILT
uint32_t AdapterDataQmx::flushCache() {
    return notBuilt("flushCache");
}

// NOT BUILT
uint32_t AdapterDataQmx::clearEventLog() {
    return notBuilt("clearEventLog");
}

// NOT BUILT
uint32_t AdapterDataQmx::getEventLogInfo(HX_EVT_LOG_INFO**) {
    return notBuilt("getEventLogInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::getEventCnt(uint32_t*, uint32_t, uint32_t) {
    return notBuilt("getEventCnt");
}

// NOT BUILT
uint32_t AdapterDataQmx::getEventList(uint32_t, void*, uint32_t, uint32_t) {
    return notBuilt("getEventList");
}

// NOT BUILT
uint32_t AdapterDataQmx::startPr() {
    return notBuilt("startPr");
}

// NOT BUILT
uint32_t AdapterDataQmx::stopPr() {
    return notBuilt("stopPr");
}

// NOT BUILT
uint32_t AdapterDataQmx::setPrMode(uint8_t) {
    return notBuilt("setPrMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::setSSDPrStatus(uint8_t) {
    return notBuilt("setSSDPrStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::setMaxConcurrentPD(uint8_t) {
    return notBuilt("setMaxConcurrentPD");
}

// NOT BUILT
uint32_t AdapterDataQmx::setPRSchedExcludedLdList(ArrayList<uint16_t>*) {
    return notBuilt("setPRSchedExcludedLdList");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPRSchedExcludedLdList(ArrayList<uint16_t>*) {
    return notBuilt("getPRSchedExcludedLdList");
}

// NOT BUILT
uint8_t AdapterDataQmx::getPrMode() {
    return static_cast<uint8_t>(notBuiltAnswer("getPrMode"));
}

// NOT BUILT
uint32_t AdapterDataQmx::setPrExecDelay(uint32_t) {
    return notBuilt("setPrExecDelay");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPrExecDelay() {
    return notBuiltAnswer("getPrExecDelay");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPrState() {
    return notBuiltAnswer("getPrState");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPrNumIteration() {
    return notBuiltAnswer("getPrNumIteration");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPrConcurrentPd() {
    return notBuiltAnswer("getPrConcurrentPd");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPrNumPdComplete() {
    return notBuiltAnswer("getPrNumPdComplete");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSSDPrStatus(uint8_t*) {
    return notBuilt("getSSDPrStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::setPrStartTime(const struct tm*) {
    return notBuilt("setPrStartTime");
}

// NOT BUILT
uint32_t AdapterDataQmx::ccSchedSupported() {
    return notBuiltAnswer("ccSchedSupported");
}

// NOT BUILT
uint32_t AdapterDataQmx::setCcSchedMode(uint8_t, ArrayList<uint16_t>*, const struct tm*, uint32_t) {
    return notBuilt("setCcSchedMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::setCcScStartTime(const struct tm*) {
    return notBuilt("setCcScStartTime");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedMode(uint8_t*) {
    return notBuilt("getCcSchedMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedState(uint8_t*) {
    return notBuilt("getCcSchedState");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedNumLdDone(uint8_t*) {
    return notBuilt("getCcSchedNumLdDone");
}

// NOT BUILT
uint32_t AdapterDataQmx::setCcScExecDelay(uint32_t) {
    return notBuilt("setCcScExecDelay");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedExecDelay(uint32_t*) {
    return notBuilt("getCcSchedExecDelay");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedNumIteration(uint32_t*) {
    return notBuilt("getCcSchedNumIteration");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedStartTime(struct tm*) {
    return notBuilt("getCcSchedStartTime");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCcSchedExcludedLdList(ArrayList<uint16_t>*) {
    return notBuilt("getCcSchedExcludedLdList");
}

// NOT BUILT
uint32_t AdapterDataQmx::startDiag(uint32_t, json::Array*) {
    return notBuilt("startDiag");
}

// NOT BUILT
uint32_t AdapterDataQmx::adpBBUTest() {
    return notBuilt("adpBBUTest");
}

// NOT BUILT
uint32_t AdapterDataQmx::isClearConfigAllowed(uint8_t*) {
    return notBuilt("isClearConfigAllowed");
}

// NOT BUILT
uint32_t AdapterDataQmx::isAddConfigAllowed(uint8_t*) {
    return notBuilt("isAddConfigAllowed");
}

// NOT BUILT
uint32_t AdapterDataQmx::adpShutDown(uint8_t) {
    return notBuilt("adpShutDown");
}

// NOT BUILT
uint32_t AdapterDataQmx::adpRestart(uint8_t) {
    return notBuilt("adpRestart");
}

// NOT BUILT
uint32_t AdapterDataQmx::getMuxCount(uint8_t*) {
    return notBuilt("getMuxCount");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConnectorCount(uint8_t*) {
    return notBuilt("getConnectorCount");
}

// NOT BUILT
uint32_t AdapterDataQmx::getMuxMode(uint8_t*, uint8_t) {
    return notBuilt("getMuxMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPhyConnection(uint8_t*, uint8_t) {
    return notBuilt("getPhyConnection");
}

// NOT BUILT
uint32_t AdapterDataQmx::setMuxMode(uint8_t, uint8_t) {
    return notBuilt("setMuxMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::beginMuxModeUpdate() {
    return notBuilt("beginMuxModeUpdate");
}

// NOT BUILT
uint32_t AdapterDataQmx::endMuxModeUpdate() {
    return notBuilt("endMuxModeUpdate");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConnectorLocation(uint8_t, uint8_t*) {
    return notBuilt("getConnectorLocation");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConnectorName(uint8_t, std::string**) {
    return notBuilt("getConnectorName");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConnectorsValue(void*) {
    return notBuilt("getConnectorsValue");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPhyCount(uint32_t*) {
    return notBuilt("getPhyCount");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConfigPageInfo(uint32_t, void*) {
    return notBuilt("getConfigPageInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConfigPageInfoMPI2(uint32_t, void*) {
    return notBuilt("getConfigPageInfoMPI2");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConfigPageGeneric(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t*,
                                              uint32_t) {
    return notBuilt("getConfigPageGeneric");
}

// NOT BUILT
uint32_t AdapterDataQmx::readManufacturingPage(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, void**,
                                               uint32_t*) {
    return notBuilt("readManufacturingPage");
}

// NOT BUILT
uint32_t AdapterDataQmx::writeManufacturingPage(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t*,
                                                uint32_t*) {
    return notBuilt("writeManufacturingPage");
}

// NOT BUILT
uint32_t AdapterDataQmx::getLaneConnectionInfo(uint32_t, uint64_t*) {
    return notBuilt("getLaneConnectionInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSASPortNumber(uint32_t, uint32_t*) {
    return notBuilt("getSASPortNumber");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSASPortNumberValid(uint32_t, uint32_t*) {
    return notBuilt("getSASPortNumberValid");
}

// NOT BUILT
uint32_t AdapterDataQmx::getLinkSpeed(uint32_t, uint32_t*) {
    return notBuilt("getLinkSpeed");
}

// NOT BUILT
uint32_t AdapterDataQmx::getConnectorIndex(uint32_t, uint8_t*) {
    return notBuilt("getConnectorIndex");
}

// NOT BUILT
uint32_t AdapterDataQmx::isPhyDisable(uint32_t, uint8_t*) {
    return notBuilt("isPhyDisable");
}

// NOT BUILT
uint32_t AdapterDataQmx::setLinkSpeed(uint32_t, uint32_t) {
    return notBuilt("setLinkSpeed");
}

// NOT BUILT
uint32_t AdapterDataQmx::getAllLaneConnectionInfo(void*) {
    return notBuilt("getAllLaneConnectionInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::getLaneConnectionInfo(void*, uint8_t) {
    return notBuilt("getLaneConnectionInfo");
}

// NOT BUILT
uint32_t AdapterDataQmx::destroyLockKey() {
    return notBuilt("destroyLockKey");
}

// NOT BUILT
uint32_t AdapterDataQmx::createLockKey(const std::string&, const std::string&, const std::string&, uint32_t) {
    return notBuilt("createLockKey");
}

// NOT BUILT
uint32_t AdapterDataQmx::rekeyLock(const std::string&) {
    return notBuilt("rekeyLock");
}

// NOT BUILT
uint32_t AdapterDataQmx::lockKeyFromEscrow(const std::string&) {
    return notBuilt("lockKeyFromEscrow");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSuggestedSecurityKey(std::string*) {
    return notBuilt("getSuggestedSecurityKey");
}

// NOT BUILT
uint32_t AdapterDataQmx::verifyLockKey(const std::string&, uint32_t) {
    return notBuilt("verifyLockKey");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPreservedCacheVDBits(void*) {
    return notBuilt("getPreservedCacheVDBits");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPreservedCacheVDBitsExt(void*) {
    return notBuilt("getPreservedCacheVDBitsExt");
}

// NOT BUILT
uint32_t AdapterDataQmx::clearPreservedCacheData(uint8_t) {
    return notBuilt("clearPreservedCacheData");
}

// NOT BUILT
uint32_t AdapterDataQmx::createLockKeyUseEKMS(uint32_t) {
    return notBuilt("createLockKeyUseEKMS");
}

// NOT BUILT
uint32_t AdapterDataQmx::startAEC(uint32_t) {
    return notBuilt("startAEC");
}

// NOT BUILT
uint32_t AdapterDataQmx::RekeyLockKeyinEKMS() {
    return notBuilt("RekeyLockKeyinEKMS");
}

// NOT BUILT
uint32_t AdapterDataQmx::stopAEC() {
    return notBuilt("stopAEC");
}

// NOT BUILT
uint32_t AdapterDataQmx::disableAEC() {
    return notBuilt("disableAEC");
}

// NOT BUILT
uint32_t AdapterDataQmx::setAECCaptureMode(uint8_t) {
    return notBuilt("setAECCaptureMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::getAEC(void*, uint8_t, uint32_t*) {
    return notBuilt("getAEC");
}

// NOT BUILT
uint32_t AdapterDataQmx::showAECSettings(uint32_t*) {
    return notBuilt("showAECSettings");
}

// NOT BUILT
uint32_t AdapterDataQmx::filterAECMask(uint32_t, uint8_t) {
    return notBuilt("filterAECMask");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryTemperature(uint8_t*) {
    return notBuilt("getBatteryTemperature");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryType(uint8_t*) {
    return notBuilt("getBatteryType");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatterySubType(uint8_t*) {
    return notBuilt("getBatterySubType");
}

// NOT BUILT
uint32_t AdapterDataQmx::isBBUTransparentLearnSet(uint8_t*) {
    return notBuilt("isBBUTransparentLearnSet");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryDesignInfoTransparentLearnsSupport(uint8_t*) {
    return notBuilt("getBatteryDesignInfoTransparentLearnsSupport");
}

// NOT BUILT
uint32_t AdapterDataQmx::isI2cErrorsDetected(uint8_t*) {
    return notBuilt("isI2cErrorsDetected");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryAutoLearnMode(uint8_t*) {
    return notBuilt("getBatteryAutoLearnMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::setBatteryAutoLearnMode(uint8_t*) {
    return notBuilt("setBatteryAutoLearnMode");
}

// NOT BUILT
uint32_t AdapterDataQmx::getWritePolicyChngReason(uint8_t*) {
    return notBuilt("getWritePolicyChngReason");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryState(uint32_t*) {
    return notBuilt("getBatteryState");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryTemperatureStatus(uint32_t*) {
    return notBuilt("getBatteryTemperatureStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryDeviceName(const char**) {
    return notBuilt("getBatteryDeviceName");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryAutoLearnPeriod(uint32_t*) {
    return notBuilt("getBatteryAutoLearnPeriod");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryNextLearnTime(uint32_t*) {
    return notBuilt("getBatteryNextLearnTime");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryFullCapacity(uint16_t*) {
    return notBuilt("getBatteryFullCapacity");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBatteryRemainingCapacity(uint16_t*) {
    return notBuilt("getBatteryRemainingCapacity");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBattRelativeStateOfCharge(uint16_t*) {
    return notBuilt("getBattRelativeStateOfCharge");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBattAvgTimeToEmpty(uint16_t*) {
    return notBuilt("getBattAvgTimeToEmpty");
}

// NOT BUILT
uint32_t AdapterDataQmx::clearAECMask(uint32_t, uint8_t) {
    return notBuilt("clearAECMask");
}

// NOT BUILT
uint32_t AdapterDataQmx::suspendPr() {
    return notBuilt("suspendPr");
}

// NOT BUILT
uint32_t AdapterDataQmx::resumePr() {
    return notBuilt("resumePr");
}

// NOT BUILT
uint32_t AdapterDataQmx::GetExpanderNumPhy(uint64_t, uint8_t*) {
    return notBuilt("GetExpanderNumPhy");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSscdTargetIds(void**, uint8_t) {
    return notBuilt("getSscdTargetIds");
}

// NOT BUILT
uint32_t AdapterDataQmx::setSscdTargetIds(void*) {
    return notBuilt("setSscdTargetIds");
}

// NOT BUILT
uint32_t AdapterDataQmx::isSSDCindrelEnabled(uint8_t*) {
    return notBuilt("isSSDCindrelEnabled");
}

// NOT BUILT
uint32_t AdapterDataQmx::isBBUPresent(uint8_t*) {
    return notBuilt("isBBUPresent");
}

// NOT BUILT
uint32_t AdapterDataQmx::isBbuFwStatusBit0Clear(uint8_t*) {
    return notBuilt("isBbuFwStatusBit0Clear");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBbuOverallStatus(uint8_t*) {
    return notBuilt("getBbuOverallStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBbuStatus(void*) {
    return notBuilt("getBbuStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::getBbuFwStatus(uint32_t*) {
    return notBuilt("getBbuFwStatus");
}

// NOT BUILT
uint32_t AdapterDataQmx::isDualFwUpdateSupported(uint8_t*) {
    return notBuilt("isDualFwUpdateSupported");
}

// NOT BUILT
uint32_t AdapterDataQmx::getLDSpanList(void*) {
    return notBuilt("getLDSpanList");
}

// NOT BUILT
uint32_t AdapterDataQmx::isCtrlhas64VDLimit() {
    return notBuiltAnswer("isCtrlhas64VDLimit");
}

// NOT BUILT
uint32_t AdapterDataQmx::getPatrolReadSchedStartTime(struct tm*) {
    return notBuilt("getPatrolReadSchedStartTime");
}

// NOT BUILT
uint32_t AdapterDataQmx::sscForceFlush(uint8_t, uint16_t) {
    return notBuilt("sscForceFlush");
}

// NOT BUILT
uint32_t AdapterDataQmx::getCurrentConfigSSCSize(uint64_t*) {
    return notBuilt("getCurrentConfigSSCSize");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSnapDumpHDR(void*, uint32_t) {
    return notBuilt("getSnapDumpHDR");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSnapDumpData(void*, uint8_t, uint32_t, uint32_t) {
    return notBuilt("getSnapDumpData");
}

// NOT BUILT
uint32_t AdapterDataQmx::getSecureBootDetails(json::Object*) {
    return notBuilt("getSecureBootDetails");
}
