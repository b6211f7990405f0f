#include "commands/vdops/VdRows.h"

#include "output/DebugScope.h"
#include "output/Json.h"

namespace vdrows {

void addStatusRow(json::Array* rows, uint8_t controller, uint8_t targetId, int32_t code, const char* text) {
    DebugScope scope("vdrows::addStatusRow");
    if (!rows)
        return;
    json::Object row;
    row["Ctrl"] = json::Number(controller);
    row["VD"] = json::Number(targetId);
    row["Status"] = json::String(code != 0 ? "Failed" : "Success");
    row["ErrCd"] = json::Number(code);
    row["ErrMsg"] = json::String(code != 0 && text ? text : "-");
    rows->Insert(row);
}

} // namespace vdrows
