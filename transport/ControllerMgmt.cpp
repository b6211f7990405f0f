// Controller discovery: the manager registry, the RAID-library manager with its
// explorer and detector data provider, detect lists and the controller factory.
#include "transport/ControllerMgmt.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"
#include "transport/System.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Owns its elements as well as the list; clearVendorDeviceIds frees both.
ArrayList<CtVendorDeviceId*>* gVendorDeviceIds = nullptr;
// Kept in registration order, which discover follows. A manager that finds nothing is taken out
// during discovery.
ArrayList<ControllerMgmt*>* gManagers = nullptr;
bool gRegistrationsDone = false;
uint32_t gLastError = 0;
// Nothing resets this once it is set: later discoveries return null without asking a manager.
bool gListUnreadable = false;

// The firmware's busy answers: the library has controllers it cannot list now.
const uint32_t kListBusy = 85;
const uint32_t kListBusyOther = 86;
// A busy list is asked again this many times, a second apart.
const uint32_t kListRetries = 3;
const uint32_t kListRetryWaitSeconds = 1;

bool isListBusy(uint32_t status) {
    return status == kListBusy || status == kListBusyOther;
}

// Clears the buffer before each request, so that bytes the library does not write read as 0 and
// nothing survives from an earlier try. The array is taken by reference because sizeof must give
// its full size, not that of a pointer.
uint32_t readControllerList(PellixQmxDp* provider, uint8_t (&buffer)[QV_CTRL_LIST_SIZE]) {
    memset(buffer, 0, sizeof(buffer));
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = QV_GET_CTRL_LIST;
    record.dataSize = sizeof(buffer);
    record.pData = buffer;
    return provider->sendLibCommand(&record);
}

// Compares each id with the ones before it: for 5, 0, 0 the third matches the second. It reads 4 *
// count bytes, so the count must already be cut to what the buffer holds.
bool hasRepeatedId(const uint8_t* ids, uint32_t count) {
    for (uint32_t i = 1; i < count; ++i)
        for (uint32_t k = 0; k < i; ++k)
            if (loadLe32(ids + 4 * i) == loadLe32(ids + 4 * k))
                return true;
    return false;
}

// The detect lists of the controller classes, created on first registration.
ControllerDetectMethodList* gControllerDetect = nullptr;
// Each pointer is null until its class registers a first detect method. The list it then points to
// belongs to the container.
ControllerDetectMethodList* gVekDetect = nullptr;
ControllerDetectMethodList* gVekSasHwrDetect = nullptr;
ControllerDetectMethodList* gQvItDetect = nullptr;
ControllerDetectMethodList* gItSasHwrDetect = nullptr;

uint16_t defaultDetect(CddpData*) {
    return 6;
}

// Takes the address of the class's pointer so that the first registration can create the list and
// store it there. The container receives the list once, at creation, because it deletes what it
// holds.
void addDetect(ControllerDetectMethodList** list, const DetectMethod& method) {
    if (!*list) {
        *list = new (std::nothrow) ControllerDetectMethodList();
        // Without a list the method is dropped and the class keeps answering with its fallback
        // code.
        if (!*list)
            return;
        ControllerDetectMethodListContainer* container = ControllerDetectMethodListContainer::getInstance();
        if (container)
            container->add(*list);
    }
    (*list)->add(method);
}

// A level's detect: its list's answer, or the fallback when it has none.
uint16_t detectWith(ControllerDetectMethodList* list, CddpData* data, uint16_t whenEmpty) {
    if (!list || list->getCount() == 0)
        return whenEmpty;
    return list->detect(data);
}

} // namespace

// ---------------------------------------------------------------------------
// ControllerMgmt

ControllerMgmt::ControllerMgmt() {
    // The base constructor runs for each manager object, but the controller classes register only
    // once. The flag is raised before the call, so a manager constructed during registration does
    // not start it again.
    if (!gRegistrationsDone) {
        gRegistrationsDone = true;
        registerControllers();
    }
}

ControllerMgmt::~ControllerMgmt() {
    // Any manager's destructor empties the shared table. Later ones find a null pointer and do
    // nothing.
    clearVendorDeviceIds();
}

ControllerMgmt* ControllerMgmt::getInstance() {
    static ControllerMgmt instance;
    return &instance;
}

void ControllerMgmt::registerControllers() {
    // The objects are built for what their constructors do and are not used afterwards; the casts
    // below only silence unused-variable warnings.
    OemControllerRegistration<VekController, Controller> vek;
    OemProtocolRaidBaseControllerRegistration<VekSasHwrController, VekController> raid(kCtrlTypeVekSasHwr);
    OemProtocolRaidBaseControllerRegistration<ITSasHwrController, QvItController> hba(kCtrlTypeQvIt);
    (void)vek;
    (void)raid;
    (void)hba;
}

