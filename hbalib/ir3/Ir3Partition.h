// The partition table of a host disk of an integrated-RAID adapter: MBR or
// GPT, read from the disk's first sectors.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

// The answer: u32 style (0 MBR, 1 GPT), u32 partitions found, then entries.
enum : uint32_t {
    QV_PARTITION_STYLE_MBR = 0,
    QV_PARTITION_STYLE_GPT = 1,
    QV_PARTITION_HEADER = 8,
    QV_PARTITION_ENTRY_SIZE = 112,
    QV_PARTITION_ENTRY_BOOTABLE = 0, // u8
    QV_PARTITION_ENTRY_TYPE = 1,     // u8
    QV_PARTITION_ENTRY_SECTORS = 8,  // u64
    QV_PARTITION_ENTRY_MIB = 16,     // u64
    QV_PARTITION_ENTRY_GUID = 24,    // 16 bytes
    QV_PARTITION_ENTRY_NAME = 40,    // 72 bytes
};

// QV_GET_PARTITION_INFO (device number: the first byte of cmdParam_1b) and
// QV_GET_PARTITION_INFO_EX (the u16 there).
uint32_t GetPartitionInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetPartitionInfoEx(QV_LIB_CMD_PARAM* plcp);
// The table of the adapter's host device at that position into info (size
// bytes, at least the 8-byte header).
uint32_t GetPartitionInfoFunc(uint32_t ctrlId, uint32_t deviceNumber, uint8_t* info, uint32_t size);
// Parsers: sector is the disk's first 512 bytes; fd is positioned after it.
uint32_t ProcessMBRPartition(const uint8_t* sector, uint8_t* info, uint32_t size);
uint32_t ProcessGPTPartition(int fd, uint8_t* info, uint32_t size);

// The identifier of the adapter's host device at that position (buffer of
// 256 bytes).
uint32_t get_vm_os_device_name_from_device_number(uint32_t ctrlId, uint32_t deviceNumber, char* buffer);

} // namespace __VEK_PELLIX_IR3__
