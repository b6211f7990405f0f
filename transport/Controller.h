// One discovered controller: its identity, the class levels it belongs to, its
// cached PCI information and the data providers that carry its commands.
// Every firmware and library command leaves the tool through Controller::execute.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/CBFunctor.h"
#include "transport/ControllerId.h"
#include "transport/DataProvider.h"

class DpParams;

// Controller type codes (class levels). 7 is a RAID controller, 15 an HBA.
enum : uint16_t {
    kCtrlTypeController = 0,
    kCtrlTypeOem = 1,
    kCtrlTypeProtocol = 2,
    kCtrlTypeVek = 4,
    kCtrlTypeSas = 5,
    kCtrlTypeVekSasHwr = 7,
    kCtrlTypeRaidBase = 10,
    kCtrlTypeHwr = 11,
    kCtrlTypeQvIt = 15,
    kCtrlTypeNone = 255, // no match, unknown controller
};

// Size of the PCI information block (the answer of QV_GET_PCI_INFO).
enum : uint32_t { kPciInfoSize = 112 };

// A fixed-capacity list of class-level codes.
class ControllerTypeList {
public:
    explicit ControllerTypeList(uint16_t capacity);
    virtual ~ControllerTypeList();
    ControllerTypeList(const ControllerTypeList&) = delete;
    ControllerTypeList& operator=(const ControllerTypeList&) = delete;

    // Appends while there is room; a full list ignores the code.
    void add(uint16_t code);
    uint16_t getCount() const { return count; }
    // The code at the index, 255 beyond the count.
    uint16_t get(uint16_t index) const;

private:
    uint16_t capacity;
    uint16_t count;
    uint16_t* codes;
};

// One PCI vendor/device id pair published by a controller class.
class CtVendorDeviceId {
public:
    CtVendorDeviceId(uint32_t vendorId, uint32_t deviceId) : vendorId(vendorId), deviceId(deviceId) {}
    virtual ~CtVendorDeviceId() {}
    uint32_t vendorId;
    uint32_t deviceId;
};

// What detect methods see of a controller: the first 8 bytes of its controller
// information record.
class CddpData {
public:
    CddpData(uint16_t vendorId, uint16_t deviceId, uint16_t subVendorId, uint16_t subDeviceId)
        : vendorId(vendorId), deviceId(deviceId), subVendorId(subVendorId), subDeviceId(subDeviceId) {}
    virtual ~CddpData() {}
    uint16_t vendorId;
    uint16_t deviceId;
    uint16_t subVendorId;
    uint16_t subDeviceId;
};

typedef CBFunctor1wRet<CddpData*, uint16_t> DetectMethod;
typedef CBFunctor1wRet<ControllerId*, class Controller*> ControllerCreator;
class ControllerDetectMethodList;

class Controller {
public:
    explicit Controller(ControllerId* id);
    virtual uint16_t getControllerType() { return kCtrlTypeController; }
    virtual ControllerTypeList* getTypeList() { return &typeList; }
    virtual const char* getName() = 0;
    virtual ControllerId* getControllerId() { return controllerId; }
    // Deletes the controller (the path the command-line core uses).
    virtual void release() { delete this; }
    virtual uint32_t getAttributes() = 0;
    virtual const char* getVendorName() = 0;
    virtual ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Sends one command through the first provider that supports its kind: that
    // provider's status (16 bits on the RAID path), or -1 when none does.
    int32_t execute(DpParams* params);
    int32_t execute(DpParams& params) { return execute(&params); }
    void setDataProvider(DataProvider* provider);
    // Refreshes the cached PCI block from the library and copies its 112 bytes
    // out: 0, -1 without detector data provider, or the library status (8 bits).
    int32_t getPciInfo(void* out);

    // The number of the first controller.
    static uint8_t getIndexBase() { return 0; }

    // Detect methods of this level (see ControllerMgmt.h).
    static void registerDetectMethod(const DetectMethod& method);
    static uint16_t detect(CddpData* data);

protected:
    ControllerTypeList typeList;
    ControllerId* controllerId;
    ArrayList<DataProvider*>* providers;
    uint8_t pciInfo[kPciInfoSize];
};

class OemController : public virtual Controller {
public:
    explicit OemController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeOem; }
    // The most derived own code that the wanted list also holds, else 255.
    virtual uint16_t matchType(ControllerTypeList* wanted) = 0;
    ~OemController() override {}

protected:
    uint16_t matchOwnType(ControllerTypeList* wanted);
};

class ProtocolController : public virtual Controller {
public:
    explicit ProtocolController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeProtocol; }
    ~ProtocolController() override {}
};

class RaidBaseController : public virtual Controller {
public:
    explicit RaidBaseController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeRaidBase; }
    ~RaidBaseController() override {}
};

class VekController : public OemController {
public:
    explicit VekController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeVek; }
    uint32_t getAttributes() override { return 0; }
    const char* getVendorName() override { return "VEK"; }
    ~VekController() override {}

    static void registerDetectMethod(const DetectMethod& method);
    static uint16_t detect(CddpData* data);
};

class SasController : public ProtocolController {
public:
    explicit SasController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeSas; }
    ~SasController() override {}
};

class HwrController : public RaidBaseController {
public:
    explicit HwrController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeHwr; }
    ~HwrController() override {}
};

// The RAID controller. Type list [0, 1, 4, 2, 5, 10, 11, 7].
class VekSasHwrController : public VekController, public SasController, public HwrController {
public:
    explicit VekSasHwrController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeVekSasHwr; }
    const char* getName() override;
    uint16_t matchType(ControllerTypeList* wanted) override { return matchOwnType(wanted); }
    ~VekSasHwrController() override {}

    static Controller* create(ControllerId* id);
    // A new list of the 15 PCI id pairs of the RAID controller models; the caller
    // owns the list, and the elements once it has published them.
    static ArrayList<CtVendorDeviceId*>* getVendorDeviceIds();
    static void registerDetectMethod(const DetectMethod& method);
    static uint16_t detect(CddpData* data);
};

// The host bus adapter of either HBA library. Type list [0, 1, 15].
class QvItController : public OemController {
public:
    explicit QvItController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeQvIt; }
    const char* getName() override;
    uint32_t getAttributes() override { return 0; }
    const char* getVendorName() override { return "VEK"; }
    uint16_t matchType(ControllerTypeList*) override { return 0; }
    ~QvItController() override {}

    static Controller* create(ControllerId* id);
    static void registerDetectMethod(const DetectMethod& method);
    static uint16_t detect(CddpData* data);
};

// An HBA class whose creator the HBA manager replaces; registered, never built
// in a run. Type list [0, 1, 15, 2, 5, 10, 11, 15].
class ITSasHwrController : public QvItController, public SasController, public HwrController {
public:
    explicit ITSasHwrController(ControllerId* id);
    uint16_t getControllerType() override { return kCtrlTypeQvIt; }
    const char* getName() override;
    uint16_t matchType(ControllerTypeList* wanted) override { return matchOwnType(wanted); }
    ~ITSasHwrController() override {}

    static Controller* create(ControllerId* id);
    // A new list of the 2 PCI id pairs of the IT adapter models.
    static ArrayList<CtVendorDeviceId*>* getVendorDeviceIds();
    static void registerDetectMethod(const DetectMethod& method);
    static uint16_t detect(CddpData* data);
};
