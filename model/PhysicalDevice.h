// The command processors' view of one drive behind a RAID controller. Every
// method below the own ones passes its arguments unchanged to the operation of
// the same name of the drive data object (PdData) and returns its result.
#pragma once
#include <cstdint>
#include <string>

#include "model/PdData.h"

class Spare;

class PhysicalDevice : public RaidElement {
public:
    PhysicalDevice(PdData* data, Controller* controller);
    // Deletes the data object; neither the array nor the spare.
    ~PhysicalDevice() override {}

    // Element creator (type 1): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // The array that holds the drive (null when none); always 0.
    uint32_t setArray(Array* owner);
    uint32_t getArray(Array** out);
    // The hot-spare element of the drive; always 0.
    uint32_t setSpare(Spare* hotSpare);
    // The spare's rows ("Type", "Enclosure Affinity", "Revertible" ...); nothing
    // and 0 for a drive that is no hot spare.
    uint32_t getSpareInfo(json::Object* rows);

    // Forwarded to PdData.

    // Displays and legends
    uint32_t PdInfo(json::Object* rows);
    uint32_t PdJbodInfo(json::Object* rows);
    uint32_t PdInfoDetail(json::Object* rows);
    uint32_t PdFailureInfo(json::Object* rows);
    uint32_t getPDPowerOnHours(uint64_t* hours, std::string* message, uint8_t ignoreSelfTest);
    std::string getPdLegend();
    std::string getJbodLegend();
    uint32_t PdSmartInfo(uint8_t* buffer, uint32_t length);

    // State
    uint32_t setState(uint8_t value);

    // Identity and location
    uint32_t getEnclIndex(uint8_t* out);
    uint32_t getSlotNumber(uint8_t* out);
    uint32_t getEnclDeviceId(uint16_t* out);
    uint32_t getSeqNum(uint16_t* out);
    uint32_t getDeviceId(uint16_t* out);
    uint32_t getEnclosurePosition(uint8_t* position, uint8_t force);
    uint32_t getEnclosureConnectorIndex(uint8_t* index, uint8_t force);
    uint32_t getEnclosureConnectorName(void** name, uint8_t force);
    uint32_t isPdInEnclosure();
    uint32_t isPdInBackPlaneEnclosure();
    uint32_t isPdWidePortCapable();

    // Counters, sizes, state words, references
    uint32_t getMediaErrorCount(uint32_t* out);
    uint32_t getOtherErrorCount(uint32_t* out);
    uint32_t getPredFailCount(uint32_t* out);
    uint32_t getLastPredFailEventSeqnum(uint32_t* out);
    uint32_t getRawSize(uint64_t* out);
    uint32_t getNonCoercedSize(uint64_t* out);
    uint32_t getCoercedSize(uint64_t* out);
    uint32_t getFwState(uint16_t* out);
    uint32_t getPathInfoSasAddr(uint8_t** sasAddresses);
    uint32_t getInquiryData(uint8_t** inquiryData);
    uint32_t getKeyID(std::string* text);

    // Drive operations
    uint32_t startRebuild();
    uint32_t abortRebuild();
    uint32_t startClear();
    uint32_t abortClear();
    uint32_t stopLocate();
    uint32_t spinUp();
    uint32_t spinDown();
    uint32_t markMissing();
    uint32_t prepareForRemoval();
    uint32_t undoPrepareForRemoval();
    uint32_t startLocate(uint16_t value);

    // Progress, power management and drive properties
    uint32_t getProgress(void* progress);
    uint32_t getDpmDataSum(uint32_t dataType, void* buffer);
    uint32_t getDpmDataEx(uint32_t dataType, void* buffer);
    uint32_t getDeviceType(uint8_t* out);
    uint32_t isPdMissing(uint8_t* out);
    uint32_t getDeviceInterface(uint8_t* out);
    uint32_t getPhyDeviceType(uint8_t* out);
    uint32_t getPdSpeed(uint8_t* out);
    uint32_t getPdLinkSpeed(uint8_t* out);
    uint32_t getPdCertfiedStatus(uint8_t* out);
    uint32_t getPdSuppordedStatus(uint8_t* out);
    uint32_t getSATAIdentifyData(void* buffer);
    uint32_t getBlockSize(uint16_t* out);
    uint32_t getEmulatedBlockSize(uint16_t* out);
    uint32_t getCpyBkPartnerPD(uint32_t* out);

    // Hot spares and configuration
    uint32_t removeHsp();
    uint32_t makeSpare(ArrayList<Array*>* arrays, uint8_t isRevertible, uint8_t isEnclAffinity);
    uint32_t isConfigurable(uint8_t* out);
    uint32_t doesPdContainFrnCfg(uint8_t* out);

    // Validity checks
    uint32_t isPdValidToMakeOnLine(uint8_t* out);
    uint32_t isPdValidToMakeOffLine(uint8_t* out);
    uint32_t isPdValidToMakeFailed(uint8_t* out);
    uint32_t isPdValidToMakeBad(uint8_t* out);
    uint32_t isPdValidToMakeUnConigured(uint8_t* out);
    uint32_t isPdValidToMakeSpare(uint8_t* out);
    uint32_t isPdValidToRemoveSpare(uint8_t* out);
    uint32_t isPdValidToReplaceMissing(uint8_t* out);
    uint32_t isPdValidToMarkMising(uint8_t* out);
    uint32_t isPdValidToStartRebuild(uint8_t* out);
    uint32_t isPdValidToStopRebuild(uint8_t* out);
    uint32_t isPdValidToLocate(uint8_t* out);
    uint32_t isPdValidToClear(uint8_t* out);

