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
    CmdObject* command = static_cast<CmdObject*>(parsed);
    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    gRaidManager = manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives) {
        fprintf(stderr, "Could not allocate memory for %s.\n", "Physical drive List");
        return scope.exit(-1);
    }
    int expanded = extractDriveList(controller, command, drives, nullptr);
    if (expanded != 0) {
        delete drives;
        return scope.exit(expanded);
    }
    int overall = detailedStatus->Size() > 0 ? 0xFF : 0;
    const uint8_t ctrl = getCtrlIndex();
    for (uint16_t i = 0; i < drives->getCount(); ++i) {
        PhysicalDevice* pd = drives->get(i);
        uint16_t encl = 0xFFFF;
        uint8_t slot = 0;
        pd->getEnclDeviceId(&encl);
        pd->getSlotNumber(&slot);
        char name[64];
        formatDriveName(name, sizeof(name), ctrl, encl, slot);
        uint8_t valid = 0;
        if (pd->isPdValidToRemoveSpare(&valid) != 0)
            valid = 0;
        if (!valid) {
            crtDtldStatusForPdOp(name, "Device state invalid", static_cast<uint32_t>(-1));
            overall = 0xFF;
            continue;
        }
        uint32_t result = pd->removeHsp();
        if (result == 0) {
            crtDtldStatusForPdOp(name, "-", 0);
            continue;
        }
        overall = static_cast<int>(result);
        getFWErrorMsg(result, message);
        crtDtldStatusForPdOp(name, message, result);
    }
    delete drives;
    return scope.exit(handleOuput(overall, ""));
}
