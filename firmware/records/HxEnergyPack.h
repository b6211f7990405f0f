// The energy-pack records: status (HX_DCMD_BBU_GET_STATUS 0x05010000),
// capacity (0x05020000), design data (0x05030000) and learn properties
// (0x05050100, written with 0x05050200).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_BBU_STATUS {
    uint8_t type;    // 0x00 pack type; 0: no pack
    uint8_t subType; // 0x01
    uint8_t reserved02[4];
    uint16_t temperature; // 0x06
    uint32_t fwStatus;    // 0x08 status bits
    uint8_t reserved0C[52];
};

struct HX_BBU_CAPACITY_INFO {
    uint16_t relativeStateOfCharge; // 0x00
    uint16_t reserved02;
    uint16_t remainingCapacity;  // 0x04
    uint16_t fullChargeCapacity; // 0x06
    uint16_t reserved08;
    uint16_t averageTimeToEmpty; // 0x0A
    uint8_t reserved0C[36];
};

struct HX_BBU_DESIGN_INFO {
    uint8_t reserved00[0x1A];
    char deviceName[22];             // 0x1A NUL-terminated text
    uint8_t transparentLearnSupport; // 0x30
    uint8_t reserved31[15];
};

struct HX_BBU_PROPERTIES {
    uint32_t autoLearnPeriod; // 0x00 seconds between learn cycles
    uint32_t nextLearnTime;   // 0x04 seconds since the controller epoch
    uint8_t reserved08;
    uint8_t autoLearnMode; // 0x09
    uint8_t reserved0A[22];
};
#pragma pack(pop)

// fwStatus bits with a name of their own.
enum : uint32_t {
    kBbuStatusPackMissing = 1u << 0,
    kBbuStatusTemperature = 1u << 2,
    kBbuStatusI2cErrors = 1u << 9,
    kBbuStatusTransparentLearn = 1u << 13,
};

static_assert(sizeof(HX_BBU_STATUS) == 64, "HX_BBU_STATUS size");
static_assert(offsetof(HX_BBU_STATUS, temperature) == 0x06, "temperature");
static_assert(offsetof(HX_BBU_STATUS, fwStatus) == 0x08, "fwStatus");
static_assert(sizeof(HX_BBU_CAPACITY_INFO) == 48, "HX_BBU_CAPACITY_INFO size");
static_assert(offsetof(HX_BBU_CAPACITY_INFO, averageTimeToEmpty) == 0x0A, "averageTimeToEmpty");
static_assert(sizeof(HX_BBU_DESIGN_INFO) == 64, "HX_BBU_DESIGN_INFO size");
static_assert(offsetof(HX_BBU_DESIGN_INFO, deviceName) == 0x1A, "deviceName");
static_assert(offsetof(HX_BBU_DESIGN_INFO, transparentLearnSupport) == 0x30, "transparentLearnSupport");
static_assert(sizeof(HX_BBU_PROPERTIES) == 32, "HX_BBU_PROPERTIES size");
static_assert(offsetof(HX_BBU_PROPERTIES, autoLearnMode) == 0x09, "autoLearnMode");
