// The entry point through which command code reaches one RAID controller's
// adapter, drives, virtual drives, drive groups and spares. One manager per
// controller object, kept in a process-wide registry of 32 entries.
// Statuses: 0 success, -1 for a missing object or a local failure, otherwise the
// status of the firmware layer unchanged; the check operations use the result
// codes listed in SnapShotRaidManager.h.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "model/RmData.h"

class Array;
class Spare;

class RaidManager {
public:
    enum { kMaxManagers = 32 };

    RaidManager(RmData* data, Controller* controller);

    // The controller's manager, created on first use; null when the registry is
    // full or the firmware data object cannot be made. The first call plugs the
    // firmware layer into the factories.
    static RaidManager* getInstance(Controller* controller);
    // Deletes every manager and empties the registry (after the last controller).
    static void releaseAll();

    Controller* getController() const { return controller; }

    virtual PhysicalDevice* getPd(EnclSlotId* slot) = 0;
    virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
    // 0 with the id of the only enclosure (0xFFFF without one), 1 with more than
    // one enclosure, 2 when a drive is attached without enclosure.
    virtual int32_t getSingleEnclId(uint16_t* enclosureId) = 0;
    // Drops the snapshot of the controller and loads it again.
    virtual int32_t refresh() = 0;
    virtual int32_t getRmCfg(RmCfg** cfg) = 0;
    virtual int32_t getAdapter(Adapter** adapter) = 0;
    virtual int32_t getDiskGroupList(ArrayList<DiskGroup*>** list) = 0;
    virtual int32_t getVd(VdId* id, VirtualDisk** vd) = 0;
    virtual int32_t deleteVd(VdId* id, uint8_t sscd, uint8_t force, uint8_t discardCache) = 0;
    virtual int32_t getVdCount(uint8_t* count) = 0;
    virtual int32_t getVdList(ArrayList<VirtualDisk*>** list) = 0;
    virtual int32_t getArrayList(ArrayList<Array*>** list) = 0;
    virtual int32_t getSpareList(ArrayList<Spare*>** list) = 0;
    virtual int32_t getPdList(PdList** list) = 0;
    virtual int32_t getUncfgPdList(PdList** list) = 0;
    virtual int32_t getSystemPdList(PdList** list) = 0;
    // A new list (the caller's; not its drives) of the configurable drives sorted
    // by coerced size; 12 when there is none.
    virtual int32_t getConfigurablePdList(PdList** list, uint8_t sataOnly) = 0;
    virtual int32_t getPdListDirect(PdList** list) = 0;
    virtual int32_t getPdCount(uint16_t* count) = 0;
    virtual int32_t isCopyBackPossible(PhysicalDevice* member, PhysicalDevice* candidate,
                                       uint8_t* possible) = 0;
    virtual int32_t SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) = 0;
    virtual int32_t getEnclCount(uint32_t* count) = 0;
    virtual int32_t getEnclDevId(uint32_t index, uint16_t* deviceId) = 0;
    virtual int32_t getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) = 0;
    virtual int32_t clearConfiguration(uint8_t force) = 0;
    virtual int32_t saveConfiguration(const char* fileName) = 0;
    virtual int32_t restoreConfiguration(const char* fileName) = 0;
    virtual int32_t addVd(AddVdRequest* request) = 0;
    virtual int32_t CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) = 0;
    virtual int32_t getEmptyVd(VirtualDisk** vd, uint8_t setting1, uint8_t setting2, uint8_t setting3,
                               uint8_t setting4, uint8_t setting5) = 0;
    // The number of foreign configurations (asked once, then kept); -1 on failure.
    virtual int32_t getFrnCfgCount(uint8_t* status) = 0;
    virtual int32_t getFrnRmCfg(RmCfg** cfg, uint8_t index, uint8_t preview) = 0;
    virtual int32_t importFrnCfg(uint8_t index) = 0;
    virtual int32_t clearFrnCfg(uint8_t index) = 0;
    virtual int32_t getOrphanPdList(PdList* list) = 0;
    virtual int32_t canCreateVdOnFreshPds(uint8_t* allowed, uint8_t* nonPiDrive) = 0;
    virtual int32_t canCreateVdOnFreeSpace(DiskGroup* group, uint8_t* allowed) = 0;
    virtual int32_t commitConfig(UnCfgdVdOnFreshPd* plan) = 0;
    virtual int32_t commitConfig(UnCfgdVdOnFreeSpOnPd* plan) = 0;
    virtual int32_t isPdConfigurable(PhysicalDevice* drive, uint8_t* configurable) = 0;
    virtual int32_t isPdSuitableForArray(PhysicalDevice* drive, Array* array, uint8_t* suitable) = 0;
    virtual int32_t isSpareSuitableForArray(Spare* spare, Array* array, uint8_t* suitable) = 0;
    virtual int32_t isDriveMixAllowed(PhysicalDevice* first, PhysicalDevice* second) = 0; // 1 or 0
    virtual int32_t isPdCompatibleWithList(PhysicalDevice* drive, PdList* list) = 0;      // 1 or 0
    virtual int32_t getLockedForeignPDCount(uint16_t* count) = 0;
    virtual int32_t getEKMLockedFrgPDCnt(uint16_t* count) = 0;
    virtual int32_t validatePdLists(PdSpanLists* spans, DiskGroup** group, uint8_t allowUnequalSpans) = 0;
    virtual uint32_t getLastError() = 0;
    virtual int32_t sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) = 0;
    virtual int32_t getSnapshotInfo(uint8_t targetId, void** info) = 0;
    virtual int32_t getViewInfo(uint8_t targetId, void* buffer) = 0;
    virtual int32_t getViewList(void** list) = 0;
    virtual int32_t getPinnedTargetIdsList(void** list) = 0;
    virtual int32_t isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reread) = 0; // 1 or 0
    virtual int32_t sortVdList(ArrayList<VirtualDisk*>* list) = 0;
    virtual int32_t createRmCfg(HX_CONFIG_DATA* config) = 0;
    virtual int32_t getPdListInLd(PdList* list, uint8_t targetId) = 0;

    // Deletes the owned data object.
    virtual ~RaidManager();

    virtual int32_t getEnclPDInfo(uint16_t deviceId, uint8_t* info) = 0;
    virtual int32_t getEnclListInfo(void* buffer) = 0;
    virtual int32_t createAutoConfig(void* record, uint8_t mode, uint8_t security, uint8_t protection) = 0;
    virtual int32_t commitAutoConfig(void* record) = 0;
    virtual uint8_t getControllerStatus() = 0;
    virtual int32_t getXjVdCount(uint8_t* count) = 0;
    virtual int32_t getCindrelState(uint8_t* state) = 0;
    virtual int32_t getSscdTargetIdsList(void** list, uint8_t selector) = 0;
    virtual int32_t setSscdTargetIdsList(uint8_t targetId, uint8_t add) = 0;
    virtual int32_t getSSDCachingStatus(uint8_t targetId, uint8_t* cached) = 0;
    virtual int32_t isAnyVDhasOS() = 0;
    virtual int32_t isVdOptimal(uint8_t* optimal) = 0;
    virtual int32_t isPdOptimal(uint8_t* optimal) = 0;
    virtual int32_t isEnclFaulty(uint8_t* faulty) = 0;
    virtual int32_t getNonOptVdCount(uint16_t* count) = 0;
    virtual int32_t isDriveMissing(uint16_t arrayRef, uint8_t position) = 0; // 1 or 0
    virtual int32_t getHxCfgData(HX_CONFIG_DATA** config) = 0;
    virtual int32_t getHxExtEnclList(void** list) = 0;
    virtual int32_t getHxLDVFMapAffiliationList(void** list, uint8_t entryCount) = 0;
    virtual int32_t setHxLDVFMapAffiliationList(void** list) = 0;
    virtual int32_t getLdVfMap(void** map, uint8_t targetId) = 0;
    virtual int32_t setLdVfMap(void** map, uint8_t targetId, uint16_t value) = 0;

    RaidManager(const RaidManager&) = delete;
    RaidManager& operator=(const RaidManager&) = delete;

protected:
    Controller* controller; // the registry key
    RmData* data;           // owned

private:
    static RaidManager* registry[kMaxManagers];
    static uint8_t registryCount;
    static uint8_t creatorsRegistered;
};
