// Volume creation and deletion and hot spares of integrated-RAID adapters:
// a configuration record becomes one volume creation per logical drive and
// one hot-spare creation per spare, checked whole first and undone when a
// step fails; volumes, the whole configuration and single hot spares are
// deleted; and whether a drive may become a hot spare.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

uint32_t AddConfigFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t ClearConfigFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t DeleteLDFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t CreateHotSpareCmd(QV_LIB_CMD_PARAM* plcp);
uint32_t DeleteHotSpareCmd(QV_LIB_CMD_PARAM* plcp);

uint32_t CreateHotSpare(uint32_t ctrlId, uint16_t deviceId);
uint32_t DeleteHotSpare(uint32_t ctrlId, uint8_t physDiskNum);
uint32_t DeleteRAIDVolume(uint32_t ctrlId, uint16_t targetId);

// 1 when the drive (its 512-byte drive information and the DeviceInfo of
// its SAS device page 0) may become a hot spare of some volume.
uint32_t IsSpareAllowed(uint32_t ctrlId, const uint8_t* pdInfo, uint32_t deviceInfo);
// CoercedMaxLBA, HostMaxLBA and DeviceMaxLBA of the drive's RAID physical
// disk page 0 (by number when byNumber, else by device handle); all 0 when
// the page does not read.
uint32_t GetCoercedSize(uint32_t ctrlId, uint16_t id, uint32_t byNumber, uint64_t* coerced, uint64_t* host,
                        uint64_t* device);
// Whether the drive holds a bootable partition.
uint32_t IsDiskBootable(uint32_t ctrlId, uint16_t deviceId);

} // namespace __VEK_PELLIX_IR3__
