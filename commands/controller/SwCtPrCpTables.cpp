// The tables of the controller summary: drive groups, missing drives, virtual
// drives, EPD and JBOD drives, physical drives, enclosures and the energy pack.
#include <cstdio>
#include <cstring>

#include "base/Globals.h"
#include "commands/controller/SwCtPrCp.h"
#include "commands/energypack/SwBbuCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxConfigData.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/SizeFormat.h"

// Builds tables of the controller summary and puts them into responseObject. The list builders
// take a list or the configuration record from the manager, turn its entries into JSON rows and
// add their keys only when there is a row to show; the energy pack is left to a SwBbuCp that
// writes to the same response. The drive tables are first sorted with comparePdByEnclSlot, by
// enclosure and then slot. The builders return a status, with 0 for success, separate from what
// they have added.
int SwCtPrCp::comparePdByEnclSlot(const void* a, const void* b) {
    PhysicalDevice* first = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* second = *static_cast<PhysicalDevice* const*>(b);
    uint16_t enclFirst = 0, enclSecond = 0;
    // A null drive, or one whose enclosure id cannot be read, is placed ahead of the readable
    // ones, so the comparison never goes on with an id that was not delivered.
    if (!first || first->getEnclDeviceId(&enclFirst) != 0)
        return -1;
    if (!second || second->getEnclDeviceId(&enclSecond) != 0)
        return 1;
    if (enclFirst != enclSecond)
        return enclFirst < enclSecond ? -1 : 1;
    uint8_t slotFirst = 0, slotSecond = 0;
    if (first->getSlotNumber(&slotFirst) != 0)
        return -1;
    if (second->getSlotNumber(&slotSecond) != 0)
        return 1;
    // Both slots are widened to int first, so the difference keeps its sign: slot 3 against slot
    // 10 gives -7.
    return static_cast<int>(slotFirst) - static_cast<int>(slotSecond);
}

namespace {
// The first virtual drive of the group's first array, or null.
VirtualDisk* firstVdOf(DiskGroup* group, uint32_t* status) {
    ArrayList<Array*>* arrays = nullptr;
    *status = group->getArrayList(&arrays);
    if (*status != 0 || !arrays || arrays->getCount() == 0 || !arrays->get(0))
        return nullptr;
    ArrayList<VirtualDisk*>* vds = nullptr;
    // This failure gives null but leaves *status at 0, because *status reports only the array
    // list. The caller therefore has to test the pointer as well.
    if (arrays->get(0)->getVdList(&vds) != 0 || !vds || vds->getCount() == 0)
        return nullptr;
    return vds->get(0);
}
} // namespace

// Lets each disk group add its own topology rows and numbers the groups as it goes. Having no
// groups is a success that adds nothing.
int SwCtPrCp::getDGInfo(RaidManager* manager) {
    DebugScope scope("SwCtPrCp::getDGInfo");
    ArrayList<DiskGroup*>* groups = nullptr;
    int32_t status = manager->getDiskGroupList(&groups);
    if (status != 0)
        return scope.exit(status);
    if (!groups || groups->getCount() == 0)
        return scope.exit(0);
    json::Array topology;
    uint8_t n = 0;
    uint32_t last = 0;
    for (uint16_t i = 0; i < groups->getCount(); ++i) {
        DiskGroup* group = groups->get(i);
        if (!group)
            continue;
        group->showTopology(&topology, n, 0, 0, 0);
        VirtualDisk* vd = firstVdOf(group, &last);
        // Only a group whose first virtual drive exists and is not an EPD moves the number on. For
        // a normal, an EPD and another normal group, showTopology gets 0, 1 and 1, and the count
        // shown is 2.
        if (last == 0 && vd && !vd->isVolumeEPD())
            ++n;
    }
    if (!topology.Empty()) {
        // Under the OEM wording only the count is given, without the topology and its legend.
        if (gOemWording) {
            (*responseObject)["Arrays"] = json::Number(n);
        } else {
            (*responseObject)["Drive Groups"] = json::Number(n);
            (*responseObject)["TOPOLOGY"] = topology;
            (*responseObject)["Legacy Message"] = json::String(DiskGroup::getTopologyLegend());
        }
    }
    return scope.exit(static_cast<int>(last));
}

