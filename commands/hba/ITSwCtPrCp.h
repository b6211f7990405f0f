// /cx show on a host bus adapter: its basic properties, the sorted drive table
// and the requested boot drive; with property options one row per option.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

namespace json {
class Array;
}

class ITSwCtPrCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

private:
    int getBasicCtrlInfo(uint8_t type, uint32_t ctrlId, json::Object& out);
    // The drive table into the response object (table true), or only the boot drive.
    int walkDrives(uint8_t type, uint32_t ctrlId, bool table, std::string* bootDrive, bool* found);
    void addStatusRow(int status, const char* fallback);
    uint8_t number = 0;
};
