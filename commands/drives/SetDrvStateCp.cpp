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
const uint16_t kStateGood = 0;
const uint16_t kStateOffline = 16;
const uint16_t kStateOnline = 24;
const uint16_t kStateJbod = 64;
const uint16_t kStateEpd = 65; // make the drive an EPD instead of a JBOD
const uint16_t kNoStateChange = 0xFFFF;
const uint32_t kTaskMgmtOpcode = 0x0200E100;
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
} // namespace

SetDrvStateCp::SetDrvStateCp() : adapter(nullptr), autoConfig(0) {
    refusedStatus = -1;
    byteStatus = false;
}

bool SetDrvStateCp::checkController(CommandContext& context, int* status) {
    DebugScope scope("SetDrvStateCp::checkController");
    adapter = context.adapterOrReply(*this, "Memory Allocation Failed", status);
    if (!adapter)
        return false;
    autoConfig = 0;
    if (adapter->getAutoPDCache(&autoConfig) != 0)
        autoConfig = 0;
    return true;
}

bool SetDrvStateCp::beforeDrives(CommandContext& context, int* status) {
    DebugScope scope("SetDrvStateCp::beforeDrives");
    if (context.options.count(TOKEN_BOOTDRIVE) && context.options.count(TOKEN_ON) && drives->getCount() > 1) {
        *status = handleOuput(-1, "Only one drive can be set as Boot Drive.");
        return false;
    }
    return true;
}

DriveLoopCp::DriveStep SetDrvStateCp::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("SetDrvStateCp::workOnDrive");
    PhysicalDevice* pd = drive.pd;
    Change change;
    change.state = 0;
    change.epd = 0;
    pd->getFwState(&change.state);
    pd->isPdEpd(&change.epd);
    debugLog(4, "SetDrvStateCp::process drive %s state=%d epd=%d", drive.name, change.state, change.epd);
    change.valid = 1;
    change.requested = kNoStateChange;
    change.result = 0;
    change.action = kSetState;
    change.refusal = nullptr;
    chooseChange(context, pd, change);
    if (change.refusal)
        return refuse(drive, change.refusal);
    if (change.valid != 1)
        return refuse(drive, "Operation not allowed.");
    if (change.requested != kNoStateChange && change.state == change.requested)
        return refuse(drive, "Already in requested state.");
    VirtualDisk* owner = nullptr;
    if (change.epd)
        pd->getOwnerVd(&owner);
    return applyChange(context, drive, change, owner);
}

void SetDrvStateCp::chooseChange(CommandContext& context, PhysicalDevice* pd, Change& change) {
    DebugScope scope("SetDrvStateCp::chooseChange");
    Resource* resource = Resource::getInstance();
    const bool force = context.options.count(TOKEN_FORCE) > 0;
    if (context.options.count(TOKEN_ONLINE)) {
        pd->isPdValidToMakeOnLine(&change.valid);
        change.requested = kStateOnline;
        *operationName = "Set Drive Online";
    } else if (context.options.count(TOKEN_OFFLINE)) {
        pd->isPdValidToMakeOffLine(&change.valid);
        change.requested = kStateOffline;
        *operationName = "Set Drive Offline";
    } else if (context.options.count(TOKEN_JBOD) && !context.options.count(TOKEN_DELETE)) {
        pd->isMakesystemAllowed(&change.valid);
        change.requested = kStateJbod;
        if (change.valid != 1 && (autoConfig == 5 || autoConfig == 6) && change.state == kStateGood) {
            change.valid = 1;
            change.requested = kStateEpd;
        }
        *operationName = "Set Drive JBOD";
    } else if (context.options.count(TOKEN_GOOD)) {
        pd->isPdValidToMakeUnConigured(&change.valid);
        change.requested = kStateGood;
        *operationName = "Set Drive Good";
        if (change.state == kStateJbod && !force) {
            snprintf(message, sizeof(message), "%s", resource->getString(pd->scanPdPartitions() ? 63 : 64));
            change.refusal = message;
        }
    } else if (context.options.count(TOKEN_BOOTDRIVE)) {
        change.action = kBootDrive;
        *operationName = context.options.count(TOKEN_ON) ? "Set Drive Boot Drive" : "Unset Drive Boot Drive";
        if (change.state != kStateJbod && !change.epd) {
            snprintf(message, sizeof(message), "%s", resource->getString(65));
            change.refusal = message;
        }
    } else if (context.options.count(TOKEN_TASKMGMT)) {
        change.action = kTaskMgmt;
        *operationName = "Drive Task MGMT";
        uint8_t type = context.options.count(TOKEN_STOP) ? 1 : (context.options.count(TOKEN_RESET) ? 2 : 3);
        uint16_t deviceId = 0;
        pd->getDeviceId(&deviceId);
        DcmdQmxDpPrvParams params(kTaskMgmtOpcode, static_cast<uint32_t>(deviceId) | (uint32_t(type) << 24),
                                  0, 0, nullptr, 0);
        Controller* fw = context.wrapper ? context.wrapper->getController() : nullptr;
        change.result = fw ? static_cast<uint32_t>(fw->execute(&params)) : kRuleFailure;
    } else if (context.options.count(TOKEN_MISSING)) {
        change.action = kMissing;
        pd->isPdValidToMarkMising(&change.valid);
    } else if (context.options.count(TOKEN_SECURITY)) {
        change.action = kSecurity;
        if (!change.epd)
            pd->isenableSecurityOnJBODAllowed(&change.valid);
    } else if (context.options.count(TOKEN_DELETE)) {
        change.action = kDeleteJbod;
        *operationName = "Delete JBOD Drive";
        change.valid = (change.epd || change.state == kStateJbod) ? 1 : 0;
    }
}

DriveLoopCp::DriveStep SetDrvStateCp::applyChange(CommandContext& context, Drive& drive, Change& change,
                                                  VirtualDisk* owner) {
    DebugScope scope("SetDrvStateCp::applyChange");
    PhysicalDevice* pd = drive.pd;
    const bool force = context.options.count(TOKEN_FORCE) > 0;
    uint32_t result = change.result;
    switch (change.action) {
    case kMissing:
        *operationName = "Set Drive Missing";
        result = pd->markMissing();
        break;
    case kBootDrive:
        result = adapter->beginBIOSDataUpdate();
        if (result == 0) {
            if (!context.options.count(TOKEN_ON))
                result = adapter->unsetBootVd();
            else if (change.epd)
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
        if (!change.epd)
            result = pd->setJBODSecure();
        else
            result = owner ? owner->makeSecure() : kRuleFailure;
        break;
    case kDeleteJbod:
        if (change.epd) {
            if (!force && owner && owner->hasOsOrFs())
                return refuse(drive, "JBOD has OS/FS, use force.");
            VdId* id = owner ? static_cast<VdId*>(owner->getId()) : nullptr;
            result = id ? static_cast<uint32_t>(context.manager->deleteVd(id, 0, 0, 0)) : kRuleFailure;
        } else {
            if (!force && pd->scanPdPartitions())
                return refuse(drive, Resource::getInstance()->getString(63));
            result = pd->setState(static_cast<uint8_t>(kStateGood));
        }
        break;
    case kSetState:
        if (change.requested == kStateEpd)
            result = pd->makeDriveAsEPD();
        else
            result = pd->setState(static_cast<uint8_t>(change.requested));
        break;
    }
    return finishDrive(drive, result);
}
