// AdapterDataQmx: the controller data object of one RAID controller, over its
// firmware records. Records are read on first use into buffers of their own
// size and kept until the object is destroyed; a failed read keeps nothing.
// Property and BIOS setters change only the held record and mark it changed;
// the matching end operation writes the whole record back once.
//
// The operations are spread over files by area:
//   AdapterDataQmx.cpp         object, record loaders, write-back protocols
//   AdapterDataQmxProps.cpp    controller properties (HX_CTLR_PROP) and alarm
//   AdapterDataQmxInfo.cpp     controller information accessors (HX_CTRL_INFO)
//   AdapterDataQmxCaps.cpp     capability flags
//   AdapterDataQmxLimits.cpp   RAID-level limits and virtual-drive defaults
//   AdapterDataQmxBios.cpp     BIOS settings and boot device
//   AdapterDataQmxBasic.cpp    basic information and image versions
//   AdapterDataQmxDirect.cpp   settings and actions by direct command
//   AdapterDataQmxEnergyPack.cpp energy-pack records and state
//   AdapterDataQmxPatrolRead.cpp patrol read
//   AdapterDataQmxSchedules.cpp  consistency-check schedule
//   AdapterDataQmxTime.cpp     controller time base (64-bit host time)
//   AdapterDataQmxDiag.cpp     diagnostics
//   AdapterDataQmxEvents.cpp   event log, actions, key id, allowed operations
//   AdapterDataQmxSas.cpp      mux, connectors, PHYs, lanes, loop-back test
//   AdapterDataQmxPages.cpp    configuration and manufacturing pages
//   AdapterDataQmxSecurity.cpp drive-security keys
//   AdapterDataQmxCache.cpp    cache, capture and dump data
//   AdapterDataQmxPending.cpp  operations not built yet (each answers -1)
#pragma once
#include <cstdint>
#include <string>

#include "firmware/records/HxBiosData.h"
#include "firmware/records/HxCtlrProp.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxFlashComponent.h"
#include "firmware/records/HxMfcDefaults.h"
#include "firmware/records/HxSasRecords.h"
#include "firmware/records/HxSchedules.h"
#include "model/AdapterData.h"

struct HX_CTRL_TIME;
union HX_DCMD_MBOX;

class AdapterDataQmx : public AdapterData {
public:
    AdapterDataQmx(Controller* controller, RaidElementId* id);
    ~AdapterDataQmx() override;

    // Record loaders: 0 when the record is held (read now or before), else the
    // read's status; a failed read holds nothing, so the next call reads again.
    uint32_t getCtlrInfo();
    uint32_t getHxCtlrProp();
    uint32_t getMFCdata();
    uint32_t getBIOSData();
    // The three flash component tables, fetched anew on every call.
    uint32_t getImageComponentInfo();
    // The patrol-read properties, read anew on every call (either layout).
    uint32_t getPrProperties();
    // The controller clock (8-byte HX_CTRL_TIME).
    uint32_t getCtrlTime(HX_CTRL_TIME* time);
    // The controller's PCI slot number: the low byte of the BIOS word.
    uint32_t getPciSlotNumber(uint8_t* slot);
    // Energy-pack records, each read once and held.
    uint32_t getBatteryInfo();
    uint32_t getBatteryCapacityInfo();
    uint32_t getBatteryDesignInfo();
    uint32_t getBBUProperties();
    // The configuration operations the firmware allows, read on every call.
    uint32_t getConfigAllowedOps();
    uint32_t allowedOpsWord() const { return configAllowedOps; }
    // Patrol read: write the held properties (1 when none is held), read the status.
    uint32_t setPrProperties();
    uint32_t getPrStatus(HX_PR_STATUS* status);
    // Consistency-check schedule: the standard layout is held once read, the
    // extended one is read on every call.
    uint32_t getCcScProperties();
    uint32_t setCcScProperties();
    uint32_t getCcScStatus(HX_CC_SCHED_STATUS* status);
    // Mux settings, connectors and PHY connections, read once and held.
    uint32_t getMuxInfo();
    uint32_t getConnectors();
    uint32_t getAllPhyConnections();
    uint32_t getConfigPageHeader(uint8_t pageType, uint8_t extType, uint8_t pageNumber, uint32_t address,
                                 void* header);
    static const char* GetSASPhyLinkSpeed(uint8_t code);

    // Controller time base: firmware times are u32 seconds since 1 January 2000
    // 00:00:00 local standard time. Host times are 64-bit under every build.
    static int64_t y2kTime();
    static uint32_t getdstInSec();
    // Host time of a firmware time, broken down in local time; a time in
    // daylight saving is moved back by the shift so that it reads as the wall
    // clock the firmware keeps. False when it cannot be converted.
    static bool firmwareToLocal(uint32_t firmwareTime, struct tm* out);
    // The firmware time of a calendar time read with daylight saving off;
    // false when the time cannot be converted or lies outside the u32 range.
    static bool localToFirmware(const struct tm* start, uint32_t* firmwareTime);

    // Read-only views for the display sections (null when not held).
    const HX_CTRL_INFO* ctrlInfoRecord() const { return ctrlInfo; }
    const HX_CTLR_PROP* ctlrPropRecord() const { return ctlrProp; }
    const HX_BIOS_DATA* biosDataRecord() const { return biosData; }
    const HX_MFC_DEFAULTS* mfcDefaultsRecord() const { return mfcDefaults; }
    const HX_FLASH_COMPONENT_TABLE* activeImageTable() const { return activeImages; }
    const HX_FLASH_COMPONENT_TABLE* backupImageTable() const { return backupImages; }
    const HX_FLASH_COMPONENT_TABLE* pendingImageTable() const { return pendingImages; }

    // One row of the policies table: "Policy", "Current", "Default", in this order.
    void addPolicyRow(const char* policy, const char* current, const char* defaultValue, json::Object& row);
    uint32_t getPendingImageCount() const { return pendingImageCount; }
    // The number of entries a held table really has room for.
    static uint32_t tableEntries(const HX_FLASH_COMPONENT_TABLE* table, uint32_t allocatedEntries);

    // The OEM code for which the personality display says "eHBA-Mode".
    static const uint32_t kAlternateOemId = 0x17;
    // Component counts the firmware may report for one table; more is refused.
    static const uint32_t kMaxTableComponents = 64;

