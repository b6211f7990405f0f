// Drive operation start: every drive of the selection is checked against the
// firmware's rules and started in its own row; copyback takes one drive only.
#include "commands/drives/StartDrvOps.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxPdProgress.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
const uint8_t kEraseRunning = 0x10;
const uint8_t kSanitizeRunning = 0x40;
const uint8_t kNoType = 0xFF;

// An eight-digit binary pattern, most significant first; false when longer.
bool parsePattern(KeyValueView& options, uint16_t key, uint8_t* pattern) {
    if (!options.count(key))
        return true;
    KeyValue* option = options.get(key, 0);
    std::string text = option ? option->getValue() : std::string();
    if (text.size() > 8)
        return false;
    for (char c : text)
        *pattern = static_cast<uint8_t>(2 * *pattern + (c - '0'));
    return true;
}

uint8_t eraseType(KeyValueView& options, PhysicalDevice* pd) {
    if (options.count(TOKEN_SIMPLE))
        return 0;
    if (options.count(TOKEN_NORMAL))
        return 1;
    if (options.count(TOKEN_THOROUGH))
        return 2;
    if (options.count(TOKEN_STANDARD))
        return 0x80;
    if (options.count(TOKEN_THREE_PASS))
        return 0x81;
    if (options.count(TOKEN_CRYPTO)) {
        uint8_t media = 0;
        pd->getPhyDeviceType(&media);
        return media == 1 ? 0x82 : 3;
    }
    return kNoType;
}
} // namespace

bool StartDrvOps::checkController(CommandContext& context, int* status) {
    DebugScope scope("StartDrvOps::checkController");
    adapter = nullptr;
    context.getAdapter(&adapter);
    if (context.options.count(TOKEN_SANITIZE)) {
        uint32_t supported = 0;
        if (!adapter || adapter->isSanitizeSupported(&supported) != 0)
            supported = 0;
        if (!supported) {
            handleOuput(-1, "Sanitize is not supported on this controller.");
            *status = -1;
            return false;
        }
    }
    return true;
}

bool StartDrvOps::beforeDrives(CommandContext&, int*) {
    DebugScope scope("StartDrvOps::beforeDrives");
    debugLog(4, "StartDrvOps::process total drives requested=%d", drives->getCount());
    return true;
}

DriveLoopCp::DriveStep StartDrvOps::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("StartDrvOps::workOnDrive");
    PhysicalDevice* pd = drive.pd;
    epd = 0;
    owner = nullptr;
    pd->isPdEpd(&epd);
    if (epd)
        pd->getOwnerVd(&owner);
    debugLog(4, "StartDrvOps::process processing the drive=%s", drive.name);
    uint8_t valid = 1;
    uint32_t status = 0;
    if (!checkOperation(context, pd, &valid, &status))
        return endCommand("Un-supported command");
    debugLog(4, "StartDrvOps::process operation=%s isopValid=%d", operationName->c_str(), valid);
    if (valid == 0)
        return refuse(drive, "Operation not allowed.");

    const bool force = context.options.count(TOKEN_FORCE) > 0;
    if (context.options.count(TOKEN_REBUILD)) {
        status = pd->startRebuild();
    } else if (context.options.count(TOKEN_INITIALIZATION)) {
        if (!epd)
            status = pd->startClear();
        else if (owner && owner->hasOsOrFs() && !force)
            return refuse(drive, "JBOD has OS/FS, use force.");
        else
            status = owner ? owner->startFullInit() : kRuleFailure;
    } else if (context.options.count(TOKEN_LOCATE)) {
        status = pd->startLocate(0);
    } else if (context.options.count(TOKEN_COPYBACK)) {
        return startCopyBack(context, drive);
    } else if (context.options.count(TOKEN_SECUREERASE)) {
        return startSecureErase(drive, force);
    } else if (context.options.count(TOKEN_SANITIZE)) {
        return startSanitize(context, drive);
    } else if (context.options.count(TOKEN_ERASE)) {
        return startErase(context, drive);
    }
    return finishDrive(drive, status);
}

bool StartDrvOps::checkOperation(CommandContext& context, PhysicalDevice* pd, uint8_t* valid,
                                 uint32_t* status) {
    DebugScope scope("StartDrvOps::checkOperation");
    if (context.options.count(TOKEN_REBUILD)) {
        *operationName = "Start Drive Rebuild";
        pd->isPdValidToStartRebuild(valid);
    } else if (context.options.count(TOKEN_INITIALIZATION)) {
        *operationName = "Start Drive Initialization";
        if (epd && owner)
            owner->isVdValidToStartInit(valid);
        else if (!epd)
            pd->isPdValidToClear(valid);
    } else if (context.options.count(TOKEN_LOCATE)) {
        *operationName = "Start Drive Locate";
        pd->isPdValidToLocate(valid);
    } else if (context.options.count(TOKEN_COPYBACK)) {
        *operationName = "Start Drive Copyback";
        pd->isCopyBackAllowedToStart(valid);
    } else if (context.options.count(TOKEN_SECUREERASE)) {
        *operationName = "Drive Secure Erase";
    } else if (context.options.count(TOKEN_ERASE)) {
        *operationName = "Drive Erase";
    } else if (context.options.count(TOKEN_SANITIZE)) {
        *operationName = "Drive Sanitize";
    } else if (context.options.count(TOKEN_SPINDOWN)) {
        *operationName = "Spin Down Drive";
        *status = pd->prepareForRemoval();
    } else if (context.options.count(TOKEN_SPINUP)) {
        *operationName = "Spin Up Drive";
        *status = pd->undoPrepareForRemoval();
    } else {
        return false;
    }
    return true;
}

