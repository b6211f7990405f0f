// One set of drives of a drive group over which the controller lays virtual
// drives (one array per span of a spanned virtual drive), with its drives,
// virtual drives, dedicated hot spares and the layout of its space. Space figures
// are per-drive blocks measured along one drive of the array.
//
// The model's Array is the global ::Array; the JSON array is json::Array.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "model/RaidElement.h"

class DiskGroup;
class PhysicalDevice;
class Spare;

class ArrayData : public RaidElementData {
public:
    ArrayData(Controller* controller, RaidElementId* id) : RaidElementData(controller, id) {}
    ~ArrayData() override = 0;
    virtual uint32_t getSize(uint64_t* size) = 0;
    virtual uint32_t getArrayRef(uint16_t* ref) = 0;
    virtual uint32_t getMaxLdPerArray(uint8_t* count) = 0;
    // 1 when the array has no firmware array record.
    virtual uint32_t isMissing(uint8_t* missing) = 0;
    virtual uint32_t expandArray(uint64_t newSize) = 0;
};

inline ArrayData::~ArrayData() {}

typedef ArrayList<ArraySpaceInfo*> SpaceList;

class Array : public RaidElement {
public:
    // No free segment in the array (getFreeSpaceList).
    enum { kNoFreeSpace = 13 };

    Array(ArrayData* data, Controller* controller);
    // Removes the array from the dedicated-array lists of its spares, then deletes
    // its lists (never their elements) and the data object.
    ~Array() override;

    virtual uint8_t isHomogeneous() = 0;
    virtual uint32_t isRedundant(uint8_t* redundant) = 0;

    // Linking by the configuration reader; always 0.
    uint32_t setDiskGroup(DiskGroup* group);
    uint32_t addPd(PhysicalDevice* drive);
    uint32_t addVd(VirtualDisk* vd);
    uint32_t addSpare(Spare* spare);

    // -1 when the array is missing or has no drive list.
    uint32_t getPdList(ArrayList<PhysicalDevice*>** list);
    uint32_t getVdList(ArrayList<VirtualDisk*>** list);
    // The dedicated spares, null when none; always 0.
    uint32_t getSpareList(ArrayList<Spare*>** list);
    uint32_t getDiskGroup(DiskGroup** group);
    uint32_t isMissing(uint8_t* missing);
    uint32_t getSize(uint64_t* size);
    uint32_t getArrayRef(uint16_t* ref);
    uint32_t getMaxLdPerArray(uint8_t* count);
    // The smallest coerced size of the present drives (0 without any).
    uint32_t getMinPdSize(uint64_t* size);
    uint32_t expandArray();
    uint32_t doesAnyPdContainFrnCfg(uint8_t* found);
    uint32_t isOptimal(uint8_t* optimal);
    // Every used and free segment in start order: a new list the caller deletes
    // with its segments.
    uint32_t getSpaceUsageInfo(SpaceList** list);
    // Only the free segments (a new list, the caller's); kNoFreeSpace without any.
    uint32_t getFreeSpaceList(SpaceList** list);
    // The virtual-drive capacity that a free segment offers on this array.
    uint32_t getUsableFreeSpace(ArraySpaceInfo* segment, uint64_t* capacity);

    // qsort comparator over VirtualDisk* elements: ascending first-span start.
    static int compareVdStart(const void* first, const void* second);

protected:
    // The array's own checks before a size or list query: 0 when present, -1 when
    // missing, or the status of the missing test.
    uint32_t checkPresent();
    // Blocks that a virtual drive uses on each drive of this array.
    uint32_t blocksUsedPerDrive(VirtualDisk* vd, uint8_t raid1e, uint8_t srl03, uint64_t arraySize,
                                uint64_t* used);

    ArrayData* arrayData;
    ArrayList<PhysicalDevice*>* drives; // list owned, drives not
    ArrayList<VirtualDisk*>* vds;       // list owned, virtual drives not
    DiskGroup* diskGroup;               // not owned
    ArrayList<Spare*>* spares;          // list owned, spares not
};

// The homogeneous array, the only kind the factory builds.
class ArrayHmg : public Array {
public:
    ArrayHmg(ArrayData* data, Controller* controller) : Array(data, controller) {}
    ~ArrayHmg() override {}

    // Element creator (type 3): null for a null data object or one of another kind.
    static RaidElement* create(RaidElementData* data, Controller* controller);

    uint8_t isHomogeneous() override { return 1; }
    // 1 when the primary RAID level of the first virtual drive is 1, 5 or 6.
    uint32_t isRedundant(uint8_t* redundant) override;
};
