// The drive data interface: everything the PhysicalDevice facade asks of one
// drive. Implemented by the firmware layer (PdDataQmx). Results are u32 statuses
// (0 success, -1 when the data cannot be obtained, otherwise the firmware or
// library status) unless an operation returns its answer itself.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/RaidElement.h"

class Array;
class PhysicalDevice;
class VirtualDisk;
namespace json {
class Object;
} // namespace json

class PdData : public RaidElementData {
public:
    PdData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~PdData() override = 0;

    // Displays and legends
    virtual uint32_t PdInfo(json::Object* rows) = 0;
    virtual uint32_t PdJbodInfo(json::Object* rows) = 0;
    virtual uint32_t PdInfoDetail(json::Object* rows) = 0;
    virtual uint32_t PdFailureInfo(json::Object* rows) = 0;
    virtual uint32_t getPDPowerOnHours(uint64_t* hours, std::string* message, uint8_t ignoreSelfTest) = 0;
    virtual std::string getPdLegend() = 0;
    virtual std::string getJbodLegend() = 0;
    virtual uint32_t PdSmartInfo(uint8_t* buffer, uint32_t length) = 0;

    // State
    virtual uint32_t setState(uint8_t value) = 0;

    // Identity and location
    virtual uint32_t getEnclIndex(uint8_t* out) = 0;
    virtual uint32_t getSlotNumber(uint8_t* out) = 0;
    virtual uint32_t getEnclDeviceId(uint16_t* out) = 0;
    virtual uint32_t getSeqNum(uint16_t* out) = 0;
    virtual uint32_t getDeviceId(uint16_t* out) = 0;
    virtual uint32_t getEnclosurePosition(uint8_t* position, uint8_t force) = 0;
    virtual uint32_t getEnclosureConnectorIndex(uint8_t* index, uint8_t force) = 0;
    virtual uint32_t getEnclosureConnectorName(void** name, uint8_t force) = 0;
    virtual uint32_t isPdInEnclosure() = 0;
    virtual uint32_t isPdInBackPlaneEnclosure() = 0;
    virtual uint32_t isPdWidePortCapable() = 0;

    // Counters, sizes, state words, references
    virtual uint32_t getMediaErrorCount(uint32_t* out) = 0;
    virtual uint32_t getOtherErrorCount(uint32_t* out) = 0;
    virtual uint32_t getPredFailCount(uint32_t* out) = 0;
    virtual uint32_t getLastPredFailEventSeqnum(uint32_t* out) = 0;
    virtual uint32_t getRawSize(uint64_t* out) = 0;
    virtual uint32_t getNonCoercedSize(uint64_t* out) = 0;
    virtual uint32_t getCoercedSize(uint64_t* out) = 0;
    virtual uint32_t getFwState(uint16_t* out) = 0;
    virtual uint32_t getPathInfoSasAddr(uint8_t** sasAddresses) = 0;
    virtual uint32_t getInquiryData(uint8_t** inquiryData) = 0;
    virtual uint32_t getKeyID(std::string* text) = 0;

    // Drive operations
    virtual uint32_t startRebuild() = 0;
    virtual uint32_t abortRebuild() = 0;
    virtual uint32_t startClear() = 0;
    virtual uint32_t abortClear() = 0;
    virtual uint32_t stopLocate() = 0;
    virtual uint32_t spinUp() = 0;
    virtual uint32_t spinDown() = 0;
    virtual uint32_t markMissing() = 0;
    virtual uint32_t prepareForRemoval() = 0;
    virtual uint32_t undoPrepareForRemoval() = 0;
    virtual uint32_t startLocate(uint16_t value) = 0;

