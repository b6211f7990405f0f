#include "commands/maintenance/ControllerResetCp.h"

#include "commands/maintenance/MaintenanceReply.h"
#include "output/DebugScope.h"
#include "output/Json.h"

int ControllerResetCp::process(CommandContext& context) {
    DebugScope scope("ControllerResetCp::process");
    uint8_t ctrl = getCtrlIndex();
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance."));
    if (!target.adapter)
        return scope.exit(handleOuput(-1, "Failed to communicate with the adapter."));
    const Texts& text = texts();
    int status = send(target.adapter);
    std::string done;
    if (status != 0) {
        detailedStatus->Insert(maintenance::operationFailureRow(ctrl, text.operation, status));
    } else {
        done = text.done;
        json::Object row;
        row["Ctrl"] = json::Number(ctrl);
        row["Property"] = json::String(text.property);
        row["Value"] = json::Number(status);
        detailedStatus->Insert(row);
        gShowDetailedStatus = 1;
    }
    handleOuput(status != 0 ? 1 : 0, done);
    return scope.exit(status);
}
