// A test driver of the configuration layer, run as its own process against the
// simulated library: discovers the controllers as the command core does, then
// runs the steps named on its command line and prints one line per result.
// Options first: --ext-arrays, --ext-encl. Steps:
//   refresh C        refresh of controller C's RAID manager and what it found
//   cfg C            the configuration record through the list cache
//   encl C KEEPALL   the extracted enclosure list
//   spinup C ID...   spin-up of the given device ids through the list cache
//   addvd C LEVEL BLOCKS ID...  one new virtual drive through the direct builder
//   parts C TID      boot and user partition answers of a virtual drive
//   foreign C        foreign count, read and preview
//   import C INDEX   import of a foreign configuration
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/config/ElementIds.h"
#include "firmware/config/ExtEnclList.h"
#include "firmware/config/QmxData.h"
#include "firmware/records/HxConfigData.h"
#include "model/AddVdRequest.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "tests/firmware/config/TestDataObjects.h"
#include "tests/support/LibraryRun.h"
#include "transport/ControllerMgmt.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"
#include "transport/System.h"
#include "transport/abi/LibCmdRecord.h"

namespace {

// Both vectors are filled by discover(), one entry per controller found. The position in
// gControllers is the number C that the steps take; gIds keeps the ids until end() deletes them.
std::vector<Controller*> gControllers;
std::vector<ControllerId*> gIds;

// Base 0 lets strtoul take 0x10 as 16 and 010 as 8, and text without a number reads as 0, so it
// names the first controller. A position past the end gives null.
Controller* controllerAt(const char* text) {
    size_t index = strtoul(text, nullptr, 0);
    return index < gControllers.size() ? gControllers[index] : nullptr;
}

void discover() {
    ControllerMgmtRegistration::registerAll();
    ArrayList<ControllerId*>* ids = ControllerMgmt::getInstance()->discover();
    // A null id list leaves both vectors empty; the run goes on, and controllerAt() then gives
    // null for any number.
    for (uint16_t i = 0; ids && i < ids->getCount(); ++i) {
        ControllerId* id = ids->get(i);
        // The index goes into the id before the controller is created from it. It counts from
        // getIndexBase(), while the steps count from 0: with a base of 1, step argument 0 still
        // means the first controller, whose id carries 1.
        id->setIndex(static_cast<uint8_t>(Controller::getIndexBase() + i));
        gIds.push_back(id);
        gControllers.push_back(ControllerMgmt::getInstance()->createController(id));
    }
    // Frees only the list object. The ids it pointed to live on in gIds.
    delete ids;
}

// A null list counts as 0, so a loop bounded by count(list) never touches a null pointer.
template <class T> uint16_t count(ArrayList<T*>* list) {
    return list ? list->getCount() : 0;
}

// The status line is printed for any manager, but the model lines follow only after a refresh with
// status 0 that yields a model. With the configuration read failing with status 3, the output is
// just "refresh 3".
void refresh(const char* which) {
    Controller* controller = controllerAt(which);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager) {
        std::printf("refresh no manager\n");
        return;
    }
    int32_t status = manager->refresh();
    std::printf("refresh %d\n", status);
    RmCfg* cfg = nullptr;
    if (status != 0 || manager->getRmCfg(&cfg) != 0 || !cfg)
        return;
    std::printf("groups %u arrays %u vds %u spares %u\n", count(cfg->getDiskGroupList()),
                count(cfg->getArrayList()), count(cfg->getVdList()), count(cfg->getSpareList()));
    ArrayList<VirtualDisk*>* vds = cfg->getVdList();
    for (uint16_t i = 0; i < count(vds); ++i) {
        VirtualDisk* vd = vds->get(i);
        // The drive hands out a general element id; the target id exists only in VdId. If the cast
        // fails, 999 is printed in its place.
        VdId* id = dynamic_cast<VdId*>(vd->getId());
        char* name = nullptr;
        uint8_t level = 0, state = 0;
        uint64_t size = 0;
        // The getters' statuses are ignored, so a value that a getter leaves unset prints as its
        // initial 0. A null name prints as "?", while an empty one prints nothing after "name=".
        vd->getName(&name);
        vd->getPrl(&level);
        vd->getState(&state);
        vd->getVdSize(&size);
        ArrayList<Span*>* spans = nullptr;
        vd->getSpanList(&spans);
        std::printf("vd %u name=%s prl=%u state=%u spans=%u size=%llu\n", id ? id->getTargetId() : 999,
                    name ? name : "?", level, state, count(spans), static_cast<unsigned long long>(size));
    }
    ArrayList<Array*>* arrays = cfg->getArrayList();
    for (uint16_t i = 0; i < count(arrays); ++i) {
        ArrayList<PhysicalDevice*>* drives = nullptr;
        uint16_t ref = 0;
        // The array is printed by its own reference, not by its position in the list. The two can
        // differ: a previewed foreign array is alone in its list and yet has reference 2.
        arrays->get(i)->getArrayRef(&ref);
        arrays->get(i)->getPdList(&drives);
        std::printf("array %u drives %u\n", ref, count(drives));
    }
    ArrayList<Spare*>* spares = cfg->getSpareList();
    for (uint16_t i = 0; i < count(spares); ++i) {
        PhysicalDevice* drive = nullptr;
        uint16_t deviceId = 0;
        // A spare whose drive cannot be obtained is still printed, with device id 0, so the number
        // of lines matches the spare count.
        if (spares->get(i)->getPd(&drive) == 0 && drive)
            drive->getDeviceId(&deviceId);
        std::printf("spare %u\n", deviceId);
    }
}