// Walks the array records that follow the header of the configuration data and adds a row for each
// drive position without a device.
int SwCtPrCp::getMissingDrvTable(CommandContext& context) {
    DebugScope scope("SwCtPrCp::getMissingDrvTable");
    RaidManager* manager = context.manager;
    HX_CONFIG_DATA* config = nullptr;
    int32_t status = manager->getHxCfgData(&config);
    // The pointer decides, not the status: with no record there is nothing to walk, and the status
    // of the call is passed on as it came.
    if (!config)
        return scope.exit(status);
    Adapter* adapter = context.adapter();
    // The adapter decides which record layout the firmware uses. The wrong choice would give a
    // wrong record size and shift every array after the first.
    bool extended = adapter && adapter->isSupportHxArrayExt() == 1;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(config);
    uint32_t recordSize = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    json::Array rows;
    for (uint16_t a = 0; a < config->arrayCount; ++a) {
        // The cast makes the product 64 bits wide, so the bound test below cannot be fooled by a
        // wrapped offset.
        uint64_t offset = sizeof(HX_CONFIG_DATA) + static_cast<uint64_t>(a) * recordSize;
        if (offset + recordSize > config->size)
            break; // never read past the record the firmware delivered
        uint64_t size = 0;
        uint32_t drives = 0;
        uint16_t arrayRef = 0;
        // Both pointers view the same bytes; only the one that matches extended may be read.
        const HX_ARRAY_EXT* ext = reinterpret_cast<const HX_ARRAY_EXT*>(base + offset);
        const HX_ARRAY* std = reinterpret_cast<const HX_ARRAY*>(base + offset);
        if (extended) {
            size = ext->size;
            drives = ext->numDrives;
            arrayRef = ext->arrayRef;
        } else {
            size = std->size;
            drives = std->numDrives;
            arrayRef = std->arrayRef;
        }
        // The count comes from the firmware record, so it is capped before it serves as an index
        // into pd; r ends at 31.
        if (drives > 32)
            drives = 32;
        for (uint32_t r = 0; r < drives; ++r) {
            // A device id of 0xFFFF marks a position whose drive is missing; any other id is
            // skipped.
            uint16_t deviceId = extended ? ext->pd[r].deviceId : std->pd[r].deviceId;
            if (deviceId != 0xFFFF)
                continue;
            char text[64];
            memset(text, 0, sizeof(text));
            formatSize(size / 2, text);
            json::Object row;
            row["Array"] = json::Number(static_cast<uint8_t>(arrayRef));
            row["Row"] = json::Number(static_cast<long>(r));
            row["Size"] = json::String(text);
            rows.Insert(row);
        }
    }
    debugLog(4, "SwCtPrCp::getMissingDrvTable total missing PDs=%d", static_cast<int>(rows.Size()));
    if (!rows.Empty()) {
        (*responseObject)["Missing Drives Count"] = json::Number(static_cast<long>(rows.Size()));
        (*responseObject)["Missing Drives"] = rows;
    }
    return scope.exit(status);
}

int SwCtPrCp::getVDInfoTable(CommandContext& context) {
    DebugScope scope("SwCtPrCp::getVDInfoTable");
    RaidManager* manager = context.manager;
    Adapter* adapter = context.adapter();
    uint32_t oem = 0;
    if (adapter)
        adapter->getOem(&oem);
    ArrayList<VirtualDisk*>* vds = nullptr;
    int32_t status = manager->getVdList(&vds);
    if (status != 0)
        return scope.exit(status);
    json::Array table;
    int count = 0;
    uint32_t last = 0;
    for (uint16_t i = 0; vds && i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        // EPD volumes are left out here; getEPDInfoTable lists them through their drives.
        if (!vd || vd->isVolumeEPD())
            continue;
        json::Object row;
        last = vd->getVdInfo(&row);
        if (!row.Empty())
            table.Insert(row);
        // Counts a drive even when it gave no row, so the number shown can exceed the length of VD
        // LIST.
        ++count;
    }
    debugLog(4, "SwCtPrCp::getVDInfoTable processed total VDs=%d", count);
    // A row can only have come from the loop, so vds is not null here.
    if (!table.Empty()) {
        (*responseObject)["Virtual Drives"] = json::Number(count);
        (*responseObject)["VD LIST"] = table;
        (*responseObject)["Legacy Message"] = json::String(vds->get(0)->getVdLegend(0));
    }
    return scope.exit(static_cast<int>(last));
}

