#include "commands/maintenance/SetFacDefaultsCp.h"

#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/Json.h"

void SetFacDefaultsCp::fillFailureRow(uint8_t controller, int status, const std::string& operation,
                                      json::Object& row) {
    DebugScope scope("SetFacDefaultsCp::fillFailureRow");
    if (status == 0)
        return;
    row["Ctrl"] = json::Number(controller);
    row["Status"] = json::String("Failed");
    row["Ctrl_Oper"] = json::String(operation);
    row["ErrCd"] = json::Number(status);
}

int SetFacDefaultsCp::process(CommandContext& context) {
    DebugScope scope("SetFacDefaultsCp::process");
    uint8_t index = getCtrlIndex();
    RaidManager* manager = context.manager;
    if (!manager) {
        handleOuput(-1, "Memory Allocation Failed");
        return scope.exit(-1);
    }
    Adapter* adapter = context.adapterOrReply(*this, "Failed to communicate with the Controller");
    if (!adapter)
        return scope.exit(-1);
    int status = static_cast<int>(adapter->setfactoryDefaults());
    if (status != 0) {
        json::Object row;
        fillFailureRow(index, status, "SetFactoryDefaults", row);
        detailedStatus->Insert(row);
        handleOuput(1, "");
    } else {
        handleOuput(0, "Please reboot for the system changes to take effect");
    }
    return scope.exit(status);
}
