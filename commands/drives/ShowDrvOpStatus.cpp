// Drive operation progress: one row per drive with the percent, the state of
// the operation and an estimate of the time left.
#include "commands/drives/ShowDrvOpStatus.h"

#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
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
const uint16_t kComplete = 65535;
const size_t kLdProgressSize = 36;
const size_t kLdEraseEntry = 4;
const size_t kLdInitEntry = 12;

uint32_t percentOf(uint16_t progress) {
    return static_cast<uint32_t>(progress) * 100 / 65535;
}

void estimateText(uint64_t seconds, char* out) {
    if (seconds <= 59) {
        snprintf(out, 128, "%d Seconds", static_cast<int>(seconds));
        return;
    }
    uint64_t minutes = seconds / 60;
    if (minutes <= 59)
        snprintf(out, 128, "%d Minutes", static_cast<int>(minutes));
    else if (minutes <= 1439)
        snprintf(out, 128, "%d Hours %d Minutes", static_cast<int>(minutes / 60),
                 static_cast<int>(minutes % 60));
    else
        snprintf(out, 128, "%d Days %d Hours %d Minutes", static_cast<int>(minutes / 1440),
                 static_cast<int>((minutes % 1440) / 60), static_cast<int>(minutes % 60));
}

uint64_t toSeconds(double value) {
    float rounded = static_cast<float>(value);
    return rounded <= 0 ? 0 : static_cast<uint64_t>(rounded);
}

void setRow(json::Object& row, const json::UnknownElement& percent, const char* status, const char* left) {
    row["Progress%"] = percent;
    row["Status"] = json::String(status);
    row["Estimated Time Left"] = json::String(left);
}
} // namespace

void ShowDrvOpStatus::getEstimatedTimeLeft(uint32_t progress, uint32_t timeWord, char* out, uint16_t elapsed,
                                           uint8_t pointInTime) {
    DebugScope scope("ShowDrvOpStatus::getEstimatedTimeLeft");
    double done = static_cast<double>(progress) * 100 / 65535;
    if (!pointInTime && done <= 0) {
        // Nothing done yet: no rate to extrapolate from.
        snprintf(out, 128, "-");
        return;
    }
    double seconds = pointInTime ? (100 - done) * timeWord : (100 - done) * (elapsed / done);
    estimateText(toSeconds(seconds), out);
}

bool ShowDrvOpStatus::checkController(CommandContext& context, int* status) {
    DebugScope scope("ShowDrvOpStatus::checkController");
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the Controller", status);
    if (!adapter)
        return false;
    sanitize = context.options.count(TOKEN_SANITIZE) > 0;
    if (sanitize) {
        uint32_t supported = 0;
        if (adapter->isSanitizeSupported(&supported) != 0)
            supported = 0;
        if (!supported) {
            handleOuput(-1, "Sanitize is not supported on this controller.");
            *status = -1;
            return false;
        }
    }
    pointInTime = adapter->isPointInTimeProgressSupported() ? 1 : 0;
    return true;
}

ShowDrvOpStatus::~ShowDrvOpStatus() {
    DebugScope scope("ShowDrvOpStatus::~ShowDrvOpStatus");
    if (slots) {
        for (uint16_t i = 0; i < slots->getCount(); ++i)
            delete slots->get(i);
        delete slots;
    }
}

int ShowDrvOpStatus::expandDrives(CommandContext& context) {
    DebugScope scope("ShowDrvOpStatus::expandDrives");
    // The errorcounters form also answers for named slots that hold no drive:
    // the expansion hands them over instead of failing them.
    const bool counters = context.options.count(TOKEN_ERRORCOUNTERS) > 0;
    if (counters && !slots)
        slots = new ArrayList<EnclSlotId*>(4);
    uint8_t expanded = static_cast<uint8_t>(
        extractDriveList(context.wrapper, &context.command, drives, counters ? slots : nullptr));
    if (expanded != 0) {
        debugLog(3, "ShowDrvOpStatus::process extractDriveList failed with %d", expanded);
        if (counters)
            expanded = 0;
    }
    return scope.exit(static_cast<int>(expanded));
}

bool ShowDrvOpStatus::beforeDrives(CommandContext& context, int*) {
    DebugScope scope("ShowDrvOpStatus::beforeDrives");
    rebuild = context.options.count(TOKEN_REBUILD) > 0;
    copyback = context.options.count(TOKEN_COPYBACK) > 0;
    init = context.options.count(TOKEN_INITIALIZATION) > 0;
    erase = context.options.count(TOKEN_ERASE) > 0;
    bit = 0;
    if (rebuild) {
        *operationName = "Show Drive Rebuild Status";
        bit = HX_PD_PROGRESS_REBUILD;
    } else if (copyback) {
        *operationName = "Show Drive Copyback Status";
        bit = HX_PD_PROGRESS_COPYBACK;
    } else if (init) {
        *operationName = "Show Drive Initialization Status";
        bit = HX_PD_PROGRESS_CLEAR;
    } else if (erase) {
        *operationName = "Show Drive Erase Status";
        bit = HX_PD_PROGRESS_ERASE;
    } else if (sanitize) {
        *operationName = "Show Drive Sanitize Status";
        bit = HX_PD_PROGRESS_SANITIZE;
    } else if (context.options.count(TOKEN_PATROLREAD)) {
        *operationName = "Show Drive Patrolread Status";
        bit = HX_PD_PROGRESS_PATROL;
    } else if (context.options.count(TOKEN_PHY_ERROR_COUNTERS)) {
        *operationName = "Show Phy Error Counters";
    } else if (context.options.count(TOKEN_SMART)) {
        *operationName = "Show Drive Smart Information";
    } else if (context.options.count(TOKEN_ERRORCOUNTERS)) {
        showEmptySlotCounters(context);
        *operationName = "Show Drive/Cable Error Counters";
    }
    return true;
}

