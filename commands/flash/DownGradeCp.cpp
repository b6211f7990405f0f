#include "commands/flash/DownGradeCp.h"

#include <cstring>
#include <new>

#include "base/ControllerCodes.h"
#include "commands/flash/ControllerRows.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"

CommandProcessor* DownGradeCp::createInstance(uint16_t controllerType) {
    DebugScope scope("DownGradeCp::createInstance");
    return controllerType == kCpTypeRaid ? new (std::nothrow) DownGradeCp() : nullptr;
}

ArrayList<unsigned short>* DownGradeCp::getCpIds() {
    DebugScope scope("DownGradeCp::getCpIds");
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(2);
    if (ids)
        ids->add(TOKEN_CPID_CTRL_TRANSFORM);
    return ids;
}

int DownGradeCp::process(CpController* controller, ParsedObject*) {
    DebugScope scope("DownGradeCp::process");
    const uint8_t ctrl = getCtrlIndex();
    memset(message, 0, sizeof(message));
    RaidManager* manager = controller ? RaidManager::getInstance(controller->getController()) : nullptr;
    if (!manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance."));
    Adapter* adapter = nullptr;
    if (manager->getAdapter(&adapter) != 0 || !adapter) {
        snprintf(message, sizeof(message), "Failed to communicate with the %s.",
                 Resource::getInstance()->ctrlTerm);
        return scope.exit(handleOuput(-1, message));
    }
    debugLog(4, "DownGradeCp::process - Issuing downgrade command");
    const int status = static_cast<int>(adapter->downgrade());
    json::Object row;
    if (status != 0) {
        flashrows::fillStatusRow(row, ctrl, status, "Firmware Downgrade");
    } else {
        flashrows::fillStatusRow(row, ctrl, 0,
                                 "Firmware Downgrade Completed. Please Shutdown the system and remove Memory "
                                 "Module to boot into iHX.");
        gShowDetailedStatus = 1;
    }
    detailedStatus->Insert(row);
    handleOuput(status != 0 ? 1 : 0, "");
    debugLog(4, "DownGradeCp::process retCode=%d", status);
    return scope.exit(status);
}
