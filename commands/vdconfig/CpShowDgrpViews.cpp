// The SSD-cache and mirror views of the drive-group display: the SSD-cache
// groups with the virtual drives their cache serves, and the groups whose
// virtual drive belongs to a mirror set.
#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/CpShowDgrp.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"

namespace {
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// The first virtual drive of the group's first array; null when there is none.
VirtualDisk* firstVd(ArrayList<Array*>* arrays) {
    if (!arrays || arrays->getCount() == 0 || !arrays->get(0))
        return nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (arrays->get(0)->getVdList(&vds) != 0 || !vds || vds->getCount() == 0)
        return nullptr;
    return vds->get(0);
}
} // namespace

int32_t CpShowDgrp::process_xj(RaidManager* manager, ArrayList<DiskGroup*>* shown) {
    DebugScope scope("CpShowDgrp::process_xj");
    if (!manager)
        return scope.exit(reportStatus(0xFF, ""));
    json::Array cacheRows;
    uint8_t cacheGroups = 0;
    for (uint16_t i = 0; shown && i < shown->getCount(); ++i) {
        DiskGroup* group = shown->get(i);
        if (!group)
            continue;
        ArrayList<Array*>* arrays = nullptr;
        uint32_t status = group->getArrayList(&arrays);
        if (status != 0) {
            setStatus(static_cast<uint8_t>(status), "");
            return scope.exit(static_cast<uint8_t>(status));
        }
        VirtualDisk* vd = firstVd(arrays);
        if (vd && vd->isVdSSCD()) {
            group->showTopology(&cacheRows, static_cast<uint8_t>(i), 1, 0, 0);
            ++cacheGroups;
        }
    }
    json::Array cachedRows;
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds) {
        for (uint16_t v = 0; v < vds->getCount(); ++v) {
            VirtualDisk* vd = vds->get(v);
            VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
            uint8_t cached = 0;
            if (!id || manager->getSSDCachingStatus(id->getId(), &cached) != 0 || cached != 1)
                continue;
            json::Object row;
            if (vd->getVdInfo(&row) == 0)
                cachedRows.Insert(row);
        }
    }
    json::Object section;
    if (!cacheRows.Empty()) {
        section["Cindral Virtual Drives"] = cacheRows;
        section["Total Cindral Virtual  Drives"] = JLong(cacheGroups);
        if (!cachedRows.Empty())
            section["Cached Virtual Drives"] = cachedRows;
        section["Total Cached Drives"] = JLong(static_cast<long>(cachedRows.Size()));
    } else if (getOutputMode() == 2) {
        section["Legacy Message"] = JString("Couldn't find any cindrel configuration");
    }
    if (!section.Empty())
        responseObject->InsertAll(section);
    return scope.exit(reportStatus(0, ""));
}

int32_t CpShowDgrp::process_mirror(CommandContext& context, ArrayList<DiskGroup*>* shown) {
    DebugScope scope("CpShowDgrp::process_mirror");
    RaidManager* manager = context.manager;
    KeyValueView& options = context.options;
    if (!manager)
        return scope.exit(reportStatus(0xFF, ""));
    Adapter* adapter = nullptr;
    uint8_t breakMirror = 0;
    if (context.getAdapter(&adapter) == 0 && adapter)
        adapter->isBreakMirrorSupported(&breakMirror);
    if (breakMirror != 1)
        return scope.exit(reportStatus(-1, "Mirroring feature is not supported"));

    const bool all = options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL;
    const uint16_t count = shown ? shown->getCount() : 0;
    bool noMirror = !all && addNotFoundRows(count, options);
    json::Array mirrorRows;
    for (uint16_t i = 0; i < count; ++i) {
        DiskGroup* group = shown->get(i);
        if (!group || !(all || isDgInGivenDgList(i, &options)))
            continue;
        uint8_t foreign = 0;
        group->doesAnyPdContainFrnCfg(&foreign);
        ArrayList<Array*>* arrays = nullptr;
        if (group->getArrayList(&arrays) != 0 || !arrays)
            return scope.exit(reportStatus(-1, ""));
        VirtualDisk* vd = firstVd(arrays);
        if (!vd || vd->isJoinMirrorSet() != 1) {
            noMirror = true;
            continue;
        }
        json::Object vdRow;
        vd->getVdInfo(&vdRow);
        const json::Object& info = vdRow;
        json::Object row;
        row["DG"] = JLong(i);
        row["EID:Slot"] = JString("-");
        row["DID"] = JString("-");
        json::Object::iterator type = info.Find("TYPE");
        row["Type"] = type != info.End() ? (*type).element : json::UnknownElement(JString("-"));
        row["State"] = JString(foreign == 1 ? "Frgn" : "-");
        row["Size"] = JString("-");
        for (uint16_t a = 0; a < arrays->getCount(); ++a) {
            if (!arrays->get(a))
                return scope.exit(reportStatus(-1, ""));
            ArrayList<PhysicalDevice*>* drives = nullptr;
            if (arrays->get(a)->getPdList(&drives) != 0 || !drives)
                continue;
            // The row ends with the values of the group's last present drive.
            for (uint16_t d = 0; d < drives->getCount(); ++d) {
                PhysicalDevice* drive = drives->get(d);
                uint8_t missing = 1;
                json::Object driveRow;
                if (!drive || drive->isPdMissing(&missing) != 0 || missing || drive->PdInfo(&driveRow) != 0)
                    continue;
                const json::Object& shownRow = driveRow;
                row["EID:Slot"] = shownRow["EID:Slt"];
                row["DID"] = shownRow["DID"];
                row["Size"] = shownRow["Size"];
            }
        }
        mirrorRows.Insert(row);
    }
    json::Object section;
    if (!mirrorRows.Empty()) {
        section["TOPOLOGY"] = mirrorRows;
        section["Legacy Message"] = JString(DiskGroup::getTopologyLegend());
    } else if (getOutputMode() == 2) {
        section["Legacy Message"] =
            JString(gOemWording ? "No mirrored Arrays found" : "No mirrored diskgroups found");
    }
    responseObject->InsertAll(section);
    if (noMirror)
        return scope.exit(reportStatus(-1, "Some of the mentioned drive groups doesn't have mirror"));
    return scope.exit(reportStatus(0, ""));
}
