// Helpers shared by the files of AdapterDataQmx.
#pragma once
#include <cstdint>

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

} // namespace adpq
