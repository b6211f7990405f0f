// The drives of a world controller as the drive area sees them: state names,
// lookups of drives, enclosures, arrays and spares, and the drive information
// record built from a drive's world entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"

namespace sim {
namespace drive {

// Firmware state code of a world state name ("online" ...); 0xFFFF for an unknown name.
uint16_t stateCode(const std::string& name);
// World state name of a firmware state code; empty for a code without a name.
std::string stateName(uint16_t code);

// The drive's sequence number (world member "seqNum", 0 when absent).
uint16_t seqNum(const Json& drive);
// Advances the sequence number, as every state change does.
void bumpSeqNum(Json& drive);

// The enclosure with this enclosure id (the number on the command line), its
// index in the list through `index`; null when there is none.
Json* findEnclosureById(Json& controller, uint64_t id, size_t* index = nullptr);
// The enclosure whose own device id this is; null when none.
Json* findEnclosureByDeviceId(Json& controller, uint32_t deviceId);

// The array of the configuration holding the drive, its row through `row`.
Json* arrayOfDrive(Json& controller, uint32_t deviceId, size_t* row = nullptr);
Json* arrayByRef(Json& controller, uint64_t ref);
// The spare entry of the drive, null when it is no spare.
Json* spareOfDrive(Json& controller, uint32_t deviceId);
// The configuration object, created when missing.
Json& config(Json& controller);
// Usable blocks of a drive, as its information record reports them (whole
// MiB of what is left after the first MiB, unless the world gives them).
uint64_t coercedBlocks(const Json& drive);

// The drive's progress record (HX_PD_PROGRESS) from its world `progress`; the
// drive information record holds a copy.
std::vector<uint8_t> encodeProgress(const Json& drive);
// HX_PD_INFO of a drive, and of an enclosure device.
std::vector<uint8_t> encodePdInfo(Json& controller, const Json& drive);
std::vector<uint8_t> encodeEnclosureInfo(Json& controller, const Json& enclosure, size_t index);
// The allowed-operations record (4 bytes) of a drive in its state.
std::vector<uint8_t> encodeAllowedOps(Json& controller, const Json& drive);

} // namespace drive
} // namespace sim
