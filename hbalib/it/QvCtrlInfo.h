// Controller information of an IT adapter in the RAID controller's format.
#pragma once
#include <cstdint>

// Fills a 2388-byte block; 0 or the first failed read's status.
uint32_t GetCtrlInfoFunc(uint32_t ctrlId, uint8_t* block);
// The two-character chip revision text of a PCI device and revision id.
uint32_t GetChipName(uint16_t deviceId, uint8_t revision, char* out);
// The operating-system fields of the driver information block; always 1.
uint32_t GetOSVersion(uint8_t* block);
// The kernel release's major and minor numbers: 0, or -1.
int qv_get_kernel_version(int* major, int* minor);