    // Controller properties, read
    uint32_t getRebuildRate(uint8_t* out) override;
    uint32_t getpatrolReadRate(uint8_t* out) override;
    uint32_t getbgiRate(uint8_t* out) override;
    uint32_t getccRate(uint8_t* out) override;
    uint32_t getreconRate(uint8_t* out) override;
    uint32_t getcacheFlushInterval(uint8_t* out) override;
    uint32_t getspinupDriveCount(uint8_t* out) override;
    uint32_t getspinupDelay(uint8_t* out) override;
    uint32_t getclusterState(uint8_t* out) override;
    uint32_t getcoercionMode(uint8_t* out) override;
    uint32_t getalarmState(uint8_t* out) override;
    uint32_t getautoRbldState(uint8_t* out) override;
    uint32_t getBatteryWarningState(uint8_t* out) override;
    uint32_t getEccBucketSize(uint8_t* out) override;
    uint32_t getAbortCCOnError(uint8_t* out) override;
    uint32_t getautoDetectBackPlaneState(uint8_t* out) override;
    uint32_t isPowerSavingsSupported(uint8_t* out) override;
    uint32_t getMaintPDFailHistState(uint8_t* out) override;
    uint32_t getSSDPatrolReadState(uint8_t* out) override;
    uint32_t getRestoreHotSpareOnInsertState(uint8_t* out) override;
    uint32_t getOnlineCtrlResetState(uint8_t* out) override;
    uint32_t getSesMultiPathCfg(uint8_t* out) override;
    uint32_t getBootWithPinnedCacheState(uint8_t* out) override;
    uint32_t getImmediateIO(uint8_t* out) override;
    uint32_t getDriveActivityLED(uint8_t* out) override;
    uint32_t getFlushWriteVerify(uint8_t* out) override;
    uint32_t getLargeIOSupport(uint8_t* out) override;
    uint32_t getExposeEnclDevicesState(uint8_t* out) override;
    uint32_t getseqNum(uint16_t* out) override;
    uint32_t getpredFailPollInterval(uint16_t* out) override;
    uint32_t getintThrottleCount(uint16_t* out) override;
    uint32_t getintThrottleTimeUs(uint16_t* out) override;
    uint32_t getEccBucketLeakRate(uint16_t* out) override;
    uint32_t getEccBucketCount(uint16_t* out) override;
    uint32_t getSpinDownTime(uint16_t* out) override;
    uint32_t getddfSize(uint16_t* out) override;
    uint32_t getRevertibleHotSparesState(uint16_t* out) override;
    uint32_t getCopyBackState(uint32_t* out) override;
    uint32_t getJBODState(uint32_t* out) override;
    uint32_t isJBODSupported(uint32_t* out) override;
    uint32_t isSecurityOnJBODSupported(uint32_t* out) override;
    uint32_t isSupportAllowedOpsforDrvRemoval(uint32_t* out) override;
    uint32_t getCacheBypassState(uint32_t* out) override;
    uint32_t getSMARTCopyBackState(uint32_t* out) override;
    uint32_t getSSDSMARTCopyBackState(uint32_t* out) override;
    uint32_t getEnableSpinDnUnconfState(uint32_t* out) override;
    uint32_t getDisableSpinDnHSState(uint32_t* out) override;
    uint32_t getLoadBalanceState(uint32_t* out) override;
    uint32_t getUseFDEOnlyEncrypt(uint32_t* out) override;
    uint32_t getBiosWord(uint32_t* out) override;
    uint32_t getNCQState(uint32_t* out) override;
    uint32_t getAutoEnhancedImportState(uint32_t* out) override;
    uint32_t getPrCorrectUncfgdAreas(uint32_t* out) override;
    uint32_t isLargeIOSupported(uint32_t* out) override;
    uint32_t getKeyID(std::string* keyId, uint8_t selector) override;
    uint32_t getSecurityKeyPerPD(uint32_t value) override;
    uint32_t getSecureAllPDs(uint32_t value) override;

    // Drive power management and VPD
    uint32_t getDPMCfg(uint8_t* state, void* config) override;
    uint32_t setDPMState(uint8_t mode, uint8_t value) override;
    uint32_t isExtMfgVPDFlashSupported() override;

    // Controller properties, write
    uint32_t setRebuildRate(uint8_t* value) override;
    uint32_t setpatrolReadRate(uint8_t* value) override;
    uint32_t setbgiRate(uint8_t* value) override;
    uint32_t setccRate(uint8_t* value) override;
    uint32_t setreconRate(uint8_t* value) override;
    uint32_t setcacheFlushInterval(uint8_t* value) override;
    uint32_t setspinupDriveCount(uint8_t* value) override;
    uint32_t setspinupDelay(uint8_t* value) override;
    uint32_t setcoercionMode(uint8_t* value) override;
    uint32_t setautoRbldState(uint8_t* value) override;
    uint32_t setautoDetectBackPlaneState(uint8_t* value) override;
    uint32_t setMaintPDFailHistState(uint8_t* value) override;
    uint32_t setseqNum(uint16_t* value) override;
    uint32_t setpredFailPollInterval(uint16_t* value) override;
    uint32_t setintThrottleCount(uint16_t* value) override;
    uint32_t setintThrottleTimeUs(uint16_t* value) override;
    uint32_t setclusterState(uint8_t value) override;
    uint32_t setalarmState(uint8_t value) override;
    uint32_t setBatteryWarningState(uint8_t value) override;
    uint32_t setEccBucketSize(uint8_t value) override;
    uint32_t setAbortCCOnError(uint8_t value) override;
    uint32_t setFlushWriteVerify(uint8_t value) override;
    uint32_t setSSDPatrolReadState(uint8_t value) override;
    uint32_t setRestoreHotSpareOnInsertState(uint8_t value) override;
    uint32_t setOnlineCtrlResetState(uint8_t value) override;
    uint32_t setSesMultiPathCfg(uint8_t value) override;
    uint32_t setBootWithPinnedCacheState(uint8_t value) override;
    uint32_t setImmediateIO(uint8_t value) override;
    uint32_t setDriveActivityLED(uint8_t value) override;
    uint32_t setLargeIOSupport(uint8_t value) override;
    uint32_t setEccBucketLeakRate(uint16_t value) override;
    uint32_t setSpinDownTime(uint16_t value) override;
    uint32_t setCopyBackState(uint32_t* value) override;
    uint32_t setJBODState(uint32_t* value) override;
    uint32_t setCacheBypassState(uint32_t* value) override;
    uint32_t setSMARTCopyBackState(uint32_t* value) override;
    uint32_t setSSDSMARTCopyBackState(uint32_t* value) override;
    uint32_t setLoadBalanceState(uint32_t* value) override;
    uint32_t setUseFDEOnlyEncrypt(uint32_t* value) override;
    uint32_t setPrCorrectUncfgdAreas(uint32_t* value) override;
    uint32_t setEnableSpinDnUnconfState(int32_t value) override;
    uint32_t setDisableSpinDnHSState(int32_t value) override;
    uint32_t setNCQState(int32_t value) override;
    uint32_t setConfigAutoBalance(int32_t value) override;
    uint32_t setAutoEnhancedImportState(int32_t value) override;
    uint32_t setKeyID(std::string* value) override;
    uint32_t setSecurityKeyPerPD(uint32_t value) override;
    uint32_t setSecureAllPDs(uint32_t value) override;
    uint32_t beginCtlrPropUpdate() override;
    uint32_t endCtlrPropUpdate() override;

