#include "commands/flash/FlashEraseCp.h"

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

void FlashEraseCp::fillBadBlockRow(json::Object& row, uint8_t ctrl, uint64_t count) {
    DebugScope scope("FlashEraseCp::fillBadBlockRow");
    row["Ctrl"] = json::Number(ctrl);
    row["Property"] = json::String("Bad Block Count");
    row["Value"] = json::Number64(static_cast<unsigned long long>(count));
}

int FlashEraseCp::process(CommandContext& context) {
    DebugScope scope("FlashEraseCp::process");
    const uint8_t ctrl = getCtrlIndex();
    memset(message, 0, sizeof(message));
    int replied = 0;
    Adapter* adapter = controllerAdapter(context, &replied);
    if (!adapter)
        return scope.exit(replied);
    json::Object row;
    bool failed = false;
    int status = 0;
    std::string text;
    if (adapter->isSupportNVCacheErase()) {
        flashrows::fillStatusRow(row, ctrl, kRefused, "Adapter does not support NV Cache Erase.");
        failed = true;
        status = kRefused;
    } else {
        debugLog(4, "FlashEraseCp::process - Adapter supports NV Cache Erase.");
        debugLog(4, "FlashEraseCp::process - Issuing adapter flash erase");
        uint64_t badBlocks = 0;
        status = static_cast<int>(adapter->adpFlashErase(&badBlocks, 1, nullptr));
        if (status == 0) {
            text = "Flash Erase Completed. Please reboot the system.";
            fillBadBlockRow(row, ctrl, badBlocks);
            gShowDetailedStatus = 1;
        } else {
            flashrows::fillStatusRow(row, ctrl, status, "Flash Erase");
            failed = true;
        }
    }
    detailedStatus->Insert(row);
    handleOuput(failed ? 1 : 0, text);
    debugLog(4, "FlashEraseCp::process retCode=%d", status);
    return scope.exit(status);
}
