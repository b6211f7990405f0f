// The IR3 device cache: the end devices of one controller found by the last
// rebuild with their volume membership, the devices that vanished since, and
// the lookups of the drive, enclosure and event code; the reader gate keeps
// readers out while a rebuild runs.
#pragma once
#include <cstdint>

#include "hbalib/ir3/Ir3System.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint16_t { QV_RMVD_NOT_FOUND = 65535, QV_RMVD_KEPT = 65534 };

void WaitAndGetReadAccess(uint8_t skipWait);
void ReleaseReadAccess();

uint32_t UpdateCtrlCache(CQvCtrl* ctrl);
uint32_t SetSASAddresses(CQvCtrl* ctrl);
uint16_t CheckIfPdWithSasAddressExistinPdRemovedList(CQvIRPDInfo* cache, const QV_PD_ENTRY* entry,
                                                     uint8_t skipWait);

// SAS device page 0: form 0 next after handle, 2 by handle.
uint32_t GetSASDevicePage0(uint32_t ctrlId, uint16_t handle, uint8_t form, uint8_t** page);
uint32_t GetSASEnclosurePage0(uint32_t ctrlId, uint16_t handle, uint8_t** page);

CQvIRPDInfo* CacheOf(uint32_t ctrlId);
QV_PD_ENTRY* GetPdInfoByDeviceId(CQvIRPDInfo* cache, uint16_t deviceId);
int32_t GetTargetIdByDeviceId(uint32_t ctrlId, uint16_t deviceId);
int32_t GetPhysDiskNumByDeviceId(uint32_t ctrlId, uint16_t deviceId);
QV_PD_ENTRY* GetDeviceByTargetIdInCache(CQvIRPDInfo* cache, uint16_t targetId, uint8_t skipWait);
QV_PD_ENTRY* GetDeviceByTargetId(uint32_t ctrlId, uint16_t targetId);
int32_t GetDeviceIdByTargetId(uint32_t ctrlId, uint16_t targetId);
QV_PD_ENTRY* GetPdInfoBySasAddress(CQvIRPDInfo* cache, uint64_t address, uint8_t skipWait);
QV_PD_ENTRY* GetDeviceByEnclIndexSlot(CQvIRPDInfo* cache, uint8_t enclIndex, uint8_t slot);
QV_PD_ENTRY* GetDeviceByPartnerTargetId(CQvIRPDInfo* cache, uint16_t partnerTargetId, uint8_t skipWait);
QV_PD_ENTRY* GetDeviceByPhysDiskNumInCache(CQvIRPDInfo* cache, uint8_t physDiskNum);
QV_PD_ENTRY* GetRebuildingMember(CQvIRPDInfo* cache, uint16_t volumeTargetId);
QV_PD_ENTRY* GetRemovedByTargetId(CQvIRPDInfo* cache, uint16_t targetId);
QV_PD_ENTRY* GetRemovedByPartnerTargetId(CQvIRPDInfo* cache, uint16_t partnerTargetId);
uint32_t GetDeviceCount(CQvIRPDInfo* cache);
uint32_t GetDiskCount(CQvIRPDInfo* cache);
uint8_t IsEnclosureIndexPresent(CQvIRPDInfo* cache, uint8_t enclIndex);

} // namespace __VEK_PELLIX_IR3__
