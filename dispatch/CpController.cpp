/*
 * Runs one command on one controller. The factory picks a wrapper class by controller type, from
 * slots that registerCpControllers must have filled before. The wrapper then makes the RAID
 * pre-checks where they apply, obtains a processor from the registry and runs it. The pre-checks
 * also set the terms of a resource shared by all wrappers, so its texts follow the RAID controller
 * checked last. An unavailable controller gets a fixed failure reply instead.
 */
#include "dispatch/CpController.h"

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CommandProcessor.h"
#include "dispatch/CpRegistry.h"
#include "dispatch/JqCliRootCp.h"
#include "model/Adapter.h"
#include "model/RaidFactories.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/DpParams.h"

namespace {
const uint32_t kCtrlInfoOpcode = 0x01010000;
const uint32_t kCtrlInfoSize = 2384;

// The resource instance of the controller in progress, through which processors
// obtain their edition-dependent texts; unset until a RAID controller's pre-checks
// choose its terms.
Resource* gResource = nullptr;
} // namespace

Resource* getCommandResource() {
    return gResource;
}

// The wrapper owns its command and its processor, so neither may be shared with another wrapper.
CpController::~CpController() {
    delete command;
    delete processor;
}

int CpController::process() {
    int status = -1;
    if (controller) {
        ControllerId* id = controller->getControllerId();
        uint8_t type = id ? static_cast<uint8_t>(id->getType()) : 0;
        // HBA adapters skip the RAID pre-checks. A controller without an id counts as type 0 and
        // goes through them.
        if (type != kLibTypeIt && type != kLibTypeIr3) {
            status = runRaidPreChecks(command ? command->getControllerId() : kNoController);
            if (status != 0)
                return status;
        }
    }
    // Created at the first call and kept for later ones.
    if (!processor) {
        processor = CpRegistry::getInstance()->createProcessor(this, command);
        if (!processor) {
            CtMessage::print(1, "Un-supported command\n");
            return status;
        }
    }
    return processor->runCommand(this, command);
}

// The checks every command on a RAID controller needs before its processor runs.
int CpController::runRaidPreChecks(uint8_t number) {
    // Without the firmware data layer there is no RAID manager to refresh and no
    // adapter: only the controller-information command can run.
    const bool modelAvailable = isRaidFirmwareDataBuilt();
    // Stays null without the data layer; the return for that case comes before the manager is
    // used.
    RaidManager* manager = nullptr;
    if (modelAvailable) {
        manager = RaidManager::getInstance(controller);
        if (!manager) {
            CtMessage::print(0x30021, number);
            return -1;
        }
    }

    // The buffer must outlive the execute call, but its contents are dropped: only the status
    // counts, and any failure is returned as a busy controller.
    uint8_t* info = new uint8_t[kCtrlInfoSize]();
    if (!info)
        return kStatusControllerBusy;
    DcmdQmxDpParams params(kCtrlInfoOpcode, 0, 0, 0, info, kCtrlInfoSize);
    params.setFromFirmware(true); // the busy check asks the controller itself
    int32_t infoStatus = controller->execute(&params);
    delete[] info;
    if (infoStatus != 0)
        return kStatusControllerBusy;
    if (!modelAvailable)
        return 0;

    int32_t status = manager->refresh();
    if (status != 0) {
        // -1 and busy have their replies from the controller loop; any other
        // status is the firmware's, and the controller still answers with one
        // reply that says why.
        if (gNewSyntaxMode && status != -1 && status != kStatusControllerBusy) {
            JqCliRootCp root;
            root.replyFailure(this, status);
        }
        return status;
    }
    // Fetched only after the refresh, which can replace the adapter and leave an earlier pointer
    // stale.
    Adapter* adapter = nullptr;
    status = manager->getAdapter(&adapter);
    if (status != 0 || !adapter) {
        CtMessage::print(0x30023, number);
        return status;
    }

    gResource = Resource::getInstance();
    uint32_t oem = 0;
    adapter->getOem(&oem);
    gResource->setTerms(oem);
    if (oem == 3)
        gOemWording = 1;

    uint8_t needed = 0;
    uint16_t controllerLevel = 0, toolLevel = 0;
    // A failed call ends the checks here before the needed flag is read.
    status = static_cast<int32_t>(adapter->doesAppNeedToBeUpdated(&needed, &controllerLevel, &toolLevel));
    if (status != 0)
        return status;
    if (needed) {
        CtMessage::print(0x36019, number, controllerLevel, toolLevel);
        return -1;
    }
    needed = 0;
    status = static_cast<int32_t>(adapter->doesFwNeedToBeUpdated(&needed, &controllerLevel, &toolLevel));
    // Unlike in the check above, the flag is read before the status, so a needed update is
    // reported even when the call also returned an error. Otherwise that status is the answer, and
    // 0 lets the processor run.
    if (needed) {
        CtMessage::print(0x36018, number, controllerLevel, toolLevel);
        return -1;
    }
    return status;
}

// The reply needs a root processor that has begun the command on this wrapper. The returned status
// is fixed, whatever handleOuput answers.
int UnavailableCpController::process() {
    JqCliRootCp root;
    root.beginCommand(this);
    root.handleOuput(kStatusCommandFailed, kUnavailableControllerText);
    return kStatusCommandFailed;
}

CpController* VekSasHwrCpController::create(Controller* ctrl, ParsedObject* cmd) {
    return new VekSasHwrCpController(ctrl, cmd);
}

CpController* ITCpController::createInstance(Controller* ctrl, ParsedObject* cmd) {
    return new ITCpController(ctrl, cmd);
}

CpControllerFactory::CpControllerFactory() {}

CpControllerFactory* CpControllerFactory::getInstance() {
    static CpControllerFactory instance;
    return &instance;
}

// An index beyond the slots is ignored, and a second creator for a slot replaces the first.
void CpControllerFactory::registerCreator(uint16_t index, const CpControllerCreator& creator) {
    if (index < kSlots)
        creators[index] = creator;
}

// Answers null for a missing controller, a type beyond the slots or a slot without a creator. The
// range test must come before the array access; an unfilled slot is recognised by comparing it
// with a default creator.
CpController* CpControllerFactory::create(Controller* ctrl, ParsedObject* cmd) {
    if (!ctrl)
        return nullptr;
    uint8_t type = ctrl->getControllerType();
    if (type >= kSlots || creators[type] == CpControllerCreator())
        return nullptr;
    return creators[type](ctrl, cmd);
}

// Only the first call registers anything; later ones return at once. It fills slots 7 and 15, the
// controller types that create looks up.
void registerCpControllers() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    CpControllerFactory* factory = CpControllerFactory::getInstance();
    factory->registerCreator(7, makeFunctor((CpControllerCreator*)0, &VekSasHwrCpController::create));
    factory->registerCreator(15, makeFunctor((CpControllerCreator*)0, &ITCpController::createInstance));
}
