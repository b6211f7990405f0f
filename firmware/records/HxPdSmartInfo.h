// The SMART and flash-wear record HX_PD_SMART_INFO (32 bytes) of
// HX_DCMD_PD_GET_SMART_INFO (0x02020100, mailbox word 0 = device id).
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t { HX_PD_SMART_INFO_SIZE = 32 };

#pragma pack(push, 4)

typedef struct _HX_PD_SMART_INFO {
    uint8_t reserved0[8];             // 0x00
    uint8_t flashType;                // 0x08: 0 SLC, 1 cMLC, 2 eMLC
    uint8_t tempWarningThreshold;     // 0x09
    uint8_t tempErrorThreshold;       // 0x0A
    uint8_t lifeCurveStatus;          // 0x0B
    uint8_t lifeLeft;                 // 0x0C
    uint8_t lifeLeftWarningThreshold; // 0x0D
    uint8_t lifeLeftErrorThreshold;   // 0x0E
    uint8_t lifeLeftFraction;         // 0x0F: valid when 1 to 254
    struct {                          // 0x10
        uint8_t thermalThrottleActive : 1;
        uint8_t flashModuleLocked : 1;
        uint8_t serviceable : 1;
        uint8_t reserved3 : 5;
    } status;
    uint8_t reserved11[15]; // 0x11
} HX_PD_SMART_INFO;

#pragma pack(pop)

static_assert(sizeof(HX_PD_SMART_INFO) == HX_PD_SMART_INFO_SIZE, "HX_PD_SMART_INFO size");
static_assert(offsetof(HX_PD_SMART_INFO, flashType) == 8, "flashType");
static_assert(offsetof(HX_PD_SMART_INFO, status) == 0x10, "status");
