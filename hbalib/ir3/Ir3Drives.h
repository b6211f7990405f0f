// Drive commands of the IR3 library.
#pragma once
#include <cstdint>

#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t GetPDListIR(uint32_t ctrlId, uint8_t* buffer, uint32_t size);
// The entries a drive list read into size bytes holds, and entry i of it.
uint32_t QvDriveListCount(const uint8_t* list, uint32_t size);
HX_PD_LIST_ENTRY QvDriveListEntry(const uint8_t* list, uint32_t index);
uint32_t GetPDList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPDInfoFunc(uint32_t ctrlId, uint16_t deviceId, uint8_t* info);
uint32_t GetPDInfo(QV_LIB_CMD_PARAM* plcp);
// The 32-byte progress record; only its progress fields are written.
uint32_t FillPdProgress(uint32_t ctrlId, uint16_t deviceId, uint8_t* record);
uint32_t GetPDProgress(QV_LIB_CMD_PARAM* plcp);
// Byte 166 of the drive information: bit n for the controller PHY n through
// which the drive is reached (directly or behind expanders); 0x0C with the
// byte left when the topology does not hold the drive. The topology is
// walked once per rebuild of the device cache.
uint32_t GetConnectedPortBitmap(uint32_t ctrlId, uint16_t deviceId, uint8_t* bitmap);
// The firmware revision list of the controller's disks: one disk recorded
// (discovery), and one pass of the monitor over a drive list (listSize bytes
// of the QV_GET_PD_LIST form) that prunes, extends and checks the list.
uint32_t initPdFwRevList(uint32_t ctrlId, uint16_t devId);
uint32_t monitorPdFwRev(uint32_t ctrlId, const uint8_t* driveList, uint32_t listSize);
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