// Copies the pointers into the shared table, which from then on deletes the elements. The caller's
// list object is not freed here.
void ControllerMgmt::addVendorDeviceIds(ArrayList<CtVendorDeviceId*>* ids) {
    if (!ids)
        return;
    if (!gVendorDeviceIds)
        gVendorDeviceIds = new (std::nothrow) ArrayList<CtVendorDeviceId*>(4);
    if (!gVendorDeviceIds)
        return;
    for (uint16_t i = 0; i < ids->getCount(); ++i)
        gVendorDeviceIds->add(ids->get(i));
}

ArrayList<CtVendorDeviceId*>* ControllerMgmt::getVendorDeviceIds() {
    return gVendorDeviceIds;
}

void ControllerMgmt::clearVendorDeviceIds() {
    if (!gVendorDeviceIds)
        return;
    for (uint16_t i = 0; i < gVendorDeviceIds->getCount(); ++i)
        delete gVendorDeviceIds->get(i);
    delete gVendorDeviceIds;
    // Reset so that a second call returns at once and a later addVendorDeviceIds starts a new
    // table.
    gVendorDeviceIds = nullptr;
}

void ControllerMgmt::registerControllerMgmt(ControllerMgmt* manager) {
    if (!manager)
        return;
    if (!gManagers)
        gManagers = new (std::nothrow) ArrayList<ControllerMgmt*>(5);
    if (gManagers)
        gManagers->add(manager);
}

ArrayList<ControllerMgmt*>* ControllerMgmt::getManagers() {
    return gManagers;
}

// The two HBA library types share one manager; every other type goes to the RAID manager.
ControllerMgmt* ControllerMgmt::getControllerMgmt(uint32_t libraryType) {
    if (libraryType == kLibTypeIt || libraryType == kLibTypeIr3)
        return QvItControllerMgmt::getInstance(0);
    return QvControllerMgmt::getInstance(0);
}

bool ControllerMgmt::isControllerListUnreadable() {
    return gListUnreadable;
}

// Joins the ids of all managers into one list that the caller owns along with its elements. Null
// can mean nothing found, no memory or an unreadable list; isControllerListUnreadable tells the
// last case apart.
ArrayList<ControllerId*>* ControllerMgmt::discover() {
    DebugScope scope("ControllerMgmt::discover");
    if (gListUnreadable)
        return nullptr;
    ArrayList<ControllerId*>* result = new (std::nothrow) ArrayList<ControllerId*>(4);
    if (!result) {
        return nullptr;
    }
    // The index advances only past a manager that stays. When the one at 0 is removed, the next
    // moves to 0 and is asked in the following round.
    for (uint16_t i = 0; gManagers && i < gManagers->getCount();) {
        ControllerMgmt* manager = gManagers->get(i);
        ArrayList<ControllerId*>* ids = manager->discover();
        // Has to come before the null test: the explorer returns null for an unreadable list too,
        // and that manager would otherwise be removed as if it had found nothing.
        if (gListUnreadable) {
            // The numbers of everything after it would move: nothing is numbered.
            for (uint16_t k = 0; k < result->getCount(); ++k)
                delete result->get(k);
            delete result;
            return nullptr;
        }
        if (!ids) {
            // A manager that found nothing is not asked again.
            gManagers->removeAt(i);
            continue;
        }
        for (uint16_t k = 0; k < ids->getCount(); ++k)
            result->add(ids->get(k));
        // The ids now belong to the result, so only the list around them is deleted.
        delete ids;
        ++i;
    }
    // An empty result is turned into null, so a returned list holds at least one id.
    if (result->getCount() > 0)
        return result;
    delete result;
    return nullptr;
}

// Ids that yield no controller are skipped, so positions in the two lists can differ: if the
// second of three fails, controllers[1] belongs to ids[2]. The result can be empty without being
// null.
ArrayList<Controller*>* ControllerMgmt::createControllers(ArrayList<ControllerId*>* ids) {
    if (!ids || ids->getCount() == 0)
        return nullptr;
    ArrayList<Controller*>* controllers = new (std::nothrow) ArrayList<Controller*>(ids->getCount());
    if (!controllers)
        return nullptr;
    for (uint16_t i = 0; i < ids->getCount(); ++i) {
        Controller* controller = createController(ids->get(i));
        if (controller)
            controllers->add(controller);
    }
    return controllers;
}

