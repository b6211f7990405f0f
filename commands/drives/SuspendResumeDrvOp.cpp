#include "commands/drives/SuspendResumeDrvOp.h"

#include <cstdio>
#include <cstring>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

bool SuspendResumeDrvOp::checkController(CommandContext& context, int* status) {
    DebugScope scope("SuspendResumeDrvOp::checkController");
    const uint8_t ctrl = getCtrlIndex();
    char text[256];
    Adapter* adapter = nullptr;
    uint8_t allowed = 0;
    uint32_t query = context.getAdapter(&adapter);
    if (query == 0 && !adapter)
        query = static_cast<uint32_t>(-1);
    if (query == 0)
        query = adapter->isSuspendResumeBGOpsSupported(&allowed);
    if (query != 0) {
        snprintf(text, sizeof(text), "On Controller %d, Failed to get allowed operations!", ctrl);
        *status = handleOuput(verb->passQueryStatus ? static_cast<int>(query) : -1, text);
        return false;
    }
    if (allowed != 1) {
        snprintf(text, sizeof(text), verb->notAllowedFormat, ctrl);
        *status = handleOuput(-1, text);
        return false;
    }
    return true;
}

DriveLoopCp::DriveStep SuspendResumeDrvOp::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("SuspendResumeDrvOp::workOnDrive");
    const bool rebuild = context.options.count(TOKEN_REBUILD) > 0;
    const bool copyback = !rebuild && context.options.count(TOKEN_COPYBACK) > 0;
    debugLog(4, "%s processing the drive=%s", verb->logName, drive.name);
    if (!rebuild && !copyback)
        return kNextDrive;
    *operationName = rebuild ? verb->rebuildName : verb->copybackName;
    uint8_t allowed = 0;
    uint32_t result = (drive.pd->*(rebuild ? verb->rebuildAllowed : verb->copybackAllowed))(&allowed);
    if (result != 0) {
        char text[256];
        memset(text, 0, sizeof(text));
        if (verb->describeQueryFailure)
            snprintf(text, sizeof(text), "%s", getfwerrordescription(static_cast<int>(result)).c_str());
        else
            getFWErrorMsg(result, text);
        return failDrive(drive, text, result);
    }
    if (allowed != 1)
        return failDrive(drive, rebuild ? verb->rebuildRefused : verb->copybackRefused, 0xFF);
    return finishDrive(drive, (drive.pd->*(rebuild ? verb->rebuild : verb->copyback))());
}
