// The system overview (show all): the summary rows and legend, then the drives
// of every RAID controller that need attention, by enclosure and slot.
#include <cstdio>
#include <string>

#include "base/Globals.h"
#include "commands/system/ShowSystemCp.h"
#include "dispatch/CpController.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/CtError.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"

int compareDrivesByEnclSlot(const void* a, const void* b) {
    PhysicalDevice* first = *static_cast<PhysicalDevice* const*>(a);
    PhysicalDevice* second = *static_cast<PhysicalDevice* const*>(b);
    if (!first || !second)
        return 0;
    uint16_t enclFirst = 0, enclSecond = 0;
    if (first->getEnclDeviceId(&enclFirst) != 0 || second->getEnclDeviceId(&enclSecond) != 0)
        return 0;
    if (enclFirst != enclSecond)
        return enclFirst < enclSecond ? -1 : 1;
    uint8_t slotFirst = 0, slotSecond = 0;
    if (first->getSlotNumber(&slotFirst) != 0 || second->getSlotNumber(&slotSecond) != 0)
        return 0;
    return static_cast<int>(slotFirst) - static_cast<int>(slotSecond);
}

void ShowSystemCp::ShwSystemOverview(CommandContext& context, uint8_t count) {
    DebugScope scope("ShowSystemCp::ShwSystemOverview");
    json::Object status, objectInfo, response, needAttention;
    json::Array raidRows, hbaRows;
    std::string text;
    getHeadline(status);
    CtError* error = CtError::getInstance();

    int r = getHostInfo(count, *responseObject);
    if (r == 0 && count == 0) {
        error->fillStatus(0, text, objectInfo, status);
        printCommandResponse(status, *responseObject);
        return;
    }
    if (r != 0) {
        text = getfwerrordescription(r);
        if (text.empty())
            text = "Failed to get Host Info";
        error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
        text.clear();
    }
    response.InsertAll(*responseObject);
    if (!controllers) {
        error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
        printCommandResponse(status, *responseObject);
        return;
    }
    bool raidSeen = false;
    for (uint16_t i = 0; i < controllers->getCount(); ++i) {
        CpController* controller = controllers->get(i);
        if (!controller || addIfUnavailable(controller, raidRows, hbaRows, response))
            continue;
        ControllerId* id =
            controller->getController() ? controller->getController()->getControllerId() : nullptr;
        if (controller->getType() == kCpTypeRaid) {
            raidSeen = true;
            ISvek = 1;
            r = GetBasicCtrlInfo(kCpTypeRaid, controller, context.command, raidRows);
            error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
            response["System Overview"] = raidRows;
        } else if (id && (id->getType() == kLibTypeIt || id->getType() == kLibTypeIr3)) {
            r = GetBasicCtrlInfo(static_cast<int>(id->getType()), controller, context.command, hbaRows);
            error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
            response["IT System Overview"] = hbaRows;
        }
    }
    if (!raidSeen) {
        if (!hbaRows.Empty())
            response["IT System Overview"] = hbaRows;
        if (!hbaRows.Empty() || !raidRows.Empty())
            response["Legacy Message"] = json::String(getSummaryLegend());
        printCommandResponse(status, response);
        return;
    }
    if (r != 0) {
        text = getfwerrordescription(r);
        if (text.empty())
            text = "Failed to get Controller Information";
    }
    r = getNeedAttnDriveLists(context.command, needAttention);
    if (r != 0) {
        text = getfwerrordescription(r);
        if (text.empty())
            text = gOemWording ? "Failed to get Drive Info" : "Failed to get PD Info";
    }
    error->fillStatus(static_cast<uint32_t>(r), text, objectInfo, status);
    if (!raidRows.Empty()) {
        response["System Overview"] = raidRows;
        response["Legacy Message"] = json::String(getSummaryLegend());
    }
    if (!needAttention.Empty()) {
        response["Need Attention"] = needAttention;
        if (lastNeedAttnDrive)
            response["Legacy Message"] = json::String(lastNeedAttnDrive->getPdLegend());
    }
    printCommandResponse(status, response);
}

int ShowSystemCp::getNeedAttnDriveLists(CmdObject& command, json::Object& out) {
    DebugScope scope("ShowSystemCp::getNeedAttnDriveLists");
    int r = 0;
    uint8_t count = controllers ? static_cast<uint8_t>(controllers->getCount()) : 0;
    for (uint8_t i = 0; i < count; ++i) {
        CpController* controller = controllers->get(i);
        if (!controller)
            continue;
        json::Array rows;
        if (controller->getType() == kCpTypeRaid) {
            CommandContext listed(controller, command);
            r = getNeedAttnDrives(listed, rows);
            if (r != 0)
                return scope.exit(r);
        }
        if (!rows.Empty()) {
            Controller* ctrl = controller->getController();
            char name[32];
            snprintf(name, sizeof(name), "Controller %d",
                     ctrl && ctrl->getControllerId() ? ctrl->getControllerId()->getIndex() : 0);
            out[name] = rows;
        }
    }
    return scope.exit(r);
}

int ShowSystemCp::getNeedAttnDrives(CommandContext& listed, json::Array& rows) {
    DebugScope scope("ShowSystemCp::getNeedAttnDrives");
    RaidManager* manager = listed.manager;
    if (!manager)
        return scope.exit(-1);
    PdList* drives = nullptr;
    int32_t status = manager->getPdList(&drives);
    if (status != 0)
        return scope.exit(status);
    if (!drives)
        return scope.exit(0);
    drives->sort(&compareDrivesByEnclSlot);
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* drive = drives->get(i);
        if (!drive)
            continue;
        uint8_t needs = 0;
        drive->doesItNdAttn(&needs);
        if (!needs)
            continue;
        lastNeedAttnDrive = drive;
        json::Object row;
        drive->PdInfo(&row);
        rows.Insert(row);
    }
    return scope.exit(0);
}
