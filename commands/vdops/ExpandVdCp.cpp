// The expansion display and the routines both expansion forms share.
#include "commands/vdops/ExpandVdCp.h"

#include <cstdint>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdops/VdPick.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {
uint64_t saturatingMul(uint64_t a, uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

// a - b - c, 0 where it would go below 0.
uint64_t saturatingSub(uint64_t a, uint64_t b, uint64_t c = 0) {
    if (b > a)
        return 0;
    a -= b;
    return c > a ? 0 : a - c;
}

void resetDisplayRow(json::Object& row) {
    row["VD"] = json::Number(0);
    row["Size"] = json::String("-");
    row["OCE"] = json::String("-");
    row["NoArrExp"] = json::String("-");
    row["WithArrExp"] = json::String("-");
    row["Status"] = json::String("-");
}
} // namespace

uint64_t ExpandVdCp::kibOf(uint64_t blocks, uint16_t blockSize) {
    DebugScope scope("ExpandVdCp::kibOf");
    if (blockSize == 0 || blockSize == 512)
        return blocks / 2;
    return saturatingMul(blocks, blockSize / 1024);
}

std::string ExpandVdCp::sizeText(uint64_t kib, bool dashForZero) {
    DebugScope scope("ExpandVdCp::sizeText");
    if (kib == 0 && dashForZero)
        return "-";
    char text[80] = {0};
    if (gOemWording)
        formatSizeIec(kib, text);
    else
        formatSize(kib, text);
    return text;
}

bool ExpandVdCp::capacityOf(uint8_t level, uint64_t minDriveBlocks, uint8_t drivesPerSpan,
                            uint64_t* capacity) {
    DebugScope scope("ExpandVdCp::capacityOf");
    switch (level) {
    case 0:
        *capacity = saturatingMul(minDriveBlocks, drivesPerSpan);
        return true;
    case 1:
        *capacity = saturatingMul(minDriveBlocks, drivesPerSpan) / 2;
        return true;
    case 5:
        *capacity = saturatingMul(minDriveBlocks, drivesPerSpan > 1 ? drivesPerSpan - 1u : 0u);
        return true;
    case 6:
        *capacity = saturatingMul(minDriveBlocks, drivesPerSpan > 2 ? drivesPerSpan - 2u : 0u);
        return true;
    default:
        return false;
    }
}

uint8_t ExpandVdCp::percentCeil(uint64_t requested, uint64_t available) {
    DebugScope scope("ExpandVdCp::percentCeil");
    if (available == 0)
        return 0;
    // 100 x requested / available by repeated addition: the remainder stays
    // below available, so no step overflows.
    uint64_t quotient = 0, remainder = 0;
    for (int i = 0; i < 100; ++i) {
        if (remainder >= available - requested) {
            remainder -= available - requested;
            ++quotient;
        } else {
            remainder += requested;
        }
    }
    if (quotient <= 99 && remainder != 0)
        ++quotient;
    return static_cast<uint8_t>(quotient > 100 ? 100 : quotient);
}

uint64_t ExpandVdCp::shareOf(uint8_t percent, uint64_t available) {
    DebugScope scope("ExpandVdCp::shareOf");
    return available / 100 * percent + available % 100 * percent / 100;
}

std::string ExpandVdCp::vdSizeText(VirtualDisk* vd) {
    DebugScope scope("ExpandVdCp::vdSizeText");
    json::Object info;
    vd->getVdInfo(&info);
    const json::String& size = static_cast<const json::Object&>(info)["Size"];
    return size.Value().empty() ? "-" : size.Value();
}

int ExpandVdCp::deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list) {
    DebugScope scope("ExpandVdCp::deleteArrSpInfoList");
    if (!list)
        return 0;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
    return 0;
}

int ExpandVdCp::setCmdStatus(int status, std::string text) {
    DebugScope scope("ExpandVdCp::setCmdStatus");
    return scope.exit(
        recordStatus(status, text, "expansion operation succeeded", "expansion operation failed"));
}

