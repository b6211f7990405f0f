// The energy-pack status: the pack's status record read directly, its status
// word turned into one state text.
#include "commands/energypack/ShwMcCp.h"

#include <cstring>

#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

ShwMcCp::ShwMcCp() : adapter(nullptr) {
    std::memset(&status, 0, sizeof(status));
}

const char* ShwMcCp::stateText(uint32_t fwStatus) {
    DebugScope scope("ShwMcCp::stateText");
    struct Bit {
        uint32_t mask;
        const char* text;
    };
    // Tested in this order: the first bit that is set decides.
    const Bit bits[] = {{1u << 0, "Missing"},
                        {1u << 3, "charging"},
                        {1u << 9, "Failed"},
                        {1u << 10, "Failed"},
                        {1u << 19, "Missing cable"}};
    for (const Bit& bit : bits) {
        if (fwStatus & bit.mask)
            return bit.text;
    }
    return "Optimal";
}

void ShwMcCp::addStateRow(std::string state, json::Object& row) {
    DebugScope scope("ShwMcCp::addStateRow");
    row["Property"] = json::String("State");
    row["Value"] = json::String(state);
}

int ShwMcCp::process(CommandContext& context) {
    DebugScope scope("ShwMcCp::process");
    json::Array rows;
    json::Object row;
    Controller* ctrl = context.controller;
    if (!context.manager)
        return scope.exit(handleOuput(-1, "Memory allocation failed"));
    const char* const unreachable = "Failed to Communicate with the Controller";
    int result = context.manager->refresh();
    if (result != 0)
        return scope.exit(handleOuput(result, unreachable));
    adapter = context.adapterOrReply(*this, unreachable, &result, CommandContext::FailStatus::kLookUp);
    if (!adapter)
        return scope.exit(result);
    if (adapter->isBatteryHWPresent() != 1)
        return scope.exit(handleOuput(-1, "Unsupported Command"));
    std::memset(&status, 0, sizeof(status));
    DcmdQmxDpParams params(HX_DCMD_BBU_GET_STATUS, 0, 0, 0, &status, sizeof(status));
    result = static_cast<int>(ctrl->execute(&params));
    if (result != 0)
        return scope.exit(handleOuput(result, "Battery is absent!"));
    addStateRow(stateText(status.fwStatus), row);
    rows.Insert(row);
    if (!rows.Empty())
        *detailedStatus = rows;
    (*responseObject)["Energy Pack Status"] = rows;
    return scope.exit(handleOuput(0, ""));
}
