#include "commands/maintenance/ResetDrvPhyErrorCcounters.h"

#include <cstdio>

#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/FirmwareCommand.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "transport/DcmdOpcodes.h"

namespace {

const uint8_t kRefused = 0xFF;

} // namespace

void ResetDrvPhyErrorCcounters::noteStatus(int status) {
    DebugScope scope("ResetDrvPhyErrorCcounters::noteStatus");
    if (status == 0)
        return;
    uint8_t low = static_cast<uint8_t>(status);
    overall = low != 0 ? low : kRefused;
}

void ResetDrvPhyErrorCcounters::driveName(uint16_t enclosure, uint8_t slot, char* name, size_t size) {
    DebugScope scope("ResetDrvPhyErrorCcounters::driveName");
    if (enclosure == 0xFFFF)
        snprintf(name, size, "/c%d/s%d", getCtrlIndex(), slot);
    else
        snprintf(name, size, "/c%d/e%d/s%d", getCtrlIndex(), enclosure, slot);
}

void ResetDrvPhyErrorCcounters::resetEmptySlots(CpController* controller, ArrayList<EnclSlotId*>* slots,
                                                int type) {
    DebugScope scope("ResetDrvPhyErrorCcounters::resetEmptySlots");
    *operationName = "Reset Cable Error Counters";
    for (uint32_t i = 0; i < slots->getCount(); ++i) {
        EnclSlotId* slot = slots->get(i);
        if (!slot)
            continue;
        char name[64];
        driveName(slot->getEnclId(), slot->getSlot(), name, sizeof(name));
        if (type == 2) {
            // Reset (byte 0) by slot (byte 1): the slot in byte 2, the enclosure in bytes 4-5.
            uint32_t word0 = 1u | (2u << 8) | (static_cast<uint32_t>(slot->getSlot()) << 16);
            int status = fwcommand::sendDcmd(controller, HX_DCMD_PD_ERROR_STATS, word0, slot->getEnclId(), 0,
                                             nullptr, 0);
            char text[256] = "-";
            if (status != 0)
                getFWErrorMsg(static_cast<uint32_t>(status), text);
            noteStatus(status);
            crtDtldStatusForPdOp(name, text, static_cast<uint32_t>(status));
        } else {
            crtDtldStatusForPdOp(name, "Drive is not present. Please use type = 2",
                                 static_cast<uint32_t>(-1));
            overall = kRefused;
        }
        delete slot;
    }
    while (slots->getCount() > 0)
        slots->removeAt(static_cast<uint16_t>(slots->getCount() - 1));
}

int ResetDrvPhyErrorCcounters::process(CommandContext& context) {
    CpController* controller = context.wrapper;
    DebugScope scope("ResetDrvPhyErrorCcounters::process");
    overall = 0;
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    KeyValueView& options = context.options;
    bool errorCounters = options.count(TOKEN_ERRORCOUNTERS) > 0;
    int type = options.intValue(TOKEN_RAID_TYPE, 0, 0);
    if (errorCounters && type != 1 && type != 2)
        return scope.exit(handleOuput(-1, "Invalid type. Please use type = 1 or 2"));

    ArrayList<PhysicalDevice*> drives(4);
    ArrayList<EnclSlotId*> emptySlots(4);
    int selected = extractDriveList(controller, &context.command, &drives, &emptySlots);
    if (selected != 0) {
        if (!errorCounters)
            return scope.exit(selected);
        resetEmptySlots(controller, &emptySlots, type);
    }
    if (!detailedStatus->Empty())
        overall = kRefused;
    if (drives.getCount() == 0)
        return scope.exit(handleOuput(-1, "No drives found\n"));

    for (uint32_t i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* drive = drives.get(i);
        if (!drive)
            continue;
        uint16_t enclosure = 0xFFFF;
        uint8_t slot = 0;
        drive->getEnclDeviceId(&enclosure);
        drive->getSlotNumber(&slot);
        char name[64];
        driveName(enclosure, slot, name, sizeof(name));
        *operationName = errorCounters ? "Reset Cable/Drive Error Counters" : "Reset Drive PhyErrorCounters";
        int status =
            static_cast<int>(errorCounters ? drive->resetDrvPhyErrorCounters(static_cast<uint32_t>(type))
                                           : drive->resetDrvErrCounters());
        char text[256] = "-";
        if (status != 0)
            getFWErrorMsg(static_cast<uint32_t>(status), text);
        noteStatus(status);
        crtDtldStatusForPdOp(name, text, static_cast<uint32_t>(status));
    }
    return scope.exit(handleOuput(overall, ""));
}