// Goes to the list cache directly, without a RaidManager. Status 0 does not prove that the read
// worked: when the read fails with status 3, the expected line is "cfg 0 size 0 ... held 32
// lastRead 3", so the failure shows only in lastRead. Status -1 with nothing after it means there
// was no data object.
void cfg(const char* which) {
    Controller* controller = controllerAt(which);
    QmxData* data = controller ? QmxData::getInstance(controller) : nullptr;
    HX_CONFIG_DATA* config = nullptr;
    int32_t status = data ? data->getHxCfgData(&config, 1) : -1;
    std::printf("cfg %d", status);
    if (status == 0 && config)
        std::printf(" size %u arrays %u x %u lds %u spares %u held %u lastRead %d", config->size,
                    config->arrayCount, config->arraySize, config->logDrvCount, config->sparesCount,
                    data->getCfgDataSize(), data->getLastCfgReadStatus());
    std::printf("\n");
}

void encl(const char* which, const char* keepAll) {
    Controller* controller = controllerAt(which);
    ExtEnclList* list = ExtEnclList::create(controller);
    // The KEEPALL number is cut to 8 bits, so 256 arrives as 0.
    int32_t status = list ? list->extractEnclosureList(controller, static_cast<uint8_t>(atoi(keepAll))) : -1;
    std::printf("encl %d count %u\n", status, list ? list->getExtractedCount() : 0);
    // Records are fetched only after a successful extraction, though the count line above is
    // printed in any case. They are not freed one by one; the list itself is deleted below.
    for (uint8_t i = 0; list && status == 0 && i < list->getExtractedCount(); ++i) {
        ExtEnclRecord* record = nullptr;
        list->getExtractedRecord(i, &record);
        std::printf("encl id=%u slots=%u pd=%u kind=%u type=%u\n", record->deviceId, record->slotCount,
                    record->pdCount, record->enclType, record->attachCode);
    }
    delete list;
}

// An empty id list is passed on rather than refused here: the expected result is status 0 and
// count 0, with no command sent. spunUp starts at 0, which is what prints when no data object
// exists.
void spinup(const char* which, const std::vector<uint16_t>& ids) {
    Controller* controller = controllerAt(which);
    QmxData* data = controller ? QmxData::getInstance(controller) : nullptr;
    uint32_t spunUp = 0;
    int32_t status = data ? data->SpinUpPds(static_cast<uint32_t>(ids.size()), ids.data(), &spunUp) : -1;
    std::printf("spinup %d count %u\n", status, spunUp);
}

