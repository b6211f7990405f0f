// Plans of virtual drives about to be created, held in memory until the RAID
// manager commits them: on fresh (unconfigured) drives, or in a free-space segment
// of an existing drive group. A plan asks the RAID data model for everything it
// needs and never talks to the firmware itself.
//
// Sizes are u64 counts of drive blocks. Statuses: 0 success, -1 for a missing
// manager, list, drive group, array, virtual drive or segment, an unknown RAID
// level or a refused input, otherwise the status of a failing model query.
// RAID levels: 0, 1, 5, 6, 32 (RAID10), 33 (RAID50), 34 (RAID60), 36 (RAID00),
// 17 and 35 (known to the controller's limits), 255 not set.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/RaidLevel.h"

class Adapter;
class ArraySpaceInfo;
class Controller;
class DiskGroup;
class PhysicalDevice;
class RaidElementId;
class RaidManager;

class UnConfiguredVd {
public:
    enum : uint8_t { kLevelNotSet = kRaidLevelNone };
    // The smallest virtual drive, in 512-byte blocks (100 MiB).
    enum : uint32_t { kMinimumBlocks = 204800 };

    UnConfiguredVd(Controller* controller, uint8_t stripe, uint8_t ioPolicy, uint8_t readPolicy,
                   uint8_t writePolicy, uint8_t badBbuWriteCache, uint8_t exclusiveAccess);

    virtual int32_t getConfigurableRaidLevelList(ArrayList<uint8_t>** levels, uint8_t ssdOnly) = 0;
    // The size the controller will really allocate for the requested size.
    virtual int32_t getValidSize(uint64_t* size);
    virtual int32_t isConfigValid(uint8_t* valid) = 0;
    virtual ~UnConfiguredVd() {}
    UnConfiguredVd(const UnConfiguredVd&) = delete;
    UnConfiguredVd& operator=(const UnConfiguredVd&) = delete;

    // The largest size the plan holds.
    virtual int32_t getSizeAvailable(uint64_t* size) = 0;

    int32_t getName(char** out) {
        *out = name;
        return 0;
    }
    // At most 15 characters: -1 and no change for a longer name.
    int32_t setName(const char* text);
    int32_t getRaidLevel(uint8_t* out) { return get(raidLevel, out); }
    // Also turns the write policy to 0 on a controller of OEM code 2.
    int32_t setRaidLevel(uint8_t level);
    int32_t getStripeSize(uint8_t* out) { return get(stripe, out); }
    int32_t setStripeSize(uint8_t value) { return set(stripe, value); }
    // All bits set, shifted left by the stripe code: per-drive sizes are rounded
    // down to multiples of 2^stripe blocks.
    int32_t getStripeMask(uint64_t* mask);
    int32_t getSize(uint64_t* out) {
        *out = size;
        return 0;
    }
    int32_t setSize(uint32_t low, uint32_t high) {
        size = (static_cast<uint64_t>(high) << 32) | low;
        return 0;
    }
    int32_t getIoPolicy(uint8_t* out) { return get(ioPolicy, out); }
    int32_t setIoPolicy(uint8_t value) { return set(ioPolicy, value); }
    int32_t getReadPolicy(uint8_t* out) { return get(readPolicy, out); }
    int32_t setReadPolicy(uint8_t value) { return set(readPolicy, value); }
    int32_t getWritePolicy(uint8_t* out) { return get(writePolicy, out); }
    int32_t setWritePolicy(uint8_t value) { return set(writePolicy, value); }
    int32_t getBadBbuWriteCache(uint8_t* out) { return get(badBbuWriteCache, out); }
    int32_t setBadBbuWriteCache(uint8_t value) { return set(badBbuWriteCache, value); }
    int32_t getDiskCachePolicy(uint8_t* out) { return get(diskCachePolicy, out); }
    int32_t setDiskCachePolicy(uint8_t value) { return set(diskCachePolicy, value); }
    int32_t getEmulationType(uint8_t* out) { return get(emulationType, out); }
    int32_t setEmulationType(uint8_t value) { return set(emulationType, value); }
    int32_t getEncryptionType(uint8_t* out) { return get(encryptionType, out); }
    int32_t setEncryptionType(uint8_t value) { return set(encryptionType, value); }
    int32_t getPowerSavings(uint8_t* out) { return get(powerSavings, out); }
    int32_t setPowerSavings(uint8_t value) { return set(powerSavings, value); }
    int32_t getPiFlags(uint8_t* out) { return get(piFlags, out); }
    int32_t setPiFlags(uint8_t value) { return set(piFlags, value); }
    int32_t getExclusiveAccess(uint8_t* out) { return get(exclusiveAccess, out); }
    int32_t setExclusiveAccess(uint8_t value) { return set(exclusiveAccess, value); }
    int32_t getScsiUnmap(uint8_t* out) { return get(scsiUnmap, out); }
    int32_t setScsiUnmap(uint8_t value) { return set(scsiUnmap, value); }
    int32_t getSscd(uint8_t* out) { return get(sscd, out); }
    int32_t setSscd(uint8_t value) { return set(sscd, value); }
    int32_t getPerSpanSizing(uint8_t* out) { return get(perSpanSizing, out); }
    int32_t setPerSpanSizing(uint8_t value) { return set(perSpanSizing, value); }
    int32_t getNoBgi(uint8_t* out) { return get(noBgi, out); }
    int32_t setNoBgi(uint8_t value) { return set(noBgi, value); }
    int32_t getEpd(uint8_t* out) { return get(epd, out); }
    int32_t setEpd(uint8_t value) { return set(epd, value); }
    int32_t getCacheBypass(uint8_t* sizeCode, uint8_t* mode) {
        *sizeCode = cacheBypassSize;
        *mode = cacheBypassMode;
        return 0;
    }
    int32_t setCacheBypass(uint8_t sizeCode, uint8_t mode) {
        cacheBypassSize = sizeCode;
        cacheBypassMode = mode;
        return 0;
    }
    int32_t getR1eQualifier(uint8_t* out) { return get(r1eQualifier, out); }
    // Stores 2 whatever the argument: the builder then asks for qualifier 1.
    int32_t setR1eQualifier(uint8_t) { return set(r1eQualifier, 2); }
    int32_t getElementId(RaidElementId** out) {
        *out = elementId;
        return 0;
    }
    // -1 for null.
    int32_t setElementId(RaidElementId* id);

