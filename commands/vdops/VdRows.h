// The status row the virtual-drive maintenance commands share: "Ctrl", "VD",
// "Status", "ErrCd", "ErrMsg" ("-" and Success for code 0).
#pragma once
#include <cstdint>

namespace json {
class Array;
} // namespace json

namespace vdrows {

void addStatusRow(json::Array* rows, uint8_t controller, uint8_t targetId, int32_t code, const char* text);

} // namespace vdrows
