// Drive-group properties (/cx/dx set security=on, hidden=on|off,
// transport=on|off [edhsp=on|off] [sdhsp=on|off]), acted on through the first
// virtual drive of each drive group's first array.
#pragma once
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"

class Adapter;
class DiskGroup;
class KeyValueView;
class VirtualDisk;

class SetDgCp : public JqCliRootCp {
public:
    SetDgCp() {}
    ~SetDgCp() override {}

    int process(CommandContext& context) override;
    int setSecurityStatus(int status, std::string text);

    // Transport options from the EDHSP and SDHSP values (TOKEN_ON, TOKEN_OFF;
    // -1 for a key not given): 0 all spares go along, 1 none, 2 the exclusive ones.
    static uint8_t transportOptions(int exclusive, int shared);

private:
    // One row: its code sets the failure flag when not 0.
    void addRow(uint8_t group, const char* property, const char* value, int32_t code,
                const std::string& text);
    std::string firmwareText(int32_t status, const char* fallback);
    void setSecurity(uint8_t group, VirtualDisk* vd, int value);
    void setHidden(uint8_t group, VirtualDisk* vd, Adapter* adapter, int value);
    void setTransport(uint8_t group, VirtualDisk* vd, Adapter* adapter, KeyValueView& options, int value,
                      bool exclusiveSpare);
    static bool hasExclusiveSpare(DiskGroup* group, uint8_t number);

    bool failed = false;
};
