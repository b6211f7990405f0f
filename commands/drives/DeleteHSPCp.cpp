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

CommandProcessor* DeleteHSPCp::createInstance(uint16_t controllerType) {
    DebugScope scope("DeleteHSPCp::createInstance");
    if (controllerType != kCpTypeRaid)
        return nullptr;
    return new DeleteHSPCp();
}

ArrayList<unsigned short>* DeleteHSPCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(4);
    if (ids)
        ids->add(TOKEN_CPID_DELETE_HSP_DRIVE);
    return ids;
}

int DeleteHSPCp::process(CpController* controller, ParsedObject* parsed) {
    DebugScope scope("DeleteHSPCp::process");
    return scope.exit(runDriveLoop(controller, parsed));
}

DriveLoopCp::DriveStep DeleteHSPCp::workOnDrive(Drive& drive) {
    DebugScope scope("DeleteHSPCp::workOnDrive");
    uint8_t valid = 0;
    if (drive.pd->isPdValidToRemoveSpare(&valid) != 0)
        valid = 0;
    if (!valid)
        return refuse(drive, "Device state invalid");
    return finishDrive(drive, drive.pd->removeHsp());
}
