// RAID volumes of an integrated-RAID adapter as the RAID controller's logical
// drives: the volume page readers, the LD list, the LD information with its
// span, properties, allowed operations and progress, the member drives of a
// volume and the locate of a volume. A volume's target id is MaxDevHandle of
// the IOC facts minus its device handle.
#pragma once
#include <cstdint>

#include "hbalib/ir3/Ir3ConfigPage.h"
#include "transport/abi/HxLdRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

// Commands and statuses of the logical-drive area.
enum : uint8_t {
    QV_GET_ALL_LD_ALLOWED_OPERATION = 23, // controller command
    QV_GET_LD_INFO = 0,
    QV_GET_LD_PROPERTIES = 1,
    QV_SET_LD_PROPERTIES = 2,
    QV_START_LOCATE_LD = 4,
    QV_STOP_LOCATE_LD = 5,
    QV_GET_LD_PROGRESS = 8,
    QV_GET_PD_IN_LD = 11,
    QV_GET_LD_ALLOWED_OPERATION = 14,
};
enum : uint32_t {
    QV_ERR_NO_PD_IN_LD = 0x8108,
    QV_ERR_INVALID_RAID_TYPE = 0x821E,
    QV_ERR_VOLUME_ACTIVITY = 0x8232, // the volume is not active (or not foreign) as the reader wants
};

// Record sizes and the IR3 fields of HX_LD_INFO beyond the properties and
// parameters.
enum : uint32_t {
    QV_LD_LIST_SIZE = sizeof(HX_LD_LIST),
    QV_LD_INFO_SIZE = sizeof(HX_LD_INFO),
    QV_LD_PROPERTIES_SIZE = 32,
    QV_LD_ALLOWED_OPS_LIST_SIZE = 2052,
    QV_PD_IN_LD_LIST_SIZE = 516,
    QV_PD_IN_LD_MAX = 256,
    QV_LD_INFO_PROGRESS = 264,
    QV_LD_INFO_VPD83_TEXT = 304,
    QV_LD_INFO_VPD83_TEXT_SIZE = 64,
    QV_LD_INFO_ALLOWED_OPS = 368,
};
// HX_LD_ALLOWED_OPS bits.
enum : uint32_t {
    QV_LD_OPS_CC_ALLOWED = 0x04,
    QV_LD_OPS_CC_RUNNING = 0x08,
    QV_LD_OPS_OCE_ALLOWED = 0x10,
    QV_LD_OPS_LISTED = 0x20,
};

// One page read into a heap buffer that the holder frees; length is the
// number of bytes the read filled (0 before a successful read).
struct QvPage {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    QvPage() = default;
    QvPage(const QvPage&) = delete;
    QvPage& operator=(const QvPage&) = delete;
    ~QvPage() { delete[] data; }
};

// RAID volume page 0 by device handle: any volume, only an active one (0x8232
// for an inactive one), only a foreign one (0x8232 for an active one).
uint32_t GetVolumePage0ByHandle(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page);
uint32_t GetActiveRaidVolumePage0(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page);
uint32_t GetForeignRaidVolumePage0(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page);
// RAID volume page 0 of the volume after this handle (0xFFFF: the first).
uint32_t GetNextVolumePage0(uint32_t ctrlId, uint16_t previousHandle, QvPage* page);
// RAID volume page 1 of a volume's target id.
uint32_t GetRaidVolumePage1(uint32_t ctrlId, uint16_t targetId, QvPage* page);
// RAID physical disk pages by physical disk number.
uint32_t ReadPhysDiskPage0(uint32_t ctrlId, uint8_t physDiskNum, QvPage* page);
uint32_t ReadPhysDiskPage1(uint32_t ctrlId, uint8_t physDiskNum, QvPage* page);
// The active RAID configuration page (a controller without one reads as a
// page without elements).
uint32_t ReadActiveRaidConfig(uint32_t ctrlId, QvPage* page);
// Element i of a RAID configuration page, when the page read holds it.
const uint8_t* RaidConfigElement(const QvPage& page, uint32_t index);
uint32_t RaidConfigElementCount(const QvPage& page);

// A RAID action on a volume, no data.
QV_RAID_ACTION_REQ VolumeActionRequest(uint32_t ctrlId, uint8_t action, uint16_t volDevHandle,
                                       uint32_t dataWord);
// MaxVolumes of IOC page 6 (0 when the read fails).
uint32_t ReadMaxVolumes(uint32_t ctrlId, uint8_t* maxVolumes);

// MaxLBA + 1, or 0 for MaxLBA 0.
uint64_t GetVolumeBlockCount(const uint8_t* volumePage0);
// The members of a volume page whose PhysDiskNum lies inside the bytes read
// (at most NumPhysDisks).
uint32_t VolumeMemberCount(const QvPage& volumePage0);
uint16_t VolumeTargetId(uint32_t ctrlId, uint16_t volDevHandle);
uint16_t VolumeHandle(uint32_t ctrlId, uint16_t targetId);

uint32_t GetLDListFunc(uint32_t ctrlId, HX_LD_LIST* list);
uint32_t GetLDInfoFunc(uint32_t ctrlId, uint8_t* info, const QvPage& volumePage0, uint16_t arrayRef);
uint32_t FillLdProperties(uint32_t ctrlId, uint8_t* properties, const uint8_t* volumePage0, char* text64);
uint32_t GetLDAllowedOperation(uint32_t ctrlId, uint16_t targetId, uint8_t* out, uint32_t size,
                               const HX_LD_LIST* list);
uint32_t GetPDInLDFunc(uint32_t ctrlId, uint8_t targetId, uint8_t* out);
uint32_t FillLdProgressInfo(uint32_t ctrlId, uint16_t targetId, uint8_t* progress);
// 1 when a consistency check may start on the volume of this page.
uint32_t IsCcAllowed(const uint8_t* volumePage0, uint32_t ctrlId);

// The commands.
uint32_t GetLDList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetAllLDsAllowedOperation(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDProperties(QV_LIB_CMD_PARAM* plcp);
uint32_t SetLDProperties(QV_LIB_CMD_PARAM* plcp);
uint32_t StartLocateLD(QV_LIB_CMD_PARAM* plcp);
uint32_t StopLocateLD(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDProgress(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPDInLD(QV_LIB_CMD_PARAM* plcp);
uint32_t GetLDAllowedOperationCmd(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
