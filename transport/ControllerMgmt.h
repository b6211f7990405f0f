// Controller discovery: a registry of controller managers, one per family of
// controller-access libraries. Each manager explores its libraries and returns
// identities; ControllerMgmt merges them (RAID controllers, then IT adapters,
// then IR3 adapters) and creates one Controller per identity through the detect
// methods of the controller classes and a factory indexed by controller type.
// Every registry fills on first use; nothing registers before main.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "base/CBFunctor.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"

class ControllerMgmt {
public:
    static ControllerMgmt* getInstance();

    // Base: asks every registered manager for its identities and merges them in
    // registration order; managers that found nothing leave the manager list.
    // Null when nothing was found. A manager's override explores its libraries.
    virtual ArrayList<ControllerId*>* discover();
    // One controller per identity, in order (identities without one are skipped);
    // null for an empty or missing list.
    virtual ArrayList<Controller*>* createControllers(ArrayList<ControllerId*>* ids);
    // Base: hands the identity to the manager of its library type.
    virtual Controller* createController(ControllerId* id);
    virtual ~ControllerMgmt();
    ControllerMgmt(const ControllerMgmt&) = delete;
    ControllerMgmt& operator=(const ControllerMgmt&) = delete;

    static void addVendorDeviceIds(ArrayList<CtVendorDeviceId*>* ids);
    static ArrayList<CtVendorDeviceId*>* getVendorDeviceIds();
    static void clearVendorDeviceIds();
    static void registerControllerMgmt(ControllerMgmt* manager);
    static ArrayList<ControllerMgmt*>* getManagers();
    // 15 or 16: the HBA manager; any other type: the RAID-library manager.
    static ControllerMgmt* getControllerMgmt(uint32_t libraryType);
    // The class registrations (run once, by the first manager constructed).
    static void registerControllers();
    // Whether a library listed controllers that cannot be numbered (its list
    // stayed busy, or named one id twice). Discovery then finds nothing and is
    // not run again: no number may name a controller it did not list.
    static bool isControllerListUnreadable();

protected:
    ControllerMgmt();
};

// The manager of the RAID controller library.
class QvControllerMgmt : public ControllerMgmt {
public:
    // Kind 0 or 255: the singleton; any other kind: null.
    static QvControllerMgmt* getInstance(uint8_t kind);
    ArrayList<ControllerId*>* discover() override { return explore(); }
    ArrayList<ControllerId*>* explore();
    Controller* createController(ControllerId* id) override;
    ~QvControllerMgmt() override {}

protected:
    explicit QvControllerMgmt(uint8_t kind) : kind(kind) {}
    uint8_t kind;
};

class QvQmxControllerMgmt : public QvControllerMgmt {
public:
    QvQmxControllerMgmt() : QvControllerMgmt(0) {}
    ~QvQmxControllerMgmt() override {}
};

class ControllerExplorer {
public:
    // A new list of identities, or null when nothing was found.
    virtual ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* vendorDeviceIds) = 0;
    virtual ~ControllerExplorer() {}
};

class QvControllerExplorer : public ControllerExplorer {
public:
    static QvControllerExplorer* getInstance();
    ArrayList<ControllerId*>* explore(ArrayList<CtVendorDeviceId*>* vendorDeviceIds) override;
};

class ControllerDetectorDataProvider {
public:
    // A new CddpData (the caller deletes it), or null.
    virtual CddpData* getCddpData(ControllerId* id) = 0;
    virtual int32_t getPciInfo(ControllerId* id, void* out) = 0;
    virtual ~ControllerDetectorDataProvider() {}
};

// The library's line for a failed controller-information command: "Invalid
// controller" for 0x800A, else "GetCtrlInfo : ProcessLibCommand failed; retCode
// = 0x%X". On standard error: standard output carries the answers alone.
void printCtrlInfoFailure(uint32_t status);

// The RAID library's detector data provider.
class QvCddp : public ControllerDetectorDataProvider {
public:
    static QvCddp* getInstance();
    // QV_GET_CTRL_INFO; a failure prints its line (printCtrlInfoFailure).
    CddpData* getCddpData(ControllerId* id) override;
    // QV_GET_PCI_INFO into bus (offset 0), device (4) and function (5) of out.
    int32_t getPciInfo(ControllerId* id, void* out) override;
};

