// The configuration data object of one RAID controller: turns the firmware
// lists and the configuration record into the facades of the RAID data model,
// builds the configuration model, deletes virtual drives, clears the
// configuration and spins drives up.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "model/RmData.h"

class Array;
class QmxData;
class RaidElementId;
class Span;
class Spare;
class UnConfiguredVd;
struct HX_ARRAY;
struct HX_ARRAY_EXT;
struct HX_ENCL_LIST;
struct HX_LD_CONFIG;
struct HX_LD_LIST;
struct HX_SPAN;
struct HX_SPARE;
struct DriveLookup;

class RmDataQmx : public RmData {
public:
    // Null when the controller's list cache cannot be had.
    static RmDataQmx* create(Controller* controller);
    explicit RmDataQmx(Controller* controller);
    ~RmDataQmx() override;

    PhysicalDevice* getPd(EnclSlotId* slot) override;
    PhysicalDevice* getPd(uint16_t deviceId) override;
    int32_t getPdCount(uint16_t* count) override;
    int32_t getLockedForeignPDCount(uint16_t* count) override;
    int32_t getEKMLockedFrgPDCnt(uint16_t* count) override;
    int32_t getVd(VdId* id, VirtualDisk** vd) override;
    int32_t getVd(VdId* id, VirtualDisk* known, uint8_t mode) override;
    int32_t getVdCount(uint8_t* count) override;
    int32_t SpinUpPds(PdSpanLists* lists, uint32_t* sent, uint32_t* pending) override;
    int32_t initialize() override;

    int32_t clearConfiguration(uint8_t force) override;
    int32_t saveConfiguration(const char* fileName) override;
    int32_t restoreConfiguration(const char* fileName) override;
    int32_t createAdapter(Adapter** adapter) override;
    int32_t getPdList(PdList** list) override;
    int32_t getUncfgPdList(PdList** list) override;
    int32_t getEnclCount(uint32_t* count) override;
    int32_t getEnclDevId(uint32_t index, uint16_t* deviceId) override;
    int32_t getEnclConnId(uint16_t enclDeviceId, uint8_t* connectorId) override;
    int32_t getRmCfg(RmCfg** cfg) override;
    int32_t deleteVd(VdId* id, uint8_t noHook, uint8_t force, uint8_t discardCache) override;
    int32_t addVd(AddVdRequest* request) override;
    int32_t CreateSvd(VirtualDisk* planned, PdSpanLists* spans, AddVdRequest* request) override;
    int32_t getEmptyVd(VirtualDisk** vd, uint8_t setting1, uint8_t setting2, uint8_t setting3,
                       uint8_t setting4, uint8_t setting5) override;

    int32_t getFrnCfgCount(uint8_t* status) override;
    int32_t getFrnRmCfg(RmCfg** cfg, uint8_t index, uint8_t preview) override;
    int32_t importFrnCfg(uint8_t index) override;
    int32_t clearFrnCfg(uint8_t index) override;
    int32_t getOrphanPdList(PdList* list) override;

    int32_t canCreateVdOnFreshPds(uint8_t* allowed) override;
    int32_t canCreateVdOnFreeSpace(DiskGroup* group, uint8_t* allowed) override;
    int32_t commitConfig(UnCfgdVdOnFreshPd* plan) override;
    int32_t commitConfig(UnCfgdVdOnFreeSpOnPd* plan) override;
    int32_t getSystemPdList(PdList** list) override;

    int32_t sendSnapshotDcmd(uint32_t mailboxWord0, void* buffer, uint32_t length) override;
    int32_t getSnapshotInfo(uint8_t targetId, void** info) override;
    int32_t getViewInfo(uint8_t targetId, void* buffer) override;
    int32_t getViewList(void** list) override;
    int32_t getPinnedTargetIdsList(void** list) override;

    int32_t isTargetIdAlreadyUsed(uint8_t targetId, uint8_t reread) override;
    int32_t sortVdList(ArrayList<VirtualDisk*>* list) override;
    int32_t createRmCfg(HX_CONFIG_DATA* config, RmCfg** cfg) override;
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

    // The configuration model of a record; foreign 1 for a foreign configuration.
    int32_t createRmCfg(HX_CONFIG_DATA* config, RmCfg** cfg, uint8_t foreign);
    static Array* searchArrayList(ArrayList<Array*>* arrays, uint16_t arrayRef);
    int32_t assignPdToArray(HX_CONFIG_DATA* config, uint16_t arrayRef, Array* array, uint8_t foreign);

    // New virtual drives: the record of one new drive (the caller's, handed out
    // as soon as it is allocated), and the cache-policy byte of a plan.
    int32_t fillWrCfgStructForFreshPds(UnCfgdVdOnFreshPd* plan, uint8_t** record);
    int32_t fillWrCfgStructForFreeSpOnPds(UnCfgdVdOnFreeSpOnPd* plan, uint8_t** record);
    int32_t getCachePolicy(UnConfiguredVd* plan, uint8_t* policy);

    // Target ids of new virtual drives.
    int32_t getAvailableTargetId(uint8_t* targetId);
    int32_t isTargetIdPinned(uint8_t targetId);

    // Element creation through the element factory.
    PhysicalDevice* createPd(RaidElementId* id);
    VirtualDisk* createVd(RaidElementId* id, HX_LD_CONFIG* ld);
    Array* createArray(RaidElementId* id, HX_ARRAY* record);
    Array* createArrayExt(RaidElementId* id, HX_ARRAY_EXT* record);
    DiskGroup* createDiskGroup(RaidElementId* id);
    Spare* createSpare(RaidElementId* id, HX_SPARE* record);
    Span* createSpan(RaidElementId* id, HX_SPAN* record);

    // One array per array record of the current configuration; no caller.
    int32_t getReArrayList(ArrayList<Array*>** list);
    static int vdSortFunc(const void* first, const void* second);

    QmxData* getQmxData() const { return qmxData; }

private:
    PhysicalDevice* searchPd(EnclSlotId* slot);
    PhysicalDevice* searchPd(uint16_t deviceId);
    int32_t getVdList(ArrayList<VirtualDisk*>** list);
    int32_t countLockedForeign(uint16_t* count, bool ekm);
    // The configuration without reload, with the size actually read.
    int32_t readConfig(HX_CONFIG_DATA** config, uint32_t* size);
    // The LD list; the status of an earlier failed read while its empty copy is cached.
    int32_t readLdList(HX_LD_LIST** list);
    // The array-record size of new records (header of a first configuration read).
    int32_t readElementSize(bool extended, uint16_t* arraySize);
    // The start reference of new arrays: after every reference in use.
    int32_t firstNewArrayRef(uint16_t* first);
    void deleteDriveCache();
    // The lookup of searchPd, made to follow pdListPtr_ (reset for another
    // list); null when it cannot be allocated.
    DriveLookup* syncedLookup();
    // Spares of the configuration models made here: the model's spare list does
    // not own them and a spare's drive belongs to the drive cache, so they are
    // deleted here, detached from their drives, when the cache is rebuilt.
    void deleteSpares();
    int32_t keepSpare(Spare* spare);

    QmxData* qmxData;
    ArrayList<PhysicalDevice*>* pdListPtr_; // owned, elements included
    HX_ENCL_LIST* enclList;                 // owned
    ArrayList<Spare*>* spares;              // owned, elements included
    DriveLookup* lookup;                    // owned: what searchPd has walked of pdListPtr_
};

// The creator of the configuration data object, registered with the model's
// RmDataFactory from above (core/Registration.cpp).
RmData* createRmDataQmx(Controller* controller);
