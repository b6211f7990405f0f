// Background operations of integrated-RAID volumes: the rebuild of one drive
// (member offline, then online), the online capacity expansion and its
// information, and the questions about running operations (rebuild,
// reconstruction, the member being rebuilt). Also the RAID action sender
// that the volume changes share.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t { QV_RAID_REPLY_SIZE = 44 };

// One RAID action without SGE: data (dataSize bytes) written to the adapter
// when given; reply (44 bytes) filled on success when given.
uint32_t SendRaidAction(uint32_t ctrlId, uint8_t action, uint16_t volDevHandle, uint8_t physDiskNum,
                        uint32_t actionDataWord, const uint8_t* data, uint32_t dataSize, uint8_t* reply);

uint32_t MakePDOffline(uint32_t ctrlId, uint16_t deviceId);
uint32_t MakePDOnline(uint32_t ctrlId, uint16_t deviceId);
uint32_t StartRebuild(QV_LIB_CMD_PARAM* plcp);
uint32_t MakePDOfflineCmd(QV_LIB_CMD_PARAM* plcp);
uint32_t StartRecon(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDReconInfo(QV_LIB_CMD_PARAM* plcp);

uint32_t IsReconInProgress(uint32_t ctrlId, uint8_t targetId);
uint32_t IsLdRebuildActive(uint32_t ctrlId, uint8_t targetId, uint8_t* out);
uint32_t IsPdOutOfSync(uint32_t ctrlId, uint8_t volumeTargetId, uint8_t driveTargetId, uint8_t* out);

} // namespace __VEK_PELLIX_IR3__
