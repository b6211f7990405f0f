// MPI2 configuration pages of the IT library: the shared access
// (hbalib/port/HbaConfigPage) with the page lengths it learnt, the one-page
// readers, IOC facts, SAS IO unit control, the configuration-page
// pass-through of firmware opcode 0x07040000, and the IOC status texts.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/port/HbaConfigPage.h"
#include "transport/abi/LibCmdRecord.h"

using QV_CONFIG_PAGE_REQ = HbaConfigPageReq;

// The IT library's configuration-page access.
extern const HbaPageAccess& gItPages;

uint32_t GetConfigPageSize(QV_CONFIG_PAGE_REQ* icp);
uint32_t GetConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
uint32_t WriteConfigPage(QV_CONFIG_PAGE_REQ* icp, uint8_t action);
// The static page-size table is the IR3 library's: here it sets nothing.
void setConfigPageSize();

// The readers both libraries have alike.
#define HBA_PAGE_READER(name, type, extType, number, minLength)                                              \
    uint32_t name(uint32_t ctrlId, uint8_t** page);
#include "hbalib/port/HbaPageReaders.def"

uint32_t GetSasIOUnitPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length = nullptr);
uint32_t GetSASPhyPage0(uint32_t ctrlId, uint8_t phy, uint8_t** page);
uint32_t GetSASPhyPage1(uint32_t ctrlId, uint8_t phy, uint8_t** page);
uint32_t GetPcieIOUnitPage0(uint32_t ctrlId, uint8_t** page);
uint32_t GetPcieIOUnitPage1(uint32_t ctrlId, uint8_t** page);
// Reads one page kind into a heap buffer of at least minLength bytes.
uint32_t QvReadPage(uint32_t ctrlId, uint8_t pageType, uint8_t extPageType, uint8_t pageNumber,
                    uint32_t pageAddress, uint32_t minLength, uint8_t** page, uint32_t* length = nullptr);

uint32_t SetIOUnitPage1(const uint32_t* ctrlId, uint8_t* page);
uint32_t GetIOCFacts(uint32_t ctrlId, void* reply68);
uint32_t DoIoUnitControlRequestResponse(uint8_t phy, uint32_t ctrlId, uint8_t operation, void* reply20);
uint32_t GetSASConfigPageFunc(QV_LIB_CMD_PARAM* plcp);
uint32_t GetFirmwareVersion(uint32_t ctrlId, char* text);
uint32_t GetPackageVersion(uint32_t ctrlId, char* text);
uint32_t is64BitProcessorCapable(uint32_t ctrlId);
const char* GetIOCStatusString(uint32_t status);

// Formats into destination (size bytes, always terminated) unless it is null.
void PrintToBuffer(char* destination, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void FormatSasAddress(uint64_t address, char* text);
int IsSasAddressEqual(const uint8_t* a, const uint8_t* b);
int HexDigitValue(char c);
int IsDeviceIdCompatible(uint32_t imageDeviceId, uint32_t ctrlDeviceId, uint8_t codeType);
