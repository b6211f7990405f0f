// /cx erase perconfpage on a host bus adapter: the persistent configuration
// pages are erased through the library's flash-clear command; every other
// region is refused.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class ITEraseCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;
};
