// The drive information record HX_PD_INFO (512 bytes): what the RAID firmware
// answers for HX_DCMD_PD_GET_INFO (0x02020000, mailbox word 0 = device id) and
// what the HBA libraries fill for their drive information command. A wire
// format: little-endian, byte offsets from the start, text fields without a
// guaranteed terminator. Bytes between the named fields are not interpreted.
// Shared by the tool (firmware/records/HxPdInfo.h), the simulator and the HBA
// libraries, with the drive-level values the libraries write.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    HX_PD_INFO_SIZE = 512,
    HX_PD_INQUIRY_SIZE = 96,
    HX_PD_VPD83_PART_SIZE = 64,
};

// Firmware drive states (fwState).
enum : uint16_t {
    HX_PD_STATE_UNCONFIGURED_GOOD = 0,
    HX_PD_STATE_UNCONFIGURED_BAD = 1,
    HX_PD_STATE_HOT_SPARE = 2,
    HX_PD_STATE_SANITIZE = 4,
    HX_PD_STATE_OFFLINE = 16,
    HX_PD_STATE_FAILED = 17,
    HX_PD_STATE_REBUILD = 20,
    HX_PD_STATE_ONLINE = 24,
    HX_PD_STATE_COPYBACK = 32,
    HX_PD_STATE_SYSTEM = 64,
    HX_PD_STATE_SHIELD_UNCONFIGURED = 128,
    HX_PD_STATE_SHIELD_HOT_SPARE = 130,
    HX_PD_STATE_SHIELD_CONFIGURED = 144,
};

// Interface codes (deviceInterface, deviceInterfaceType).
enum : uint8_t {
    HX_PD_INTF_PARALLEL_SCSI = 1,
    HX_PD_INTF_SAS = 2,
    HX_PD_INTF_SATA = 3,
    HX_PD_INTF_FC = 4,
    HX_PD_INTF_NVME = 5,
    HX_PD_INTF_AHCI = 6,
};

enum : uint16_t { HX_PD_NO_ENCLOSURE = 0xFFFF, HX_PD_NO_PARTNER = 0xFFFF };

// The allowed-operation bits as one little-endian u32 (pdAllowedOps).
enum : uint32_t {
    HX_PD_ALLOWED_LOCATE = 0x00000800,
    HX_PD_ALLOWED_FOREIGN_NOT_ALLOWED = 0x00002000,
};
enum : uint8_t { HX_PD_NO_CONNECTOR = 0xFF };

#pragma pack(push, 4)