Controller* ControllerMgmt::createController(ControllerId* id) {
    if (!id)
        return nullptr;
    ControllerMgmt* manager = getControllerMgmt(id->getType());
    return manager ? manager->createController(id) : nullptr;
}

void ControllerMgmtRegistration::registerAll() {
    // Later calls return at once, so the two registration objects are constructed once per
    // process.
    static bool done = false;
    if (done)
        return;
    done = true;
    ControllerMgmtRegistrationOf<QvControllerMgmt> raid;
    ControllerMgmtRegistrationOf<QvItControllerMgmt> hba;
    (void)raid;
    (void)hba;
}

// ---------------------------------------------------------------------------
// The RAID-library manager

QvControllerMgmt* QvControllerMgmt::getInstance(uint8_t kind) {
    // 0 and 255 both lead to the single instance; other kinds have no manager here.
    if (kind != 0 && kind != 255)
        return nullptr;
    static QvQmxControllerMgmt instance;
    return &instance;
}

ArrayList<ControllerId*>* QvControllerMgmt::explore() {
    if (kind != 0)
        return nullptr;
    QvControllerExplorer* explorer = QvControllerExplorer::getInstance();
    return explorer ? explorer->explore(getVendorDeviceIds()) : nullptr;
}

// Reads the PCI ids of the controller, lets the detect lists turn them into a type code, has the
// factory build that type and attaches the data provider. A failure at any step gives null, and
// the id stays with the caller.
Controller* QvControllerMgmt::createController(ControllerId* id) {
    DebugScope scope("QvControllerMgmt::createController");
    if (kind != 0 || !id) {
        return nullptr;
    }
    QvCddp* cddp = QvCddp::getInstance();
    CddpData* data = cddp ? cddp->getCddpData(id) : nullptr;
    if (!data) {
        return nullptr;
    }
    // Detection starts at the base class's list; 255 means that no registered method recognised
    // the ids.
    uint16_t type = Controller::detect(data);
    delete data;
    Controller* controller = nullptr;
    if (type != kCtrlTypeNone)
        controller = ControllerFactory::getInstance()->create(type, id);
    // Without a provider, Controller::execute would answer -1 to every command.
    if (controller)
        controller->setDataProvider(QmxDataProvider::getInstance(0));
    return controller;
}

QvControllerExplorer* QvControllerExplorer::getInstance() {
    static QvControllerExplorer instance;
    return &instance;
}

// The vendor/device table is not consulted: the ids the library lists are taken as they are. The
// result is all or nothing, since a missing entry would shift the numbers of the controllers after
// it.
ArrayList<ControllerId*>* QvControllerExplorer::explore(ArrayList<CtVendorDeviceId*>*) {
    DebugScope scope("QvControllerExplorer::explore");
    PellixQmxDp* provider = PellixQmxDp::getInstance();
    if (!provider) {
        return nullptr;
    }
    uint8_t buffer[QV_CTRL_LIST_SIZE];
    uint32_t status = readControllerList(provider, buffer);
    // One read plus up to three repeats, so a list that stays busy costs about three seconds. Any
    // other status, error or success, ends the loop at once.
    for (uint32_t retry = 0; isListBusy(status) && retry < kListRetries; ++retry) {
        System::getInstance()->sleep(kListRetryWaitSeconds);
        status = readControllerList(provider, buffer);
    }
    if (isListBusy(status)) {
        // Controllers exist that could not be listed: none may be numbered.
        debugLog(1, "QvControllerExplorer::explore - controller list busy (0x%X)",
                 static_cast<unsigned>(status));
        // Null alone would look like a system without controllers. The flag makes
        // ControllerMgmt::discover throw away the ids of other managers too.
        gListUnreadable = true;
        return nullptr;
    }
    // The buffer starts with the count, and the ids follow from byte 4, all 32-bit little-endian.
    // Reading the count before checking the status is defined because the buffer was cleared.
    uint32_t count = loadLe32(buffer);
    if (status != 0 || count == 0) {
        return nullptr;
    }
    // The list holds at most 64 ids, whatever count the library reports.
    if (count > QV_CTRL_LIST_MAX_IDS) {
        debugLog(1, "QvControllerExplorer::explore - controller count %lu cut to %u",
                 static_cast<unsigned long>(count), static_cast<unsigned>(QV_CTRL_LIST_MAX_IDS));
        // Must happen before the duplicate check and the loop below, as both read 4 * count bytes.
        // A reported 70 becomes 64, which ends at byte 4 + 4 * 64 = 260.
        count = QV_CTRL_LIST_MAX_IDS;
    }
    // One id named twice (a list delivered short reads as zeros) would give
    // two numbers to one controller.
    if (hasRepeatedId(buffer + 4, count)) {
        debugLog(1, "QvControllerExplorer::explore - controller list names an id twice");
        // For example, a count of 3 with only the id 5 delivered reads as 5, 0, 0. This is not
        // retried as a busy list is; the whole discovery is given up.
        gListUnreadable = true;
        return nullptr;
    }
    ArrayList<ControllerId*>* list =
        new (std::nothrow) ArrayList<ControllerId*>(static_cast<uint16_t>(count));
    if (!list) {
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Id i lies at byte 4 + 4 * i. The number for the command line is assigned later, so the
        // index stays at 255 for now.
        QvCtrlId* id = new (std::nothrow) QvCtrlId(loadLe32(buffer + 4 + 4 * i), kUnnumberedIndex);
        if (!id) {
            for (uint16_t k = 0; k < list->getCount(); ++k)
                delete list->get(k);
            delete list;
            return nullptr;
        }
        list->add(id);
    }
    return list;
}

