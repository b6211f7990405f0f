// The drive state commands: each drive is checked against the firmware's rules,
// changed through the drive or the adapter, and reported in its own row.
#include "commands/drives/SetDrvStateCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DpParams.h"

namespace {
const uint16_t kNoEnclosure = 0xFFFF;
const uint16_t kStateGood = 0;
const uint16_t kStateOffline = 16;
const uint16_t kStateOnline = 24;
const uint16_t kStateJbod = 64;
const uint16_t kStateEpd = 65; // make the drive an EPD instead of a JBOD
const uint16_t kNoStateChange = 0xFFFF;
const uint32_t kTaskMgmtOpcode = 0x0200E100;
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);

enum Action { kSetState, kBootDrive, kTaskMgmt, kMissing, kSecurity, kDeleteJbod };
} // namespace

CommandProcessor* SetDrvStateCp::createInstance(uint16_t controllerType) {
    DebugScope scope("SetDrvStateCp::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new SetDrvStateCp();
}

ArrayList<unsigned short>* SetDrvStateCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_SET_DRV_STATE);
    return ids;
}

int SetDrvStateCp::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("SetDrvStateCp::process");
    CmdObject* command = static_cast<CmdObject*>(parsed);
    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    gRaidManager = manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    uint8_t autoConfig = 0;
    if (adapter->getAutoPDCache(&autoConfig) != 0)
        autoConfig = 0;

    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    int expanded = extractDriveList(controller, command, drives, nullptr);
    if (expanded != 0) {
        delete drives;
        return scope.exit(expanded);
    }
    int overall = detailedStatus->Size() > 0 ? -1 : 0;

    KeyValueView options(command ? command->getKeyValueList() : nullptr);
    const bool force = options.count(TOKEN_FORCE) > 0;
    const bool bootOn = options.count(TOKEN_ON) > 0;
    if (options.count(TOKEN_BOOTDRIVE) && bootOn && drives->getCount() > 1) {
        delete drives;
        return scope.exit(handleOuput(-1, "Only one drive can be set as Boot Drive."));
    }
    Controller* fw = controller ? controller->getController() : nullptr;
    const uint8_t ctrl = getCtrlIndex();
    Resource* resource = Resource::getInstance();

    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = kNoEnclosure;
        uint8_t slot = 0;
        uint16_t state = 0;
        uint32_t epd = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        pd->getFwState(&state);
        pd->isPdEpd(&epd);
        char name[64];
        if (encl != kNoEnclosure)
            snprintf(name, sizeof(name), "/c%d/e%d/s%d", ctrl, encl, slot);
        else
            snprintf(name, sizeof(name), "/c%d/s%d", ctrl, slot);
        debugLog(4, "SetDrvStateCp::process drive %s state=%d epd=%d", name, state, epd);

        uint8_t valid = 1;
        uint16_t requested = kNoStateChange;
        uint32_t result = 0;
        Action action = kSetState;
        bool refused = false;
        if (options.count(TOKEN_ONLINE)) {
            pd->isPdValidToMakeOnLine(&valid);
            requested = kStateOnline;
            *operationName = "Set Drive Online";
        } else if (options.count(TOKEN_OFFLINE)) {
            pd->isPdValidToMakeOffLine(&valid);
            requested = kStateOffline;
            *operationName = "Set Drive Offline";
        } else if (options.count(TOKEN_JBOD) && !options.count(TOKEN_DELETE)) {
            pd->isMakesystemAllowed(&valid);
            requested = kStateJbod;
            if (valid != 1 && (autoConfig == 5 || autoConfig == 6) && state == kStateGood) {
                valid = 1;
                requested = kStateEpd;
            }
            *operationName = "Set Drive JBOD";
        } else if (options.count(TOKEN_GOOD)) {
            pd->isPdValidToMakeUnConigured(&valid);
            requested = kStateGood;
            *operationName = "Set Drive Good";
            if (state == kStateJbod && !force) {
                snprintf(message, sizeof(message), "%s",
                         resource->getString(pd->scanPdPartitions() ? 63 : 64));
                refused = true;
            }
        } else if (options.count(TOKEN_BOOTDRIVE)) {
            action = kBootDrive;
            *operationName = bootOn ? "Set Drive Boot Drive" : "Unset Drive Boot Drive";
            if (state != kStateJbod && !epd) {
                snprintf(message, sizeof(message), "%s", resource->getString(65));
                refused = true;
            }
        } else if (options.count(TOKEN_TASKMGMT)) {
            action = kTaskMgmt;
            *operationName = "Drive Task MGMT";
            uint8_t type = options.count(TOKEN_STOP) ? 1 : (options.count(TOKEN_RESET) ? 2 : 3);
            uint16_t deviceId = 0;
            pd->getDeviceId(&deviceId);
            DcmdQmxDpPrvParams params(
                kTaskMgmtOpcode, static_cast<uint32_t>(deviceId) | (uint32_t(type) << 24), 0, 0, nullptr, 0);
            result = fw ? static_cast<uint32_t>(fw->execute(&params)) : kRuleFailure;
        } else if (options.count(TOKEN_MISSING)) {
            action = kMissing;
            pd->isPdValidToMarkMising(&valid);
        } else if (options.count(TOKEN_SECURITY)) {
            action = kSecurity;
            if (!epd)
                pd->isenableSecurityOnJBODAllowed(&valid);
        } else if (options.count(TOKEN_DELETE)) {
            action = kDeleteJbod;
            *operationName = "Delete JBOD Drive";
            valid = (epd || state == kStateJbod) ? 1 : 0;
        }
        if (refused) {
            crtDtldStatusForPdOp(name, message, kRuleFailure);
            overall = -1;
            continue;
        }
        if (valid != 1) {
            crtDtldStatusForPdOp(name, "Operation not allowed.", kRuleFailure);
            overall = -1;
            continue;
        }
        if (requested != kNoStateChange && state == requested) {
            crtDtldStatusForPdOp(name, "Already in requested state.", kRuleFailure);
            overall = -1;
            continue;
        }
        VirtualDisk* owner = nullptr;
        if (epd)
            pd->getOwnerVd(&owner);
        switch (action) {
        case kMissing:
            *operationName = "Set Drive Missing";
            result = pd->markMissing();
            break;
        case kBootDrive:
            result = adapter->beginBIOSDataUpdate();
            if (result == 0) {
                if (!bootOn)
                    result = adapter->unsetBootVd();
                else if (epd)
                    result = owner ? adapter->setBootVd(owner) : kRuleFailure;
                else
                    result = adapter->setBootVd(pd);
            }
            if (result == 0)
                result = adapter->endBIOSDataUpdate();
            break;
        case kTaskMgmt:
            break;
        case kSecurity:
            *operationName = "Set JBOD Security On";
            if (!epd)
                result = pd->setJBODSecure();
            else
                result = owner ? owner->makeSecure() : kRuleFailure;
            break;
        case kDeleteJbod:
            if (epd) {
                if (!force && owner && owner->hasOsOrFs()) {
                    crtDtldStatusForPdOp(name, "JBOD has OS/FS, use force.", kRuleFailure);
                    overall = -1;
                    continue;
                }
                VdId* id = owner ? static_cast<VdId*>(owner->getId()) : nullptr;
                result = id ? static_cast<uint32_t>(manager->deleteVd(id, 0, 0, 0)) : kRuleFailure;
            } else {
                if (!force && pd->scanPdPartitions()) {
                    crtDtldStatusForPdOp(name, resource->getString(63), kRuleFailure);
                    overall = -1;
                    continue;
                }
                result = pd->setState(static_cast<uint8_t>(kStateGood));
            }
            break;
        case kSetState:
            if (requested == kStateEpd)
                result = pd->makeDriveAsEPD();
            else
                result = pd->setState(static_cast<uint8_t>(requested));
            break;
        }
        if (result == 0) {
            crtDtldStatusForPdOp(name, "-", 0);
        } else {
            overall = static_cast<int>(result);
            getFWErrorMsg(result, message);
            crtDtldStatusForPdOp(name, message, result);
        }
    }
    delete drives;
    return scope.exit(handleOuput(overall, ""));
}
