// /cx[/ex]/sx stop locate on a host bus adapter.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/hba/HbaLocateCp.h"

class ITStopDrCp : public HbaLocateCp {
public:
    int process(CommandContext& context) override;
};
