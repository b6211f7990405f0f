// /cx transform iHX: asks the controller to move its firmware to the other
// mode; the controller boots into it after a shutdown and the removal of its
// memory module.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/flash/FlashProcessor.h"

class DownGradeCp : public ControllerOpCp {
public:
    DownGradeCp() {}

    int process(CommandContext& context) override;
};
