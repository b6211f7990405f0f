// Creators of the firmware data objects that the configuration layer
// (RmDataQmx) wraps into facades. The controller and drive layers sit beside the
// configuration layer, not below it, so their creators are registered from
// above (core/Registration.cpp) and reached through these two calls.
#pragma once

class AdapterData;
class Controller;
class PdData;
class RaidElementId;

typedef AdapterData* (*AdapterDataCreatorFn)(Controller* controller);
typedef PdData* (*PdDataCreatorFn)(Controller* controller, RaidElementId* id);

void registerFirmwareObjectCreators(AdapterDataCreatorFn adapter, PdDataCreatorFn drive);

// A new AdapterDataQmx for the controller (null element id); null when out of
// memory or when no creator is registered.
AdapterData* createAdapterDataQmx(Controller* controller);
// A new PdDataQmx for the drive, which takes the id (a PdIdQmx). Null when out of
// memory or when no creator is registered; the id then stays the caller's.
PdData* createPdDataQmx(Controller* controller, RaidElementId* id);
