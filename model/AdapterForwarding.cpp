// Forwarding methods of the Adapter facade: each passes its arguments unchanged to the
// data object and returns its result.
#include "model/Adapter.h"

uint32_t Adapter::getRebuildRate(uint8_t* out) {
    return adapterData->getRebuildRate(out);
}
uint32_t Adapter::getpatrolReadRate(uint8_t* out) {
    return adapterData->getpatrolReadRate(out);
}
uint32_t Adapter::getbgiRate(uint8_t* out) {
    return adapterData->getbgiRate(out);
}
uint32_t Adapter::getccRate(uint8_t* out) {
    return adapterData->getccRate(out);
}
uint32_t Adapter::getreconRate(uint8_t* out) {
    return adapterData->getreconRate(out);
}
uint32_t Adapter::getcacheFlushInterval(uint8_t* out) {
    return adapterData->getcacheFlushInterval(out);
}
uint32_t Adapter::getspinupDriveCount(uint8_t* out) {
    return adapterData->getspinupDriveCount(out);
}
uint32_t Adapter::getspinupDelay(uint8_t* out) {
    return adapterData->getspinupDelay(out);
}
uint32_t Adapter::getclusterState(uint8_t* out) {
    return adapterData->getclusterState(out);
}
uint32_t Adapter::getcoercionMode(uint8_t* out) {
    return adapterData->getcoercionMode(out);
}
uint32_t Adapter::getalarmState(uint8_t* out) {
    return adapterData->getalarmState(out);
}
uint32_t Adapter::getautoRbldState(uint8_t* out) {
    return adapterData->getautoRbldState(out);
}
uint32_t Adapter::getBatteryWarningState(uint8_t* out) {
    return adapterData->getBatteryWarningState(out);
}
uint32_t Adapter::getEccBucketSize(uint8_t* out) {
    return adapterData->getEccBucketSize(out);
}
uint32_t Adapter::getAbortCCOnError(uint8_t* out) {
    return adapterData->getAbortCCOnError(out);
}
uint32_t Adapter::getautoDetectBackPlaneState(uint8_t* out) {
    return adapterData->getautoDetectBackPlaneState(out);
}
uint32_t Adapter::isPowerSavingsSupported(uint8_t* out) {
    return adapterData->isPowerSavingsSupported(out);
}
uint32_t Adapter::getMaintPDFailHistState(uint8_t* out) {
    return adapterData->getMaintPDFailHistState(out);
}
uint32_t Adapter::getSSDPatrolReadState(uint8_t* out) {
    return adapterData->getSSDPatrolReadState(out);
}
uint32_t Adapter::getRestoreHotSpareOnInsertState(uint8_t* out) {
    return adapterData->getRestoreHotSpareOnInsertState(out);
}
uint32_t Adapter::getOnlineCtrlResetState(uint8_t* out) {
    return adapterData->getOnlineCtrlResetState(out);
}
uint32_t Adapter::getSesMultiPathCfg(uint8_t* out) {
    return adapterData->getSesMultiPathCfg(out);
}
uint32_t Adapter::getBootWithPinnedCacheState(uint8_t* out) {
    return adapterData->getBootWithPinnedCacheState(out);
}
uint32_t Adapter::getImmediateIO(uint8_t* out) {
    return adapterData->getImmediateIO(out);
}
uint32_t Adapter::getDriveActivityLED(uint8_t* out) {
    return adapterData->getDriveActivityLED(out);
}
uint32_t Adapter::getFlushWriteVerify(uint8_t* out) {
    return adapterData->getFlushWriteVerify(out);
}
uint32_t Adapter::getLargeIOSupport(uint8_t* out) {
    return adapterData->getLargeIOSupport(out);
}
uint32_t Adapter::getExposeEnclDevicesState(uint8_t* out) {
    return adapterData->getExposeEnclDevicesState(out);
}
uint32_t Adapter::getseqNum(uint16_t* out) {
    return adapterData->getseqNum(out);
}
uint32_t Adapter::getpredFailPollInterval(uint16_t* out) {
    return adapterData->getpredFailPollInterval(out);
}
uint32_t Adapter::getintThrottleCount(uint16_t* out) {
    return adapterData->getintThrottleCount(out);
}
uint32_t Adapter::getintThrottleTimeUs(uint16_t* out) {
    return adapterData->getintThrottleTimeUs(out);
}
uint32_t Adapter::getEccBucketLeakRate(uint16_t* out) {
    return adapterData->getEccBucketLeakRate(out);
}
uint32_t Adapter::getEccBucketCount(uint16_t* out) {
    return adapterData->getEccBucketCount(out);
}
uint32_t Adapter::getSpinDownTime(uint16_t* out) {
    return adapterData->getSpinDownTime(out);
}
uint32_t Adapter::getddfSize(uint16_t* out) {
    return adapterData->getddfSize(out);
}
uint32_t Adapter::getRevertibleHotSparesState(uint16_t* out) {
    return adapterData->getRevertibleHotSparesState(out);
}
uint32_t Adapter::getCopyBackState(uint32_t* out) {
    return adapterData->getCopyBackState(out);
}
uint32_t Adapter::getJBODState(uint32_t* out) {
    return adapterData->getJBODState(out);
}
uint32_t Adapter::isJBODSupported(uint32_t* out) {
    return adapterData->isJBODSupported(out);
}
uint32_t Adapter::isSecurityOnJBODSupported(uint32_t* out) {
    return adapterData->isSecurityOnJBODSupported(out);
}
uint32_t Adapter::isSupportAllowedOpsforDrvRemoval(uint32_t* out) {
    return adapterData->isSupportAllowedOpsforDrvRemoval(out);
}
uint32_t Adapter::getCacheBypassState(uint32_t* out) {
    return adapterData->getCacheBypassState(out);
}
uint32_t Adapter::getSMARTCopyBackState(uint32_t* out) {
    return adapterData->getSMARTCopyBackState(out);
}
uint32_t Adapter::getSSDSMARTCopyBackState(uint32_t* out) {
    return adapterData->getSSDSMARTCopyBackState(out);
}
uint32_t Adapter::getEnableSpinDnUnconfState(uint32_t* out) {
    return adapterData->getEnableSpinDnUnconfState(out);
}
uint32_t Adapter::getDisableSpinDnHSState(uint32_t* out) {
    return adapterData->getDisableSpinDnHSState(out);
}
uint32_t Adapter::getLoadBalanceState(uint32_t* out) {
    return adapterData->getLoadBalanceState(out);
}
uint32_t Adapter::getUseFDEOnlyEncrypt(uint32_t* out) {
    return adapterData->getUseFDEOnlyEncrypt(out);
}
uint32_t Adapter::getPciSlotNumber(uint8_t* slot) {
    return adapterData->getPciSlotNumber(slot);
}
uint32_t Adapter::getNCQState(uint32_t* out) {
    return adapterData->getNCQState(out);
}
uint32_t Adapter::getAutoEnhancedImportState(uint32_t* out) {
    return adapterData->getAutoEnhancedImportState(out);
}
uint32_t Adapter::getPrCorrectUncfgdAreas(uint32_t* out) {
    return adapterData->getPrCorrectUncfgdAreas(out);
}
uint32_t Adapter::isLargeIOSupported(uint32_t* out) {
    return adapterData->isLargeIOSupported(out);
}
uint32_t Adapter::getKeyID(std::string* keyId, uint8_t selector) {
    return adapterData->getKeyID(keyId, selector);
}
uint32_t Adapter::getSecurityKeyPerPD(uint32_t value) {
    return adapterData->getSecurityKeyPerPD(value);
}
uint32_t Adapter::getSecureAllPDs(uint32_t value) {
    return adapterData->getSecureAllPDs(value);
}
uint32_t Adapter::getDPMCfg(uint8_t* state, void* config) {
    return adapterData->getDPMCfg(state, config);
}
uint32_t Adapter::setDPMState(uint8_t mode, uint8_t value) {
    return adapterData->setDPMState(mode, value);
}
uint32_t Adapter::isExtMfgVPDFlashSupported() {
    return adapterData->isExtMfgVPDFlashSupported();
}
uint32_t Adapter::setRebuildRate(uint8_t* value) {
    return adapterData->setRebuildRate(value);
}
uint32_t Adapter::setpatrolReadRate(uint8_t* value) {
    return adapterData->setpatrolReadRate(value);
}
uint32_t Adapter::setbgiRate(uint8_t* value) {
    return adapterData->setbgiRate(value);
}
uint32_t Adapter::setccRate(uint8_t* value) {
    return adapterData->setccRate(value);
}
uint32_t Adapter::setreconRate(uint8_t* value) {
    return adapterData->setreconRate(value);
}
uint32_t Adapter::setcacheFlushInterval(uint8_t* value) {
    return adapterData->setcacheFlushInterval(value);
}
uint32_t Adapter::setspinupDriveCount(uint8_t* value) {
    return adapterData->setspinupDriveCount(value);
}
uint32_t Adapter::setspinupDelay(uint8_t* value) {
    return adapterData->setspinupDelay(value);
}
uint32_t Adapter::setcoercionMode(uint8_t* value) {
    return adapterData->setcoercionMode(value);
}
uint32_t Adapter::setautoRbldState(uint8_t* value) {
    return adapterData->setautoRbldState(value);
}
uint32_t Adapter::setautoDetectBackPlaneState(uint8_t* value) {
    return adapterData->setautoDetectBackPlaneState(value);
}
uint32_t Adapter::setMaintPDFailHistState(uint8_t* value) {
    return adapterData->setMaintPDFailHistState(value);
}
uint32_t Adapter::setseqNum(uint16_t* value) {
    return adapterData->setseqNum(value);
}
uint32_t Adapter::setpredFailPollInterval(uint16_t* value) {
    return adapterData->setpredFailPollInterval(value);
}
uint32_t Adapter::setintThrottleCount(uint16_t* value) {
    return adapterData->setintThrottleCount(value);
}
uint32_t Adapter::setintThrottleTimeUs(uint16_t* value) {
    return adapterData->setintThrottleTimeUs(value);
}
uint32_t Adapter::setclusterState(uint8_t value) {
    return adapterData->setclusterState(value);
}
uint32_t Adapter::setalarmState(uint8_t value) {
    return adapterData->setalarmState(value);
}
uint32_t Adapter::setBatteryWarningState(uint8_t value) {
    return adapterData->setBatteryWarningState(value);
}
uint32_t Adapter::setEccBucketSize(uint8_t value) {
    return adapterData->setEccBucketSize(value);
}
uint32_t Adapter::setAbortCCOnError(uint8_t value) {
    return adapterData->setAbortCCOnError(value);
}
uint32_t Adapter::setFlushWriteVerify(uint8_t value) {
    return adapterData->setFlushWriteVerify(value);
}
uint32_t Adapter::setSSDPatrolReadState(uint8_t value) {
    return adapterData->setSSDPatrolReadState(value);
}
uint32_t Adapter::setRestoreHotSpareOnInsertState(uint8_t value) {
    return adapterData->setRestoreHotSpareOnInsertState(value);
}
uint32_t Adapter::setOnlineCtrlResetState(uint8_t value) {
    return adapterData->setOnlineCtrlResetState(value);
}
uint32_t Adapter::setSesMultiPathCfg(uint8_t value) {
    return adapterData->setSesMultiPathCfg(value);
}
uint32_t Adapter::setBootWithPinnedCacheState(uint8_t value) {
    return adapterData->setBootWithPinnedCacheState(value);
}
uint32_t Adapter::setImmediateIO(uint8_t value) {
    return adapterData->setImmediateIO(value);
}
uint32_t Adapter::setDriveActivityLED(uint8_t value) {
    return adapterData->setDriveActivityLED(value);
}
uint32_t Adapter::setLargeIOSupport(uint8_t value) {
    return adapterData->setLargeIOSupport(value);
}
uint32_t Adapter::setEccBucketLeakRate(uint16_t value) {
    return adapterData->setEccBucketLeakRate(value);
}
uint32_t Adapter::setSpinDownTime(uint16_t value) {
    return adapterData->setSpinDownTime(value);
}
uint32_t Adapter::setCopyBackState(uint32_t* value) {
    return adapterData->setCopyBackState(value);
}
uint32_t Adapter::setJBODState(uint32_t* value) {
    return adapterData->setJBODState(value);
}
uint32_t Adapter::setCacheBypassState(uint32_t* value) {
    return adapterData->setCacheBypassState(value);
}
uint32_t Adapter::setSMARTCopyBackState(uint32_t* value) {
    return adapterData->setSMARTCopyBackState(value);
}
uint32_t Adapter::setSSDSMARTCopyBackState(uint32_t* value) {
    return adapterData->setSSDSMARTCopyBackState(value);
}
uint32_t Adapter::setLoadBalanceState(uint32_t* value) {
    return adapterData->setLoadBalanceState(value);
}
uint32_t Adapter::setUseFDEOnlyEncrypt(uint32_t* value) {
    return adapterData->setUseFDEOnlyEncrypt(value);
}
uint32_t Adapter::setPrCorrectUncfgdAreas(uint32_t* value) {
    return adapterData->setPrCorrectUncfgdAreas(value);
}
uint32_t Adapter::setEnableSpinDnUnconfState(int32_t value) {
    return adapterData->setEnableSpinDnUnconfState(value);
}
uint32_t Adapter::setDisableSpinDnHSState(int32_t value) {
    return adapterData->setDisableSpinDnHSState(value);
}
uint32_t Adapter::setNCQState(int32_t value) {
    return adapterData->setNCQState(value);
}
uint32_t Adapter::setConfigAutoBalance(int32_t value) {
    return adapterData->setConfigAutoBalance(value);
}
uint32_t Adapter::setAutoEnhancedImportState(int32_t value) {
    return adapterData->setAutoEnhancedImportState(value);
}
uint32_t Adapter::setKeyID(std::string* value) {
    return adapterData->setKeyID(value);
}
uint32_t Adapter::setSecurityKeyPerPD(uint32_t value) {
    return adapterData->setSecurityKeyPerPD(value);
}
uint32_t Adapter::setSecureAllPDs(uint32_t value) {
    return adapterData->setSecureAllPDs(value);
}
uint32_t Adapter::beginCtlrPropUpdate() {
    return adapterData->beginCtlrPropUpdate();
}
uint32_t Adapter::endCtlrPropUpdate() {
    return adapterData->endCtlrPropUpdate();
}
uint32_t Adapter::getPersonalitySettings(void* buffer, uint16_t size) {
    return adapterData->getPersonalitySettings(buffer, size);
}
uint32_t Adapter::setExposeEnclDevicesState(uint8_t* value) {
    return adapterData->setExposeEnclDevicesState(value);
}
uint32_t Adapter::getProfileMgmtSupport(uint8_t* out) {
    return adapterData->getProfileMgmtSupport(out);
}
uint32_t Adapter::getShowBasic(json::Object* rows) {
    return adapterData->getShowBasic(rows);
}
uint32_t Adapter::getShowVersion(json::Object* rows) {
    return adapterData->getShowVersion(rows);
}
uint32_t Adapter::getShowBus(json::Object* rows) {
    return adapterData->getShowBus(rows);
}
uint32_t Adapter::getShowPendingImages(json::Object* rows) {
    return adapterData->getShowPendingImages(rows);
}
uint32_t Adapter::getShowStatus(json::Object* rows) {
    return adapterData->getShowStatus(rows);
}
uint32_t Adapter::getShowSupportedAdpOperations(json::Object* rows) {
    return adapterData->getShowSupportedAdpOperations(rows);
}
uint32_t Adapter::getShowSupportedPDOperations(json::Object* rows) {
    return adapterData->getShowSupportedPDOperations(rows);
}
uint32_t Adapter::getShowSupportedAdpOperations2(json::Object* rows) {
    return adapterData->getShowSupportedAdpOperations2(rows);
}
uint32_t Adapter::getShowSupportedVDOperations(json::Object* rows) {
    return adapterData->getShowSupportedVDOperations(rows);
}
uint32_t Adapter::getShowHwConfig(json::Object* rows) {
    return adapterData->getShowHwConfig(rows);
}
uint32_t Adapter::getShowPolicies(json::Object* rows) {
    return adapterData->getShowPolicies(rows);
}
uint32_t Adapter::getShowBoot(json::Object* rows) {
    return adapterData->getShowBoot(rows);
}
uint32_t Adapter::getShowClusterInfo(json::Object* rows) {
    return adapterData->getShowClusterInfo(rows);
}
uint32_t Adapter::getShowDefaults(json::Object* rows) {
    return adapterData->getShowDefaults(rows);
}
uint32_t Adapter::getShowCapabilities(json::Object* rows) {
    return adapterData->getShowCapabilities(rows);
}
uint32_t Adapter::getShowNextSchdTask(json::Object* rows) {
    return adapterData->getShowNextSchdTask(rows);
}
uint32_t Adapter::getBasicCtrlInfo(json::Object* rows) {
    return adapterData->getBasicCtrlInfo(rows);
}
uint32_t Adapter::getShowImageVersions(json::Object* rows) {
    return adapterData->getShowImageVersions(rows);
}
uint32_t Adapter::showSSCDFlush(json::Array* rows) {
    return adapterData->showSSCDFlush(rows);
}
uint32_t Adapter::startDiagPhyLoopBackTest(uint32_t mode, json::Array* rows, uint8_t* passed) {
    return adapterData->startDiagPhyLoopBackTest(mode, rows, passed);
}
uint32_t Adapter::getbiosStatus(uint8_t* out) {
    return adapterData->getbiosStatus(out);
}
uint32_t Adapter::getbiosBEStatus(uint8_t* out) {
    return adapterData->getbiosBEStatus(out);
}
uint32_t Adapter::getbiosSOEStatus(uint8_t* out) {
    return adapterData->getbiosSOEStatus(out);
}
uint32_t Adapter::getbiosHCOEStatus(uint8_t* out) {
    return adapterData->getbiosHCOEStatus(out);
}
uint32_t Adapter::getbiosHSMStatus(uint8_t* out) {
    return adapterData->getbiosHSMStatus(out);
}
uint32_t Adapter::getbiosABS(uint8_t* out) {
    return adapterData->getbiosABS(out);
}
uint32_t Adapter::getbiosDeviceExposure(uint8_t* out) {
    return adapterData->getbiosDeviceExposure(out);
}
uint32_t Adapter::setbiosStatus(int8_t value) {
    return adapterData->setbiosStatus(value);
}
uint32_t Adapter::setbiosBEStatus(int8_t value) {
    return adapterData->setbiosBEStatus(value);
}
uint32_t Adapter::setbiosSOEStatus(int8_t value) {
    return adapterData->setbiosSOEStatus(value);
}
uint32_t Adapter::setbiosHCOEStatus(int8_t value) {
    return adapterData->setbiosHCOEStatus(value);
}
uint32_t Adapter::setbiosHSMStatus(int8_t value) {
    return adapterData->setbiosHSMStatus(value);
}
uint32_t Adapter::setbiosABS(int8_t value) {
    return adapterData->setbiosABS(value);
}
uint32_t Adapter::setbiosDeviceExposure(uint8_t value) {
    return adapterData->setbiosDeviceExposure(value);
}
uint32_t Adapter::setBootVd(VirtualDisk* value) {
    return adapterData->setBootVd(value);
}
uint32_t Adapter::setBootVd(PhysicalDevice* value) {
    return adapterData->setBootVd(value);
}
uint32_t Adapter::unsetBootVd() {
    return adapterData->unsetBootVd();
}
uint32_t Adapter::getFwVersion(std::string* text) {
    return adapterData->getFwVersion(text);
}
uint32_t Adapter::getBIOSVersion(std::string* text) {
    return adapterData->getBIOSVersion(text);
}
uint32_t Adapter::getProductName(std::string* text) {
    return adapterData->getProductName(text);
}
uint32_t Adapter::getPackageVersion(std::string* text) {
    return adapterData->getPackageVersion(text);
}
uint32_t Adapter::getBootBlkVersion(std::string* text) {
    return adapterData->getBootBlkVersion(text);
}
uint32_t Adapter::getPackageBuildVersion(char* version) {
    return adapterData->getPackageBuildVersion(version);
}
uint32_t Adapter::beginBIOSDataUpdate() {
    return adapterData->beginBIOSDataUpdate();
}
uint32_t Adapter::endBIOSDataUpdate() {
    return adapterData->endBIOSDataUpdate();
}
uint32_t Adapter::setfactoryDefaults() {
    return adapterData->setfactoryDefaults();
}
uint32_t Adapter::flushCache() {
    return adapterData->flushCache();
}
uint32_t Adapter::clearEventLog() {
    return adapterData->clearEventLog();
}
uint32_t Adapter::getEventLogInfo(HX_EVT_LOG_INFO** info) {
    return adapterData->getEventLogInfo(info);
}
uint32_t Adapter::getEventCnt(uint32_t* count, uint32_t startSeqNum, uint32_t classLocale) {
    return adapterData->getEventCnt(count, startSeqNum, classLocale);
}
uint32_t Adapter::getEventList(uint32_t word0, void* buffer, uint32_t size, uint32_t word1) {
    return adapterData->getEventList(word0, buffer, size, word1);
}
uint32_t Adapter::startPr() {
    return adapterData->startPr();
}
uint32_t Adapter::stopPr() {
    return adapterData->stopPr();
}
uint32_t Adapter::setPrMode(uint8_t value) {
    return adapterData->setPrMode(value);
}
uint32_t Adapter::setSSDPrStatus(uint8_t value) {
    return adapterData->setSSDPrStatus(value);
}
uint32_t Adapter::setMaxConcurrentPD(uint8_t value) {
    return adapterData->setMaxConcurrentPD(value);
}
uint32_t Adapter::setPRSchedExcludedLdList(ArrayList<uint16_t>* targetIds) {
    return adapterData->setPRSchedExcludedLdList(targetIds);
}
uint32_t Adapter::getPRSchedExcludedLdList(ArrayList<uint16_t>* targetIds) {
    return adapterData->getPRSchedExcludedLdList(targetIds);
}
uint8_t Adapter::getPrMode() {
    return adapterData->getPrMode();
}
uint32_t Adapter::setPrExecDelay(uint32_t value) {
    return adapterData->setPrExecDelay(value);
}
uint32_t Adapter::getPrExecDelay() {
    return adapterData->getPrExecDelay();
}
uint32_t Adapter::getPrState() {
    return adapterData->getPrState();
}
uint32_t Adapter::getPrNumIteration() {
    return adapterData->getPrNumIteration();
}
uint32_t Adapter::getPrConcurrentPd() {
    return adapterData->getPrConcurrentPd();
}
uint32_t Adapter::getPrNumPdComplete() {
    return adapterData->getPrNumPdComplete();
}
uint32_t Adapter::getSSDPrStatus(uint8_t* out) {
    return adapterData->getSSDPrStatus(out);
}
uint32_t Adapter::setPrStartTime(const struct tm* start) {
    return adapterData->setPrStartTime(start);
}
uint32_t Adapter::ccSchedSupported() {
    return adapterData->ccSchedSupported();
}
uint32_t Adapter::setCcSchedMode(uint8_t mode, ArrayList<uint16_t>* excluded, const struct tm* start,
                                 uint32_t delay) {
    return adapterData->setCcSchedMode(mode, excluded, start, delay);
}
uint32_t Adapter::setCcScStartTime(const struct tm* start) {
    return adapterData->setCcScStartTime(start);
}
uint32_t Adapter::getCcSchedMode(uint8_t* out) {
    return adapterData->getCcSchedMode(out);
}
uint32_t Adapter::getCcSchedState(uint8_t* out) {
    return adapterData->getCcSchedState(out);
}
uint32_t Adapter::getCcSchedNumLdDone(uint8_t* out) {
    return adapterData->getCcSchedNumLdDone(out);
}
uint32_t Adapter::setCcScExecDelay(uint32_t value) {
    return adapterData->setCcScExecDelay(value);
}
uint32_t Adapter::getCcSchedExecDelay(uint32_t* out) {
    return adapterData->getCcSchedExecDelay(out);
}
uint32_t Adapter::getCcSchedNumIteration(uint32_t* out) {
    return adapterData->getCcSchedNumIteration(out);
}
uint32_t Adapter::getCcSchedStartTime(struct tm* start) {
    return adapterData->getCcSchedStartTime(start);
}
uint32_t Adapter::getCcSchedExcludedLdList(ArrayList<uint16_t>* targetIds) {
    return adapterData->getCcSchedExcludedLdList(targetIds);
}
uint32_t Adapter::startDiag(uint32_t mailboxWord0, json::Array* results) {
    return adapterData->startDiag(mailboxWord0, results);
}
uint32_t Adapter::adpBBUTest() {
    return adapterData->adpBBUTest();
}
uint32_t Adapter::isAllowHDDSSDMix(uint8_t* out) {
    return adapterData->isAllowHDDSSDMix(out);
}
uint32_t Adapter::isAllowSSDMixInLd(uint8_t* out) {
    return adapterData->isAllowSSDMixInLd(out);
}
uint32_t Adapter::isGen2Card(uint8_t* out) {
    return adapterData->isGen2Card(out);
}
uint32_t Adapter::isAllowMixInLd(uint8_t* out) {
    return adapterData->isAllowMixInLd(out);
}
uint32_t Adapter::isSRL03Supported(uint8_t* out) {
    return adapterData->isSRL03Supported(out);
}
uint32_t Adapter::isPRL11Supported(uint8_t* out) {
    return adapterData->isPRL11Supported(out);
}
uint32_t Adapter::isSlicingSupportedWithSpanning(uint8_t* out) {
    return adapterData->isSlicingSupportedWithSpanning(out);
}
uint32_t Adapter::isDskCachePlChnglb(uint8_t* out) {
    return adapterData->isDskCachePlChnglb(out);
}
uint32_t Adapter::getDefaultWrPolicy(uint8_t* out) {
    return adapterData->getDefaultWrPolicy(out);
}
uint32_t Adapter::getDefaultRdPolicy(uint8_t* out) {
    return adapterData->getDefaultRdPolicy(out);
}
uint32_t Adapter::getDefaultCachePolicy(uint8_t* out) {
    return adapterData->getDefaultCachePolicy(out);
}
uint32_t Adapter::getDefaultWriteCacheBadBBU(uint8_t* out) {
    return adapterData->getDefaultWriteCacheBadBBU(out);
}
uint32_t Adapter::getDefaultStrpSz(uint8_t* out) {
    return adapterData->getDefaultStrpSz(out);
}
uint32_t Adapter::getDiskCertificationPolicy(uint8_t* out) {
    return adapterData->getDiskCertificationPolicy(out);
}
uint32_t Adapter::getMinStrpSz(uint8_t* out) {
    return adapterData->getMinStrpSz(out);
}
uint32_t Adapter::getMaxStrpSz(uint8_t* out) {
    return adapterData->getMaxStrpSz(out);
}
uint32_t Adapter::getDefaultDiskCachePolicy(uint8_t* out) {
    return adapterData->getDefaultDiskCachePolicy(out);
}
uint32_t Adapter::getMaxAllowedVd(uint8_t* out) {
    return adapterData->getMaxAllowedVd(out);
}
uint32_t Adapter::moreThan8Phys(uint8_t* out) {
    return adapterData->moreThan8Phys(out);
}
uint32_t Adapter::moreThan16Phys(uint8_t* out) {
    return adapterData->moreThan16Phys(out);
}
uint32_t Adapter::doesFWSupportAllowedOpValdation(uint8_t* out) {
    return adapterData->doesFWSupportAllowedOpValdation(out);
}
uint32_t Adapter::isClearConfigAllowed(uint8_t* out) {
    return adapterData->isClearConfigAllowed(out);
}
uint32_t Adapter::isAddConfigAllowed(uint8_t* out) {
    return adapterData->isAddConfigAllowed(out);
}
uint32_t Adapter::isAlarmPresent(uint8_t* out) {
    return adapterData->isAlarmPresent(out);
}
uint32_t Adapter::isMemoryPresent(uint8_t* out) {
    return adapterData->isMemoryPresent(out);
}
uint32_t Adapter::isNewFrnCfgAPISupported(uint8_t* out) {
    return adapterData->isNewFrnCfgAPISupported(out);
}
uint32_t Adapter::isEnclEnumSupported(uint8_t* out) {
    return adapterData->isEnclEnumSupported(out);
}
uint32_t Adapter::isEnclPartnerDevIdSupported(uint8_t* out) {
    return adapterData->isEnclPartnerDevIdSupported(out);
}
uint32_t Adapter::isExpanderPresent(uint8_t* out) {
    return adapterData->isExpanderPresent(out);
}
uint32_t Adapter::getSupportedRaidLevels(ArrayList<uint8_t>** levels) {
    return adapterData->getSupportedRaidLevels(levels);
}
uint32_t Adapter::getValidStrpSzLst(ArrayList<uint8_t>** list) {
    return adapterData->getValidStrpSzLst(list);
}
uint32_t Adapter::getValidWrPolicyLst(ArrayList<uint8_t>** list) {
    return adapterData->getValidWrPolicyLst(list);
}
uint32_t Adapter::getValidRdPolicyLst(ArrayList<uint8_t>** list) {
    return adapterData->getValidRdPolicyLst(list);
}
uint32_t Adapter::getValidCachePolicy(ArrayList<uint8_t>** list) {
    return adapterData->getValidCachePolicy(list);
}
uint32_t Adapter::getOem(uint32_t* out) {
    return adapterData->getOem(out);
}
uint32_t Adapter::isMultiSpanRaidLevel(uint8_t raidLevel) {
    return adapterData->isMultiSpanRaidLevel(raidLevel);
}
uint32_t Adapter::getMinPdPerSpan(uint8_t* count, uint8_t raidLevel) {
    return adapterData->getMinPdPerSpan(count, raidLevel);
}
uint32_t Adapter::getMaxPdPerSpan(uint8_t* count, uint8_t raidLevel) {
    return adapterData->getMaxPdPerSpan(count, raidLevel);
}
uint32_t Adapter::getMinSpanCount(uint8_t* count, uint8_t raidLevel) {
    return adapterData->getMinSpanCount(count, raidLevel);
}
uint32_t Adapter::getMaxSpanCount(uint8_t* count, uint8_t raidLevel) {
    return adapterData->getMaxSpanCount(count, raidLevel);
}
uint32_t Adapter::adpShutDown(uint8_t value) {
    return adapterData->adpShutDown(value);
}
uint32_t Adapter::adpRestart(uint8_t value) {
    return adapterData->adpRestart(value);
}
uint32_t Adapter::getMuxCount(uint8_t* out) {
    return adapterData->getMuxCount(out);
}
uint32_t Adapter::getConnectorCount(uint8_t* out) {
    return adapterData->getConnectorCount(out);
}
uint32_t Adapter::getMuxMode(uint8_t* mode, uint8_t mux) {
    return adapterData->getMuxMode(mode, mux);
}
uint32_t Adapter::getPhyConnection(uint8_t* connection, uint8_t phy) {
    return adapterData->getPhyConnection(connection, phy);
}
uint32_t Adapter::setMuxMode(uint8_t mode, uint8_t mux) {
    return adapterData->setMuxMode(mode, mux);
}
uint32_t Adapter::beginMuxModeUpdate() {
    return adapterData->beginMuxModeUpdate();
}
uint32_t Adapter::endMuxModeUpdate() {
    return adapterData->endMuxModeUpdate();
}
uint32_t Adapter::getConnectorLocation(uint8_t connector, uint8_t* location) {
    return adapterData->getConnectorLocation(connector, location);
}
uint32_t Adapter::getConnectorName(uint8_t connector, std::string** name) {
    return adapterData->getConnectorName(connector, name);
}
uint32_t Adapter::getConnectorsValue(void* connectors) {
    return adapterData->getConnectorsValue(connectors);
}
uint32_t Adapter::getPhyCount(uint32_t* out) {
    return adapterData->getPhyCount(out);
}
uint32_t Adapter::doesAppNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel, uint16_t* toolLevel) {
    return adapterData->doesAppNeedToBeUpdated(needed, controllerLevel, toolLevel);
}
uint32_t Adapter::doesFwNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel, uint16_t* toolLevel) {
    return adapterData->doesFwNeedToBeUpdated(needed, controllerLevel, toolLevel);
}
uint32_t Adapter::getConfigPageInfo(uint32_t phy, void* page) {
    return adapterData->getConfigPageInfo(phy, page);
}
uint32_t Adapter::getConfigPageInfoMPI2(uint32_t phy, void* page) {
    return adapterData->getConfigPageInfoMPI2(phy, page);
}
uint32_t Adapter::getConfigPageGeneric(uint32_t pageType, uint32_t pageNumber, uint32_t address,
                                       uint32_t action, uint8_t region, uint32_t* buffer, uint32_t size) {
    return adapterData->getConfigPageGeneric(pageType, pageNumber, address, action, region, buffer, size);
}
uint32_t Adapter::readManufacturingPage(uint32_t pageType, uint32_t pageNumber, uint32_t address,
                                        uint32_t action, uint8_t nonVolatile, void** buffer, uint32_t* size) {
    return adapterData->readManufacturingPage(pageType, pageNumber, address, action, nonVolatile, buffer,
                                              size);
}
uint32_t Adapter::writeManufacturingPage(uint32_t pageType, uint32_t pageNumber, uint32_t address,
                                         uint32_t action, uint8_t nonVolatile, uint32_t* buffer,
                                         uint32_t* size) {
    return adapterData->writeManufacturingPage(pageType, pageNumber, address, action, nonVolatile, buffer,
                                               size);
}
uint32_t Adapter::getLaneConnectionInfo(uint32_t phy, uint64_t* sasAddress) {
    return adapterData->getLaneConnectionInfo(phy, sasAddress);
}
uint32_t Adapter::getSASPortNumber(uint32_t phy, uint32_t* port) {
    return adapterData->getSASPortNumber(phy, port);
}
uint32_t Adapter::getSASPortNumberValid(uint32_t phy, uint32_t* valid) {
    return adapterData->getSASPortNumberValid(phy, valid);
}
uint32_t Adapter::getLinkSpeed(uint32_t phy, uint32_t* speed) {
    return adapterData->getLinkSpeed(phy, speed);
}
uint32_t Adapter::getConnectorIndex(uint32_t phy, uint8_t* index) {
    return adapterData->getConnectorIndex(phy, index);
}
uint32_t Adapter::isPhyDisable(uint32_t phy, uint8_t* disabled) {
    return adapterData->isPhyDisable(phy, disabled);
}
uint32_t Adapter::setLinkSpeed(uint32_t phy, uint32_t speed) {
    return adapterData->setLinkSpeed(phy, speed);
}
uint32_t Adapter::getAllLaneConnectionInfo(void* buffer) {
    return adapterData->getAllLaneConnectionInfo(buffer);
}
uint32_t Adapter::getLaneConnectionInfo(void* entry, uint8_t lane) {
    return adapterData->getLaneConnectionInfo(entry, lane);
}
uint32_t Adapter::getMaxLdPerArray(uint8_t* out) {
    return adapterData->getMaxLdPerArray(out);
}
uint32_t Adapter::getPartitionsInDDF(uint8_t* out) {
    return adapterData->getPartitionsInDDF(out);
}
uint32_t Adapter::destroyLockKey() {
    return adapterData->destroyLockKey();
}
uint32_t Adapter::isLockKeyAssigned(uint8_t* out) {
    return adapterData->isLockKeyAssigned(out);
}
uint32_t Adapter::isLockKeyFailed(uint8_t* out) {
    return adapterData->isLockKeyFailed(out);
}
uint32_t Adapter::isSecurityEnabled(uint8_t* out) {
    return adapterData->isSecurityEnabled(out);
}
uint32_t Adapter::isOCEwithNoDriveAdditionSupported(uint8_t* out) {
    return adapterData->isOCEwithNoDriveAdditionSupported(out);
}
uint32_t Adapter::isPowerStateSupported(uint8_t* out) {
    return adapterData->isPowerStateSupported(out);
}
uint32_t Adapter::isSpinUprequiredForCfg(uint8_t* out) {
    return adapterData->isSpinUprequiredForCfg(out);
}
uint32_t Adapter::isPassPhraseError(uint8_t* out) {
    return adapterData->isPassPhraseError(out);
}
uint32_t Adapter::isSanitizeSupported(uint32_t* out) {
    return adapterData->isSanitizeSupported(out);
}
uint32_t Adapter::createLockKey(const std::string& securityKey, const std::string& passphrase,
                                const std::string& keyId, uint32_t mode) {
    return adapterData->createLockKey(securityKey, passphrase, keyId, mode);
}
uint32_t Adapter::rekeyLock(const std::string& oldKey) {
    return adapterData->rekeyLock(oldKey);
}
uint32_t Adapter::lockKeyFromEscrow(const std::string& key) {
    return adapterData->lockKeyFromEscrow(key);
}
uint32_t Adapter::getSuggestedSecurityKey(std::string* key) {
    return adapterData->getSuggestedSecurityKey(key);
}
uint32_t Adapter::verifyLockKey(const std::string& key, uint32_t mode) {
    return adapterData->verifyLockKey(key, mode);
}
uint32_t Adapter::getPreservedCacheVDBits(void* bitmap) {
    return adapterData->getPreservedCacheVDBits(bitmap);
}
uint32_t Adapter::getPreservedCacheVDBitsExt(void* bitmap) {
    return adapterData->getPreservedCacheVDBitsExt(bitmap);
}
uint32_t Adapter::clearPreservedCacheData(uint8_t value) {
    return adapterData->clearPreservedCacheData(value);
}
uint32_t Adapter::setAutoSnapshotSupport(uint8_t value) {
    return adapterData->setAutoSnapshotSupport(value);
}
uint32_t Adapter::setAutoDeleteLastSnapshotSupport(uint8_t value) {
    return adapterData->setAutoDeleteLastSnapshotSupport(value);
}
uint32_t Adapter::setDefaultSnapshotSpace(uint8_t value) {
    return adapterData->setDefaultSnapshotSpace(value);
}
uint32_t Adapter::setDefaultViewSpace(uint8_t value) {
    return adapterData->setDefaultViewSpace(value);
}
uint32_t Adapter::setAutoSnapshotSpace(uint8_t value) {
    return adapterData->setAutoSnapshotSpace(value);
}
uint32_t Adapter::isBBMSupported(uint8_t* out) {
    return adapterData->isBBMSupported(out);
}
uint32_t Adapter::isTreatR1EAsR10(uint8_t* out) {
    return adapterData->isTreatR1EAsR10(out);
}
uint32_t Adapter::getDefaultSnapshotSpace(uint8_t* out) {
    return adapterData->getDefaultSnapshotSpace(out);
}
uint32_t Adapter::getDefaultViewSpace(uint8_t* out) {
    return adapterData->getDefaultViewSpace(out);
}
uint32_t Adapter::getAutoSnapshotSpace(uint8_t* out) {
    return adapterData->getAutoSnapshotSpace(out);
}
uint32_t Adapter::isSnapshotSupported(uint8_t* out) {
    return adapterData->isSnapshotSupported(out);
}
uint32_t Adapter::isSSCSupported(uint8_t* out) {
    return adapterData->isSSCSupported(out);
}
uint32_t Adapter::isAutoSnapshotSupported(uint32_t value) {
    return adapterData->isAutoSnapshotSupported(value);
}
uint32_t Adapter::isAutoDeleteLastSnapshotSupported(uint32_t value) {
    return adapterData->isAutoDeleteLastSnapshotSupported(value);
}
uint32_t Adapter::getSnapshotState(uint32_t* out) {
    return adapterData->getSnapshotState(out);
}
uint32_t Adapter::getConfigAutoBalance(uint32_t* out) {
    return adapterData->getConfigAutoBalance(out);
}
uint32_t Adapter::isEKMSupported(uint8_t* out) {
    return adapterData->isEKMSupported(out);
}
uint32_t Adapter::getbiosEKMStatus(uint8_t* out) {
    return adapterData->getbiosEKMStatus(out);
}
uint32_t Adapter::islockKeyRebootRequired(uint8_t* out) {
    return adapterData->islockKeyRebootRequired(out);
}
uint32_t Adapter::getlockKeyBinding(uint8_t* out) {
    return adapterData->getlockKeyBinding(out);
}
uint32_t Adapter::getPreventPIImport(uint8_t* out) {
    return adapterData->getPreventPIImport(out);
}
uint32_t Adapter::setPreventPIImport(uint8_t* value) {
    return adapterData->setPreventPIImport(value);
}
uint32_t Adapter::getPreventEnablePI(uint8_t* out) {
    return adapterData->getPreventEnablePI(out);
}
uint32_t Adapter::setPreventEnablePI(uint8_t* value) {
    return adapterData->setPreventEnablePI(value);
}
uint32_t Adapter::setfailPdOnSmartError(uint8_t* value) {
    return adapterData->setfailPdOnSmartError(value);
}
uint32_t Adapter::getfailPdOnSmartError(uint8_t* out) {
    return adapterData->getfailPdOnSmartError(out);
}
uint32_t Adapter::isPISupported(uint8_t* out) {
    return adapterData->isPISupported(out);
}
uint32_t Adapter::isfailPdOnSmartErrorSupported(uint8_t* out) {
    return adapterData->isfailPdOnSmartErrorSupported(out);
}
uint32_t Adapter::isAutoBalanceSupported(uint8_t* out) {
    return adapterData->isAutoBalanceSupported(out);
}
uint32_t Adapter::isSetLinkSpeedSupported(uint8_t* out) {
    return adapterData->isSetLinkSpeedSupported(out);
}
uint32_t Adapter::createLockKeyUseEKMS(uint32_t value) {
    return adapterData->createLockKeyUseEKMS(value);
}
uint32_t Adapter::startAEC(uint32_t value) {
    return adapterData->startAEC(value);
}
uint32_t Adapter::RekeyLockKeyinEKMS() {
    return adapterData->RekeyLockKeyinEKMS();
}
uint32_t Adapter::stopAEC() {
    return adapterData->stopAEC();
}
uint32_t Adapter::disableAEC() {
    return adapterData->disableAEC();
}
uint32_t Adapter::setAECCaptureMode(uint8_t value) {
    return adapterData->setAECCaptureMode(value);
}
uint32_t Adapter::getAEC(void* buffer, uint8_t selector, uint32_t* count) {
    return adapterData->getAEC(buffer, selector, count);
}
uint32_t Adapter::showAECSettings(uint32_t* settings) {
    return adapterData->showAECSettings(settings);
}
uint32_t Adapter::filterAECMask(uint32_t mask, uint8_t selector) {
    return adapterData->filterAECMask(mask, selector);
}
uint32_t Adapter::getUseGlobalSparesForEmergency(uint8_t* out) {
    return adapterData->getUseGlobalSparesForEmergency(out);
}
uint32_t Adapter::getUseUnconfGoodForEmergency(uint8_t* out) {
    return adapterData->getUseUnconfGoodForEmergency(out);
}
uint32_t Adapter::getUseEmergencySparesForSMARTer(uint8_t* out) {
    return adapterData->getUseEmergencySparesForSMARTer(out);
}
uint32_t Adapter::getBatteryTemperature(uint8_t* out) {
    return adapterData->getBatteryTemperature(out);
}
uint32_t Adapter::getBatteryType(uint8_t* out) {
    return adapterData->getBatteryType(out);
}
uint32_t Adapter::getBatterySubType(uint8_t* out) {
    return adapterData->getBatterySubType(out);
}
uint32_t Adapter::isBBUTransparentLearnSet(uint8_t* out) {
    return adapterData->isBBUTransparentLearnSet(out);
}
uint32_t Adapter::getBatteryDesignInfoTransparentLearnsSupport(uint8_t* out) {
    return adapterData->getBatteryDesignInfoTransparentLearnsSupport(out);
}
uint32_t Adapter::isI2cErrorsDetected(uint8_t* out) {
    return adapterData->isI2cErrorsDetected(out);
}
uint32_t Adapter::getBatteryAutoLearnMode(uint8_t* out) {
    return adapterData->getBatteryAutoLearnMode(out);
}
uint32_t Adapter::setBatteryAutoLearnMode(uint8_t* value) {
    return adapterData->setBatteryAutoLearnMode(value);
}
uint32_t Adapter::getWritePolicyChngReason(uint8_t* out) {
    return adapterData->getWritePolicyChngReason(out);
}
uint32_t Adapter::setUseGlobalSparesForEmergency(uint8_t* value) {
    return adapterData->setUseGlobalSparesForEmergency(value);
}
uint32_t Adapter::setUseUnconfGoodForEmergency(uint8_t* value) {
    return adapterData->setUseUnconfGoodForEmergency(value);
}
uint32_t Adapter::setUseEmergencySparesForSMARTer(uint8_t* value) {
    return adapterData->setUseEmergencySparesForSMARTer(value);
}
uint32_t Adapter::getBatteryState(uint32_t* out) {
    return adapterData->getBatteryState(out);
}
uint32_t Adapter::getBatteryTemperatureStatus(uint32_t* out) {
    return adapterData->getBatteryTemperatureStatus(out);
}
uint32_t Adapter::getBatteryDeviceName(const char** name) {
    return adapterData->getBatteryDeviceName(name);
}
uint32_t Adapter::getBatteryAutoLearnPeriod(uint32_t* out) {
    return adapterData->getBatteryAutoLearnPeriod(out);
}
uint32_t Adapter::getBatteryNextLearnTime(uint32_t* out) {
    return adapterData->getBatteryNextLearnTime(out);
}
uint32_t Adapter::getBatteryFullCapacity(uint16_t* out) {
    return adapterData->getBatteryFullCapacity(out);
}
uint32_t Adapter::getBatteryRemainingCapacity(uint16_t* out) {
    return adapterData->getBatteryRemainingCapacity(out);
}
uint32_t Adapter::getBattRelativeStateOfCharge(uint16_t* out) {
    return adapterData->getBattRelativeStateOfCharge(out);
}
uint32_t Adapter::getBattAvgTimeToEmpty(uint16_t* out) {
    return adapterData->getBattAvgTimeToEmpty(out);
}
uint32_t Adapter::clearAECMask(uint32_t mask, uint8_t selector) {
    return adapterData->clearAECMask(mask, selector);
}
uint32_t Adapter::isDiskActivityUsedForLocate(uint8_t* out) {
    return adapterData->isDiskActivityUsedForLocate(out);
}
uint32_t Adapter::isBreakMirrorSupported(uint8_t* out) {
    return adapterData->isBreakMirrorSupported(out);
}
uint32_t Adapter::isPDTempSupported(uint8_t* out) {
    return adapterData->isPDTempSupported(out);
}
uint32_t Adapter::isSSDPercentUsedSupported(uint8_t* out) {
    return adapterData->isSSDPercentUsedSupported(out);
}
uint32_t Adapter::getDefaultLDPSPolicy(uint8_t* out) {
    return adapterData->getDefaultLDPSPolicy(out);
}
uint32_t Adapter::getDisableLDPSInterval(uint8_t* out) {
    return adapterData->getDisableLDPSInterval(out);
}
uint32_t Adapter::getSpinUpEncDrvCnt(uint8_t* out) {
    return adapterData->getSpinUpEncDrvCnt(out);
}
uint32_t Adapter::getSpinUpEncDelay(uint8_t* out) {
    return adapterData->getSpinUpEncDelay(out);
}
uint32_t Adapter::getSupportPSMaxWithCache(uint8_t* out) {
    return adapterData->getSupportPSMaxWithCache(out);
}
uint32_t Adapter::isUnmapVDSupported(uint8_t* out) {
    return adapterData->isUnmapVDSupported(out);
}
uint32_t Adapter::isPsSupportedOnVDs(uint8_t* out) {
    return adapterData->isPsSupportedOnVDs(out);
}
uint32_t Adapter::isJoinMirrorSupported(uint8_t* out) {
    return adapterData->isJoinMirrorSupported(out);
}
uint32_t Adapter::is512EmulMFCSupported(uint8_t* out) {
    return adapterData->is512EmulMFCSupported(out);
}
uint32_t Adapter::isEmulatedDrivesSupported(uint8_t* out) {
    return adapterData->isEmulatedDrivesSupported(out);
}
uint32_t Adapter::isForceEmulationSupported(uint8_t* out) {
    return adapterData->isForceEmulationSupported(out);
}
uint32_t Adapter::isCpldSupported(uint8_t* out) {
    return adapterData->isCpldSupported(out);
}
uint32_t Adapter::isDiscardcacheSupported(uint8_t* out) {
    return adapterData->isDiscardcacheSupported(out);
}
uint32_t Adapter::isCbsupported(uint8_t* out) {
    return adapterData->isCbsupported(out);
}
uint32_t Adapter::isBlockSSDWriteCacheChange(uint8_t* out) {
    return adapterData->isBlockSSDWriteCacheChange(out);
}
uint32_t Adapter::isSuspendResumeBGOpsSupported(uint8_t* out) {
    return adapterData->isSuspendResumeBGOpsSupported(out);
}
uint32_t Adapter::isSupportEmergencySpares(uint8_t* out) {
    return adapterData->isSupportEmergencySpares(out);
}
uint32_t Adapter::isSupportEmulatedDrives(uint8_t* out) {
    return adapterData->isSupportEmulatedDrives(out);
}
uint32_t Adapter::getPerfMode(uint8_t* out) {
    return adapterData->getPerfMode(out);
}
uint32_t Adapter::setUseDiskActivityForLocate(uint8_t value) {
    return adapterData->setUseDiskActivityForLocate(value);
}
uint32_t Adapter::setDefaultLDPSPolicy(uint8_t value) {
    return adapterData->setDefaultLDPSPolicy(value);
}
uint32_t Adapter::setDisableLDPSInterval(uint8_t value) {
    return adapterData->setDisableLDPSInterval(value);
}
uint32_t Adapter::setSpinUpEncDrvCnt(uint8_t value) {
    return adapterData->setSpinUpEncDrvCnt(value);
}
uint32_t Adapter::setSpinUpEncDelay(uint8_t value) {
    return adapterData->setSpinUpEncDelay(value);
}
uint32_t Adapter::setPerfMode(uint8_t value) {
    return adapterData->setPerfMode(value);
}
uint32_t Adapter::isDeqLogSupported(uint32_t* out) {
    return adapterData->isDeqLogSupported(out);
}
uint32_t Adapter::isupgradableCPLD(uint32_t* out) {
    return adapterData->isupgradableCPLD(out);
}
uint32_t Adapter::getDisableLdPsTime(uint16_t* out) {
    return adapterData->getDisableLdPsTime(out);
}
uint32_t Adapter::setDisableLdPsTime(uint16_t value) {
    return adapterData->setDisableLdPsTime(value);
}
uint32_t Adapter::istempSensorCtrlSpt(uint8_t* supported, uint8_t* temperature) {
    return adapterData->istempSensorCtrlSpt(supported, temperature);
}
uint32_t Adapter::istempSensorRocSpt(uint8_t* supported, uint8_t* temperature) {
    return adapterData->istempSensorRocSpt(supported, temperature);
}
uint32_t Adapter::suspendPr() {
    return adapterData->suspendPr();
}
uint32_t Adapter::resumePr() {
    return adapterData->resumePr();
}
uint32_t Adapter::startManualLearnCycle() {
    return adapterData->startManualLearnCycle();
}
uint32_t Adapter::getPerfTunerValue(uint8_t mode, uint8_t* flushLines, uint8_t* orderValue) {
    return adapterData->getPerfTunerValue(mode, flushLines, orderValue);
}
uint32_t Adapter::setPerfTunerValue(uint8_t mode, uint8_t flushLines, uint8_t orderValue) {
    return adapterData->setPerfTunerValue(mode, flushLines, orderValue);
}
uint32_t Adapter::getCtrlManfactureSno(std::string* serialNumber, uint8_t selector) {
    return adapterData->getCtrlManfactureSno(serialNumber, selector);
}
uint32_t Adapter::GetExpanderNumPhy(uint64_t sasAddress, uint8_t* phyCount) {
    return adapterData->GetExpanderNumPhy(sasAddress, phyCount);
}
uint32_t Adapter::getControllerInfo(HX_CTRL_INFO* info) {
    return adapterData->getControllerInfo(info);
}
uint32_t Adapter::getSscdTargetIds(void** list, uint8_t targetId) {
    return adapterData->getSscdTargetIds(list, targetId);
}
uint32_t Adapter::setSscdTargetIds(void* block) {
    return adapterData->setSscdTargetIds(block);
}
uint32_t Adapter::getForceSGPIO(uint8_t* out) {
    return adapterData->getForceSGPIO(out);
}
uint32_t Adapter::setForceSGPIO(uint8_t* value) {
    return adapterData->setForceSGPIO(value);
}
uint32_t Adapter::isSSDCindrelEnabled(uint8_t* out) {
    return adapterData->isSSDCindrelEnabled(out);
}
uint32_t Adapter::isSSCPolicyWB(uint8_t* out) {
    return adapterData->isSSCPolicyWB(out);
}
uint32_t Adapter::isSSCWriteBackEnabled(uint8_t* out) {
    return adapterData->isSSCWriteBackEnabled(out);
}
uint32_t Adapter::isSSCSupportRaid5(uint8_t* out) {
    return adapterData->isSSCSupportRaid5(out);
}
uint32_t Adapter::isSSCSupportRaid1(uint8_t* out) {
    return adapterData->isSSCSupportRaid1(out);
}
uint32_t Adapter::isSSCSupportRaid1E(uint8_t* out) {
    return adapterData->isSSCSupportRaid1E(out);
}
uint32_t Adapter::isManualSSCAssociation(uint8_t* out) {
    return adapterData->isManualSSCAssociation(out);
}
uint32_t Adapter::isSupportRaid5(uint8_t* out) {
    return adapterData->isSupportRaid5(out);
}
uint32_t Adapter::isSupportRaid6(uint8_t* out) {
    return adapterData->isSupportRaid6(out);
}
uint32_t Adapter::isZephrunEnabled(uint8_t* out) {
    return adapterData->isZephrunEnabled(out);
}
uint32_t Adapter::isBBUPresent(uint8_t* out) {
    return adapterData->isBBUPresent(out);
}
uint32_t Adapter::isBbuFwStatusBit0Clear(uint8_t* out) {
    return adapterData->isBbuFwStatusBit0Clear(out);
}
uint32_t Adapter::getBbuOverallStatus(uint8_t* out) {
    return adapterData->getBbuOverallStatus(out);
}
uint32_t Adapter::getPortCount(uint8_t* out) {
    return adapterData->getPortCount(out);
}
uint32_t Adapter::getMaxConfigurableSSCSize(uint16_t* out) {
    return adapterData->getMaxConfigurableSSCSize(out);
}
uint32_t Adapter::getCurrentSSCSize(uint16_t* out) {
    return adapterData->getCurrentSSCSize(out);
}
uint32_t Adapter::getMaxConfigurablePDs(uint16_t* out) {
    return adapterData->getMaxConfigurablePDs(out);
}
uint32_t Adapter::getmemUnCorrectableErrorCount(uint16_t* out) {
    return adapterData->getmemUnCorrectableErrorCount(out);
}
uint32_t Adapter::isSupportRealTimeScheduler() {
    return adapterData->isSupportRealTimeScheduler();
}
uint32_t Adapter::isBatteryHWPresent() {
    return adapterData->isBatteryHWPresent();
}
uint32_t Adapter::downgrade() {
    return adapterData->downgrade();
}
uint32_t Adapter::getBbuStatus(void* status) {
    return adapterData->getBbuStatus(status);
}
uint32_t Adapter::getBbuFwStatus(uint32_t* out) {
    return adapterData->getBbuFwStatus(out);
}
uint32_t Adapter::getPdCount(uint16_t* out) {
    return adapterData->getPdCount(out);
}
uint32_t Adapter::getVdCount(uint16_t* out) {
    return adapterData->getVdCount(out);
}
uint32_t Adapter::setAllCopyback(uint32_t* value) {
    return adapterData->setAllCopyback(value);
}
uint32_t Adapter::getPeerIsPresent(uint32_t* out) {
    return adapterData->getPeerIsPresent(out);
}
uint32_t Adapter::getPeerIsIncompatible(uint32_t* out) {
    return adapterData->getPeerIsIncompatible(out);
}
uint32_t Adapter::isHwIncompatible(uint32_t* out) {
    return adapterData->isHwIncompatible(out);
}
uint32_t Adapter::isFwVersionMismatch(uint32_t* out) {
    return adapterData->isFwVersionMismatch(out);
}
uint32_t Adapter::isCtrlPropIncompatible(uint32_t* out) {
    return adapterData->isCtrlPropIncompatible(out);
}
uint32_t Adapter::isExclusiveLDNotSupported(uint32_t* out) {
    return adapterData->isExclusiveLDNotSupported(out);
}
uint32_t Adapter::isSecurityKeyMismatch(uint32_t* out) {
    return adapterData->isSecurityKeyMismatch(out);
}
uint32_t Adapter::getMemScrubPatterns(void** patterns) {
    return adapterData->getMemScrubPatterns(patterns);
}
uint32_t Adapter::setMemScrubPattern(uint32_t pattern, uint8_t selector) {
    return adapterData->setMemScrubPattern(pattern, selector);
}
uint32_t Adapter::adpFlashErase(uint64_t* count, uint8_t flag, uint64_t* second) {
    return adapterData->adpFlashErase(count, flag, second);
}
uint32_t Adapter::adpSetSASAdd(uint64_t sasAddress, uint8_t secondGeneration) {
    return adapterData->adpSetSASAdd(sasAddress, secondGeneration);
}
uint32_t Adapter::isEnhancedRaid1Esupported(uint8_t* out) {
    return adapterData->isEnhancedRaid1Esupported(out);
}
uint32_t Adapter::getMaxHANodes(uint8_t* out) {
    return adapterData->getMaxHANodes(out);
}
uint32_t Adapter::getBIOSBootMode(uint8_t* out) {
    return adapterData->getBIOSBootMode(out);
}
uint32_t Adapter::getAutoPDCache(uint8_t* out) {
    return adapterData->getAutoPDCache(out);
}
uint32_t Adapter::getLDRestriction(uint8_t* out) {
    return adapterData->getLDRestriction(out);
}
uint32_t Adapter::isDualFwUpdateSupported(uint8_t* out) {
    return adapterData->isDualFwUpdateSupported(out);
}
uint32_t Adapter::getLDSpanList(void* spanList) {
    return adapterData->getLDSpanList(spanList);
}
uint32_t Adapter::setBIOSBootMode(uint8_t value) {
    return adapterData->setBIOSBootMode(value);
}
uint32_t Adapter::setControllerHA(uint8_t value) {
    return adapterData->setControllerHA(value);
}
uint32_t Adapter::setLDRestriction(uint8_t value) {
    return adapterData->setLDRestriction(value);
}
uint32_t Adapter::isPointInTimeProgressSupported() {
    return adapterData->isPointInTimeProgressSupported();
}
uint32_t Adapter::isCtrlOmbrelHalvorn() {
    return adapterData->isCtrlOmbrelHalvorn();
}
uint32_t Adapter::isCtrlOVN() {
    return adapterData->isCtrlOVN();
}
uint32_t Adapter::isSupportEnclExt() {
    return adapterData->isSupportEnclExt();
}
uint32_t Adapter::isCtrlInSafeModeBoot() {
    return adapterData->isCtrlInSafeModeBoot();
}
uint32_t Adapter::isCtrlhas64VDLimit() {
    return adapterData->isCtrlhas64VDLimit();
}
uint32_t Adapter::isNCQSupported() {
    return adapterData->isNCQSupported();
}
uint32_t Adapter::isWCESupported() {
    return adapterData->isWCESupported();
}
uint32_t Adapter::isLDExtensionSupported() {
    return adapterData->isLDExtensionSupported();
}
uint32_t Adapter::getSupportedRaidLevelsForBV(uint8_t raidLevel) {
    return adapterData->getSupportedRaidLevelsForBV(raidLevel);
}
uint32_t Adapter::setAutoPDCache(uint8_t* value, uint8_t variant) {
    return adapterData->setAutoPDCache(value, variant);
}
uint32_t Adapter::getControllerHA(uint8_t* haInfo) {
    return adapterData->getControllerHA(haInfo);
}
uint32_t Adapter::getDomainId(std::string* domainId) {
    return adapterData->getDomainId(domainId);
}
uint32_t Adapter::getPatrolReadSchedStartTime(struct tm* start) {
    return adapterData->getPatrolReadSchedStartTime(start);
}
uint32_t Adapter::isDualImageSupported(uint8_t* out) {
    return adapterData->isDualImageSupported(out);
}
uint32_t Adapter::isMaintenanceModeSupported(uint8_t* out) {
    return adapterData->isMaintenanceModeSupported(out);
}
uint32_t Adapter::getCtlrPropByte36Bit3(uint8_t* out) {
    return adapterData->getCtlrPropByte36Bit3(out);
}
uint32_t Adapter::getMaintenanceMode(uint8_t* out) {
    return adapterData->getMaintenanceMode(out);
}
uint32_t Adapter::getDisableSESMonitoring(uint8_t* out) {
    return adapterData->getDisableSESMonitoring(out);
}
uint32_t Adapter::getLimitMaxRateSATA3G(uint8_t* out) {
    return adapterData->getLimitMaxRateSATA3G(out);
}
uint32_t Adapter::setJbodWriteCache(uint8_t* value) {
    return adapterData->setJbodWriteCache(value);
}
uint32_t Adapter::getJbodWriteCache(uint8_t* out) {
    return adapterData->getJbodWriteCache(out);
}
uint32_t Adapter::getsupportPersonalityChange(uint8_t* out) {
    return adapterData->getsupportPersonalityChange(out);
}
uint32_t Adapter::getPDDgdDetectionType(uint8_t* out) {
    return adapterData->getPDDgdDetectionType(out);
}
uint32_t Adapter::getPDDgdCorrectiveAction(uint8_t* out) {
    return adapterData->getPDDgdCorrectiveAction(out);
}
uint32_t Adapter::getPDDgdErrorThreshold(uint8_t* out) {
    return adapterData->getPDDgdErrorThreshold(out);
}
uint32_t Adapter::isCacheFlushWVSupported(uint8_t* out) {
    return adapterData->isCacheFlushWVSupported(out);
}
uint32_t Adapter::getCtrlInfoBbu(uint8_t* out) {
    return adapterData->getCtrlInfoBbu(out);
}
uint32_t Adapter::getWrPolicyDefaultChng(uint8_t* out) {
    return adapterData->getWrPolicyDefaultChng(out);
}
uint32_t Adapter::isWritePolicy(uint8_t* out) {
    return adapterData->isWritePolicy(out);
}
uint32_t Adapter::getLargeQDepth(uint8_t* out) {
    return adapterData->getLargeQDepth(out);
}
uint32_t Adapter::getNumVFsEnabled(uint8_t* out) {
    return adapterData->getNumVFsEnabled(out);
}
uint32_t Adapter::getEnableSnapDump(uint8_t* out) {
    return adapterData->getEnableSnapDump(out);
}
uint32_t Adapter::getScsiUnmap(uint8_t* out) {
    return adapterData->getScsiUnmap(out);
}
uint32_t Adapter::getFirmwareBasedDeviceOrdering(uint8_t* out) {
    return adapterData->getFirmwareBasedDeviceOrdering(out);
}
uint32_t Adapter::isPCIESupported(uint8_t* out) {
    return adapterData->isPCIESupported(out);
}
uint32_t Adapter::setMaintenanceMode(uint8_t value) {
    return adapterData->setMaintenanceMode(value);
}
uint32_t Adapter::setCtlrPropByte36Bit3(uint8_t value) {
    return adapterData->setCtlrPropByte36Bit3(value);
}
uint32_t Adapter::setDisableSESMonitoring(uint8_t value) {
    return adapterData->setDisableSESMonitoring(value);
}
uint32_t Adapter::setLimitMaxRateSATA3G(uint8_t value) {
    return adapterData->setLimitMaxRateSATA3G(value);
}
uint32_t Adapter::setPDDgdDetectionType(uint8_t value) {
    return adapterData->setPDDgdDetectionType(value);
}
uint32_t Adapter::setPDDgdCorrectiveAction(uint8_t value) {
    return adapterData->setPDDgdCorrectiveAction(value);
}
uint32_t Adapter::setPDDgdErrorThreshold(uint8_t value) {
    return adapterData->setPDDgdErrorThreshold(value);
}
uint32_t Adapter::setLargeQDepth(uint8_t value) {
    return adapterData->setLargeQDepth(value);
}
uint32_t Adapter::setEPDPrStatus(uint8_t value) {
    return adapterData->setEPDPrStatus(value);
}
uint32_t Adapter::setEnableSnapDump(uint8_t value) {
    return adapterData->setEnableSnapDump(value);
}
uint32_t Adapter::setScsiUnmap(uint8_t value) {
    return adapterData->setScsiUnmap(value);
}
uint32_t Adapter::setFirmwareBasedDeviceOrdering(uint8_t value) {
    return adapterData->setFirmwareBasedDeviceOrdering(value);
}
uint32_t Adapter::getCtrlMemorySize(uint16_t* out) {
    return adapterData->getCtrlMemorySize(out);
}
uint32_t Adapter::setHDDThermalPollInterval(uint16_t* value) {
    return adapterData->setHDDThermalPollInterval(value);
}
uint32_t Adapter::getHDDThermalPollInterval(uint16_t* out) {
    return adapterData->getHDDThermalPollInterval(out);
}
uint32_t Adapter::setSSDThermalPollInterval(uint16_t* value) {
    return adapterData->setSSDThermalPollInterval(value);
}
uint32_t Adapter::getSSDThermalPollInterval(uint16_t* out) {
    return adapterData->getSSDThermalPollInterval(out);
}
uint32_t Adapter::isSupportDisableSESMonitoring() {
    return adapterData->isSupportDisableSESMonitoring();
}
uint32_t Adapter::isSupportLimitMaxRateSATA() {
    return adapterData->isSupportLimitMaxRateSATA();
}
uint32_t Adapter::isSupportThermalPollInterval() {
    return adapterData->isSupportThermalPollInterval();
}
uint32_t Adapter::isSupportNVCacheErase() {
    return adapterData->isSupportNVCacheErase();
}
uint32_t Adapter::isForeignImportSupported() {
    return adapterData->isForeignImportSupported();
}
uint32_t Adapter::isLDHideSupported() {
    return adapterData->isLDHideSupported();
}
uint32_t Adapter::isHOQRebuildsupported() {
    return adapterData->isHOQRebuildsupported();
}
uint32_t Adapter::isDiskCachesupported() {
    return adapterData->isDiskCachesupported();
}
uint32_t Adapter::isSupportExtendedSSCSize() {
    return adapterData->isSupportExtendedSSCSize();
}
uint32_t Adapter::isSupportHxArrayExt() {
    return adapterData->isSupportHxArrayExt();
}
uint32_t Adapter::isSupportDegradedMedia() {
    return adapterData->isSupportDegradedMedia();
}
uint32_t Adapter::isEncryptAlgorithmAES() {
    return adapterData->isEncryptAlgorithmAES();
}
uint32_t Adapter::isEncryptedMfcSupported() {
    return adapterData->isEncryptedMfcSupported();
}
uint32_t Adapter::isImageUploadSupported() {
    return adapterData->isImageUploadSupported();
}
uint32_t Adapter::isTransportReadySupported() {
    return adapterData->isTransportReadySupported();
}
uint32_t Adapter::isParallelPDFwUpdateSupported() {
    return adapterData->isParallelPDFwUpdateSupported();
}
uint32_t Adapter::isSDSsupported() {
    return adapterData->isSDSsupported();
}
uint32_t Adapter::isJBODPersonalitysupported() {
    return adapterData->isJBODPersonalitysupported();
}
uint32_t Adapter::isSupportExtLDAllowedOps() {
    return adapterData->isSupportExtLDAllowedOps();
}
uint32_t Adapter::isSnapDumpSupported() {
    return adapterData->isSnapDumpSupported();
}
uint32_t Adapter::isClearSnapDumpSupported() {
    return adapterData->isClearSnapDumpSupported();
}
uint32_t Adapter::isOnDemandSnapDumpSupported() {
    return adapterData->isOnDemandSnapDumpSupported();
}
uint32_t Adapter::sscForceFlush(uint8_t all, uint16_t targetId) {
    return adapterData->sscForceFlush(all, targetId);
}
uint32_t Adapter::getPersonality(void* buffer) {
    return adapterData->getPersonality(buffer);
}
uint32_t Adapter::getIOVPrivateInfo(void* buffer) {
    return adapterData->getIOVPrivateInfo(buffer);
}
uint32_t Adapter::setPersonality(uint16_t value) {
    return adapterData->setPersonality(value);
}
uint32_t Adapter::setPersonality(uint16_t personality, uint16_t profile) {
    return adapterData->setPersonality(personality, profile);
}
uint32_t Adapter::getCurrentConfigSSCSize(uint64_t* sectors) {
    return adapterData->getCurrentConfigSSCSize(sectors);
}
uint32_t Adapter::getAdpSASAddress(uint64_t* sasAddress) {
    return adapterData->getAdpSASAddress(sasAddress);
}
uint32_t Adapter::getValidWrPolicyLstChng(ArrayList<uint8_t>** list) {
    return adapterData->getValidWrPolicyLstChng(list);
}
uint32_t Adapter::isLargeQDSupported(uint32_t* out) {
    return adapterData->isLargeQDSupported(out);
}
uint32_t Adapter::setFirmwareDebug(uint16_t type, uint8_t option, uint64_t level) {
    return adapterData->setFirmwareDebug(type, option, level);
}
uint32_t Adapter::getAutoConfigParam(void* params, uint8_t variant, uint8_t mode) {
    return adapterData->getAutoConfigParam(params, variant, mode);
}
uint32_t Adapter::setAutoConfigParam(void* params, uint8_t immediate) {
    return adapterData->setAutoConfigParam(params, immediate);
}
uint32_t Adapter::getOOBInfo(uint8_t* enabled, uint16_t* first, uint16_t* second, uint8_t selector) {
    return adapterData->getOOBInfo(enabled, first, second, selector);
}
uint32_t Adapter::setOOBInfo(uint8_t enabled, uint16_t first, uint16_t second) {
    return adapterData->setOOBInfo(enabled, first, second);
}
uint32_t Adapter::getSnapDumpInfo(uint8_t* saveCount, uint8_t* delayOcr, uint8_t* readOnly) {
    return adapterData->getSnapDumpInfo(saveCount, delayOcr, readOnly);
}
uint32_t Adapter::setSnapDumpInfo(uint8_t saveCount, uint8_t delayOcr) {
    return adapterData->setSnapDumpInfo(saveCount, delayOcr);
}
uint32_t Adapter::getSnapDumpHDR(void* buffer, uint32_t size) {
    return adapterData->getSnapDumpHDR(buffer, size);
}
uint32_t Adapter::getSnapDumpData(void* buffer, uint8_t id, uint32_t offset, uint32_t size) {
    return adapterData->getSnapDumpData(buffer, id, offset, size);
}
uint32_t Adapter::getSecureBootDetails(json::Object* rows) {
    return adapterData->getSecureBootDetails(rows);
}
