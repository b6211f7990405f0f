// One row of the drive table of a host bus adapter.
#pragma once
#include <cstdint>
#include <string>

struct _HX_PD_INFO;

namespace json {
class Object;
}

namespace hba {

class CommandRecords;

// Fills row with the columns "EID:Slt", "DID", "State", "DG", "Size", "Intf",
// "Med", "SED", "PI", "SeSz", "Model", "Sp" of one device, its record taken
// from the command's records. Sets
// *isEnclosure to 1 for the enclosure's own device (its row names "EID" and
// holds dashes); the drive's enclosure logical id goes to logicalId (8 bytes).
// A tape device gets no member. Returns the status of the drive read, or for an
// NVMe drive that of its identify request.
int qvGetPdInfo(CommandRecords& records, uint16_t deviceId, json::Object* row, uint8_t* isEnclosure,
                uint8_t* logicalId);
// The "Model" text of a drive: the inquiry product identification, or for a
// drive without a bridge its ATA IDENTIFY or NVMe Identify Controller model.
// False when the drive's interface shows no model. For an NVMe drive *status
// (when given) receives the status of its identify request.
bool driveModel(uint8_t type, uint32_t ctrlId, const _HX_PD_INFO& info, std::string* model, int* status);

} // namespace hba
