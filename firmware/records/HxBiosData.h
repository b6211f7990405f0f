// HX_BIOS_DATA: the 64-byte option-ROM BIOS settings (HX_DCMD_CTRL_BIOS_DATA_GET
// 0x010C0100, written with HX_DCMD_CTRL_BIOS_DATA_SET 0x010C0200). All 64 bytes
// sum to 0 modulo 256; bytes no field names travel unchanged.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_BIOS_DATA {
    uint16_t bootTargetId;   // 0x00 target id, or a drive's device id; 0xFFFF none
    uint8_t disableBios;     // 0x02
    uint8_t continueOnError; // 0x03 0 stop, 1 continue, 2 headless continue, 3 headless safe mode
    uint8_t reserved04[2];   // 0x04
    uint8_t deviceExposure;  // 0x06
    uint8_t reserved07;      // 0x07
    uint8_t bootDeviceIsPd;  // 0x08
    uint8_t biosEkmStatus;   // 0x09
    uint8_t autoBootSelect;  // 0x0A
    uint8_t reserved0B[52];  // 0x0B
    uint8_t checksum;        // 0x3F
};
#pragma pack(pop)

static_assert(sizeof(HX_BIOS_DATA) == 64, "HX_BIOS_DATA size");
static_assert(offsetof(HX_BIOS_DATA, continueOnError) == 0x03, "continueOnError");
static_assert(offsetof(HX_BIOS_DATA, deviceExposure) == 0x06, "deviceExposure");
static_assert(offsetof(HX_BIOS_DATA, bootDeviceIsPd) == 0x08, "bootDeviceIsPd");
static_assert(offsetof(HX_BIOS_DATA, autoBootSelect) == 0x0A, "autoBootSelect");
static_assert(offsetof(HX_BIOS_DATA, checksum) == 0x3F, "checksum");

enum : uint16_t { kHxBootTargetNone = 0xFFFF };
