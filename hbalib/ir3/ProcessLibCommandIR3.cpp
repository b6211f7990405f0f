// PLACEHOLDER of the IR3 library (adapters with integrated-RAID firmware): it
// answers initialisation, exit, its version and an empty controller list, so
// that HBA discovery runs and finds nothing. The real library replaces this
// file; it reaches the platform only through the port the IT library uses
// (hbalib/port/HbaPort.h), probing with its own management signature.
#include <cstring>

#include "hbalib/port/HbaPort.h"
#include "transport/abi/HbaLibEntries.h"

namespace {
bool gInitialised = false;
}

extern "C" uint32_t ProcessLibCommandIR3(QV_LIB_CMD_PARAM* record) {
    if (!record)
        return QV_ERR_NULL_POINTER;
    bool system = record->cmdType == QV_SYSTEM_CMD_TYPE;
    if (!gInitialised && !(system && (record->cmd == QV_INIT_LIB || record->cmd == QV_GET_LIB_VERSION)))
        return QV_ERR_LIB_NOT_INITIALIZED;
    if (!system)
        return QV_ERR_INVALID_CTRL; // no adapters
    switch (record->cmd) {
    case QV_INIT_LIB:
        gInitialised = true;
        return QV_SUCCESS;
    case QV_EXIT_LIB:
        gInitialised = false;
        return QV_SUCCESS;
    case QV_GET_CTRL_LIST: {
        if (!record->pData)
            return QV_ERR_NULL_POINTER;
        if (record->dataSize < QV_CTRL_LIST_SIZE)
            return QV_ERR_INCORRECT_DATA_SIZE;
        QV_CTRL_LIST* list = static_cast<QV_CTRL_LIST*>(record->pData);
        list->count = 0;
        return QV_SUCCESS;
    }
    case QV_GET_LIB_VERSION: {
        // Bytes 0-6 the minor part, 7-14 the major part.
        static const char kBlock[15] = {'0', '0', 0, 0, 0, 0, 0, '0', '5', '.', '0', '0', '.', '0', '0'};
        if (!record->pData)
            return QV_ERR_NULL_POINTER;
        if (record->dataSize < sizeof(kBlock))
            return QV_ERR_INCORRECT_DATA_SIZE;
        memcpy(record->pData, kBlock, sizeof(kBlock));
        return QV_SUCCESS;
    }
    default:
        return QV_ERR_INVALID_COMMAND;
    }
}
