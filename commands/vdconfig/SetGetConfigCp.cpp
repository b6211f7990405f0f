// The configuration file commands: a save is refused while a drive rebuilds;
// a restore reports a configuration that reached the controller as restored,
// naming a later step that failed.
#include "commands/vdconfig/SetGetConfigCp.h"

#include <cstdio>

#include "base/ControllerCodes.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/config/SavedConfig.h"
#include "grammar/TokenCodes.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "output/DebugScope.h"
#include "output/UserFile.h"

namespace {
const uint16_t kRebuildState = 20;

// The warning of a restore whose configuration is on the controller; null
// for any other status.
const char* restoredWarning(int32_t status) {
    switch (status) {
    case kRestoredHostStepFailed:
        return "Config data is restored to the adapter; the new virtual drives could not be announced to the "
               "host";
    case kRestoredPropertiesFailed:
        return "Config data is restored to the adapter; the controller properties could not be restored";
    case kRestoredCachePoolFailed:
        return "Config data is restored to the adapter; the SSD-cache pool could not be restored";
    case kRestoredWithoutEpds:
        return "Config data is restored to the adapter; its EPD volumes were left out";
    default:
        return nullptr;
    }
}
} // namespace

SetGetConfigCp::SetGetConfigCp() {
    *operationName = "Adapter configuration";
}

int SetGetConfigCp::process(CommandContext& context) {
    DebugScope scope("SetGetConfigCp::process");
    if (!context.wrapper)
        return scope.exit(handleOuput(-1, ""));
    std::string text;
    int32_t status = -1;
    if (context.command.getTokenId() == TOKEN_GET)
        status = saveCFG(context, &text);
    else if (context.command.getTokenId() == TOKEN_SET)
        status = restoreCFG(context, &text);
    return scope.exit(handleOuput(status, text));
}

int32_t SetGetConfigCp::saveCFG(CommandContext& context, std::string* text) {
    DebugScope scope("SetGetConfigCp::saveCFG");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance"));
    if (manager->refresh() != 0) {
        *text = "Failed to initialize RM";
        return scope.exit(-1);
    }
    PdList* drives = nullptr;
    if (manager->getPdList(&drives) != 0) {
        *text = "Failed to get pdlist";
        return scope.exit(-1);
    }
    for (uint16_t d = 0; drives && d < drives->getCount(); ++d) {
        PhysicalDevice* drive = drives->get(d);
        if (!drive)
            continue;
        uint8_t missing = 1;
        drive->isPdMissing(&missing);
        if (missing)
            continue;
        uint16_t state = 0;
        drive->getFwState(&state);
        if (state == kRebuildState) {
            *text = "Rebuild is going on. Please save config later";
            return scope.exit(-1);
        }
    }
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    std::string refusal;
    if (file && !UserFile::check(file->getValue(), &refusal)) {
        *text = refusal;
        return scope.exit(-1);
    }
    if (!file || manager->saveConfiguration(file->getValueCStr()) != 0) {
        *text = "Failed to get config data";
        return scope.exit(-1);
    }
    *text = "Config data is saved to the file";
    return scope.exit(0);
}

int32_t SetGetConfigCp::restoreCFG(CommandContext& context, std::string* text) {
    DebugScope scope("SetGetConfigCp::restoreCFG");
    KeyValueView& options = context.options;
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(handleOuput(-1, "Failed to get RAID Manager Instance"));
    if (manager->refresh() != 0) {
        *text = "Failed to initialize RM";
        return scope.exit(-1);
    }
    KeyValue* file = options.get(TOKEN_FILEPATH, 0);
    int32_t status = file ? manager->restoreConfiguration(file->getValueCStr()) : -1;
    if (status == 0) {
        *text = "Config data is restored to the adapter";
        return scope.exit(0);
    }
    if (const char* warning = restoredWarning(status)) {
        *text = warning;
        return scope.exit(0);
    }
    *text = getfwerrordescription(status);
    return scope.exit(-1);
}
