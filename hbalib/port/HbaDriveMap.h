// The host side of the drive mapping of both HBA libraries: the drives' VPD
// pages 0x83 (read through the adapter by each library) compared with the
// page the host's user library reports for each device on the adapter's PCI
// function; a match fills the next entry of the 10,804-byte mapping block.
#pragma once
#include <cstdint>

enum : uint32_t {
    HBA_DRIVE_MAP_SIZE = 10804,
    HBA_DRIVE_MAP_MAX_ENTRIES = 300,
    HBA_DRIVE_MAP_ENTRY_SIZE = 36,
    HBA_DRIVE_MAP_VPD_LENGTH = 96,
    HBA_HOST_FAILURE = 0xFFFFFFFFu,
};

struct HbaDriveVpd {
    uint16_t deviceId;
    uint8_t page[HBA_DRIVE_MAP_VPD_LENGTH];
};

// 0, HBA_HOST_FAILURE when a host query fails, memoryStatus when memory runs out.
uint32_t HbaMapDrivesToHost(uint8_t bus, uint8_t device, uint8_t function, const HbaDriveVpd* drives,
                            uint32_t count, uint8_t* block, uint32_t memoryStatus);
