// Handlers of the IT library's areas not built yet. Each answers
// QV_ERR_INVALID_COMMAND (or does nothing) until its area replaces it here;
// the command table already routes to them by their final names.
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvStatus.h"

namespace {
uint32_t notBuilt() {
    return QV_ERR_INVALID_COMMAND;
}
} // namespace

// Health, controller information, drives, topology, host mapping.
uint32_t GetTopologyInfo(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetDriverInfo(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetDriveMapInfo(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t SendDCMDPassthru(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}

// Images and flash.
uint32_t DecideFlashCommand(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t ResetController(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t UploadCtrlImage(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t ClearCtrlFlash(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t UploadImage(uint32_t, uint8_t, uint32_t, uint8_t*, uint32_t) {
    return notBuilt();
}