// Detect callables of one controller class: the first answer other than 255 wins.
class ControllerDetectMethodList {
public:
    enum { kMaxMethods = 32 };
    ControllerDetectMethodList();
    virtual ~ControllerDetectMethodList() {}
    // Ignores the 33rd and later methods.
    void add(const DetectMethod& method);
    uint16_t detect(CddpData* data);
    uint8_t getCount() const { return count; }

private:
    uint8_t count;
    DetectMethod methods[kMaxMethods];
    DetectMethod defaultMethod;
};

// Holds every detect list created, so that all are deleted at process exit.
class ControllerDetectMethodListContainer {
public:
    static ControllerDetectMethodListContainer* getInstance();
    void add(ControllerDetectMethodList* list);
    ~ControllerDetectMethodListContainer();

private:
    ControllerDetectMethodListContainer();
    ArrayList<ControllerDetectMethodList*>* lists;
};

// Creators of controllers, indexed by controller type code (below 32).
class ControllerFactory {
public:
    enum { kMaxTypes = 32 };
    static ControllerFactory* getInstance();
    void registerCreator(uint16_t type, const ControllerCreator& creator);
    // The creator's controller, or null when none is stored for the type.
    Controller* create(uint16_t type, ControllerId* id);

private:
    ControllerFactory() {}
    ControllerCreator creators[kMaxTypes];
};

// Registration objects: constructing one performs the registration; they hold
// nothing afterwards.
template <class Manager> class ControllerMgmtRegistrationOf {
public:
    ControllerMgmtRegistrationOf() { ControllerMgmt::registerControllerMgmt(Manager::getInstance(0)); }
};

class ControllerMgmtRegistration {
public:
    // Registers the RAID-library manager, then the HBA manager (once).
    static void registerAll();
};

// Adds the OEM level's detect method to its base level's detect list.
template <class Oem, class Base> class OemControllerRegistration {
public:
    OemControllerRegistration() {
        DetectMethod* kind = nullptr;
        Base::registerDetectMethod(makeFunctor(kind, &Oem::detect));
    }
};

// Publishes a concrete class's PCI ids, adds its detect method to its OEM
// level's list and stores its creator at the factory index of its type.
template <class Concrete, class Oem> class OemProtocolRaidBaseControllerRegistration {
public:
    explicit OemProtocolRaidBaseControllerRegistration(uint16_t type) {
        ArrayList<CtVendorDeviceId*>* ids = Concrete::getVendorDeviceIds();
        if (ids) {
            ControllerMgmt::addVendorDeviceIds(ids);
            delete ids; // the elements now belong to the global list
        }
        DetectMethod* detectKind = nullptr;
        Oem::registerDetectMethod(makeFunctor(detectKind, &Concrete::detect));
        ControllerCreator* creatorKind = nullptr;
        ControllerFactory::getInstance()->registerCreator(type, makeFunctor(creatorKind, &Concrete::create));
    }
};

// The process-wide last-error word of the framework and the sizes of the
// command-line core's two firmware-status text tables.
class BrisError {
public:
    static void setLastError(uint32_t error);
    static uint32_t takeLastError();
    static uint32_t getConstA() { return 1184; }
    static uint32_t getConstB() { return 1256; }
};

// Extension hook of the virtual-drive layer.
class ExpLd {
public:
    // Before a virtual drive is deleted or a configuration imported, cleared or
    // restored: non-zero refuses the change.
    virtual int32_t prepareLdChange(Controller* controller, uint16_t targetId, uint32_t flag) = 0;
    // The operating system's name of a drive or virtual drive (100-byte output).
    virtual int32_t getPdOsDriveName(uint32_t deviceId, char* out, Controller* controller) = 0;
    virtual int32_t getLdOsDriveName(uint32_t targetId, char* out, Controller* controller) = 0;
    virtual int32_t reserved() = 0;
    virtual ~ExpLd() {}
};

// The hook of this system: every change proceeds and no name is known.
class QvExpLd : public ExpLd {
public:
    static QvExpLd* getInstance(uint8_t controllerIndex);
    int32_t prepareLdChange(Controller*, uint16_t, uint32_t) override { return 0; }
    int32_t getPdOsDriveName(uint32_t, char*, Controller*) override { return 0; }
    int32_t getLdOsDriveName(uint32_t, char*, Controller*) override { return 0; }
    int32_t reserved() override { return 0; }
};
