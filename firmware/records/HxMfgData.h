// HX_MFG_DATA: the 32-byte manufacturing data (HX_DCMD_CTRL_MFC_MFG_GET 0x010E0301).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_MFG_DATA {
    uint16_t mfgDate;      // 0x00 bits 0-4 day, 5-8 month, 9-15 year field
    char serialNumber[16]; // 0x02 text, up to its first NUL or the field's end
    uint16_t reworkDate;   // 0x12 encoded as mfgDate
    char revisionNo[8];    // 0x14 board revision, up to its first NUL or the field's end
    uint8_t reserved1C[4]; // 0x1C
};
#pragma pack(pop)

static_assert(sizeof(HX_MFG_DATA) == 32, "HX_MFG_DATA size");
static_assert(offsetof(HX_MFG_DATA, serialNumber) == 0x02, "serialNumber");
static_assert(offsetof(HX_MFG_DATA, reworkDate) == 0x12, "reworkDate");
static_assert(offsetof(HX_MFG_DATA, revisionNo) == 0x14, "revisionNo");
static_assert(offsetof(HX_MFG_DATA, reserved1C) == 0x1C, "reserved1C");

// The serial-number query (any selector) reads the text from the serial
// number on to the record's end: at most this many characters.
enum : size_t { kHxMfgSerialQueryMax = sizeof(HX_MFG_DATA) - offsetof(HX_MFG_DATA, serialNumber) };