// ---------------------------------------------------------------------------
// The RAID library's detector data provider

void printCtrlInfoFailure(uint32_t status) {
    // An unknown controller gets a plain message; other failures show their code in hexadecimal.
    if (status == QV_ERR_INVALID_CTRL)
        std::fprintf(stderr, "Invalid controller\n");
    else
        std::fprintf(stderr, "GetCtrlInfo : ProcessLibCommand failed; retCode = 0x%X\n",
                     static_cast<unsigned>(status));
}

QvCddp* QvCddp::getInstance() {
    static QvCddp instance;
    return &instance;
}

// The caller deletes the returned object. Null covers a missing id or provider, lack of memory and
// a failed command, of which only the last prints a message.
CddpData* QvCddp::getCddpData(ControllerId* id) {
    DebugScope scope("QvCddp::getCddpData");
    PellixQmxDp* provider = id ? PellixQmxDp::getInstance() : nullptr;
    if (!provider) {
        return nullptr;
    }
    // The parentheses zero the block, so fields the library leaves out read as 0. The full record
    // is requested although only its first 8 bytes are used.
    uint8_t* info = new (std::nothrow) uint8_t[QV_CTRL_INFO_SIZE]();
    if (!info) {
        return nullptr;
    }
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_CTRL_INFO;
    // This is the library's own id. The command-line index would not do, because it is still 255
    // during discovery.
    record.ctrlId = libraryCtrlId(id);
    record.dataSize = QV_CTRL_INFO_SIZE;
    record.pData = info;
    uint32_t status = provider->sendLibCommand(&record);
    CddpData* data = nullptr;
    // Four 16-bit little-endian values at offsets 0, 2, 4 and 6; the bytes 4B 1D at the start give
    // the vendor 0x1D4B.
    if (status == 0)
        data = new (std::nothrow)
            CddpData(loadLe16(info), loadLe16(info + 2), loadLe16(info + 4), loadLe16(info + 6));
    else
        printCtrlInfoFailure(status);
    delete[] info;
    return data;
}

// Fills only the bus, device and function fields of the output, and only on success; its other
// bytes keep what the caller had in them.
int32_t QvCddp::getPciInfo(ControllerId* id, void* out) {
    PellixQmxDp* provider = id ? PellixQmxDp::getInstance() : nullptr;
    if (!provider)
        return 0;
    uint8_t info[QV_PCI_INFO_SIZE] = {};
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_PCI_INFO;
    record.ctrlId = libraryCtrlId(id);
    record.dataSize = sizeof(info);
    record.pData = info;
    uint32_t status = provider->sendLibCommand(&record);
    if (status == 0) {
        uint8_t* target = static_cast<uint8_t*>(out);
        // Source and target use the same offsets, so the output must have the layout of the
        // library's block. The bus takes 4 bytes, device and function one each.
        std::memcpy(target + QV_PCI_INFO_BUS, info + QV_PCI_INFO_BUS, 4);
        target[QV_PCI_INFO_DEVICE] = info[QV_PCI_INFO_DEVICE];
        target[QV_PCI_INFO_FUNCTION] = info[QV_PCI_INFO_FUNCTION];
    } else if (status == QV_ERR_INVALID_CTRL) {
        std::fprintf(stderr, "Invalid controller\n");
    }
    // The full status is returned; Controller::getPciInfo cuts it to 8 bits.
    return static_cast<int32_t>(status);
}

// ---------------------------------------------------------------------------
// Detect lists and the factory

