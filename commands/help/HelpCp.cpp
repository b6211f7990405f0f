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

CommandProcessor* HelpCp::createInstance(uint16_t) {
    return new HelpCp();
}

ArrayList<unsigned short>* HelpCp::getCpIds() {
    ArrayList<unsigned short>* ids = new ArrayList<unsigned short>(1);
    if (ids)
        ids->add(TOKEN_CPID_HELP);
    return ids;
}

int HelpCp::process(CpController*, ParsedObject* command) {
    DebugScope scope("HelpCp::process");
    int result = engine.run(static_cast<CmdObject*>(command));
    // The help is the whole reply: no command status block follows it.
    gReplyPrinted = 1;
    return result;
}
