// /cx set termlog=on|off|offthisboot, /cx show termlog [type=config|contents],
// /cx delete termlog: the firmware's terminal log, its setting and its text.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class TrmLgCP : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    // The log's text after its heading and before a closing line feed; the
    // status of the last read, with no reply of its own.
    int printContents(CpController* controller);
    // One setting command (no data) or the setting's read; the status.
    int sendCommand(CpController* controller, uint32_t opcode, uint8_t* setting);
};
