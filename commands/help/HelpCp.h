// The command processor of help requests (sub-token TOKEN_CPID_HELP): prints the
// banner and the help that the request asks for, as plain text, and no command
// status block after it.
#pragma once
#include <cstdint>

#include "dispatch/JqCliRootCp.h"
#include "help/HelpCommand.h"

class HelpCp : public JqCliRootCp {
public:
    HelpCp();
    ~HelpCp() override {}

    // Every controller type, none included.
    // {TOKEN_CPID_HELP}.

    // Always 0; the controller is not used.
    int process(CommandContext& context) override;

private:
    HelpEngine engine; // keeps the help table and its length; the table is shared
};

// A processor is registered for the command code in the sub-command registry.
bool isHelpCommandServed(unsigned int commandId);
