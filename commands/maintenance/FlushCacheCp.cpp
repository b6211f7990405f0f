#include "commands/maintenance/FlushCacheCp.h"

#include "base/ParseResults.h"
#include "commands/maintenance/MaintenanceReply.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"

namespace {
// The firmware's answer to a force flush while one runs.
const int kFlushAlreadyActive = 115;
} // namespace

int FlushCacheCp::runVerb(uint16_t verb, const KeyValueView& options, Adapter* adapter,
                          std::string* operation, std::string* done, bool* forceFlush) {
    DebugScope scope("FlushCacheCp::runVerb", " verb=%d", verb);
    *forceFlush = false;
    if (verb == TOKEN_FLUSH) {
        if (options.count(TOKEN_CINDREL) > 0) {
            *operation = "Ombrelcache Force Flush";
            *done = "Ombrelcache, caches flushed successfully.";
            *forceFlush = true;
            return scope.exit(static_cast<int>(adapter->sscForceFlush(0, 0)));
        }
        if (options.count(TOKEN_ALL) > 0) {
            *operation = "Cache Flush ALL";
            *done = "Controller and/or disk, Ombrelcache caches flushed successfully.";
            *forceFlush = true;
            return scope.exit(static_cast<int>(adapter->sscForceFlush(1, 0)));
        }
        *operation = "Cache Flush";
        *done = "Controller and/or disk caches flushed successfully.";
        debugLog(4, "FlushCacheCp::process - Issuing adapter flush cache");
        return scope.exit(static_cast<int>(adapter->flushCache()));
    }
    if (verb == TOKEN_STOP) {
        *operation = "Cindrel Stop Force Flush";
        *done = "Stop Force Flush successfull.";
        return scope.exit(static_cast<int>(adapter->sscForceFlush(0, 1)));
    }
    if (verb == TOKEN_SHOW) {
        *operation = "Show Cindrel Force Flush";
        *done = "Show Cindrel Force Flush Successfull.";
        json::Array counters;
        int status = static_cast<int>(adapter->showSSCDFlush(&counters));
        if (status == 0)
            (*responseObject)["FLASH STATUS"] = counters;
        return scope.exit(status);
    }
    return scope.exit(0);
}

int FlushCacheCp::process(CommandContext& context) {
    DebugScope scope("FlushCacheCp::process");
    uint8_t ctrl = getCtrlIndex();
    KeyValueView& options = context.options;
    uint16_t verb = context.command.getTokenId();
    maintenance::Target target = maintenance::findAdapter(context);
    if (!target.manager)
        return scope.exit(handleOuput(-1, "Memory Allocation Failed."));
    if (!target.adapter)
        return scope.exit(handleOuput(-1, "Failed to communicate with the Controller."));

    std::string operation, done, text;
    bool forceFlush = false;
    int status = runVerb(verb, options, target.adapter, &operation, &done, &forceFlush);
    if (status != 0) {
        if (forceFlush && status == kFlushAlreadyActive)
            text = "Force flush already running";
        detailedStatus->Insert(maintenance::operationFailureRow(ctrl, operation, status));
    } else {
        text = done;
    }
    handleOuput(status != 0 ? 1 : 0, text);
    return scope.exit(status);
}
