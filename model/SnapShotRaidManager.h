// The RAID manager of one controller over a snapshot of its configuration: the
// adapter, the configuration model, the unconfigured and system drive lists and a
// combined list of every known drive. Most operations pass straight to the
// controller's RmData; lookups answer from the snapshot first; the check
// operations carry the model's own rules.
//
// Result codes of the checks (worded by the command layer):
//   -1 an array with a missing drive has no virtual-drive list; the foreign guard
//      refused; a null drive in the unconfigured list
//    1 drives mix configurable and configured ones, or an existing drive is in no array
//    2 a drive's state is unreadable, unconfigured bad or failed
//    3 spans of unequal size; an array without virtual drives or without free space
//    5 spans do not match the existing arrays
//    6 no span list, or a null span
//    7 no spans, or an empty span
//    8 drive group not found
//    9 drive group's arrays or a span's array not found
//   10 spans and the group's arrays do not correspond
//   11 no configurable drive; free space of an array unreadable or empty
//   12 no configurable drive to list; free segments of the group's arrays differ
//   26 the controller or an array holds its maximum number of virtual drives
//   28 a drive of the group is being rebuilt
#pragma once
#include <cstdint>

#include "model/RaidManager.h"

class DriveMixMatrix;

class SnapShotRaidManager : public RaidManager {
public:
    enum {
        kMixedDrives = 1,
        kBadDriveState = 2,
        kUnequalSpans = 3,
        kSpansDoNotMatch = 5,
        kNoSpanList = 6,
        kEmptySpan = 7,
        kNoDiskGroup = 8,
        kNoArrays = 9,
        kArraysDoNotCorrespond = 10,
        kNoConfigurableDrive = 11,
        kNoDriveToList = 12,
        kFreeSpaceUnreadable = 11,
        kFreeSpaceDiffers = 12,
        kMaxVdsReached = 26,
        kDriveRebuilding = 28,
    };
    // The last error that canCreateVdOnFreeSpace leaves when a maximum is reached.
    static const uint32_t kMaxVdsLastError = 0x0201001A;

    SnapShotRaidManager(RmData* data, Controller* controller);
    ~SnapShotRaidManager() override;

