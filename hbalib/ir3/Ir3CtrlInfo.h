// Controller information, properties, manufacturing defaults, PCI
// information and the firmware opcodes of the IR3 library.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out);
uint32_t GetPCIBusType(uint32_t ctrlId, uint32_t* type);
uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block); // 2388-byte block
uint32_t GetCtrlInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlProp(QV_LIB_CMD_PARAM* plcp);
uint32_t GetMFCDefaults(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPCIInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t SendDCMDPassthru(QV_LIB_CMD_PARAM* plcp);
// The driver and host system: driver name and version from the adapter
// information, the system's name and kernel version.
uint32_t GetDriverInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetOSVersion(uint8_t* block);
int qv_get_kernel_version(int* major, int* minor);
// Hard reset of the adapter; the caller waits for it to come back.
uint32_t ResetController(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
