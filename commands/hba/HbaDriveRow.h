// One row of the drive table of a host bus adapter.
#pragma once
#include <cstdint>

namespace json {
class Object;
}

namespace hba {

// Fills row with the columns "EID:Slt", "DID", "State", "DG", "Size", "Intf",
// "Med", "SED", "PI", "SeSz", "Model", "Sp" of one device, read afresh. Sets
// *isEnclosure to 1 for the enclosure's own device (its row names "EID" and
// holds dashes); the drive's enclosure logical id goes to logicalId (8 bytes).
// A tape device gets no member. Returns the status of the drive read, or for an
// NVMe drive that of its identify request.
int qvGetPdInfo(uint8_t type, uint32_t ctrlId, uint16_t deviceId, json::Object* row, uint8_t* isEnclosure,
                uint8_t* logicalId);

} // namespace hba
