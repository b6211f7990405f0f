// The configuration interface of one controller, implemented by the firmware layer.
// The RAID manager owns one and forwards most of its operations to it. Statuses:
// 0 success, -1 for a missing object or a local failure, otherwise the firmware or
// library status unchanged. Lists handed out are the caller's unless the
// implementation documents that it keeps them.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class Adapter;
class Controller;
class ControllerId;
class DiskGroup;
class EnclSlotId;
class PhysicalDevice;
class RmCfg;
class UnCfgdVdOnFreeSpOnPd;
class UnCfgdVdOnFreshPd;
class VdId;
class VirtualDisk;
struct AddVdRequest;
struct HX_CONFIG_DATA;

typedef ArrayList<PhysicalDevice*> PdList;
typedef ArrayList<ArrayList<PhysicalDevice*>*> PdSpanLists;

class RmData {
public:
    explicit RmData(Controller* controller);
    RmData(const RmData&) = delete;
    RmData& operator=(const RmData&) = delete;

    Controller* getController() const { return controller; }
    ControllerId* getControllerId() const { return controllerId; }

    // Drives and virtual drives.
    virtual PhysicalDevice* getPd(EnclSlotId* slot) = 0;
    virtual PhysicalDevice* getPd(uint16_t deviceId) = 0;
    virtual int32_t getPdCount(uint16_t* count) = 0;
    virtual int32_t getLockedForeignPDCount(uint16_t* count) = 0;
    virtual int32_t getEKMLockedFrgPDCnt(uint16_t* count) = 0;
    // Creates the facade of the virtual drive with that identity.
    virtual int32_t getVd(VdId* id, VirtualDisk** vd) = 0;
    // Brings the identity of a virtual drive already held up to date (mode 1).
    virtual int32_t getVd(VdId* id, VirtualDisk* known, uint8_t mode) = 0;
    virtual int32_t getVdCount(uint8_t* count) = 0;
    virtual int32_t SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) = 0;
    virtual int32_t initialize() = 0;

    // Whole configuration.
    virtual int32_t clearConfiguration(uint8_t force) = 0;
    virtual int32_t saveConfiguration(const char* fileName) = 0;
    virtual int32_t restoreConfiguration(const char* fileName) = 0;
    virtual int32_t createAdapter(Adapter** adapter) = 0;
    virtual int32_t getPdList(PdList** list) = 0;
    virtual int32_t getUncfgPdList(PdList** list) = 0;
    virtual int32_t getEnclCount(uint32_t* count) = 0;
    virtual int32_t getEnclDevId(uint32_t index, uint16_t* deviceId) = 0;
    virtual int32_t getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) = 0;
    virtual int32_t getRmCfg(RmCfg** cfg) = 0;
    virtual int32_t deleteVd(VdId* id, uint8_t noHook, uint8_t force, uint8_t discardCache) = 0;
    virtual int32_t addVd(AddVdRequest* request) = 0;
    virtual int32_t CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) = 0;
    virtual int32_t getEmptyVd(VirtualDisk** vd, uint8_t setting1, uint8_t setting2, uint8_t setting3,
                               uint8_t setting4, uint8_t setting5) = 0;

    // Foreign configurations.
    // Returns the count (-1 on failure); the command status goes to *status.
    virtual int32_t getFrnCfgCount(uint8_t* status) = 0;
    virtual int32_t getFrnRmCfg(RmCfg** cfg, uint8_t index, uint8_t preview) = 0;
    virtual int32_t importFrnCfg(uint8_t index) = 0;
    virtual int32_t clearFrnCfg(uint8_t index) = 0;
    virtual int32_t getOrphanPdList(PdList* list) = 0;

    // New virtual drives: the firmware layer's final checks and the commit.
    virtual int32_t canCreateVdOnFreshPds(uint8_t* allowed) = 0;
    virtual int32_t canCreateVdOnFreeSpace(DiskGroup* group, uint8_t* allowed) = 0;
    virtual int32_t commitConfig(UnCfgdVdOnFreshPd* plan) = 0;
    virtual int32_t commitConfig(UnCfgdVdOnFreeSpOnPd* plan) = 0;
    virtual int32_t getSystemPdList(PdList** list) = 0;

    // Snapshots and pinned cache.
    virtual int32_t sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) = 0;
    virtual int32_t getSnapshotInfo(uint8_t targetId, void** info) = 0;
    virtual int32_t getViewInfo(uint8_t targetId, void* buffer) = 0;
    virtual int32_t getViewList(void** list) = 0;
    virtual int32_t getPinnedTargetIdsList(void** list) = 0;

    virtual ~RmData() {}

    virtual int32_t isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reread) = 0; // 1 or 0
    virtual int32_t sortVdList(ArrayList<VirtualDisk*>* list) = 0;
    virtual int32_t createRmCfg(HX_CONFIG_DATA* config, RmCfg** cfg) = 0;
    virtual int32_t getPdListInLd(PdList* list, uint8_t targetId) = 0;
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

protected:
    Controller* controller;
    ControllerId* controllerId; // taken at construction
};
