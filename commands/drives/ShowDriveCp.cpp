// The drive display: one processor for show, show all, show poh, show
// securitykey keyid and show jbod [all] on a drive selection.
#include "commands/drives/ShowDriveCp.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const uint16_t kNoEnclosure = 0xFFFF;
const uint16_t kJbodState = 0x40;
const uint8_t kTapeDevice = 1;
const char kTapeHint[] =
    "For tape drives use \"/cx/eall/sall show all\" or \"/cx/sall show all\". Show Drive Info";

const char* spareTerm() {
    const char* term = Resource::getInstance()->spareTerm;
    return term ? term : "Hot Spare";
}
} // namespace

ShowDriveCp::ShowDriveCp() : text(), nonDisk(0), jbodDetail(0), deviceType(0) {
    *operationName = "Show Drive Information";
    noMemoryText = "Memory Allocation Failed.";
}

int ShowDriveCp::process(CommandContext& context) {
    DebugScope scope("ShowDriveCp::process");
    nonDisk = 0;
    jbodDetail = 0;
    memset(text, 0, sizeof(text));
    jbodLegend.clear();
    return scope.exit(DriveLoopCp::process(context));
}

bool ShowDriveCp::checkController(CommandContext& context, int* status) {
    DebugScope scope("ShowDriveCp::checkController");
    if (!context.options.count(TOKEN_KEYID))
        return true;
    Adapter* adapter = nullptr;
    uint8_t secured = 0;
    if (context.getAdapter(&adapter) == 0 && adapter)
        adapter->isSecurityEnabled(&secured);
    if (secured == 1)
        return true;
    snprintf(text, sizeof(text), "On Controller %d, Security is disabled.", getCtrlIndex());
    *status = handleOuput(-1, text);
    return false;
}

int ShowDriveCp::expandDrives(CommandContext& context) {
    DebugScope scope("ShowDriveCp::expandDrives");
    int expanded = extractDriveList(context.wrapper, &context.command, drives, nullptr);
    debugLog(4, "extractDriveList called and the drive count=%d", drives->getCount());
    return scope.exit(expanded);
}

void ShowDriveCp::readDrive(CommandContext&, Drive& drive) {
    DebugScope scope("ShowDriveCp::readDrive");
    deviceType = 0;
    drive.pd->getEnclDeviceId(&drive.encl);
    drive.pd->getDeviceType(&deviceType);
    if (deviceType != 0)
        ++nonDisk;
    drive.pd->getSlotNumber(&drive.slot);
}

DriveLoopCp::DriveStep ShowDriveCp::workOnDrive(CommandContext& context, Drive& drive) {
    DebugScope scope("ShowDriveCp::workOnDrive");
    uint32_t epd = 0;
    uint16_t state = 0;
    drive.pd->isPdEpd(&epd);
    drive.pd->getFwState(&state);
    if (context.options.count(TOKEN_ALL))
        return showDetails(drive);
    if (context.options.count(TOKEN_POH))
        return showPowerOnHours(context, drive);
    if (context.options.count(TOKEN_KEYID))
        return showKeyId(drive);
    if (!context.options.count(TOKEN_JBOD))
        return showRow(drive);
    return showJbod(context, drive, epd, state);
}

DriveLoopCp::DriveStep ShowDriveCp::showDetails(Drive& drive) {
    DebugScope scope("ShowDriveCp::showDetails");
    PhysicalDevice* pd = drive.pd;
    const uint8_t ctrl = getCtrlIndex();
    debugLog(4, "Processing details of the drive %s for TOKEN_ALL", drive.name);
    uint32_t status = pd->PdInfoDetail(responseObject);
    if (!pd->isGlobalHSP() && !pd->isDedicatedHSP())
        return recordRow(drive, status);
    char title[128];
    if (drive.encl < kNoEnclosure)
        snprintf(title, sizeof(title), "Drive /c%d/e%d/s%d %s Information", ctrl, drive.encl, drive.slot,
                 spareTerm());
    else
        snprintf(title, sizeof(title), "Drive /c%d/s%d %s Information", ctrl, drive.slot, spareTerm());
    json::Object spare;
    uint32_t result = pd->getSpareInfo(&spare);
    if (result != 0) {
        char failed[50];
        snprintf(failed, sizeof(failed), "Failed to get %s Information", spareTerm());
        crtDtldStatusForPdOp(drive.name, failed, result);
        overall = static_cast<uint8_t>(result);
        return kNextDrive;
    }
    (*responseObject)[title] = spare;
    crtDtldStatusForPdOp(drive.name, "-", 0);
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDriveCp::showPowerOnHours(CommandContext& context, Drive& drive) {
    DebugScope scope("ShowDriveCp::showPowerOnHours");
    debugLog(4, "Processing details of the drive %s for TOKEN_POH", drive.name);
    std::string error;
    uint64_t hours = 0;
    uint32_t result =
        drive.pd->getPDPowerOnHours(&hours, &error, context.options.count(TOKEN_IGNORESELFTEST) ? 1 : 0);
    *operationName = "Show Drive's Accumulated power on hours Info";
    if (result != 0) {
        if (error.empty())
            return failWithFirmwareText(drive, result);
        overall = static_cast<uint8_t>(result);
        crtDtldStatusForPdOp(drive.name, error.c_str(), result);
        return kNextDrive;
    }
    return addDriveValue(drive, "POH",
                         json::Number(static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(hours)))));
}

