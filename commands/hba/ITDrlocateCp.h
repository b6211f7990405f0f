// /cx[/ex]/sx start locate on a host bus adapter.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/hba/HbaLocateCp.h"

class ITDrlocateCp : public HbaLocateCp {
public:
    int process(CommandContext& context) override;
};
