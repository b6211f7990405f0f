// Creators of the firmware data objects that the configuration layer
// (RmDataQmx) wraps into facades. Each is defined beside its class, so the
// configuration layer needs no class declaration of the other two layers.
#pragma once

class AdapterData;
class Controller;
class PdData;
class RaidElementId;

// A new AdapterDataQmx for the controller (null element id); null when out of memory.
AdapterData* createAdapterDataQmx(Controller* controller);
// A new PdDataQmx for the drive; takes the id (a PdIdQmx). Null when out of memory.
PdData* createPdDataQmx(Controller* controller, RaidElementId* id);
