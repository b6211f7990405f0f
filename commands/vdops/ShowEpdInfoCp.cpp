// The display of EPD and JBOD volumes: summary, details and SCSI unmap.
#include "commands/vdops/ShowEpdInfoCp.h"

#include <cstdio>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {
// Row code for failures that have no firmware status; being nonzero, it also makes addStatusRow
// mark the command as failed.
const int32_t kRowFailed = -1;
} // namespace

// Builds the status row of one object and puts it into the detailed status. A nonzero code also
// sets failed, which nothing here clears, so one bad object decides the final reply of process.
void ShowEpdInfoCp::addStatusRow(const Run& run, uint8_t targetId, const char* operation, int32_t code,
                                 const std::string& text) {
    DebugScope scope("ShowEpdInfoCp::addStatusRow");
    json::Object row;
    crtDtldStatusForLdOp(targetId, operation, static_cast<uint32_t>(code), text, &row, run.isVd, run.isEpd);
    detailedStatus->Insert(row);
    if (code != 0)
        failed = true;
}

// Prefers the firmware's own description of the status and uses the fallback when that is empty,
// so the fallback must be a valid string.
std::string ShowEpdInfoCp::firmwareText(int32_t status, const char* fallback) {
    DebugScope scope("ShowEpdInfoCp::firmwareText");
    std::string text = getfwerrordescription(status);
    return text.empty() ? fallback : text;
}

// Reads the kind and the display from the options, gets the sorted volume list, then picks, checks
// and shows one object per pass. Summary and unmap rows gather in run.rows and are attached to the
// response after the loop. Failures before the loop end the command; most of those inside it cost
// just the one object.
int ShowEpdInfoCp::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("ShowEpdInfoCp::process");
    RaidManager* manager = context.manager;
    if (!manager) {
        handleOuput(-1, "Failed to get Raid Manager instance.");
        return scope.exit(-1);
    }
    // Starts as an EPD summary. The options below may switch it to JBOD, detail or unmap, and
    // validateVDorEPDList later fills in isVd and isAll.
    Run run = {nullptr, "EPD", true, false, false, kSummary, json::Array(), std::string()};
    run.adapter = context.adapterOrReply(*this, "Failed communicating with adapter.");
    if (!run.adapter)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    if (options.count(TOKEN_OBJ_JBOD) > 0) {
        run.kind = "JBOD";
        run.isEpd = false;
    }
    // The all display is tested first, so it wins over unmap when both options are given.
    if (options.count(TOKEN_ALL) > 0)
        run.display = kDetail;
    else if (options.count(TOKEN_UNMAP) > 0)
        run.display = kUnmap;

    uint8_t vdCount = 0;
    int32_t status = manager->getVdCount(&vdCount);
    if (status != 0) {
        handleOuput(status, firmwareText(status, "Show Operation failed"));
        return scope.exit(-1);
    }
    if (validateVDorEPDList(cpc, &options, "Start", &run.isVd, &run.isAll) == -1)
        return scope.exit(-1);
    // For an all request the limit is the controller's volume count, otherwise the number of
    // objects named in the command.
    const int count = run.isAll ? vdCount : options.count(TOKEN_OBJ_EPD);
    debugLog(4, "ShowEpdInfoCp::process userldCount=%d allLDorEPD=%d", count, run.isAll);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds) {
        snprintf(message, sizeof(message), "Show %s Operation failed", run.kind);
        handleOuput(-1, message);
        return scope.exit(-1);
    }
    // Has to come before the loop, which hands this list to vdpick::pick on each pass.
    manager->sortVdList(vds);

    for (int i = 0; i < count; ++i) {
        uint8_t targetId = 0;
        VirtualDisk* vd = nullptr;
        vdpick::Pick picked =
            vdpick::pick(manager, options, vds, TOKEN_OBJ_EPD, run.isAll, i, &targetId, &vd);
        // An unused number costs a failed row of its own, and the loop goes on with the next
        // object.
        if (picked == vdpick::kUnused) {
            snprintf(message, sizeof(message), "Invalid %s number", run.kind);
            addStatusRow(run, targetId, "", kRowFailed, message);
            continue;
        }
        debugLog(4, "ShowEpdInfoCp::process processing ldnumber=%d", targetId);
        // The count of an all request may exceed the list; a named number in
        // use must be in it.
        if (picked == vdpick::kNotFound) {
            // Leaves the loop and not the method, so the rows gathered so far still reach the
            // reply.
            if (run.isAll)
                break;
            return scope.exit(-1);
        }
        // A volume of the wrong kind is passed over. In an all request that is expected and no
        // failure; for a named object it marks the command as failed, but the others are still
        // shown.
        if (validateIsVDorEPD(vd, run.isVd, "", run.isAll, targetId, run.isEpd) == -1) {
            if (!run.isAll)
                failed = true;
            continue;
        }
        if (run.display == kDetail) {
            showDetail(run, vd, targetId);
        } else if (run.display == kUnmap) {
            // False comes only from a failed support query, whose code showUnmap has put into
            // status; the command then ends with that code.
            if (!showUnmap(run, vd, targetId, &status))
                return scope.exit(status);
        } else {
            showSummary(run, vd, targetId);
        }
    }
    // The detail display writes into the response itself, so only the other two have rows to
    // attach. With no rows the section is left out, not shown empty.
    if (run.display != kDetail && !run.rows.Empty()) {
        const bool unmap = run.display == kUnmap;
        const char* section = run.isEpd ? (unmap ? "EPD Operation Status" : "Emulated Physical Drives")
                                        : (unmap ? "JBOD Operation Status" : "JBOD List");
        (*responseObject)[section] = run.rows;
        // Only showSummary fills the legend, so the unmap display has none to add.
        if (!unmap)
            (*responseObject)["Legacy Message"] = json::String(run.legend);
    }
    // The reply carries 1 after a failure, yet the method returns 0 either way: a failed object
    // shows in the reply, not in the return value.
    handleOuput(failed ? 1 : 0, "");
    return scope.exit(0);
}

