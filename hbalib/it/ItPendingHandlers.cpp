// Handlers of the IT library's areas not built yet. Each answers
// QV_ERR_INVALID_COMMAND (or does nothing) until its area replaces it here;
// the command table already routes to them by their final names.
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvStatus.h"

struct CQvCtrl;

namespace {
uint32_t notBuilt() {
    return QV_ERR_INVALID_COMMAND;
}
} // namespace

// Initialisation. Stand-ins answering 0: each enclosure's first status
// (discovery's drive-list pass) and the start of the enclosure fault monitor.
uint32_t setupEnclosureFaultMonitor() {
    return 0;
}
uint32_t initEnclosureStatus(uint32_t, uint16_t, uint32_t) {
    return 0;
}

// Health, controller information, drives, topology, host mapping.
uint32_t GetSystemHealth(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetEnclList(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetCtrlHealth(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}

// Enclosures.
uint32_t GetEnclConfig(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetEnclStatus(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t SetEnclElement(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t ShutdownEncl(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
uint32_t GetEnclStatusEx(QV_LIB_CMD_PARAM*) {
    return notBuilt();
}
void UpdateEnclInfo(CQvCtrl*) {}
