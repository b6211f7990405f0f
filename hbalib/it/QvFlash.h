// Writing an adapter's flash: the firmware flash with its image and package
// checks (QvFlash.cpp), the manufacturing pages kept across a persistent
// region erase (QvMfgPages.cpp) and the option ROM region rebuild
// (QvOptionRom.cpp).
#pragma once
#include <cstdint>

#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvSystem.h"
#include "transport/abi/LibCmdRecord.h"

struct CQvCtrl;

enum : uint32_t {
    QV_FW_DOWNLOAD_PIECE = 16384,
    QV_POWER_ON_RESET_LOG_INFO = 0x30010412,
    QV_PACKAGE_SIGNATURE0 = 0x5ABC1234,
    QV_PACKAGE_SIGNATURE1 = 0x5ADE5678,
    QV_GENERIC_IMAGE_SIGNATURE = 0xEB000042,
    QV_RESTORE_WAIT_MS = 20000,
};

// Flash component types of a flash record (cmdParam_1b[0]).
enum : uint8_t {
    QV_COMPONENT_FIRMWARE = 0,
    QV_COMPONENT_X86_BIOS = 1,
    QV_COMPONENT_FCODE = 2,
    QV_COMPONENT_EFI_BIOS = 3,
    QV_COMPONENT_NONE = 4,
    QV_COMPONENT_CPLD = 5,
    QV_COMPONENT_OPTION_ROM_REGION = 6,
};

// Firmware flash.
uint32_t FlashCtrlFirmware(QV_LIB_CMD_PARAM* plcp);
// Fills table (count records, zeroed by the caller) from the package in
// plcp's data; refuses a package whose descriptors leave the data.
uint32_t ValidateFirmwarePackage(QV_LIB_CMD_PARAM* plcp, QV_LIB_CMD_PARAM* table);
uint32_t ValidateFirmwareImage(const uint8_t* image, uint32_t size, uint32_t ctrlId, uint8_t* imageFlag);
uint8_t DoesImageMatchController(const uint8_t* image, uint32_t size, const CQvCtrl* ctrl,
                                 uint8_t isGenericImage);
uint8_t DeviceIdCompare(uint16_t imageDeviceId, uint32_t ctrlDeviceId, uint8_t isGenericImage);
// Whether a PCI device id belongs to the first generation's device group.
bool QvIsGen3Device(uint32_t deviceId);
uint32_t doFwDownload(uint32_t ctrlId, uint8_t imageType, const uint8_t* image, uint32_t size,
                      uint32_t startOffset);
uint32_t DownloadFirmware(uint32_t ctrlId, const uint8_t* image, uint32_t size);
uint32_t UseToolBoxToClean(uint32_t ctrlId, uint32_t flags);

// Manufacturing pages save and restore: one save state per library.
uint32_t StoreOrRestoreConfigPage(uint32_t ctrlId, uint32_t operation);
uint32_t SaveManPages(uint32_t ctrlId);
uint32_t GenerateSaveFileName(uint32_t ctrlId);
void CompareManPageToSave(uint32_t ctrlId, uint8_t pageNumber);
uint32_t RestoreManPages(uint32_t ctrlId);
uint32_t CheckIfPageExistsAndRestore(uint32_t ctrlId, const uint8_t* saved, uint8_t pageNumber,
                                     uint32_t savedLength);
uint32_t ComparePageData(const uint8_t* a, const uint8_t* b, uint32_t length);
uint32_t CovertDec(const char* text, uint32_t* value);
// Back to the empty state: nothing saved, no copy, empty buffer and name.
void QvResetManPageSaveState();

enum : uint32_t { QV_MAN_PAGE_SAVE = 1, QV_MAN_PAGE_RESTORE = 2, QV_MAN_SAVE_BUFFER_SIZE = 65536 };

// The save state; the copy lives in memory only (see QvMfgPages.cpp).
extern uint8_t gfilebuffer[QV_MAN_SAVE_BUFFER_SIZE];
extern uint32_t gcurBufOffset;
extern uint32_t gConfigFile;
extern uint8_t* gConfigImage;
extern char gsaveFileName[24];

// Option ROM region.
uint32_t doBiosFcodeDownload(QV_LIB_CMD_PARAM* plcp, const uint8_t* iocPage0);
uint32_t verifyBiosFcodeImage(uint32_t hw, const uint8_t* image, uint32_t length, uint8_t codeType);
uint32_t fixupBiosFcodeImage(uint32_t hw, uint8_t* image, uint32_t length, uint8_t isLast);
uint32_t GetCoreImage(const uint8_t* file, uint32_t fileLength, uint8_t** x86, uint32_t* x86Offset,
                      uint32_t* x86Length, uint8_t** efi, uint32_t* efiOffset, uint32_t* efiLength,
                      uint8_t** fcode, uint32_t* fcodeOffset, uint32_t* fcodeLength, uint8_t** extra,
                      uint32_t* extraOffset, uint32_t* extraLength);
uint32_t SplitBiosImage(uint8_t** image, uint32_t* length, uint8_t** tail, uint32_t* tailLength);
