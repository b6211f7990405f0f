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

    static CommandProcessor* createInstance(uint16_t controllerType);
    static ArrayList<unsigned short>* getCpIds();

    int process(CpController* controller, ParsedObject* command) override;

    // A success row (status 0: "Result" the text) or a failure row ("Result"
    // "-", "ErrMsg" the text, "ErrCd" the status).
    void addResultRow(uint8_t controller, int status, const std::string& name, const std::string& text,
                      json::Object& row);
};
