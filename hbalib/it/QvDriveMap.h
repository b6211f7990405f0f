// Drives mapped to the host's storage devices (by their VPD page 0x83), and
// the host-side helpers on disk nodes.
#pragma once
#include <cstdint>

enum : uint32_t {
    QV_DRIVE_MAP_SIZE = 10804,
    QV_DRIVE_MAP_MAX_ENTRIES = 300,
    QV_DRIVE_MAP_ENTRY_SIZE = 36,
    QV_DRIVE_MAP_VPD_LENGTH = 96,
    QV_MAX_DISK_NODE = 701,
};

// A host SCSI address.
struct QV_SCSI_ADDRESS {
    uint8_t host, channel, target, lun;
};

uint32_t GetDriveMapInfoFunc(uint32_t ctrlId, uint8_t* block);
// "a".."z", "aa".."zz" for n = 0..701; name holds at least 3 bytes.
uint32_t get_os_device_name_from_device_number(int32_t n, char* name);
uint32_t get_os_channel_target_lun(const char* node, QV_SCSI_ADDRESS* address);
uint32_t GetDeviceSCSIAddress(uint32_t hostNumber, int32_t n, QV_SCSI_ADDRESS* address, char* node,
                              uint32_t size);
int32_t FireSCSIInquiryByDevName(const char* node, uint8_t pageCode, uint32_t length, uint8_t* buffer);
int32_t FireScsiInquiryByDevNum(int32_t n, uint8_t pageCode, uint32_t length, uint8_t* buffer);
// The disk node ("sdc") of a device UID from the links of /dev/disk/by-id;
// name holds at least 16 bytes.
int32_t map_deviceUID_to_device_node(const char* uid, char* name);
