// The virtual-drive data interface: everything the VirtualDisk facade asks of one
// virtual drive. Implemented by the firmware layer (VdDataQmx). Results are u32
// statuses (0 success, -1 when the data cannot be obtained, otherwise the
// firmware or library status) unless an operation returns its answer itself.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "model/RaidElement.h"

class PhysicalDevice;
class Span;
namespace json {
class Object;
} // namespace json

class VdData : public RaidElementData {
public:
    VdData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~VdData() override = 0;

    // Displays and legends
    virtual uint32_t VdInfo(json::Object* rows) = 0;
    virtual uint32_t getVdInfo(json::Object* rows) = 0;
    virtual uint32_t getForeignVdInfo(json::Object* rows) = 0;
    virtual uint32_t getVdDetldInfo(json::Object* rows) = 0;
    virtual uint32_t getJbodDetldInfo(json::Object* rows) = 0;
    virtual uint32_t getJbodInfo(json::Object* rows) = 0;
    virtual uint32_t getVDOverAllHealth(uint32_t* health, uint32_t* reason) = 0;
    virtual std::string getVdLegend(uint32_t value) = 0;
    virtual std::string getJbodLegend(uint8_t value) = 0;

    // Names, policies, RAID level, state
    virtual uint32_t getName(char** name) = 0;
    virtual uint32_t getDefaultCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getAccessPolicy(uint8_t* out) = 0;
    virtual uint32_t getDiskCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getCurrentCachePolicy(uint8_t* out) = 0;
    virtual uint32_t getPrlR1E(uint8_t* out) = 0;
    virtual uint32_t getPrl(uint8_t* out) = 0;
    virtual uint32_t getRlq(uint8_t* out) = 0;
    virtual uint32_t getSrl(uint8_t* out) = 0;
    virtual uint32_t getStripeSize(uint8_t* out) = 0;
    virtual uint32_t getNumDrivesPerSpan(uint8_t* out) = 0;
    virtual uint32_t getSpanDepth(uint8_t* out) = 0;
    virtual uint32_t getState(uint8_t* out) = 0;
    virtual uint32_t getConsistentState(uint8_t* out) = 0;
    virtual uint32_t getNoBgi(uint8_t* out) = 0;
    virtual uint32_t getScsiUnmapConfig(uint8_t* out) = 0;
    virtual uint32_t setConsistentState(uint32_t value) = 0;

    // Progress, allowed operations, sizes, spans, encryption, bad blocks
    virtual uint32_t getProgress(void* progress) = 0;
    virtual uint32_t getAllowedOps(void* allowedOps) = 0;
    virtual uint32_t getVdSize(uint64_t* out) = 0;
    virtual uint32_t getDataAndParitySize(uint64_t* data, uint64_t* parity) = 0;
    virtual uint32_t getSpanList(ArrayList<Span*>** spans) = 0;
    virtual uint32_t getStartBlock(uint64_t* startBlock) = 0;
    virtual uint32_t getSpanNumBlocks(uint64_t* blocks, uint8_t span) = 0;
    virtual uint32_t getEncryptionType(uint8_t* out) = 0;
    virtual uint32_t getBadBlockStatus(uint8_t* out) = 0;
    virtual uint32_t getSscdTargetIdsList(void** list) = 0;

    // Setters and the update bracket
    virtual uint32_t clearVdBadBlock() = 0;
    virtual uint32_t beginUpdate() = 0;
    virtual uint32_t endUpdate() = 0;
    virtual uint32_t setName(const char* name) = 0;
    virtual uint32_t setdefaultCachePolicy(uint8_t value) = 0;
    virtual uint32_t setAccessPolicy(uint8_t value) = 0;
    virtual uint32_t setRemoveBlockedAccess(uint8_t value) = 0;
    virtual uint32_t setDiskCachePolicy(uint8_t value) = 0;
    virtual uint32_t setCurrentCachePolicy(uint8_t value) = 0;
    virtual uint32_t setNoBgi(uint8_t value) = 0;

    // Background operations and spans
    virtual uint32_t startCC() = 0;
    virtual uint32_t stopCC() = 0;
    virtual uint32_t startFastInit() = 0;
    virtual uint32_t startFullInit() = 0;
    virtual uint32_t stopInit() = 0;
    virtual uint32_t startRecons(uint8_t raidLevel, uint8_t operation, ArrayList<PhysicalDevice*>* drives,
                                 uint8_t percentage) = 0;
    virtual uint32_t addSpan(Span* out) = 0;

    // Validity checks, cached information
    virtual uint32_t isVdValidToStartInit(uint8_t* out) = 0;
    virtual uint32_t isVdValidToFullFGInit(uint8_t* out) = 0;
    virtual uint32_t isVdValidToStopInit(uint8_t* out) = 0;
    virtual uint32_t isVdValidToStartCC(uint8_t* out) = 0;
    virtual uint32_t isVdValidToStopCC(uint8_t* out) = 0;
    virtual uint32_t isVdValidToStartRecon(uint8_t* out) = 0;
    virtual uint32_t isVdValidToDelete(uint8_t* out) = 0;
    virtual uint32_t isVdValidToMakeSecure(uint8_t* out) = 0;
    virtual uint32_t stubQuery(uint32_t value) = 0;
    virtual uint32_t setUseCachedInfo() = 0;

