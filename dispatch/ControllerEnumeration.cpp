/*
 * Holds one provider pointer that getAllControllers forwards to; setting another replaces it, and
 * setting null removes it.
 */
#include "dispatch/ControllerEnumeration.h"

#include "output/DebugScope.h"

namespace {
AllControllersProvider gProvider = nullptr;
}

void setAllControllersProvider(AllControllersProvider provider) {
    gProvider = provider;
}

ArrayList<CpController*>* getAllControllers(ParsedObject* command) {
    DebugScope scope("getAllControllers");
    return gProvider ? gProvider(command) : nullptr;
}
