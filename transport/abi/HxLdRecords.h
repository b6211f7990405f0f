// The virtual-drive records: the information record (384 bytes: the LD
// properties and parameters, the first 64 bytes of an LD configuration, then
// the size and further state), the LD list and the progress record. Shared by
// the tool (firmware/records/HxLdInfo.h, HxLists.h, HxLdProgress.h), the
// simulator and the HBA libraries, which fill them for their RAID volumes.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

struct HX_LD_LIST_ENTRY {
    uint8_t targetId;
    uint8_t reserved0;
    uint16_t seqNum; // bytes 0-3: the LD reference
    uint8_t state;   // 3 optimal
    uint8_t reserved1[3];
    uint64_t size;
};

enum : uint32_t { kHxLdListMaxEntries = 256 };

struct HX_LD_LIST {
    uint32_t ldCount;
    uint32_t reserved;
    HX_LD_LIST_ENTRY ldList[kHxLdListMaxEntries];
};

struct HX_LD_INFO {
    uint8_t properties[32]; // as HX_LD_CONFIG bytes 0-31
    uint8_t parameters[32]; // as HX_LD_CONFIG bytes 32-63
    uint8_t reserved0[192];
    uint64_t size; // blocks
    uint8_t reserved1[39];
    uint8_t flags303; // bit 0 size from the record, bit 2 exclusive to the peer, bit 3 peer has no access
    uint8_t reserved2[16];
    uint32_t createTime; // big-endian seconds
    uint8_t reserved3[60];
};

#pragma pack(pop)

static_assert(sizeof(HX_LD_LIST_ENTRY) == 16, "HX_LD_LIST entry");
static_assert(offsetof(HX_LD_LIST_ENTRY, state) == 4, "HX_LD_LIST entry state");
static_assert(sizeof(HX_LD_LIST) == 4104, "HX_LD_LIST");
static_assert(sizeof(HX_LD_INFO) == 384, "HX_LD_INFO");
static_assert(offsetof(HX_LD_INFO, size) == 256, "HX_LD_INFO.size");
static_assert(offsetof(HX_LD_INFO, flags303) == 303, "HX_LD_INFO.flags303");
static_assert(offsetof(HX_LD_INFO, createTime) == 320, "HX_LD_INFO.createTime");

// The operations in progress (bit 0 consistency check, 1 background
// initialisation, 2 foreground initialisation, 3 reconstruction), their
// progress from 268 in that order (4 bytes each: u16 of 65535 done, u16
// elapsed seconds) and the device id of the drive's owner.
enum : uint32_t { kLdInfoOperations = 264, kLdInfoProgress = 268, kLdInfoOwner = 300 };

// The 16-byte SCSI NAA identifier of the virtual drive; the record gives its
// bytes 8-11 as the creation time too.
enum : uint32_t { kLdInfoNaaId = 312, kLdInfoNaaIdLength = 16 };
static_assert(kLdInfoNaaId + kLdInfoNaaIdLength <= sizeof(HX_LD_INFO), "HX_LD_INFO NAA id");

// Byte offsets within the 32-byte LD properties and LD parameters.
enum : uint32_t {
    kLdPropTargetId = 0,
    kLdPropSeqNum = 2,
    kLdPropName = 4,
    kLdPropNameLength = 16,
    kLdPropDefaultCache = 20,
    kLdPropAccess = 21,
    kLdPropDiskCache = 22,
    kLdPropCurrentCache = 23,
    kLdPropNoBgi = 24,
    kLdPropFlags = 25,
    kLdPropPowerPolicy = 26,
    kLdPropCurrentPower = 27,
    kLdPropCacheBypass = 28,
    kLdParPrl = 0,
    kLdParRlq = 1,
    kLdParSrl = 2,
    kLdParStripe = 3,
    kLdParNumDrives = 4,
    kLdParSpanDepth = 5,
    kLdParState = 6,
    kLdParConsistent = 8,
    kLdParEncryption = 10,
    kLdParBadBlock = 12,
    kLdParSnapshot = 13,
    kLdParNotReady = 14, // non-zero: not ready for host requests
    kLdParSscd = 15,
    kLdParPowerOptions = 16,
    kLdParDsblPi = 17,
    kLdParAccessStatus = 18,
    kLdParCurrentAccess = 19,
    kLdParFlags = 20,
};

// The progress record of a virtual drive's background operations (36 bytes)
// from HX_DCMD_LD_GET_PROGRESS (0x03080000, mailbox byte 0 = target id). The
// active word flags the running operations and the paused word the paused
// ones, with the same bits; each entry is a progress (in steps of 1/65535,
// 0xFFFF = complete) and elapsed-seconds pair. Erase has no entry of its own:
// it reports in the consistency-check entry.
#pragma pack(push, 4)

typedef struct _HX_PROGRESS {
    uint16_t progress;       // 1/65535 steps
    uint16_t elapsedSeconds; //
} HX_PROGRESS;

#pragma pack(pop)

enum : uint32_t { HX_LD_PROGRESS_SIZE = 36 };

// Bits of the active and paused words.
enum : uint32_t {
    HX_LD_PROGRESS_CC = 0x01,
    HX_LD_PROGRESS_BGI = 0x02,
    HX_LD_PROGRESS_FGI = 0x04,
    HX_LD_PROGRESS_RECON = 0x08,
    HX_LD_PROGRESS_ERASE = 0x10,
};

#pragma pack(push, 4)

typedef struct _HX_LD_PROGRESS {
    uint32_t active;       // 0: HX_LD_PROGRESS_* bits
    HX_PROGRESS cc;        // 4, also erase
    HX_PROGRESS bgi;       // 8
    HX_PROGRESS fgi;       // 12
    HX_PROGRESS recon;     // 16
    uint32_t reserved20;   // 20
    uint32_t paused;       // 24: HX_LD_PROGRESS_* bits of paused operations
    uint8_t reserved28[8]; // 28
} HX_LD_PROGRESS;

#pragma pack(pop)

static_assert(sizeof(HX_LD_PROGRESS) == HX_LD_PROGRESS_SIZE, "HX_LD_PROGRESS size");
static_assert(offsetof(HX_LD_PROGRESS, cc) == 4, "cc");
static_assert(offsetof(HX_LD_PROGRESS, bgi) == 8, "bgi");
static_assert(offsetof(HX_LD_PROGRESS, fgi) == 12, "fgi");
static_assert(offsetof(HX_LD_PROGRESS, recon) == 16, "recon");
static_assert(offsetof(HX_LD_PROGRESS, paused) == 24, "paused");
