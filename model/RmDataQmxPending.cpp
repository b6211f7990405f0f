// Whether the firmware data layers that the RAID pre-checks need are joined
// in: the configuration layer (createRmDataQmx, firmware/config) and the
// controller data layer (AdapterDataQmx). Answers true once both have landed.
#include "model/RaidFactories.h"

bool isRaidFirmwareDataBuilt() {
    return false;
}
