/*
 * Takes a command record from a library's entry point to the handler in its row table.
 * HbaProcessLibCommand makes the checks, then runs a system command directly or passes a
 * controller command to runControllerCommand, which holds the controller's lock around lookup and
 * handler. Both find the row with HbaFindCommand and call it through run, which decides whether
 * exceptions are caught.
 */
#include "hbalib/port/HbaCommandLoop.h"

#include "hbalib/port/HbaScope.h"

namespace {

uint32_t run(const HbaCommandSet& set, QV_LIB_CMD_PARAM* plcp, const HbaCommandRow* row) {
    if (!set.catchAll())
        return row->run(plcp);
    // Catching here, inside the locked section, lets runControllerCommand go on to unlockCtrl
    // after a handler throws.
    try {
        return row->run(plcp);
    } catch (...) {
        HbaLog(set.kind(), "%s: Global Catch Hit!!! ctrlId 0x%X, cmdType 0x%X, cmd 0x%X \n", set.entryName(),
               plcp->ctrlId, plcp->cmdType, plcp->cmd);
        return QV_ERR_INVALID_COMMAND;
    }
}

uint32_t runControllerCommand(const HbaCommandSet& set, QV_LIB_CMD_PARAM* plcp) {
    pthread_mutex_t* lock = nullptr;
    uint32_t status = set.lockCtrl(plcp, &lock);
    if (status != 0)
        return status;
    status = set.held(plcp);
    if (status == 0) {
        const HbaCommandRow* row = HbaFindCommand(set.rows(), set.rowCount(), plcp->cmdType, plcp->cmd);
        status = row ? run(set, plcp, row) : static_cast<uint32_t>(QV_ERR_INVALID_COMMAND);
    }
    // Also reached when held() refuses or no row matches, so those answers release the lock too.
    set.unlockCtrl(lock);
    return status;
}

} // namespace

const HbaCommandRow* HbaFindCommand(const HbaCommandRow* rows, size_t count, uint8_t type, uint8_t cmd) {
    // The first match wins, so a row for a single code must stand before a range that covers it.
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].type == type && cmd >= rows[i].first && cmd <= rows[i].last)
            return &rows[i];
    }
    return nullptr;
}

uint32_t HbaProcessLibCommand(const HbaCommandSet& set, QV_LIB_CMD_PARAM* plcp) {
    if (!plcp)
        return QV_ERR_NULL_POINTER;
    uint32_t status = set.admit(plcp);
    if (status != 0)
        return status;
    if (!set.initialised() && !(plcp->cmdType == QV_SYSTEM_CMD_TYPE &&
                                (plcp->cmd == QV_INIT_LIB || plcp->cmd == set.versionBeforeInit())))
        return QV_ERR_LIB_NOT_INITIALIZED;
    HbaCallingKindScope calling(set.kind());
    HbaScope scope(set.kind(), set.entryName());
    status = set.validate(plcp);
    if (status != 0)
        return status;
    if (plcp->cmdType != QV_SYSTEM_CMD_TYPE)
        return runControllerCommand(set, plcp);
    const HbaCommandRow* row = HbaFindCommand(set.rows(), set.rowCount(), plcp->cmdType, plcp->cmd);
    return row ? run(set, plcp, row) : static_cast<uint32_t>(QV_ERR_INVALID_COMMAND);
}