typedef struct _HX_PD_INFO {
    uint16_t deviceId;                        // 0x000
    uint16_t seqNum;                          // 0x002: with deviceId the drive reference
    char inquiryData[HX_PD_INQUIRY_SIZE];     // 0x004: standard INQUIRY data
    uint8_t vpdPage83[HX_PD_VPD83_PART_SIZE]; // 0x064: VPD page 0x83, bytes 0-63
    uint8_t notSupported;                     // 0x0A4
    uint8_t deviceType;                       // 0x0A5: SCSI peripheral device type
    uint8_t connectedPortNumbers;             // 0x0A6
    uint8_t pdSpeed;                          // 0x0A7
    uint32_t mediaErrorCount;                 // 0x0A8
    uint32_t otherErrorCount;                 // 0x0AC
    uint32_t predFailCount;                   // 0x0B0
    uint32_t lastPredFailEventSeqnum;         // 0x0B4
    uint16_t fwState;                         // 0x0B8
    uint8_t disabledForRemoval;               // 0x0BA
    uint8_t pdLinkSpeed;                      // 0x0BB
    struct {                                  // 0x0BC
        uint8_t reserved0 : 1;
        uint8_t isPartOfVd : 1;
        uint8_t isGlobalHsp : 1;
        uint8_t isDedicatedHsp : 1;
        uint8_t isForeign : 1;
        uint8_t reserved5 : 3;
    } state;
    struct { // 0x0BD
        uint8_t reserved0 : 4;
        uint8_t deviceInterface : 4;
    } intf;
    uint8_t reserved0BE[2]; // 0x0BE
    uint8_t pathCount;      // 0x0C0
    struct {                // 0x0C1
        uint8_t passivePaths : 4;
        uint8_t reserved4 : 3;
        uint8_t widePortCapable : 1;
    } paths;
    uint8_t connectorIndex[2];                   // 0x0C2: HX_PD_NO_CONNECTOR = none
    uint8_t pathPortNumber[2];                   // 0x0C4
    uint8_t reserved0C6[2];                      // 0x0C6
    uint64_t sasAddr[2];                         // 0x0C8: 0 = no such path
    uint64_t enclosureLogicalId;                 // 0x0D8: HBA libraries, SAS drives
    uint8_t reserved0E0[8];                      // 0x0E0
    uint64_t rawSize;                            // 0x0E8: blocks of blockSize
    uint64_t nonCoercedSize;                     // 0x0F0
    uint64_t coercedSize;                        // 0x0F8
    uint16_t enclDeviceId;                       // 0x100: HX_PD_NO_ENCLOSURE = none
    uint8_t enclIndex;                           // 0x102
    uint8_t slotNumber;                          // 0x103
    uint8_t progress[32];                        // 0x104: copy of the progress record
    uint8_t reserved124[2];                      // 0x124
    uint8_t vpdPage83Ext[HX_PD_VPD83_PART_SIZE]; // 0x126: VPD page 0x83, bytes 64-127
    uint8_t powerState;                          // 0x166: 0 up, 1 down, 0xFF in transition
    uint8_t enclosurePosition;                   // 0x167
    struct {                                     // 0x168
        uint8_t reserved0 : 5;
        uint8_t makeGhs : 1;
        uint8_t reserved6 : 2;
        uint8_t reserved8 : 6; // 0x169
        uint8_t copyBackStart : 1;
        uint8_t copyBackStop : 1;
        uint8_t reserved16 : 1; // 0x16A
        uint8_t reprovision : 1;
        uint8_t makeSystem : 1;
        uint8_t reserved19 : 1;
        uint8_t rebuildSuspend : 1;
        uint8_t rebuildResume : 1;
        uint8_t copyBackSuspend : 1;
        uint8_t copyBackResume : 1;
        uint8_t reserved24 : 3; // 0x16B
        uint8_t prepareForRemoval : 1;
        uint8_t enableSecurityOnJbod : 1;
        uint8_t reserved29 : 3;
    } pdAllowedOps;
    uint16_t copyBackPartnerId; // 0x16C: HX_PD_NO_PARTNER = none
    uint16_t enclPartnerDevId;  // 0x16E
    struct {                    // 0x170
        uint16_t fdeCapable : 1;
        uint16_t fdeEnabled : 1;
        uint16_t secured : 1;
        uint16_t locked : 1;
        uint16_t lockedByForeignKey : 1;
        uint16_t needsEKMAttention : 1;
        uint16_t fdeType : 3;
        uint16_t reserved9 : 7;
    } security;
    uint8_t phyDeviceType;         // 0x172: 0 HDD, 1 SSD
    uint8_t notCertified;          // 0x173
    char bridgeVendor[8];          // 0x174
    char bridgeProductId[16];      // 0x17C
    char bridgeProductRevision[4]; // 0x18C
    uint8_t satBridgeExists;       // 0x190
    uint8_t deviceInterfaceType;   // 0x191
    uint8_t temperatureValue;      // 0x192: 0xFF = not available
    uint8_t emulatedBlockSize;     // 0x193: log2 logical per physical block
    uint16_t blockSize;            // 0x194: 0 means 512
    uint8_t reserved196[2];        // 0x196
    struct {                       // 0x198
        uint8_t piType : 3;
        uint8_t piFormatted : 1;
        uint8_t piEligible : 1;
        uint8_t ncqEnabled : 1;
        uint8_t wceEnabled : 1;
        uint8_t commissionedSpare : 1;
        uint8_t emergencySpare : 1; // 0x199
        uint8_t reserved9 : 4;
        uint8_t unmapCapable : 1;
        uint8_t reserved14 : 1;
        uint8_t isEpd : 1;
        uint8_t cryptoEraseCapable : 1; // 0x19A
        uint8_t sanitizeSupport : 5;
        uint8_t unmapCapableForLDs : 1;
        uint8_t ssdWearValid : 1;
        uint8_t reserved24; // 0x19B
    } properties;
    struct { // 0x19C
        uint16_t year;
        uint8_t month; // 0 = never completed
        uint8_t day;
        uint8_t hour;
        uint8_t minute;
        uint8_t second;
        uint8_t reserved;
    } diagCompletion;
    uint8_t shieldCounter;         // 0x1A4
    uint8_t otherPathLinkSpeed;    // 0x1A5
    uint8_t reserved1A6[2];        // 0x1A6
    uint32_t bbmError;             // 0x1A8: bit 0 valid, bits 1-31 count
    uint8_t boxNumber;             // 0x1AC
    uint8_t ssdPercentUsed;        // 0x1AD
    uint16_t ssdLifeRemainingDays; // 0x1AE
    uint8_t reserved1B0[80];       // 0x1B0
} HX_PD_INFO;

