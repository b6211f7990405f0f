// MPI2 configuration pages: the generic reader and writer with the page-length
// cache, the one-page readers, IOC facts, SAS IO unit control, the
// configuration-page pass-through of firmware opcode 0x07040000, and the IOC
// status texts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "transport/abi/LibCmdRecord.h"

struct QV_CONFIG_PAGE_REQ {
    uint8_t* pData; // heap buffer; GetConfigPage may replace it by a larger one
    uint32_t ctrlId;
    uint32_t dataLen; // in: bytes at pData; out: the page length
    MPI2_CONFIG_REQUEST request;
};

enum : uint32_t {
    QV_CONFIG_REPLY_SIZE = 256,
    QV_CONFIG_CACHE_ROWS = 31,
    QV_CONFIG_CACHE_PAGES = 16,
    HX_SAS_CONFIG_PAGE_DATA = 31, // page data offset in the opcode 0x07040000 record
};

uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp);
uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
uint32_t getConfigurationPageSize(uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                                  uint16_t* length);
void setConfigPageSize();
extern uint16_t gConfigPageSize[QV_CONFIG_CACHE_ROWS][QV_CONFIG_CACHE_PAGES];

uint32_t GetIOUnitPage0(uint32_t ctrlId, uint8_t** page);
uint32_t GetIOUnitPage7(uint32_t ctrlId, uint8_t** page);
uint32_t GetIOCPage0(uint32_t ctrlId, uint8_t** page);
uint32_t GetManufacturingPage0(uint32_t ctrlId, uint8_t** page);
uint32_t GetManufacturingPage5(uint32_t ctrlId, uint8_t** page);
uint32_t GetManufacturingPage7(uint32_t ctrlId, uint8_t** page);
uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length = nullptr);
uint32_t GetSasIOUnitPage1(uint32_t ctrlId, uint8_t** page);
uint32_t GetSASPhyPage0(uint32_t ctrlId, uint8_t phy, uint8_t** page);
uint32_t GetSASPhyPage1(uint32_t ctrlId, uint8_t phy, uint8_t** page);
uint32_t GetPcieIOUnitPage0(uint32_t ctrlId, uint8_t** page);
uint32_t GetPcieIOUnitPage1(uint32_t ctrlId, uint8_t** page);
// Reads one page kind into a heap buffer of at least minLength bytes.
uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length = nullptr);

uint32_t SetIOUnitPage1(const uint32_t* ctrlId, uint8_t* page);
uint32_t WriteManufacturingPage(uint32_t ctrlId, uint8_t pageNumber, uint16_t length, const uint8_t* image);
uint32_t ReadManufacturingPage(uint32_t ctrlId, uint8_t pageNumber, uint16_t length, uint8_t action,
                               uint8_t** buffer);
uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68);
uint32_t DoIoUnitControlRequestResponse(uint8_t phy, uint32_t ctrlId, uint8_t operation, void* reply20);
uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t GetFirmwareVersion(uint32_t ctrlId, char* text);
uint32_t GetPackageVersion(uint32_t ctrlId, char* text);
uint32_t is64BitProcessorCapable(uint32_t ctrlId);
const char* GetIOCStatusString(uint32_t status);
// The status of a completed request: 0, 0xF0001 (adapter not ready) or
// 0x4000 | masked IOCStatus.
uint32_t QvMpiStatus(uint16_t iocStatus, uint32_t logInfo, bool configPage);

// Formats into destination (size bytes, always terminated) unless it is null.
void PrintToBuffer(char* destination, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void FormatSasAddress(uint64_t address, char* text);
int IsSasAddressEqual(const uint8_t* a, const uint8_t* b);
int HexDigitValue(char c);
int IsDeviceIdCompatible(uint32_t imageDeviceId, uint32_t ctrlDeviceId, uint8_t codeType);
