// Pass-through commands of the IR3 library: SCSI (volume members and other
// drives the RAID firmware hides through the RAID SCSI IO pass-through),
// SMP and SATA. There is no NVMe pass-through.
#pragma once
#include <cstdint>

#include "hbalib/abi/QvPassthruBlocks.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t SendSCSIPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSMPPassthru(QV_LIB_CMD_PARAM* plcp);
uint32_t SendSTPPassthru(QV_LIB_CMD_PARAM* plcp);

// blockSize bytes at block, laid out as the pass-through blocks.
uint32_t FireSMPCmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);
uint32_t FireSATACmd(uint32_t ctrlId, uint8_t* block, uint32_t blockSize);

} // namespace __VEK_PELLIX_IR3__
