// /cx restart on a host bus adapter: a hard reset through the adapter's library.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ITRestartCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    // Sends the reset; a failure is reported here, with the library status.
    int ResetController(uint8_t libType, uint32_t libCtrlId);
};