    // Personality and profiles
    uint32_t getPersonalitySettings(void* buffer, uint16_t size) override;
    uint32_t setExposeEnclDevicesState(uint8_t* value) override;
    uint32_t getProfileMgmtSupport(uint8_t* out) override;

    // Display sections
    uint32_t getShowBasic(json::Object* rows) override;
    uint32_t getShowVersion(json::Object* rows) override;
    uint32_t getShowBus(json::Object* rows) override;
    uint32_t getShowPendingImages(json::Object* rows) override;
    uint32_t getShowStatus(json::Object* rows) override;
    uint32_t getShowSupportedAdpOperations(json::Object* rows) override;
    uint32_t getShowSupportedPDOperations(json::Object* rows) override;
    uint32_t getShowSupportedAdpOperations2(json::Object* rows) override;
    uint32_t getShowSupportedVDOperations(json::Object* rows) override;
    uint32_t getShowHwConfig(json::Object* rows) override;
    uint32_t getShowPolicies(json::Object* rows) override;
    uint32_t getShowBoot(json::Object* rows) override;
    uint32_t getShowClusterInfo(json::Object* rows) override;
    uint32_t getShowDefaults(json::Object* rows) override;
    uint32_t getShowCapabilities(json::Object* rows) override;
    uint32_t getShowNextSchdTask(json::Object* rows) override;
    uint32_t getBasicCtrlInfo(json::Object* rows) override;
    uint32_t getShowImageVersions(json::Object* rows) override;
    uint32_t showSSCDFlush(json::Array* rows) override;

    // PHY loop-back test
    uint32_t startDiagPhyLoopBackTest(uint32_t mode, json::Array* rows, uint8_t* passed) override;

    // BIOS settings
    uint32_t getbiosStatus(uint8_t* out) override;
    uint32_t getbiosBEStatus(uint8_t* out) override;
    uint32_t getbiosSOEStatus(uint8_t* out) override;
    uint32_t getbiosHCOEStatus(uint8_t* out) override;
    uint32_t getbiosHSMStatus(uint8_t* out) override;
    uint32_t getbiosABS(uint8_t* out) override;
    uint32_t getbiosDeviceExposure(uint8_t* out) override;
    uint32_t setbiosStatus(int8_t value) override;
    uint32_t setbiosBEStatus(int8_t value) override;
    uint32_t setbiosSOEStatus(int8_t value) override;
    uint32_t setbiosHCOEStatus(int8_t value) override;
    uint32_t setbiosHSMStatus(int8_t value) override;
    uint32_t setbiosABS(int8_t value) override;
    uint32_t setbiosDeviceExposure(uint8_t value) override;

    // Boot device
    uint32_t setBootVd(VirtualDisk* value) override;
    uint32_t setBootVd(PhysicalDevice* value) override;
    uint32_t unsetBootVd() override;
    uint32_t getBootVdId(RaidElementId** out) override;
    uint32_t getBootPdDevId(uint16_t* out) override;

    // Versions and BIOS update bracket
    uint32_t getFwVersion(std::string* text) override;
    uint32_t getBIOSVersion(std::string* text) override;
    uint32_t getProductName(std::string* text) override;
    uint32_t getPackageVersion(std::string* text) override;
    uint32_t getBootBlkVersion(std::string* text) override;
    uint32_t getPackageBuildVersion(char* version) override;
    uint32_t beginBIOSDataUpdate() override;
    uint32_t endBIOSDataUpdate() override;

    // Maintenance and event log
    uint32_t setfactoryDefaults() override;
    uint32_t flushCache() override;
    uint32_t clearEventLog() override;
    uint32_t getEventLogInfo(HX_EVT_LOG_INFO** info) override;
    uint32_t getEventCnt(uint32_t* count, uint32_t startSeqNum, uint32_t classLocale) override;
    uint32_t getEventList(uint32_t word0, void* buffer, uint32_t size, uint32_t word1) override;

    // Patrol read
    uint32_t startPr() override;
    uint32_t stopPr() override;
    uint32_t setPrMode(uint8_t value) override;
    uint32_t setSSDPrStatus(uint8_t value) override;
    uint32_t setMaxConcurrentPD(uint8_t value) override;
    uint32_t setPRSchedExcludedLdList(ArrayList<uint16_t>* targetIds) override;
    uint32_t getPRSchedExcludedLdList(ArrayList<uint16_t>* targetIds) override;
    uint8_t getPrMode() override;
    uint32_t setPrExecDelay(uint32_t value) override;
    uint32_t getPrExecDelay() override;
    uint32_t getPrState() override;
    uint32_t getPrNumIteration() override;
    uint32_t getPrConcurrentPd() override;
    uint32_t getPrNumPdComplete() override;
    uint32_t getSSDPrStatus(uint8_t* out) override;
    uint32_t setPrStartTime(const struct tm* start) override;

