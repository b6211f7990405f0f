// /cx[/ex]/sx set bootdrive=on|off on a host bus adapter: the drive becomes
// the requested boot device of the adapter's BIOS page 2, named as the IOC
// page 8 device-mapping mode says, or stops being it. The change takes effect
// at the next boot.
#pragma once
#include <cstdint>

#include "base/ArrayList.h"
#include "commands/hba/HbaProcessor.h"
#include "dispatch/JqCliRootCp.h"

struct _HX_PD_INFO;

class ITStBootDevCp : public JqCliRootCp {
public:
    int process(CommandContext& context) override;

    // (value >> (first - 1)) masked to width bits.
    static uint8_t getBits(uint16_t value, uint32_t first, uint32_t width);

private:
    int unsetBootDrive(const _HX_PD_INFO& info, const char* path, uint8_t* bios);
    int setBootDrive(const _HX_PD_INFO& info, const char* path, uint8_t* bios);
    // Writes the 112 page bytes to the page's non-volatile copy.
    int writeBiosPage2(const uint8_t* bios);
    // A row for the drive and the reply with the status and an empty description.
    int failDrive(const char* path, const char* text, int status);

    hba::Adapter adapter;
};
