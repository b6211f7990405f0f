// The command processors' view of one virtual drive. Every method below the own
// ones passes its arguments unchanged to the operation of the same name of the
// virtual-drive data object (VdData) and returns its result.
#pragma once
#include <cstdint>
#include <string>

#include "model/VdData.h"

class Spare;

class VirtualDisk : public RaidElement {
public:
    VirtualDisk(VdData* data, Controller* controller);
    // Deletes the spare list (not the spares) and the data object.
    ~VirtualDisk() override;

    // Element creator (type 2): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    // Whether a present drive of a present array of the virtual drive carries a
    // foreign configuration; *found is left as it was on failure.
    uint32_t doesAnyPdContainFrnCfg(uint8_t* found);
    // The hot spares that serve the drive groups of the virtual drive, each drive
    // once; null when there is none. Built on the first call that finds a spare
    // and kept (owned by the virtual drive).
    uint32_t getSpareList(ArrayList<Spare*>** list);

    // Forwarded to VdData.

    // Displays and legends
    uint32_t VdInfo(json::Object* rows);
    uint32_t getVdInfo(json::Object* rows);
    uint32_t getForeignVdInfo(json::Object* rows);
    uint32_t getVdDetldInfo(json::Object* rows);
    uint32_t getJbodDetldInfo(json::Object* rows);
    uint32_t getJbodInfo(json::Object* rows);
    uint32_t getVDOverAllHealth(uint32_t* health, uint32_t* reason);
    std::string getVdLegend(uint32_t value);
    std::string getJbodLegend(uint8_t value);

    // Names, policies, RAID level, state
    uint32_t getName(char** name);
    uint32_t getDefaultCachePolicy(uint8_t* out);
    uint32_t getAccessPolicy(uint8_t* out);
    uint32_t getDiskCachePolicy(uint8_t* out);
    uint32_t getCurrentCachePolicy(uint8_t* out);
    uint32_t getPrlR1E(uint8_t* out);
    uint32_t getPrl(uint8_t* out);
    uint32_t getRlq(uint8_t* out);
    uint32_t getSrl(uint8_t* out);
    uint32_t getStripeSize(uint8_t* out);
    uint32_t getNumDrivesPerSpan(uint8_t* out);
    uint32_t getSpanDepth(uint8_t* out);
    uint32_t getState(uint8_t* out);
    uint32_t getConsistentState(uint8_t* out);
    uint32_t getNoBgi(uint8_t* out);
    uint32_t getScsiUnmapConfig(uint8_t* out);
    uint32_t setConsistentState(uint32_t value);

    // Progress, allowed operations, sizes, spans, encryption, bad blocks
    uint32_t getProgress(void* progress);
    uint32_t getAllowedOps(void* allowedOps);
    uint32_t getVdSize(uint64_t* out);
    uint32_t getDataAndParitySize(uint64_t* data, uint64_t* parity);
    uint32_t getSpanList(ArrayList<Span*>** spans);
    uint32_t getStartBlock(uint64_t* startBlock);
    uint32_t getSpanNumBlocks(uint64_t* blocks, uint8_t span);
    uint32_t getEncryptionType(uint8_t* out);
    uint32_t getBadBlockStatus(uint8_t* out);
    uint32_t getSscdTargetIdsList(void** list);

    // Setters and the update bracket
    uint32_t clearVdBadBlock();
    uint32_t beginUpdate();
    uint32_t endUpdate();
    uint32_t setName(const char* name);
    uint32_t setdefaultCachePolicy(uint8_t value);
    uint32_t setAccessPolicy(uint8_t value);
    uint32_t setRemoveBlockedAccess(uint8_t value);
    uint32_t setDiskCachePolicy(uint8_t value);
    uint32_t setCurrentCachePolicy(uint8_t value);
    uint32_t setNoBgi(uint8_t value);

    // Background operations and spans
    uint32_t startCC();
    uint32_t stopCC();
    uint32_t startFastInit();
    uint32_t startFullInit();
    uint32_t stopInit();
    uint32_t startRecons(uint8_t raidLevel, uint8_t operation, ArrayList<PhysicalDevice*>* drives,
                         uint8_t percentage);
    uint32_t addSpan(Span* out);

