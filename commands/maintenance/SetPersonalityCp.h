// /cx set personality behavior=jbod|none [<switch>=<value> ...] [immediate]:
// the behaviour mode and the switches of the automatic-configuration record,
// one result row per change.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "output/Json.h"

class SetPersonalityCp : public JqCliRootCp {
public:
    SetPersonalityCp() = default;

    int process(CommandContext& context) override;

    // A success row (status 0: "Result" the text) or a failure row ("Result"
    // "-", "ErrMsg" the text, "ErrCd" the status).
    void addResultRow(uint8_t controller, int status, const std::string& name, const std::string& text,
                      json::Object& row);
};