    // Consistency-check schedule
    uint32_t ccSchedSupported() override;
    uint32_t setCcSchedMode(uint8_t mode, ArrayList<uint16_t>* excluded, const struct tm* start,
                            uint32_t delay) override;
    uint32_t setCcScStartTime(const struct tm* start) override;
    uint32_t getCcSchedMode(uint8_t* out) override;
    uint32_t getCcSchedState(uint8_t* out) override;
    uint32_t getCcSchedNumLdDone(uint8_t* out) override;
    uint32_t setCcScExecDelay(uint32_t value) override;
    uint32_t getCcSchedExecDelay(uint32_t* out) override;
    uint32_t getCcSchedNumIteration(uint32_t* out) override;
    uint32_t getCcSchedStartTime(struct tm* start) override;
    uint32_t getCcSchedExcludedLdList(ArrayList<uint16_t>* targetIds) override;

    // Diagnostics
    uint32_t startDiag(uint32_t mailboxWord0, json::Array* results) override;
    uint32_t adpBBUTest() override;

    // Capabilities, RAID limits and default policies
    uint32_t isAllowHDDSSDMix(uint8_t* out) override;
    uint32_t isAllowSSDMixInLd(uint8_t* out) override;
    uint32_t isGen2Card(uint8_t* out) override;
    uint32_t isAllowMixInLd(uint8_t* out) override;
    uint32_t isSRL03Supported(uint8_t* out) override;
    uint32_t isPRL11Supported(uint8_t* out) override;
    uint32_t isSlicingSupportedWithSpanning(uint8_t* out) override;
    uint32_t isDskCachePlChnglb(uint8_t* out) override;
    uint32_t getDefaultWrPolicy(uint8_t* out) override;
    uint32_t getDefaultRdPolicy(uint8_t* out) override;
    uint32_t getDefaultCachePolicy(uint8_t* out) override;
    uint32_t getDefaultWriteCacheBadBBU(uint8_t* out) override;
    uint32_t getDefaultStrpSz(uint8_t* out) override;
    uint32_t getDiskCertificationPolicy(uint8_t* out) override;
    uint32_t getMinStrpSz(uint8_t* out) override;
    uint32_t getMaxStrpSz(uint8_t* out) override;
    uint32_t getDefaultDiskCachePolicy(uint8_t* out) override;
    uint32_t getMaxAllowedVd(uint8_t* out) override;
    uint32_t moreThan8Phys(uint8_t* out) override;
    uint32_t moreThan16Phys(uint8_t* out) override;
    uint32_t doesFWSupportAllowedOpValdation(uint8_t* out) override;
    uint32_t isClearConfigAllowed(uint8_t* out) override;
    uint32_t isAddConfigAllowed(uint8_t* out) override;
    uint32_t isAlarmPresent(uint8_t* out) override;
    uint32_t isMemoryPresent(uint8_t* out) override;
    uint32_t isNewFrnCfgAPISupported(uint8_t* out) override;
    uint32_t isEnclEnumSupported(uint8_t* out) override;
    uint32_t isEnclPartnerDevIdSupported(uint8_t* out) override;
    uint32_t isExpanderPresent(uint8_t* out) override;
    uint32_t getSupportedRaidLevels(ArrayList<uint8_t>** levels) override;
    uint32_t getValidStrpSzLst(ArrayList<uint8_t>** list) override;
    uint32_t getValidWrPolicyLst(ArrayList<uint8_t>** list) override;
    uint32_t getValidRdPolicyLst(ArrayList<uint8_t>** list) override;
    uint32_t getValidCachePolicy(ArrayList<uint8_t>** list) override;
    uint32_t getOem(uint32_t* out) override;
    uint32_t isMultiSpanRaidLevel(uint8_t raidLevel) override;
    uint32_t getMinPdPerSpan(uint8_t* count, uint8_t raidLevel) override;
    uint32_t getMaxPdPerSpan(uint8_t* count, uint8_t raidLevel) override;
    uint32_t getMinSpanCount(uint8_t* count, uint8_t raidLevel) override;
    uint32_t getMaxSpanCount(uint8_t* count, uint8_t raidLevel) override;
    uint32_t adpShutDown(uint8_t value) override;
    uint32_t adpRestart(uint8_t value) override;

