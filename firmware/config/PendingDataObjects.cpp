// Stand-in for the creator of the controller data object, which its own layer
// defines beside AdapterDataQmx. Until then no data object exists: the
// configuration layer reports the controller as missing. Deleted when that
// layer is joined in. (createPdDataQmx is defined beside PdDataQmx.)
#include "firmware/FirmwareObjects.h"
#include "model/RaidElement.h"

AdapterData* createAdapterDataQmx(Controller*) {
    return nullptr;
}