    PhysicalDevice* getPd(EnclSlotId* slot) override;
    PhysicalDevice* getPd(uint16_t deviceId) override;
    int32_t getSingleEnclId(uint16_t* enclosureId) override;
    int32_t refresh() override;
    int32_t getRmCfg(RmCfg** cfg) override;
    int32_t getAdapter(Adapter** adapter) override;
    int32_t getDiskGroupList(ArrayList<DiskGroup*>** list) override;
    int32_t getVd(VdId* id, VirtualDisk** vd) override;
    int32_t deleteVd(VdId* id, uint8_t sscd, uint8_t force, uint8_t discardCache) override;
    int32_t getVdCount(uint8_t* count) override;
    int32_t getVdList(ArrayList<VirtualDisk*>** list) override;
    int32_t getArrayList(ArrayList<Array*>** list) override;
    int32_t getSpareList(ArrayList<Spare*>** list) override;
    int32_t getPdList(PdList** list) override;
    int32_t getUncfgPdList(PdList** list) override;
    int32_t getSystemPdList(PdList** list) override;
    int32_t getConfigurablePdList(PdList** list, uint8_t sataOnly) override;
    int32_t getPdListDirect(PdList** list) override;
    int32_t getPdCount(uint16_t* count) override;
    int32_t isCopyBackPossible(PhysicalDevice* member, PhysicalDevice* candidate, uint8_t* possible) override;
    int32_t SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) override;
    int32_t getEnclCount(uint32_t* count) override;
    int32_t getEnclDevId(uint32_t index, uint16_t* deviceId) override;
    int32_t getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) override;
    int32_t clearConfiguration(uint8_t force) override;
    int32_t saveConfiguration(const char* fileName) override;
    int32_t restoreConfiguration(const char* fileName) override;
    int32_t addVd(AddVdRequest* request) override;
    int32_t CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) override;
    int32_t getEmptyVd(VirtualDisk** vd, uint8_t setting1, uint8_t setting2, uint8_t setting3,
                       uint8_t setting4, uint8_t setting5) override;
    int32_t getFrnCfgCount(uint8_t* status) override;
    int32_t getFrnRmCfg(RmCfg** cfg, uint8_t index, uint8_t preview) override;
    int32_t importFrnCfg(uint8_t index) override;
    int32_t clearFrnCfg(uint8_t index) override;
    int32_t getOrphanPdList(PdList* list) override;
    int32_t canCreateVdOnFreshPds(uint8_t* allowed, uint8_t* nonPiDrive) override;
    int32_t canCreateVdOnFreeSpace(DiskGroup* group, uint8_t* allowed) override;
    int32_t commitConfig(UnCfgdVdOnFreshPd* plan) override;
    int32_t commitConfig(UnCfgdVdOnFreeSpOnPd* plan) override;
    int32_t isPdConfigurable(PhysicalDevice* drive, uint8_t* configurable) override;
    int32_t isPdSuitableForArray(PhysicalDevice* drive, Array* array, uint8_t* suitable) override;
    int32_t isSpareSuitableForArray(Spare* spare, Array* array, uint8_t* suitable) override;
    int32_t isDriveMixAllowed(PhysicalDevice* first, PhysicalDevice* second) override;
    int32_t isPdCompatibleWithList(PhysicalDevice* drive, PdList* list) override;
    int32_t getLockedForeignPDCount(uint16_t* count) override;
    int32_t getEKMLockedFrgPDCnt(uint16_t* count) override;
    int32_t validatePdLists(PdSpanLists* spans, DiskGroup** group, uint8_t allowUnequalSpans) override;
    uint32_t getLastError() override;
    int32_t sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) override;
    int32_t getSnapshotInfo(uint8_t targetId, void** info) override;
    int32_t getViewInfo(uint8_t targetId, void* buffer) override;
    int32_t getViewList(void** list) override;
    int32_t getPinnedTargetIdsList(void** list) override;
    int32_t isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reread) override;
    int32_t sortVdList(ArrayList<VirtualDisk*>* list) override;
    int32_t createRmCfg(HX_CONFIG_DATA* config) override;
    int32_t getPdListInLd(PdList* list, uint8_t targetId) override;
    int32_t getEnclPDInfo(uint16_t deviceId, uint8_t* info) override;
    int32_t getEnclListInfo(void* buffer) override;
    int32_t createAutoConfig(void* record, uint8_t mode, uint8_t security, uint8_t protection) override;
    int32_t commitAutoConfig(void* record) override;
    uint8_t getControllerStatus() override;
    int32_t getXjVdCount(uint8_t* count) override;
    int32_t getCindrelState(uint8_t* state) override;
    int32_t getSscdTargetIdsList(void** list, uint8_t selector) override;
    int32_t setSscdTargetIdsList(uint8_t targetId, uint8_t add) override;
    int32_t getSSDCachingStatus(uint8_t targetId, uint8_t* cached) override;
    int32_t isAnyVDhasOS() override;
    int32_t isVdOptimal(uint8_t* optimal) override;
    int32_t isPdOptimal(uint8_t* optimal) override;
    int32_t isEnclFaulty(uint8_t* faulty) override;
    int32_t getNonOptVdCount(uint16_t* count) override;
    int32_t isDriveMissing(uint16_t arrayRef, uint8_t position) override;
    int32_t getHxCfgData(HX_CONFIG_DATA** config) override;
    int32_t getHxExtEnclList(void** list) override;
    int32_t getHxLDVFMapAffiliationList(void** list, uint8_t entryCount) override;
    int32_t setHxLDVFMapAffiliationList(void** list) override;
    int32_t getLdVfMap(void** map, uint8_t targetId) override;
    int32_t setLdVfMap(void** map, uint8_t targetId, uint16_t value) override;

private:
    // The drops of refresh: every cached list object (not the drives), the
    // configuration model and the adapter.
    void dropSnapshot();
    // Drive-mix kind of a drive: SSDs (also when the medium is unreadable) 2 or
    // 3, hard disks 0 or 1; the lower of each pair for SAS.
    int32_t driveMixKind(PhysicalDevice* drive);
    int32_t checkForeignGuard(uint8_t index);
    int32_t checkDiskGroup(DiskGroup* group, PdSpanLists* spans);
    // The adapter's maximum number of virtual drives against the current count.
    int32_t readVdLimits(uint8_t* count, uint8_t* maximum);

    DriveMixMatrix* mixMatrix; // process-wide, taken by refresh
    Adapter* adapter;          // owned
    PdList* allDrives;         // the list is owned, its drives are not
    RmCfg* rmCfg;              // owned
    PdList* uncfgDrives;       // the list is owned
    PdList* systemDrives;      // the list is owned
    int32_t foreignCount;      // -1 until asked
};
