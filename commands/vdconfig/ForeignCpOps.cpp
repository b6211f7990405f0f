// The foreign-configuration operations on all foreign configurations at once:
// the topology with its virtual drives and locked drives, the preview of the
// configuration an import would make, the import and the delete.
#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "commands/vdconfig/ForeignCp.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/RmCfg.h"
#include "model/VirtualDisk.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
typedef json::TrivialType_T<std::string> JString;

enum : uint8_t { kAllForeign = 255 };

const char kReadFailed[] = "Failed to read foreign configuration";

// The block size of the first present drive of the list; 0 when none is.
uint16_t firstPresentBlockSize(ArrayList<PhysicalDevice*>* drives) {
    for (uint16_t d = 0; drives && d < drives->getCount(); ++d) {
        PhysicalDevice* drive = drives->get(d);
        uint8_t missing = 1;
        if (!drive || drive->isPdMissing(&missing) != 0 || missing)
            continue;
        uint16_t size = 0;
        drive->getBlockSize(&size);
        return size;
    }
    return 0;
}
} // namespace

uint32_t ForeignCp::process_show_all(RaidManager* manager) {
    DebugScope scope("ForeignCp::process_show_all");
    json::Array topology;
    json::Array vdRows;
    uint8_t n = 0;
    RmCfg* cfg = nullptr;
    ArrayList<DiskGroup*>* groups = nullptr;
    bool noGroups = false;
    uint32_t status = readForeignGroups(manager, &cfg, &groups, &noGroups);
    if (status != 0 || noGroups)
        return scope.exit(endWith(noGroups ? static_cast<uint32_t>(-1) : status, kReadFailed));
    for (uint16_t g = 0; g < groups->getCount(); ++g) {
        DiskGroup* group = groups->get(g);
        if (!holdsForeignDrives(group))
            continue;
        ArrayList<Array*>* arrays = nullptr;
        status = group->getArrayList(&arrays);
        if (status == 0 && (!arrays || arrays->getCount() == 0 || !arrays->get(0)))
            status = static_cast<uint32_t>(-1);
        if (status != 0) {
            delete cfg;
            return scope.exit(status);
        }
        ArrayList<VirtualDisk*>* vds = nullptr;
        status = arrays->get(0)->getVdList(&vds);
        if (status != 0) {
            delete cfg;
            return scope.exit(endWith(status, "Failed to get VdList"));
        }
        ArrayList<PhysicalDevice*>* drives = nullptr;
        status = arrays->get(0)->getPdList(&drives);
        if (status != 0) {
            delete cfg;
            return scope.exit(endWith(status, "Failed to get PdList"));
        }
        uint16_t blockSize = firstPresentBlockSize(drives);
        for (uint16_t v = 0; vds && v < vds->getCount(); ++v) {
            VirtualDisk* vd = vds->get(v);
            if (!vd)
                continue;
            json::Object info;
            vd->getForeignVdInfo(&info);
            VdId* id = dynamic_cast<VdId*>(vd->getId());
            uint64_t blocks = 0;
            vd->getVdSize(&blocks);
            json::Object row;
            row["DG"] = json::Number(n);
            row["VD"] = json::Number(id ? id->getId() : 0);
            row["Size"] = JString(sizeText(blocks, blockSize));
            row["Type"] = JString(memberText(info, "TYPE"));
            row["Name"] = JString(memberText(info, "Name"));
            vdRows.Insert(row);
        }
        group->showTopology(&topology, n, 0, n, 1);
        ++n;
    }
    std::string legend = DiskGroup::getTopologyLegend();
    delete cfg;

    manager->refresh();
    json::Object lockedRow;
    static const char* const kMembers[] = {"DG",    "Arr", "Row",  "EID:Slot", "DID", "Type",
                                           "State", "BT",  "Size", "PDC",      "PI",  "SED"};
    for (const char* member : kMembers)
        lockedRow[member] = JString("-");
    uint8_t locked = appendLockedRows(manager, topology, lockedRow, true);

    if (!topology.Empty()) {
        (*responseObject)["Foreign Topology"] = topology;
        (*responseObject)["Foreign VD List"] = vdRows;
        (*responseObject)["Legacy Message"] = JString(legend);
    }
    snprintf(message, sizeof(message), "Total foreign %s", Resource::getInstance()->dgsTerm);
    (*responseObject)[message] = json::Number(n);
    if (locked)
        (*responseObject)["Total Locked Foreign PDs"] = json::Number(locked);
    return scope.exit(endWith(0, ""));
}

uint32_t ForeignCp::process_preview(RaidManager* manager) {
    DebugScope scope("ForeignCp::process_preview");
    json::Array rows;
    uint8_t n = 0;
    RmCfg* cfg = nullptr;
    ArrayList<DiskGroup*>* groups = nullptr;
    bool noGroups = false;
    uint32_t status = readForeignGroups(manager, &cfg, &groups, &noGroups);
    if (status != 0 || noGroups)
        return scope.exit(endWith(noGroups ? static_cast<uint32_t>(-1) : status, kReadFailed));
    for (uint16_t g = 0; g < groups->getCount(); ++g) {
        DiskGroup* group = groups->get(g);
        if (!holdsForeignDrives(group))
            continue;
        group->showTopology(&rows, n, 0, 0, 0);
        ++n;
    }
    std::string legend = DiskGroup::getTopologyLegend();
    delete cfg;
    (*responseObject)["FOREIGN PREVIEW"] = rows;
    (*responseObject)["Legacy Message"] = JString(legend);
    snprintf(message, sizeof(message), "Total foreign %s", Resource::getInstance()->dgsTerm);
    (*responseObject)[message] = json::Number(n);
    return scope.exit(endWith(0, ""));
}

uint32_t ForeignCp::process_import(RaidManager* manager) {
    DebugScope scope("ForeignCp::process_import");
    RmCfg* cfg = nullptr;
    uint32_t status = static_cast<uint32_t>(manager->getFrnRmCfg(&cfg, kAllForeign, 1));
    delete cfg;
    if (status != 0)
        return scope.exit(endWith(status, "Couldn't read foreign configuration"));
    int32_t result = manager->importFrnCfg(kAllForeign);
    if (result == 0)
        return scope.exit(endWith(0, "Successfully imported foreign configuration"));
    if (result == -2)
        return scope.exit(endWith(static_cast<uint32_t>(-2), "Successfully imported, failed exposing to OS"));
    const char* text = "Foreign import failed";
    if (securityEnabled && lockKeyFailed)
        text = "Failed to get lock key";
    else if (securityEnabled && lockKeyAssigned != 1)
        text = "FW does not have Security key";
    return scope.exit(endWith(static_cast<uint32_t>(result), text));
}

uint32_t ForeignCp::process_del(RaidManager* manager) {
    DebugScope scope("ForeignCp::process_del");
    int32_t result = manager->clearFrnCfg(kAllForeign);
    if (result == 0)
        return scope.exit(endWith(0, "Successfully deleted foreign configuration"));
    return scope.exit(
        endWith(static_cast<uint32_t>(result), "Could not delete entire foreign configuration"));
}