    // The controller's valid values (new lists the caller deletes).
    int32_t getValidStrpSzLst(ArrayList<uint8_t>** list);
    int32_t getValidWrPolicyLst(ArrayList<uint8_t>** list);
    int32_t getValidRdPolicyLst(ArrayList<uint8_t>** list);
    int32_t getValidCachePolicy(ArrayList<uint8_t>** list);

    Controller* getController() const { return controller; }

protected:
    // The valid size when the requested one differs from the available size.
    virtual int32_t computeValidSize(uint64_t* size) = 0;
    // The controller's manager and adapter; false when either is missing.
    bool getManagerAndAdapter(RaidManager** manager, Adapter** adapter);
    // The request raised to the minimum size for drives of that block size.
    uint64_t raisedToMinimum(uint64_t request, uint16_t blockSize) const;
    uint64_t stripeMask() const;

    Controller* controller; // not owned
    uint64_t size;
    uint8_t raidLevel;
    uint8_t stripe;
    uint8_t piFlags;
    uint8_t ioPolicy;
    uint8_t readPolicy;
    uint8_t writePolicy;
    uint8_t badBbuWriteCache;
    uint8_t diskCachePolicy;
    uint8_t emulationType;
    uint8_t cacheBypassSize;
    uint8_t cacheBypassMode;
    char name[16];
    RaidElementId* elementId; // not owned
    uint8_t encryptionType;
    uint8_t powerSavings;
    uint8_t sscd;
    uint8_t r1eQualifier;
    uint8_t exclusiveAccess;
    uint8_t perSpanSizing;
    uint8_t noBgi;
    uint8_t epd;
    uint8_t scsiUnmap;

private:
    static int32_t get(uint8_t field, uint8_t* out) {
        *out = field;
        return 0;
    }
    static int32_t set(uint8_t& field, uint8_t value) {
        field = value;
        return 0;
    }
};

typedef ArrayList<PhysicalDevice*> PlanDriveList;
typedef ArrayList<ArrayList<PhysicalDevice*>*> PlanSpanLists;

// A new drive group on fresh drives: the candidate drives, the drives chosen per
// span (the command's list) and the number of drives per span.
class UnCfgdVdOnFreshPd : public UnConfiguredVd {
public:
    // A new plan with the controller's defaults, or null (no manager or adapter, a
    // default that cannot be read, or a controller that reports both slicing with
    // spanning and SRL-03).
    static UnCfgdVdOnFreshPd* create(Controller* controller);
    // Deletes the candidate list (not the drives); the chosen spans stay the command's.
    ~UnCfgdVdOnFreshPd() override;

