// A test driver of the volume display in its EPD wording (the command names
// the volumes without the JBOD marker), run as its own process against the
// simulated library: discovers the controllers as the command core does, then
// runs one show on controller 0 through the root processor and prints the
// reply and the command's result. Arguments: "all" or target ids, then
// optionally "all" (details) or "unmap" after "--".
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/ParseResults.h"
#include "core/Registration.h"
#include "dispatch/CpController.h"
#include "dispatch/JqCliRootCp.h"
#include "grammar/TokenCodes.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/Resource.h"
#include "tests/support/DriverRun.h"
#include "transport/ControllerMgmt.h"

namespace {

support::DriverRun gRun;

// The options of the command; the command holds them, the harness owns them.
std::vector<std::unique_ptr<KeyValue>> gOptions;

void option(CmdObject& command, uint16_t key, const std::string& value) {
    gOptions.push_back(std::make_unique<KeyValue>(key, value));
    command.getKeyValueList()->pushBack(gOptions.back().get());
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
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager || manager->refresh() != 0) {
        std::printf("no configuration\n");
        gRun.end();
        return 1;
    }
    CmdObject command;
    command.setTokenId(TOKEN_SHOW);
    command.setSubTokenId(TOKEN_CPID_SHOW_EPD_INFO);
    command.setNewSyntax(1);
    option(command, TOKEN_OBJ_CONTROLLER, "0");
    int i = 1;
    for (; i < argc && std::string(argv[i]) != "--"; ++i)
        option(command, TOKEN_OBJ_EPD,
               std::string(argv[i]) == "all" ? std::to_string(TOKEN_OBJ_ALL) : std::string(argv[i]));
    if (i + 1 < argc)
        option(command, std::string(argv[i + 1]) == "unmap" ? TOKEN_UNMAP : TOKEN_ALL, "");
    int result = 0;
    {
        VekSasHwrCpController cpc(controller, nullptr);
        JqCliRootCp root;
        result = root.runCommand(&cpc, &command);
    }
    std::printf("result %d\n", result);
    gRun.end();
    return 0;
}
