#include "commands/hba/ITStopDrCp.h"

#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"

int ITStopDrCp::process(CommandContext& context) {
    DebugScope scope("ITStopDrCp::process");
    static const Texts kTexts = {"ITStopDrCp", "Stop Drive Locate", "Stop Drive Locate Succeeded", false,
                                 true};
    return scope.exit(runLocate(context, kTexts));
}