    // Validity checks, cached information
    uint32_t isVdValidToStartInit(uint8_t* out);
    uint32_t isVdValidToFullFGInit(uint8_t* out);
    uint32_t isVdValidToStopInit(uint8_t* out);
    uint32_t isVdValidToStartCC(uint8_t* out);
    uint32_t isVdValidToStopCC(uint8_t* out);
    uint32_t isVdValidToStartRecon(uint8_t* out);
    uint32_t isVdValidToDelete(uint8_t* out);
    uint32_t isVdValidToMakeSecure(uint8_t* out);
    uint32_t stubQuery(uint32_t value);
    uint32_t setUseCachedInfo();

    // Security, hiding, snapshots, SSD cache, mirrors
    uint32_t makeSecure();
    uint32_t hideVd();
    uint32_t unhideVd();
    uint32_t hideDG();
    uint32_t unhideDG();
    uint32_t VdBreakMirror();
    uint32_t setNonShared(uint8_t value);
    uint32_t VdJoinMirror(uint8_t value);
    uint32_t getExclusiveAccess(uint8_t* out);
    uint32_t isSnapshotEnabled();
    uint32_t isVdSSCD();
    uint32_t isJoinMirrorSet();
    uint32_t isBreakMirrorSet();
    uint32_t getMirrorConfig(uint16_t** buffer);
    uint32_t getNumBlocks(uint64_t* blocks);

    // SSD-cache association, power policy, secure erase, protection information
    uint32_t canBeAsstdToSSC(uint8_t* out);
    uint32_t isDisassociatedSSC(uint8_t* out);
    uint32_t getPowerPolicy(uint8_t* out);
    uint32_t getCurrentPowerSavingsPolicy(uint8_t* out);
    uint32_t setPowerPolicy(uint8_t value);
    uint32_t isStartSecureEraseAllowed();
    uint32_t isStopSecureEraseAllowed();
    uint32_t isDisablePIAllowed();
    uint32_t startSecureErase(uint8_t eraseType, uint8_t extra, uint8_t patternA, uint8_t patternB);
    uint32_t stopSecureErase();
    uint32_t disablePI();

    // Suspend and resume, access policy, block reads, partitions
    uint32_t suspendCCBGI();
    uint32_t resumeCCBGI();
    uint32_t suspendRecon();
    uint32_t resumeRecon();
    uint32_t getDsblPIInfo(uint8_t* out);
    uint32_t getCurrentAccessPolicy(uint8_t* out);
    uint32_t getAccessPolicyStatus(uint8_t* out);
    uint32_t getPowerSavingsOptions(uint8_t* out);
    uint32_t setDsblPIInfo(uint8_t value);
    uint32_t readVdBlocks(void* buffer, uint32_t firstBlock, int32_t blockCount);
    uint32_t hasBootPartition();
    uint32_t hasUserPartition();
    uint32_t hasOsOrFs();

    // Operation state, block size, emulation, creation time
    uint32_t isFGIInProgress(uint8_t* out);
    uint32_t isCCInProgress(uint8_t* out);
    uint32_t isBGIInProgress(uint8_t* out);
    uint32_t isERASEInProgress(uint8_t* out);
    uint32_t isReconInProgress(uint8_t* out);
    uint32_t validToSuspendCCBGI(uint8_t* out);
    uint32_t validToSuspendRecon(uint8_t* out);
    uint32_t validToResumeCCBGI(uint8_t* out);
    uint32_t validToResumeRecon(uint8_t* out);
    uint32_t getEmulationType(uint8_t* out);
    uint32_t getForceEmulation(uint8_t* out);
    uint32_t getBlockSizeOfVd(uint16_t* out);
    uint32_t isVdEmulated(uint16_t* out);
    uint32_t convertSecondsToDateTime(uint32_t seconds, uint8_t* dateTime);
    uint32_t getVdCreatedDateTime(char* date, char* time);
    uint32_t getCachebypassType(uint8_t* size, uint8_t* mode);

    // Emulation and cache-bypass setters, EPD, transport
    uint32_t setEmulationType(uint8_t value);
    uint32_t setForceEmulation(uint8_t value);
    uint32_t setScsiUnmap(uint8_t value);
    uint32_t setCacheBypass(uint8_t size, uint8_t mode);
    uint32_t getLdInfoFlag303Bit2();
    uint32_t getLdInfoFlag303Bit3();
    uint32_t isAllowedOp39Bit5();
    uint32_t isAllowedOp39Bit6();
    uint32_t isVolumeEPD();
    uint32_t isAllowedOp44Bit0();
    uint32_t isAllowedOp44Bit2();
    uint32_t transportDG(uint32_t value);
    uint32_t clearTransportDG();

private:
    VdData* vdData;               // the base's data object, typed
    ArrayList<Spare*>* spareList; // owned (the list, not the spares)
};
