// Initialisation, exit and version of the IR3 library.
#pragma once
#include <cstdint>

#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

extern uint8_t gExitLib;

uint32_t InitLib(QV_LIB_CMD_PARAM* plcp);
// The ioctl path's listing of the driver's adapter numbers 0 to 254
// (hbalib/port/HbaDiscovery.h).
uint32_t OSSpecificDiscoverCtrl();
uint32_t CleanLibrary();
void ExitLib();
uint32_t GetLibVersion(QV_LIB_CMD_PARAM* plcp);
// The version report of initialisation (library, OS, driver and each
// controller's image components) into the debug log; changes no state.
void PrintVersions();
uint32_t GetConfigAllowedOperation(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
