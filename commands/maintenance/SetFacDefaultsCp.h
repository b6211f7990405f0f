// /cx set factory defaults: the controller takes its factory settings at the
// next boot.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class SetFacDefaultsCp : public JqCliRootCp {
public:
    SetFacDefaultsCp() = default;

    int process(CommandContext& context) override;

    // The failure row "Ctrl", "Status", "Ctrl_Oper", "ErrCd"; nothing for status 0.
    void fillFailureRow(uint8_t controller, int status, const std::string& operation, json::Object& row);
};
