// Firmware flash of an integrated-RAID adapter: the image is checked against
// the running firmware and the adapter before any byte is downloaded.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t {
    QV_FLASH_CTRL = 3,
    QV_COMPONENT_FIRMWARE = 0,
    QV_COMPONENT_EFI_BIOS = 3,
};

// QV_FLASH_CTRL: component types 0 to 3 go to FlashCtrlFirmware, others answer 0.
uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM* plcp);
uint32_t FlashCtrlFirmware(QV_LIB_CMD_PARAM* plcp);
// The image, size bytes, checked for the adapter (IOC page 0 fields): 0 when
// it may be downloaded.
uint32_t CheckExtendedImages(const uint8_t* image, uint32_t size, uint16_t deviceId, uint8_t revisionId);
uint32_t doFwDownload(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset);
uint32_t UseToolBoxToClean(uint32_t ctrlId, uint32_t flags);
uint32_t DownloadFirmware(uint32_t ctrlId, const uint8_t* image, uint32_t size);

// The adapter's hard reset (the reset area provides it).
uint32_t ResetControllerFunc(uint32_t ctrlId);

} // namespace __VEK_PELLIX_IR3__