int ExpandVdCp::process(CommandContext& context) {
    DebugScope scope("ExpandVdCp::process");
    if (!context.manager)
        return scope.exit(setCmdStatus(-1, "Memory allocation failed"));
    if (context.options.count(TOKEN_SHOW) > 0)
        return scope.exit(process_show(context));
    return scope.exit(process_expand(context));
}

bool ExpandVdCp::startChecks(CommandContext& context, int* result) {
    DebugScope scope("ExpandVdCp::startChecks");
    Adapter* adapter = nullptr;
    uint8_t supported = 0;
    if (context.getAdapter(&adapter) != 0 || !adapter ||
        adapter->isOCEwithNoDriveAdditionSupported(&supported) != 0)
        supported = 0;
    if (supported != 1) {
        *result = setCmdStatus(-1, "Online Capacity Expansion without adding drives is not supported");
        return false;
    }
    uint8_t count = 0;
    int32_t status = context.manager->getVdCount(&count);
    if (status != 0) {
        std::string text = getfwerrordescription(status);
        *result = handleOuput(-1, text.empty() ? "Get VD Count Failed" : text);
        *result = -1;
        return false;
    }
    debugLog(4, "ExpandVdCp::process_show - LD Count:%d", count);
    if (count == 0) {
        *result = setCmdStatus(-1, "Controller has no VD");
        return false;
    }
    return true;
}

bool ExpandVdCp::addNotFoundRows(CommandContext& context) {
    DebugScope scope("ExpandVdCp::addNotFoundRows");
    KeyValueView& options = context.options;
    if (options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL)
        return false;
    bool any = false;
    json::Object row;
    row["VD"] = json::Number(0);
    row["Status"] = json::String("-");
    for (int n = 0; n < options.count(TOKEN_OBJ_VD); ++n) {
        int number = options.intValue(TOKEN_OBJ_VD, static_cast<uint32_t>(n));
        row["VD"] = json::Number(number);
        if (context.manager->isTargetIdAlreadyUsed(static_cast<uint8_t>(number), 0) != 1) {
            row["Status"] = json::String("Not Found");
            detailedStatus->Insert(row);
            any = true;
        }
    }
    return any;
}

int ExpandVdCp::process_show(CommandContext& context) {
    DebugScope scope("ExpandVdCp::process_show");
    KeyValueView& options = context.options;
    gShowDetailedStatus = 1;
    int result = 0;
    if (!startChecks(context, &result))
        return scope.exit(result);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (context.manager->getVdList(&vds) != 0 || !vds)
        return scope.exit(setCmdStatus(-1, "Get VD Count Failed"));
    const bool all = options.intValue(TOKEN_OBJ_VD, 0) == TOKEN_OBJ_ALL;
    json::Array table;
    json::Object row;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        if (!vd)
            continue;
        resetDisplayRow(row);
        row["Size"] = json::String(vdSizeText(vd));
        row["VD"] = json::Number(vdpick::targetIdOf(vd));
        if (!all && !isVdInUsrList(vd, &options))
            continue;
        uint8_t valid = 0;
        if (vd->isVdValidToStartRecon(&valid) != 0 || valid != 1) {
            row["OCE"] = json::String("N");
            table.Insert(row);
            continue;
        }
        ArrayList<Span*>* spans = nullptr;
        if (vd->getSpanList(&spans) != 0 || !spans)
            continue;
        for (uint8_t s = 0; s < spans->getCount(); ++s) {
            if (showSpan(vd, spans->get(s), row, table) == kCommandEnds)
                return scope.exit(-1);
        }
    }
    bool failed = addNotFoundRows(context);
    if (!table.Empty()) {
        (*responseObject)["EXPANSION INFORMATION"] = table;
        (*responseObject)["Legacy Message"] = json::String(
            gOemWording
                ? "OCE - Online Capacity Expansion | WithArrExp - With Array Expansion \n VD=Virtual "
                  "Drive/Logical Drive | NoArrExp - Without Array Expansion\n"
                : "OCE - Online Capacity Expansion | WithArrExp - With Array Expansion \nNoArrExp - Without "
                  "Array Expansion\n");
    }
    if (failed)
        return scope.exit(setCmdStatus(-1, "None"));
    return scope.exit(setCmdStatus(0, "None"));
}

