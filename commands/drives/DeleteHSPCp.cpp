// Hot spares: each drive of the selection gives up its hot-spare role.
#include "commands/drives/DeleteHSPCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

DeleteHSPCp::DeleteHSPCp() {
    snprintf(text, sizeof(text), "Delete %s", Resource::getInstance()->spareTerm);
    *operationName = text;
    noMemoryText = "Memory allocation failed";
    byteStatus = false;
}

DriveLoopCp::DriveStep DeleteHSPCp::workOnDrive(CommandContext&, Drive& drive) {
    DebugScope scope("DeleteHSPCp::workOnDrive");
    uint8_t valid = 0;
    if (drive.pd->isPdValidToRemoveSpare(&valid) != 0)
        valid = 0;
    if (!valid)
        return refuse(drive, "Device state invalid");
    return finishDrive(drive, drive.pd->removeHsp());
}