ControllerDetectMethodList::ControllerDetectMethodList() : count(0) {
    // The null pointer only tells makeFunctor which functor type to build; there is no object
    // behind it.
    DetectMethod* kind = nullptr;
    defaultMethod = makeFunctor(kind, &defaultDetect);
}

// Methods are tried in the order they are added. Once kMaxMethods are stored, further ones are
// ignored.
void ControllerDetectMethodList::add(const DetectMethod& method) {
    if (count < kMaxMethods)
        methods[count++] = method;
}

// The first answer other than 255 wins, so registration order is priority: with answers 255, 7 and
// 15 the result is 7 and the third method is not called.
uint16_t ControllerDetectMethodList::detect(CddpData* data) {
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t type = methods[i](data);
        if (type != kCtrlTypeNone)
            return type;
    }
    return kCtrlTypeNone;
}

ControllerDetectMethodListContainer::ControllerDetectMethodListContainer()
    : lists(new (std::nothrow) ArrayList<ControllerDetectMethodList*>(4)) {}

ControllerDetectMethodListContainer::~ControllerDetectMethodListContainer() {
    if (!lists)
        return;
    // These are the lists addDetect created; the detect functions only borrow them through the
    // class pointers.
    for (uint16_t i = 0; i < lists->getCount(); ++i)
        delete lists->get(i);
    delete lists;
    // The class lists point into what was just deleted.
    gControllerDetect = gVekDetect = gVekSasHwrDetect = gQvItDetect = gItSasHwrDetect = nullptr;
}

ControllerDetectMethodListContainer* ControllerDetectMethodListContainer::getInstance() {
    static ControllerDetectMethodListContainer instance;
    return &instance;
}

void ControllerDetectMethodListContainer::add(ControllerDetectMethodList* list) {
    if (lists)
        lists->add(list);
}

ControllerFactory* ControllerFactory::getInstance() {
    static ControllerFactory instance;
    return &instance;
}

// Registering a type again replaces its creator, so the last registration counts. Codes from
// kMaxTypes on are ignored.
void ControllerFactory::registerCreator(uint16_t type, const ControllerCreator& creator) {
    if (type < kMaxTypes)
        creators[type] = creator;
}

Controller* ControllerFactory::create(uint16_t type, ControllerId* id) {
    // The range test comes first because the code indexes the array right after it. A functor with
    // neither callee nor function was never registered, and calling it would go through a null
    // pointer.
    if (type >= kMaxTypes || (!creators[type].getCallee() && !creators[type].getFunc()))
        return nullptr;
    return creators[type](id);
}

void Controller::registerDetectMethod(const DetectMethod& method) {
    addDetect(&gControllerDetect, method);
}
// The fallback here is 255, unlike in the derived classes below: with no method registered,
// createController builds nothing.
uint16_t Controller::detect(CddpData* data) {
    return detectWith(gControllerDetect, data, kCtrlTypeNone);
}
void VekController::registerDetectMethod(const DetectMethod& method) {
    addDetect(&gVekDetect, method);
}
// With no methods in its list, a derived level answers with its own class code, here 4.
uint16_t VekController::detect(CddpData* data) {
    return detectWith(gVekDetect, data, kCtrlTypeVek);
}
void VekSasHwrController::registerDetectMethod(const DetectMethod& method) {
    addDetect(&gVekSasHwrDetect, method);
}
uint16_t VekSasHwrController::detect(CddpData* data) {
    return detectWith(gVekSasHwrDetect, data, kCtrlTypeVekSasHwr);
}
void QvItController::registerDetectMethod(const DetectMethod& method) {
    addDetect(&gQvItDetect, method);
}
uint16_t QvItController::detect(CddpData* data) {
    return detectWith(gQvItDetect, data, kCtrlTypeQvIt);
}
void ITSasHwrController::registerDetectMethod(const DetectMethod& method) {
    addDetect(&gItSasHwrDetect, method);
}
// Falls back to 15, the same code as QvItController, so the factory cannot tell the two apart.
uint16_t ITSasHwrController::detect(CddpData* data) {
    return detectWith(gItSasHwrDetect, data, kCtrlTypeQvIt);
}

// ---------------------------------------------------------------------------

void BrisError::setLastError(uint32_t error) {
    // Overwrites an error that has not been taken yet; only the latest is kept.
    gLastError = error;
}

uint32_t BrisError::takeLastError() {
    // Taking the error clears it: a second call returns 0 until another one is set.
    uint32_t error = gLastError;
    gLastError = 0;
    return error;
}

// The argument is ignored, so every value gets the same instance.
QvExpLd* QvExpLd::getInstance(uint8_t) {
    static QvExpLd instance;
    return &instance;
}
