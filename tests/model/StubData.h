// Data objects of the RAID model whose every operation answers "not faked":
// statuses -1 (answers 0, texts empty). Test fakes derive from them and override
// what a test needs.
#pragma once
#include <cstdint>
#include <string>

#include "model/AdapterData.h"
#include "model/PdData.h"
#include "model/VdData.h"

namespace modeltest {

const uint32_t kNotFaked = static_cast<uint32_t>(-1);

class StubAdapterData : public AdapterData {
public:
    StubAdapterData(Controller* controller, RaidElementId* id) : AdapterData(controller, id) {}
    ~StubAdapterData() override {}
    uint32_t getRebuildRate(uint8_t*) override { return kNotFaked; }
    uint32_t getpatrolReadRate(uint8_t*) override { return kNotFaked; }
    uint32_t getbgiRate(uint8_t*) override { return kNotFaked; }
    uint32_t getccRate(uint8_t*) override { return kNotFaked; }
    uint32_t getreconRate(uint8_t*) override { return kNotFaked; }
    uint32_t getcacheFlushInterval(uint8_t*) override { return kNotFaked; }
    uint32_t getspinupDriveCount(uint8_t*) override { return kNotFaked; }
    uint32_t getspinupDelay(uint8_t*) override { return kNotFaked; }
    uint32_t getclusterState(uint8_t*) override { return kNotFaked; }
    uint32_t getcoercionMode(uint8_t*) override { return kNotFaked; }
    uint32_t getalarmState(uint8_t*) override { return kNotFaked; }
    uint32_t getautoRbldState(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryWarningState(uint8_t*) override { return kNotFaked; }
    uint32_t getEccBucketSize(uint8_t*) override { return kNotFaked; }
    uint32_t getAbortCCOnError(uint8_t*) override { return kNotFaked; }
    uint32_t getautoDetectBackPlaneState(uint8_t*) override { return kNotFaked; }
    uint32_t isPowerSavingsSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getMaintPDFailHistState(uint8_t*) override { return kNotFaked; }
    uint32_t getSSDPatrolReadState(uint8_t*) override { return kNotFaked; }
    uint32_t getRestoreHotSpareOnInsertState(uint8_t*) override { return kNotFaked; }
    uint32_t getOnlineCtrlResetState(uint8_t*) override { return kNotFaked; }
    uint32_t getSesMultiPathCfg(uint8_t*) override { return kNotFaked; }
    uint32_t getBootWithPinnedCacheState(uint8_t*) override { return kNotFaked; }
    uint32_t getImmediateIO(uint8_t*) override { return kNotFaked; }
    uint32_t getDriveActivityLED(uint8_t*) override { return kNotFaked; }
    uint32_t getFlushWriteVerify(uint8_t*) override { return kNotFaked; }
    uint32_t getLargeIOSupport(uint8_t*) override { return kNotFaked; }
    uint32_t getExposeEnclDevicesState(uint8_t*) override { return kNotFaked; }
    uint32_t getseqNum(uint16_t*) override { return kNotFaked; }
    uint32_t getpredFailPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t getintThrottleCount(uint16_t*) override { return kNotFaked; }
    uint32_t getintThrottleTimeUs(uint16_t*) override { return kNotFaked; }
    uint32_t getEccBucketLeakRate(uint16_t*) override { return kNotFaked; }
    uint32_t getEccBucketCount(uint16_t*) override { return kNotFaked; }
    uint32_t getSpinDownTime(uint16_t*) override { return kNotFaked; }
    uint32_t getddfSize(uint16_t*) override { return kNotFaked; }
    uint32_t getRevertibleHotSparesState(uint16_t*) override { return kNotFaked; }
    uint32_t getCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t getJBODState(uint32_t*) override { return kNotFaked; }
    uint32_t isJBODSupported(uint32_t*) override { return kNotFaked; }
    uint32_t isSecurityOnJBODSupported(uint32_t*) override { return kNotFaked; }
    uint32_t isSupportAllowedOpsforDrvRemoval(uint32_t*) override { return kNotFaked; }
    uint32_t getCacheBypassState(uint32_t*) override { return kNotFaked; }
    uint32_t getSMARTCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t getSSDSMARTCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t getEnableSpinDnUnconfState(uint32_t*) override { return kNotFaked; }
    uint32_t getDisableSpinDnHSState(uint32_t*) override { return kNotFaked; }
    uint32_t getLoadBalanceState(uint32_t*) override { return kNotFaked; }
    uint32_t getUseFDEOnlyEncrypt(uint32_t*) override { return kNotFaked; }
    uint32_t getPciSlotNumber(uint8_t*) override { return kNotFaked; }
    uint32_t getNCQState(uint32_t*) override { return kNotFaked; }
    uint32_t getAutoEnhancedImportState(uint32_t*) override { return kNotFaked; }
    uint32_t getPrCorrectUncfgdAreas(uint32_t*) override { return kNotFaked; }
    uint32_t isLargeIOSupported(uint32_t*) override { return kNotFaked; }
    uint32_t getKeyID(std::string*, uint8_t) override { return kNotFaked; }
    uint32_t getSecurityKeyPerPD(uint32_t) override { return kNotFaked; }
    uint32_t getSecureAllPDs(uint32_t) override { return kNotFaked; }
    uint32_t getDPMCfg(uint8_t*, void*) override { return kNotFaked; }
    uint32_t setDPMState(uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t isExtMfgVPDFlashSupported() override { return 0; }
    uint32_t setRebuildRate(uint8_t*) override { return kNotFaked; }
    uint32_t setpatrolReadRate(uint8_t*) override { return kNotFaked; }
    uint32_t setbgiRate(uint8_t*) override { return kNotFaked; }
    uint32_t setccRate(uint8_t*) override { return kNotFaked; }
    uint32_t setreconRate(uint8_t*) override { return kNotFaked; }
    uint32_t setcacheFlushInterval(uint8_t*) override { return kNotFaked; }
    uint32_t setspinupDriveCount(uint8_t*) override { return kNotFaked; }
    uint32_t setspinupDelay(uint8_t*) override { return kNotFaked; }
    uint32_t setcoercionMode(uint8_t*) override { return kNotFaked; }
    uint32_t setautoRbldState(uint8_t*) override { return kNotFaked; }
    uint32_t setautoDetectBackPlaneState(uint8_t*) override { return kNotFaked; }
    uint32_t setMaintPDFailHistState(uint8_t*) override { return kNotFaked; }
    uint32_t setseqNum(uint16_t*) override { return kNotFaked; }
    uint32_t setpredFailPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t setintThrottleCount(uint16_t*) override { return kNotFaked; }
    uint32_t setintThrottleTimeUs(uint16_t*) override { return kNotFaked; }
    uint32_t setclusterState(uint8_t) override { return kNotFaked; }
    uint32_t setalarmState(uint8_t) override { return kNotFaked; }
    uint32_t setBatteryWarningState(uint8_t) override { return kNotFaked; }
    uint32_t setEccBucketSize(uint8_t) override { return kNotFaked; }
    uint32_t setAbortCCOnError(uint8_t) override { return kNotFaked; }
    uint32_t setFlushWriteVerify(uint8_t) override { return kNotFaked; }
    uint32_t setSSDPatrolReadState(uint8_t) override { return kNotFaked; }
    uint32_t setRestoreHotSpareOnInsertState(uint8_t) override { return kNotFaked; }
    uint32_t setOnlineCtrlResetState(uint8_t) override { return kNotFaked; }
    uint32_t setSesMultiPathCfg(uint8_t) override { return kNotFaked; }
    uint32_t setBootWithPinnedCacheState(uint8_t) override { return kNotFaked; }
    uint32_t setImmediateIO(uint8_t) override { return kNotFaked; }
    uint32_t setDriveActivityLED(uint8_t) override { return kNotFaked; }
    uint32_t setLargeIOSupport(uint8_t) override { return kNotFaked; }
    uint32_t setEccBucketLeakRate(uint16_t) override { return kNotFaked; }
    uint32_t setSpinDownTime(uint16_t) override { return kNotFaked; }
    uint32_t setCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t setJBODState(uint32_t*) override { return kNotFaked; }
    uint32_t setCacheBypassState(uint32_t*) override { return kNotFaked; }
    uint32_t setSMARTCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t setSSDSMARTCopyBackState(uint32_t*) override { return kNotFaked; }
    uint32_t setLoadBalanceState(uint32_t*) override { return kNotFaked; }
    uint32_t setUseFDEOnlyEncrypt(uint32_t*) override { return kNotFaked; }
    uint32_t setPrCorrectUncfgdAreas(uint32_t*) override { return kNotFaked; }
    uint32_t setEnableSpinDnUnconfState(int32_t) override { return kNotFaked; }
    uint32_t setDisableSpinDnHSState(int32_t) override { return kNotFaked; }
    uint32_t setNCQState(int32_t) override { return kNotFaked; }
    uint32_t setConfigAutoBalance(int32_t) override { return kNotFaked; }
    uint32_t setAutoEnhancedImportState(int32_t) override { return kNotFaked; }
    uint32_t setKeyID(std::string*) override { return kNotFaked; }
    uint32_t setSecurityKeyPerPD(uint32_t) override { return kNotFaked; }
    uint32_t setSecureAllPDs(uint32_t) override { return kNotFaked; }
    uint32_t beginCtlrPropUpdate() override { return kNotFaked; }
    uint32_t endCtlrPropUpdate() override { return kNotFaked; }
    uint32_t getPersonalitySettings(void*, uint16_t) override { return kNotFaked; }
    uint32_t setExposeEnclDevicesState(uint8_t*) override { return kNotFaked; }
    uint32_t getProfileMgmtSupport(uint8_t*) override { return kNotFaked; }
    uint32_t getShowBasic(json::Object*) override { return kNotFaked; }
    uint32_t getShowVersion(json::Object*) override { return kNotFaked; }
    uint32_t getShowBus(json::Object*) override { return kNotFaked; }
    uint32_t getShowPendingImages(json::Object*) override { return kNotFaked; }
    uint32_t getShowStatus(json::Object*) override { return kNotFaked; }
    uint32_t getShowSupportedAdpOperations(json::Object*) override { return kNotFaked; }
    uint32_t getShowSupportedPDOperations(json::Object*) override { return kNotFaked; }
    uint32_t getShowSupportedAdpOperations2(json::Object*) override { return kNotFaked; }
    uint32_t getShowSupportedVDOperations(json::Object*) override { return kNotFaked; }
    uint32_t getShowHwConfig(json::Object*) override { return kNotFaked; }
    uint32_t getShowPolicies(json::Object*) override { return kNotFaked; }
    uint32_t getShowBoot(json::Object*) override { return kNotFaked; }
    uint32_t getShowClusterInfo(json::Object*) override { return kNotFaked; }
    uint32_t getShowDefaults(json::Object*) override { return kNotFaked; }
    uint32_t getShowCapabilities(json::Object*) override { return kNotFaked; }
    uint32_t getShowNextSchdTask(json::Object*) override { return kNotFaked; }
    uint32_t getBasicCtrlInfo(json::Object*) override { return kNotFaked; }
    uint32_t getShowImageVersions(json::Object*) override { return kNotFaked; }
    uint32_t showSSCDFlush(json::Array*) override { return kNotFaked; }
    uint32_t startDiagPhyLoopBackTest(uint32_t, json::Array*, uint8_t*) override { return kNotFaked; }
    uint32_t getbiosStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosBEStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosSOEStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosHCOEStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosHSMStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosABS(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosDeviceExposure(uint8_t*) override { return kNotFaked; }
    uint32_t setbiosStatus(int8_t) override { return kNotFaked; }
    uint32_t setbiosBEStatus(int8_t) override { return kNotFaked; }
    uint32_t setbiosSOEStatus(int8_t) override { return kNotFaked; }
    uint32_t setbiosHCOEStatus(int8_t) override { return kNotFaked; }
    uint32_t setbiosHSMStatus(int8_t) override { return kNotFaked; }
    uint32_t setbiosABS(int8_t) override { return kNotFaked; }
    uint32_t setbiosDeviceExposure(uint8_t) override { return kNotFaked; }
    uint32_t setBootVd(VirtualDisk*) override { return kNotFaked; }
    uint32_t setBootVd(PhysicalDevice*) override { return kNotFaked; }
    uint32_t unsetBootVd() override { return kNotFaked; }
    uint32_t getBootVdId(RaidElementId**) override { return kNotFaked; }
    uint32_t getBootPdDevId(uint16_t*) override { return kNotFaked; }
    uint32_t getFwVersion(std::string*) override { return kNotFaked; }
    uint32_t getBIOSVersion(std::string*) override { return kNotFaked; }
    uint32_t getProductName(std::string*) override { return kNotFaked; }
    uint32_t getPackageVersion(std::string*) override { return kNotFaked; }
    uint32_t getBootBlkVersion(std::string*) override { return kNotFaked; }
    uint32_t getPackageBuildVersion(char*) override { return kNotFaked; }
    uint32_t beginBIOSDataUpdate() override { return kNotFaked; }
    uint32_t endBIOSDataUpdate() override { return kNotFaked; }
    uint32_t setfactoryDefaults() override { return kNotFaked; }
    uint32_t flushCache() override { return kNotFaked; }
    uint32_t clearEventLog() override { return kNotFaked; }
    uint32_t getEventLogInfo(HX_EVT_LOG_INFO**) override { return kNotFaked; }
    uint32_t getEventCnt(uint32_t*, uint32_t, uint32_t) override { return kNotFaked; }
    uint32_t getEventList(uint32_t, void*, uint32_t, uint32_t) override { return kNotFaked; }
    uint32_t startPr() override { return kNotFaked; }
    uint32_t stopPr() override { return kNotFaked; }
    uint32_t setPrMode(uint8_t) override { return kNotFaked; }
    uint32_t setSSDPrStatus(uint8_t) override { return kNotFaked; }
    uint32_t setMaxConcurrentPD(uint8_t) override { return kNotFaked; }
    uint32_t setPRSchedExcludedLdList(ArrayList<uint16_t>*) override { return kNotFaked; }
    uint32_t getPRSchedExcludedLdList(ArrayList<uint16_t>*) override { return kNotFaked; }
    uint8_t getPrMode() override { return 0; }
    uint32_t setPrExecDelay(uint32_t) override { return kNotFaked; }
    uint32_t getPrExecDelay() override { return 0; }
    uint32_t getPrState() override { return 0; }
    uint32_t getPrNumIteration() override { return 0; }
    uint32_t getPrConcurrentPd() override { return 0; }
    uint32_t getPrNumPdComplete() override { return 0; }
    uint32_t getSSDPrStatus(uint8_t*) override { return kNotFaked; }
    uint32_t setPrStartTime(const struct tm*) override { return kNotFaked; }
    uint32_t ccSchedSupported() override { return 0; }
    uint32_t setCcSchedMode(uint8_t, ArrayList<uint16_t>*, const struct tm*, uint32_t) override {
        return kNotFaked;
    }
    uint32_t setCcScStartTime(const struct tm*) override { return kNotFaked; }
    uint32_t getCcSchedMode(uint8_t*) override { return kNotFaked; }
    uint32_t getCcSchedState(uint8_t*) override { return kNotFaked; }
    uint32_t getCcSchedNumLdDone(uint8_t*) override { return kNotFaked; }
    uint32_t setCcScExecDelay(uint32_t) override { return kNotFaked; }
    uint32_t getCcSchedExecDelay(uint32_t*) override { return kNotFaked; }
    uint32_t getCcSchedNumIteration(uint32_t*) override { return kNotFaked; }
    uint32_t getCcSchedStartTime(struct tm*) override { return kNotFaked; }
    uint32_t getCcSchedExcludedLdList(ArrayList<uint16_t>*) override { return kNotFaked; }
    uint32_t startDiag(uint32_t, json::Array*) override { return kNotFaked; }
    uint32_t adpBBUTest() override { return kNotFaked; }
    uint32_t isAllowHDDSSDMix(uint8_t*) override { return kNotFaked; }
    uint32_t isAllowSSDMixInLd(uint8_t*) override { return kNotFaked; }
    uint32_t isGen2Card(uint8_t*) override { return kNotFaked; }
    uint32_t isAllowMixInLd(uint8_t*) override { return kNotFaked; }
    uint32_t isSRL03Supported(uint8_t*) override { return kNotFaked; }
    uint32_t isPRL11Supported(uint8_t*) override { return kNotFaked; }
    uint32_t isSlicingSupportedWithSpanning(uint8_t*) override { return kNotFaked; }
    uint32_t isDskCachePlChnglb(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultWrPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultRdPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultCachePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultWriteCacheBadBBU(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultStrpSz(uint8_t*) override { return kNotFaked; }
    uint32_t getDiskCertificationPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getMinStrpSz(uint8_t*) override { return kNotFaked; }
    uint32_t getMaxStrpSz(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultDiskCachePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getMaxAllowedVd(uint8_t*) override { return kNotFaked; }
    uint32_t moreThan8Phys(uint8_t*) override { return kNotFaked; }
    uint32_t moreThan16Phys(uint8_t*) override { return kNotFaked; }
    uint32_t doesFWSupportAllowedOpValdation(uint8_t*) override { return kNotFaked; }
    uint32_t isClearConfigAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isAddConfigAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isAlarmPresent(uint8_t*) override { return kNotFaked; }
    uint32_t isMemoryPresent(uint8_t*) override { return kNotFaked; }
    uint32_t isNewFrnCfgAPISupported(uint8_t*) override { return kNotFaked; }
    uint32_t isEnclEnumSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isEnclPartnerDevIdSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isExpanderPresent(uint8_t*) override { return kNotFaked; }
    uint32_t getSupportedRaidLevels(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t getValidStrpSzLst(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t getValidWrPolicyLst(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t getValidRdPolicyLst(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t getValidCachePolicy(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t getOem(uint32_t*) override { return kNotFaked; }
    uint32_t isMultiSpanRaidLevel(uint8_t) override { return 0; }
    uint32_t getMinPdPerSpan(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getMaxPdPerSpan(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getMinSpanCount(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getMaxSpanCount(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t adpShutDown(uint8_t) override { return kNotFaked; }
    uint32_t adpRestart(uint8_t) override { return kNotFaked; }
    uint32_t getMuxCount(uint8_t*) override { return kNotFaked; }
    uint32_t getConnectorCount(uint8_t*) override { return kNotFaked; }
    uint32_t getMuxMode(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getPhyConnection(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t setMuxMode(uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t beginMuxModeUpdate() override { return kNotFaked; }
    uint32_t endMuxModeUpdate() override { return kNotFaked; }
    uint32_t getConnectorLocation(uint8_t, uint8_t*) override { return kNotFaked; }
    uint32_t getConnectorName(uint8_t, std::string**) override { return kNotFaked; }
    uint32_t getConnectorsValue(void*) override { return kNotFaked; }
    uint32_t getPhyCount(uint32_t*) override { return kNotFaked; }
    uint32_t doesAppNeedToBeUpdated(uint8_t*, uint16_t*, uint16_t*) override { return kNotFaked; }
    uint32_t doesFwNeedToBeUpdated(uint8_t*, uint16_t*, uint16_t*) override { return kNotFaked; }
    uint32_t getConfigPageInfo(uint32_t, void*) override { return kNotFaked; }
    uint32_t getConfigPageInfoMPI2(uint32_t, void*) override { return kNotFaked; }
    uint32_t getConfigPageGeneric(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t*,
                                  uint32_t) override {
        return kNotFaked;
    }
    uint32_t readManufacturingPage(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, void**,
                                   uint32_t*) override {
        return kNotFaked;
    }
    uint32_t writeManufacturingPage(uint32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint32_t*,
                                    uint32_t*) override {
        return kNotFaked;
    }
    uint32_t getLaneConnectionInfo(uint32_t, uint64_t*) override { return kNotFaked; }
    uint32_t getSASPortNumber(uint32_t, uint32_t*) override { return kNotFaked; }
    uint32_t getSASPortNumberValid(uint32_t, uint32_t*) override { return kNotFaked; }
    uint32_t getLinkSpeed(uint32_t, uint32_t*) override { return kNotFaked; }
    uint32_t getConnectorIndex(uint32_t, uint8_t*) override { return kNotFaked; }
    uint32_t isPhyDisable(uint32_t, uint8_t*) override { return kNotFaked; }
    uint32_t setLinkSpeed(uint32_t, uint32_t) override { return kNotFaked; }
    uint32_t getAllLaneConnectionInfo(void*) override { return kNotFaked; }
    uint32_t getLaneConnectionInfo(void*, uint8_t) override { return kNotFaked; }
    uint32_t getMaxLdPerArray(uint8_t*) override { return kNotFaked; }
    uint32_t getPartitionsInDDF(uint8_t*) override { return kNotFaked; }
    uint32_t destroyLockKey() override { return kNotFaked; }
    uint32_t isLockKeyAssigned(uint8_t*) override { return kNotFaked; }
    uint32_t isLockKeyFailed(uint8_t*) override { return kNotFaked; }
    uint32_t isSecurityEnabled(uint8_t*) override { return kNotFaked; }
    uint32_t isOCEwithNoDriveAdditionSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isPowerStateSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isSpinUprequiredForCfg(uint8_t*) override { return kNotFaked; }
    uint32_t isPassPhraseError(uint8_t*) override { return kNotFaked; }
    uint32_t isSanitizeSupported(uint32_t*) override { return kNotFaked; }
    uint32_t createLockKey(const std::string&, const std::string&, const std::string&, uint32_t) override {
        return kNotFaked;
    }
    uint32_t rekeyLock(const std::string&) override { return kNotFaked; }
    uint32_t lockKeyFromEscrow(const std::string&) override { return kNotFaked; }
    uint32_t getSuggestedSecurityKey(std::string*) override { return kNotFaked; }
    uint32_t verifyLockKey(const std::string&, uint32_t) override { return kNotFaked; }
    uint32_t getPreservedCacheVDBits(void*) override { return kNotFaked; }
    uint32_t getPreservedCacheVDBitsExt(void*) override { return kNotFaked; }
    uint32_t clearPreservedCacheData(uint8_t) override { return kNotFaked; }
    uint32_t setAutoSnapshotSupport(uint8_t) override { return kNotFaked; }
    uint32_t setAutoDeleteLastSnapshotSupport(uint8_t) override { return kNotFaked; }
    uint32_t setDefaultSnapshotSpace(uint8_t) override { return kNotFaked; }
    uint32_t setDefaultViewSpace(uint8_t) override { return kNotFaked; }
    uint32_t setAutoSnapshotSpace(uint8_t) override { return kNotFaked; }
    uint32_t isBBMSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isTreatR1EAsR10(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultSnapshotSpace(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultViewSpace(uint8_t*) override { return kNotFaked; }
    uint32_t getAutoSnapshotSpace(uint8_t*) override { return kNotFaked; }
    uint32_t isSnapshotSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isAutoSnapshotSupported(uint32_t) override { return kNotFaked; }
    uint32_t isAutoDeleteLastSnapshotSupported(uint32_t) override { return kNotFaked; }
    uint32_t getSnapshotState(uint32_t*) override { return kNotFaked; }
    uint32_t getConfigAutoBalance(uint32_t*) override { return kNotFaked; }
    uint32_t isEKMSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getbiosEKMStatus(uint8_t*) override { return kNotFaked; }
    uint32_t islockKeyRebootRequired(uint8_t*) override { return kNotFaked; }
    uint32_t getlockKeyBinding(uint8_t*) override { return kNotFaked; }
    uint32_t getPreventPIImport(uint8_t*) override { return kNotFaked; }
    uint32_t setPreventPIImport(uint8_t*) override { return kNotFaked; }
    uint32_t getPreventEnablePI(uint8_t*) override { return kNotFaked; }
    uint32_t setPreventEnablePI(uint8_t*) override { return kNotFaked; }
    uint32_t setfailPdOnSmartError(uint8_t*) override { return kNotFaked; }
    uint32_t getfailPdOnSmartError(uint8_t*) override { return kNotFaked; }
    uint32_t isPISupported(uint8_t*) override { return kNotFaked; }
    uint32_t isfailPdOnSmartErrorSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isAutoBalanceSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isSetLinkSpeedSupported(uint8_t*) override { return kNotFaked; }
    uint32_t createLockKeyUseEKMS(uint32_t) override { return kNotFaked; }
    uint32_t startAEC(uint32_t) override { return kNotFaked; }
    uint32_t RekeyLockKeyinEKMS() override { return kNotFaked; }
    uint32_t stopAEC() override { return kNotFaked; }
    uint32_t disableAEC() override { return kNotFaked; }
    uint32_t setAECCaptureMode(uint8_t) override { return kNotFaked; }
    uint32_t getAEC(void*, uint8_t, uint32_t*) override { return kNotFaked; }
    uint32_t showAECSettings(uint32_t*) override { return kNotFaked; }
    uint32_t filterAECMask(uint32_t, uint8_t) override { return kNotFaked; }
    uint32_t getUseGlobalSparesForEmergency(uint8_t*) override { return kNotFaked; }
    uint32_t getUseUnconfGoodForEmergency(uint8_t*) override { return kNotFaked; }
    uint32_t getUseEmergencySparesForSMARTer(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryTemperature(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryType(uint8_t*) override { return kNotFaked; }
    uint32_t getBatterySubType(uint8_t*) override { return kNotFaked; }
    uint32_t isBBUTransparentLearnSet(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryDesignInfoTransparentLearnsSupport(uint8_t*) override { return kNotFaked; }
    uint32_t isI2cErrorsDetected(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryAutoLearnMode(uint8_t*) override { return kNotFaked; }
    uint32_t setBatteryAutoLearnMode(uint8_t*) override { return kNotFaked; }
    uint32_t getWritePolicyChngReason(uint8_t*) override { return kNotFaked; }
    uint32_t setUseGlobalSparesForEmergency(uint8_t*) override { return kNotFaked; }
    uint32_t setUseUnconfGoodForEmergency(uint8_t*) override { return kNotFaked; }
    uint32_t setUseEmergencySparesForSMARTer(uint8_t*) override { return kNotFaked; }
    uint32_t getBatteryState(uint32_t*) override { return kNotFaked; }
    uint32_t getBatteryTemperatureStatus(uint32_t*) override { return kNotFaked; }
    uint32_t getBatteryDeviceName(const char**) override { return kNotFaked; }
    uint32_t getBatteryAutoLearnPeriod(uint32_t*) override { return kNotFaked; }
    uint32_t getBatteryNextLearnTime(uint32_t*) override { return kNotFaked; }
    uint32_t getBatteryFullCapacity(uint16_t*) override { return kNotFaked; }
    uint32_t getBatteryRemainingCapacity(uint16_t*) override { return kNotFaked; }
    uint32_t getBattRelativeStateOfCharge(uint16_t*) override { return kNotFaked; }
    uint32_t getBattAvgTimeToEmpty(uint16_t*) override { return kNotFaked; }
    uint32_t clearAECMask(uint32_t, uint8_t) override { return kNotFaked; }
    uint32_t isDiskActivityUsedForLocate(uint8_t*) override { return kNotFaked; }
    uint32_t isBreakMirrorSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isPDTempSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isSSDPercentUsedSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getDefaultLDPSPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getDisableLDPSInterval(uint8_t*) override { return kNotFaked; }
    uint32_t getSpinUpEncDrvCnt(uint8_t*) override { return kNotFaked; }
    uint32_t getSpinUpEncDelay(uint8_t*) override { return kNotFaked; }
    uint32_t getSupportPSMaxWithCache(uint8_t*) override { return kNotFaked; }
    uint32_t isUnmapVDSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isPsSupportedOnVDs(uint8_t*) override { return kNotFaked; }
    uint32_t isJoinMirrorSupported(uint8_t*) override { return kNotFaked; }
    uint32_t is512EmulMFCSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isEmulatedDrivesSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isForceEmulationSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isCpldSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isDiscardcacheSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isCbsupported(uint8_t*) override { return kNotFaked; }
    uint32_t isBlockSSDWriteCacheChange(uint8_t*) override { return kNotFaked; }
    uint32_t isSuspendResumeBGOpsSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isSupportEmergencySpares(uint8_t*) override { return kNotFaked; }
    uint32_t isSupportEmulatedDrives(uint8_t*) override { return kNotFaked; }
    uint32_t getPerfMode(uint8_t*) override { return kNotFaked; }
    uint32_t setUseDiskActivityForLocate(uint8_t) override { return kNotFaked; }
    uint32_t setDefaultLDPSPolicy(uint8_t) override { return kNotFaked; }
    uint32_t setDisableLDPSInterval(uint8_t) override { return kNotFaked; }
    uint32_t setSpinUpEncDrvCnt(uint8_t) override { return kNotFaked; }
    uint32_t setSpinUpEncDelay(uint8_t) override { return kNotFaked; }
    uint32_t setPerfMode(uint8_t) override { return kNotFaked; }
    uint32_t isDeqLogSupported(uint32_t*) override { return kNotFaked; }
    uint32_t isupgradableCPLD(uint32_t*) override { return kNotFaked; }
    uint32_t getDisableLdPsTime(uint16_t*) override { return kNotFaked; }
    uint32_t setDisableLdPsTime(uint16_t) override { return kNotFaked; }
    uint32_t istempSensorCtrlSpt(uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t istempSensorRocSpt(uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t suspendPr() override { return kNotFaked; }
    uint32_t resumePr() override { return kNotFaked; }
    uint32_t startManualLearnCycle() override { return kNotFaked; }
    uint32_t getPerfTunerValue(uint8_t, uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t setPerfTunerValue(uint8_t, uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t getCtrlManfactureSno(std::string*, uint8_t) override { return kNotFaked; }
    uint32_t GetExpanderNumPhy(uint64_t, uint8_t*) override { return kNotFaked; }
    uint32_t getControllerInfo(HX_CTRL_INFO*) override { return kNotFaked; }
    uint32_t getSscdTargetIds(void**, uint8_t) override { return kNotFaked; }
    uint32_t setSscdTargetIds(void*) override { return kNotFaked; }
    uint32_t getForceSGPIO(uint8_t*) override { return kNotFaked; }
    uint32_t setForceSGPIO(uint8_t*) override { return kNotFaked; }
    uint32_t isSSDCindrelEnabled(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCPolicyWB(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCWriteBackEnabled(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCSupportRaid5(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCSupportRaid1(uint8_t*) override { return kNotFaked; }
    uint32_t isSSCSupportRaid1E(uint8_t*) override { return kNotFaked; }
    uint32_t isManualSSCAssociation(uint8_t*) override { return kNotFaked; }
    uint32_t isSupportRaid5(uint8_t*) override { return kNotFaked; }
    uint32_t isSupportRaid6(uint8_t*) override { return kNotFaked; }
    uint32_t isZephrunEnabled(uint8_t*) override { return kNotFaked; }
    uint32_t isBBUPresent(uint8_t*) override { return kNotFaked; }
    uint32_t isBbuFwStatusBit0Clear(uint8_t*) override { return kNotFaked; }
    uint32_t getBbuOverallStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getPortCount(uint8_t*) override { return kNotFaked; }
    uint32_t getMaxConfigurableSSCSize(uint16_t*) override { return kNotFaked; }
    uint32_t getCurrentSSCSize(uint16_t*) override { return kNotFaked; }
    uint32_t getMaxConfigurablePDs(uint16_t*) override { return kNotFaked; }
    uint32_t getmemUnCorrectableErrorCount(uint16_t*) override { return kNotFaked; }
    uint32_t isSupportRealTimeScheduler() override { return 0; }
    uint32_t isBatteryHWPresent() override { return 0; }
    uint32_t downgrade() override { return kNotFaked; }
    uint32_t getBbuStatus(void*) override { return kNotFaked; }
    uint32_t getBbuFwStatus(uint32_t*) override { return kNotFaked; }
    uint32_t getPdCount(uint16_t*) override { return kNotFaked; }
    uint32_t getVdCount(uint16_t*) override { return kNotFaked; }
    uint32_t setAllCopyback(uint32_t*) override { return kNotFaked; }
    uint32_t getPeerIsPresent(uint32_t*) override { return kNotFaked; }
    uint32_t getPeerIsIncompatible(uint32_t*) override { return kNotFaked; }
    uint32_t isHwIncompatible(uint32_t*) override { return kNotFaked; }
    uint32_t isFwVersionMismatch(uint32_t*) override { return kNotFaked; }
    uint32_t isCtrlPropIncompatible(uint32_t*) override { return kNotFaked; }
    uint32_t isExclusiveLDNotSupported(uint32_t*) override { return kNotFaked; }
    uint32_t isSecurityKeyMismatch(uint32_t*) override { return kNotFaked; }
    uint32_t getMemScrubPatterns(void**) override { return kNotFaked; }
    uint32_t setMemScrubPattern(uint32_t, uint8_t) override { return kNotFaked; }
    uint32_t adpFlashErase(uint64_t*, uint8_t, uint64_t*) override { return kNotFaked; }
    uint32_t adpSetSASAdd(uint64_t, uint8_t) override { return kNotFaked; }
    uint32_t isEnhancedRaid1Esupported(uint8_t*) override { return kNotFaked; }
    uint32_t getMaxHANodes(uint8_t*) override { return kNotFaked; }
    uint32_t getBIOSBootMode(uint8_t*) override { return kNotFaked; }
    uint32_t getAutoPDCache(uint8_t*) override { return kNotFaked; }
    uint32_t getLDRestriction(uint8_t*) override { return kNotFaked; }
    uint32_t isDualFwUpdateSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getLDSpanList(void*) override { return kNotFaked; }
    uint32_t setBIOSBootMode(uint8_t) override { return kNotFaked; }
    uint32_t setControllerHA(uint8_t) override { return kNotFaked; }
    uint32_t setLDRestriction(uint8_t) override { return kNotFaked; }
    uint32_t isPointInTimeProgressSupported() override { return 0; }
    uint32_t isCtrlOmbrelHalvorn() override { return 0; }
    uint32_t isCtrlOVN() override { return 0; }
    uint32_t isSupportEnclExt() override { return 0; }
    uint32_t isCtrlInSafeModeBoot() override { return 0; }
    uint32_t isCtrlhas64VDLimit() override { return 0; }
    uint32_t isNCQSupported() override { return 0; }
    uint32_t isWCESupported() override { return 0; }
    uint32_t isLDExtensionSupported() override { return 0; }
    uint32_t getSupportedRaidLevelsForBV(uint8_t) override { return 0; }
    uint32_t setAutoPDCache(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getControllerHA(uint8_t*) override { return kNotFaked; }
    uint32_t getDomainId(std::string*) override { return kNotFaked; }
    uint32_t getPatrolReadSchedStartTime(struct tm*) override { return kNotFaked; }
    uint32_t isDualImageSupported(uint8_t*) override { return kNotFaked; }
    uint32_t isMaintenanceModeSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getCtlrPropByte36Bit3(uint8_t*) override { return kNotFaked; }
    uint32_t getMaintenanceMode(uint8_t*) override { return kNotFaked; }
    uint32_t getDisableSESMonitoring(uint8_t*) override { return kNotFaked; }
    uint32_t getLimitMaxRateSATA3G(uint8_t*) override { return kNotFaked; }
    uint32_t setJbodWriteCache(uint8_t*) override { return kNotFaked; }
    uint32_t getJbodWriteCache(uint8_t*) override { return kNotFaked; }
    uint32_t getsupportPersonalityChange(uint8_t*) override { return kNotFaked; }
    uint32_t getPDDgdDetectionType(uint8_t*) override { return kNotFaked; }
    uint32_t getPDDgdCorrectiveAction(uint8_t*) override { return kNotFaked; }
    uint32_t getPDDgdErrorThreshold(uint8_t*) override { return kNotFaked; }
    uint32_t isCacheFlushWVSupported(uint8_t*) override { return kNotFaked; }
    uint32_t getCtrlInfoBbu(uint8_t*) override { return kNotFaked; }
    uint32_t getWrPolicyDefaultChng(uint8_t*) override { return kNotFaked; }
    uint32_t isWritePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getLargeQDepth(uint8_t*) override { return kNotFaked; }
    uint32_t getNumVFsEnabled(uint8_t*) override { return kNotFaked; }
    uint32_t getEnableSnapDump(uint8_t*) override { return kNotFaked; }
    uint32_t getScsiUnmap(uint8_t*) override { return kNotFaked; }
    uint32_t getFirmwareBasedDeviceOrdering(uint8_t*) override { return kNotFaked; }
    uint32_t isPCIESupported(uint8_t*) override { return kNotFaked; }
    uint32_t setMaintenanceMode(uint8_t) override { return kNotFaked; }
    uint32_t setCtlrPropByte36Bit3(uint8_t) override { return kNotFaked; }
    uint32_t setDisableSESMonitoring(uint8_t) override { return kNotFaked; }
    uint32_t setLimitMaxRateSATA3G(uint8_t) override { return kNotFaked; }
    uint32_t setPDDgdDetectionType(uint8_t) override { return kNotFaked; }
    uint32_t setPDDgdCorrectiveAction(uint8_t) override { return kNotFaked; }
    uint32_t setPDDgdErrorThreshold(uint8_t) override { return kNotFaked; }
    uint32_t setLargeQDepth(uint8_t) override { return kNotFaked; }
    uint32_t setEPDPrStatus(uint8_t) override { return kNotFaked; }
    uint32_t setEnableSnapDump(uint8_t) override { return kNotFaked; }
    uint32_t setScsiUnmap(uint8_t) override { return kNotFaked; }
    uint32_t setFirmwareBasedDeviceOrdering(uint8_t) override { return kNotFaked; }
    uint32_t getCtrlMemorySize(uint16_t*) override { return kNotFaked; }
    uint32_t setHDDThermalPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t getHDDThermalPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t setSSDThermalPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t getSSDThermalPollInterval(uint16_t*) override { return kNotFaked; }
    uint32_t isSupportDisableSESMonitoring() override { return 0; }
    uint32_t isSupportLimitMaxRateSATA() override { return 0; }
    uint32_t isSupportThermalPollInterval() override { return 0; }
    uint32_t isSupportNVCacheErase() override { return 0; }
    uint32_t isForeignImportSupported() override { return 0; }
    uint32_t isLDHideSupported() override { return 0; }
    uint32_t isHOQRebuildsupported() override { return 0; }
    uint32_t isDiskCachesupported() override { return 0; }
    uint32_t isSupportExtendedSSCSize() override { return 0; }
    uint32_t isSupportHxArrayExt() override { return 0; }
    uint32_t isSupportDegradedMedia() override { return 0; }
    uint32_t isEncryptAlgorithmAES() override { return 0; }
    uint32_t isEncryptedMfcSupported() override { return 0; }
    uint32_t isImageUploadSupported() override { return 0; }
    uint32_t isTransportReadySupported() override { return 0; }
    uint32_t isParallelPDFwUpdateSupported() override { return 0; }
    uint32_t isSDSsupported() override { return 0; }
    uint32_t isJBODPersonalitysupported() override { return 0; }
    uint32_t isSupportExtLDAllowedOps() override { return 0; }
    uint32_t isSnapDumpSupported() override { return 0; }
    uint32_t isClearSnapDumpSupported() override { return 0; }
    uint32_t isOnDemandSnapDumpSupported() override { return 0; }
    uint32_t sscForceFlush(uint8_t, uint16_t) override { return kNotFaked; }
    uint32_t getPersonality(void*) override { return kNotFaked; }
    uint32_t getIOVPrivateInfo(void*) override { return kNotFaked; }
    uint32_t setPersonality(uint16_t) override { return kNotFaked; }
    uint32_t setPersonality(uint16_t, uint16_t) override { return kNotFaked; }
    uint32_t getCurrentConfigSSCSize(uint64_t*) override { return kNotFaked; }
    uint32_t getAdpSASAddress(uint64_t*) override { return kNotFaked; }
    uint32_t getValidWrPolicyLstChng(ArrayList<uint8_t>**) override { return kNotFaked; }
    uint32_t isLargeQDSupported(uint32_t*) override { return kNotFaked; }
    uint32_t setFirmwareDebug(uint16_t, uint8_t, uint64_t) override { return kNotFaked; }
    uint32_t getAutoConfigParam(void*, uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t setAutoConfigParam(void*, uint8_t) override { return kNotFaked; }
    uint32_t getOOBInfo(uint8_t*, uint16_t*, uint16_t*, uint8_t) override { return kNotFaked; }
    uint32_t setOOBInfo(uint8_t, uint16_t, uint16_t) override { return kNotFaked; }
    uint32_t getSnapDumpInfo(uint8_t*, uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t setSnapDumpInfo(uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t getSnapDumpHDR(void*, uint32_t) override { return kNotFaked; }
    uint32_t getSnapDumpData(void*, uint8_t, uint32_t, uint32_t) override { return kNotFaked; }
    uint32_t getSecureBootDetails(json::Object*) override { return kNotFaked; }
};

class StubPdData : public PdData {
public:
    StubPdData(Controller* controller, RaidElementId* id) : PdData(controller, id) {}
    ~StubPdData() override {}
    uint32_t PdInfo(json::Object*) override { return kNotFaked; }
    uint32_t PdJbodInfo(json::Object*) override { return kNotFaked; }
    uint32_t PdInfoDetail(json::Object*) override { return kNotFaked; }
    uint32_t PdFailureInfo(json::Object*) override { return kNotFaked; }
    uint32_t getPDPowerOnHours(uint64_t*, std::string*, uint8_t) override { return kNotFaked; }
    std::string getPdLegend() override { return std::string(); }
    std::string getJbodLegend() override { return std::string(); }
    uint32_t PdSmartInfo(uint8_t*, uint32_t) override { return kNotFaked; }
    uint32_t setState(uint8_t) override { return kNotFaked; }
    uint32_t getEnclIndex(uint8_t*) override { return kNotFaked; }
    uint32_t getSlotNumber(uint8_t*) override { return kNotFaked; }
    uint32_t getEnclDeviceId(uint16_t*) override { return kNotFaked; }
    uint32_t getSeqNum(uint16_t*) override { return kNotFaked; }
    uint32_t getDeviceId(uint16_t*) override { return kNotFaked; }
    uint32_t getEnclosurePosition(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getEnclosureConnectorIndex(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t getEnclosureConnectorName(void**, uint8_t) override { return kNotFaked; }
    uint32_t isPdInEnclosure() override { return 0; }
    uint32_t isPdInBackPlaneEnclosure() override { return 0; }
    uint32_t isPdWidePortCapable() override { return 0; }
    uint32_t getMediaErrorCount(uint32_t*) override { return kNotFaked; }
    uint32_t getOtherErrorCount(uint32_t*) override { return kNotFaked; }
    uint32_t getPredFailCount(uint32_t*) override { return kNotFaked; }
    uint32_t getLastPredFailEventSeqnum(uint32_t*) override { return kNotFaked; }
    uint32_t getRawSize(uint64_t*) override { return kNotFaked; }
    uint32_t getNonCoercedSize(uint64_t*) override { return kNotFaked; }
    uint32_t getCoercedSize(uint64_t*) override { return kNotFaked; }
    uint32_t getFwState(uint16_t*) override { return kNotFaked; }
    uint32_t getPathInfoSasAddr(uint8_t**) override { return kNotFaked; }
    uint32_t getInquiryData(uint8_t**) override { return kNotFaked; }
    uint32_t getKeyID(std::string*) override { return kNotFaked; }
    uint32_t startRebuild() override { return kNotFaked; }
    uint32_t abortRebuild() override { return kNotFaked; }
    uint32_t startClear() override { return kNotFaked; }
    uint32_t abortClear() override { return kNotFaked; }
    uint32_t stopLocate() override { return kNotFaked; }
    uint32_t spinUp() override { return kNotFaked; }
    uint32_t spinDown() override { return kNotFaked; }
    uint32_t markMissing() override { return kNotFaked; }
    uint32_t prepareForRemoval() override { return kNotFaked; }
    uint32_t undoPrepareForRemoval() override { return kNotFaked; }
    uint32_t startLocate(uint16_t) override { return kNotFaked; }
    uint32_t getProgress(void*) override { return kNotFaked; }
    uint32_t getDpmDataSum(uint32_t, void*) override { return kNotFaked; }
    uint32_t getDpmDataEx(uint32_t, void*) override { return kNotFaked; }
    uint32_t getDeviceType(uint8_t*) override { return kNotFaked; }
    uint32_t isPdMissing(uint8_t*) override { return kNotFaked; }
    uint32_t getDeviceInterface(uint8_t*) override { return kNotFaked; }
    uint32_t getPhyDeviceType(uint8_t*) override { return kNotFaked; }
    uint32_t getPdSpeed(uint8_t*) override { return kNotFaked; }
    uint32_t getPdLinkSpeed(uint8_t*) override { return kNotFaked; }
    uint32_t getPdCertfiedStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getPdSuppordedStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getSATAIdentifyData(void*) override { return kNotFaked; }
    uint32_t getBlockSize(uint16_t*) override { return kNotFaked; }
    uint32_t getEmulatedBlockSize(uint16_t*) override { return kNotFaked; }
    uint32_t getCpyBkPartnerPD(uint32_t*) override { return kNotFaked; }
    uint32_t removeHsp() override { return kNotFaked; }
    uint32_t makeSpare(ArrayList<Array*>*, uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t isConfigurable(uint8_t*) override { return kNotFaked; }
    uint32_t doesPdContainFrnCfg(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeOnLine(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeOffLine(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeFailed(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeBad(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeUnConigured(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeSpare(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToRemoveSpare(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToReplaceMissing(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMarkMising(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToStartRebuild(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToStopRebuild(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToLocate(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToClear(uint8_t*) override { return kNotFaked; }
    void setFrnFwState(uint16_t) override {}
    uint32_t getFrnFwState(uint16_t*) override { return kNotFaked; }
    uint32_t getBoxNumber(uint16_t*) override { return kNotFaked; }
    uint32_t getEnclPartnerDevId(uint16_t*) override { return kNotFaked; }
    uint32_t isZeroSeqNumMarked() override { return 0; }
    uint32_t isForeign() override { return 0; }
    uint32_t isCommissionedSpare() override { return 0; }
    uint32_t isEmergencySpare() override { return 0; }
    uint32_t isForeignSupported() override { return 0; }
    void markZeroSeqNum() override {}
    uint32_t startCopyBack(PhysicalDevice*) override { return kNotFaked; }
    uint32_t abortCopyBack() override { return kNotFaked; }
    uint32_t setJBODSecure() override { return kNotFaked; }
    uint32_t pdReprovision() override { return kNotFaked; }
    uint32_t getPdRef(uint32_t*) override { return kNotFaked; }
    uint32_t isCopyBackAllowedToStart(uint8_t*) override { return kNotFaked; }
    uint32_t isCopyBackAllowedToStop(uint8_t*) override { return kNotFaked; }
    uint32_t isReprovisionAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isMakesystemAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isenableSecurityOnJBODAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isPdFwDownloadNotAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t getPDPowerState(uint16_t*) override { return kNotFaked; }
    uint32_t getPDfdeState(uint16_t*) override { return kNotFaked; }
    uint32_t getPDSecuredState(uint16_t*) override { return kNotFaked; }
    uint32_t isPDPIEligibile(uint16_t*) override { return kNotFaked; }
    uint32_t getPDPIType(uint16_t*) override { return kNotFaked; }
    uint32_t isLockedByForeignKey(uint8_t*) override { return kNotFaked; }
    uint32_t isLocked(uint8_t*) override { return kNotFaked; }
    uint32_t isSatBridgeExists(uint8_t*) override { return kNotFaked; }
    uint32_t isLockedByEKM(uint8_t*) override { return kNotFaked; }
    uint32_t isPdServiceable(uint8_t*) override { return kNotFaked; }
    uint32_t getPdTemperatureValue(uint8_t*) override { return kNotFaked; }
    uint32_t getWidePortCapable(uint8_t*) override { return kNotFaked; }
    uint32_t RecoverLocked() override { return kNotFaked; }
    uint32_t getEnclosureConnectorLocation(uint8_t*) override { return kNotFaked; }
    uint32_t getDpmHistDataSum(void*) override { return kNotFaked; }
    uint32_t isStartSecureEraseAllowed() override { return 0; }
    uint32_t isStopSecureEraseAllowed() override { return 0; }
    uint32_t startSanitize(uint8_t, uint8_t*) override { return kNotFaked; }
    uint32_t startSecureErase(uint8_t, uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t issuePdRefCommand() override { return kNotFaked; }
    uint32_t stopSecureErase() override { return kNotFaked; }
    uint32_t suspendRebuild() override { return kNotFaked; }
    uint32_t resumeRebuild() override { return kNotFaked; }
    uint32_t suspendCopyBack() override { return kNotFaked; }
    uint32_t resumeCopyBack() override { return kNotFaked; }
    uint32_t isRebuildSuspendAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isRebuildResumeAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isCopyBackSuspendAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t isCopyBackResumeAllowed(uint8_t*) override { return kNotFaked; }
    uint32_t checkifMORVATdrive(uint8_t*, uint32_t) override { return kNotFaked; }
    uint32_t checkifMORVATEnclosure(uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*) override {
        return kNotFaked;
    }
    uint32_t isPDprepareforRemoval() override { return 0; }
    uint32_t isPDdisabledForRemoval() override { return 0; }
    uint32_t isGlobalHSP() override { return 0; }
    uint32_t isDedicatedHSP() override { return 0; }
    uint32_t isPartOfVD() override { return 0; }
    uint32_t doesItNdAttn(uint8_t*) override { return kNotFaked; }
    uint32_t getDeviceInterfaceType(uint8_t*) override { return kNotFaked; }
    uint32_t isPdValidToMakeGHS(uint8_t*) override { return kNotFaked; }
    uint32_t replaceMissingDrive(uint16_t, uint8_t) override { return kNotFaked; }
    uint32_t scanPdPartitions() override { return kNotFaked; }
    uint32_t getPDConnectorIndexes(uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t getPDInfo(void*) override { return kNotFaked; }
    void getVPDPage80SNo(char*) override {}
    uint32_t getDrvErrCounters(void**) override { return kNotFaked; }
    uint32_t getPhyEnclErrorCounters(uint64_t, uint8_t, uint8_t**) override { return kNotFaked; }
    uint32_t getEnclExpanderData(uint8_t*, uint8_t) override { return kNotFaked; }
    uint32_t resetDrvErrCounters() override { return kNotFaked; }
    uint32_t makeDriveAsEPD() override { return kNotFaked; }
    uint32_t getDiskCacheInfo(uint8_t*) override { return kNotFaked; }
    uint32_t getDedicatedDGList(ArrayList<uint8_t>*) override { return kNotFaked; }
    uint32_t getPDConnectorName(char*) override { return kNotFaked; }
    uint32_t getPDVendorName(char*) override { return kNotFaked; }
    uint32_t isPdEpd(uint32_t*) override { return kNotFaked; }
    uint32_t getOwnerVd(VirtualDisk**) override { return kNotFaked; }
    uint32_t getDrvPhyErrorCounters(uint32_t*, uint32_t*) override { return kNotFaked; }
    uint32_t resetDrvPhyErrorCounters(uint32_t) override { return kNotFaked; }
};

class StubVdData : public VdData {
public:
    StubVdData(Controller* controller, RaidElementId* id) : VdData(controller, id) {}
    ~StubVdData() override {}
    uint32_t VdInfo(json::Object*) override { return kNotFaked; }
    uint32_t getVdInfo(json::Object*) override { return kNotFaked; }
    uint32_t getForeignVdInfo(json::Object*) override { return kNotFaked; }
    uint32_t getVdDetldInfo(json::Object*) override { return kNotFaked; }
    uint32_t getJbodDetldInfo(json::Object*) override { return kNotFaked; }
    uint32_t getJbodInfo(json::Object*) override { return kNotFaked; }
    uint32_t getVDOverAllHealth(uint32_t*, uint32_t*) override { return kNotFaked; }
    std::string getVdLegend(uint32_t) override { return std::string(); }
    std::string getJbodLegend(uint8_t) override { return std::string(); }
    uint32_t getName(char**) override { return kNotFaked; }
    uint32_t getDefaultCachePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getAccessPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getDiskCachePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getCurrentCachePolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getPrlR1E(uint8_t*) override { return kNotFaked; }
    uint32_t getPrl(uint8_t*) override { return kNotFaked; }
    uint32_t getRlq(uint8_t*) override { return kNotFaked; }
    uint32_t getSrl(uint8_t*) override { return kNotFaked; }
    uint32_t getStripeSize(uint8_t*) override { return kNotFaked; }
    uint32_t getNumDrivesPerSpan(uint8_t*) override { return kNotFaked; }
    uint32_t getSpanDepth(uint8_t*) override { return kNotFaked; }
    uint32_t getState(uint8_t*) override { return kNotFaked; }
    uint32_t getConsistentState(uint8_t*) override { return kNotFaked; }
    uint32_t getNoBgi(uint8_t*) override { return kNotFaked; }
    uint32_t getScsiUnmapConfig(uint8_t*) override { return kNotFaked; }
    uint32_t setConsistentState(uint32_t) override { return kNotFaked; }
    uint32_t getProgress(void*) override { return kNotFaked; }
    uint32_t getAllowedOps(void*) override { return kNotFaked; }
    uint32_t getVdSize(uint64_t*) override { return kNotFaked; }
    uint32_t getDataAndParitySize(uint64_t*, uint64_t*) override { return kNotFaked; }
    uint32_t getSpanList(ArrayList<Span*>**) override { return kNotFaked; }
    uint32_t getStartBlock(uint64_t*) override { return kNotFaked; }
    uint32_t getSpanNumBlocks(uint64_t*, uint8_t) override { return kNotFaked; }
    uint32_t getEncryptionType(uint8_t*) override { return kNotFaked; }
    uint32_t getBadBlockStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getSscdTargetIdsList(void**) override { return kNotFaked; }
    uint32_t clearVdBadBlock() override { return kNotFaked; }
    uint32_t beginUpdate() override { return kNotFaked; }
    uint32_t endUpdate() override { return kNotFaked; }
    uint32_t setName(const char*) override { return kNotFaked; }
    uint32_t setdefaultCachePolicy(uint8_t) override { return kNotFaked; }
    uint32_t setAccessPolicy(uint8_t) override { return kNotFaked; }
    uint32_t setRemoveBlockedAccess(uint8_t) override { return kNotFaked; }
    uint32_t setDiskCachePolicy(uint8_t) override { return kNotFaked; }
    uint32_t setCurrentCachePolicy(uint8_t) override { return kNotFaked; }
    uint32_t setNoBgi(uint8_t) override { return kNotFaked; }
    uint32_t startCC() override { return kNotFaked; }
    uint32_t stopCC() override { return kNotFaked; }
    uint32_t startFastInit() override { return kNotFaked; }
    uint32_t startFullInit() override { return kNotFaked; }
    uint32_t stopInit() override { return kNotFaked; }
    uint32_t startRecons(uint8_t, uint8_t, ArrayList<PhysicalDevice*>*, uint8_t) override {
        return kNotFaked;
    }
    uint32_t addSpan(Span*) override { return kNotFaked; }
    uint32_t isVdValidToStartInit(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToFullFGInit(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToStopInit(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToStartCC(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToStopCC(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToStartRecon(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToDelete(uint8_t*) override { return kNotFaked; }
    uint32_t isVdValidToMakeSecure(uint8_t*) override { return kNotFaked; }
    uint32_t stubQuery(uint32_t) override { return kNotFaked; }
    uint32_t setUseCachedInfo() override { return kNotFaked; }
    uint32_t makeSecure() override { return kNotFaked; }
    uint32_t hideVd() override { return kNotFaked; }
    uint32_t unhideVd() override { return kNotFaked; }
    uint32_t hideDG() override { return kNotFaked; }
    uint32_t unhideDG() override { return kNotFaked; }
    uint32_t VdBreakMirror() override { return kNotFaked; }
    uint32_t setNonShared(uint8_t) override { return kNotFaked; }
    uint32_t VdJoinMirror(uint8_t) override { return kNotFaked; }
    uint32_t getExclusiveAccess(uint8_t*) override { return kNotFaked; }
    uint32_t isSnapshotEnabled() override { return 0; }
    uint32_t isVdSSCD() override { return 0; }
    uint32_t isJoinMirrorSet() override { return 0; }
    uint32_t isBreakMirrorSet() override { return 0; }
    uint32_t getMirrorConfig(uint16_t**) override { return kNotFaked; }
    uint32_t getNumBlocks(uint64_t*) override { return kNotFaked; }
    uint32_t canBeAsstdToSSC(uint8_t*) override { return kNotFaked; }
    uint32_t isDisassociatedSSC(uint8_t*) override { return kNotFaked; }
    uint32_t getPowerPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getCurrentPowerSavingsPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t setPowerPolicy(uint8_t) override { return kNotFaked; }
    uint32_t isStartSecureEraseAllowed() override { return 0; }
    uint32_t isStopSecureEraseAllowed() override { return 0; }
    uint32_t isDisablePIAllowed() override { return 0; }
    uint32_t startSecureErase(uint8_t, uint8_t, uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t stopSecureErase() override { return kNotFaked; }
    uint32_t disablePI() override { return kNotFaked; }
    uint32_t suspendCCBGI() override { return kNotFaked; }
    uint32_t resumeCCBGI() override { return kNotFaked; }
    uint32_t suspendRecon() override { return kNotFaked; }
    uint32_t resumeRecon() override { return kNotFaked; }
    uint32_t getDsblPIInfo(uint8_t*) override { return kNotFaked; }
    uint32_t getCurrentAccessPolicy(uint8_t*) override { return kNotFaked; }
    uint32_t getAccessPolicyStatus(uint8_t*) override { return kNotFaked; }
    uint32_t getPowerSavingsOptions(uint8_t*) override { return kNotFaked; }
    uint32_t setDsblPIInfo(uint8_t) override { return kNotFaked; }
    uint32_t readVdBlocks(void*, uint32_t, int32_t) override { return kNotFaked; }
    uint32_t hasBootPartition() override { return 0; }
    uint32_t hasUserPartition() override { return 0; }
    uint32_t hasOsOrFs() override { return 0; }
    uint32_t isFGIInProgress(uint8_t*) override { return kNotFaked; }
    uint32_t isCCInProgress(uint8_t*) override { return kNotFaked; }
    uint32_t isBGIInProgress(uint8_t*) override { return kNotFaked; }
    uint32_t isERASEInProgress(uint8_t*) override { return kNotFaked; }
    uint32_t isReconInProgress(uint8_t*) override { return kNotFaked; }
    uint32_t validToSuspendCCBGI(uint8_t*) override { return kNotFaked; }
    uint32_t validToSuspendRecon(uint8_t*) override { return kNotFaked; }
    uint32_t validToResumeCCBGI(uint8_t*) override { return kNotFaked; }
    uint32_t validToResumeRecon(uint8_t*) override { return kNotFaked; }
    uint32_t getEmulationType(uint8_t*) override { return kNotFaked; }
    uint32_t getForceEmulation(uint8_t*) override { return kNotFaked; }
    uint32_t getBlockSizeOfVd(uint16_t*) override { return kNotFaked; }
    uint32_t isVdEmulated(uint16_t*) override { return kNotFaked; }
    uint32_t convertSecondsToDateTime(uint32_t, uint8_t*) override { return kNotFaked; }
    uint32_t getVdCreatedDateTime(char*, char*) override { return kNotFaked; }
    uint32_t getCachebypassType(uint8_t*, uint8_t*) override { return kNotFaked; }
    uint32_t setEmulationType(uint8_t) override { return kNotFaked; }
    uint32_t setForceEmulation(uint8_t) override { return kNotFaked; }
    uint32_t setScsiUnmap(uint8_t) override { return kNotFaked; }
    uint32_t setCacheBypass(uint8_t, uint8_t) override { return kNotFaked; }
    uint32_t getLdInfoFlag303Bit2() override { return 0; }
    uint32_t getLdInfoFlag303Bit3() override { return 0; }
    uint32_t isAllowedOp39Bit5() override { return 0; }
    uint32_t isAllowedOp39Bit6() override { return 0; }
    uint32_t isVolumeEPD() override { return 0; }
    uint32_t isAllowedOp44Bit0() override { return 0; }
    uint32_t isAllowedOp44Bit2() override { return 0; }
    uint32_t transportDG(uint32_t) override { return kNotFaked; }
    uint32_t clearTransportDG() override { return kNotFaked; }
};

} // namespace modeltest
