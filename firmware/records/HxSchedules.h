// The patrol-read and consistency-check schedule records. The properties
// exist in a standard and an extended layout (the extended one keeps a map of
// excluded target ids instead of a list); both are handled as byte areas
// through the offsets below. Status records: HX_PR_STATUS, HX_CC_SCHED_STATUS.
#pragma once
#include <cstddef>
#include <cstdint>

#include "transport/abi/HxEventRecords.h"

namespace hxsched {
enum : uint32_t {
    kMode = 0x00,
    kMaxConcurrent = 0x01,
    kSsdPatrolRead = 0x02,
    kExcludedCount = 0x03,
    kExcludedList = 0x04,
    kExcludedMap = 0x08,
    kExcludedMapBytes = 32,
    kExtendedSize = 120,
    kExtendedStart = 0x68,
    kExtendedDelay = 0x6C,
    // Patrol read, standard layout (208 bytes): ids up to 0xC3.
    kPrSize = 208,
    kPrStart = 0xC4,
    kPrDelay = 0xC8,
    kPrListRoom = (0xC4 - 0x04) / 2,
    // Consistency check, standard layout (168 bytes): ids up to 0x97.
    kCcSize = 168,
    kCcStart = 0x98,
    kCcDelay = 0x9C,
    kCcListRoom = (0x98 - 0x04) / 2,
};
} // namespace hxsched

#pragma pack(push, 4)
struct HX_PR_STATUS {
    uint32_t numIteration; // 0x00
    uint8_t state;         // 0x04 0: not running
    uint8_t numPdDone;     // 0x05 meaningful in state 2
    uint8_t reserved06[10];
};

struct HX_CC_SCHED_STATUS {
    uint32_t numIteration; // 0x00
    uint8_t state;         // 0x04
    uint8_t numLdDone;     // 0x05
    uint8_t reserved06[10];
};

#pragma pack(pop)

static_assert(hxsched::kPrListRoom == 96, "patrol-read list room");
static_assert(hxsched::kCcListRoom == 74, "consistency-check list room");
static_assert(sizeof(HX_PR_STATUS) == 16, "HX_PR_STATUS size");
static_assert(offsetof(HX_PR_STATUS, numPdDone) == 0x05, "numPdDone");
static_assert(sizeof(HX_CC_SCHED_STATUS) == 16, "HX_CC_SCHED_STATUS size");
