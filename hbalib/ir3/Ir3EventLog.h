// The IR3 event records: the firmware log entries of integrated-RAID
// firmware and the RAID operation status event mapped to event records, the
// cache-refresh rule of firmware log entries, the rebuilding member of a
// volume, and the argument texts of the IR3 argument types.
#pragma once
#include <cstdint>
#include <string>

#include "hbalib/ir3/Ir3System.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t {
    QV_EVT_DETAIL_SIZE = 256,
    QV_EVT_ARGS = 32,
    QV_EVT_DESCRIPTION = 128,
    QV_LOG_ENTRY_SIZE = 48,
    QV_LOG_DATA = 20, // LogData of a firmware log entry
};

// Texts of the argument renderings.
std::string VolumeText(uint32_t volumeWord);
std::string PdStr(uint32_t driveWord);
std::string ProgressText(uint32_t progressWord);
std::string VolumeStateText(uint32_t state);
std::string DriveStateText(uint32_t state);
std::string PropertiesText(const uint8_t* properties32);
std::string LbaText(uint64_t lba);

// Renders format with the argument texts of argType; nothing is written
// unless argCount is the count the type takes. Only %s takes an argument
// text and %% prints %; every other character is copied.
void GenerateDescStr(char* text, uint32_t size, uint8_t argType, const char* format, uint8_t argCount,
                     const uint8_t* record);

// The RAID operation status event (MPI2 event 0x14, its data at data):
// true with the record filled, false when it gives no record.
bool MapIrOperationStatus(uint32_t ctrlId, const uint8_t* data, uint32_t size, uint8_t* record);

// One firmware log entry (48 bytes) of the controller with the cache copy
// taken at the start of the mapping: true with the record filled.
bool MapFirmwareLogEntry(uint32_t ctrlId, const CQvIRPDInfo& copy, const uint8_t* entry, uint8_t* record);

// The member of a volume being rebuilt, or null.
QV_PD_ENTRY* GetPhysDiskNumOfRbldDrive(uint32_t ctrlId, uint16_t volDevHandle);

} // namespace __VEK_PELLIX_IR3__
