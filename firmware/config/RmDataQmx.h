// The configuration data object of one RAID controller: turns the firmware
// lists and the configuration record into the facades of the RAID data model,
// builds the configuration model, deletes virtual drives, clears the
// configuration and spins drives up.
#pragma once
#include <cstdint>
#include <vector>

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

    // RmData: every operation of its one list, in slot order (the destructor is
    // declared above).
#define RMDATA_OP DATA_OP_OVERRIDE
#define RMDATA_DESTRUCTOR()
#include "model/RmData.def"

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
    // Keeps a drive a list walk left out because its state could not be read.
    void noteUnreadable(uint16_t deviceId);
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
    // Device ids the unconfigured and system lists left out, their state unreadable.
    std::vector<uint16_t> unreadableLeftOut;
};

// The creator of the configuration data object, registered with the model's
// RmDataFactory from above (core/Registration.cpp).
RmData* createRmDataQmx(Controller* controller);
