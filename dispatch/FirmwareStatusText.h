#pragma once
#include <cstdint>

struct FirmwareStatusText {
    uint32_t code;
    const char* text;
};

extern const FirmwareStatusText kFirmwareStatusTexts[];
extern const uint32_t kFirmwareStatusTextCount;
extern const FirmwareStatusText kOemFirmwareStatusTexts[];
extern const uint32_t kOemFirmwareStatusTextCount;
