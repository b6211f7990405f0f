// HX_CTRL_INFO, the 2384-byte controller information record, as the simulated
// firmware builds it from a world controller. The offsets and flag bits are
// those of the shared record header (firmware/records/HxCtrlInfo.h), which the
// tool reads with; this file adds the world's names for them and the encoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/records/HxCtrlInfo.h"
#include "sim/JsonUtil.h"
#include "sim/WorldShape.h"

namespace sim {
namespace ctrlinfo {

enum : uint32_t {
    kSize = sizeof(HX_CTRL_INFO),
    kComponentEntrySize = sizeof(HX_FLASH_COMPONENT),
    kComponentNameSize = sizeof(HX_FLASH_COMPONENT::name),
    kComponentVersionSize = sizeof(HX_FLASH_COMPONENT::version),
    kMaxComponents = 8,
    kProperties = offsetof(HX_CTRL_INFO, properties),
};

struct FlagBit {
    const char* name;
    uint32_t byte;
    uint8_t bit;
};
// Every named one-bit flag of the record, in the header's order.
const std::vector<FlagBit>& flagBits();
// The flag of that name ("adapterOperations2.supportJbod"), or null. The name
// index is built on first use.
const FlagBit* findFlag(const std::string& name);

// The scalars, texts and two-bit values of "info" by their names, as the
// shared check takes them (the encoder reads them from the same tables).
extern const Shape kFields;

// The record of a world controller (its "pci", "info" and "properties" objects).
std::vector<uint8_t> encode(const Json& controller);
// One bit of that record, reading only the parts of the world that can set
// its byte.
bool recordBit(const Json& controller, uint32_t byte, uint8_t bit);

// One flash component list of "info" ("imageComponent", ...) as 72-byte entries.
std::vector<uint8_t> encodeComponents(const Json& list, uint32_t maxEntries, uint32_t* count);

} // namespace ctrlinfo
} // namespace sim
