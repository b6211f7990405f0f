// HX_CTRL_INFO, the 2384-byte controller information record, as the simulated
// firmware builds it from a world controller: named offsets and the encoder.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {
namespace ctrlinfo {

enum : uint32_t {
    kSize = 2384,
    kVendorId = 0x000,              // u16
    kDeviceId = 0x002,              // u16
    kSubVendorId = 0x004,           // u16
    kSubDeviceId = 0x006,           // u16
    kChipRevision = 0x00A,          // char[2]
    kPcieLinkRate = 0x022,          // u8
    kHostPortCount = 0x027,         // u8
    kDevicePortCount = 0x06F,       // u8
    kImageComponentCount = 0x0B4,   // u32
    kImageComponents = 0x0B8,       // 8 entries
    kPendingComponentCount = 0x2F8, // u32
    kPendingComponents = 0x2FC,     // 8 entries
    kComponentEntrySize = 72,       // name char[8] at +0, version char[32] at +8
    kComponentNameSize = 8,
    kComponentVersionSize = 32,
    kMaxComponents = 8,
    kMaxArms = 0x53C,
    kMaxSpans = 0x53D,
    kMaxArrays = 0x53E,
    kMaxLds = 0x53F,
    kProductName = 0x540, // text
    kProductNameSize = 80,
    kCurrentFwTime = 0x5B4,           // u32, seconds since 2000-01-01 local standard time
    kMaxCmds = 0x5B8,                 // u16
    kMaxSgeCount = 0x5BA,             // u16
    kMaxDataTransferSize = 0x5BC,     // u32
    kNvramSize = 0x5CE,               // u16 KB
    kMemorySize = 0x5D0,              // u16 MB
    kFlashSize = 0x5D2,               // u16 MB
    kMemCorrectableErrors = 0x5D4,    // u16
    kMemUncorrectableErrors = 0x5D6,  // u16
    kClusterPermitted = 0x5D8,        // u8
    kClusterActive = 0x5D9,           // u8
    kMaxStripsPerIo = 0x5DA,          // u16
    kMinStripSize = 0x5E8,            // u8 code
    kMaxStripSize = 0x5E9,            // u8 code
    kFwFlashDeviceStatusByte = 0x5F9, // bits 5-6
    kEccBucketCount = 0x5F4,          // u16
    kProperties = 0x600,              // 64 bytes, copy of HX_CTLR_PROP
    kPropertiesSize = 64,
    kPackageVersion = 0x640, // text
    kPackageVersionSize = 96,
    kRaidLevelDriveCounts = 0x760, // 10 x u16: bits 0-3 minimum, 4-15 maximum
    kRaidLevelDriveCountEntries = 10,
    kMaxLdsPerArray = 0x788,
    kLockKeyBinding = 0x78A,
    kMaxConfigurableSscSize = 0x790, // u16 GB
    kCurrentSscSize = 0x792,         // u16 GB
    kCurrentFwCacheSize = 0x7A2,     // u16 MB
    kMaxDirectAttachedSpinup = 0x7C8,
    kRocTemperature = 0x7C9,
    kCtrlTemperature = 0x7CA,
    kMaxTransportableDgs = 0x7CE,
    kClusterId = 0x7D4, // 16 bytes
    kClusterIdSize = 16,
    kPersonalityChangeByte = 0x7E8, // bits 0-1
    kCpldVersion = 0x7F0,           // text, ends before 0x7FC
    kCpldVersionSize = 12,
    kSecureBootKeySlots = 0x94E,
};

struct FlagBit {
    const char* name;
    uint32_t byte;
    uint8_t bit;
};
// Every named one-bit flag of the record.
const std::vector<FlagBit>& flagBits();

// The record of a world controller (its "pci" and "info" objects).
std::vector<uint8_t> encode(const Json& controller);

} // namespace ctrlinfo
} // namespace sim
