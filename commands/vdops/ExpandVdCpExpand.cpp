// The expansion itself: per array of each named virtual drive, the space of
// its last free segment (and what growing the array adds), the reconstruction
// that takes the requested share of it, and a row of what was granted.
#include <cstdint>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/ExpandVdCp.h"
#include "commands/vdops/VdPick.h"
#include "grammar/TokenCodes.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
void resetResultRow(json::Object& row) {
    static const char* const kTexts[] = {"Size",    "FreSpc",  "ReqSize", "AbsUsrSz",
                                         "%FreSpc", "NewSize", "Status"};
    row["VD"] = json::Number(0);
    for (const char* name : kTexts)
        row[name] = json::String("-");
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return b > UINT64_MAX - a ? UINT64_MAX : a + b;
}
} // namespace

ExpandVdCp::SpanEnd ExpandVdCp::failRow(Expansion& run, const std::string& text) {
    DebugScope scope("ExpandVdCp::failRow");
    (*run.status)["Status"] = json::String(text);
    detailedStatus->Insert(*run.status);
    return kVdFailed;
}

int ExpandVdCp::process_expand(CommandContext& context) {
    DebugScope scope("ExpandVdCp::process_expand");
    KeyValueView& options = context.options;
    int result = 0;
    if (!startChecks(context, &result))
        return scope.exit(result);
    KeyValue* size = options.get(TOKEN_SIZE, 0);
    const int64_t sectors = size ? size->getLongValue() : 0;
    if (sectors <= 0)
        return scope.exit(setCmdStatus(-1, "Online Capacity Expansion with size zero is not needed"));
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (context.manager->getVdList(&vds) != 0 || !vds)
        return scope.exit(setCmdStatus(-1, "Get VD Count Failed"));

    json::Array table;
    json::Object row, status;
    status["VD"] = json::Number(0);
    status["Status"] = json::String("-");
    Expansion run = {static_cast<uint64_t>(sectors), options.count(TOKEN_EXPANDARRAY) > 0, &row, &status,
                     &table};
    const bool all = options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL;
    bool failed = false;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!vd)
            continue;
        resetResultRow(row);
        const int targetId = vdpick::targetIdOf(vd);
        row["VD"] = json::Number(targetId);
        status["VD"] = json::Number(targetId);
        row["Size"] = json::String(vdSizeText(vd));
        row["ReqSize"] = json::String(sizeText(run.sectors / 2, false));
        if (!all && !isVdInUsrList(vd, &options))
            continue;
        uint8_t valid = 0;
        if (vd->isVdValidToStartRecon(&valid) != 0 || valid != 1) {
            failRow(run, "Expansion not possible");
            failed = true;
            continue;
        }
        ArrayList<Span*>* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || !spans)
            continue;
        for (uint8_t s = 0; s < spans->getCount(); ++s) {
            SpanEnd end = expandSpan(vd, spans->get(s), run, &result);
            if (end == kCommandEnds)
                return scope.exit(result);
            if (end == kVdFailed)
                failed = true;
            if (end != kSpanDone)
                break;
        }
    }
    failed = addNotFoundRows(context) || failed;
    if (!table.Empty()) {
        (*responseObject)["EXPANSION RESULT"] = table;
        (*responseObject)["Legacy Message"] = json::String(
            "Size - Current VD size|FreSpc - Freespace available before expansion\n%FreSpc - "
            "Requested expansion size in % of available free space\nAbsUsrSz - User size rounded "
            "to nearest %\n");
    } else {
        (*responseObject)["Legacy Message"] = json::String("DG=Array |VD=Logical Drive|Size=Current VD size");
    }
    if (failed)
        return scope.exit(setCmdStatus(-1, ""));
    return scope.exit(setCmdStatus(0, ""));
}