// Refreshes first, because the device ids from the command line are looked up in the manager's
// model, and addVd wants drives named by enclosure and slot.
void addvd(const char* which, const char* level, const char* blocks, const std::vector<uint16_t>& ids) {
    Controller* controller = controllerAt(which);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager || manager->refresh() != 0) {
        std::printf("addvd no manager\n");
        return;
    }
    ArrayList<EnclSlotId*> drives(8);
    // Owns the EnclSlotId objects. The request only points to them through drives, so they must
    // stay alive until addVd() has returned and are deleted at the end.
    std::vector<EnclSlotId*> made;
    for (uint16_t id : ids) {
        PhysicalDevice* drive = manager->getPd(id);
        // An unknown device id keeps these values and still goes into the request, so it is
        // addVd() that gets to judge it, not this driver.
        uint16_t encl = 0xFFFF;
        uint8_t slot = 0xFF;
        if (drive) {
            drive->getEnclDeviceId(&encl);
            drive->getSlotNumber(&slot);
        }
        made.push_back(new EnclSlotId(encl, slot));
        drives.add(made.back());
    }
    AddVdRequest request = {};
    request.raidLevel = static_cast<uint8_t>(atoi(level));
    // Stripe code 7 is 64 KiB, or 128 blocks of 512 bytes. A request for 1000000 blocks is
    // therefore cut to 7812 * 128 = 999936. The add test compares the whole record sent, this code
    // included.
    request.stripeSize = 7;
    request.readPolicy = 0;
    request.writePolicy = 0;
    request.ioPolicy = 1;
    request.size = strtoull(blocks, nullptr, 0);
    request.drives = &drives;
    int32_t status = manager->addVd(&request);
    // The result can be set even when the add is refused: a RAID 5 request with two drives prints
    // "addvd 30 target 2". The request starts zeroed, so an unset result is null and prints as -1.
    // The result belongs to this caller, which deletes it.
    std::printf("addvd %d target %d\n", status, request.result ? request.result->getTargetId() : -1);
    delete request.result;
    for (EnclSlotId* slot : made)
        delete slot;
}

// Refreshes the manager and searches the fresh model by target id. A failed refresh and an unknown
// target both give null, so parts() prints the same "parts no vd" for either. The drive returned
// stays part of the manager's model and is not freed here.
VirtualDisk* vdOf(RaidManager* manager, uint16_t targetId) {
    RmCfg* cfg = nullptr;
    if (manager->refresh() != 0 || manager->getRmCfg(&cfg) != 0 || !cfg)
        return nullptr;
    ArrayList<VirtualDisk*>* vds = cfg->getVdList();
    for (uint16_t i = 0; i < count(vds); ++i) {
        VdId* id = dynamic_cast<VdId*>(vds->get(i)->getId());
        if (id && id->getTargetId() == targetId)
            return vds->get(i);
    }
    return nullptr;
}

void parts(const char* which, const char* target) {
    Controller* controller = controllerAt(which);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    VirtualDisk* vd = manager ? vdOf(manager, static_cast<uint16_t>(atoi(target))) : nullptr;
    if (!vd) {
        std::printf("parts no vd\n");
        return;
    }
    // Each of the three answers scans the disk anew, so one parts step costs up to three times the
    // reads of a single scan. The partition test counts on this when it bounds the reads in the
    // journal.
    std::printf("parts boot %u user %u os %u\n", vd->hasBootPartition(), vd->hasUserPartition(),
                vd->hasOsOrFs());
}

// Prints a foreign model, with what as the prefix of each line so that the read and preview passes
// can be told apart. cfg must not be null; foreign() checks it before the call.
void printModel(const char* what, RmCfg* cfg) {
    std::printf("%s foreign %u vds %u arrays %u\n", what, cfg->isForeign(), count(cfg->getVdList()),
                count(cfg->getArrayList()));
    ArrayList<VirtualDisk*>* vds = cfg->getVdList();
    for (uint16_t i = 0; i < count(vds); ++i) {
        VdId* id = dynamic_cast<VdId*>(vds->get(i)->getId());
        uint8_t level = 0;
        vds->get(i)->getPrl(&level);
        std::printf("%s vd %u prl %u\n", what, id ? id->getTargetId() : 999, level);
    }
    ArrayList<Array*>* arrays = cfg->getArrayList();
    for (uint16_t i = 0; i < count(arrays); ++i) {
        uint16_t ref = 0;
        ArrayList<PhysicalDevice*>* drives = nullptr;
        arrays->get(i)->getArrayRef(&ref);
        arrays->get(i)->getPdList(&drives);
        std::printf("%s array %u drives %u\n", what, ref, count(drives));
    }
}

