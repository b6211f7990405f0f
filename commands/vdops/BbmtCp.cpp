// The bad-block log display and its clearing.
#include "commands/vdops/BbmtCp.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
#include "commands/vdops/VdRows.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {
enum : uint32_t {
    kLogSize = 32,         // one virtual drive's summary
    kListHead = 8,         // count, then a word not read
    kListSize = 0x40008,   // the head and a summary per target id
    kFwNotEnabled = 1,     // bad-block management is off
    kFwInvalidTarget = 12, // no such virtual drive
    kNoTarget = 255,
};
const int32_t kRowCode = -1;
} // namespace

const char* BbmtCp::text(uint32_t id) {
    DebugScope scope("BbmtCp::text");
    const char* resolved = Resource::getInstance()->getString(id);
    snprintf(message, sizeof(message), "%s", resolved ? resolved : "");
    return message;
}

void BbmtCp::addRow(uint8_t targetId, int32_t code, const char* rowText) {
    DebugScope scope("BbmtCp::addRow");
    vdrows::addStatusRow(detailedStatus, getCtrlIndex(), targetId, code, rowText);
}

void BbmtCp::addDataRow(uint8_t targetId, VirtualDisk* vd, uint64_t corrected, uint64_t uncorrected) {
    DebugScope scope("BbmtCp::addDataRow");
    char* name = nullptr;
    if (vd->getName(&name) != 0)
        name = nullptr;
    json::Object row;
    row["VD"] = json::Number(targetId);
    row["Name"] = json::String(name ? name : "");
    // Only the low 32 bits of each count, as a signed number.
    row["Corrected entries"] = json::Number(static_cast<int32_t>(static_cast<uint32_t>(corrected)));
    row["Un-Corrected entries"] = json::Number(static_cast<int32_t>(static_cast<uint32_t>(uncorrected)));
    responseArray->Insert(row);
}

int BbmtCp::process(CommandContext& context) {
    DebugScope scope("BbmtCp::process");
    memset(message, 0, sizeof(message));
    Controller* controller = context.controller;
    RaidManager* manager = context.manager;
    if (!manager) {
        handleOuput(-1, "Memory allocation failed");
        return scope.exit(-1);
    }
    uint8_t vdCount = 0;
    int32_t status = manager->getVdCount(&vdCount);
    debugLog(4, "getVdCount return value is %d and Vd count is %d", status, vdCount);
    if (status != 0) {
        std::string firmware = getfwerrordescription(status);
        handleOuput(-1, firmware.empty() ? "Show BBMT failed" : firmware);
        return scope.exit(-1);
    }
    Adapter* adapter = context.adapterOrReply(*this, text(44));
    if (!adapter)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    Run run = {&context, manager, controller, nullptr, &options, 0, false, false, false, 0};
    run.count = static_cast<uint8_t>(options.count(TOKEN_OBJ_VD));
    if (options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL) {
        run.all = true;
        run.count = vdCount;
    }
    if (vdCount == 0) {
        handleOuput(0, text(2));
        return scope.exit(0);
    }
    if (manager->getVdList(&run.vds) != 0 || !run.vds) {
        handleOuput(-1, text(45));
        return scope.exit(-1);
    }
    debugLog(4, "Sorting Vd list");
    manager->sortVdList(run.vds);

    const uint16_t verb = context.command.getTokenId();
    int result = 0;
    if (verb == TOKEN_SHOW) {
        debugLog(4, "Processing SHOW suboption");
        End end = run.all ? showAll(run, &result) : showNamed(run, &result);
        if (end == kReplied)
            return scope.exit(result);
        if (gOemWording && !run.invalid) {
            (*responseObject)["VD Status"] = *responseArray;
            (*responseObject)["Legacy Message"] = json::String(getLegend());
        }
    } else if (verb == TOKEN_DELETE || verb == TOKEN_DEL) {
        deleteLogs(run, &result);
        if (result != 0 && !run.failed)
            return scope.exit(result);
    }
    if (run.failed && gOemWording)
        (*responseObject)["Legacy Message"] = json::String(getLegend());
    handleOuput(run.failed ? 1 : 0, *description);
    return scope.exit(run.last);
}

