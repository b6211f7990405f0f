#include "commands/hba/ITDrlocateCp.h"

#include "commands/hba/HbaProcessor.h"
#include "grammar/TokenCodes.h"
#include "output/DebugScope.h"

int ITDrlocateCp::process(CommandContext& context) {
    DebugScope scope("ITDrlocateCp::process");
    static const Texts kTexts = {"ITDrlocateCp", "Start Drive Locate", "Start Drive Locate Succeeded", true,
                                 false};
    return scope.exit(runLocate(context, kTexts));
}
