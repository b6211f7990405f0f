// Stand-ins for the creators of the controller and drive data objects, which
// their own layers define beside AdapterDataQmx and PdDataQmx. Until then no
// data object exists: the configuration layer reports the controller or drive
// as missing. Deleted when those layers are joined in.
#include "firmware/FirmwareObjects.h"
#include "model/RaidElement.h"

AdapterData* createAdapterDataQmx(Controller*) {
    return nullptr;
}

PdData* createPdDataQmx(Controller*, RaidElementId* id) {
    delete id;
    return nullptr;
}
