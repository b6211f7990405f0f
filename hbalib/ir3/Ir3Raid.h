// The RAID membership of one drive: the volume it belongs to, whether it is a
// hot spare, and the firmware state its RAID physical disk page maps to.
#pragma once
#include <cstdint>

namespace __VEK_PELLIX_IR3__ {

// What GetPDVolumeInfo finds for a drive.
struct QV_PD_VOLUME_INFO {
    uint8_t physDiskPage0[120];
    uint64_t reservedMiB;
    uint32_t badBlockTableFull;
    uint32_t volumeKind; // 0 none, 1 active, 2 inactive (foreign)
    uint64_t maxLba;
    uint16_t volumeTargetId; // 0xFFFF until found
    uint8_t volumeState;
    uint8_t volumeType; // 0xFF until found
};

uint32_t GetPDVolumeInfo(uint32_t ctrlId, uint16_t targetId, QV_PD_VOLUME_INFO* info);
uint32_t IsPdHSPByTargetId(uint32_t ctrlId, uint16_t targetId, uint16_t* out);
uint32_t IsPdHSP(uint32_t ctrlId, uint16_t deviceId, uint16_t* out);
// PhysDiskState and OfflineReason to the RAID controller's firmware state.
void MapPhysDiskStateToFwState(uint8_t state, uint8_t offlineReason, uint16_t* fwState);
uint8_t MapVolumeStateToLdState(uint8_t volumeState, uint8_t current);

} // namespace __VEK_PELLIX_IR3__
