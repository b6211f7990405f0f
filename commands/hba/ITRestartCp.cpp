#include "commands/hba/ITRestartCp.h"

#include "commands/hba/HbaLibCommands.h"
#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

int ITRestartCp::ResetController(uint8_t libType, uint32_t libCtrlId) {
    DebugScope scope("ITRestartCp::ResetController");
    int status = hba::qvResetCtrl(libType, libCtrlId);
    if (status != 0)
        handleOuput(status, "Reset Controller failed\n");
    return scope.exit(status);
}

int ITRestartCp::process(CommandContext& context) {
    DebugScope scope("ITRestartCp::process");
    *operationName = "Restart";
    hba::Adapter adapter;
    if (!hba::adapterOf(context, &adapter))
        return scope.exit(handleOuput(-1, ""));
    debugLog(4, "ITRestartCp::process - ctrl %d, library type %d, id %u", adapter.number, adapter.libType,
             adapter.libCtrlId);
    int status = ResetController(adapter.libType, adapter.libCtrlId);
    if (status != 0)
        return scope.exit(status);
    json::Object row;
    row["Ctrl"] = json::Number(adapter.number);
    row["Property"] = json::String("Adapter Restart");
    row["Value"] = json::Number(0);
    json::Array rows;
    rows.Insert(row);
    *detailedStatus = rows;
    gShowDetailedStatus = 1;
    return scope.exit(handleOuput(0, "Reset Controller successful"));
}
