// The small records of the controller's direct-command settings: automatic
// configuration, drive performance monitoring, out-of-band management,
// snapdump properties, firmware debug, flash erase and memory scrub patterns.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
// HX_DCMD_CFG_AUTO_PARAMS 0x04070100, both directions.
struct HX_AUTO_CFG_PARAMS {
    uint8_t reserved00[6];
    uint16_t autoConfigMode; // 6; its low byte is also the automatic drive-cache setting
    uint8_t reserved08[8];
};

// HX_DCMD_DPM_GET_CONFIG 0x0A010000.
struct HX_DPM_CONFIG {
    uint8_t state; // nonzero: monitoring on
    uint8_t reserved01[15];
};

// HX_DCMD_OOB_GET_INFO 0x0B060000 / HX_DCMD_OOB_SET_INFO 0x0B050000.
struct HX_OOB_INFO {
    uint16_t first;  // 0
    uint16_t second; // 2
    uint8_t enabled; // 4
    uint8_t reserved05[3];
};

// HX_DCMD_CTRL_SNAPDUMP_GET_PROPERTIES 0x01200100 / ..._SET_PROPERTIES 0x01200200.
struct HX_SNAPDUMP_PROPERTIES {
    uint8_t snapDumpNum;                   // 0
    uint8_t reserved01[2];                 // 1
    uint8_t trigSnapdumpMinNumSecBforeOcr; // 3
    uint8_t flags;                         // 4: bit 0 isSnapPropRO
    uint8_t reserved05[11];
};

// HX_DCMD_CTRL_FW_DEBUG_SET 0x01190500, to the controller.
struct HX_FW_DEBUG_PARAMS {
    uint8_t reserved00[4];
    uint16_t type;      // 4
    uint8_t option;     // 6
    uint8_t valid;      // 7, always 1
    uint32_t levelLow;  // 8
    uint32_t levelHigh; // 12
    uint8_t reserved10[64];
};

// HX_DCMD_CTRL_FLASH_ERASE 0x010F0600.
struct HX_FLASH_ERASE_INFO {
    uint64_t second; // 0
    uint64_t first;  // 8
    uint8_t reserved10[8];
};

// HX_DCMD_CTRL_MEM_SCRUB_PATTERNS_GET 0x01120400: header and count 64-byte entries.
struct HX_MEM_SCRUB_PATTERNS {
    uint32_t reserved00;
    uint32_t count;
    uint8_t entries[1][64];
};
#pragma pack(pop)

static_assert(sizeof(HX_AUTO_CFG_PARAMS) == 16, "HX_AUTO_CFG_PARAMS size");
static_assert(offsetof(HX_AUTO_CFG_PARAMS, autoConfigMode) == 6, "autoConfigMode");
static_assert(sizeof(HX_DPM_CONFIG) == 16, "HX_DPM_CONFIG size");
static_assert(sizeof(HX_OOB_INFO) == 8, "HX_OOB_INFO size");
static_assert(offsetof(HX_OOB_INFO, enabled) == 4, "enabled");
static_assert(sizeof(HX_SNAPDUMP_PROPERTIES) == 16, "HX_SNAPDUMP_PROPERTIES size");
static_assert(offsetof(HX_SNAPDUMP_PROPERTIES, flags) == 4, "flags");
static_assert(sizeof(HX_FW_DEBUG_PARAMS) == 80, "HX_FW_DEBUG_PARAMS size");
static_assert(offsetof(HX_FW_DEBUG_PARAMS, levelLow) == 8, "levelLow");
static_assert(sizeof(HX_FLASH_ERASE_INFO) == 24, "HX_FLASH_ERASE_INFO size");
static_assert(offsetof(HX_FLASH_ERASE_INFO, first) == 8, "first");
static_assert(sizeof(HX_MEM_SCRUB_PATTERNS) == 72, "HX_MEM_SCRUB_PATTERNS default size");

enum : uint32_t {
    kHxMemScrubHeaderSize = 8,
    kHxMemScrubEntrySize = 64,
};