DriveLoopCp::DriveStep ShowDriveCp::showKeyId(Drive& drive) {
    DebugScope scope("ShowDriveCp::showKeyId");
    debugLog(4, "Processing details of the drive %s for TOKEN_KEYID", drive.name);
    std::string key;
    uint32_t result = drive.pd->getKeyID(&key);
    if (result != 0)
        return failWithFirmwareText(drive, result);
    return addDriveValue(drive, "Key-ID", json::String(key));
}

DriveLoopCp::DriveStep ShowDriveCp::showRow(Drive& drive) {
    DebugScope scope("ShowDriveCp::showRow");
    debugLog(4, "Processing details of the drive %s for TOKEN_SHOW", drive.name);
    if (deviceType != kTapeDevice) {
        json::Object row;
        uint32_t result = drive.pd->PdInfo(&row);
        responseArray->Insert(row);
        recordRow(drive, result);
    }
    const uint16_t count = drives->getCount();
    if (drive.index == count - 1) {
        if (responseArray->Size() > 0) {
            (*responseObject)["Drive Information"] = *responseArray;
            (*responseObject)["Legacy Message"] = json::String(drive.pd->getPdLegend());
        }
        if (nonDisk == count) {
            *operationName = kTapeHint;
            overall = 0xFF;
        }
    }
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDriveCp::showJbod(CommandContext& context, Drive& drive, uint32_t epd,
                                             uint16_t state) {
    DebugScope scope("ShowDriveCp::showJbod");
    PhysicalDevice* pd = drive.pd;
    *operationName = "Show JBOD Information";
    VirtualDisk* owner = nullptr;
    pd->getOwnerVd(&owner);
    KeyValue* jbodOption = context.options.get(TOKEN_JBOD, 0);
    const bool jbodAll = jbodOption && jbodOption->getValue() == "1";
    json::Object row;
    if (!epd && state != kJbodState) {
        if (context.options.intValue(TOKEN_OBJ_SLOT, 0) != TOKEN_OBJ_ALL)
            refuse(drive, "Drive is not a JBOD");
    } else if (!epd) {
        uint32_t result = pd->PdJbodInfo(&row);
        jbodLegend = pd->getJbodLegend();
        responseArray->Insert(row);
        recordRow(drive, result);
    } else if (jbodAll) {
        jbodDetail = 1;
        recordRow(drive, owner ? owner->getJbodDetldInfo(responseObject) : static_cast<uint32_t>(-1));
    } else {
        uint32_t result = owner ? owner->getJbodInfo(&row) : static_cast<uint32_t>(-1);
        if (owner)
            jbodLegend = owner->getJbodLegend(0);
        responseArray->Insert(row);
        recordRow(drive, result);
    }
    if (drive.index == drives->getCount() - 1 && responseArray->Size() > 0) {
        (*responseObject)["JBOD List"] = *responseArray;
        (*responseObject)["Legacy Message"] = json::String(jbodLegend);
    }
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDriveCp::addDriveValue(const Drive& drive, const char* name,
                                                  const json::UnknownElement& value) {
    DebugScope scope("ShowDriveCp::addDriveValue");
    json::Object row;
    row["Drive-ID"] = json::String(drive.name);
    row[name] = value;
    responseArray->Insert(row);
    crtDtldStatusForPdOp(drive.name, "-", 0);
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDriveCp::recordRow(const Drive& drive, uint32_t status) {
    DebugScope scope("ShowDriveCp::recordRow");
    crtDtldStatusForPdOp(drive.name, "-", status);
    if (status != 0)
        overall = static_cast<uint8_t>(status);
    return kNextDrive;
}

DriveLoopCp::DriveStep ShowDriveCp::failWithFirmwareText(const Drive& drive, uint32_t status) {
    DebugScope scope("ShowDriveCp::failWithFirmwareText");
    overall = static_cast<uint8_t>(status);
    getFWErrorMsg(status, text);
    crtDtldStatusForPdOp(drive.name, text, status);
    return kNextDrive;
}

int ShowDriveCp::replyDrives(CommandContext& context) {
    DebugScope scope("ShowDriveCp::replyDrives");
    if (context.options.count(TOKEN_JBOD) && responseArray->Size() == 0 && !jbodDetail)
        return scope.exit(handleOuput(overall, "No JBODs have been configured"));
    return scope.exit(handleOuput(overall, ""));
}
