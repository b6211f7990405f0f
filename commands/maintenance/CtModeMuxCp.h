// /cx/mx show, /cx/mall show, /cx/mx|mall set mode=internal|external|auto:
// the connector multiplexers of a RAID controller.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;

class CtModeMuxCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // "Internal", "External", "Auto" for 1, 2, 3; "Unknown" for any other code.
    static const char* getMuxModeName(uint8_t code);

private:
    int showModes(Adapter* adapter, bool all, uint8_t mux);
    int setModes(Adapter* adapter, bool all, uint8_t mux, uint8_t mode);
    // The reply of a failure, with its row when it has one.
    int fail(int status, const char* text, const json::Object* row = nullptr);
    json::Object showRow(int status, uint8_t mux, const char* text);
    json::Object setRow(int status, const char* text);

    uint8_t ctrlIndex = 0;
};