void foreign(const char* which) {
    Controller* controller = controllerAt(which);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager || manager->refresh() != 0) {
        std::printf("foreign no manager\n");
        return;
    }
    uint8_t status = 0;
    std::printf("foreign count %d status %u\n", manager->getFrnCfgCount(&status), status);
    // Pass 0 reads the foreign configuration with its own numbers, pass 1 asks for it as it would
    // look after import. On a controller that already has virtual drives 0 and 1, the same foreign
    // drive prints as vd 0 in the first pass and vd 2 in the second.
    for (uint8_t preview = 0; preview < 2; ++preview) {
        RmCfg* cfg = nullptr;
        // Index 255 stands for all foreign configurations.
        int32_t result = manager->getFrnRmCfg(&cfg, 255, preview);
        std::printf("%s %d\n", preview ? "preview" : "read", result);
        if (result == 0 && cfg)
            printModel(preview ? "preview" : "read", cfg);
        // Unlike the model from getRmCfg(), this one belongs to the caller. It is deleted in each
        // pass whatever the result; after a failure that set nothing it is null, and deleting null
        // does nothing.
        delete cfg;
    }
}

void import(const char* which, const char* index) {
    Controller* controller = controllerAt(which);
    RaidManager* manager = controller ? RaidManager::getInstance(controller) : nullptr;
    if (!manager || manager->refresh() != 0) {
        std::printf("import no manager\n");
        return;
    }
    // The model is not read again after the import. A later refresh or foreign step does its own
    // refresh and then shows the imported drives.
    std::printf("import %d\n", manager->importFrnCfg(static_cast<uint8_t>(atoi(index))));
}

// The command core's end of run: the HBA libraries, then the RAID library
// (whose exit writes the world back).
void end() {
    RaidManager::releaseAll();
    support::closeLibraries();
    for (Controller* controller : gControllers) {
        if (controller)
            controller->release();
    }
    // The ids go after the controllers that were created from them.
    for (ControllerId* id : gIds)
        delete id;
    ControllerMgmt::getInstance()->clearVendorDeviceIds();
}

// Sleep hook that returns at once, so waits made through it, as between retries, take no time in a
// test run.
uint32_t noSleep(uint32_t) {
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    DebugLogConfig::getInstance();
    SystemVmware::setSleepHook(&noSleep);
    int i = 1;
    // Options end at the first argument without "--"; one placed after a step is taken for a bad
    // step. An unknown option is skipped silently.
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (strcmp(argv[i], "--ext-arrays") == 0)
            configtest::adapterFlags().extendedArrays = 1;
        else if (strcmp(argv[i], "--ext-encl") == 0)
            configtest::adapterFlags().extendedEnclosures = 1;
    }
    // Runs even when no step is given. The tests use such an empty run to get the default world
    // written, which they then change.
    discover();
    for (; i < argc; ++i) {
        std::string step = argv[i];
        // Arguments left after the step's name. Each branch needs its minimum, so "addvd 0 1" with
        // only two left falls through to the bad step message.
        int left = argc - i - 1;
        if (step == "refresh" && left >= 1) {
            refresh(argv[++i]);
        } else if (step == "cfg" && left >= 1) {
            cfg(argv[++i]);
        } else if (step == "encl" && left >= 2) {
            encl(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (step == "spinup" && left >= 1) {
            const char* which = argv[++i];
            std::vector<uint16_t> ids;
            // Takes arguments as ids while the next one starts with a digit. Step names start with
            // a letter, so in "spinup 0 300 9 spinup 0" the ids are 300 and 9 and the second
            // spinup stays for the outer loop.
            while (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9')
                ids.push_back(static_cast<uint16_t>(strtoul(argv[++i], nullptr, 0)));
            spinup(which, ids);
        } else if (step == "addvd" && left >= 3) {
            const char* which = argv[i + 1];
            const char* level = argv[i + 2];
            const char* blocks = argv[i + 3];
            // Moves to the last fixed argument, so that the id loop, which looks one ahead, begins
            // with the first device id.
            i += 3;
            std::vector<uint16_t> ids;
            while (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9')
                ids.push_back(static_cast<uint16_t>(strtoul(argv[++i], nullptr, 0)));
            addvd(which, level, blocks, ids);
        } else if (step == "parts" && left >= 2) {
            parts(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (step == "foreign" && left >= 1) {
            foreign(argv[++i]);
        } else if (step == "import" && left >= 2) {
            import(argv[i + 1], argv[i + 2]);
            i += 2;
        } else {
            // The steps before the bad one have already run and printed their lines.
            std::fprintf(stderr, "bad step %s\n", step.c_str());
            return 2;
        }
    }
    end();
    return 0;
}