// Goes from drive to volume: each EPD drive is asked for its owning virtual drive, and that volume
// supplies the row.
int SwCtPrCp::getEPDInfoTable(RaidManager* manager) {
    DebugScope scope("SwCtPrCp::getEPDInfoTable", " ");
    PdList* drives = nullptr;
    int32_t status = manager->getPdList(&drives);
    if (status != 0 || !drives)
        return status;
    drives->sort(&SwCtPrCp::comparePdByEnclSlot);
    json::Array table;
    int count = 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint32_t epd = 0;
        if (!drive || drive->isPdEpd(&epd) != 0 || !epd)
            continue;
        // Counted before the owner is looked up, so an EPD drive without an owner is in the number
        // but not in the list.
        ++count;
        VirtualDisk* owner = nullptr;
        if (drive->getOwnerVd(&owner) != 0 || !owner)
            continue;
        json::Object row;
        owner->getJbodInfo(&row);
        if (!row.Empty())
            table.Insert(row);
    }
    debugLog(4, "SwCtPrCp::getEPDInfoTable processed total EPDs=%d", count);
    if (!table.Empty()) {
        (*responseObject)["JBOD Drives"] = json::Number(count);
        (*responseObject)["JBOD LIST"] = table;
        (*responseObject)["Legacy Message"] = json::String(drives->get(0)->getJbodLegend());
    }
    return 0;
}

int SwCtPrCp::getJBODInfoTable(RaidManager* manager) {
    PdList* drives = nullptr;
    int32_t status = manager->getPdList(&drives);
    if (status != 0 || !drives)
        return status;
    drives->sort(&SwCtPrCp::comparePdByEnclSlot);
    json::Array table;
    int count = 0;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        uint16_t state = 0;
        // Only drives whose firmware state reads 64 are listed; a drive whose state cannot be read
        // is skipped without failing the step.
        if (!drive || drive->getFwState(&state) != 0 || state != 64)
            continue;
        ++count;
        json::Object row;
        drive->PdInfo(&row);
        if (!row.Empty())
            table.Insert(row);
    }
    // These are the same three keys that getEPDInfoTable fills.
    if (!table.Empty()) {
        (*responseObject)["JBOD Drives"] = json::Number(count);
        (*responseObject)["JBOD LIST"] = table;
        (*responseObject)["Legacy Message"] = json::String(drives->get(0)->getJbodLegend());
    }
    return 0;
}

int SwCtPrCp::getPDInfoTable(RaidManager* manager) {
    DebugScope scope("SwCtPrCp::getPDInfoTable");
    PdList* drives = nullptr;
    int32_t status = manager->getPdList(&drives);
    if (status != 0 || !drives)
        return scope.exit(status);
    drives->sort(&SwCtPrCp::comparePdByEnclSlot);
    debugLog(4, "SwCtPrCp::getPDInfoTable procesing total PDs=%d", drives->getCount());
    json::Array table;
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        if (!drive)
            continue;
        json::Object row;
        drive->PdInfo(&row);
        if (!row.Empty())
            table.Insert(row);
    }
    uint16_t count = 0;
    // The number comes from the manager and not from the rows, so drives without a row can be
    // included. If the manager cannot give it, 0 is shown beside the list.
    if (manager->getPdCount(&count) != 0)
        count = 0;
    if (!table.Empty()) {
        (*responseObject)["Physical Drives"] = json::Number(count);
        (*responseObject)[gOemWording ? "Drive LIST" : "PD LIST"] = table;
        (*responseObject)["Legacy Message"] = json::String(drives->get(0)->getPdLegend());
    }
    // A listed drive whose information cannot be read has no row: the step fails.
    PdAddressList unreadable(4);
    // Tested last, after the table is in the response, so the readable drives are shown even
    // though the step returns -1.
    if (manager->getUnreadablePds(&unreadable) == 0 && unreadable.getCount() > 0) {
        debugLog(4, "SwCtPrCp::getPDInfoTable %d drives unreadable, the first device id %d",
                 unreadable.getCount(), unreadable.get(0).deviceId);
        return scope.exit(-1);
    }
    return scope.exit(0);
}

int SwCtPrCp::getEncInfoTable(RaidManager*) {
    DebugScope scope("SwCtPrCp::getEncInfoTable");
    json::Array unused;
    return scope.exit(0);
}

int SwCtPrCp::getBBUInfoTable(CommandContext& context) {
    DebugScope scope("SwCtPrCp::getBBUInfoTable");
    // The processor is chosen by the low byte of the wrapper's type. The object belongs to this
    // method, which deletes it as soon as the status is known.
    SwBbuCp* bbu = static_cast<SwBbuCp*>(
        createProcessor<SwBbuCp, Serves::Raid>(static_cast<uint16_t>(context.wrapper->getType() & 0xFF)));
    if (!bbu)
        return scope.exit(-1);
    uint32_t status = bbu->handleBbuShowInfo(context, responseObject);
    delete bbu;
    // Statuses 1 and 34 count as success here, so they do not fail the summary; other values are
    // returned as they are.
    if (status == 1 || status == 34)
        return scope.exit(0);
    return scope.exit(static_cast<int>(status));
}
