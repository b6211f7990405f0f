// The drive-group display: the topology of the shown drive groups (numbered as
// the user sees them, without EPD groups) with the hot spares, and with "all"
// the group's virtual drives, drives, the unconfigured drives and the free space.
#include "commands/vdconfig/CpShowDgrp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/CpShowFreeSpc.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/OutputMode.h"
#include "output/Resource.h"

namespace {
// Collects the display of the drive groups as one JSON section and merges it into the response.
// process takes the list of shown groups, lets addTopology and addSpareRows fill a common table,
// and calls addAllSections when details are wanted; the cindrel and mirror displays branch off
// before that. A group's number is its position in the shown list, so choosing groups, numbering
// rows and finding unknown numbers must all use the same list. Unknown numbers get rows of their
// own and a failure status, but the groups found are still displayed.
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// addSpareRows presets each of these cells with a dash, so that spare rows have the same columns
// as the rest of the table.
const char* const kTopologyMembers[] = {"DG",   "Arr", "Row", "EID:Slot", "DID", "Type",   "State", "BT",
                                        "Size", "PDC", "PI",  "SED",      "VQ3", "FSpace", "TR"};
} // namespace

// For a failure the firmware's description wins over the caller's text, and the default is used
// only when both are empty. For success the caller's text is kept unless it is empty.
int32_t CpShowDgrp::reportStatus(int32_t status, std::string text) {
    DebugScope scope("CpShowDgrp::reportStatus");
    if (status != 0) {
        std::string firmware = getfwerrordescription(status);
        if (!firmware.empty())
            text = firmware;
        else if (text.empty())
            text = Resource::getInstance()->getString(58);
    } else if (text.empty()) {
        text = Resource::getInstance()->getString(57);
    }
    setStatus(status, text);
    return scope.exit(status);
}

// Returns true when a named group does not exist. A null list counts as no groups, so each number
// named is then reported as not found; with all groups requested nothing can be missing.
bool CpShowDgrp::addTopology(ArrayList<DiskGroup*>* shown, KeyValueView& options, json::Array* topology) {
    DebugScope scope("CpShowDgrp::addTopology");
    const bool all = options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL;
    const uint16_t count = shown ? shown->getCount() : 0;
    for (uint16_t i = 0; i < count; ++i) {
        // The position i is passed on as the number to display, and is also what the user's
        // numbers are compared with.
        if (shown->get(i) && (all || isDgInGivenDgList(i, &options)))
            shown->get(i)->showTopology(topology, static_cast<uint8_t>(i), 0, 0, 0);
    }
    return !all && addNotFoundRows(count, options);
}

// Valid numbers run from 0 to count - 1: with two groups shown and 0 and 2 named, only 2 gets a
// row. The rows go to detailedStatus, apart from the topology.
bool CpShowDgrp::addNotFoundRows(uint16_t count, KeyValueView& options) {
    DebugScope scope("CpShowDgrp::addNotFoundRows");
    bool missing = false;
    for (int n = 0; n < options.count(TOKEN_OBJ_DG); ++n) {
        const int number = options.intValue(TOKEN_OBJ_DG, static_cast<uint32_t>(n));
        if (number >= 0 && number < count)
            continue;
        json::Object row;
        row["DG"] = JLong(number);
        row["Status"] = JString("Not found");
        detailedStatus->Insert(row);
        missing = true;
    }
    return missing;
}

// Appends the spares to the table already holding the groups. If the spare list cannot be read,
// the table is left as it is.
void CpShowDgrp::addSpareRows(RaidManager* manager, json::Array* topology) {
    DebugScope scope("CpShowDgrp::addSpareRows");
    ArrayList<Spare*>* spares = nullptr;
    if (manager->getSpareList(&spares) != 0 || !spares)
        return;
    // One row object serves all spares: cells not set in the loop, such as DG and Arr, keep their
    // dash.
    json::Object row;
    for (const char* name : kTopologyMembers)
        row[name] = JString("-");
    row["TR"] = JString("N");
    for (uint16_t i = 0; i < spares->getCount(); ++i) {
        PhysicalDevice* drive = nullptr;
        uint16_t enclosure = 0;
        uint8_t slot = 0;
        json::Object driveRow;
        // Everything is read before the shared row is changed, so a spare with a failed query is
        // left out and no half-filled row appears.
        if (!spares->get(i) || spares->get(i)->getPd(&drive) != 0 || !drive ||
            drive->getEnclDeviceId(&enclosure) != 0 || drive->getSlotNumber(&slot) != 0 ||
            drive->PdInfo(&driveRow) != 0)
            continue;
        const json::Object& shownRow = driveRow;
        // The drive's own table names this column EID:Slt, the topology EID:Slot, so the cell is
        // copied under a different key.
        row["EID:Slot"] = shownRow["EID:Slt"];
        row["Type"] = JString("DRIVE");
        row["Row"] = JString("-");
        row["DID"] = shownRow["DID"];
        row["FSpace"] = JString("-");
        row["State"] = shownRow["State"];
        row["Size"] = shownRow["Size"];
        row["TR"] = JString(drive->isPDdisabledForRemoval() ? "Y" : "N");
        topology->Insert(row);
    }
}

