// The handlers the command table of ProcessLibCommandIT names; each area's
// file defines its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "transport/abi/LibCmdRecord.h"

// Library level.
uint32_t InitLib(QV_LIB_CMD_PARAM* plcp);
uint32_t RegisterForAEN(QV_LIB_CMD_PARAM* plcp);
uint32_t UnRegisterAEN(uint32_t registrationId);
uint32_t GetLibVersion(QV_LIB_CMD_PARAM* plcp);
uint32_t GetSystemHealth(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPartitionInfo(QV_LIB_CMD_PARAM* plcp);
void ExitLib();
uint32_t CleanLibrary();
uint32_t GetLibVersionEx(QV_LIB_CMD_PARAM* plcp);
// The version report of initialisation (library, OS, driver and each
// controller's image components) into the debug log; changes no state.
void PrintVersions();
// The report's lines, after the driver and controller-information requests.
std::vector<std::string> VersionReportLines();

// Controller.
uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlProp(QV_LIB_CMD_PARAM* plcp);
uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPDList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetTopologyInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetDriverInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM* plcp);
uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t ResetController(QV_LIB_CMD_PARAM* plcp);
uint32_t UploadCtrlImage(QV_LIB_CMD_PARAM* plcp);
uint32_t ClearCtrlFlash(QV_LIB_CMD_PARAM* plcp);
// FW_UPLOAD of size bytes of an image from offset, in pieces of at most 64 KiB;
// a null buffer with size 0 asks only for the image's size (*actualImageSize).
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size,
                     uint32_t* actualImageSize);
uint32_t UploadImage(uint32_t ctrlId, uint8_t imageType, uint32_t offset, uint8_t* buffer, uint32_t size);

// Drive.
uint32_t GetPDInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t LocatePD(uint32_t ctrlId, uint16_t devId, uint8_t stop);
uint32_t GetPDAllowedOperation(QV_LIB_CMD_PARAM* plcp);

// Pass-through: SCSI, SMP, STP and NVMe in QvPassthru.h.
uint32_t SendDCMDPassthru(QV_LIB_CMD_PARAM* plcp);

// Events.
uint32_t GetEventSequenceInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEventDetails(QV_LIB_CMD_PARAM* plcp);
uint32_t ClearEventLog(QV_LIB_CMD_PARAM* plcp);

// Enclosures.
uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp);
uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp);
uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp);