    int32_t getConfigurableRaidLevelList(ArrayList<uint8_t>** levels, uint8_t ssdOnly) override;
    int32_t isConfigValid(uint8_t* valid) override;
    int32_t getSizeAvailable(uint64_t* size) override;

    // Builds the candidate list (the configurable unconfigured drives) and hands
    // it out; -1 when there is none. The plan owns the list.
    int32_t getUncfgPdList(PlanDriveList** list);
    // Rounded down to even for RAID1 and RAID10, so the level comes first.
    int32_t setPdPerSpan(uint8_t count);
    // -1 while 0.
    int32_t getPdPerSpan(uint8_t* count);
    // Where the command allocates the span list and appends one list per span.
    PlanSpanLists** getPdList() { return &spans; }
    uint8_t isPdMixAllowed(PhysicalDevice* drive);
    // 1 when the drive may be appended to the last chosen span.
    uint8_t canAddPd(PhysicalDevice* drive);
    int32_t getMaxPdPerSpan(uint8_t* count);
    // New lists of the SAS (interface 2) or SATA (3) candidates; an empty result
    // leaves the output unchanged. -1 only when the list cannot be allocated.
    int32_t getSasPdList(PlanDriveList** list);
    int32_t getSataPdList(PlanDriveList** list);
    int32_t isDriveMixAllowed(PhysicalDevice* first, PhysicalDevice* second);
    // The controller's span rules against the chosen spans; verdict 1 when they hold.
    int32_t checkSpanLayout(uint8_t* verdict);
    // Whether enough candidates mix with the drive for the level's minimum.
    uint8_t checkPdMix(PhysicalDevice* drive);
    uint8_t hasRoomForPd();
    // The smallest coerced size of the span's drives (0 for an empty span).
    int32_t getMinPdSizeOfSpan(PlanDriveList* span, uint64_t* size);

protected:
    UnCfgdVdOnFreshPd(Controller* controller, uint8_t stripe, uint8_t ioPolicy, uint8_t readPolicy,
                      uint8_t writePolicy, uint8_t badBbuWriteCache, uint8_t exclusiveAccess);
    int32_t computeValidSize(uint64_t* size) override;

private:
    int32_t getMinPdSizeOfSpans(uint64_t* size);
    int32_t candidatesWithInterface(uint8_t interface, PlanDriveList** list);

    uint8_t pdPerSpan;
    PlanSpanLists* spans;      // the command's
    PlanDriveList* candidates; // owned (the list, not the drives)
};

// A further virtual drive in a free-space segment of an existing drive group.
class UnCfgdVdOnFreeSpOnPd : public UnConfiguredVd {
public:
    static UnCfgdVdOnFreeSpOnPd* create(Controller* controller, DiskGroup* group);
    ~UnCfgdVdOnFreeSpOnPd() override {}

    // The one level the drive group allows; also becomes the plan's level.
    int32_t getConfigurableRaidLevelList(ArrayList<uint8_t>** levels, uint8_t ignored) override;
    int32_t isConfigValid(uint8_t* valid) override;
    int32_t getSizeAvailable(uint64_t* size) override;

    // The usable free segments of the group's first array (a new list with its
    // segments, the caller's); segments offering less than the minimum are dropped.
    int32_t getFreeSpaceList(ArrayList<ArraySpaceInfo*>** list);
    int32_t setFreeSpace(ArraySpaceInfo* segment);
    int32_t getFreeSpace(ArraySpaceInfo** segment);
    DiskGroup* getDiskGroup() const { return diskGroup; }
    uint8_t canUseFreeSpace() const { return 1; }
    uint8_t getSkipSizeCheck() const { return skipSizeCheck; }
    int32_t setSkipSizeCheck(uint8_t skip) {
        skipSizeCheck = skip;
        return 0;
    }
    // 0 when the group's first array exists, is homogeneous and holds a virtual drive.
    int32_t hasFirstVd();

protected:
    UnCfgdVdOnFreeSpOnPd(Controller* controller, DiskGroup* group, uint8_t stripe, uint8_t ioPolicy,
                         uint8_t readPolicy, uint8_t writePolicy, uint8_t badBbuWriteCache,
                         uint8_t exclusiveAccess);
    int32_t computeValidSize(uint64_t* size) override;

private:
    int32_t readDgEncryptionType();

    DiskGroup* diskGroup;    // not owned
    ArraySpaceInfo* segment; // not owned
    uint8_t skipSizeCheck;
};
