// HX_MFG_DATA: the 32-byte manufacturing data (HX_DCMD_CTRL_MFC_MFG_GET 0x010E0301).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_MFG_DATA {
    uint16_t mfgDate;      // 0x00 bits 0-4 day, 5-8 month, 9-15 year field
    char serialNumber[30]; // 0x02 text, up to its first NUL or the field's end
};
#pragma pack(pop)

static_assert(sizeof(HX_MFG_DATA) == 32, "HX_MFG_DATA size");
static_assert(offsetof(HX_MFG_DATA, serialNumber) == 2, "serialNumber");
