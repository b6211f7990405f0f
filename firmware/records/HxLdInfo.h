// The virtual-drive information record (384 bytes): the LD properties and
// parameters (the first 64 bytes of an LD configuration), then the size and
// further state.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)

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
