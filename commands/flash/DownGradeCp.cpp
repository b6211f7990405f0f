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

int DownGradeCp::process(CommandContext& context) {
    DebugScope scope("DownGradeCp::process");
    const uint8_t ctrl = getCtrlIndex();
    memset(message, 0, sizeof(message));
    int replied = 0;
    Adapter* adapter = controllerAdapter(context, &replied);
    if (!adapter)
        return scope.exit(replied);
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
