// Saving a RAID controller's configuration to a file (/cx get config file=)
// and writing it back (/cx set config file=).
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class KeyValueView;

class SetGetConfigCp : public JqCliRootCp {
public:
    SetGetConfigCp();
    ~SetGetConfigCp() override {}

    int process(CommandContext& context) override;
    // 0, or a failure with *text set; a reply already printed is not repeated.
    int32_t saveCFG(CommandContext& context, std::string* text);
    int32_t restoreCFG(CommandContext& context, std::string* text);
};
