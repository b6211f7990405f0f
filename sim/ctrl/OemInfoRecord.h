// HX_OEM_INFO, the 24-byte OEM information of a controller.
#pragma once
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {
namespace oeminfo {

enum : uint32_t {
    kSize = 24,
    kOemId = 0x00,      // u8
    kSasDisable = 0x02, // u8
};

// From the controller's "oem" object.
std::vector<uint8_t> encode(const Json& controller);

} // namespace oeminfo
} // namespace sim
