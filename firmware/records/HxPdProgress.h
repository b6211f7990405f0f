// The progress record of a drive's background operations (32 bytes) from
// HX_DCMD_PD_GET_PROGRESS (0x02060000, mailbox bytes 0-1 = device id); a copy
// sits at offset 0x104 of HX_PD_INFO. Byte 0 flags the running operations and
// byte 16 the paused ones; each entry is a progress (in steps of 1/65535) and
// seconds pair. Copyback shares the rebuild entry; initialization, erase and
// sanitize share the clear entry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/HxLdRecords.h" // HX_PROGRESS

enum : uint32_t { HX_PD_PROGRESS_SIZE = 32 };

// Bits of the active byte.
enum : uint8_t {
    HX_PD_PROGRESS_REBUILD = 0x01,
    HX_PD_PROGRESS_PATROL = 0x02,
    HX_PD_PROGRESS_CLEAR = 0x04,
    HX_PD_PROGRESS_COPYBACK = 0x08,
    HX_PD_PROGRESS_ERASE = 0x10,
    HX_PD_PROGRESS_SANITIZE = 0x40,
};

#pragma pack(push, 4)

typedef struct _HX_PD_PROGRESS {
    uint8_t active;         // 0: HX_PD_PROGRESS_* bits
    uint8_t reserved1[3];   // 1
    HX_PROGRESS rebuild;    // 4
    HX_PROGRESS patrol;     // 8
    HX_PROGRESS clear;      // 12
    uint8_t paused;         // 16: HX_PD_PROGRESS_* bits of paused operations
    uint8_t reserved17[15]; // 17
} HX_PD_PROGRESS;

#pragma pack(pop)

static_assert(sizeof(HX_PD_PROGRESS) == HX_PD_PROGRESS_SIZE, "HX_PD_PROGRESS size");
static_assert(offsetof(HX_PD_PROGRESS, rebuild) == 4, "rebuild");
static_assert(offsetof(HX_PD_PROGRESS, clear) == 12, "clear");
static_assert(offsetof(HX_PD_PROGRESS, paused) == 16, "paused");
