// The data object of one virtual drive over the firmware interface: the LD
// properties and parameters (from the configuration record, or from the
// drive's 384-byte information record), the spans, sizes and property setters.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/VdData.h"

class Adapter;
class VdIdQmx;
struct HX_LD_INFO;

class VdDataQmx : public VdData {
public:
    // An existing virtual drive; the identity is owned from here on.
    VdDataQmx(Controller* controller, VdIdQmx* id);
    // A new virtual drive: its own zeroed properties and parameters.
    VdDataQmx(Controller* controller, VdIdQmx* id, uint8_t raidLevel, uint8_t stripeSize,
              uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
              uint8_t powerPolicy);
    ~VdDataQmx() override;

    // The configuration layer points these into an LD configuration it keeps.
    void setLdProperties(uint8_t* properties) { ldProperties = properties; }
    void setLdParameters(uint8_t* parameters) { ldParameters = parameters; }

    // Loaders of the information record and of the two 32-byte parts.
    uint32_t getHxLdInfo();
    uint32_t getHxLdProperties();
    uint32_t getHxLdParameters();

    // Queries that are not slots of the interface.
    uint32_t getSSCDType(uint8_t* out);
    uint32_t isSscdKind2();
    uint32_t getNumberOfDrives(uint8_t* out);
    uint32_t allDrivesHavePhyType2();

    VdIdQmx* getVdIdQmx() const { return vdId; }

    // Built here
    uint32_t getName(char** name) override;
    uint32_t getDefaultCachePolicy(uint8_t* out) override;
    uint32_t getAccessPolicy(uint8_t* out) override;
    uint32_t getDiskCachePolicy(uint8_t* out) override;
    uint32_t getCurrentCachePolicy(uint8_t* out) override;
    uint32_t getPrlR1E(uint8_t* out) override;
    uint32_t getPrl(uint8_t* out) override;
    uint32_t getRlq(uint8_t* out) override;
    uint32_t getSrl(uint8_t* out) override;
    uint32_t getStripeSize(uint8_t* out) override;
    uint32_t getNumDrivesPerSpan(uint8_t* out) override;
    uint32_t getSpanDepth(uint8_t* out) override;
    uint32_t getState(uint8_t* out) override;
    uint32_t getConsistentState(uint8_t* out) override;
    uint32_t getNoBgi(uint8_t* out) override;
    uint32_t getScsiUnmapConfig(uint8_t* out) override;
    uint32_t getVdSize(uint64_t* out) override;
    uint32_t getDataAndParitySize(uint64_t* data, uint64_t* parity) override;
    uint32_t getSpanList(ArrayList<Span*>** spans) override;
    uint32_t getStartBlock(uint64_t* startBlock) override;
    uint32_t getSpanNumBlocks(uint64_t* blocks, uint8_t span) override;
    uint32_t getEncryptionType(uint8_t* out) override;
    uint32_t getBadBlockStatus(uint8_t* out) override;
    uint32_t beginUpdate() override;
    uint32_t endUpdate() override;
    uint32_t setName(const char* name) override;
    uint32_t setdefaultCachePolicy(uint8_t value) override;
    uint32_t setAccessPolicy(uint8_t value) override;
    uint32_t setDiskCachePolicy(uint8_t value) override;
    uint32_t setCurrentCachePolicy(uint8_t value) override;
    uint32_t setNoBgi(uint8_t value) override;
    uint32_t addSpan(Span* out) override;
    uint32_t setUseCachedInfo() override;
    uint32_t setNonShared(uint8_t value) override;
    uint32_t getExclusiveAccess(uint8_t* out) override;
    uint32_t isSnapshotEnabled() override;
    uint32_t isVdSSCD() override;
    uint32_t getNumBlocks(uint64_t* blocks) override;
    uint32_t getPowerPolicy(uint8_t* out) override;
    uint32_t getCurrentPowerSavingsPolicy(uint8_t* out) override;
    uint32_t setPowerPolicy(uint8_t value) override;
    uint32_t getDsblPIInfo(uint8_t* out) override;
    uint32_t getCurrentAccessPolicy(uint8_t* out) override;
    uint32_t getAccessPolicyStatus(uint8_t* out) override;
    uint32_t getPowerSavingsOptions(uint8_t* out) override;
    uint32_t setDsblPIInfo(uint8_t value) override;
    uint32_t getEmulationType(uint8_t* out) override;
    uint32_t getForceEmulation(uint8_t* out) override;
    uint32_t getBlockSizeOfVd(uint16_t* out) override;
    uint32_t isVdEmulated(uint16_t* out) override;
    uint32_t getCachebypassType(uint8_t* size, uint8_t* mode) override;
    uint32_t setEmulationType(uint8_t value) override;
    uint32_t setForceEmulation(uint8_t value) override;
    uint32_t setScsiUnmap(uint8_t value) override;
    uint32_t setCacheBypass(uint8_t size, uint8_t mode) override;
    uint32_t getLdInfoFlag303Bit2() override;
    uint32_t getLdInfoFlag303Bit3() override;
    uint32_t isVolumeEPD() override;

