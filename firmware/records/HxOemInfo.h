// HX_OEM_INFO: the 24-byte OEM information (HX_DCMD_CTRL_OEM_INFO_GET 0x010E8481).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_OEM_INFO {
    uint8_t oemId;      // 0x00
    uint8_t reserved01; // 0x01
    uint8_t sasDisable; // 0x02 nonzero: the SAS function is disabled
    uint8_t reserved03[21];
};
#pragma pack(pop)

static_assert(sizeof(HX_OEM_INFO) == 24, "HX_OEM_INFO size");
static_assert(offsetof(HX_OEM_INFO, sasDisable) == 0x02, "sasDisable");
