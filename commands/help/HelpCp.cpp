#include "commands/help/HelpCp.h"

#include "base/ParseResults.h"
#include "dispatch/CpRegistry.h"
#include "grammar/TokenCodes.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

bool isHelpCommandServed(unsigned int commandId) {
    return commandId < CpSubRegistry::kSlots &&
           !CpSubRegistry::getInstance()->isEmpty(static_cast<uint16_t>(commandId));
}

HelpCp::HelpCp() : engine(isHelpCommandServed) {}

int HelpCp::process(CommandContext& context) {
    DebugScope scope("HelpCp::process");
    int result = engine.run(&context.command);
    // The help is the whole reply: no command status block follows it.
    gReplyPrinted = 1;
    return result;
}