    // Foreign state and spare kinds
    void setFrnFwState(uint16_t value);
    uint32_t getFrnFwState(uint16_t* out);
    uint32_t getBoxNumber(uint16_t* out);
    uint32_t getEnclPartnerDevId(uint16_t* out);
    uint32_t isZeroSeqNumMarked();
    uint32_t isForeign();
    uint32_t isCommissionedSpare();
    uint32_t isEmergencySpare();
    uint32_t isForeignSupported();
    void markZeroSeqNum();

    // Copyback, reprovision, security on JBOD
    uint32_t startCopyBack(PhysicalDevice* target);
    uint32_t abortCopyBack();
    uint32_t setJBODSecure();
    uint32_t pdReprovision();
    uint32_t getPdRef(uint32_t* out);
    uint32_t isCopyBackAllowedToStart(uint8_t* out);
    uint32_t isCopyBackAllowedToStop(uint8_t* out);
    uint32_t isReprovisionAllowed(uint8_t* out);
    uint32_t isMakesystemAllowed(uint8_t* out);
    uint32_t isenableSecurityOnJBODAllowed(uint8_t* out);
    uint32_t isPdFwDownloadNotAllowed(uint8_t* out);

    // Power, security and protection-information state
    uint32_t getPDPowerState(uint16_t* out);
    uint32_t getPDfdeState(uint16_t* out);
    uint32_t getPDSecuredState(uint16_t* out);
    uint32_t isPDPIEligibile(uint16_t* out);
    uint32_t getPDPIType(uint16_t* out);
    uint32_t isLockedByForeignKey(uint8_t* out);
    uint32_t isLocked(uint8_t* out);
    uint32_t isSatBridgeExists(uint8_t* out);
    uint32_t isLockedByEKM(uint8_t* out);
    uint32_t isPdServiceable(uint8_t* out);
    uint32_t getPdTemperatureValue(uint8_t* out);
    uint32_t getWidePortCapable(uint8_t* out);
    uint32_t RecoverLocked();
    uint32_t getEnclosureConnectorLocation(uint8_t* location);
    uint32_t getDpmHistDataSum(void* history);

    // Erase, sanitize, suspend and resume
    uint32_t isStartSecureEraseAllowed();
    uint32_t isStopSecureEraseAllowed();
    uint32_t startSanitize(uint8_t type, uint8_t* unrestrictedExit);
    uint32_t startSecureErase(uint8_t eraseType, uint8_t patternA, uint8_t patternB);
    uint32_t issuePdRefCommand();
    uint32_t stopSecureErase();
    uint32_t suspendRebuild();
    uint32_t resumeRebuild();
    uint32_t suspendCopyBack();
    uint32_t resumeCopyBack();
    uint32_t isRebuildSuspendAllowed(uint8_t* out);
    uint32_t isRebuildResumeAllowed(uint8_t* out);
    uint32_t isCopyBackSuspendAllowed(uint8_t* out);
    uint32_t isCopyBackResumeAllowed(uint8_t* out);

    // Qualification, removal, hot-spare kinds, missing drives
    uint32_t checkifMORVATdrive(uint8_t* result, uint32_t value);
    uint32_t checkifMORVATEnclosure(uint8_t* qualified, uint8_t* serial, uint8_t* field3, uint8_t* fru,
                                    uint8_t* esm, uint8_t* zoning);
    uint32_t isPDprepareforRemoval();
    uint32_t isPDdisabledForRemoval();
    uint32_t isGlobalHSP();
    uint32_t isDedicatedHSP();
    uint32_t isPartOfVD();
    uint32_t doesItNdAttn(uint8_t* out);
    uint32_t getDeviceInterfaceType(uint8_t* out);
    uint32_t isPdValidToMakeGHS(uint8_t* out);
    uint32_t replaceMissingDrive(uint16_t arrayRef, uint8_t row);
    uint32_t scanPdPartitions();

    // Connectors, identify data, error counters, EPD, owner
    uint32_t getPDConnectorIndexes(uint8_t* path0, uint8_t* path1);
    uint32_t getPDInfo(void* driveInfo);
    void getVPDPage80SNo(char* serialNumber);
    uint32_t getDrvErrCounters(void** counters);
    uint32_t getPhyEnclErrorCounters(uint64_t sasAddress, uint8_t phy, uint8_t** response);
    uint32_t getEnclExpanderData(uint8_t* buffer, uint8_t target);
    uint32_t resetDrvErrCounters();
    uint32_t makeDriveAsEPD();
    uint32_t getDiskCacheInfo(uint8_t* out);
    uint32_t getDedicatedDGList(ArrayList<uint8_t>* groups);
    uint32_t getPDConnectorName(char* name);
    uint32_t getPDVendorName(char* name);
    uint32_t isPdEpd(uint32_t* out);
    uint32_t getOwnerVd(VirtualDisk** vd);
    uint32_t getDrvPhyErrorCounters(uint32_t* first, uint32_t* second);
    uint32_t resetDrvPhyErrorCounters(uint32_t path);

private:
    PdData* pdData; // the base's data object, typed
    Array* array;   // not owned
    Spare* spare;   // not owned
};
