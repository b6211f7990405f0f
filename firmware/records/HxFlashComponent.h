// Flash image components: the 72-byte entry of HX_CTRL_INFO's component lists
// and of HX_FLASH_COMPONENT_TABLE (HX_DCMD_CTRL_FLASH_COMPONENT_INFO_GET
// 0x010F0500; mailbox byte 0: 0 active, 1 pending, 2 backup firmware).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_FLASH_COMPONENT {
    char name[8];     // compared by prefix; no terminator when all 8 bytes are used
    char version[32]; // NUL-terminated text, or the whole field
    uint8_t reserved[32];
};

// The table's header and its first entry (the 80-byte query); a table of n
// entries is allocated as 8 + 72 x n bytes.
struct HX_FLASH_COMPONENT_TABLE {
    uint32_t size;  // size of the table the caller offers, in bytes
    uint32_t count; // number of entries
    HX_FLASH_COMPONENT entries[1];
};
#pragma pack(pop)

static_assert(sizeof(HX_FLASH_COMPONENT) == 72, "HX_FLASH_COMPONENT size");
static_assert(offsetof(HX_FLASH_COMPONENT, version) == 8, "version");
static_assert(sizeof(HX_FLASH_COMPONENT_TABLE) == 80, "HX_FLASH_COMPONENT_TABLE query size");
static_assert(offsetof(HX_FLASH_COMPONENT_TABLE, entries) == 8, "entries");

enum : uint32_t {
    kHxFlashTableHeaderSize = 8,
    kHxFlashTableActive = 0,
    kHxFlashTablePending = 1,
    kHxFlashTableBackup = 2,
};