ExpandVdCp::SpanEnd ExpandVdCp::expandSpan(VirtualDisk* vd, Span* span, Expansion& run, int* result) {
    DebugScope scope("ExpandVdCp::expandSpan");
    ::Array* array = nullptr;
    if (!span || span->getArray(&array) != 0 || !array)
        return kSpanDone;
    uint8_t missing = 0;
    uint32_t status = array->isMissing(&missing);
    if (status != 0) {
        *result = static_cast<int>(status);
        return kCommandEnds;
    }
    if (missing)
        return kSpanDone;
    SpaceList* segments = nullptr;
    status = array->getFreeSpaceList(&segments);
    if (status != 0) {
        segments = nullptr;
        if (status == ::Array::kNoFreeSpace && !run.expandArray)
            return failRow(run, "OCE Not possible");
    }
    uint16_t blockSize = 0;
    if (vd->getBlockSizeOfVd(&blockSize) != 0)
        blockSize = 0;
    uint64_t first = 0, last = 0;
    const uint16_t k = segments ? segments->getCount() : 0;
    bool readable = true;
    if (k >= 2)
        readable = array->getUsableFreeSpace(segments->get(0), &first) == 0;
    if (k >= 1 && readable) {
        readable = array->getUsableFreeSpace(segments->get(k - 1), &last) == 0;
        (*run.row)["NoArrExp"] = json::String(sizeText(kibOf(last, blockSize), true));
    }
    deleteArrSpInfoList(segments);
    if (!readable)
        return kSpanDone;

    // What growing the array adds beyond the last free segment, never below 0.
    bool grows = false;
    uint64_t extra = 0;
    if (!arrayGrowth(vd, array, first, &grows, &extra)) {
        *result = -1;
        return kCommandEnds;
    }
    extra = extra > last ? extra - last : 0;

    // The request in the virtual drive's blocks; a block size below 512 has no
    // whole count of sectors per block.
    if (blockSize != 0 && blockSize < 512)
        return failRow(run, "Unsupported block size");
    const uint64_t requested = blockSize != 0 ? run.sectors / (blockSize / 512) : run.sectors;
    const uint64_t withArray = saturatingAdd(last, extra);
    if (requested > last && (!run.expandArray || withArray < requested)) {
        return failRow(run, !run.expandArray && withArray >= requested
                                ? "Insufficient Space, expand array to get the additional space"
                                : "Insufficient Space");
    }
    if (run.expandArray && array->expandArray() != 0)
        return failRow(run, "Array Expansion Failed");
    const uint64_t available = run.expandArray ? withArray : last;
    if (available == 0)
        return failRow(run, "Insufficient Space");

    uint8_t level = 0;
    vd->getPrl(&level);
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (array->getPdList(&drives) != 0 || !drives)
        return kVdEnds;
    const uint8_t percent = percentCeil(requested, available);
    debugLog(4, "ExpandVdCp::expandSpan requested=%llu available=%llu percent=%d",
             static_cast<unsigned long long>(requested), static_cast<unsigned long long>(available), percent);
    status = vd->startRecons(level, 0, drives, percent);
    if (status != 0)
        return failRow(run, getfwerrordescription(static_cast<int>(status)));

    uint64_t newVdSize = 0;
    vd->getVdSize(&newVdSize);
    const uint64_t granted = shareOf(percent, available);
    const uint64_t total = saturatingAdd(granted, newVdSize);
    uint64_t totalKib = total / 2;
    if (blockSize != 0 && blockSize != 512)
        totalKib = total / 1024 > UINT64_MAX / blockSize ? UINT64_MAX : total / 1024 * blockSize;
    (*run.row)["FreSpc"] = json::String(sizeText(kibOf(available, blockSize), false));
    (*run.row)["%FreSpc"] = json::Number(percent);
    (*run.row)["AbsUsrSz"] = json::String(sizeText(kibOf(granted, blockSize), false));
    (*run.row)["NewSize"] = json::String(sizeText(totalKib, false));
    run.table->Insert(*run.row);
    return kSpanDone;
}
