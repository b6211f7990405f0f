// The drives of a world controller as the drive area sees them: the names of
// states, interfaces, media, power states and self-test results, lookups of
// drives, enclosures, arrays and spares, and the drive information record
// built from a drive's world entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/JsonUtil.h"
#include "transport/abi/HxDriveRecords.h"

namespace sim {
namespace drive {

// What the name decoders return for a name they do not know; the world
// check refuses such a name, the readers show their default for it.
const uint16_t kUnknownName = 0xFFFF;

// A decoder's table: a world name and its code.
struct NameCode {
    const char* name;
    uint16_t code;
};
template <size_t N> uint16_t codeOfName(const NameCode (&table)[N], const std::string& name) {
    for (const NameCode& row : table) {
        if (name == row.name)
            return row.code;
    }
    return kUnknownName;
}

// Firmware state code of a world state name ("online" ...).
uint16_t stateCode(const std::string& name);
// World state name of a firmware state code; empty for a code without a name.
std::string stateName(uint16_t code);
// Interface code (HX_PD_INTF_*) of a world interface name ("SAS", "SATA",
// "NVMe", "SCSI"); the code of the drive's "interface", of "SAS" when it has none.
uint16_t interfaceCode(const std::string& name);
uint16_t interfaceOf(const Json& drive);
// Medium code of the drive information record: 0 "HDD", kMediumSsd "SSD".
const uint16_t kMediumSsd = 1;
uint16_t mediumCode(const std::string& name);
// Power state code of the drive information record: 0 "active", 1
// "spunDown", 0xFF "transition".
uint16_t powerStateCode(const std::string& name);
// Result code of the self-test results log page (DriveMedia.cpp): 0x20
// "passed", kSelfTestFailed "failed", 0 "none".
const uint16_t kSelfTestFailed = 0x23;
uint16_t selfTestResultCode(const std::string& name);

// The drive's sequence number (world member "seqNum", 0 when absent).
uint16_t seqNum(const Json& drive);
// Advances the sequence number, as every state change does.
void bumpSeqNum(Json& drive);

// The enclosure with this enclosure id (the number on the command line), its
// index in the list through `index`; null when there is none.
Json* findEnclosureById(Json& controller, uint64_t id, size_t* index = nullptr);
// The enclosure whose own device id this is; null when none.
Json* findEnclosureByDeviceId(Json& controller, uint32_t deviceId);
// The enclosure a drive names, its index through `index`; null when the
// drive is directly attached (no enclosure, or null) or names none the
// controller holds.
Json* enclosureOfDrive(Json& controller, const Json& drive, size_t* index = nullptr);

// The array of the configuration holding the drive, its row through `row`.
Json* arrayOfDrive(Json& controller, uint32_t deviceId, size_t* row = nullptr);
Json* arrayByRef(Json& controller, uint64_t ref);
// Whether the drive may become a row of a local array: unconfigured good,
// not marked foreign (a foreign configuration's), and in no array's row,
// whatever its state says.
bool mayJoinAnArray(Json& controller, const Json& drive);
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
