#include "commands/hba/HbaProcessor.h"

#include <cstdio>
#include <ctime>

#include "dispatch/CpController.h"
#include "transport/Controller.h"
#include "transport/ControllerId.h"
#include "transport/abi/HxDriveRecords.h"

namespace hba {

bool resolveAdapter(CpController* controller, uint8_t number, Adapter* out) {
    DebugScope scope("hba::resolveAdapter");
    Controller* ctrl = controller ? controller->getController() : nullptr;
    ControllerId* id = ctrl ? ctrl->getControllerId() : nullptr;
    if (!id || !out)
        return false;
    out->libType = static_cast<uint8_t>(id->getType() & 0xFF);
    // Both identities keep the library id at the same place (QvCtrlId).
    out->libCtrlId = static_cast<QvCtrlId*>(id)->getCtrlId();
    out->number = number;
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
    snprintf(text, sizeof(text), "%02d/%02d/%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
             local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

} // namespace hba
