// The entry point of the simulated RAID controller library (libpellix.so).
#include "sim/Journal.h"
#include "sim/Session.h"
#include "transport/abi/LibCmdRecord.h"

extern "C" __attribute__((visibility("default"))) uint32_t ProcessLibCommand(QV_LIB_CMD_PARAM* record) {
    try {
        return sim::Session::instance().process(record);
    } catch (...) {
        sim::reportCaught();
        return QV_ERR_INVALID_COMMAND;
    }
}