    // Mux, connectors, PHYs, lanes and configuration pages
    uint32_t getMuxCount(uint8_t* out) override;
    uint32_t getConnectorCount(uint8_t* out) override;
    uint32_t getMuxMode(uint8_t* mode, uint8_t mux) override;
    uint32_t getPhyConnection(uint8_t* connection, uint8_t phy) override;
    uint32_t setMuxMode(uint8_t mode, uint8_t mux) override;
    uint32_t beginMuxModeUpdate() override;
    uint32_t endMuxModeUpdate() override;
    uint32_t getConnectorLocation(uint8_t connector, uint8_t* location) override;
    uint32_t getConnectorName(uint8_t connector, std::string** name) override;
    uint32_t getConnectorsValue(void* connectors) override;
    uint32_t getPhyCount(uint32_t* out) override;
    uint32_t doesAppNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel, uint16_t* toolLevel) override;
    uint32_t doesFwNeedToBeUpdated(uint8_t* needed, uint16_t* controllerLevel, uint16_t* toolLevel) override;
    uint32_t getConfigPageInfo(uint32_t phy, void* page) override;
    uint32_t getConfigPageInfoMPI2(uint32_t phy, void* page) override;
    uint32_t getConfigPageGeneric(uint32_t pageType, uint32_t pageNumber, uint32_t address, uint32_t action,
                                  uint8_t region, uint32_t* buffer, uint32_t size) override;
    uint32_t readManufacturingPage(uint32_t pageType, uint32_t pageNumber, uint32_t address, uint32_t action,
                                   uint8_t nonVolatile, void** buffer, uint32_t* size) override;
    uint32_t writeManufacturingPage(uint32_t pageType, uint32_t pageNumber, uint32_t address, uint32_t action,
                                    uint8_t nonVolatile, uint32_t* buffer, uint32_t* size) override;
    uint32_t getLaneConnectionInfo(uint32_t phy, uint64_t* sasAddress) override;
    uint32_t getSASPortNumber(uint32_t phy, uint32_t* port) override;
    uint32_t getSASPortNumberValid(uint32_t phy, uint32_t* valid) override;
    uint32_t getLinkSpeed(uint32_t phy, uint32_t* speed) override;
    uint32_t getConnectorIndex(uint32_t phy, uint8_t* index) override;
    uint32_t isPhyDisable(uint32_t phy, uint8_t* disabled) override;
    uint32_t setLinkSpeed(uint32_t phy, uint32_t speed) override;
    uint32_t getAllLaneConnectionInfo(void* buffer) override;
    uint32_t getLaneConnectionInfo(void* entry, uint8_t lane) override;

    // Array limits
    uint32_t getMaxLdPerArray(uint8_t* out) override;
    uint32_t getPartitionsInDDF(uint8_t* out) override;

    // Drive security
    uint32_t destroyLockKey() override;
    uint32_t isLockKeyAssigned(uint8_t* out) override;
    uint32_t isLockKeyFailed(uint8_t* out) override;
    uint32_t isSecurityEnabled(uint8_t* out) override;
    uint32_t isOCEwithNoDriveAdditionSupported(uint8_t* out) override;
    uint32_t isPowerStateSupported(uint8_t* out) override;
    uint32_t isSpinUprequiredForCfg(uint8_t* out) override;
    uint32_t isPassPhraseError(uint8_t* out) override;
    uint32_t isSanitizeSupported(uint32_t* out) override;
    uint32_t createLockKey(const std::string& securityKey, const std::string& passphrase,
                           const std::string& keyId, uint32_t mode) override;
    uint32_t rekeyLock(const std::string& oldKey) override;
    uint32_t lockKeyFromEscrow(const std::string& key) override;
    uint32_t getSuggestedSecurityKey(std::string* key) override;
    uint32_t verifyLockKey(const std::string& key, uint32_t mode) override;

    // Preserved cache, snapshots, SSD caching
    uint32_t getPreservedCacheVDBits(void* bitmap) override;
    uint32_t getPreservedCacheVDBitsExt(void* bitmap) override;
    uint32_t clearPreservedCacheData(uint8_t value) override;
    uint32_t setAutoSnapshotSupport(uint8_t value) override;
    uint32_t setAutoDeleteLastSnapshotSupport(uint8_t value) override;
    uint32_t setDefaultSnapshotSpace(uint8_t value) override;
    uint32_t setDefaultViewSpace(uint8_t value) override;
    uint32_t setAutoSnapshotSpace(uint8_t value) override;
    uint32_t isBBMSupported(uint8_t* out) override;
    uint32_t isTreatR1EAsR10(uint8_t* out) override;
    uint32_t getDefaultSnapshotSpace(uint8_t* out) override;
    uint32_t getDefaultViewSpace(uint8_t* out) override;
    uint32_t getAutoSnapshotSpace(uint8_t* out) override;
    uint32_t isSnapshotSupported(uint8_t* out) override;
    uint32_t isSSCSupported(uint8_t* out) override;
    uint32_t isAutoSnapshotSupported(uint32_t value) override;
    uint32_t isAutoDeleteLastSnapshotSupported(uint32_t value) override;

    // Snapshot state, key manager, event capture, protection information, SMART
    uint32_t getSnapshotState(uint32_t* out) override;
    uint32_t getConfigAutoBalance(uint32_t* out) override;
    uint32_t isEKMSupported(uint8_t* out) override;
    uint32_t getbiosEKMStatus(uint8_t* out) override;
    uint32_t islockKeyRebootRequired(uint8_t* out) override;
    uint32_t getlockKeyBinding(uint8_t* out) override;
    uint32_t getPreventPIImport(uint8_t* out) override;
    uint32_t setPreventPIImport(uint8_t* value) override;
    uint32_t getPreventEnablePI(uint8_t* out) override;
    uint32_t setPreventEnablePI(uint8_t* value) override;
    uint32_t setfailPdOnSmartError(uint8_t* value) override;
    uint32_t getfailPdOnSmartError(uint8_t* out) override;
    uint32_t isPISupported(uint8_t* out) override;
    uint32_t isfailPdOnSmartErrorSupported(uint8_t* out) override;
    uint32_t isAutoBalanceSupported(uint8_t* out) override;
    uint32_t isSetLinkSpeedSupported(uint8_t* out) override;
    uint32_t createLockKeyUseEKMS(uint32_t value) override;
    uint32_t startAEC(uint32_t value) override;
    uint32_t RekeyLockKeyinEKMS() override;
    uint32_t stopAEC() override;
    uint32_t disableAEC() override;
    uint32_t setAECCaptureMode(uint8_t value) override;
    uint32_t getAEC(void* buffer, uint8_t selector, uint32_t* count) override;
    uint32_t showAECSettings(uint32_t* settings) override;
    uint32_t filterAECMask(uint32_t mask, uint8_t selector) override;

    // Emergency spares and energy pack
    uint32_t getUseGlobalSparesForEmergency(uint8_t* out) override;
    uint32_t getUseUnconfGoodForEmergency(uint8_t* out) override;
    uint32_t getUseEmergencySparesForSMARTer(uint8_t* out) override;
    uint32_t getBatteryTemperature(uint8_t* out) override;
    uint32_t getBatteryType(uint8_t* out) override;
    uint32_t getBatterySubType(uint8_t* out) override;
    uint32_t isBBUTransparentLearnSet(uint8_t* out) override;
    uint32_t getBatteryDesignInfoTransparentLearnsSupport(uint8_t* out) override;
    uint32_t isI2cErrorsDetected(uint8_t* out) override;
    uint32_t getBatteryAutoLearnMode(uint8_t* out) override;
    uint32_t setBatteryAutoLearnMode(uint8_t* value) override;
    uint32_t getWritePolicyChngReason(uint8_t* out) override;
    uint32_t setUseGlobalSparesForEmergency(uint8_t* value) override;
    uint32_t setUseUnconfGoodForEmergency(uint8_t* value) override;
    uint32_t setUseEmergencySparesForSMARTer(uint8_t* value) override;
    uint32_t getBatteryState(uint32_t* out) override;
    uint32_t getBatteryTemperatureStatus(uint32_t* out) override;
    uint32_t getBatteryDeviceName(const char** name) override;
    uint32_t getBatteryAutoLearnPeriod(uint32_t* out) override;
    uint32_t getBatteryNextLearnTime(uint32_t* out) override;
    uint32_t getBatteryFullCapacity(uint16_t* out) override;
    uint32_t getBatteryRemainingCapacity(uint16_t* out) override;
    uint32_t getBattRelativeStateOfCharge(uint16_t* out) override;
    uint32_t getBattAvgTimeToEmpty(uint16_t* out) override;
    uint32_t clearAECMask(uint32_t mask, uint8_t selector) override;

    // Locate, mirrors, temperature, power savings, emulation, performance
    uint32_t isDiskActivityUsedForLocate(uint8_t* out) override;
    uint32_t isBreakMirrorSupported(uint8_t* out) override;
    uint32_t isPDTempSupported(uint8_t* out) override;
    uint32_t isSSDPercentUsedSupported(uint8_t* out) override;
    uint32_t getDefaultLDPSPolicy(uint8_t* out) override;
    uint32_t getDisableLDPSInterval(uint8_t* out) override;
    uint32_t getSpinUpEncDrvCnt(uint8_t* out) override;
    uint32_t getSpinUpEncDelay(uint8_t* out) override;
    uint32_t getSupportPSMaxWithCache(uint8_t* out) override;
    uint32_t isUnmapVDSupported(uint8_t* out) override;
    uint32_t isPsSupportedOnVDs(uint8_t* out) override;
    uint32_t isJoinMirrorSupported(uint8_t* out) override;
    uint32_t is512EmulMFCSupported(uint8_t* out) override;
    uint32_t isEmulatedDrivesSupported(uint8_t* out) override;
    uint32_t isForceEmulationSupported(uint8_t* out) override;
    uint32_t isCpldSupported(uint8_t* out) override;
    uint32_t isDiscardcacheSupported(uint8_t* out) override;
    uint32_t isCbsupported(uint8_t* out) override;
    uint32_t isBlockSSDWriteCacheChange(uint8_t* out) override;
    uint32_t isSuspendResumeBGOpsSupported(uint8_t* out) override;
    uint32_t isSupportEmergencySpares(uint8_t* out) override;
    uint32_t isSupportEmulatedDrives(uint8_t* out) override;
    uint32_t getPerfMode(uint8_t* out) override;
    uint32_t setUseDiskActivityForLocate(uint8_t value) override;
    uint32_t setDefaultLDPSPolicy(uint8_t value) override;
    uint32_t setDisableLDPSInterval(uint8_t value) override;
    uint32_t setSpinUpEncDrvCnt(uint8_t value) override;
    uint32_t setSpinUpEncDelay(uint8_t value) override;
    uint32_t setPerfMode(uint8_t value) override;
    uint32_t isDeqLogSupported(uint32_t* out) override;
    uint32_t isupgradableCPLD(uint32_t* out) override;
    uint32_t getDisableLdPsTime(uint16_t* out) override;
    uint32_t setDisableLdPsTime(uint16_t value) override;
    uint32_t istempSensorCtrlSpt(uint8_t* supported, uint8_t* temperature) override;
    uint32_t istempSensorRocSpt(uint8_t* supported, uint8_t* temperature) override;
    uint32_t suspendPr() override;
    uint32_t resumePr() override;
    uint32_t startManualLearnCycle() override;
    uint32_t getPerfTunerValue(uint8_t mode, uint8_t* flushLines, uint8_t* orderValue) override;
    uint32_t setPerfTunerValue(uint8_t mode, uint8_t flushLines, uint8_t orderValue) override;
    uint32_t getCtrlManfactureSno(std::string* serialNumber, uint8_t selector) override;
    uint32_t GetExpanderNumPhy(uint64_t sasAddress, uint8_t* phyCount) override;
    uint32_t getControllerInfo(HX_CTRL_INFO* info) override;

    // SSD cache, energy-pack status
    uint32_t getSscdTargetIds(void** list, uint8_t targetId) override;
    uint32_t setSscdTargetIds(void* block) override;
    uint32_t getForceSGPIO(uint8_t* out) override;
    uint32_t setForceSGPIO(uint8_t* value) override;
    uint32_t isSSDCindrelEnabled(uint8_t* out) override;
    uint32_t isSSCPolicyWB(uint8_t* out) override;
    uint32_t isSSCWriteBackEnabled(uint8_t* out) override;
    uint32_t isSSCSupportRaid5(uint8_t* out) override;
    uint32_t isSSCSupportRaid1(uint8_t* out) override;
    uint32_t isSSCSupportRaid1E(uint8_t* out) override;
    uint32_t isManualSSCAssociation(uint8_t* out) override;
    uint32_t isSupportRaid5(uint8_t* out) override;
    uint32_t isSupportRaid6(uint8_t* out) override;
    uint32_t isZephrunEnabled(uint8_t* out) override;
    uint32_t isBBUPresent(uint8_t* out) override;
    uint32_t isBbuFwStatusBit0Clear(uint8_t* out) override;
    uint32_t getBbuOverallStatus(uint8_t* out) override;
    uint32_t getPortCount(uint8_t* out) override;
    uint32_t getMaxConfigurableSSCSize(uint16_t* out) override;
    uint32_t getCurrentSSCSize(uint16_t* out) override;
    uint32_t getMaxConfigurablePDs(uint16_t* out) override;
    uint32_t getmemUnCorrectableErrorCount(uint16_t* out) override;
    uint32_t isSupportRealTimeScheduler() override;
    uint32_t isBatteryHWPresent() override;
    uint32_t downgrade() override;
    uint32_t getBbuStatus(void* status) override;
    uint32_t getBbuFwStatus(uint32_t* out) override;

    // Counts, memory, flash, high availability
    uint32_t getPdCount(uint16_t* out) override;
    uint32_t getVdCount(uint16_t* out) override;
    uint32_t setAllCopyback(uint32_t* value) override;
    uint32_t getPeerIsPresent(uint32_t* out) override;
    uint32_t getPeerIsIncompatible(uint32_t* out) override;
    uint32_t isHwIncompatible(uint32_t* out) override;
    uint32_t isFwVersionMismatch(uint32_t* out) override;
    uint32_t isCtrlPropIncompatible(uint32_t* out) override;
    uint32_t isExclusiveLDNotSupported(uint32_t* out) override;
    uint32_t isSecurityKeyMismatch(uint32_t* out) override;
    uint32_t getMemScrubPatterns(void** patterns) override;
    uint32_t setMemScrubPattern(uint32_t pattern, uint8_t selector) override;
    uint32_t adpFlashErase(uint64_t* count, uint8_t flag, uint64_t* second) override;
    uint32_t adpSetSASAdd(uint64_t sasAddress, uint8_t secondGeneration) override;
    uint32_t isEnhancedRaid1Esupported(uint8_t* out) override;
    uint32_t getMaxHANodes(uint8_t* out) override;
    uint32_t getBIOSBootMode(uint8_t* out) override;
    uint32_t getAutoPDCache(uint8_t* out) override;
    uint32_t getLDRestriction(uint8_t* out) override;
    uint32_t isDualFwUpdateSupported(uint8_t* out) override;
    uint32_t getLDSpanList(void* spanList) override;
    uint32_t setBIOSBootMode(uint8_t value) override;
    uint32_t setControllerHA(uint8_t value) override;
    uint32_t setLDRestriction(uint8_t value) override;
    uint32_t isPointInTimeProgressSupported() override;
    uint32_t isCtrlOmbrelHalvorn() override;
    uint32_t isCtrlOVN() override;
    uint32_t isSupportEnclExt() override;
    uint32_t isCtrlInSafeModeBoot() override;
    uint32_t isCtrlhas64VDLimit() override;
    uint32_t isNCQSupported() override;
    uint32_t isWCESupported() override;
    uint32_t isLDExtensionSupported() override;
    uint32_t getSupportedRaidLevelsForBV(uint8_t raidLevel) override;
    uint32_t setAutoPDCache(uint8_t* value, uint8_t variant) override;
    uint32_t getControllerHA(uint8_t* haInfo) override;
    uint32_t getDomainId(std::string* domainId) override;
    uint32_t getPatrolReadSchedStartTime(struct tm* start) override;

    // Maintenance mode, SES, thermal, personality, degraded media, queue depth, snapdump
    uint32_t isDualImageSupported(uint8_t* out) override;
    uint32_t isMaintenanceModeSupported(uint8_t* out) override;
    uint32_t getCtlrPropByte36Bit3(uint8_t* out) override;
    uint32_t getMaintenanceMode(uint8_t* out) override;
    uint32_t getDisableSESMonitoring(uint8_t* out) override;
    uint32_t getLimitMaxRateSATA3G(uint8_t* out) override;
    uint32_t setJbodWriteCache(uint8_t* value) override;
    uint32_t getJbodWriteCache(uint8_t* out) override;
    uint32_t getsupportPersonalityChange(uint8_t* out) override;
    uint32_t getPDDgdDetectionType(uint8_t* out) override;
    uint32_t getPDDgdCorrectiveAction(uint8_t* out) override;
    uint32_t getPDDgdErrorThreshold(uint8_t* out) override;
    uint32_t isCacheFlushWVSupported(uint8_t* out) override;
    uint32_t getCtrlInfoBbu(uint8_t* out) override;
    uint32_t getWrPolicyDefaultChng(uint8_t* out) override;
    uint32_t isWritePolicy(uint8_t* out) override;
    uint32_t getLargeQDepth(uint8_t* out) override;
    uint32_t getNumVFsEnabled(uint8_t* out) override;
    uint32_t getEnableSnapDump(uint8_t* out) override;
    uint32_t getScsiUnmap(uint8_t* out) override;
    uint32_t getFirmwareBasedDeviceOrdering(uint8_t* out) override;
    uint32_t isPCIESupported(uint8_t* out) override;
    uint32_t isPeerOtherMismatch(uint32_t* out) override;
    uint32_t isBackupImageSupported(uint8_t* out) override;
    uint32_t setMaintenanceMode(uint8_t value) override;
    uint32_t setCtlrPropByte36Bit3(uint8_t value) override;
    uint32_t setDisableSESMonitoring(uint8_t value) override;
    uint32_t setLimitMaxRateSATA3G(uint8_t value) override;
    uint32_t setPDDgdDetectionType(uint8_t value) override;
    uint32_t setPDDgdCorrectiveAction(uint8_t value) override;
    uint32_t setPDDgdErrorThreshold(uint8_t value) override;
    uint32_t setLargeQDepth(uint8_t value) override;
    uint32_t setEPDPrStatus(uint8_t value) override;
    uint32_t setEnableSnapDump(uint8_t value) override;
    uint32_t setScsiUnmap(uint8_t value) override;
    uint32_t setFirmwareBasedDeviceOrdering(uint8_t value) override;
    uint32_t getCtrlMemorySize(uint16_t* out) override;
    uint32_t setHDDThermalPollInterval(uint16_t* value) override;
    uint32_t getHDDThermalPollInterval(uint16_t* out) override;
    uint32_t setSSDThermalPollInterval(uint16_t* value) override;
    uint32_t getSSDThermalPollInterval(uint16_t* out) override;
    uint32_t isSupportDisableSESMonitoring() override;
    uint32_t isSupportLimitMaxRateSATA() override;
    uint32_t isSupportThermalPollInterval() override;
    uint32_t isSupportNVCacheErase() override;
    uint32_t isForeignImportSupported() override;
    uint32_t isLDHideSupported() override;
    uint32_t isHOQRebuildsupported() override;
    uint32_t isDiskCachesupported() override;
    uint32_t isSupportExtendedSSCSize() override;
    uint32_t isSupportHxArrayExt() override;
    uint32_t isSupportDegradedMedia() override;
    uint32_t isEncryptAlgorithmAES() override;
    uint32_t isEncryptedMfcSupported() override;
    uint32_t isImageUploadSupported() override;
    uint32_t isTransportReadySupported() override;
    uint32_t isParallelPDFwUpdateSupported() override;
    uint32_t isSDSsupported() override;
    uint32_t isJBODPersonalitysupported() override;
    uint32_t isSupportExtLDAllowedOps() override;
    uint32_t isSnapDumpSupported() override;
    uint32_t isClearSnapDumpSupported() override;
    uint32_t isOnDemandSnapDumpSupported() override;
    uint32_t sscForceFlush(uint8_t all, uint16_t targetId) override;
    uint32_t getPersonality(void* buffer) override;
    uint32_t getIOVPrivateInfo(void* buffer) override;
    uint32_t setPersonality(uint16_t value) override;
    uint32_t setPersonality(uint16_t personality, uint16_t profile) override;
    uint32_t getCurrentConfigSSCSize(uint64_t* sectors) override;
    uint32_t getAdpSASAddress(uint64_t* sasAddress) override;
    uint32_t getValidWrPolicyLstChng(ArrayList<uint8_t>** list) override;
    uint32_t isLargeQDSupported(uint32_t* out) override;
    uint32_t setFirmwareDebug(uint16_t type, uint8_t option, uint64_t level) override;
    uint32_t getAutoConfigParam(void* params, uint8_t variant, uint8_t mode) override;
    uint32_t setAutoConfigParam(void* params, uint8_t immediate) override;
    uint32_t getOOBInfo(uint8_t* enabled, uint16_t* first, uint16_t* second, uint8_t selector) override;
    uint32_t setOOBInfo(uint8_t enabled, uint16_t first, uint16_t second) override;
    uint32_t getSnapDumpInfo(uint8_t* saveCount, uint8_t* delayOcr, uint8_t* readOnly) override;
    uint32_t setSnapDumpInfo(uint8_t saveCount, uint8_t delayOcr) override;
    uint32_t getSnapDumpHDR(void* buffer, uint32_t size) override;
    uint32_t getSnapDumpData(void* buffer, uint8_t id, uint32_t offset, uint32_t size) override;
    uint32_t getSecureBootDetails(json::Object* rows) override;

