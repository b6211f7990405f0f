// The device cache of one controller: the attached SAS, SATA and NVMe end
// devices found by the last rebuild, the devices that vanished since, and the
// lookups every drive, enclosure and event routine uses. A library-wide reader
// gate keeps readers out while a rebuild runs.
#pragma once
#include <atomic>
#include <cstdint>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/port/HbaFwRevList.h"
#include "transport/abi/LibCmdRecord.h"

enum : uint32_t { QV_MAX_PD_ENTRIES = 256, QV_GATE_REBUILD = 65535 };

struct QV_PD_ENTRY {
    uint16_t DeviceId;
    uint16_t DeviceHandle; // 0xFFFF: no device
    uint16_t altDeviceHandle;
    uint16_t targetId;
    uint16_t VolumeTargetId;
    uint16_t EnclDeviceId;
    uint16_t sepDevHandle;
    uint8_t bus;
    uint16_t EnclIndex;
    uint8_t slotNumber;
    uint8_t scsiDevType;
    uint8_t physDiskNum;
    uint8_t physDiskState;
    uint8_t sasAddrCount;
    uint8_t pathBrokenBits;
    uint8_t enclType; // 0 none, 1 SES, 2 SGPIO
    uint8_t sepBus, sepId;
    uint16_t sgpioEnclHandle;
    uint16_t partnerTargetId;
    uint16_t PartnerEnclDeviceId;
    uint32_t deviceInfo;
    uint64_t enclosureLogicalID;
    uint64_t sasAddr[2];
    uint8_t mediaType;
    uint8_t readCapDone;
    uint8_t LBPBE;
    uint16_t blockLength;
    uint64_t capacityLba;
};

typedef HbaFwRevEntry QV_PD_FW_REV;

struct CQvITPDInfo {
    uint32_t m_count;
    uint32_t m_pdRmvdCount;
    uint32_t pdFwRevCount;
    QV_PD_ENTRY m_pdInfo[QV_MAX_PD_ENTRIES];
    QV_PD_ENTRY m_removed_pdInfo[QV_MAX_PD_ENTRIES];
    uint8_t* enclosureTable[32]; // the enclosure fault monitor's baselines, by enclosure index
    QV_PD_FW_REV pdFwRevList[QV_MAX_PD_ENTRIES];
};

// The reader gate: 0 idle, 1..65534 readers inside, 65535 a rebuild owns the cache.
struct QV_CACHE_INFO {
    std::atomic<uint32_t> readerCount;
    uint8_t updateInProgress;
    uint8_t updateComplete;
    uint8_t abortUpdate;
};
extern QV_CACHE_INFO gQVCacheInfo;

// The argument block of the page readers and SCSI routines.
struct devSel {
    uint32_t ctrlId;
    uint16_t targetId;
    uint16_t handle;
    uint8_t physDiskNum;
    uint8_t phyNum;
    uint8_t form; // 0 next after handle, 1 enclosure by handle, 2 by handle
};

struct CQvCtrl;

void QvPdEntry_Reset(QV_PD_ENTRY* entry);

// Gate.
void WaitAndGetReadAccess(QV_CACHE_INFO* gate, uint8_t skipWait);
void ReleaseReadAccess(QV_CACHE_INFO* gate);
void StartCacheUpdate(QV_CACHE_INFO* gate);
void CompleteCacheUpdate(QV_CACHE_INFO* gate);

// Maintenance.
uint32_t UpdateCtrlCache(CQvCtrl* ctrl);
uint32_t SetSASAddresses(CQvCtrl* ctrl);
void PrintDeviceList(CQvITPDInfo* cache);

// Page readers and INQUIRY.
uint32_t GetSASDevicePage0(const devSel* sel, uint8_t** page);
uint32_t GetPCIEDevicePage0(const devSel* sel, uint8_t** page);
uint32_t GetSASEnclosurePage0(const devSel* sel, uint8_t** page);
uint32_t FireSCSIInquiry(const devSel* sel, uint8_t allocationLength, uint8_t* buffer, uint8_t pageCode);

// Lookups.
QV_PD_ENTRY* GetPdInfoByDeviceId(CQvITPDInfo* cache, uint16_t deviceId);
int32_t GetTargetIdByDeviceId(uint32_t ctrlId, uint16_t deviceId);
int32_t GetPhysDiskNumByDeviceId(uint32_t ctrlId, uint16_t deviceId);
QV_PD_ENTRY* GetDeviceByTargetIdInCache(CQvITPDInfo* cache, uint16_t targetId, uint8_t skipWait);
QV_PD_ENTRY* GetDeviceByTargetId(uint32_t ctrlId, uint16_t targetId);
int32_t GetDeviceIdByTargetId(uint32_t ctrlId, uint16_t targetId);
QV_PD_ENTRY* GetPdInfoByDeviceHandle(CQvITPDInfo* cache, uint16_t handle);
QV_PD_ENTRY* GetPdInfoByAltDeviceHandle(CQvITPDInfo* cache, uint16_t handle);
QV_PD_ENTRY* GetPdInfoBySasAddress(CQvITPDInfo* cache, uint64_t address, uint8_t skipWait);
QV_PD_ENTRY* GetDeviceByEnclIndexSlot(CQvITPDInfo* cache, uint16_t enclIndex, uint8_t slot);
QV_PD_ENTRY* GetDeviceByPhysDiskNum(uint32_t ctrlId, uint8_t physDiskNum, uint16_t volumeTargetId);
QV_PD_ENTRY* GetDeviceByPartnerTargetId(CQvITPDInfo* cache, uint16_t partnerTargetId, uint8_t skipWait);
QV_PD_ENTRY* GetPdInfoForEventByTargetId(CQvITPDInfo* cache, uint16_t targetId);
QV_PD_ENTRY* GetPdInfoForEventByPartnerTargetId(CQvITPDInfo* cache, uint16_t partnerTargetId);
QV_PD_ENTRY* GetFirstDevice(CQvITPDInfo* cache, uint8_t skipWait);
QV_PD_ENTRY* GetNextDevice(CQvITPDInfo* cache, const QV_PD_ENTRY* entry, uint8_t skipWait);
uint32_t GetDeviceCount(CQvITPDInfo* cache);
uint32_t GetDiskCount(CQvITPDInfo* cache);
uint16_t IsEnclosureIndexPresent(CQvITPDInfo* cache, uint8_t enclIndex);

// Removed list.
bool CheckIfPdInRemovedList(CQvITPDInfo* cache, const QV_PD_ENTRY* entry, uint8_t skipWait,
                            uint16_t* position);
void SavePdInfo(CQvITPDInfo* cache);
void CleanRemovedPdInfo(CQvITPDInfo* cache);

int32_t GetQueueCount(struct CCircularQueue* queue, uint32_t* seqNum, uint32_t ctrlId); // QvEventLog.cpp

// Emulated out-of-band status (firmware opcode 0x0B010000).
uint32_t GetOOBStatus(QV_LIB_CMD_PARAM* plcp);
