// The free-space display: walks the drive groups as the user numbers them and
// turns every free segment of a group's first array into the capacity a new
// virtual drive could have there, over all spans of the group.
#include "commands/vdconfig/CpShowFreeSpc.h"

#include <cstdint>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// KB of a count of blocks of the given size (0 counts as 512 bytes), exact
// wherever the product fits 64 bits.
uint64_t blocksToKb(uint64_t blocks, uint16_t blockSize) {
    if (blockSize == 0 || blockSize == 512)
        return blocks / 2;
    if (blocks <= UINT64_MAX / blockSize)
        return blocks * blockSize / 1024;
    return blocks / 1024 * blockSize;
}

void deleteSegments(SpaceList* segments) {
    if (!segments)
        return;
    for (uint16_t i = 0; i < segments->getCount(); ++i)
        delete segments->get(i);
    delete segments;
}
} // namespace

std::string CpShowFreeSpc::getLegend() {
    DebugScope scope("CpShowFreeSpc::getLegend");
    if (gOemWording)
        return "ID=Index|DG=Array |AftrVD=Identify Freespace After LD \n";
    return "ID=Index|DG=Drive Group|AftrVD=Identify Freespace After VD \n";
}

int32_t CpShowFreeSpc::reportStatus(int32_t status, std::string text) {
    DebugScope scope("CpShowFreeSpc::reportStatus");
    if (status != 0) {
        std::string firmware = getfwerrordescription(status);
        if (text.empty()) {
            if (gCmdStatus != 0 && !description->empty())
                text = *description;
            else
                text = firmware.empty() ? "Show Freespace Failed" : firmware;
        } else if (!firmware.empty()) {
            text = firmware;
        }
    } else if (text.empty()) {
        text = "Show Freespace Succeeded";
    }
    setStatus(status, text);
    return scope.exit(status);
}

void CpShowFreeSpc::appendNumbered(json::Array& found, json::Array* rows, int32_t* lastId) {
    DebugScope scope("CpShowFreeSpc::appendNumbered");
    for (size_t i = 0; i < found.Size(); ++i) {
        found[i]["ID"] = JLong(++*lastId);
        rows->Insert(found[i]);
    }
}

int CpShowFreeSpc::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("CpShowFreeSpc::process");
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(reportStatus(kStatusCommandFailed, ""));
    gCpController = cpc;

    json::Array rows;
    int32_t count = getallfreespace(manager, &rows);
    debugLog(4, "CpShowFreeSpc::process Count=%d", count);
    if (!rows.Empty())
        (*responseObject)["FREE SPACE DETAILS"] = rows;
    (*responseObject)["Total Slot Count"] = JLong(count);
    (*responseObject)["Legacy Message"] = JString(getLegend());
    return scope.exit(0);
}

int32_t CpShowFreeSpc::getallfreespace(RaidManager* manager, json::Array* rows) {
    DebugScope scope("CpShowFreeSpc::getallfreespace");
    ArrayList<DiskGroup*>* groups = nullptr;
    if (!manager || !rows || manager->getDiskGroupList(&groups) != 0 || !groups)
        return scope.exit(0);
    debugLog(4, "CpShowFreeSpc::getallfreespace DGList Count=%d", groups->getCount());
    int32_t lastId = 0;
    uint16_t hidden = 0;
    for (uint16_t i = 0; i < groups->getCount(); ++i) {
        if (getDgKind(groups->get(i)) != kDgShown) {
            ++hidden;
            continue;
        }
        json::Array found;
        if (getfreespace(manager, &found, i, hidden) > 0)
            appendNumbered(found, rows, &lastId);
    }
    debugLog(4, "CpShowFreeSpc::getallfreespace Freespace count=%d", lastId);
    return scope.exit(lastId);
}