bool ExpandVdCp::arrayGrowth(VirtualDisk* vd, ::Array* array, uint64_t first, bool* grows, uint64_t* gain) {
    DebugScope scope("ExpandVdCp::arrayGrowth");
    *grows = false;
    *gain = 0;
    uint64_t arraySize = 0, minDrive = 0;
    if (array->getSize(&arraySize) != 0)
        arraySize = 0;
    if (array->getMinPdSize(&minDrive) != 0)
        minDrive = 0;
    if (arraySize >= minDrive)
        return true;
    uint8_t level = 0, perSpan = 0;
    uint64_t vdSize = 0, capacity = 0;
    vd->getPrl(&level);
    vd->getNumDrivesPerSpan(&perSpan);
    vd->getVdSize(&vdSize);
    if (!capacityOf(level, minDrive, perSpan, &capacity))
        return false;
    *grows = true;
    *gain = saturatingSub(capacity, vdSize, first);
    return true;
}

ExpandVdCp::SpanEnd ExpandVdCp::showSpan(VirtualDisk* vd, Span* span, json::Object& row, json::Array& table) {
    DebugScope scope("ExpandVdCp::showSpan");
    ::Array* array = nullptr;
    if (!span || span->getArray(&array) != 0 || !array)
        return kSpanDone;
    uint64_t start = 0, blocks = 0;
    if (span->getStartBlock(&start) != 0)
        start = 0;
    if (span->getNumBlocks(&blocks) != 0)
        blocks = 0;
    SpaceList* segments = nullptr;
    if (array->getFreeSpaceList(&segments) != 0) {
        row["OCE"] = json::String("N");
        segments = nullptr;
    }
    bool after = false;
    if (segments) {
        after = start == 0;
        for (uint16_t k = 0; !after && k < segments->getCount(); ++k)
            after = segments->get(k) && segments->get(k)->getStart() >= start + blocks;
    }
    if (!after)
        row["OCE"] = json::String("N");
    uint8_t missing = 0;
    if (array->isMissing(&missing) != 0 || missing) {
        deleteArrSpInfoList(segments);
        return kSpanDone;
    }
    uint16_t blockSize = 0;
    if (vd->getBlockSizeOfVd(&blockSize) != 0)
        blockSize = 0;
    uint64_t first = 0, last = 0;
    const uint16_t k = segments ? segments->getCount() : 0;
    bool readable = true;
    if (k == 1 && after) {
        row["OCE"] = json::String("Y");
        readable = array->getUsableFreeSpace(segments->get(0), &last) == 0;
        row["NoArrExp"] = json::String(sizeText(kibOf(last, blockSize), true));
    } else if (k == 1) {
        readable = array->getUsableFreeSpace(segments->get(0), &first) == 0;
    } else if (k >= 2) {
        readable = array->getUsableFreeSpace(segments->get(0), &first) == 0;
        row["OCE"] = json::String("Y");
        readable = readable && array->getUsableFreeSpace(segments->get(k - 1), &last) == 0;
        row["NoArrExp"] = json::String(sizeText(kibOf(last, blockSize), true));
    }
    deleteArrSpInfoList(segments);
    if (!readable)
        return kSpanDone;
    bool grows = false;
    uint64_t gain = 0;
    if (!arrayGrowth(vd, array, first, &grows, &gain))
        return kCommandEnds;
    if (grows) {
        row["WithArrExp"] = json::String(sizeText(kibOf(gain, blockSize), true));
        row["OCE"] = json::String("Y");
    }
    table.Insert(row);
    return kSpanDone;
}
