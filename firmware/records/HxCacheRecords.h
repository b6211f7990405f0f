// Cache and capture records: the SSD-cache flush status (0x01102000), the
// AEC settings (0x01180300), the target id list (0x03100200, 0x03010100) and
// the diagnostic results buffer (0x01120100).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_SSC_FLUSH_STATUS {
    uint32_t reserved00;
    uint32_t forceFlushCount;     // 0x04
    uint32_t currentDirtyWindows; // 0x08
    uint8_t reserved0C[12];
};

struct HX_AEC_SETTINGS {
    uint32_t words[10];
};

// Head of a target id list: u32 size in bytes, u32 count, one id byte per entry from 11.
struct HX_LD_TARGET_ID_LIST {
    uint32_t size;  // 0x00
    uint32_t count; // 0x04
    uint8_t reserved08[3];
    uint8_t targetId[5]; // 0x0B the first ids; the list goes on past the head
};

struct HX_DIAG_TEST {
    char name[64];  // 0x00
    uint8_t type;   // 0x40
    uint8_t result; // 0x41 0: passed
    uint8_t reserved42[6];
};
#pragma pack(pop)

enum : uint32_t {
    kHxDiagResultsSize = 204800,
    kHxDiagSignature = 440,
    kHxDiagHeader = 8,
    kHxDiagMaxTests = (kHxDiagResultsSize - kHxDiagHeader) / 72,
    kHxTargetIdHead = 16,
    kHxTargetIdFirst = 11,
    kHxPreservedCacheMapExt = 32,
    kHxAecBufferSize = 32768,
    kHxConfigReadSize = 872,
    kHxConfigSscSizeOffset = 16,
};

static_assert(sizeof(HX_SSC_FLUSH_STATUS) == 24, "HX_SSC_FLUSH_STATUS size");
static_assert(sizeof(HX_AEC_SETTINGS) == 40, "HX_AEC_SETTINGS size");
static_assert(sizeof(HX_LD_TARGET_ID_LIST) == 16, "HX_LD_TARGET_ID_LIST size");
static_assert(offsetof(HX_LD_TARGET_ID_LIST, targetId) == 11, "targetId");
static_assert(sizeof(HX_DIAG_TEST) == 72, "HX_DIAG_TEST size");
static_assert(kHxDiagMaxTests == 2844, "diagnostic entries");
