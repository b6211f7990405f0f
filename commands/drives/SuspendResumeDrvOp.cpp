#include "commands/drives/SuspendResumeDrvOp.h"

#include <cstdio>
#include <cstring>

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

int SuspendResumeDrvOp::runVerb(CpController* controller, ParsedObject* parsed, const Verb& verb) {
    DebugScope scope("SuspendResumeDrvOp::runVerb");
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
        return scope.exit(handleOuput(verb.passQueryStatus ? static_cast<int>(query) : -1, text));
    }
    if (allowed != 1) {
        snprintf(text, sizeof(text), verb.notAllowedFormat, ctrl);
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
    const bool rebuild = options.count(TOKEN_REBUILD) > 0;
    const bool copyback = !rebuild && options.count(TOKEN_COPYBACK) > 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = 0xFFFF;
        uint8_t slot = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        char name[64];
        formatDriveName(name, sizeof(name), ctrl, encl, slot);
        debugLog(4, "%s processing the drive=%s", verb.logName, name);
        memset(text, 0, sizeof(text));
        if (!rebuild && !copyback)
            continue;
        *operationName = rebuild ? verb.rebuildName : verb.copybackName;
        allowed = 0;
        uint32_t result = (pd->*(rebuild ? verb.rebuildAllowed : verb.copybackAllowed))(&allowed);
        if (result != 0) {
            overall = 0xFF;
            if (verb.describeQueryFailure)
                snprintf(text, sizeof(text), "%s", getfwerrordescription(static_cast<int>(result)).c_str());
            else
                getFWErrorMsg(result, text);
            crtDtldStatusForPdOp(name, text, result);
            continue;
        }
        if (allowed != 1) {
            overall = 0xFF;
            crtDtldStatusForPdOp(name, rebuild ? verb.rebuildRefused : verb.copybackRefused, 0xFF);
            continue;
        }
        uint32_t status = (pd->*(rebuild ? verb.rebuild : verb.copyback))();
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