private:
    // One DCMD to the controller: the status of Controller::execute, or -1 when
    // the controller answered with less data than `expected` bytes (the buffer
    // then holds zeros after what came back).
    uint32_t sendDcmd(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                      uint32_t expected);
    uint32_t sendDcmd(uint32_t opcode, void* buffer, uint32_t expected);
    // Reads one fixed-size record into a new zeroed buffer held in `record`.
    template <typename Record> uint32_t loadRecord(const char* name, uint32_t opcode, Record*& record);
    // Fetches one flash component table (mailbox byte 0 = which) into `table`.
    uint32_t fetchImageTable(uint8_t which, HX_FLASH_COMPONENT_TABLE*& table, uint32_t& entries,
                             uint32_t* count);
    void releaseImageTables();

    // Property accessor frames: load the record, then read or change it.
    template <typename Field> uint32_t propGet(const char* name, Field HX_CTLR_PROP::*field, Field* out);
    template <typename Field> uint32_t propSet(const char* name, Field HX_CTLR_PROP::*field, Field value);
    template <typename Out> uint32_t propBitGet(const char* name, hxrec::Bit bit, Out* out, bool log = true);
    uint32_t propBitSet(const char* name, hxrec::Bit bit, uint32_t value, bool log = true);
    // Controller information accessor frames (result style S).
    template <typename Out> uint32_t infoBit(const char* name, hxrec::Bit bit, Out* out, bool log = true);
    // Result styles F and T: the flag itself, `onFailure` when the record cannot be read.
    uint32_t infoFlag(const char* name, hxrec::Bit bit, uint32_t onFailure, bool log = true,
                      bool logExit = true);
    uint32_t biosGet(const char* name, uint8_t* out, uint8_t (*read)(const HX_BIOS_DATA&));
    uint32_t biosSet(const char* name, void (*write)(HX_BIOS_DATA&, int), int value);
    // One DCMD whose buffer size is told to the transport, so that a default
    // length larger than the buffer is refused before it is sent.
    uint32_t sendSized(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* buffer, uint32_t length,
                       uint32_t bufferSize, uint32_t expected = 0);
    // The held schedule records and their sizes (null when none is held).
    uint8_t* prRecord(uint32_t* size) const;
    uint8_t* ccRecord(uint32_t* size) const;
    uint32_t prSetByte(const char* name, uint32_t offset, uint8_t value);
    uint32_t ccStatusGet(const char* name, HX_CC_SCHED_STATUS* status);
    template <typename Out>
    uint32_t phyGet(const char* name, uint32_t phy, Out* out, Out (*read)(const HX_SAS_PHY_CONNECTION&));
    uint32_t sendConfigPage(uint8_t* request, uint32_t size);
    uint32_t sendKeyRecord(uint32_t opcode, const HX_DCMD_MBOX& mbox, void* record, uint32_t size);

    HX_CTLR_PROP* ctlrProp;
    HX_BIOS_DATA* biosData;
    HX_FLASH_COMPONENT_TABLE* activeImages;
    HX_FLASH_COMPONENT_TABLE* backupImages;
    HX_FLASH_COMPONENT_TABLE* pendingImages;
    HX_CTRL_INFO* ctrlInfo;
    HX_MFC_DEFAULTS* mfcDefaults;
    // Patrol-read properties: at most one layout held (208 bytes standard, 120 extended).
    uint8_t* prProperties;
    uint8_t* prPropertiesExt;
    HX_BBU_STATUS* bbuStatus;
    HX_BBU_CAPACITY_INFO* bbuCapacity;
    HX_BBU_DESIGN_INFO* bbuDesign;
    char bbuDeviceName[sizeof(HX_BBU_DESIGN_INFO::deviceName) + 1]; // the held name, terminated
    HX_BBU_PROPERTIES* bbuProperties;
    HX_EVT_LOG_INFO* evtLogInfo;
    // Consistency-check schedule: 168 bytes standard, 120 extended.
    uint8_t* ccSchedProperties;
    uint8_t* ccSchedPropertiesExt;
    HX_SAS_MUX_INFO* muxSettings;
    HX_SAS_CONNECTORS* connectors;
    HX_SAS_PHY_CONNECTIONS* phyConnections;
    uint32_t configAllowedOps;
    uint8_t ctlrPropDirty;
    uint8_t muxDirty;
    uint8_t biosDataDirty;
    uint32_t pendingImageCount;
    uint32_t activeImageEntries;
    uint32_t backupImageEntries;
    uint32_t pendingImageEntries;
    char textBuffer[100];
};

// The creator of the controller data object, registered from above for the
// configuration layer (firmware/FirmwareObjects.h).
AdapterData* newAdapterDataQmx(Controller* controller);
