// Entry points of the two HBA access libraries that are part of the tool
// (hbalib/it and hbalib/ir3). Both take one library command record and return
// the library's status.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

extern "C" {
uint32_t ProcessLibCommandIT(QV_LIB_CMD_PARAM* record);
uint32_t ProcessLibCommandIR3(QV_LIB_CMD_PARAM* record);
}
