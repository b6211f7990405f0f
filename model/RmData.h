// The configuration interface of one controller, implemented by the firmware layer.
// The RAID manager owns one and forwards most of its operations to it. Statuses:
// 0 success, -1 for a missing object or a local failure, otherwise the firmware or
// library status unchanged. Lists handed out are the caller's unless the
// implementation documents that it keeps them.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "model/DataOps.h"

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

// A drive as the controller's drive list names it: what is known of a drive
// whose own information cannot be read.
struct PdListAddress {
    uint16_t deviceId;
    uint16_t enclDeviceId; // 0xFFFF for a directly attached drive
    uint8_t slot;
};
typedef ArrayList<PdListAddress> PdAddressList;

class RmData {
public:
    explicit RmData(Controller* controller);
    RmData(const RmData&) = delete;
    RmData& operator=(const RmData&) = delete;

    Controller* getController() const { return controller; }
    ControllerId* getControllerId() const { return controllerId; }

    // The operations, in slot order, listed once in the .def file of the same name.
#define RMDATA_OP DATA_OP_PURE
#define RMDATA_DESTRUCTOR()                                                                                  \
    virtual ~RmData() {}
#include "model/RmData.def"

protected:
    Controller* controller;
    ControllerId* controllerId; // taken at construction
};