    // Security, hiding, snapshots, SSD cache, mirrors
    virtual uint32_t makeSecure() = 0;
    virtual uint32_t hideVd() = 0;
    virtual uint32_t unhideVd() = 0;
    virtual uint32_t hideDG() = 0;
    virtual uint32_t unhideDG() = 0;
    virtual uint32_t VdBreakMirror() = 0;
    virtual uint32_t setNonShared(uint8_t value) = 0;
    virtual uint32_t VdJoinMirror(uint8_t value) = 0;
    virtual uint32_t getExclusiveAccess(uint8_t* out) = 0;
    virtual uint32_t isSnapshotEnabled() = 0;
    virtual uint32_t isVdSSCD() = 0;
    virtual uint32_t isJoinMirrorSet() = 0;
    virtual uint32_t isBreakMirrorSet() = 0;
    virtual uint32_t getMirrorConfig(uint16_t** buffer) = 0;
    virtual uint32_t getNumBlocks(uint64_t* blocks) = 0;

    // SSD-cache association, power policy, secure erase, protection information
    virtual uint32_t canBeAsstdToSSC(uint8_t* out) = 0;
    virtual uint32_t isDisassociatedSSC(uint8_t* out) = 0;
    virtual uint32_t getPowerPolicy(uint8_t* out) = 0;
    virtual uint32_t getCurrentPowerSavingsPolicy(uint8_t* out) = 0;
    virtual uint32_t setPowerPolicy(uint8_t value) = 0;
    virtual uint32_t isStartSecureEraseAllowed() = 0;
    virtual uint32_t isStopSecureEraseAllowed() = 0;
    virtual uint32_t isDisablePIAllowed() = 0;
    virtual uint32_t startSecureErase(uint8_t eraseType, uint8_t extra, uint8_t patternA,
                                      uint8_t patternB) = 0;
    virtual uint32_t stopSecureErase() = 0;
    virtual uint32_t disablePI() = 0;

    // Suspend and resume, access policy, block reads, partitions
    virtual uint32_t suspendCCBGI() = 0;
    virtual uint32_t resumeCCBGI() = 0;
    virtual uint32_t suspendRecon() = 0;
    virtual uint32_t resumeRecon() = 0;
    virtual uint32_t getDsblPIInfo(uint8_t* out) = 0;
    virtual uint32_t getCurrentAccessPolicy(uint8_t* out) = 0;
    virtual uint32_t getAccessPolicyStatus(uint8_t* out) = 0;
    virtual uint32_t getPowerSavingsOptions(uint8_t* out) = 0;
    virtual uint32_t setDsblPIInfo(uint8_t value) = 0;
    virtual uint32_t readVdBlocks(void* buffer, uint32_t firstBlock, int32_t blockCount) = 0;
    virtual uint32_t hasBootPartition() = 0;
    virtual uint32_t hasUserPartition() = 0;
    virtual uint32_t hasOsOrFs() = 0;

    // Operation state, block size, emulation, creation time
    virtual uint32_t isFGIInProgress(uint8_t* out) = 0;
    virtual uint32_t isCCInProgress(uint8_t* out) = 0;
    virtual uint32_t isBGIInProgress(uint8_t* out) = 0;
    virtual uint32_t isERASEInProgress(uint8_t* out) = 0;
    virtual uint32_t isReconInProgress(uint8_t* out) = 0;
    virtual uint32_t validToSuspendCCBGI(uint8_t* out) = 0;
    virtual uint32_t validToSuspendRecon(uint8_t* out) = 0;
    virtual uint32_t validToResumeCCBGI(uint8_t* out) = 0;
    virtual uint32_t validToResumeRecon(uint8_t* out) = 0;
    virtual uint32_t getEmulationType(uint8_t* out) = 0;
    virtual uint32_t getForceEmulation(uint8_t* out) = 0;
    virtual uint32_t getBlockSizeOfVd(uint16_t* out) = 0;
    virtual uint32_t isVdEmulated(uint16_t* out) = 0;
    virtual uint32_t convertSecondsToDateTime(uint32_t seconds, uint8_t* dateTime) = 0;
    virtual uint32_t getVdCreatedDateTime(char* date, char* time) = 0;
    virtual uint32_t getCachebypassType(uint8_t* size, uint8_t* mode) = 0;

    // Emulation and cache-bypass setters, EPD, transport
    virtual uint32_t setEmulationType(uint8_t value) = 0;
    virtual uint32_t setForceEmulation(uint8_t value) = 0;
    virtual uint32_t setScsiUnmap(uint8_t value) = 0;
    virtual uint32_t setCacheBypass(uint8_t size, uint8_t mode) = 0;
    virtual uint32_t getLdInfoFlag303Bit2() = 0;
    virtual uint32_t getLdInfoFlag303Bit3() = 0;
    virtual uint32_t isAllowedOp39Bit5() = 0;
    virtual uint32_t isAllowedOp39Bit6() = 0;
    virtual uint32_t isVolumeEPD() = 0;
    virtual uint32_t isAllowedOp44Bit0() = 0;
    virtual uint32_t isAllowedOp44Bit2() = 0;
    virtual uint32_t transportDG(uint32_t value) = 0;
    virtual uint32_t clearTransportDG() = 0;
};

inline VdData::~VdData() {}