DriveLoopCp::DriveStep ShowDrvOpStatus::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("ShowDrvOpStatus::workOnDrive");
    PhysicalDevice* pd = drive.pd;
    uint32_t epd = 0;
    pd->isPdEpd(&epd);
    debugLog(4, "ShowDrvOpStatus::process processing the drive %s", drive.name);
    json::Object row;
    row["Drive-ID"] = json::String(drive.name);
    HX_PD_PROGRESS progress;
    memset(&progress, 0, sizeof(progress));
    uint32_t result = pd->getProgress(&progress);
    debugLog(4, "ShowDrvOpStatus::process calling getProgress with active=0x%lx pause=0x%lx",
             static_cast<unsigned long>(progress.active), static_cast<unsigned long>(progress.paused));
    if (result != 0)
        return finishDrive(drive, result);
    if (context.options.count(TOKEN_PHY_ERROR_COUNTERS))
        return showPhyErrorCounters(drive, row);
    if (context.options.count(TOKEN_ERRORCOUNTERS))
        return showErrorCounters(drive);
    if (context.options.count(TOKEN_SMART))
        return showSmart(drive);
    crtDtldStatusForPdOp(drive.name, "-", 0);
    if (epd && (init || erase))
        return showJbodProgress(drive, row);

    const bool notRunning =
        sanitize ? !(progress.active & bit) : !((progress.active | progress.paused) & bit);
    if (notRunning) {
        setRow(row, json::String("-"), "Not in progress", "-");
    } else if (!sanitize && (progress.paused & bit)) {
        setRow(row, json::String("-"), "Paused", "-");
    } else {
        const HX_PROGRESS& entry = (rebuild || copyback)
                                       ? progress.rebuild
                                       : ((init || erase || sanitize) ? progress.clear : progress.patrol);
        if (entry.progress == kComplete) {
            setRow(row, json::Number(100), "Completed", "-");
        } else if (sanitize || !pointInTime) {
            setRow(row, json::Number(static_cast<long>(percentOf(entry.progress))), "In progress", "-");
        } else {
            char left[128];
            memset(left, 0, sizeof(left));
            getEstimatedTimeLeft(entry.progress, entry.elapsedSeconds, left, entry.elapsedSeconds, 1);
            setRow(row, json::Number(static_cast<long>(percentOf(entry.progress))), "In progress", left);
        }
    }
    responseArray->Insert(row);
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDrvOpStatus::showJbodProgress(Drive& drive, json::Object& row) {
    DebugScope scope("ShowDrvOpStatus::showJbodProgress");
    VirtualDisk* owner = nullptr;
    uint32_t ownerResult = drive.pd->getOwnerVd(&owner);
    if (ownerResult != 0 || !owner) {
        crtDtldStatusForPdOp(drive.name, "failed reading drive config info ",
                             ownerResult ? ownerResult : static_cast<uint32_t>(-1));
        return kNextDrive;
    }
    uint8_t ld[kLdProgressSize];
    memset(ld, 0, sizeof(ld));
    uint32_t ldResult = owner->getProgress(ld);
    if (ldResult != 0) {
        char text[256];
        memset(text, 0, sizeof(text));
        getFWErrorMsg(ldResult, text);
        crtDtldStatusForPdOp(drive.name, text, ldResult);
        return kNextDrive;
    }
    const uint8_t ldBit = erase ? HX_PD_PROGRESS_ERASE : HX_PD_PROGRESS_CLEAR;
    const size_t at = erase ? kLdEraseEntry : kLdInitEntry;
    ByteReader progress(ld, sizeof(ld));
    const uint16_t value = progress.u16(at);
    const uint16_t word = progress.u16(at + 2);
    if (!(ld[0] & ldBit)) {
        setRow(row, json::String("-"), "Not in progress", "-");
    } else if (value == kComplete) {
        setRow(row, json::Number(100), "Completed", "-");
    } else {
        char left[128];
        memset(left, 0, sizeof(left));
        getEstimatedTimeLeft(value, word, left, word, pointInTime);
        setRow(row, json::Number(static_cast<long>(percentOf(value))), "In progress", left);
    }
    responseArray->Insert(row);
    return kNextDrive;
}
