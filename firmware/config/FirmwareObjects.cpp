/*
 * Passes requests for adapter and drive data objects on to two registered functions; as long as no
 * function is registered for a kind, its creator returns null.
 */
#include "firmware/FirmwareObjects.h"

namespace {
AdapterDataCreatorFn gAdapterCreator = nullptr;
PdDataCreatorFn gDriveCreator = nullptr;
} // namespace

void registerFirmwareObjectCreators(AdapterDataCreatorFn adapter, PdDataCreatorFn drive) {
    gAdapterCreator = adapter;
    gDriveCreator = drive;
}

AdapterData* createAdapterDataQmx(Controller* controller) {
    return gAdapterCreator ? gAdapterCreator(controller) : nullptr;
}

PdData* createPdDataQmx(Controller* controller, RaidElementId* id) {
    return gDriveCreator ? gDriveCreator(controller, id) : nullptr;
}
