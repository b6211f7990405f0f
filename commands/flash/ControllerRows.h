// The status rows of the one-command maintenance processors (flash erase,
// firmware transform): "Ctrl", "Status", "Ctrl_Oper" and, for a failure,
// "ErrCd".
#pragma once
#include <cstdint>
#include <string>

#include "output/DebugScope.h"
#include "output/Json.h"

namespace flashrows {

inline void fillStatusRow(json::Object& row, uint8_t ctrl, int status, const std::string& operation) {
    DebugScope scope("flashrows::fillStatusRow");
    row["Ctrl"] = json::Number(ctrl);
    row["Status"] = json::String(status != 0 ? "Failed" : "Success");
    row["Ctrl_Oper"] = json::String(operation);
    if (status != 0)
        row["ErrCd"] = json::Number(status);
}

} // namespace flashrows
