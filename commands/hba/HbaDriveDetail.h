// The detail of one device behind a host bus adapter, as the drive show and the
// adapter's "show all" print it.
#pragma once
#include <cstdint>

class Controller;
namespace json {
class Object;
}

namespace hba {

class CommandRecords;

// Appends to response the drive's one-row table ("Drive /cN/eE/sS"), the
// legend ("Legacy Message") and its detail object ("... - Detailed
// Information"); a tape device gets one "Tape Drive ..." object instead (none
// on an IR3 adapter), the enclosure's own device nothing. The controller and
// drive information come from the command's records (of the controller's
// adapter). Returns 0, or the status of the controller-information,
// drive-information or extended-enclosure-list read that failed before
// anything was added.
int qvPdInfoDetail(Controller* controller, CommandRecords& records, json::Object* response,
                   uint16_t deviceId);

} // namespace hba
