// Drive operation pause: the controller must allow suspending background
// operations, then each drive its own pause.
#include "commands/drives/PauseDrvOps.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/drives/DriveNames.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

CommandProcessor* PauseDrvOps::createInstance(uint16_t controllerType) {
    DebugScope scope("PauseDrvOps::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new PauseDrvOps();
}

ArrayList<unsigned short>* PauseDrvOps::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_PAUSE_DRV_OPERATION);
    return ids;
}

int PauseDrvOps::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("PauseDrvOps::process");
    CmdObject* command = static_cast<CmdObject*>(parsed);
    uint8_t overall = 0;
    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    gRaidManager = manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    const uint8_t ctrl = getCtrlIndex();
    char text[256];
    Adapter* adapter = nullptr;
    uint8_t allowed = 0;
    uint32_t query = manager->getAdapter(&adapter);
    if (query == 0 && !adapter)
        query = static_cast<uint32_t>(-1);
    if (query == 0)
        query = adapter->isSuspendResumeBGOpsSupported(&allowed);
    if (query != 0) {
        snprintf(text, sizeof(text), "On Controller %d, Failed to get allowed operations!", ctrl);
        return scope.exit(handleOuput(static_cast<int>(query), text));
    }
    if (allowed != 1) {
        snprintf(text, sizeof(text), "On Controller %d, Pause background operations is not allowed!", ctrl);
        return scope.exit(handleOuput(-1, text));
    }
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
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = 0xFFFF;
        uint8_t slot = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        char name[64];
        formatDriveName(name, sizeof(name), ctrl, encl, slot);
        debugLog(4, "PauseDrvOps::process processing the drive=%s", name);
        memset(text, 0, sizeof(text));
        const bool rebuild = options.count(TOKEN_REBUILD) > 0;
        uint32_t result = 0;
        if (rebuild) {
            *operationName = "Pause Drive Rebuild";
            result = pd->isRebuildSuspendAllowed(&allowed);
        } else if (options.count(TOKEN_COPYBACK)) {
            *operationName = "Pause Drive Copyback";
            allowed = 0;
            result = pd->isCopyBackSuspendAllowed(&allowed);
        } else {
            continue;
        }
        if (result != 0) {
            overall = 0xFF;
            getFWErrorMsg(result, text);
            crtDtldStatusForPdOp(name, text, result);
            continue;
        }
        if (allowed != 1) {
            overall = 0xFF;
            crtDtldStatusForPdOp(
                name, rebuild ? "Pause Rebuild is not allowed." : "Pause Copyback is not allowed.", 0xFF);
            continue;
        }
        uint32_t status = rebuild ? pd->suspendRebuild() : pd->suspendCopyBack();
        if (status != 0) {
            overall = static_cast<uint8_t>(status);
            getFWErrorMsg(status, text);
            crtDtldStatusForPdOp(name, text, status);
        } else {
            crtDtldStatusForPdOp(name, "-", 0);
        }
    }
    delete drives;
    return scope.exit(handleOuput(overall, ""));
}
