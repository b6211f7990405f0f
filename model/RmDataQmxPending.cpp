// Stand-in for the firmware layer's creator of its RmData implementation, so that
// the data model links before that layer exists: no data object, so
// RaidManager::getInstance answers null. Delete this file when
// firmware/RmDataQmx.cpp defines createRmDataQmx.
#include "model/RaidFactories.h"

RmData* createRmDataQmx(Controller*) {
    return nullptr;
}

bool isRaidFirmwareDataBuilt() {
    return false;
}