    // Progress, power management and drive properties
    virtual uint32_t getProgress(void* progress) = 0;
    virtual uint32_t getDpmDataSum(uint32_t dataType, void* buffer) = 0;
    virtual uint32_t getDpmDataEx(uint32_t dataType, void* buffer) = 0;
    virtual uint32_t getDeviceType(uint8_t* out) = 0;
    virtual uint32_t isPdMissing(uint8_t* out) = 0;
    virtual uint32_t getDeviceInterface(uint8_t* out) = 0;
    virtual uint32_t getPhyDeviceType(uint8_t* out) = 0;
    virtual uint32_t getPdSpeed(uint8_t* out) = 0;
    virtual uint32_t getPdLinkSpeed(uint8_t* out) = 0;
    virtual uint32_t getPdCertfiedStatus(uint8_t* out) = 0;
    virtual uint32_t getPdSuppordedStatus(uint8_t* out) = 0;
    virtual uint32_t getSATAIdentifyData(void* buffer) = 0;
    virtual uint32_t getBlockSize(uint16_t* out) = 0;
    virtual uint32_t getEmulatedBlockSize(uint16_t* out) = 0;
    virtual uint32_t getCpyBkPartnerPD(uint32_t* out) = 0;

    // Hot spares and configuration
    virtual uint32_t removeHsp() = 0;
    virtual uint32_t makeSpare(ArrayList<Array*>* arrays, uint8_t isRevertible, uint8_t isEnclAffinity) = 0;
    virtual uint32_t isConfigurable(uint8_t* out) = 0;
    virtual uint32_t doesPdContainFrnCfg(uint8_t* out) = 0;

