#include "commands/maintenance/PatrolReadCp.h"

#include "base/ParseResults.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

int PatrolReadCp::process(CommandContext& context) {
    DebugScope scope("PatrolReadCp::process");
    maintenance::MethodRows rows(getCtrlIndex());
    maintenance::Target target = maintenance::findAdapter(context);
    // Without an adapter no firmware command can be delivered: the root
    // processor answers with the failure.
    if (!target.adapter)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    debugLog(3, "PatrolReadCp::process attr_count=%d", options.size());
    int status = 0;
    for (int i = 0; i < options.size(); ++i) {
        KeyValue* option = options.at(static_cast<uint32_t>(i));
        if (!option || option->getKeyId() != TOKEN_PATROLREAD)
            continue;
        bool abandon = false;
        status = changeState(target.adapter, rows, &abandon);
        if (abandon)
            return scope.exit(status);
    }
    rows.publish(detailedStatus, responseObject);
    handleOuput(rows.anyFailed() ? 1 : 0, "");
    return scope.exit(status);
}

int PatrolReadCp::suspendResumeSupport(Adapter* adapter, uint8_t* supported) {
    DebugScope scope("PatrolReadCp::suspendResumeSupport");
    *supported = 0;
    return scope.exit(static_cast<int>(adapter->isSuspendResumeBGOpsSupported(supported)));
}
