// HX_PERSONALITY_INFO: the 24-byte personality record (HX_DCMD_CTRL_PERSONALITY_GET 0x011C0100).
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_PERSONALITY_INFO {
    uint8_t currentPersonalities; // 0: bit 0 RAID, 1 HBA, 2 SDS, 3 JBOD
    uint8_t reserved01[7];
    uint8_t entries[16]; // 8: the personalities offered, 2 bytes each, the code first
};
#pragma pack(pop)

static_assert(sizeof(HX_PERSONALITY_INFO) == 24, "HX_PERSONALITY_INFO size");
static_assert(offsetof(HX_PERSONALITY_INFO, entries) == 8, "entries");

enum : uint8_t {
    kHxPersonalityRaid = 0x01,
    kHxPersonalityHba = 0x02,
    kHxPersonalitySds = 0x04,
    kHxPersonalityJbod = 0x08,
    kHxPersonalityEntries = 8, // entries of the offered list
    kHxPersonalityEntrySize = 2,
};
