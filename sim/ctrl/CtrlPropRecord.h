// HX_CTLR_PROP (64 bytes), HX_MFC_DEFAULTS (76 bytes) and HX_BIOS_DATA (64 bytes)
// as the world keeps them: by the records' own field names (the shared record
// headers of firmware/records give the offsets).
#pragma once
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/ctrl/RecordCodec.h"

namespace sim {
namespace ctrlprop {
const RecordCodec& codec();
// The record of a world "properties" object.
std::vector<uint8_t> encode(const Json& properties);
} // namespace ctrlprop

namespace mfcdefaults {
const RecordCodec& codec();
} // namespace mfcdefaults

namespace biosdata {
const RecordCodec& codec();
// The record with its checksum byte set, so that all 64 bytes sum to 0 mod 256.
std::vector<uint8_t> encode(const Json& bios);
// Whether the bytes sum to 0 modulo 256.
bool checksumValid(const std::vector<uint8_t>& record);
} // namespace biosdata

} // namespace sim
