// debug type=n option=n [level=hex] | debug reset all of /cx set: one firmware
// debug variable set, cleared or dumped, or all of them reset, with one
// command sent at once.
#include <string>

#include "base/ParseResults.h"
#include "commands/controller/StCtPrCp.h"
#include "commands/controller/StCtPrCpValues.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugScope.h"

namespace {
const uint8_t kResetAll = 3;
} // namespace

StCtPrCp::Step StCtPrCp::setDebug(SetRun& run) {
    DebugScope scope("StCtPrCp::setDebug");
    run.label = "FW Debug Option";
    KeyValue* type = run.options->get(TOKEN_RAID_TYPE, 0);
    KeyValue* option = run.options->get(TOKEN_OPTION, 0);
    KeyValue* level = run.options->get(TOKEN_LEVEL, 0);
    uint16_t variable = 0;
    uint8_t operation = kResetAll;
    uint64_t value = 0;
    if (type) {
        if (!option)
            return Step::kNext;
        if (!ctrlset::validDebugRequest(type->getIntValue(), option->getIntValue(), level != nullptr)) {
            debugRow(run, -1, "Invalid Input Parameter");
            return Step::kNext;
        }
        variable = static_cast<uint16_t>(type->getIntValue());
        operation = static_cast<uint8_t>(option->getIntValue());
        if (level) {
            uint32_t low = 0, high = 0;
            // A text that is no hexadecimal number of at most 16 characters
            // has its reply already; nothing is sent.
            if (!ConvertHex(level->getValue().c_str(), &low, &high))
                return Step::kNext;
            value = (static_cast<uint64_t>(high) << 32) | low;
        }
    } else if (!run.options->get(TOKEN_RESET, 0)) {
        return Step::kNext;
    }
    int32_t status = static_cast<int32_t>(run.adapter->setFirmwareDebug(variable, operation, value));
    run.status = status;
    if (status != 0)
        debugRow(run, status, nullptr);
    else
        addSuccess(run, ctrlset::debugOperationText(operation));
    return Step::kNext;
}

// The debug option's failure rows: a refusal says so in "Description", a
// firmware failure carries the firmware's description as its "Status".
void StCtPrCp::debugRow(SetRun& run, int32_t status, const char* description) {
    DebugScope scope("StCtPrCp::debugRow");
    json::Object row;
    row["Ctrl"] = json::Number(run.ctrlIndex);
    if (description) {
        row["Status"] = json::String("Failed");
        row["Description"] = json::String(description);
    } else {
        row["Status"] = json::String(getfwerrordescription(status));
    }
    run.failure.Insert(row);
    run.status = status;
    run.lastFailure = status;
    run.failed = true;
}
