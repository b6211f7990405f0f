// Every controller of the system, for the processors that work on all of them
// without a controller on the command line (the system-wide show). The loop
// that discovers and numbers the controllers sits above the processors, so it
// hands its enumeration down through this hook.
#pragma once

#include "base/ArrayList.h"

class CpController;
class ParsedObject;

// One wrapper per controller (the caller's, with the wrappers' command copies),
// or null when there is none.
typedef ArrayList<CpController*>* (*AllControllersProvider)(ParsedObject* command);

void setAllControllersProvider(AllControllersProvider provider);
// Null when no provider is set.
ArrayList<CpController*>* getAllControllers(ParsedObject* command);
