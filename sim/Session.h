// One session of the simulated RAID controller library: QV_INIT_LIB opens and
// locks the world, every command is answered from it (faults first), and
// QV_EXIT_LIB writes a changed world back and releases it.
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
    uint32_t controllerList(QV_LIB_CMD_PARAM* record, uint32_t limit);
    uint32_t controllerInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t pciInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t driverInfo(QV_LIB_CMD_PARAM* record, Json& controller, uint32_t limit);
    uint32_t runDcmd(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit);
    uint32_t runPassthru(ParsedCall& parsed, Json& controller, Json& journal, uint32_t limit);
    bool validateWorld(std::string* error);
    void writeBackIfChanged();

    std::mutex mutex;
    World world;
    Faults faults;
    bool initialised = false;
    uint64_t sequence = 0;
};

} // namespace sim
