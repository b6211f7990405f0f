// The controller configuration record as the firmware hands it out and takes it
// back: a 32-byte header, then arrayCount array records (HX_ARRAY or
// HX_ARRAY_EXT, by the header's arraySize), logDrvCount LD configurations and
// sparesCount spare records. Little-endian, packed; element sizes always come
// from the header. Shared by the tool (firmware/records/HxConfigData.h), the
// simulator and the HBA libraries, which build it from their RAID volumes.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct HX_CONFIG_DATA {
    uint32_t size; // total bytes of the record
    uint16_t arrayCount;
    uint16_t arraySize; // 288 or 544
    uint16_t logDrvCount;
    uint16_t logDrvSize; // 256
    uint16_t sparesCount;
    uint16_t sparesSize; // 40
    uint8_t reserved[16];
};

// Drive reference within an array record: {device id, sequence number}.
struct HX_ARRAY_DRIVE {
    uint16_t deviceId; // 0xFFFF: a missing drive's place
    uint16_t seqNum;
    uint16_t fwState;
    uint8_t enclIndex; // filled by the host bus adapter libraries
    uint8_t slot;
};

struct HX_ARRAY {
    uint64_t size; // blocks used on each drive
    uint8_t numDrives;
    uint8_t reserved0;
    uint16_t arrayRef;
    uint8_t reserved1[20];
    HX_ARRAY_DRIVE pd[32];
};

struct HX_ARRAY_EXT_DRIVE {
    uint16_t deviceId;
    uint16_t seqNum;
    uint16_t fwState;
    uint8_t reserved[10];
};

struct HX_ARRAY_EXT {
    uint64_t size;
    uint16_t numDrives;
    uint16_t reserved0;
    uint16_t arrayRef;
    uint8_t reserved1[18];
    HX_ARRAY_EXT_DRIVE pd[32];
};

struct HX_SPAN {
    uint64_t startBlock;
    uint64_t numBlocks;
    uint16_t arrayRef;
    uint8_t reserved[6];
};

struct HX_LD_CONFIG {
    // HX_LD_PROPERTIES (0-31)
    uint8_t targetId;
    uint8_t reserved0;
    uint16_t seqNum;
    char name[16];
    uint8_t defaultCachePolicy;
    uint8_t accessPolicy;
    uint8_t diskCachePolicy;
    uint8_t currentCachePolicy;
    uint8_t noBGI;
    uint8_t flags; // 0x04 exclusive, 0x08/0x20 emulation, 0x10 unmap
    uint8_t powerSavings;
    uint8_t reserved1;
    uint8_t cacheBypass;
    uint8_t reserved2[3];
    // HX_LD_PARAMETERS (32-63)
    uint8_t primaryRaidLevel;
    uint8_t raidLevelQualifier;
    uint8_t secondaryRaidLevel;
    uint8_t stripeSize;
    uint8_t numDrives;
    uint8_t spanDepth;
    uint8_t state;
    uint8_t initState;
    uint8_t consistent; // 1: the data and its redundancy agree
    uint8_t reserved3;
    uint8_t encryptionType;
    uint8_t reserved4[4];
    uint8_t sscdFlag;
    uint8_t reserved5;
    uint8_t protectionInfo;
    uint8_t accessPolicyStatus;
    uint8_t currentAccessPolicy; // the access applied now (15: hidden)
    uint8_t paramFlags;          // 0x04: enhanced pass-through drive
    uint8_t reserved7[11];
    HX_SPAN span[8];
};

struct HX_SPARE {
    uint16_t deviceId;
    uint16_t seqNum;
    uint8_t flags; // 0x01 dedicated, 0x02 revertible, 0x04 enclosure affinity
    uint8_t reserved[2];
    uint8_t arrayCount;
    uint16_t arrayRef[16];
};

#pragma pack(pop)

static_assert(sizeof(HX_CONFIG_DATA) == 32, "HX_CONFIG_DATA header");
static_assert(offsetof(HX_CONFIG_DATA, sparesSize) == 14, "sparesSize");
static_assert(offsetof(HX_LD_CONFIG, consistent) == 40, "HX_LD_CONFIG.consistent");
static_assert(offsetof(HX_LD_CONFIG, currentAccessPolicy) == 51, "HX_LD_CONFIG.currentAccessPolicy");
static_assert(sizeof(HX_ARRAY_DRIVE) == 8, "HX_ARRAY drive entry");
static_assert(sizeof(HX_ARRAY) == 288, "HX_ARRAY");
static_assert(offsetof(HX_ARRAY, arrayRef) == 10, "HX_ARRAY.arrayRef");
static_assert(offsetof(HX_ARRAY, pd) == 32, "HX_ARRAY.pd");
static_assert(sizeof(HX_ARRAY_EXT) == 544, "HX_ARRAY_EXT");
static_assert(offsetof(HX_ARRAY_EXT, numDrives) == 8, "HX_ARRAY_EXT.numDrives");
static_assert(offsetof(HX_ARRAY_EXT, arrayRef) == 12, "HX_ARRAY_EXT.arrayRef");
static_assert(offsetof(HX_ARRAY_EXT, pd) == 32, "HX_ARRAY_EXT.pd");
static_assert(sizeof(HX_SPAN) == 24, "HX_SPAN");
static_assert(offsetof(HX_SPAN, arrayRef) == 16, "HX_SPAN.arrayRef");
static_assert(sizeof(HX_LD_CONFIG) == 256, "HX_LD_CONFIG");
static_assert(offsetof(HX_LD_CONFIG, name) == 4, "HX_LD_CONFIG.name");
static_assert(offsetof(HX_LD_CONFIG, cacheBypass) == 28, "HX_LD_CONFIG.cacheBypass");
static_assert(offsetof(HX_LD_CONFIG, primaryRaidLevel) == 32, "HX_LD_CONFIG.primaryRaidLevel");
static_assert(offsetof(HX_LD_CONFIG, state) == 38, "HX_LD_CONFIG.state");
static_assert(offsetof(HX_LD_CONFIG, encryptionType) == 42, "HX_LD_CONFIG.encryptionType");
static_assert(offsetof(HX_LD_CONFIG, sscdFlag) == 47, "HX_LD_CONFIG.sscdFlag");
static_assert(offsetof(HX_LD_CONFIG, protectionInfo) == 49, "HX_LD_CONFIG.protectionInfo");
static_assert(offsetof(HX_LD_CONFIG, paramFlags) == 52, "HX_LD_CONFIG.paramFlags");
static_assert(offsetof(HX_LD_CONFIG, span) == 64, "HX_LD_CONFIG.span");
static_assert(sizeof(HX_SPARE) == 40, "HX_SPARE");
static_assert(offsetof(HX_SPARE, arrayCount) == 7, "HX_SPARE.arrayCount");
static_assert(offsetof(HX_SPARE, arrayRef) == 8, "HX_SPARE.arrayRef");

// Default length of the first, header-only configuration read.
enum : uint32_t { kHxConfigReadDefaultLength = 872 };
