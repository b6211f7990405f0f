// SAS topology behind an integrated-RAID adapter (QV_GET_TOPOLOGY_INFO):
// the adapter's PHYs, then each expander walked with SMP DISCOVER.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t { QV_GET_TOPOLOGY_INFO = 6 };

uint32_t GetTopologyInfo(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
