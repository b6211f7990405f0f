// HX_CTRL_TIME: the controller clock as calendar fields (HX_DCMD_CTRL_TIME_GET 0x01080101).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_CTRL_TIME {
    uint16_t year;  // 0
    uint8_t month;  // 2
    uint8_t day;    // 3
    uint8_t hour;   // 4
    uint8_t minute; // 5
    uint8_t second; // 6
    uint8_t reserved7;
};
#pragma pack(pop)

static_assert(sizeof(HX_CTRL_TIME) == 8, "HX_CTRL_TIME size");
static_assert(offsetof(HX_CTRL_TIME, second) == 6, "second");