#pragma pack(pop)

static_assert(sizeof(HX_PD_INFO) == HX_PD_INFO_SIZE, "HX_PD_INFO size");
static_assert(offsetof(HX_PD_INFO, inquiryData) == 0x004, "inquiryData");
static_assert(offsetof(HX_PD_INFO, notSupported) == 0x0A4, "notSupported");
static_assert(offsetof(HX_PD_INFO, mediaErrorCount) == 0x0A8, "mediaErrorCount");
static_assert(offsetof(HX_PD_INFO, fwState) == 0x0B8, "fwState");
static_assert(offsetof(HX_PD_INFO, state) == 0x0BC, "state flags");
static_assert(offsetof(HX_PD_INFO, pathCount) == 0x0C0, "pathCount");
static_assert(offsetof(HX_PD_INFO, sasAddr) == 0x0C8, "sasAddr");
static_assert(offsetof(HX_PD_INFO, enclosureLogicalId) == 0x0D8, "enclosureLogicalId");
static_assert(offsetof(HX_PD_INFO, rawSize) == 0x0E8, "rawSize");
static_assert(offsetof(HX_PD_INFO, coercedSize) == 0x0F8, "coercedSize");
static_assert(offsetof(HX_PD_INFO, enclDeviceId) == 0x100, "enclDeviceId");
static_assert(offsetof(HX_PD_INFO, slotNumber) == 0x103, "slotNumber");
static_assert(offsetof(HX_PD_INFO, vpdPage83Ext) == 0x126, "vpdPage83Ext");
static_assert(offsetof(HX_PD_INFO, powerState) == 0x166, "powerState");
static_assert(offsetof(HX_PD_INFO, pdAllowedOps) == 0x168, "pdAllowedOps");
static_assert(offsetof(HX_PD_INFO, copyBackPartnerId) == 0x16C, "copyBackPartnerId");
static_assert(offsetof(HX_PD_INFO, security) == 0x170, "security");
static_assert(offsetof(HX_PD_INFO, phyDeviceType) == 0x172, "phyDeviceType");
static_assert(offsetof(HX_PD_INFO, bridgeVendor) == 0x174, "bridgeVendor");
static_assert(offsetof(HX_PD_INFO, satBridgeExists) == 0x190, "satBridgeExists");
static_assert(offsetof(HX_PD_INFO, blockSize) == 0x194, "blockSize");
static_assert(offsetof(HX_PD_INFO, properties) == 0x198, "properties");
static_assert(offsetof(HX_PD_INFO, diagCompletion) == 0x19C, "diagCompletion");
static_assert(offsetof(HX_PD_INFO, shieldCounter) == 0x1A4, "shieldCounter");
static_assert(offsetof(HX_PD_INFO, bbmError) == 0x1A8, "bbmError");
static_assert(offsetof(HX_PD_INFO, ssdLifeRemainingDays) == 0x1AE, "ssdLifeRemainingDays");
static_assert(offsetof(HX_PD_INFO, connectedPortNumbers) == 0x0A6, "connectedPortNumbers");
static_assert(offsetof(HX_PD_INFO, pdSpeed) == 0x0A7, "pdSpeed");
static_assert(offsetof(HX_PD_INFO, pdLinkSpeed) == 0x0BB, "pdLinkSpeed");
static_assert(offsetof(HX_PD_INFO, intf) == 0x0BD, "intf");
static_assert(offsetof(HX_PD_INFO, paths) == 0x0C1, "paths");
static_assert(offsetof(HX_PD_INFO, connectorIndex) == 0x0C2, "connectorIndex");
static_assert(offsetof(HX_PD_INFO, enclosurePosition) == 0x167, "enclosurePosition");
static_assert(offsetof(HX_PD_INFO, enclPartnerDevId) == 0x16E, "enclPartnerDevId");
static_assert(offsetof(HX_PD_INFO, deviceInterfaceType) == 0x191, "deviceInterfaceType");
static_assert(offsetof(HX_PD_INFO, emulatedBlockSize) == 0x193, "emulatedBlockSize");
static_assert(offsetof(HX_PD_INFO, otherPathLinkSpeed) == 0x1A5, "otherPathLinkSpeed");
