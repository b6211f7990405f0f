// HX_CTLR_PROP (64 bytes), HX_MFC_DEFAULTS (76 bytes) and HX_BIOS_DATA (64 bytes)
// as the world keeps them: by the records' own field names (the shared record
// headers of firmware/records give the offsets).
#pragma once
#include <cstdint>
#include <vector>

#include "sim/JsonUtil.h"
#include "sim/ctrl/RecordCodec.h"

namespace sim {
// Each namespace's kFields: the record's named fields as the shared check
// takes them, each a number as the codec reads it.
namespace ctrlprop {
const RecordCodec& codec();
extern const Shape kFields;
// The record of a world "properties" object.
std::vector<uint8_t> encode(const Json& properties);
} // namespace ctrlprop

namespace mfcdefaults {
const RecordCodec& codec();
extern const Shape kFields;
} // namespace mfcdefaults

namespace biosdata {
const RecordCodec& codec();
extern const Shape kFields;
// The record with its checksum byte set, so that all 64 bytes sum to 0 mod 256.
std::vector<uint8_t> encode(const Json& bios);
// Whether the bytes sum to 0 modulo 256.
bool checksumValid(const std::vector<uint8_t>& record);
} // namespace biosdata

} // namespace sim