    // Operations (VdDataQmxOps.cpp, VdDataQmxBlocks.cpp, VdDataQmxJbod.cpp), the
    // list row and legend (VdDataQmxRow.cpp), the properties summary
    // (VdDataQmxInfo.cpp), the details (VdDataQmxDetails.cpp) and the JBOD
    // details and legend (VdDataQmxJbodDetails.cpp).
    uint32_t VdInfo(json::Object* rows) override;
    uint32_t getVdInfo(json::Object* rows) override;
    uint32_t getForeignVdInfo(json::Object* rows) override;
    uint32_t getVdDetldInfo(json::Object* rows) override;
    uint32_t getJbodDetldInfo(json::Object* rows) override;
    uint32_t getJbodInfo(json::Object* rows) override;
    uint32_t getVDOverAllHealth(uint32_t* health, uint32_t* reason) override;
    std::string getVdLegend(uint32_t value) override;
    uint32_t getRAIDLvl(char* out);
    uint32_t getDgIndex(uint16_t wantedTargetId, uint8_t& dgNumber);
    uint32_t getCacheDetails(uint8_t wantedTargetId, char* out);
    uint32_t getCcSchedStatus(bool& on);
    std::string getJbodLegend(uint8_t value) override;
    uint32_t setConsistentState(uint32_t value) override;
    uint32_t getProgress(void* progress) override;
    uint32_t getAllowedOps(void* allowedOps) override;
    uint32_t getSscdTargetIdsList(void** list) override;
    uint32_t clearVdBadBlock() override;
    uint32_t setRemoveBlockedAccess(uint8_t value) override;
    uint32_t startCC() override;
    uint32_t stopCC() override;
    uint32_t startFastInit() override;
    uint32_t startFullInit() override;
    uint32_t stopInit() override;
    uint32_t startRecons(uint8_t raidLevel, uint8_t operation, ArrayList<PhysicalDevice*>* drives,
                         uint8_t percentage) override;
    uint32_t isVdValidToStartInit(uint8_t* out) override;
    uint32_t isVdValidToFullFGInit(uint8_t* out) override;
    uint32_t isVdValidToStopInit(uint8_t* out) override;
    uint32_t isVdValidToStartCC(uint8_t* out) override;
    uint32_t isVdValidToStopCC(uint8_t* out) override;
    uint32_t isVdValidToStartRecon(uint8_t* out) override;
    uint32_t isVdValidToDelete(uint8_t* out) override;
    uint32_t isVdValidToMakeSecure(uint8_t* out) override;
    uint32_t stubQuery(uint32_t value) override;
    uint32_t makeSecure() override;
    uint32_t hideVd() override;
    uint32_t unhideVd() override;
    uint32_t hideDG() override;
    uint32_t unhideDG() override;
    uint32_t VdBreakMirror() override;
    uint32_t VdJoinMirror(uint8_t value) override;
    uint32_t isJoinMirrorSet() override;
    uint32_t isBreakMirrorSet() override;
    uint32_t getMirrorConfig(uint16_t** buffer) override;
    uint32_t canBeAsstdToSSC(uint8_t* out) override;
    uint32_t isDisassociatedSSC(uint8_t* out) override;
    uint32_t isStartSecureEraseAllowed() override;
    uint32_t isStopSecureEraseAllowed() override;
    uint32_t isDisablePIAllowed() override;
    uint32_t startSecureErase(uint8_t eraseType, uint8_t extra, uint8_t patternA, uint8_t patternB) override;
    uint32_t stopSecureErase() override;
    uint32_t disablePI() override;
    uint32_t suspendCCBGI() override;
    uint32_t resumeCCBGI() override;
    uint32_t suspendRecon() override;
    uint32_t resumeRecon() override;
    uint32_t readVdBlocks(void* buffer, uint32_t firstBlock, int32_t blockCount) override;
    uint32_t hasBootPartition() override;
    uint32_t hasUserPartition() override;
    uint32_t hasOsOrFs() override;
    uint32_t isFGIInProgress(uint8_t* out) override;
    uint32_t isCCInProgress(uint8_t* out) override;
    uint32_t isBGIInProgress(uint8_t* out) override;
    uint32_t isERASEInProgress(uint8_t* out) override;
    uint32_t isReconInProgress(uint8_t* out) override;
    uint32_t validToSuspendCCBGI(uint8_t* out) override;
    uint32_t validToSuspendRecon(uint8_t* out) override;
    uint32_t validToResumeCCBGI(uint8_t* out) override;
    uint32_t validToResumeRecon(uint8_t* out) override;
    uint32_t convertSecondsToDateTime(uint32_t seconds, uint8_t* dateTime) override;
    uint32_t getVdCreatedDateTime(char* date, char* time) override;
    uint32_t isAllowedOp39Bit5() override;
    uint32_t isAllowedOp39Bit6() override;
    uint32_t isAllowedOp44Bit0() override;
    uint32_t isAllowedOp44Bit2() override;
    uint32_t transportDG(uint32_t value) override;
    uint32_t clearTransportDG() override;

