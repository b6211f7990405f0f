// The HBA library providers and HBA discovery.
#include "transport/PellixItDp.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/abi/HbaLibEntries.h"

namespace {

const char kItName[] = "pellixit";
const char kIr3Name[] = "pellixir-3";

PellixItDp* gItProvider = nullptr;
PellixItDp* gIr3Provider = nullptr;
uint8_t gItReady = 0;
uint8_t gIr3Ready = 0;
QV_PROCESS_LIB_COMMAND gItEntryOverride = nullptr;
QV_PROCESS_LIB_COMMAND gIr3EntryOverride = nullptr;

bool maintenanceVerb() {
    return gDownloadCommand || gEraseCommand || gSetGetCommand;
}

uint32_t sendRecord(PellixItDp* provider, uint8_t type, uint8_t cmd, uint32_t ctrlId, void* data,
                    uint32_t size) {
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = type;
    record.cmd = cmd;
    record.ctrlId = ctrlId;
    record.dataSize = size;
    record.pData = data;
    return provider->processLibCommand(&record);
}

// The controller list of one library; the count is bounded by the list's room.
uint32_t readControllerList(PellixItDp* provider, uint8_t* buffer, uint32_t* status) {
    std::memset(buffer, 0, QV_CTRL_LIST_SIZE);
    *status = sendRecord(provider, QV_SYSTEM_CMD_TYPE, QV_GET_CTRL_LIST, 0, buffer, QV_CTRL_LIST_SIZE);
    uint32_t count = loadLe32(buffer);
    if (count > QV_CTRL_LIST_MAX_IDS) {
        debugLog(1, "QvItControllerExplorer::explore - controller count %lu cut to %u",
                 static_cast<unsigned long>(count), static_cast<unsigned>(QV_CTRL_LIST_MAX_IDS));
        count = QV_CTRL_LIST_MAX_IDS;
    }
    return count;
}

void deleteIdentities(ArrayList<ControllerId*>* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

// Adds one adapter identity; false when it cannot be allocated.
bool addIdentity(ArrayList<ControllerId*>* list, uint32_t ctrlId, uint32_t bus, uint8_t device,
                 uint8_t function, uint32_t state, uint32_t libraryType) {
    QvItCtrlId* id = new (std::nothrow) QvItCtrlId(ctrlId, bus, device, function, state, kUnnumberedIndex);
    if (!id)
        return false;
    id->setType(libraryType);
    list->add(id);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// PellixItDp

PellixItDp::PellixItDp(const char* libraryName) : entry(nullptr), initialised(1) {
    bool ir3 = std::strcmp(libraryName, kIr3Name) == 0;
    bool it = std::strcmp(libraryName, kItName) == 0;
    if (ir3)
        entry = gIr3EntryOverride ? gIr3EntryOverride : &ProcessLibCommandIR3;
    else if (it)
        entry = gItEntryOverride ? gItEntryOverride : &ProcessLibCommandIT;
    uint8_t initData[QV_INIT_DATA_SIZE] = {};
    QV_LIB_CMD_PARAM record = {};
    record.cmdType = QV_SYSTEM_CMD_TYPE;
    record.cmd = QV_INIT_LIB;
    record.initFlag = 1;
    record.dataSize = sizeof(initData);
    record.pData = initData;
    uint32_t status = processLibCommand(&record);
    if (status != 0) {
        initialised = 0;
    } else if (ir3) {
        gIr3Ready = 1;
    } else if (it) {
        gItReady = 1;
    }
}

PellixItDp* PellixItDp::getInstance(uint32_t libraryType) {
    if (gHxOnly)
        return nullptr;
    PellixItDp** provider = nullptr;
    uint8_t* ready = nullptr;
    const char* name = nullptr;
    if (libraryType == kLibTypeIr3) {
        provider = &gIr3Provider;
        ready = &gIr3Ready;
        name = kIr3Name;
    } else if (libraryType == kLibTypeIt) {
        provider = &gItProvider;
        ready = &gItReady;
        name = kItName;
    } else {
        return nullptr;
    }
    if (*provider)
        return *provider;
    PellixItDp* created = new (std::nothrow) PellixItDp(name);
    if (created && *ready == 1) {
        *provider = created;
        return created;
    }
    // Not kept: the next call initialises the library again.
    delete created;
    return nullptr;
}

void PellixItDp::resetForTest(QV_PROCESS_LIB_COMMAND itEntry, QV_PROCESS_LIB_COMMAND ir3Entry) {
    delete gItProvider;
    delete gIr3Provider;
    gItProvider = gIr3Provider = nullptr;
    gItReady = gIr3Ready = 0;
    gItEntryOverride = itEntry;
    gIr3EntryOverride = ir3Entry;
}

uint32_t PellixItDp::processLibCommand(QV_LIB_CMD_PARAM* record) {
    if (!entry)
        return 1;
    debugLog(1, "PellixItDp::processLibCommand QV request sent");
    uint32_t status = entry(record);
    debugLog(1, "PellixItDp::processLibCommand QV responded with retcode=%d", static_cast<int>(status));
    return status;
}

int32_t PellixItDp::process(DpParams* params) {
    PellixItDpParams* lib = dynamic_cast<PellixItDpParams*>(params);
    if (!entry || initialised != 1 || !lib)
        return -1;
    return static_cast<int32_t>(processLibCommand(lib->getRecord()));
}

// ---------------------------------------------------------------------------
// The HBA manager

QvItControllerMgmt::QvItControllerMgmt(uint8_t kind) : kind(kind) {
    // Runs after the class registrations of the base, so the adapters are
    // created as QvItController objects.
    ControllerCreator* creatorKind = nullptr;
    ControllerFactory::getInstance()->registerCreator(kCtrlTypeQvIt,
                                                      makeFunctor(creatorKind, &QvItController::create));
}

QvItControllerMgmt* QvItControllerMgmt::getInstance(uint8_t kind) {
    static QvItControllerMgmt instance(kind);
    return &instance;
}

ArrayList<ControllerId*>* QvItControllerMgmt::explore() {
    if (kind != 0)
        return nullptr;
    QvItControllerExplorer* explorer = QvItControllerExplorer::getInstance();
    return explorer ? explorer->explore(getVendorDeviceIds()) : nullptr;
}

Controller* QvItControllerMgmt::createController(ControllerId* id) {
    DebugScope scope("QvItControllerMgmt::createController");
    if (kind != 0 || !id) {
        return nullptr;
    }
    // Discovery already failed for it; asking again would only repeat the failure.
    const QvItCtrlId* adapter = dynamic_cast<const QvItCtrlId*>(id);
    if (adapter && adapter->getState() == kAdapterUnavailable)
        return nullptr;
    CddpData* data = QvItCddp::getInstance()->getCddpData(id);
    if (!data) {
        return nullptr;
    }
    uint16_t type = QvItController::detect(data);
    delete data;
    Controller* controller = nullptr;
    if (type != kCtrlTypeNone)
        controller = ControllerFactory::getInstance()->create(type, id);
    if (controller) {
        PellixItDp* provider = PellixItDp::getInstance(id->getType());
        if (provider)
            controller->setDataProvider(provider);
    }
    return controller;
}

// ---------------------------------------------------------------------------
// The HBA explorer

QvItControllerExplorer* QvItControllerExplorer::getInstance() {
    static QvItControllerExplorer instance;
    return &instance;
}

ArrayList<ControllerId*>* QvItControllerExplorer::exploreIr3(uint32_t* reported) {
    *reported = 0;
    PellixItDp* provider = PellixItDp::getInstance(kLibTypeIr3);
    if (!provider)
        return nullptr;
    uint8_t list[QV_CTRL_LIST_SIZE];
    uint32_t status = 0;
    uint32_t count = readControllerList(provider, list, &status);
    *reported = count;
    ArrayList<ControllerId*>* ids = new (std::nothrow) ArrayList<ControllerId*>(static_cast<uint16_t>(count));
    bool ok[QV_CTRL_LIST_MAX_IDS] = {};
    uint8_t* info = new (std::nothrow) uint8_t[QV_CTRL_INFO_SIZE];
    if (!ids || !info) {
        delete ids;
        delete[] info;
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        std::memset(info, 0, QV_CTRL_INFO_SIZE);
        ok[i] = sendRecord(provider, QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, loadLe32(list + 4 + 4 * i), info,
                           QV_CTRL_INFO_SIZE) == 0;
    }
    delete[] info;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t ctrlId = loadLe32(list + 4 + 4 * i);
        uint8_t pci[QV_PCI_INFO_SIZE] = {};
        status = sendRecord(provider, QV_CTRL_CMD_TYPE, QV_GET_PCI_INFO, ctrlId, pci, sizeof(pci));
        uint32_t bus = loadLe32(pci + QV_PCI_INFO_BUS);
        uint8_t device = pci[QV_PCI_INFO_DEVICE];
        uint8_t function = pci[QV_PCI_INFO_FUNCTION];
        bool added = true;
        if (status == 0 && ok[i])
            added = addIdentity(ids, ctrlId, bus, device, function, kAdapterGood, kLibTypeIr3);
        else if (status == QV_STATE_INVALID_RECOVERABLE && !maintenanceVerb())
            added = addIdentity(ids, ctrlId, 0, 0, 0, kAdapterInvalidRecoverable, kLibTypeIr3);
        else if (status == QV_STATE_INVALID_RECOVERABLE)
            added = addIdentity(ids, ctrlId, bus, device, function, kAdapterGood, kLibTypeIr3);
        else
            added = addIdentity(ids, ctrlId, 0, 0, 0, kAdapterUnavailable, kLibTypeIr3);
        if (!added) {
            deleteIdentities(ids);
            return nullptr;
        }
    }
    return ids;
}

ArrayList<ControllerId*>* QvItControllerExplorer::exploreIt(uint32_t* reported, bool* failed) {
    const char* prefix = "QvItControllerExplorer::explore - ";
    *reported = 0;
    *failed = false;
    PellixItDp* provider = PellixItDp::getInstance(kLibTypeIt);
    if (!provider) {
        debugLog(1, "%sCould not get PellixIT instance.Returning NULL", prefix);
        return nullptr;
    }
    uint8_t list[QV_CTRL_LIST_SIZE];
    uint32_t status = 0;
    debugLog(3, "%sIssuing QV_GET_CTRL_LIST to QVIT", prefix);
    uint32_t count = readControllerList(provider, list, &status);
    debugLog(3, "%sIssuing QV_GET_CTRL_LIST to QVIT - retCode:0x%x", prefix, static_cast<unsigned>(status));
    debugLog(3, "%sController count:%d", prefix, static_cast<int>(count));
    *reported = count;
    if (count == 0)
        return nullptr;
    ArrayList<ControllerId*>* ids = new (std::nothrow) ArrayList<ControllerId*>(static_cast<uint16_t>(count));
    uint8_t* info = new (std::nothrow) uint8_t[QV_CTRL_INFO_SIZE];
    if (!ids || !info) {
        delete ids;
        delete[] info;
        *failed = true;
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t ctrlId = loadLe32(list + 4 + 4 * i);
        debugLog(3, "%sController count index:%d", prefix, static_cast<int>(i));
        uint32_t bus = 0;
        uint8_t device = 0;
        uint8_t function = 0;
        uint8_t pci[QV_PCI_INFO_SIZE] = {};
        debugLog(3, "%sIssuing QV_GET_PCI_INFO to QVIT", prefix);
        status = sendRecord(provider, QV_CTRL_CMD_TYPE, QV_GET_PCI_INFO, ctrlId, pci, sizeof(pci));
        debugLog(3, "%sIssuing QV_GET_PCI_INFO to QVIT - retCode:0x%x", prefix,
                 static_cast<unsigned>(status));
        const bool pciRead = status == 0;
        if (pciRead) {
            bus = loadLe32(pci + QV_PCI_INFO_BUS);
            device = pci[QV_PCI_INFO_DEVICE];
            function = pci[QV_PCI_INFO_FUNCTION];
            debugLog(3, "%sBus:%d device:%d Function:%d", prefix, static_cast<int>(bus), device, function);
        }
        debugLog(3, "%sIssuing QV_GET_CTRL_INFO to QVIT", prefix);
        std::memset(info, 0, QV_CTRL_INFO_SIZE);
        status = sendRecord(provider, QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, ctrlId, info, QV_CTRL_INFO_SIZE);
        debugLog(3, "%sIssuing QV_GET_CTRL_INFO to QVIT - retCode:0x%x", prefix,
                 static_cast<unsigned>(status));
        bool added = true;
        if (!pciRead) {
            // Listed, but its PCI information cannot be read: listed, failed.
            added = addIdentity(ids, ctrlId, 0, 0, 0, kAdapterUnavailable, kLibTypeIt);
        } else if (status == 0) {
            debugLog(3, "%sAdapter is good", prefix);
            added = addIdentity(ids, ctrlId, bus, device, function, kAdapterGood, kLibTypeIt);
        } else if (status == QV_STATE_INVALID_RECOVERABLE) {
            debugLog(3, "%sAdapter is in invalid state but can be recovered", prefix);
            added = addIdentity(ids, ctrlId, bus, device, function,
                                maintenanceVerb() ? kAdapterGood : kAdapterInvalidRecoverable, kLibTypeIt);
        } else if (status == QV_STATE_INVALID_TAMPERED) {
            debugLog(3, "%sAdapter is in invalid/tampered state but cannot be recovered", prefix);
            added = addIdentity(ids, ctrlId, bus, device, function, kAdapterInvalidTampered, kLibTypeIt);
        } else {
            added = addIdentity(ids, ctrlId, bus, device, function, kAdapterUnavailable, kLibTypeIt);
        }
        if (!added) {
            delete[] info;
            deleteIdentities(ids);
            *failed = true;
            return nullptr;
        }
    }
    delete[] info;
    return ids;
}

ArrayList<ControllerId*>* QvItControllerExplorer::explore(ArrayList<CtVendorDeviceId*>*) {
    debugLog(3, "QvItControllerExplorer::explore - Entering");
    // A library that cannot be had contributes nothing; the other's adapters stay.
    uint32_t ir3Reported = 0;
    ArrayList<ControllerId*>* ir3List = exploreIr3(&ir3Reported);
    uint32_t itReported = 0;
    bool itFailed = false;
    ArrayList<ControllerId*>* itList = exploreIt(&itReported, &itFailed);
    if (itFailed) {
        deleteIdentities(ir3List);
        return nullptr;
    }
    uint32_t total = itReported + ir3Reported;
    if (total == 0) {
        deleteIdentities(itList);
        deleteIdentities(ir3List);
        return nullptr;
    }
    ArrayList<ControllerId*>* result = itList;
    if (!result)
        result = new (std::nothrow) ArrayList<ControllerId*>(static_cast<uint16_t>(total));
    if (!result) {
        deleteIdentities(ir3List);
        return nullptr;
    }
    for (uint16_t i = 0; ir3List && i < ir3List->getCount(); ++i)
        result->add(ir3List->get(i));
    delete ir3List;
    return result;
}

// ---------------------------------------------------------------------------
// The HBA detector data provider

QvItCddp* QvItCddp::getInstance() {
    static QvItCddp instance;
    return &instance;
}

CddpData* QvItCddp::getCddpData(ControllerId* id) {
    PellixItDp* provider = id ? PellixItDp::getInstance(id->getType()) : nullptr;
    if (!provider)
        return nullptr;
    uint8_t* info = new (std::nothrow) uint8_t[QV_CTRL_INFO_SIZE]();
    if (!info)
        return nullptr;
    uint32_t status =
        sendRecord(provider, QV_CTRL_CMD_TYPE, QV_GET_CTRL_INFO, libraryCtrlId(id), info, QV_CTRL_INFO_SIZE);
    CddpData* data = nullptr;
    if (status == 0 || (status == QV_STATE_INVALID_RECOVERABLE && maintenanceVerb())) {
        data = new (std::nothrow)
            CddpData(loadLe16(info), loadLe16(info + 2), loadLe16(info + 4), loadLe16(info + 6));
    } else if (status == QV_STATE_INVALID_RECOVERABLE) {
        // Known adapter in a recoverable state: no controller, no message.
    } else {
        printCtrlInfoFailure(status);
    }
    delete[] info;
    return data;
}