DriveLoopCp::DriveStep StartDrvOps::startCopyBack(CommandContext& context, Drive& drive) {
    DebugScope scope("StartDrvOps::startCopyBack");
    if (drives->getCount() > 1)
        return endCommand("Invalid Drive Count");
    KeyValue* enclOption = context.options.get(legacy::TOKEN_ENCDEVID, 0);
    KeyValue* slotOption = context.options.get(legacy::TOKEN_PD, 0);
    uint16_t targetEncl = static_cast<uint16_t>(enclOption ? atoi(enclOption->getValueCStr()) : 0xFFFF);
    uint8_t targetSlot = static_cast<uint8_t>(slotOption ? atoi(slotOption->getValueCStr()) : 0);
    debugLog(4, "StartDrvOps::process copyback with encl=%d slot=%d", targetEncl, targetSlot);
    const uint16_t given = targetEncl;
    const uint8_t ctrl = getCtrlIndex();
    char text[256];
    if (validateEnclId(context.wrapper, &targetEncl) != 0) {
        snprintf(text, sizeof(text), "Enclosure /c%d/e%d not found", ctrl, given);
        refuse(drive, text);
        return kLastDrive;
    }
    EnclSlotId address(targetEncl, targetSlot);
    PhysicalDevice* target = context.manager->getPd(&address);
    if (!target) {
        if (targetEncl == 0xFFFF)
            snprintf(text, sizeof(text), "Drive /c%d/s%d not found!", ctrl, targetSlot);
        else
            snprintf(text, sizeof(text), "Drive /c%d/e%d/s%d not found", ctrl, targetEncl, targetSlot);
        refuse(drive, text);
        return kLastDrive;
    }
    return finishDrive(drive, drive.pd->startCopyBack(target));
}

DriveLoopCp::DriveStep StartDrvOps::startSecureErase(Drive& drive, bool force) {
    DebugScope scope("StartDrvOps::startSecureErase");
    PhysicalDevice* pd = drive.pd;
    uint8_t reprovision = 0;
    pd->isReprovisionAllowed(&reprovision);
    debugLog(4, "StartDrvOps::process reprovisionAllowed=%d", reprovision);
    if (reprovision && !force)
        return refuse(drive, "Causes data loss. Use force to confirm.");
    if (reprovision)
        return finishDrive(drive, pd->pdReprovision());
    uint8_t secured = 0, foreignKey = 0, locked = 0;
    if (adapter)
        adapter->isSecurityEnabled(&secured);
    pd->isLockedByForeignKey(&foreignKey);
    pd->isLocked(&locked);
    if (!(secured && foreignKey && locked))
        return refuse(drive, "Secure erase is not allowed on this drive.");
    if (!force)
        return refuse(drive, "Causes data loss. Use force to confirm.");
    return finishDrive(drive, pd->RecoverLocked());
}

DriveLoopCp::DriveStep StartDrvOps::startSanitize(CommandContext& context, Drive& drive) {
    DebugScope scope("StartDrvOps::startSanitize");
    *operationName = "Start Drive Sanitize";
    uint8_t ause = context.options.count(TOKEN_AUSE) ? 1 : 0;
    HX_PD_PROGRESS progress;
    memset(&progress, 0, sizeof(progress));
    drive.pd->getProgress(&progress);
    if (progress.active & kSanitizeRunning)
        return refuse(drive, "Drive Sanitize is in progress.");
    uint8_t type = kNoType;
    if (context.options.count(TOKEN_OVERWRITE))
        type = 0x42;
    else if (context.options.count(TOKEN_CRYPTOERASE))
        type = 0x41;
    else if (context.options.count(TOKEN_BLOCKERASE))
        type = 0x44;
    return finishDrive(drive, drive.pd->startSanitize(type, &ause));
}

DriveLoopCp::DriveStep StartDrvOps::startErase(CommandContext& context, Drive& drive) {
    DebugScope scope("StartDrvOps::startErase");
    PhysicalDevice* pd = drive.pd;
    *operationName = "Start Drive Erase";
    HX_PD_PROGRESS progress;
    memset(&progress, 0, sizeof(progress));
    pd->getProgress(&progress);
    if (progress.active & kEraseRunning)
        return refuse(drive, "Drive erase is in progress.");
    uint32_t allowed =
        epd ? (owner ? owner->isStartSecureEraseAllowed() : 0) : pd->isStartSecureEraseAllowed();
    if (allowed != 1)
        return refuse(drive, "Start Drive erase is not allowed.");
    uint8_t type = eraseType(context.options, pd);
    debugLog(4, "StartDrvOps::process eraseType=%d", type);
    if (type == kNoType)
        return refuse(drive, "Invalid erase option.");
    uint8_t patternA = 0, patternB = 0;
    if (!parsePattern(context.options, TOKEN_ERASEPATTERN_A, &patternA) ||
        !parsePattern(context.options, TOKEN_ERASEPATTERN_B, &patternB))
        return refuse(drive, "Erase pattern exceeds 8 bits.");
    debugLog(4, "StartDrvOps::process erasePatternA=%x erasePatternB=%x", patternA, patternB);
    if (epd)
        return finishDrive(drive,
                           owner ? owner->startSecureErase(type, 0, patternA, patternB) : kRuleFailure);
    return finishDrive(drive, pd->startSecureErase(type, patternA, patternB));
}
