// The version query.
#pragma once
#include <cstdint>

#include "dispatch/CommandProcessor.h"

// Answers the version query with the tool's banner. It serves a verb of its
// own: the controller loop runs it without the root processor.
class AppVersionCp : public CommandProcessor {
public:
    int runCommand(CpController* wrapper, ParsedObject* command) override;
    int process(CommandContext& context) override;
};
