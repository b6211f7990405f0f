// The energy-pack records: status (HX_DCMD_BBU_GET_STATUS 0x05010000),
// capacity (0x05020000), design data (0x05030000), learn properties
// (0x05050100, written with 0x05050200), the controller's second manufacturing
// block (0x010E0302), the module information pages (0x05070200) and the list of
// energy-pack modes (0x05070100). All little-endian.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
// Detail of the gauge batteries (types 1, 3, 4 and 5).
struct HX_BBU_GAUGE_DETAIL {
    uint16_t gasGaugeStatus;        // 0x20
    uint16_t relativeStateOfCharge; // 0x22 percent
    uint16_t chargerSystemState;    // 0x24
    uint16_t chargerSystemCtrl;     // 0x26
    uint16_t chargingCurrent;       // 0x28 mA
    uint16_t absoluteStateOfCharge; // 0x2A percent
    uint16_t maxError;              // 0x2C percent
    uint8_t retentionTime;          // 0x2E hours
    uint8_t reserved2F[17];
};

// Detail of type 2.
struct HX_BBU_TYPE2_DETAIL {
    uint16_t gasGaugeStatus;        // 0x20
    uint16_t relativeStateOfCharge; // 0x22
    uint16_t chargerStatus;         // 0x24 0 off, 1 complete, 2 in progress
    uint16_t remainingCapacity;     // 0x26
    uint16_t fullChargeCapacity;    // 0x28
    uint8_t isSohGood;              // 0x2A
    uint8_t autoLearnModeSupport;   // 0x2B
    uint8_t reserved2C[2];
    uint8_t retentionTime; // 0x2E hours
    uint8_t reserved2F[17];
};

// Detail of the flash-backed module (type 6).
struct HX_BBU_MODULE_DETAIL {
    uint8_t packEnergyLow;         // 0x20 joules, low byte
    uint8_t capacitance;           // 0x21 percent
    uint8_t remainingReserveSpace; // 0x22
    uint8_t packEnergyHigh;        // 0x23 joules, high byte
    uint8_t reserved24[28];
};

struct HX_BBU_STATUS {
    uint8_t batteryType;  // 0x00 pack type; 0: no pack, 6: flash-backed module
    uint8_t subType;      // 0x01
    uint16_t voltage;     // 0x02 mV
    int16_t current;      // 0x04 mA
    uint16_t temperature; // 0x06 degrees Celsius
    uint32_t fwStatus;    // 0x08 status bits
    uint8_t reserved0C[20];
    union {
        HX_BBU_GAUGE_DETAIL gauge;
        HX_BBU_TYPE2_DETAIL type2;
        HX_BBU_MODULE_DETAIL module;
        uint8_t raw[32];
    } detail; // 0x20, chosen by batteryType
};

struct HX_BBU_CAPACITY_INFO {
    uint16_t relativeStateOfCharge;  // 0x00 percent
    uint16_t absoluteStateOfCharge;  // 0x02 percent
    uint16_t remainingCapacity;      // 0x04 mAh
    uint16_t fullChargeCapacity;     // 0x06 mAh
    uint16_t runTimeToEmpty;         // 0x08 minutes; 65535: not available
    uint16_t averageTimeToEmpty;     // 0x0A minutes; 65535: not available
    uint16_t averageTimeToFull;      // 0x0C minutes; 65535: not available
    uint16_t cycleCount;             // 0x0E
    uint16_t maxError;               // 0x10 percent
    uint16_t remainingCapacityAlarm; // 0x12 mAh
    uint16_t remainingTimeAlarm;     // 0x14 minutes
    uint8_t reserved16[26];
};

struct HX_BBU_DESIGN_INFO {
    uint32_t mfgDate;               // 0x00 bits 0-4 day, 5-8 month, 9-24 year
    uint16_t designCapacity;        // 0x04 mAh (joules for the module)
    uint16_t designVoltage;         // 0x06 mV
    uint16_t specificationInfo;     // 0x08
    uint16_t serialNumber;          // 0x0A
    uint16_t packStatConfiguration; // 0x0C
    char manufactureName[12];       // 0x0E text, NUL not guaranteed
    char deviceName[8];             // 0x1A text, NUL not guaranteed
    char deviceChemistry[13];       // 0x22 text up to 0x2E at the latest
    uint8_t designMode;             // 0x2F 0: the pack has none
    uint8_t transparentLearn;       // 0x30
    char moduleVersion[8];          // 0x31 text, NUL not guaranteed
    uint8_t appData;                // 0x39
    uint8_t reserved3A[6];
};

struct HX_MFC_MFG_2 {
    char batteryFru[8]; // 0x00 first byte 0: none
    char zvmFru[8];     // 0x08 first byte 0: none
    uint8_t reserved10[16];
};

struct HX_BBU_MODULE_INFO {
    uint8_t reserved00[2];
    char pcbVersion[2];     // 0x02 a 16-bit 0: not set
    char batVersion[2];     // 0x04
    uint8_t serialNo[2];    // 0x06 byte 6 first
    uint16_t mfgDate;       // 0x08 bits 0-4 day, 5-8 month, 9-15 year - 1980
    char pcbAssmNo[11];     // 0x0A
    char batPackAssmNo[10]; // 0x15
    uint8_t reserved1F[33];
};

