// The stop verb on virtual drives: one table row per operation and one flow.
#include "commands/vdops/StopVdOpCp.h"

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

struct StopVdOpCp::StopOperation {
    uint16_t key;
    const char* name;
    uint32_t (VirtualDisk::*running)(uint8_t*);
    const char* runningLog;
    uint32_t (VirtualDisk::*allowed)(uint8_t*); // null: no check with a status
    bool eraseCheck;                            // the erase check: an answer alone
    uint32_t (VirtualDisk::*action)();
    const char* testFailed;
    const char* notRunning;
    const char* checkFailed;
    const char* checkSaysNo;
    const char* actionFailed;
    const char* closing;
};

namespace {
const VdOpLoopCp::LoopTexts kStopTexts = {
    "Memory allocation Failed",
    "Stop Operation failed",
    "Stop Operation failed",
    "Start",
    true,
    {98, {}},
    {88, {}},
    {101, {}},
};

// In the order the keywords are looked for.
const StopVdOpCp::StopOperation kStopOperations[] = {
    {TOKEN_INIT, "INIT", &VirtualDisk::isFGIInProgress,
     "StopVdOpCp::process isFGIInProgress prog=%d retVal=%d", &VirtualDisk::isVdValidToStopInit, false,
     &VirtualDisk::stopInit, "Failed to stop Init", "Init not in progress", "Failed to stop INIT",
     "Stop Init not possible", "Failed to stop Init", "Stop INIT Operation Success"},
    {TOKEN_CC, "CC", &VirtualDisk::isCCInProgress, "StopVdOpCp::process isCCInProgress prog=%d retVal=%d",
     &VirtualDisk::isVdValidToStopCC, false, &VirtualDisk::stopCC, "Failed to stop CC", "CC not in progress",
     "Failed to stop CC", "Stop CC not possible", "Failed to stop CC", "Stop CC Operation Success"},
    // The consistency-check stop command stops a background initialisation too.
    {TOKEN_BGI, "BGI", &VirtualDisk::isBGIInProgress, "StopVdOpCp::process isBGIInProgress prog=%d retVal=%d",
     nullptr, false, &VirtualDisk::stopCC, "Failed to stop BGI", "BGI not in progress", nullptr, nullptr,
     "Failed to stop BGI", "Stop BGI Operation Success"},
    {TOKEN_ERASE, "ERASE", &VirtualDisk::isERASEInProgress,
     "StopVdOpCp::process isERASEInProgress prog=%d retVal=%d", nullptr, true, &VirtualDisk::stopSecureErase,
     "Failed to stop ERASE", "ERASE not in progress", nullptr, "Stop ERASE not possible",
     "Failed to stop ERASE", "Stop ERASE Operation Success"},
};
} // namespace

int StopVdOpCp::process(CommandContext& context) {
    DebugScope scope("StopVdOpCp::process");
    stopped = nullptr;
    return scope.exit(runVdLoop(context, kStopTexts));
}

std::string StopVdOpCp::closingText() {
    DebugScope scope("StopVdOpCp::closingText");
    return stopped ? stopped->closing : "";
}

VdOpLoopCp::DriveEnd StopVdOpCp::workOnVd(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StopVdOpCp::workOnVd");
    const StopOperation* op = nullptr;
    for (const StopOperation& each : kStopOperations)
        if (!op && view.count(each.key))
            op = &each;
    if (!op)
        return kNextDrive;
    stopped = op;
    opText = op->name;
    uint8_t running = 0;
    retVal = static_cast<int32_t>((vd->*op->running)(&running));
    debugLog(4, op->runningLog, running, retVal);
    if (retVal != 0)
        return firmwareFailRow(targetId, retVal, op->testFailed);
    if (running != 1)
        return failRow(targetId, -1, op->notRunning);
    if (op->allowed) {
        if (!allowedTo(vd, op->allowed, targetId, op->checkFailed, op->checkSaysNo))
            return kNextDrive;
    } else if (op->eraseCheck) {
        uint32_t allowed = vd->isStopSecureEraseAllowed();
        debugLog(4, "StopVdOpCp::process isStopSecureEraseAllowed=%d ", allowed);
        if (allowed != 1)
            return failRow(targetId, -1, op->checkSaysNo);
    }
    return finishDrive(targetId, static_cast<int32_t>((vd->*op->action)()), op->actionFailed);
}
