// Integrated-RAID pieces of MPI2: the RAID action request and reply, and the
// field offsets of the IOC, manufacturing and RAID pages that the IR3 library
// reads and the simulated adapter builds. Offsets are from the page start,
// header included.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint8_t {
    MPI2_FUNCTION_RAID_ACTION = 0x15,
    MPI2_FUNCTION_RAID_SCSI_IO_PASSTHROUGH = 0x16,
    MPI2_CONFIG_PAGETYPE_RAID_VOLUME = 0x08,
    MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK = 0x0A,
    MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG = 0x16,

    MPI2_RAID_ACTION_INDICATOR_STRUCT = 0x01,
    MPI2_RAID_ACTION_DEVICE_FW_UPDATE_MODE = 0x15,
    MPI2_RAID_ACTION_START_RAID_FUNCTION = 0x21,
    MPI2_RAID_ACTION_STOP_RAID_FUNCTION = 0x22,
    MPI2_RAID_ACTION_COMPATIBILITY_CHECK = 0x23,
};

#pragma pack(push, 1)
// The RAID action request without its scatter-gather element.
typedef struct _MPI2_RAID_ACTION_REQUEST {
    uint8_t Action;          // 0x00
    uint8_t Reserved1;       // 0x01
    uint8_t ChainOffset;     // 0x02
    uint8_t Function;        // 0x03
    uint16_t VolDevHandle;   // 0x04
    uint8_t PhysDiskNum;     // 0x06
    uint8_t MsgFlags;        // 0x07
    uint8_t VP_ID;           // 0x08
    uint8_t VF_ID;           // 0x09
    uint16_t Reserved2;      // 0x0A
    uint32_t Reserved3;      // 0x0C
    uint32_t ActionDataWord; // 0x10
} MPI2_RAID_ACTION_REQUEST;

typedef struct _MPI2_RAID_ACTION_REPLY {
    uint8_t Action;         // 0x00
    uint8_t Reserved1;      // 0x01
    uint8_t MsgLength;      // 0x02
    uint8_t Function;       // 0x03
    uint16_t VolDevHandle;  // 0x04
    uint8_t PhysDiskNum;    // 0x06
    uint8_t MsgFlags;       // 0x07
    uint8_t VP_ID;          // 0x08
    uint8_t VF_ID;          // 0x09
    uint16_t Reserved2;     // 0x0A
    uint16_t Reserved3;     // 0x0C
    uint16_t IOCStatus;     // 0x0E
    uint32_t IOCLogInfo;    // 0x10
    uint8_t ActionData[24]; // 0x14
} MPI2_RAID_ACTION_REPLY;
#pragma pack(pop)

static_assert(sizeof(MPI2_RAID_ACTION_REQUEST) == 20, "RAID action request");
static_assert(sizeof(MPI2_RAID_ACTION_REPLY) == 44, "RAID action reply");
static_assert(offsetof(MPI2_RAID_ACTION_REPLY, IOCStatus) == 14, "RAID action IOCStatus");
static_assert(offsetof(MPI2_RAID_ACTION_REPLY, ActionData) == 20, "RAID action data");

// Indicator structure (action 0x01) in the reply's action data.
enum : uint32_t {
    MPI2_RAID_IND_TOTAL_BLOCKS = 0,     // u64
    MPI2_RAID_IND_BLOCKS_REMAINING = 8, // u64
    MPI2_RAID_IND_FLAGS = 16,           // u32; bit 31: elapsed seconds valid
    MPI2_RAID_IND_ELAPSED_SECONDS = 20, // u32
};

// Page sizes and fields.
enum : uint32_t {
    MPI2_IOC6_SIZE = 60,
    MPI2_IOC6_CAPABILITIES = 0x04, // u32: 0x2 RAID 0, 0x4 RAID 1E, 0x8 RAID 1, 0x20 compatibility check
    MPI2_IOC6_MAX_DRIVES_RAID0 = 0x08,
    MPI2_IOC6_MAX_DRIVES_RAID1 = 0x09,
    MPI2_IOC6_MAX_DRIVES_RAID1E = 0x0A,
    MPI2_IOC6_MIN_DRIVES_RAID0 = 0x0C,
    MPI2_IOC6_MIN_DRIVES_RAID1 = 0x0D,
    MPI2_IOC6_MIN_DRIVES_RAID1E = 0x0E,
    MPI2_IOC6_MAX_GLOBAL_HOT_SPARES = 0x14,
    MPI2_IOC6_MAX_PHYS_DISKS = 0x15,
    MPI2_IOC6_MAX_VOLUMES = 0x16,
    MPI2_IOC6_STRIPE_MAP_RAID0 = 0x1C, // u32

