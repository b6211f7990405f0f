// Drive operation stop: each drive of the selection is checked and stopped in
// its own row; initialization and erase stop only what runs.
#include "commands/drives/StopDrvOps.h"

#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxPdProgress.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
const uint8_t kClearRunning = 0x04;
const uint8_t kEraseRunning = 0x10;
} // namespace

DriveLoopCp::DriveStep StopDrvOps::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("StopDrvOps::workOnDrive");
    PhysicalDevice* pd = drive.pd;
    uint32_t epd = 0;
    VirtualDisk* owner = nullptr;
    pd->isPdEpd(&epd);
    if (epd)
        pd->getOwnerVd(&owner);
    debugLog(4, "StopDrvOps::process processing drv=%s", drive.name);
    uint8_t valid = 1;
    if (context.options.count(TOKEN_REBUILD)) {
        *operationName = "Stop Drive Rebuild";
        pd->isPdValidToStopRebuild(&valid);
    } else if (context.options.count(TOKEN_INITIALIZATION)) {
        *operationName = "Stop Drive Initialization";
    } else if (context.options.count(TOKEN_LOCATE)) {
        *operationName = "Stop Drive Locate";
        pd->isPdValidToLocate(&valid);
    } else if (context.options.count(TOKEN_COPYBACK)) {
        *operationName = "Stop Drive Copyback";
        pd->isCopyBackAllowedToStop(&valid);
    } else if (context.options.count(TOKEN_ERASE)) {
        *operationName = "Stop Drive Erase";
    } else {
        return endCommand("Un-supported command");
    }
    debugLog(4, "StopDrvOps::process OprStr=%s isOpValid=%d", operationName->c_str(), valid);
    if (valid == 0)
        return refuse(drive, "Operation not allowed.");

    uint32_t status = 0;
    const char* refusal = nullptr;
    if (context.options.count(TOKEN_REBUILD))
        status = pd->abortRebuild();
    else if (context.options.count(TOKEN_INITIALIZATION))
        refusal = stopInit(pd, epd, owner, &status);
    else if (context.options.count(TOKEN_LOCATE))
        status = pd->stopLocate();
    else if (context.options.count(TOKEN_COPYBACK))
        status = pd->abortCopyBack();
    else
        refusal = stopErase(pd, epd, owner, &status);
    if (refusal)
        return refuse(drive, refusal);
    debugLog(4, "StopDrvOps::process cmd_status=%d", status);
    return finishDrive(drive, status);
}

const char* StopDrvOps::stopInit(PhysicalDevice* pd, uint32_t epd, VirtualDisk* owner, uint32_t* status) {
    DebugScope scope("StopDrvOps::stopInit");
    bool running = false;
    if (!epd) {
        HX_PD_PROGRESS progress;
        memset(&progress, 0, sizeof(progress));
        pd->getProgress(&progress);
        running = (progress.active & kClearRunning) != 0;
    } else {
        uint8_t fgi = 0;
        if (owner)
            owner->isFGIInProgress(&fgi);
        running = fgi == 1;
    }
    if (!running)
        return "Drive initialization is not in progress.";
    *status = epd ? owner->stopInit() : pd->abortClear();
    return nullptr;
}

const char* StopDrvOps::stopErase(PhysicalDevice* pd, uint32_t epd, VirtualDisk* owner, uint32_t* status) {
    DebugScope scope("StopDrvOps::stopErase");
    if (!epd) {
        HX_PD_PROGRESS progress;
        memset(&progress, 0, sizeof(progress));
        pd->getProgress(&progress);
        if (!(progress.active & kEraseRunning))
            return "Drive erase is not in progress.";
        if (pd->isStopSecureEraseAllowed() != 1)
            return "Stop Drive erase is not allowed.";
        *status = pd->stopSecureErase();
        return nullptr;
    }
    uint8_t erasing = 0;
    if (owner)
        owner->isERASEInProgress(&erasing);
    if (erasing != 1)
        return "Drive erase is not in progress.";
    *status = owner->stopSecureErase();
    return nullptr;
}
