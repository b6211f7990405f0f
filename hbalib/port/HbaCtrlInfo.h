// The pieces of the controller information record (2388 bytes, the RAID
// controller's layout) that both HBA libraries fill alike from the same
// configuration pages; each library runs them in its own order with its own
// failure rules.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

enum : uint32_t { HBA_CTRL_INFO_WORK = 2388, HBA_COMPONENT_SIZE = 72, HBA_PCI_INFO_SIZE = 112 };

// A chip family: its PCI device ids and the revision texts by revision id.
struct HbaChipFamily {
    const uint16_t* ids;
    uint32_t count;
    const char* revisions[4];
};

// The two-character revision text of a device (not terminated): the family's
// text, else "X" and the revision in hex.
void HbaChipName(const HbaChipFamily* families, size_t familyCount, uint16_t deviceId, uint8_t revision,
                 char* out);
// Units 1 are degrees Fahrenheit, converted in whole numbers and limited to
// 0..254; other units give the low byte as it is.
uint8_t HbaCelsius(uint16_t value, uint8_t units);

// The PCI ids and the chip revision from IOC page 0 (length bytes read).
void HbaFillIocIdentity(uint8_t* block, const uint8_t* ioc0, uint32_t length, const HbaChipFamily* families,
                        size_t familyCount);
// The PHY count and the attached SAS addresses (eight in the first table,
// sixteen in the second).
void HbaFillPhys(uint8_t* block, uint8_t numPhys, const uint64_t* attached);
// The request credit, chain depth and frame size of the IOC facts, and the
// device and disk counts.
void HbaFillLimits(uint8_t* block, uint16_t requestCredit, uint16_t maxChainDepth, uint32_t frameSize,
                   uint16_t devices, uint16_t disks);
// The temperatures of IO unit page 7.
void HbaFillTemperatures(uint8_t* block, const uint8_t* ioUnit7, uint32_t length);
// Which drive kinds a port may mix, from SAS IO unit page 1.
void HbaFillDriveMix(uint8_t* block, const uint8_t* sasIoUnit1, uint32_t length);
// The flash size in MiB.
void HbaFillFlashSize(uint8_t* block, uint32_t bytes);
// Image component index: its name and up to textLimit bytes of its text.
void HbaPutComponent(uint8_t* block, uint32_t index, const char* name, const char* text, size_t textLimit);
// "default" dotted, and when the persistent version differs, the words
// " (<defaultWord>) <persistent dotted> (<persistentWord>)".
void HbaNvdataText(uint32_t nvDefault, uint32_t nvPersistent, const char* defaultWord,
                   const char* persistentWord, char* text, size_t size);
// Whether manufacturing page 7 (length bytes read) names a connector with a
// receptacle id 1..8 among the entries it holds; other ids go to unknown
// when it is given.
bool HbaHasConnector(const uint8_t* mfg7, uint32_t length, void (*unknown)(uint32_t phy, uint8_t receptacle));
// Where an adapter sits on the PCI bus.
struct HbaPciLocation {
    uint8_t bus, device, function;
};
// The PCI information command: the 112 bytes of plcp->pData from the
// adapter's location (null: no such adapter) and the first 64 bytes of its
// configuration space, which readSpace reads (256 bytes, a status).
uint32_t HbaPciInfoCommand(QV_LIB_CMD_PARAM* plcp, const HbaPciLocation* where,
                           uint32_t (*readSpace)(uint32_t ctrlId, void* space, uint32_t size));
