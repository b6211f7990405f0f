// One session of the simulated RAID controller library: QV_INIT_LIB opens,
// reads and checks the world; every later command locks it for that call
// only, reads it again when another run changed it, is answered from it
// (faults first) and writes a change back at once; QV_EXIT_LIB forgets it.
#pragma once
#include <cstdint>
#include <mutex>

#include "sim/Faults.h"
#include "sim/JsonUtil.h"
#include "sim/World.h"
#include "transport/abi/LibCmdRecord.h"

namespace sim {

struct ParsedCall;

class Session {
public:
    static Session& instance();
    // The library entry: answers one record and journals the call.
    uint32_t process(QV_LIB_CMD_PARAM* record);

private:
    uint32_t dispatch(QV_LIB_CMD_PARAM* record, Json& journal);
    uint32_t initLibrary(QV_LIB_CMD_PARAM* record, Json& journal);
    uint32_t exitLibrary();
    // Locks the world for one call, reloading and checking it when changed.
    bool takeWorld(Json& journal, std::string* error);
    uint32_t runCall(QV_LIB_CMD_PARAM* record, Json& journal);
    uint32_t controllerList(QV_LIB_CMD_PARAM* record, uint32_t limit);
    uint32_t controllerInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t pciInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t driverInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t runDcmd(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit);
    uint32_t runPassthru(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit);
    bool validateWorld(std::string* error);

    std::mutex mutex;
    World world;
    Faults faults;
    bool initialised = false;
    uint64_t sequence = 0;
};

} // namespace sim
