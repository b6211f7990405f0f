#include "commands/maintenance/MaintenanceReply.h"

#include "dispatch/CommandProcessor.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"

namespace maintenance {

Target findAdapter(const CommandContext& context) {
    DebugScope scope("maintenance::findAdapter");
    Target target;
    target.manager = context.manager;
    if (!target.manager)
        return target;
    target.manager->refresh();
    Adapter* adapter = nullptr;
    if (context.getAdapter(&adapter) == 0)
        target.adapter = adapter;
    return target;
}

json::Object methodRow(uint8_t ctrl, int status, const std::string& method, const std::string& message) {
    DebugScope scope("maintenance::methodRow");
    json::Object row;
    row["Ctrl"] = json::Number(ctrl);
    row["Method"] = json::String(method);
    if (status == 0) {
        row["Result"] = json::String(message);
    } else {
        row["Result"] = json::String("-");
        row["ErrMsg"] = json::String(message);
        row["ErrCd"] = json::Number(status);
    }
    return row;
}

json::Object operationFailureRow(uint8_t ctrl, const std::string& operation, int status) {
    DebugScope scope("maintenance::operationFailureRow");
    json::Object row;
    row["Ctrl"] = json::Number(ctrl);
    row["Status"] = json::String("Failed");
    row["Ctrl_Oper"] = json::String(operation);
    row["ErrCd"] = json::Number(status);
    return row;
}

void MethodRows::success(const std::string& method, const std::string& message) {
    DebugScope scope("MethodRows::success");
    successes.Insert(methodRow(ctrl, 0, method, message));
}

void MethodRows::successWith(int status, const std::string& method, const std::string& message) {
    DebugScope scope("MethodRows::successWith");
    successes.Insert(methodRow(ctrl, status, method, message));
}

void MethodRows::failure(int status, const std::string& method, const std::string& message) {
    DebugScope scope("MethodRows::failure");
    failures.Insert(methodRow(ctrl, status, method, message));
    failed = true;
}

void MethodRows::publish(json::Array* detailedStatus, json::Object* responseObject) const {
    DebugScope scope("MethodRows::publish");
    *detailedStatus = failures;
    if (!successes.Empty())
        (*responseObject)["Controller Properties"] = successes;
}

} // namespace maintenance
