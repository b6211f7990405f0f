// The end of a test driver's run as the command core ends one: the HBA
// libraries exit, then the RAID library is unloaded (its exit writes the
// simulated world back).
#pragma once
#include <cstdint>

#include "transport/ControllerId.h"
#include "transport/PellixItDp.h"
#include "transport/QmxDataProvider.h"
#include "transport/abi/LibCmdRecord.h"

namespace support {

inline void closeLibraries() {
    const uint32_t types[] = {kLibTypeIt, kLibTypeIr3};
    for (uint32_t type : types) {
        PellixItDp* provider = PellixItDp::getInstance(type);
        if (provider && provider->isInitialised()) {
            QV_LIB_CMD_PARAM record = {};
            record.cmdType = QV_SYSTEM_CMD_TYPE;
            record.cmd = QV_EXIT_LIB;
            provider->processLibCommand(&record);
        }
    }
    PellixQmxDp* raid = PellixQmxDp::getInstance();
    if (raid)
        raid->unloadLibrary();
}

} // namespace support
