// /cx compare firmware|bios|ssid|fwprodid ver=<value> on a host bus adapter:
// compares what the adapter runs with the given value and reports the match.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class CmdObject;

class ITtestCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // A hexadecimal number ("x" skipped anywhere, at most 16 characters);
    // 1 when a character ended the parse early, else 0. value keeps what was read.
    static int parseHexValue(const char* text, uint64_t* value);

private:
    // Firmware ("APP") or BIOS ("BIOS") version against the given text.
    void compareComponent(const uint8_t* info, int infoStatus, const std::string& given, const char* prefix,
                          const char* what);
    void compareSsid(const uint8_t* info, int infoStatus, const std::string& given);
    int compareProductId(uint8_t libType, uint32_t libCtrlId, const std::string& given);
};
