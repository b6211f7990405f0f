// Per-controller cache of the firmware lists the configuration layer works
// from: drives, system drives, virtual drives (LD list) and the configuration
// record. Also reads the enclosure list, spins drives up, maps enclosure and
// slot to a device id and finds free target ids. One instance per controller,
// in a table bounded like the RAID manager registry.
#pragma once
#include <cstdint>

class Controller;
class PhysicalDevice;
class VirtualDisk;
template <class T> class ArrayList;
struct AddVdRequest;
struct HX_CONFIG_DATA;
struct HX_ENCL_LIST;
struct HX_LD_LIST;
struct HX_LD_TARGETID_LIST;
struct HX_PD_LIST;

class QmxData {
public:
    enum : uint8_t { kMaxInstances = 32 };

    // The controller's instance, created on first use; null when the table is
    // full or out of memory.
    static QmxData* getInstance(Controller* controller);
    // Deletes the controller's instance; -1 when it has none.
    static int32_t releaseInstance(Controller* controller);

    explicit QmxData(Controller* controller);
    virtual ~QmxData();
    QmxData(const QmxData&) = delete;
    QmxData& operator=(const QmxData&) = delete;

    Controller* getController() const { return controller; }

    // Cached lists; 0 or the failing command's status, -1 for an allocation
    // failure or a list that disagrees with its own size.
    int32_t getHxPdList(HX_PD_LIST** out);
    int32_t getHxSystemPdList(HX_PD_LIST** out);
    int32_t getHxLdList(HX_LD_LIST** out);
    // A new 4616-byte buffer in *out (the caller's, also after a failure).
    int32_t getHxEnclList(HX_ENCL_LIST** out);
    // The configuration record, read again when refresh is 1. A failed first
    // read answers 0 with an empty configuration (callers rely on it), but the
    // failure is kept: getLastCfgReadStatus.
    int32_t getHxCfgData(HX_CONFIG_DATA** out, uint8_t refresh);
    // The status of the last configuration read that failed since the lists
    // were last released, else 0. Likewise for the LD list.
    int32_t getLastCfgReadStatus() const { return cfgReadStatus; }
    int32_t getLastLdListStatus() const { return ldListStatus; }
    // Bytes of the cached configuration actually read (0 without one).
    uint32_t getCfgDataSize() const;
    int32_t releaseCachedLists();

    // Spins up the drives (at most 256 device ids), then waits 5 s; *spunUp is
    // the count the firmware left in the request. Count 0: nothing is sent.
    int32_t SpinUpPds(uint32_t count, const uint16_t* deviceIds, uint32_t* spunUp);

    // Lookups over the cached drive list and configuration.
    int32_t getDeviceIdFromEnclSlotId(uint16_t enclDeviceId, uint8_t slot);
    uint8_t isDeviceAlreadyConfigured(uint16_t enclDeviceId, uint8_t slot);
    uint16_t getFoundArrayIndex() const { return foundArrayIndex; }
    static int32_t getPdBlkSzMask(uint8_t shift, uint64_t* mask);

    // Target ids for a new virtual drive.
    int32_t getAvailableTargetId(uint8_t* out);
    uint8_t isTargetIdAlreadyUsed(uint8_t targetId);
    uint8_t isTargetIdAlreadyUsedOnAnotherNode(uint8_t targetId);
    uint8_t isTargetIdPinned(uint8_t targetId);
    // A new list the caller frees with delete[].
    int32_t getPinnedTargetIdsList(HX_LD_TARGETID_LIST** out);

    // Direct builders of one new virtual drive (QmxDataBuilders.cpp): 0 or a
    // status; -1 for a request the level cannot carry.
    int32_t addVd(AddVdRequest* request);
    int32_t fillWrConfigStruct(AddVdRequest* request, uint8_t diskCachePolicy);
    static int32_t fillPolicies(AddVdRequest* request, uint8_t* cachePolicy, uint8_t* stripeSize);
    int32_t CreateSvd(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                      AddVdRequest* request);
    int32_t fillWrConfigStructForSpan(VirtualDisk* planned, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                      AddVdRequest* request, uint8_t diskCachePolicy);

    // Whether the controller uses the 544-byte array record (through its adapter).
    bool usesExtendedArrays();

private:
    int32_t readPdList(uint32_t opcode, HX_PD_LIST** cache, const char* name);
    int32_t readCtrlInfo(uint8_t* info);

    HX_LD_TARGETID_LIST* peerTargetIds; // owned (C allocator)
    Controller* controller;
    HX_PD_LIST* pdList;
    HX_LD_LIST* ldList;
    HX_PD_LIST* systemPdList;
    HX_CONFIG_DATA* cfgData;
    uint32_t cfgDataSize; // bytes of cfgData actually read
    int32_t cfgReadStatus;
    int32_t ldListStatus;
    uint16_t foundArrayIndex;
    uint8_t pdAlreadyConfigured;
    uint64_t smallestPdSize;
    uint8_t* writeCfgBuffer; // the record a builder is making (owned)
    uint64_t smallestPdSizePerSpan[256];
};
