// The progress record of a virtual drive's background operations (36 bytes)
// from HX_DCMD_LD_GET_PROGRESS (0x03080000, mailbox byte 0 = target id). The
// active word flags the running operations and the paused word the paused
// ones, with the same bits; each entry is a progress (in steps of 1/65535,
// 0xFFFF = complete) and elapsed-seconds pair. Erase has no entry of its own:
// it reports in the consistency-check entry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "firmware/records/HxPdProgress.h"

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
