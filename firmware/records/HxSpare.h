// The hot-spare record HX_SPARE (40 bytes): sent with HX_DCMD_CFG_MAKE_SPARE
// (0x04040000) to make a drive a hot spare, and one per spare in the spare
// section of the controller configuration.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
    HX_SPARE_SIZE = 40,
    HX_SPARE_MAX_ARRAYS = 16, // array references a dedicated spare can name
};

#pragma pack(push, 4)

typedef struct _HX_SPARE {
    uint16_t deviceId; // 0
    uint16_t seqNum;   // 2
    struct {           // 4
        uint8_t dedicated : 1;    // 1: serves the arrays listed below; 0: global
        uint8_t revertible : 1;   // 1: revertible hot spare
        uint8_t enclAffinity : 1; // 1: the spare has enclosure affinity
        uint8_t reserved3 : 5;
    } spareType;
    uint8_t reserved5[2];                     // 5
    uint8_t arrayCount;                       // 7: array references that follow
    uint16_t arrayRef[HX_SPARE_MAX_ARRAYS];   // 8
} HX_SPARE;

#pragma pack(pop)

static_assert(sizeof(HX_SPARE) == HX_SPARE_SIZE, "HX_SPARE size");
static_assert(offsetof(HX_SPARE, arrayCount) == 7, "arrayCount");
static_assert(offsetof(HX_SPARE, arrayRef) == 8, "arrayRef");
