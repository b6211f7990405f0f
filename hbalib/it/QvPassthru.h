// Pass-through commands: SCSI, SMP, SATA (STP) and NVMe requests to the
// devices behind an adapter, from the caller's blocks or the library's own.
#pragma once
#include <cstdint>

#include "hbalib/abi/QvPassthruBlocks.h"
#include "transport/abi/LibCmdRecord.h"

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendNVMEEncapPassthru(QV_LIB_CMD_PARAM* plcp);

// The block sizes are the caller's: blockSize bytes at block. The library's
// own callers pass the size of the block they built.
uint32_t FireScsiCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireNVMECmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
