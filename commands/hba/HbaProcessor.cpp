/*
 * Supplies small helpers for the HBA commands: the adapter taken from the command context, drive
 * path texts and a printable local time.
 */
#include "commands/hba/HbaProcessor.h"

#include <cstdio>
#include <ctime>

#include "transport/abi/HxDriveRecords.h"

namespace hba {

bool adapterOf(const CommandContext& context, Adapter* out) {
    // On false, *out is left unwritten, so callers must test the result before using it.
    if (!context.hba.valid || !out)
        return false;
    out->libType = context.hba.libType;
    out->libCtrlId = context.hba.libCtrlId;
    out->number = context.ctrlIndex;
    return true;
}

void drivePath(char* out, size_t size, uint8_t ctrl, const _HX_PD_INFO& info) {
    DebugScope scope("hba::drivePath");
    if (info.enclDeviceId == HX_PD_NO_ENCLOSURE)
        snprintf(out, size, "/c%d/s%d", ctrl, info.slotNumber);
    else
        snprintf(out, size, "/c%d/e%d/s%d", ctrl, info.enclDeviceId, info.slotNumber);
}

std::string localTimeText() {
    DebugScope scope("hba::localTimeText");
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[64];
    // tm_mon counts from 0 and tm_year from 1900, so 4 and 124 print as 05 and 2024.
    snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace hba
