// The parse driver: tries the legacy grammar, then the new one.
#pragma once
#include "core/ArrayList.h"
#include "core/ParseResults.h"

// The token list of the pass that accepted the line, or null when neither did.
ArrayList<Token*>* parseCommandLine(const char* line, CmdObject* cmd);