BbmtCp::End BbmtCp::showAll(Run& run, int* result) {
    DebugScope scope("BbmtCp::showAll");
    std::vector<uint8_t> list(kListSize, 0);
    DcmdQmxDpParams params(HX_DCMD_LD_BBM_LOG_LIST_GET, 0, 0, 0, list.data(), 0);
    params.setBufferSize(kListSize);
    int32_t status = run.controller->execute(&params);
    debugLog(4, "BBMLogGet returns %d", status);
    if (status == static_cast<int32_t>(kFwNotEnabled)) {
        handleOuput(-1, text(46));
        *result = 1;
        return kReplied;
    }
    if (status != 0) {
        addRow(0, kRowCode, text(47));
        run.failed = true;
        *result = status;
        return kReplied; // the root processor prints the row with this status
    }
    // Entries only from what the transfer delivered.
    uint32_t moved = params.getTransferredLength();
    ByteReader reader(
        list.data(), moved == DcmdQmxDpParams::kTransferNotReported || moved > kListSize ? kListSize : moved);
    const uint32_t reported = reader.u32(0);
    for (uint32_t i = 0; i < run.vds->getCount() && i < reported; ++i) {
        VirtualDisk* vd = run.vds->get(static_cast<uint16_t>(i));
        if (!vd || vd->isVolumeEPD())
            continue;
        const uint8_t targetId = vdpick::targetIdOf(vd);
        if (targetId == kNoTarget) {
            handleOuput(-1, text(29));
            continue;
        }
        const size_t at = kListHead + kLogSize * size_t(targetId);
        addDataRow(targetId, vd, reader.u64(at), reader.u64(at + 8));
    }
    return kGoOn;
}

BbmtCp::End BbmtCp::showNamed(Run& run, int* result) {
    DebugScope scope("BbmtCp::showNamed");
    for (uint8_t i = 0; i < run.count; ++i) {
        const uint8_t n = static_cast<uint8_t>(run.options->intValue(TOKEN_OBJ_VD, i));
        if (run.manager->isTargetIdAlreadyUsed(n, 0) != 1) {
            addRow(n, kRowCode, text(29));
            run.failed = true;
            run.invalid = true;
            continue;
        }
        VirtualDisk* vd = vdpick::findVd(run.vds, n);
        if (!vd)
            continue;
        uint64_t corrected = 0, uncorrected = 0;
        int32_t status = static_cast<int32_t>(vd->getBbmLog(&corrected, &uncorrected));
        debugLog(4, "BBMLogGet returns %d", status);
        if (status == 0) {
            addDataRow(n, vd, corrected, uncorrected);
            continue;
        }
        if (status == static_cast<int32_t>(kFwNotEnabled)) {
            handleOuput(-1, text(46));
            *result = 1;
        } else if (status == static_cast<int32_t>(kFwInvalidTarget)) {
            handleOuput(status, text(29));
            *result = status;
        } else {
            handleOuput(status, text(47));
            *result = status;
        }
        return kReplied;
    }
    return kGoOn;
}

// Every drive gets its row and the command one reply after the loop, so a
// failure on a later drive is not hidden behind an earlier clear.
void BbmtCp::deleteLogs(Run& run, int* result) {
    DebugScope scope("BbmtCp::deleteLogs");
    debugLog(4, "Processing DELETE suboption");
    Adapter* adapter = nullptr;
    uint8_t supported = 0;
    if (run.context->getAdapter(&adapter) != 0 || !adapter || adapter->isBBMSupported(&supported) != 0)
        supported = 0;
    bool cleared = false;
    for (uint8_t i = 0; i < run.count; ++i) {
        uint8_t n = 0;
        VirtualDisk* vd = nullptr;
        if (run.all) {
            vd = i < run.vds->getCount() ? run.vds->get(i) : nullptr;
            n = vd ? vdpick::targetIdOf(vd) : 0;
        } else {
            n = static_cast<uint8_t>(run.options->intValue(TOKEN_OBJ_VD, i));
            if (run.manager->isTargetIdAlreadyUsed(n, 0) != 1) {
                json::Object row;
                crtDtldStatusForLdOp(n, "-", static_cast<uint32_t>(kRowCode), text(29), &row, 1, 0);
                detailedStatus->Insert(row);
                run.failed = true;
                continue;
            }
            vd = vdpick::findVd(run.vds, n);
        }
        if (!vd)
            continue;
        if (!supported) {
            handleOuput(-1, text(47));
            *result = -1;
            run.failed = false;
            return;
        }
        uint8_t badBlocks = 0;
        if (vd->getBadBlockStatus(&badBlocks) != 0)
            badBlocks = 0;
        if (!badBlocks) {
            addRow(n, kRowCode, "There is no Bad Block to clear.");
            run.failed = true;
            continue;
        }
        run.last = static_cast<int32_t>(vd->clearVdBadBlock());
        if (run.last == 0) {
            addRow(n, 0, "");
            cleared = true;
        } else {
            addRow(n, kRowCode, "Failed to Clear BBM log.");
            run.failed = true;
        }
    }
    if (cleared && !run.failed)
        *description = "Successfully cleared BBM Log.";
}
