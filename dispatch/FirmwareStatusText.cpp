// Texts of firmware status codes: the default wording, and the OEM wording that
// a controller reporting OEM code 3 selects. Both come from the one table of
// dispatch/FirmwareStatusText.def.
#include "dispatch/FirmwareStatusText.h"

#define FIRMWARE_STATUS(code, text) {code, text},
#define FIRMWARE_STATUS_OEM(code, text, oem) {code, text},
#define FIRMWARE_STATUS_NO_OEM(code, text) {code, text},
const FirmwareStatusText kFirmwareStatusTexts[] = {
#include "dispatch/FirmwareStatusText.def"
};
const uint32_t kFirmwareStatusTextCount = sizeof(kFirmwareStatusTexts) / sizeof(kFirmwareStatusTexts[0]);

#define FIRMWARE_STATUS(code, text) {code, text},
#define FIRMWARE_STATUS_OEM(code, text, oem) {code, oem},
#define FIRMWARE_STATUS_NO_OEM(code, text)
const FirmwareStatusText kOemFirmwareStatusTexts[] = {
#include "dispatch/FirmwareStatusText.def"
};
const uint32_t kOemFirmwareStatusTextCount =
    sizeof(kOemFirmwareStatusTexts) / sizeof(kOemFirmwareStatusTexts[0]);