    MPI2_MFG4_SIZE = 108,
    MPI2_MFG4_FLAGS = 0x08,                  // u32
    MPI2_MFG4_RAID1E_VOLUME_SETTINGS = 0x4C, // u32
    MPI2_MFG4_RAID1_VOLUME_SETTINGS = 0x50,  // u32
    MPI2_MFG4_RESYNC_RATE = 0x65,
    MPI2_MFG10_SIZE = 104,
    MPI2_MFG10_OEM_IDENTIFIER = 0x04,
    MPI2_MFG10_GENERIC_FLAGS0 = 0x0C, // u32

    MPI2_RAIDCONFIG0_SIZE = 56,
    MPI2_RAIDCONFIG0_NUM_HOT_SPARES = 0x08,
    MPI2_RAIDCONFIG0_NUM_PHYS_DISKS = 0x09,
    MPI2_RAIDCONFIG0_NUM_VOLUMES = 0x0A,
    MPI2_RAIDCONFIG0_CONFIG_NUM = 0x0B,
    MPI2_RAIDCONFIG0_FLAGS = 0x0C, // bit 0 foreign
    MPI2_RAIDCONFIG0_NUM_ELEMENTS = 0x2C,
    MPI2_RAIDCONFIG0_ELEMENTS = 0x30, // 8 bytes each
    MPI2_RAIDCONFIG0_ELEMENT_SIZE = 8,
    MPI2_RAIDCONFIG0_EL_FLAGS = 0,      // u16: low nibble 0 volume, 1 member, 2 hot spare
    MPI2_RAIDCONFIG0_EL_VOL_HANDLE = 2, // u16
    MPI2_RAIDCONFIG0_EL_PHYS_DISK = 5,  // u8
    MPI2_RAID_PGAD_ACTIVE_CONFIG = 0x20000000,

    MPI2_RAIDVOL0_SIZE = 44,
    MPI2_RAIDVOL0_DEV_HANDLE = 0x04,
    MPI2_RAIDVOL0_STATE = 0x06,
    MPI2_RAIDVOL0_TYPE = 0x07,
    MPI2_RAIDVOL0_STATUS_FLAGS = 0x08, // u32
    MPI2_RAIDVOL0_MAX_LBA = 0x10,      // u64
    MPI2_RAIDVOL0_BLOCK_SIZE = 0x1C,   // u16
    MPI2_RAIDVOL0_NUM_PHYS_DISKS = 0x24,
    MPI2_RAIDVOL0_INACTIVE_STATUS = 0x27,
    MPI2_RAIDVOL0_PHYS_DISK = 0x2A, // u8 PhysDiskNum at + 4 i
    MPI2_RAIDVOL1_SIZE = 64,
    MPI2_RAIDVOL1_NAME = 0x20,

    MPI2_RAIDPD0_SIZE = 120,
    MPI2_RAIDPD0_DEV_HANDLE = 0x04,
    MPI2_RAIDPD0_PHYS_DISK_NUM = 0x07,
    MPI2_RAIDPD0_HOT_SPARE_POOL = 0x0A,
    MPI2_RAIDPD0_STATE = 0x50,
    MPI2_RAIDPD0_OFFLINE_REASON = 0x51,
    MPI2_RAIDPD0_STATUS_FLAGS = 0x54, // u32
    MPI2_RAIDPD0_DEVICE_MAX_LBA = 0x58,
    MPI2_RAIDPD0_HOST_MAX_LBA = 0x60,
    MPI2_RAIDPD0_COERCED_MAX_LBA = 0x68,
    MPI2_RAIDPD1_SIZE = 36,
    MPI2_RAIDPD1_NUM_PATHS = 0x04,
    MPI2_RAIDPD1_PATHS = 0x0C, // 24 bytes each
    MPI2_RAIDPD1_PATH_SIZE = 24,
    MPI2_RAIDPD1_PATH_WWID = 0x04,     // u64
    MPI2_RAIDPD1_PATH_OWNER_ID = 0x14, // u8 (page byte 0x20 for path 0)
    MPI2_RAIDPD1_PATH_FLAGS = 0x16,    // u16: bit 0 invalid, bit 1 broken

    // Volume and disk states.
    MPI2_RAID_VOL_STATE_FAILED = 1,
    MPI2_RAID_VOL_STATE_DEGRADED = 4,
    MPI2_RAID_VOL_STATE_OPTIMAL = 5,
    MPI2_RAID_PD_STATE_NOT_COMPATIBLE = 1,
    MPI2_RAID_PD_STATE_OFFLINE = 2,
    MPI2_RAID_PD_STATE_ONLINE = 3,
    MPI2_RAID_PD_STATE_HOT_SPARE = 4,
    MPI2_RAID_PD_STATE_DEGRADED = 5,
    MPI2_RAID_PD_STATE_REBUILDING = 6,
    MPI2_RAID_PD_STATE_OPTIMAL = 7,
};
