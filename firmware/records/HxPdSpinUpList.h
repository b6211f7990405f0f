// The spin-up list of HX_DCMD_PD_SPIN_UP (0x020D0200): the device ids of the
// drives to spin up. Drive operations send it for one drive (12 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t { HX_PD_SPINUP_LIST_HEADER_SIZE = 10 };

#pragma pack(push, 4)

typedef struct _HX_PD_SPINUP_LIST_ONE {
    uint32_t size;        // 0: size of the list in bytes
    uint32_t count;       // 4: number of device ids
    uint16_t reserved8;   // 8
    uint16_t deviceId[1]; // 10
} HX_PD_SPINUP_LIST_ONE;

#pragma pack(pop)

static_assert(sizeof(HX_PD_SPINUP_LIST_ONE) == 12, "spin-up list of one drive");
static_assert(offsetof(HX_PD_SPINUP_LIST_ONE, deviceId) == HX_PD_SPINUP_LIST_HEADER_SIZE, "deviceIds");
