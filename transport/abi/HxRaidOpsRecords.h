// Records of the RAID changes of an integrated-RAID adapter: the
// configuration input of a volume creation as the library reads it, the
// MPI2 volume creation data the library sends with RAID action 0x02, the
// reconstruction record and the host-drive record of the logical drives.
// Every field has a fixed width so that the 32-bit and 64-bit builds agree.
#pragma once
#include <cstddef>
#include <cstdint>

// The configuration input (a configuration record of the RAID controller's
// format): a header, then the arrays, the logical-drive configurations and
// the spares, each of a fixed size.
enum : uint32_t {
    HX_CFG_HEADER_SIZE = 32,
    HX_CFG_ARRAY_COUNT = 4,  // u16
    HX_CFG_LD_COUNT = 8,     // u16
    HX_CFG_SPARE_COUNT = 12, // u16
    HX_CFG_ARRAY_SIZE = 288,
    HX_CFG_LD_SIZE = 256,
    HX_CFG_SPARE_SIZE = 40,
    HX_CFG_MAX_ARRAY_DRIVES = 32,

    // Array.
    HX_CFG_ARRAY_DRIVE_COUNT = 8, // u8
    HX_CFG_ARRAY_REF = 10,        // u16
    HX_CFG_ARRAY_DRIVES = 32,     // u16 device id at 32 + 8 k
    HX_CFG_ARRAY_DRIVE_SIZE = 8,

    // Logical-drive configuration.
    HX_CFG_LD_TARGET_ID = 0, // written back by a creation
    HX_CFG_LD_NAME = 4,      // 16 bytes
    HX_CFG_LD_NAME_SIZE = 16,
    HX_CFG_LD_NO_BGI = 24,
    HX_CFG_LD_PRL = 32,
    HX_CFG_LD_RLQ = 33,
    HX_CFG_LD_STRIPE = 35, // 512 x 2^n bytes
    HX_CFG_LD_SPAN_DEPTH = 37,
    HX_CFG_LD_INIT_STATE = 39,
    HX_CFG_LD_PI = 49,
    HX_CFG_LD_SPAN0_BLOCKS = 72,    // u64, blocks per drive
    HX_CFG_LD_SPAN0_ARRAY_REF = 80, // u16

    // Spare.
    HX_CFG_SPARE_DEVICE_ID = 0, // u16
};

#pragma pack(push, 1)

// One member of the MPI2 RAID volume creation data.
struct MPI2_RAID_VOLUME_PHYSDISK {
    uint8_t RAIDSetNum;
    uint8_t PhysDiskMap; // i for RAID 0 and 1E; 1 primary, 2 secondary for RAID 1
    uint16_t PhysDiskDevHandle;
};

// The MPI2 RAID volume creation data without its members (44 bytes; n
// members of 4 bytes follow).
struct MPI2_RAID_VOLUME_CREATION_HEAD {
    uint8_t NumPhysDisks;         // 0
    uint8_t VolumeType;           // 1
    uint16_t Reserved1;           // 2
    uint32_t VolumeCreationFlags; // 4
    uint32_t VolumeSettings;      // 8
    uint8_t Reserved2;            // 12
    uint8_t ResyncRate;           // 13
    uint16_t DataScrubDuration;   // 14
    uint64_t VolumeMaxLBA;        // 16
    uint32_t StripeSize;          // 24, in blocks
    uint8_t Name[16];             // 28
};

// The reconstruction record of logical-drive codes 12 and 13.
struct HX_LD_RECON {
    uint8_t targetId; // 0
    uint8_t reserved1[3];
    uint8_t operation; // 4: 0 online capacity expansion
    uint8_t raidLevel; // 5
    uint8_t reserved2[130];
};

// One logical drive seen as a host device.
struct QV_OS_DRIVE_ENTRY {
    uint32_t targetId;  // 0
    uint32_t hostDrive; // 4: position in the adapter's active devices
    uint32_t channel;   // 8
    uint32_t target;    // 12
    char deviceId[16];  // 16: the last 16 characters of the device identifier
    uint8_t reserved[4];
};

enum : uint32_t { QV_OS_DRIVE_MAX_ENTRIES = 300 };

struct QV_OS_DRIVE_INFO {
    uint32_t count;
    QV_OS_DRIVE_ENTRY drive[QV_OS_DRIVE_MAX_ENTRIES];
};

#pragma pack(pop)

static_assert(sizeof(MPI2_RAID_VOLUME_PHYSDISK) == 4, "volume creation member");
static_assert(sizeof(MPI2_RAID_VOLUME_CREATION_HEAD) == 44, "volume creation data");
static_assert(offsetof(MPI2_RAID_VOLUME_CREATION_HEAD, ResyncRate) == 13, "ResyncRate");
static_assert(offsetof(MPI2_RAID_VOLUME_CREATION_HEAD, VolumeMaxLBA) == 16, "VolumeMaxLBA");
static_assert(offsetof(MPI2_RAID_VOLUME_CREATION_HEAD, Name) == 28, "Name");
static_assert(sizeof(HX_LD_RECON) == 136, "reconstruction record");
static_assert(offsetof(HX_LD_RECON, operation) == 4, "operation");
static_assert(sizeof(QV_OS_DRIVE_ENTRY) == 36, "host drive entry");
static_assert(offsetof(QV_OS_DRIVE_ENTRY, deviceId) == 16, "deviceId");
static_assert(sizeof(QV_OS_DRIVE_INFO) == 10804, "host drive record");
