// Drive operation stop: each drive of the selection is checked and stopped in
// its own row; initialization and erase stop only what runs.
#include "commands/drives/StopDrvOps.h"

#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/drives/DriveNames.h"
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
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
const uint8_t kClearRunning = 0x04;
const uint8_t kEraseRunning = 0x10;
} // namespace

CommandProcessor* StopDrvOps::createInstance(uint16_t controllerType) {
    DebugScope scope("StopDrvOps::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new StopDrvOps();
}

ArrayList<unsigned short>* StopDrvOps::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_STOP_DRV_OPERATION);
    return ids;
}

int StopDrvOps::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("StopDrvOps::process");
    CmdObject* command = static_cast<CmdObject*>(parsed);
    uint8_t overall = 0;
    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    gRaidManager = manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    int expanded = extractDriveList(controller, command, drives, nullptr);
    if (expanded != 0) {
        delete drives;
        return scope.exit(expanded);
    }
    if (detailedStatus->Size() > 0)
        overall = 0xFF;
    KeyValueView options(command ? command->getKeyValueList() : nullptr);
    const uint8_t ctrl = getCtrlIndex();
    char text[256];
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = 0xFFFF;
        uint8_t slot = 0;
        uint32_t epd = 0;
        VirtualDisk* owner = nullptr;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        pd->isPdEpd(&epd);
        if (epd)
            pd->getOwnerVd(&owner);
        char name[64];
        formatDriveName(name, sizeof(name), ctrl, encl, slot);
        debugLog(4, "StopDrvOps::process processing drv=%s", name);
        uint8_t valid = 1;
        uint32_t status = 0;
        if (options.count(TOKEN_REBUILD)) {
            *operationName = "Stop Drive Rebuild";
            pd->isPdValidToStopRebuild(&valid);
        } else if (options.count(TOKEN_INITIALIZATION)) {
            *operationName = "Stop Drive Initialization";
        } else if (options.count(TOKEN_LOCATE)) {
            *operationName = "Stop Drive Locate";
            pd->isPdValidToLocate(&valid);
        } else if (options.count(TOKEN_COPYBACK)) {
            *operationName = "Stop Drive Copyback";
            pd->isCopyBackAllowedToStop(&valid);
        } else if (options.count(TOKEN_ERASE)) {
            *operationName = "Stop Drive Erase";
        } else {
            delete drives;
            return scope.exit(handleOuput(-1, "Un-supported command"));
        }
        debugLog(4, "StopDrvOps::process OprStr=%s isOpValid=%d", operationName->c_str(), valid);
        if (valid == 0) {
            crtDtldStatusForPdOp(name, "Operation not allowed.", kRuleFailure);
            overall = 0xFF;
            continue;
        }
        const char* refusal = nullptr;
        if (options.count(TOKEN_REBUILD)) {
            status = pd->abortRebuild();
        } else if (options.count(TOKEN_INITIALIZATION)) {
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
                refusal = "Drive initialization is not in progress.";
            else
                status = epd ? owner->stopInit() : pd->abortClear();
        } else if (options.count(TOKEN_LOCATE)) {
            status = pd->stopLocate();
        } else if (options.count(TOKEN_COPYBACK)) {
            status = pd->abortCopyBack();
        } else if (!epd) {
            HX_PD_PROGRESS progress;
            memset(&progress, 0, sizeof(progress));
            pd->getProgress(&progress);
            if (!(progress.active & kEraseRunning))
                refusal = "Drive erase is not in progress.";
            else if (pd->isStopSecureEraseAllowed() != 1)
                refusal = "Stop Drive erase is not allowed.";
            else
                status = pd->stopSecureErase();
        } else {
            uint8_t erasing = 0;
            if (owner)
                owner->isERASEInProgress(&erasing);
            if (erasing != 1)
                refusal = "Drive erase is not in progress.";
            else
                status = owner->stopSecureErase();
        }
        if (refusal) {
            crtDtldStatusForPdOp(name, refusal, kRuleFailure);
            overall = 0xFF;
            continue;
        }
        debugLog(4, "StopDrvOps::process cmd_status=%d", status);
        if (status != 0) {
            overall = static_cast<uint8_t>(status);
            memset(text, 0, sizeof(text));
            getFWErrorMsg(status, text);
            crtDtldStatusForPdOp(name, text, status);
        } else {
            crtDtldStatusForPdOp(name, "-", 0);
        }
    }
    delete drives;
    return scope.exit(handleOuput(overall, ""));
}
