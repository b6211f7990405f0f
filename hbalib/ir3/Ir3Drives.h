// Drive commands of the IR3 library.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t GetPDListIR(uint32_t ctrlId, uint8_t* buffer, uint32_t size);
uint32_t GetPDList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPDInfoFunc(uint32_t ctrlId, uint16_t deviceId, uint8_t* info);
uint32_t GetPDInfo(QV_LIB_CMD_PARAM* plcp);
// The 32-byte progress record; only its progress fields are written.
uint32_t FillPdProgress(uint32_t ctrlId, uint16_t deviceId, uint8_t* record);
uint32_t GetPDProgress(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPDAllowedOperation(QV_LIB_CMD_PARAM* plcp);
// u32 count, then the device ids of unconfigured good disks (516 bytes).
uint32_t GetUnconfigPds(uint32_t ctrlId, uint8_t* buffer);
// Locate by the slot LED; when the enclosure processor does not answer the
// status read, the slot status comes from the drive's RAID state.
uint32_t GetSlotStatus(uint32_t ctrlId, uint8_t physDiskNum);
uint32_t LocatePD(uint32_t ctrlId, uint16_t devId, uint8_t stop);
uint32_t StartLocatePD(QV_LIB_CMD_PARAM* plcp);
uint32_t StopLocatePD(QV_LIB_CMD_PARAM* plcp);
// Firmware opcode 0x01130200: prepares a drive for a firmware download.
uint32_t PrepareForPDFirmwareDownload(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
