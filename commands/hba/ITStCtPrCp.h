// /cx set assemblynumber=|tracernumber=|sbr|sasadd=|sasaddhi= sasaddlow= on a
// host bus adapter: the manufacturing data in the adapter's non-volatile
// manufacturing pages 0, 2 and 5. A new SAS address resets the adapter at once.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/JqCliRootCp.h"

class KeyValueView;
namespace json {
class Object;
}

class ITStCtPrCp : public JqCliRootCp {
public:
    ITStCtPrCp();
    int process(CommandContext& context) override;

    // Hexadecimal text (a 0x prefix skipped) into two words: up to 8 digits
    // the low word, 9 to 16 the high word and then the low word. False on a
    // null text, more than 16 characters or a character that is no digit.
    static bool ConvertHex(const char* text, uint32_t* low, uint32_t* high);
    // 1 when the first count bytes are equal, else 0.
    static int ComparePageData(const uint8_t* a, const uint8_t* b, uint32_t count);

private:
    int SetManufacturingPage0(KeyValueView& view);
    int SetManufacturingPage2(uint32_t* updated);
    int SetManufacturingPage5(KeyValueView& view);
    std::string getSASaddress(KeyValueView& view);
    // The property row: the value on success, the failure text and status otherwise.
    void fillPropertyRow(int status, const char* name, const std::string& text);
    int setSasAddress(KeyValueView& view);

    hba::Adapter adapter;
    int adapterIndex; // the adapter's index, for the console message of a failed page access
    uint8_t splitAddress;
    uint8_t deviceName;
    uint8_t methodPort;
};
