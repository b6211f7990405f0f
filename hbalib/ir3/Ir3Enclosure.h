// Enclosure services of the IR3 library: the SES pages of an enclosure
// processor read and sent by SCSI IO to its target, the configuration and
// status blocks, a temperature threshold and an enclosure shutdown; the
// enclosure list and the controller and system health built on them.
#pragma once
#include <cstdint>

#include "hbalib/port/HbaEnclosure.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

// What the shared enclosure code needs of this library.
extern const HbaEnclKind& gIr3EnclKind;

// The extended status block of bufferLength bytes, the monitor's poll.
uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block);

// Handlers.
uint32_t GetEnclConfig(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatus(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM* plcp);
uint32_t SetEnclElement(QV_LIB_CMD_PARAM* plcp);
uint32_t ShutdownEncl(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEnclList(QV_LIB_CMD_PARAM* plcp);
uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM* plcp);
uint32_t GetSystemHealth(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
