// A test driver of the SSD-cache pool operations of the add command, run as
// its own process against the simulated library: discovers the controllers as
// the command core does, then runs each step on controller 0 and prints its
// status and the description it recorded. Steps:
//   enable T C     SSD caching of virtual drive T on, cache drive C (255: not known)
//   disable T C    the same, off
//   associate T    virtual drive T joins the cache pool
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "core/Registration.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/Resource.h"
#include "tests/support/DriverRun.h"
#include "transport/ControllerMgmt.h"

namespace {

// The processor with the description it records made visible.
class Probe : public AddVDCp {
public:
    std::string recorded() const { return *description; }
    void clear() {
        description->clear();
        gCmdStatus = 0;
    }
};

support::DriverRun gRun;

uint8_t number(const char* text) {
    return static_cast<uint8_t>(strtoul(text, nullptr, 0));
}

} // namespace

int main(int argc, char** argv) {
    DebugLogConfig::getInstance();
    Resource::getInstance()->setTerms(0);
    registerRaidProcessors();
    Controller* controller = gRun.firstController();
    if (!controller) {
        std::printf("no controller\n");
        return 1;
    }
    // The command core's pre-checks have refreshed the RAID manager before a
    // processor runs.
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager || manager->refresh() != 0) {
        std::printf("no configuration\n");
        gRun.end();
        return 1;
    }
    int result = 0;
    {
        VekSasHwrCpController cpc(controller, nullptr);
        CmdObject command;
        CommandContext context(&cpc, command);
        Probe probe;
        for (int i = 1; i < argc; ++i) {
            std::string step = argv[i];
            int32_t status = 0;
            probe.clear();
            if ((step == "enable" || step == "disable") && i + 2 < argc) {
                status = probe.enblDsblSSDCaching(number(argv[i + 1]), step == "enable", context.manager,
                                                  context.adapter(), number(argv[i + 2]));
                i += 2;
            } else if (step == "associate" && i + 1 < argc) {
                status = probe.associateVDToCachePool(context, number(argv[++i]));
            } else {
                std::printf("unknown step %s\n", step.c_str());
                result = 2;
                break;
            }
            std::printf("%s %d %s\n", step.c_str(), status, probe.recorded().c_str());
        }
    }
    gRun.end();
    return result;
}
