// What the processors of host bus adapters share: the adapter a command runs on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "base/ControllerCodes.h"
#include "dispatch/CommandProcessor.h"
#include "output/DebugScope.h"

struct _HX_PD_INFO;

namespace hba {

// The adapter a command runs on: its library (15 IT, 16 IR3), the library's
// own id for it and the controller number of the command line.
struct Adapter {
    uint8_t libType;
    uint32_t libCtrlId;
    uint8_t number;
};
// The adapter of the command: the context's library handle and controller
// number. False when the command's controller is no adapter of an HBA library.
bool adapterOf(const CommandContext& context, Adapter* out);

// "/c%d/e%d/s%d", or "/c%d/s%d" for a drive outside an enclosure.
void drivePath(char* out, size_t size, uint8_t ctrl, const _HX_PD_INFO& info);

// The host's local time now, "MM/DD/YYYY hh:mm:ss".
std::string localTimeText();

} // namespace hba