    // Validity checks
    virtual uint32_t isPdValidToMakeOnLine(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeOffLine(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeFailed(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeBad(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeUnConigured(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeSpare(uint8_t* out) = 0;
    virtual uint32_t isPdValidToRemoveSpare(uint8_t* out) = 0;
    virtual uint32_t isPdValidToReplaceMissing(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMarkMising(uint8_t* out) = 0;
    virtual uint32_t isPdValidToStartRebuild(uint8_t* out) = 0;
    virtual uint32_t isPdValidToStopRebuild(uint8_t* out) = 0;
    virtual uint32_t isPdValidToLocate(uint8_t* out) = 0;
    virtual uint32_t isPdValidToClear(uint8_t* out) = 0;

    // Foreign state and spare kinds
    virtual void setFrnFwState(uint16_t value) = 0;
    virtual uint32_t getFrnFwState(uint16_t* out) = 0;
    virtual uint32_t getBoxNumber(uint16_t* out) = 0;
    virtual uint32_t getEnclPartnerDevId(uint16_t* out) = 0;
    virtual uint32_t isZeroSeqNumMarked() = 0;
    virtual uint32_t isForeign() = 0;
    virtual uint32_t isCommissionedSpare() = 0;
    virtual uint32_t isEmergencySpare() = 0;
    virtual uint32_t isForeignSupported() = 0;
    virtual void markZeroSeqNum() = 0;

    // Copyback, reprovision, security on JBOD
    virtual uint32_t startCopyBack(PhysicalDevice* target) = 0;
    virtual uint32_t abortCopyBack() = 0;
    virtual uint32_t setJBODSecure() = 0;
    virtual uint32_t pdReprovision() = 0;
    virtual uint32_t getPdRef(uint32_t* out) = 0;
    virtual uint32_t isCopyBackAllowedToStart(uint8_t* out) = 0;
    virtual uint32_t isCopyBackAllowedToStop(uint8_t* out) = 0;
    virtual uint32_t isReprovisionAllowed(uint8_t* out) = 0;
    virtual uint32_t isMakesystemAllowed(uint8_t* out) = 0;
    virtual uint32_t isenableSecurityOnJBODAllowed(uint8_t* out) = 0;
    virtual uint32_t isPdFwDownloadNotAllowed(uint8_t* out) = 0;

    // Power, security and protection-information state
    virtual uint32_t getPDPowerState(uint16_t* out) = 0;
    virtual uint32_t getPDfdeState(uint16_t* out) = 0;
    virtual uint32_t getPDSecuredState(uint16_t* out) = 0;
    virtual uint32_t isPDPIEligibile(uint16_t* out) = 0;
    virtual uint32_t getPDPIType(uint16_t* out) = 0;
    virtual uint32_t isLockedByForeignKey(uint8_t* out) = 0;
    virtual uint32_t isLocked(uint8_t* out) = 0;
    virtual uint32_t isSatBridgeExists(uint8_t* out) = 0;
    virtual uint32_t isLockedByEKM(uint8_t* out) = 0;
    virtual uint32_t isPdServiceable(uint8_t* out) = 0;
    virtual uint32_t getPdTemperatureValue(uint8_t* out) = 0;
    virtual uint32_t getWidePortCapable(uint8_t* out) = 0;
    virtual uint32_t RecoverLocked() = 0;
    virtual uint32_t getEnclosureConnectorLocation(uint8_t* location) = 0;
    virtual uint32_t getDpmHistDataSum(void* history) = 0;

    // Erase, sanitize, suspend and resume
    virtual uint32_t isStartSecureEraseAllowed() = 0;
    virtual uint32_t isStopSecureEraseAllowed() = 0;
    virtual uint32_t startSanitize(uint8_t type, uint8_t* unrestrictedExit) = 0;
    virtual uint32_t startSecureErase(uint8_t eraseType, uint8_t patternA, uint8_t patternB) = 0;
    virtual uint32_t issuePdRefCommand() = 0;
    virtual uint32_t stopSecureErase() = 0;
    virtual uint32_t suspendRebuild() = 0;
    virtual uint32_t resumeRebuild() = 0;
    virtual uint32_t suspendCopyBack() = 0;
    virtual uint32_t resumeCopyBack() = 0;
    virtual uint32_t isRebuildSuspendAllowed(uint8_t* out) = 0;
    virtual uint32_t isRebuildResumeAllowed(uint8_t* out) = 0;
    virtual uint32_t isCopyBackSuspendAllowed(uint8_t* out) = 0;
    virtual uint32_t isCopyBackResumeAllowed(uint8_t* out) = 0;

    // Qualification, removal, hot-spare kinds, missing drives
    virtual uint32_t checkifMORVATdrive(uint8_t* result, uint32_t value) = 0;
    virtual uint32_t checkifMORVATEnclosure(uint8_t* qualified, uint8_t* serial, uint8_t* field3,
                                            uint8_t* fru, uint8_t* esm, uint8_t* zoning) = 0;
    virtual uint32_t isPDprepareforRemoval() = 0;
    virtual uint32_t isPDdisabledForRemoval() = 0;
    virtual uint32_t isGlobalHSP() = 0;
    virtual uint32_t isDedicatedHSP() = 0;
    virtual uint32_t isPartOfVD() = 0;
    virtual uint32_t doesItNdAttn(uint8_t* out) = 0;
    virtual uint32_t getDeviceInterfaceType(uint8_t* out) = 0;
    virtual uint32_t isPdValidToMakeGHS(uint8_t* out) = 0;
    virtual uint32_t replaceMissingDrive(uint16_t arrayRef, uint8_t row) = 0;
    virtual uint32_t scanPdPartitions() = 0;

    // Connectors, identify data, error counters, EPD, owner
    virtual uint32_t getPDConnectorIndexes(uint8_t* path0, uint8_t* path1) = 0;
    virtual uint32_t getPDInfo(void* driveInfo) = 0;
    virtual void getVPDPage80SNo(char* serialNumber) = 0;
    virtual uint32_t getDrvErrCounters(void** counters) = 0;
    virtual uint32_t getPhyEnclErrorCounters(uint64_t sasAddress, uint8_t phy, uint8_t** response) = 0;
    virtual uint32_t getEnclExpanderData(uint8_t* buffer, uint8_t target) = 0;
    virtual uint32_t resetDrvErrCounters() = 0;
    virtual uint32_t makeDriveAsEPD() = 0;
    virtual uint32_t getDiskCacheInfo(uint8_t* out) = 0;
    virtual uint32_t getDedicatedDGList(ArrayList<uint8_t>* groups) = 0;
    virtual uint32_t getPDConnectorName(char* name) = 0;
    virtual uint32_t getPDVendorName(char* name) = 0;
    virtual uint32_t isPdEpd(uint32_t* out) = 0;
    virtual uint32_t getOwnerVd(VirtualDisk** vd) = 0;
    virtual uint32_t getDrvPhyErrorCounters(uint32_t* first, uint32_t* second) = 0;
    virtual uint32_t resetDrvPhyErrorCounters(uint32_t path) = 0;
};

inline PdData::~PdData() {}
