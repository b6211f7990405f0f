// Lookup of a drive's enclosure record in the program-wide enclosure list.
// The list belongs to the configuration layer; until it is part of the build
// no record is found, so connector names keep their width suffix.
#include "firmware/drive/PdEnclosureLookup.h"

bool findEnclosureRecord(Controller*, uint16_t, uint8_t*, uint8_t*) {
    return false;
}
