// The start verb on virtual drives: initialisation, consistency check and erase.
#include "commands/vdops/StartVdOpCp.h"

#include <cstdio>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/vdops/EraseOptions.h"
#include "firmware/records/HxLdProgress.h"
#include "grammar/TokenCodes.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

namespace {
const VdOpLoopCp::LoopTexts kStartTexts = {
    "Memory Allocation Failed",
    "Failed to communicate with the controller",
    "Start Operation failed",
    "Start",
    true,
    {98, {}},
    {88, {}},
    {101, {}},
};
const VdOpLoopCp::KindTexts kHasOsOrFs = {54, {}};
} // namespace

int StartVdOpCp::process(CommandContext& context) {
    DebugScope scope("StartVdOpCp::process");
    return scope.exit(runVdLoop(context, kStartTexts));
}

VdOpLoopCp::DriveEnd StartVdOpCp::workOnVd(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StartVdOpCp::workOnVd");
    if (view.count(TOKEN_INIT))
        return startInit(vd, targetId);
    if (view.count(TOKEN_CC))
        return startCc(vd, targetId);
    if (view.count(TOKEN_ERASE))
        return startErase(vd, targetId);
    if (view.count(TOKEN_MIGRATE))
        return startMigration(vd, targetId);
    return kNextDrive;
}

std::string StartVdOpCp::closingText() {
    DebugScope scope("StartVdOpCp::closingText");
    Resource* resource = Resource::getInstance();
    if (opText == resource->migrateTerm) {
        char text[100] = {};
        snprintf(text, sizeof(text), "Start %s Operation Success", resource->reconTerm);
        return text;
    }
    return "Start " + opText + " Operation Success";
}

VdOpLoopCp::DriveEnd StartVdOpCp::startInit(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StartVdOpCp::startInit");
    opText = "INIT";
    if (!allowedTo(vd, &VirtualDisk::isVdValidToStartInit, targetId, "Failed to start INIT",
                   "Start FGI not possible"))
        return kNextDrive;
    if (vd->hasOsOrFs() && !view.count(TOKEN_FORCE))
        return failRow(targetId, -1, kindText(kHasOsOrFs));
    if (view.count(TOKEN_FULL)) {
        if (!allowedTo(vd, &VirtualDisk::isVdValidToFullFGInit, targetId, "Failed to start Full INIT",
                       "Start FGI not possible"))
            return kNextDrive;
        return finishDrive(targetId, static_cast<int32_t>(vd->startFullInit()), "Failed to start Init");
    }
    return finishDrive(targetId, static_cast<int32_t>(vd->startFastInit()), "Failed to start Init");
}

VdOpLoopCp::DriveEnd StartVdOpCp::startCc(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StartVdOpCp::startCc");
    opText = "CC";
    if (!allowedTo(vd, &VirtualDisk::isVdValidToStartCC, targetId, "Failed to start CC",
                   "Start CC not possible"))
        return kNextDrive;
    uint8_t consistent = 0;
    retVal = static_cast<int32_t>(vd->getConsistentState(&consistent));
    debugLog(4, "StartVdOpCp::process consistentState=%d retVal=%d", consistent, retVal);
    if (retVal != 0)
        return firmwareFailRow(targetId, retVal, "Failed to start CC");
    if (consistent == 0 && !view.count(TOKEN_FORCE)) {
        static const char* const kNotInitialized[] = {"VD not Initialized", "EPD not Initialized",
                                                      "JBOD not Initialized"};
        return failRow(targetId, -1, kNotInitialized[isVd ? 0 : (isEpd ? 1 : 2)]);
    }
    return finishDrive(targetId, static_cast<int32_t>(vd->startCC()), "Failed to start CC");
}

VdOpLoopCp::DriveEnd StartVdOpCp::startErase(VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("StartVdOpCp::startErase");
    opText = "ERASE";
    // A failed read leaves its record zeroed and fails the drive: it decides nothing.
    HX_LD_PROGRESS progress = {};
    retVal = static_cast<int32_t>(vd->getProgress(&progress));
    if (retVal != 0)
        return firmwareFailRow(targetId, retVal, "Failed to start ERASE");
    if (progress.active & HX_LD_PROGRESS_ERASE)
        return failRow(targetId, -1, "Erase in progress");
    uint32_t allowed = vd->isStartSecureEraseAllowed();
    debugLog(4, "StartVdOpCp::process validToStartErase=%d ", allowed);
    if (allowed != 1)
        return failRow(targetId, -1, "Start ERASE not possible");
    uint8_t state = 0;
    int32_t status = static_cast<int32_t>(vd->getState(&state));
    if (status != 0)
        return firmwareFailRow(targetId, status, "Failed to start ERASE");
    if (state == 0)
        return failRow(targetId, -1, "Invalid VD state");
    const uint8_t eraseType = eraseoptions::eraseTypeOf(view);
    debugLog(4, "StartVdOpCp::process eraseType=%d ", eraseType);
    if (eraseType == eraseoptions::kNoEraseType)
        return failRow(targetId, -1, "Invalid Erase option");
    uint8_t patterns[2] = {0, 0};
    const uint16_t patternKeys[2] = {TOKEN_ERASEPATTERN_A, TOKEN_ERASEPATTERN_B};
    for (int p = 0; p < 2; ++p) {
        KeyValue* option = view.get(patternKeys[p], 0);
        if (!option)
            continue;
        switch (eraseoptions::parsePattern(option->getValueCStr(), &patterns[p])) {
        case eraseoptions::kPatternTooLong:
            return failRow(targetId, -1, "Erase pattern exceeds 8 bits");
        case eraseoptions::kPatternNotBinary:
            return failRow(targetId, -1, "Erase pattern takes only the digits 0 and 1");
        case eraseoptions::kPatternOk:
            break;
        }
    }
    if (vd->hasOsOrFs() && !view.count(TOKEN_FORCE))
        return failRow(targetId, -1, kindText(kHasOsOrFs));
    debugLog(4, "StartVdOpCp::process eraseType=%d erasePatternA=%x,erasePatternB=%x", eraseType, patterns[0],
             patterns[1]);
    return finishDrive(targetId,
                       static_cast<int32_t>(vd->startSecureErase(eraseType, 0, patterns[0], patterns[1])),
                       "Failed to start ERASE");
}
