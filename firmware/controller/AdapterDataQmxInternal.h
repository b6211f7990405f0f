// Helpers shared by the files of AdapterDataQmx.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "transport/DpParams.h"

// A failure the object finds itself (no record, no memory, short answer, bad argument).
static const uint32_t kAdpFailure = 0xFFFFFFFFu;

namespace adpq {

// Patrol-read properties, standard and extended layouts.
enum : uint32_t {
    kPrPropertiesSize = 208,
    kPrPropertiesExtSize = 120,
    kPrEpdStatusOffset = 2,
};

inline HX_DCMD_MBOX mailbox(uint32_t w0 = 0, uint32_t w1 = 0, uint32_t w2 = 0) {
    HX_DCMD_MBOX mbox;
    mbox.w[0] = w0;
    mbox.w[1] = w1;
    mbox.w[2] = w2;
    return mbox;
}

// A packed date word of the manufacturing data as month/day/year field
// (bits 5-8, 0-4 and 9-15; the year field printed as it is).
inline std::string packedDateText(uint16_t word) {
    char text[16];
    snprintf(text, sizeof(text), "%02d/%02d/%02d", (word >> 5) & 0xF, word & 0x1F, (word >> 9) & 0x7F);
    return text;
}

} // namespace adpq