    // Background operations and the firmware's allowed-operation words.
    uint32_t startVdOperations(uint32_t opcode, uint8_t mode);
    uint32_t getLdAllowedOps(uint8_t* validated);
    // Looks for MBR and GPT partitions in the first blocks; sets the two flags.
    uint32_t scanPartitions();
    // The target ids of this drive's SSD-cache target list, bounded by the
    // bytes read.
    uint32_t readSscdTargetIds(std::vector<uint8_t>& ids);

private:
    uint32_t ldReference() const;
    uint32_t progressBit(unsigned bit, uint8_t* out);
    uint32_t allowedCheck(unsigned bit, uint8_t* out, const char* name);
    uint32_t allowedAnswer(unsigned bit, uint32_t notValidated, uint32_t failure, const char* name);
    uint32_t loadProperties();
    uint32_t loadParameters();
    uint32_t readProperty(uint32_t offset, uint8_t* out, const char* name);
    uint32_t readParameter(uint32_t offset, uint8_t* out, const char* name);
    uint32_t setProperty(uint32_t offset, uint8_t value, const char* name);
    uint32_t setPropertyBit(uint32_t bit, uint8_t value, const char* name);
    uint16_t targetId() const;
    // Drives of the virtual drive in a new list (the caller deletes the list).
    uint32_t getDrives(ArrayList<PhysicalDevice*>** drives);
    uint32_t sizeWalk(uint64_t* data, uint64_t* redundancy);
    // Groups of properties of the detail display (VdDataQmxDetails.cpp).
    uint32_t addVdLayoutProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdStateProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdHostProperties(json::Object& props, Adapter& adapter);
    uint32_t addVdEmulationProperties(json::Object& props, Adapter& adapter, uint32_t& recorded);
    uint32_t addVdGuid(json::Object& props, uint8_t recordTargetId);
    // Cells the list row and the foreign row share (VdDataQmxRow.cpp): TYPE
    // to Cache, and Size with Name. 0 or the status that ends the row.
    uint8_t addTypeToCacheCells(json::Object* row, Adapter* adapter, const char* level, uint8_t sscdType,
                                uint8_t flags, uint32_t oem, const char* caller);
    uint8_t addSizeAndNameCells(json::Object* row, uint8_t sscdType, bool byBlockSize);

    uint8_t bootPartition;
    uint8_t userPartition;
    uint8_t useCachedInfo;
    uint8_t propertiesDirty;
    uint8_t* ldProperties; // 32 bytes in use
    uint8_t* ldParameters; // 32 bytes in use
    HX_LD_INFO* ldInfo;    // the record when one is held: ldInfoStore or null
    // The record's memory, owned and kept for the object's life: a failed
    // re-read drops the record (ldInfo null) but the pointers handed out into
    // it (the name) stay valid.
    HX_LD_INFO* ldInfoStore;
    uint32_t allowedOps;
    uint64_t allowedOpsExt;
    ArrayList<Span*>* spans; // owned with its spans
    VdIdQmx* vdId;           // the identity the base owns
    bool ownsParts;          // the new-drive form owns ldProperties and ldParameters
};