// The sections are independent: a list that cannot be read or has no rows is omitted and the next
// one is still tried.
void CpShowDgrp::addAllSections(RaidManager* manager, KeyValueView& options, uint32_t oem,
                                json::Object* section) {
    DebugScope scope("CpShowDgrp::addAllSections");
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) == 0 && vds) {
        json::Array rows;
        uint8_t count = 0;
        for (uint16_t i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            json::Object row;
            // EPDs are left out here, just as their groups are left out of the numbering. The row
            // is filled last, only for drives that pass the other tests.
            if (!vd || !isVdInGivenDgList(vd, &options) || vd->isVolumeEPD() || vd->getVdInfo(&row) != 0)
                continue;
            rows.Insert(row);
            ++count;
        }
        if (!rows.Empty()) {
            (*section)["VD LIST"] = rows;
            (*section)["Legacy Message"] =
                JString(vds->get(0) ? vds->get(0)->getVdLegend(oem) : std::string());
            (*section)["Total VD Count"] = JLong(count);
        }
    }

    PdList* drives = nullptr;
    if (manager->getPdList(&drives) == 0 && drives) {
        json::Array inGroups, unconfigured;
        for (uint16_t i = 0; i < drives->getCount(); ++i) {
            PhysicalDevice* drive = drives->get(i);
            json::Object row;
            // Preset to values that exclude the drive, so it is listed only if both queries
            // succeed and set epd and type to 0.
            uint32_t epd = 1;
            uint8_t type = 0xFF;
            if (!drive || drive->PdInfo(&row) != 0 || drive->isPdEpd(&epd) != 0 || epd != 0 ||
                drive->getDeviceType(&type) != 0 || type != 0)
                continue;
            // The second list takes whatever is outside the requested groups. If only group 0 was
            // requested, that includes members of group 1, which is why the list is shown only
            // when all groups are requested.
            if (isPdInGivenDgList(drive, &options))
                inGroups.Insert(row);
            else
                unconfigured.Insert(row);
        }
        const std::string legend = drives->getCount() && drives->get(0) ? drives->get(0)->getPdLegend() : "";
        if (!inGroups.Empty()) {
            (*section)["DG Drive LIST"] = inGroups;
            (*section)["Legacy Message"] = JString(legend);
            (*section)["Total Drive Count"] = JLong(static_cast<long>(inGroups.Size()));
        }
        if (!unconfigured.Empty() && options.intValue(TOKEN_OBJ_DG, 0) == TOKEN_OBJ_ALL) {
            (*section)["UN-CONFIGURED DRIVE LIST"] = unconfigured;
            (*section)["Legacy Message"] = JString(legend);
            (*section)["Unconfigured Drive Count"] = JLong(static_cast<long>(unconfigured.Size()));
        }
    }

    // The free-space command is borrowed for its calculation and legend. The object belongs to
    // this method and is deleted at the end, whether or not there are rows.
    CpShowFreeSpc* freeSpace =
        static_cast<CpShowFreeSpc*>(createProcessor<CpShowFreeSpc, Serves::Raid>(kCpTypeRaid));
    if (!freeSpace)
        return;
    json::Array rows;
    int32_t count = freeSpace->getFreeSpaceForDgs(manager, &rows, options);
    if (!rows.Empty()) {
        (*section)["FREE SPACE DETAILS"] = rows;
        (*section)["Legacy Message"] = JString(freeSpace->getLegend());
        (*section)["Total Free Slots"] = JLong(count);
    }
    delete freeSpace;
}

int CpShowDgrp::process(CommandContext& context) {
    CpController* cpc = context.wrapper;
    DebugScope scope("CpShowDgrp::process");
    memset(message, 0, sizeof(message));
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(reportStatus(kStatusCommandFailed, ""));
    Adapter* adapter = nullptr;
    uint32_t oem = 0;
    // The value is needed only for the legend of the virtual drives, so a missing adapter leaves
    // it at 0 and does not stop the display.
    if (context.getAdapter(&adapter) == 0 && adapter)
        adapter->getOem(&oem);
    gCpController = cpc;

    KeyValueView& options = context.options;
    const bool cindrel = options.count(TOKEN_CINDREL) > 0;
    // The cindrel display covers all groups at once and has no detailed form, so a single group or
    // the extra all option is refused.
    if (cindrel && (options.intValue(TOKEN_OBJ_DG, 0) != TOKEN_OBJ_ALL || options.count(TOKEN_ALL) > 0))
        return scope.exit(reportStatus(kStatusCommandFailed, ""));
    // The list must be deleted here on both ways out, the early return for cindrel and mirror and
    // the normal end.
    ArrayList<DiskGroup*>* shown = getShownDgList(manager);
    if (cindrel || options.count(TOKEN_MIRROR) > 0) {
        int32_t status = cindrel ? process_xj(manager, shown) : process_mirror(context, shown);
        delete shown;
        // Only the low byte is returned, so a status of -1 leaves as 255.
        return scope.exit(static_cast<uint8_t>(status));
    }
    json::Array topology;
    const bool missing = addTopology(shown, options, &topology);
    addSpareRows(manager, &topology);

    json::Object section;
    // Spares alone are enough to fill the table, so the other branch means neither groups nor
    // spares were found.
    if (!topology.Empty()) {
        section["TOPOLOGY"] = topology;
        section["Legacy Message"] = JString(DiskGroup::getTopologyLegend());
    } else {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(3));
        if (getOutputMode() == 2)
            section["Legacy Message"] = JString(message);
    }
    if (options.count(TOKEN_ALL) > 0)
        addAllSections(manager, options, oem, &section);
    if (!section.Empty())
        responseObject->InsertAll(section);
    delete shown;

    // The response already holds the groups that were found, so a command naming groups 0 and 9
    // shows group 0 and still ends with -1.
    if (missing) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(59));
        return scope.exit(reportStatus(-1, message));
    }
    return scope.exit(reportStatus(0, ""));
}
