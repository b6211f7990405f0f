// Drive insertion: "/cx[/ex]/sx insert dg=A array=B row=C" puts the one drive
// named into row C of array B of drive group A when that row's drive is
// missing; the firmware then rebuilds onto it.
#include "commands/drives/InsertDrvCp.h"

#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "dispatch/DriveLoopCp.h"
#include "grammar/TokenCodes.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"

namespace {
const uint32_t kRuleFailure = static_cast<uint32_t>(-1);
} // namespace

InsertDrvCp::InsertDrvCp() {
    *operationName = "Insert Drive";
}

int InsertDrvCp::process(CommandContext& context) {
    DebugScope scope("InsertDrvCp::process");
    if (!context.manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed"));
    if (context.options.count(TOKEN_OBJ_SLOT) > 1)
        return scope.exit(handleOuput(-1, "Invalid Drive Count"));
    uint16_t arrayRef = 0;
    int status = 0;
    if (!findMissingRow(context, &arrayRef, &status))
        return scope.exit(status);
    const uint8_t row = static_cast<uint8_t>(context.options.intValue(TOKEN_ROWNUM, 0));
    return scope.exit(insertDrive(context.wrapper, &context.command, arrayRef, row));
}

bool InsertDrvCp::findMissingRow(CommandContext& context, uint16_t* arrayRef, int* status) {
    DebugScope scope("InsertDrvCp::findMissingRow");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    const uint8_t group = static_cast<uint8_t>(options.intValue(TOKEN_DG, 0));
    const uint16_t array = static_cast<uint16_t>(options.intValue(TOKEN_ARRAY, 0));
    const uint8_t row = static_cast<uint8_t>(options.intValue(TOKEN_ROWNUM, 0));
    char text[200];
    ArrayList<DiskGroup*>* groups = nullptr;
    if (manager->getDiskGroupList(&groups) != 0 || !groups || group >= groups->getCount()) {
        snprintf(text, sizeof(text), "Invalid %s number.\n", Resource::getInstance()->dgTerm);
        *status = handleOuput(-1, text);
        return false;
    }
    ArrayList<Array*>* arrays = nullptr;
    DiskGroup* diskGroup = groups->get(group);
    uint32_t read = diskGroup ? diskGroup->getArrayList(&arrays) : kRuleFailure;
    if (read != 0 || !arrays) {
        *status = static_cast<int>(read ? read : kRuleFailure);
        return false;
    }
    if (array >= arrays->getCount() || !arrays->get(array)) {
        *status = handleOuput(-1, "Invalid Array number.\n");
        return false;
    }
    if (arrays->get(array)->getArrayRef(arrayRef) != 0 || manager->isDriveMissing(*arrayRef, row) != 1) {
        snprintf(text, sizeof(text), "There is no drive missing in DG %d Array %d Row %d \n", group, array,
                 row);
        *status = handleOuput(-1, text);
        return false;
    }
    return true;
}

int InsertDrvCp::insertDrive(CpController* controller, CmdObject* command, uint16_t arrayRef, uint8_t row) {
    DebugScope scope("InsertDrvCp::insertDrive");
    ArrayList<PhysicalDevice*>* drives = new ArrayList<PhysicalDevice*>(4);
    if (!drives)
        return scope.exit(handleOuput(-1, ""));
    int expanded = extractDriveList(controller, command, drives, nullptr);
    if (expanded != 0 || detailedStatus->Size() > 0 || drives->getCount() == 0) {
        delete drives;
        return scope.exit(expanded != 0 ? expanded : handleOuput(-1, ""));
    }
    PhysicalDevice* pd = drives->get(0);
    uint16_t encl = 0xFFFF;
    uint8_t slot = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    char name[64];
    formatDriveName(name, sizeof(name), getCtrlIndex(), encl, slot);
    int status = 0;
    uint8_t valid = 0;
    if (pd->isPdValidToReplaceMissing(&valid) != 0)
        valid = 0;
    if (!valid) {
        crtDtldStatusForPdOp(name, "Operation not allowed.", kRuleFailure);
        status = -1;
    } else {
        uint32_t replaced = pd->replaceMissingDrive(arrayRef, row);
        char text[256];
        memset(text, 0, sizeof(text));
        getFWErrorMsg(replaced, text);
        crtDtldStatusForPdOp(name, text, replaced);
        status = static_cast<int>(replaced);
    }
    delete drives;
    return scope.exit(handleOuput(status, ""));
}
