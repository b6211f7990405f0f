// The model of one controller configuration (the controller's own or a foreign
// one): its drive groups, arrays, virtual drives and spares, and optionally the raw
// configuration buffer it was built from.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"

class Array;
class DiskGroup;
class Spare;
class VdId;
class VirtualDisk;

class RmCfg {
public:
    RmCfg();
    // Deletes the drive groups, arrays and virtual drives with their lists, the
    // spare list (not the spares: hot spares belong to the arrays and drives that
    // link them, see notes) and the configuration buffer.
    virtual ~RmCfg();
    RmCfg(const RmCfg&) = delete;
    RmCfg& operator=(const RmCfg&) = delete;

    ArrayList<DiskGroup*>* getDiskGroupList() const { return diskGroups; }
    ArrayList<Array*>* getArrayList() const { return arrays; }
    ArrayList<VirtualDisk*>* getVdList() const { return vds; }
    ArrayList<Spare*>* getSpareList() const { return spares; }
    uint8_t* getCfgData() const { return cfgData; }
    uint8_t isForeign() const { return foreign; }

    int32_t setDiskGroupList(ArrayList<DiskGroup*>* list);
    int32_t setArrayList(ArrayList<Array*>* list);
    int32_t setVdList(ArrayList<VirtualDisk*>* list);
    int32_t setSpareList(ArrayList<Spare*>* list);
    // The buffer is owned from here on and freed with delete[].
    int32_t setCfgData(uint8_t* buffer);
    int32_t setForeign(uint8_t isForeign);
    // Append one element, creating the list (capacity 4) when missing; -1 when it
    // cannot be created.
    int32_t addArray(Array* array);
    int32_t addVd(VirtualDisk* vd);
    // Hook after a virtual drive was deleted: the model is rebuilt by the next
    // refresh, so nothing changes here.
    int32_t deleteVd(VdId* id, uint8_t sscd, uint8_t force, uint8_t discardCache);

private:
    ArrayList<DiskGroup*>* diskGroups; // owned with its elements
    ArrayList<Array*>* arrays;         // owned with its elements
    ArrayList<VirtualDisk*>* vds;      // owned with its elements
    ArrayList<Spare*>* spares;         // the list is owned, its elements are not
    uint8_t* cfgData;                  // owned
    uint8_t foreign;
};