int32_t CpShowFreeSpc::getFreeSpaceForDgs(RaidManager* manager, json::Array* rows, KeyValueView& options) {
    DebugScope scope("CpShowFreeSpc::getFreeSpaceForDgs");
    if (options.count(TOKEN_OBJ_DG) == 0)
        return scope.exit(0);
    if (options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL)
        return scope.exit(getallfreespace(manager, rows));
    ArrayList<DiskGroup*>* groups = nullptr;
    if (!manager || !rows || manager->getDiskGroupList(&groups) != 0 || !groups)
        return scope.exit(0);
    int32_t lastId = 0;
    for (int n = 0; n < options.count(TOKEN_OBJ_DG); ++n) {
        const int wanted = options.intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(n));
        // A group named twice is shown once, as in the topology.
        bool named = false;
        for (int earlier = 0; earlier < n && !named; ++earlier)
            named = options.intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(earlier)) == wanted;
        if (named)
            continue;
        uint16_t hidden = 0;
        int shown = 0;
        for (uint16_t i = 0; wanted >= 0 && i < groups->getCount(); ++i) {
            if (getDgKind(groups->get(i)) != kDgShown) {
                ++hidden;
                continue;
            }
            if (shown++ != wanted)
                continue;
            json::Array found;
            if (getfreespace(manager, &found, i, hidden) > 0)
                appendNumbered(found, rows, &lastId);
            break;
        }
    }
    return scope.exit(lastId);
}

int32_t CpShowFreeSpc::getfreespace(RaidManager* manager, json::Array* rows, uint16_t index,
                                    uint16_t hiddenBefore) {
    DebugScope scope("CpShowFreeSpc::getfreespace");
    ArrayList<DiskGroup*>* groups = nullptr;
    if (!manager || !rows || manager->getDiskGroupList(&groups) != 0 || !groups)
        return scope.exit(-1);
    debugLog(4, "CpShowFreeSpc::getfreespace DGList Count=%d", groups->getCount());
    DiskGroup* group = index < groups->getCount() ? groups->get(index) : nullptr;
    ArrayList<::Array*>* arrays = nullptr;
    if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
        return scope.exit(-1);
    ::Array* first = arrays->get(0);

    json::Object row;
    row["ID"] = JLong(0);
    row["DG"] = JLong(0);
    row["AftrVD"] = JString("-");
    row["Size"] = JString("0 GB");

    SpaceList* segments = nullptr;
    uint32_t status = first->getSpaceUsageInfo(&segments);
    debugLog(4, "CpShowFreeSpc::getfreespace - getSpaceUsageInfo retCode=%d", status);
    if (status != 0 || !segments)
        return scope.exit(-1);
    // The sizes count in the blocks of the group's drives; a group without a
    // virtual drive has no level to size a new one by and gets no rows below.
    uint16_t blockSize = 0;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (first->getVdList(&vds) == 0 && vds && vds->getCount() && vds->get(0) &&
        vds->get(0)->getBlockSizeOfVd(&blockSize) != 0)
        blockSize = 0;
    debugLog(4, "CpShowFreeSpc::getfreespace - ArraySpaceInfoList count=%d", segments->getCount());

    const uint64_t spans = arrays->getCount();
    int32_t added = 0;
    for (uint16_t i = 0; i < segments->getCount(); ++i) {
        ArraySpaceInfo* segment = segments->get(i);
        uint64_t capacity = 0;
        if (!segment || first->getUsableFreeSpace(segment, &capacity) != 0 || capacity > UINT64_MAX / spans)
            continue;
        debugLog(4, "CpShowFreeSpc::getfreespace - spanFreeSpaceBlocks=%llu  for index=%d",
                 static_cast<unsigned long long>(capacity), i);
        VirtualDisk* owner = segment->getVd();
        if (owner) {
            VdId* id = dynamic_cast<VdId*>(owner->getId());
            if (id)
                row["AftrVD"] = JLong(id->getId());
            continue;
        }
        const uint64_t total = capacity * spans;
        if (total != 0) {
            char size[80];
            if (gOemWording)
                formatSizeIec(blocksToKb(total, blockSize), size);
            else
                formatSize(blocksToKb(total, blockSize), size);
            row["ID"] = JLong(added);
            row["DG"] = JLong(index - hiddenBefore);
            row["Size"] = JString(size);
            rows->Insert(row);
            ++added;
        }
        row["AftrVD"] = JString("-");
    }
    deleteSegments(segments);
    return scope.exit(added);
}