struct HX_BBU_PROPERTIES {
    uint32_t autoLearnPeriod;   // 0x00 seconds between learn cycles
    uint32_t nextLearnTime;     // 0x04 seconds since the controller epoch; 0: none
    uint8_t learnDelayInterval; // 0x08 hours
    uint8_t autoLearnMode;      // 0x09 0 enabled, 1 disabled, 2 warn via event
    uint8_t bbuMode;            // 0x0A current mode number; 0: none
    uint8_t reserved0B;
    uint32_t lastSuccessfulLearnTime; // 0x0C
    uint8_t reserved10[16];
};

struct HX_BBU_MODE_ENTRY {
    uint8_t mode;        // 0x00
    uint8_t retention;   // 0x01 hours
    uint8_t serviceLife; // 0x02 3 balanced, 5 best, else moderate
    uint8_t reserved03;
    uint8_t flags; // 0x04 bit 0: transparent learn cycle
    uint8_t reserved05[3];
};

// Count, then that many entries (the first one is part of the default length).
struct HX_BBU_MODE_LIST {
    uint32_t count;
    HX_BBU_MODE_ENTRY entries[1];
};
#pragma pack(pop)

// fwStatus bits with a name of their own.
enum : uint32_t {
    kBbuStatusPackMissing = 1u << 0,
    kBbuStatusTemperature = 1u << 2,
    kBbuStatusCharging = 1u << 3,
    kBbuStatusI2cErrors = 1u << 9,
    kBbuStatusReplacePack = 1u << 10,
    kBbuStatusTransparentLearn = 1u << 13,
    kBbuStatusMissingCable = 1u << 19,
};

static_assert(sizeof(HX_BBU_GAUGE_DETAIL) == 32, "gauge detail size");
static_assert(offsetof(HX_BBU_GAUGE_DETAIL, retentionTime) == 14, "gauge retentionTime");
static_assert(offsetof(HX_BBU_TYPE2_DETAIL, retentionTime) == 14, "type 2 retentionTime");
static_assert(sizeof(HX_BBU_STATUS) == 64, "HX_BBU_STATUS size");
static_assert(offsetof(HX_BBU_STATUS, temperature) == 0x06, "temperature");
static_assert(offsetof(HX_BBU_STATUS, fwStatus) == 0x08, "fwStatus");
static_assert(offsetof(HX_BBU_STATUS, detail) == 0x20, "detail");
static_assert(sizeof(HX_BBU_CAPACITY_INFO) == 48, "HX_BBU_CAPACITY_INFO size");
static_assert(offsetof(HX_BBU_CAPACITY_INFO, averageTimeToEmpty) == 0x0A, "averageTimeToEmpty");
static_assert(offsetof(HX_BBU_CAPACITY_INFO, remainingTimeAlarm) == 0x14, "remainingTimeAlarm");
static_assert(sizeof(HX_BBU_DESIGN_INFO) == 64, "HX_BBU_DESIGN_INFO size");
static_assert(offsetof(HX_BBU_DESIGN_INFO, manufactureName) == 0x0E, "manufactureName");
static_assert(offsetof(HX_BBU_DESIGN_INFO, deviceName) == 0x1A, "deviceName");
static_assert(offsetof(HX_BBU_DESIGN_INFO, deviceChemistry) == 0x22, "deviceChemistry");
static_assert(offsetof(HX_BBU_DESIGN_INFO, designMode) == 0x2F, "designMode");
static_assert(offsetof(HX_BBU_DESIGN_INFO, transparentLearn) == 0x30, "transparentLearn");
static_assert(offsetof(HX_BBU_DESIGN_INFO, moduleVersion) == 0x31, "moduleVersion");
static_assert(offsetof(HX_BBU_DESIGN_INFO, appData) == 0x39, "appData");
static_assert(sizeof(HX_MFC_MFG_2) == 32, "HX_MFC_MFG_2 size");
static_assert(sizeof(HX_BBU_MODULE_INFO) == 64, "HX_BBU_MODULE_INFO size");
static_assert(offsetof(HX_BBU_MODULE_INFO, mfgDate) == 0x08, "module mfgDate");
static_assert(offsetof(HX_BBU_MODULE_INFO, batPackAssmNo) == 0x15, "batPackAssmNo");
static_assert(sizeof(HX_BBU_PROPERTIES) == 32, "HX_BBU_PROPERTIES size");
static_assert(offsetof(HX_BBU_PROPERTIES, autoLearnMode) == 0x09, "autoLearnMode");
static_assert(offsetof(HX_BBU_PROPERTIES, bbuMode) == 0x0A, "bbuMode");
static_assert(offsetof(HX_BBU_PROPERTIES, lastSuccessfulLearnTime) == 0x0C, "lastSuccessfulLearnTime");
static_assert(sizeof(HX_BBU_MODE_ENTRY) == 8, "HX_BBU_MODE_ENTRY size");
static_assert(sizeof(HX_BBU_MODE_LIST) == 12, "HX_BBU_MODE_LIST default length");
