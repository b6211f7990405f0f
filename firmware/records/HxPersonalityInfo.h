// HX_PERSONALITY_INFO: the 24-byte personality record (HX_DCMD_CTRL_PERSONALITY_GET 0x011C0100).
// Personalities are bit masks: bit 0 RAID, 1 HBA, 2 SDS, 3 JBOD.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct HX_PERSONALITY_CHANGE {
    uint8_t personality; // a personality
    uint8_t changeMask;  // the personalities a controller running it may change to
};

struct HX_PERSONALITY_INFO {
    uint8_t currentPersonalities;     // 0
    uint8_t requestedPersonalities;   // 1: for the next start; 0 none
    uint8_t reserved02[6];            // 2
    HX_PERSONALITY_CHANGE changes[8]; // 8
};
#pragma pack(pop)

static_assert(sizeof(HX_PERSONALITY_INFO) == 24, "HX_PERSONALITY_INFO size");
static_assert(offsetof(HX_PERSONALITY_INFO, changes) == 8, "changes");

enum : uint8_t {
    kHxPersonalityRaid = 0x01,
    kHxPersonalityHba = 0x02,
    kHxPersonalitySds = 0x04,
    kHxPersonalityJbod = 0x08,
    kHxPersonalityEntries = 8, // entries of the offered list
    kHxPersonalityEntrySize = 2,
};