// Lets the volume write its details straight into the shared response. run.rows stays untouched,
// and a status row is added only on failure.
void ShowEpdInfoCp::showDetail(Run& run, VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("ShowEpdInfoCp::showDetail");
    int32_t status = static_cast<int32_t>(vd->getJbodDetldInfo(responseObject));
    if (status != 0)
        addStatusRow(run, targetId, "show", status, firmwareText(status, "Failed to get Jbod information"));
}

// Returns false, with the code in result, when support cannot be queried, which stops the loop in
// process. Missing support or a failed read gives failed status rows and returns true, so the next
// volume still gets its turn.
bool ShowEpdInfoCp::showUnmap(Run& run, VirtualDisk* vd, uint8_t targetId, int* result) {
    DebugScope scope("ShowEpdInfoCp::showUnmap");
    uint8_t supported = 0;
    int32_t status = static_cast<int32_t>(run.adapter->isUnmapVDSupported(&supported));
    if (status != 0) {
        *result = status;
        return false;
    }
    if (!supported) {
        addStatusRow(run, targetId, "Show", kRowFailed, "SCSI Unmap not supported.");
        return true;
    }
    uint8_t controllerUnmap = 0, volumeUnmap = 0;
    // The two reads do not depend on each other: the second is tried even if the first fails, so a
    // volume can get two failed rows. The data row needs both values.
    bool read = true;
    status = static_cast<int32_t>(run.adapter->getScsiUnmap(&controllerUnmap));
    if (status != 0) {
        addStatusRow(run, targetId, "Show", status,
                     firmwareText(status, "Failed to get controller Unmap Configuration."));
        read = false;
    }
    status = static_cast<int32_t>(vd->getScsiUnmapConfig(&volumeUnmap));
    if (status != 0) {
        addStatusRow(run, targetId, "Show", status,
                     firmwareText(status, "Failed to set SCSI Unmap Information."));
        read = false;
    }
    if (read) {
        json::Object row;
        row["JBOD"] = json::Number(targetId);
        // The controller setting comes first: when it is off the answer is N/A whatever the volume
        // holds, and when it is on the volume decides between Yes and No.
        row["Unmap Enabled"] = json::String(!controllerUnmap ? "N/A" : (volumeUnmap ? "Yes" : "No"));
        run.rows.Insert(row);
        addStatusRow(run, targetId, "Show", 0, "");
    }
    return true;
}

// Adds one summary row and a success status for the volume, or just a failed status row. A
// half-filled row is dropped on failure because it is inserted only after the status check.
void ShowEpdInfoCp::showSummary(Run& run, VirtualDisk* vd, uint8_t targetId) {
    DebugScope scope("ShowEpdInfoCp::showSummary");
    json::Object row;
    int32_t status = static_cast<int32_t>(vd->getJbodInfo(&row));
    debugLog(4, "ShowEpdInfoCp::process getting EPD info data ret=%d", status);
    if (status != 0) {
        addStatusRow(run, targetId, "show", status,
                     firmwareText(status, run.isEpd ? "Failed to get EPD information"
                                                    : "Failed to get JBOD information"));
        return;
    }
    addStatusRow(run, targetId, "Show", 0, "");
    run.rows.Insert(row);
    // Replaced with each volume shown, so process attaches the legend of the last successful one.
    run.legend = vd->getJbodLegend(run.isEpd ? 1 : 0);
}
