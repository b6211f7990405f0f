// Drives of an integrated-RAID adapter mapped to the host's storage devices
// (QV_GET_DRIVE_MAP_INFO): drives the RAID firmware hides are not host devices
// and are left out.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint8_t { QV_GET_DRIVE_MAP_INFO = 21 };

uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM* plcp);
// The 10,804-byte block: a u32 count, then 36-byte entries.
uint32_t GetDriveMapInfoFunc(uint32_t ctrlId, uint8_t* block);
// The same, built once and kept while the adapter's answers and the device
// cache stand (Ir3Kept.h): what a question about one drive looks up.
uint32_t GetKeptDriveMap(uint32_t ctrlId, uint8_t* block);

} // namespace __VEK_PELLIX_IR3__
