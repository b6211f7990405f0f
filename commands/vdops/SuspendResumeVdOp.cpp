#include "commands/vdops/SuspendResumeVdOp.h"

#include <cstdio>

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

int SuspendResumeVdOp::runVerb(CommandContext& context) {
    DebugScope scope("SuspendResumeVdOp::runVerb", " %s", verb.name);
    return scope.exit(runVdLoop(context, verb.loop));
}

bool SuspendResumeVdOp::checkAdapter() {
    DebugScope scope("SuspendResumeVdOp::checkAdapter");
    uint8_t supported = 0;
    int32_t status = static_cast<int32_t>(adapter->isSuspendResumeBGOpsSupported(&supported));
    debugLog(4, "%s supportedSRdBGOps=%d retCode=%d", verb.name, supported, status);
    if (status != 0) {
        handleOuput(-1, fallback(status, verb.communicateFailed));
        return false;
    }
    if (supported != 1) {
        handleOuput(-1, "Not supported by FW");
        return false;
    }
    return true;
}

VdOpLoopCp::DriveEnd SuspendResumeVdOp::workOnVd(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("SuspendResumeVdOp::workOnVd");
    Resource* resource = Resource::getInstance();
    const bool cc = view.count(TOKEN_CC) > 0;
    const bool bgi = !cc && view.count(TOKEN_BGI) > 0;
    const bool migration = !cc && !bgi && view.count(TOKEN_MIGRATE) > 0;
    if (!cc && !bgi && !migration)
        return kNextDrive;
    opText = cc ? "CC" : (bgi ? "BGI" : resource->migrateTerm);
    char failedText[200], notPossible[200];
    snprintf(failedText, sizeof(failedText),
             cc ? verb.failedCc : (bgi ? verb.failedBgi : verb.failedMigration), resource->migrateTerm);
    snprintf(notPossible, sizeof(notPossible), "%s %s not possible", verb.name, opText.c_str());
    if (!allowedTo(vd, migration ? verb.reconAllowed : verb.bgOpAllowed, targetId, failedText, notPossible,
                   false))
        return kNextDrive;
    retVal = static_cast<int32_t>((vd->*(migration ? verb.reconAction : verb.bgOpAction))());
    if (retVal != 0)
        return failRow(targetId, -1, fallback(retVal, failedText));
    addRow(targetId, 0, "");
    return kNextDrive;
}

std::string SuspendResumeVdOp::closingText() {
    DebugScope scope("SuspendResumeVdOp::closingText");
    return std::string(verb.name) + " " + opText + " Operation Success";
}
