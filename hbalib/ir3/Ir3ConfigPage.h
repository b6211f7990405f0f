// MPI2 configuration pages of the IR3 library: the shared access
// (hbalib/port/HbaConfigPage), which asks a page's header before every read,
// the static page-size table and the table-sized read of firmware opcode
// 0x07040000, the one-page readers, IOC facts and IOC page 6, the RAID action
// request, the RAID configuration page and the volume counts built on it, and
// the IOC status texts.
#pragma once
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaConfigPage.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

using QV_CONFIG_PAGE_REQ = HbaConfigPageReq;

// The IR3 library's configuration-page access.
extern const HbaPageAccess& gIr3Pages;

// The block callers of RaidActionRequest zero and fill.
struct QV_RAID_ACTION_REQ {
    const uint8_t* pData; // data to send (direction 1)
    uint32_t ctrlId;
    uint32_t dataSize;
    uint8_t frame[20]; // MPI2 RAID action request without its SGE
    uint8_t unused[24];
    uint8_t direction; // 1 write, 0 read
    uint8_t reply[44]; // out: the first 44 bytes of the reply
};

enum : uint32_t {
    QV_PAGE_SIZE_ROWS = 31,
    QV_PAGE_SIZE_PAGES = 32,
};

extern uint32_t gConfigPageSize[QV_PAGE_SIZE_ROWS][QV_PAGE_SIZE_PAGES];
void setConfigPageSize();
uint32_t getConfigurationPageSize(uint8_t pageType, uint8_t pageNumber);

uint32_t QvMpiStatus(uint16_t iocStatus);
uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp);
uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
// Opcode 0x07040000 with the full configuration-page access selected.
uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
// Reads one page into a heap buffer of at least minLength bytes (the buffer
// may be replaced by a larger one); *length gets the bytes held.
uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length = nullptr);
// The same into a fresh buffer the caller frees (null on allocation failure:
// 0x8015).
uint32_t QvReadNewPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                       uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length = nullptr);

// The readers both libraries have alike.
#define HBA_PAGE_READER(name, type, extType, number, minLength)                                              \
    uint32_t name(uint32_t ctrlId, uint8_t** page);
#include "hbalib/port/HbaPageReaders.def"

uint32_t GetIOCPage6(uint32_t ctrlId, uint8_t** page);
uint32_t GetManufacturingPage4(uint32_t ctrlId, uint8_t** page);
uint32_t GetManufacturingPage10(uint32_t ctrlId, uint8_t** page);
uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length = nullptr);
uint32_t GetSASPhyPage0(uint32_t ctrlId, uint8_t phy, uint8_t** page);
uint32_t GetVolumePage0(uint32_t ctrlId, uint32_t pageAddress, uint8_t** page, uint32_t* length = nullptr);
uint32_t GetPhysDiskPage0(uint32_t ctrlId, uint8_t physDiskNum, uint8_t** page);
uint32_t GetPhysDiskPage1(uint32_t ctrlId, uint8_t physDiskNum, uint8_t** page, uint32_t* length = nullptr);

uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68);
uint32_t HasIocCapabilityBit12(const MPI2_IOC_FACTS_REPLY* facts);
uint32_t LowestSetBitIndex(uint32_t mask);
uint32_t QvBlockSize512(uint32_t);

uint32_t RaidActionRequest(QV_RAID_ACTION_REQ* request);
uint32_t GetRaidConfigPage(uint32_t ctrlId, uint32_t pageAddress, uint8_t** page, uint32_t* length = nullptr);
uint32_t GetNumberOfForeignVolumes(uint32_t ctrlId, uint32_t* count);
uint32_t GetNumberOfNativeVolumes(uint32_t ctrlId, uint32_t* count);
uint32_t StartVolumeRaidFunction(QV_LIB_CMD_PARAM* plcp);
uint32_t StopVolumeRaidFunction(QV_LIB_CMD_PARAM* plcp);

// Opcode 0x07040000: the table-sized read (cmdParam byte 0 not 1).
uint32_t GetConfigPageBySizeTable(QV_LIB_CMD_PARAM* plcp);

uint32_t GetFirmwareVersion(uint32_t ctrlId, char* text);
uint32_t GetPackageVersion(uint32_t ctrlId, char* text);
const char* GetIOCStatusString(uint32_t status);

} // namespace __VEK_PELLIX_IR3__
