// Firmware flash of an integrated-RAID adapter: the image is checked against
// the running firmware and the adapter before any byte is downloaded
// (Ir3Flash.cpp); the manufacturing pages kept across the persistent region
// erase of a downgrade (Ir3MfgPages.cpp); the option ROM region rebuild and
// the option ROM versions (Ir3OptionRom.cpp).
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t {
    QV_FLASH_CTRL = 3,
    QV_COMPONENT_FIRMWARE = 0,
    QV_COMPONENT_X86_BIOS = 1,
    QV_COMPONENT_FCODE = 2,
    QV_COMPONENT_EFI_BIOS = 3,
};

// QV_FLASH_CTRL: component types 0 to 3 go to FlashCtrlFirmware, others answer 0.
uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM* plcp);
uint32_t FlashCtrlFirmware(QV_LIB_CMD_PARAM* plcp);
// The image, size bytes, checked for the adapter (IOC page 0 fields): 0 when
// it may be downloaded; QV_ERR_IMAGE_SIZE when an extended image's data reach
// past the image, QV_ERR_IMAGE_NOT_COMPATIBLE for a chain that does not end.
uint32_t CheckExtendedImages(const uint8_t* image, uint32_t size, uint16_t deviceId, uint8_t revisionId);
uint32_t doFwDownload(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset);
uint32_t UseToolBoxToClean(uint32_t ctrlId, uint32_t flags);
uint32_t DownloadFirmware(uint32_t ctrlId, const uint8_t* image, uint32_t size);

// The adapter's hard reset (the reset area provides it).
uint32_t ResetControllerFunc(uint32_t ctrlId);

// Manufacturing pages save and restore: one save state per library.
enum : uint32_t { QV_MAN_PAGE_SAVE = 1, QV_MAN_PAGE_RESTORE = 2, QV_MAN_SAVE_BUFFER_SIZE = 65536 };
uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation);
uint32_t RestoreManPages(uint32_t ctrlId);
uint32_t CovertDec(const char* text, uint32_t* value);
// Back to the empty state: nothing saved, no copy, empty buffer and name.
void QvResetManPageSaveState();

// Option ROM region: component types 1 x86 BIOS, 2 FCode and 3 EFI BIOS;
// deviceId is the adapter's (IOC page 0).
uint32_t doBiosFcodeDownload(QV_LIB_CMD_PARAM* plcp, uint16_t deviceId);
uint32_t verifyBiosFcodeImage(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType);
uint32_t fixupBiosFcodeImage(uint32_t hw, uint8_t* image, uint32_t length, uint8_t isLast);
// The region's image of one code type with the vendor images that go with
// it, in a new buffer the caller frees with delete[]; null when none.
uint32_t doBiosFcodeUpload(QV_LIB_CMD_PARAM* plcp, uint8_t** image, uint32_t* length, uint8_t codeType);
// The x86 BIOS, FCode and EFI BIOS version words of the flash, in that order.
uint32_t GetAllBiosVersions(uint32_t ctrlId, uint32_t versions[3]);
uint32_t GetBiosVersions(uint32_t ctrlId, uint32_t* x86, uint32_t* efi, uint32_t* fcode);
// Logs an option ROM's version text; the length when a text was found, else 0.
uint32_t LogRomImageVersion(const char* label, const uint8_t* image, uint32_t length);

// The save state; the copy lives in memory only (see Ir3MfgPages.cpp).
extern uint8_t gfilebuffer[QV_MAN_SAVE_BUFFER_SIZE];
extern uint32_t gcurBufOffset;
extern uint32_t gConfigFile;
extern uint8_t* gConfigImage;
extern char gsaveFileName[24];

} // namespace __VEK_PELLIX_IR3__
