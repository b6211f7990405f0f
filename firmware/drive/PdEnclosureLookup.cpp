// Lookup of a drive's enclosure record in the program-wide enclosure list.
#include "firmware/drive/PdEnclosureLookup.h"

#include "firmware/config/ExtEnclList.h"

bool findEnclosureRecord(Controller* controller, uint16_t enclDeviceId, uint8_t* type, uint8_t* locationKind,
                         uint8_t* position) {
    ExtEnclList* list = ExtEnclList::getInstance(controller);
    if (!list || list->loadEnclosureList(controller) != 0)
        return false;
    for (uint8_t i = 0; i < list->getEnclCount(); ++i) {
        uint16_t deviceId = 0xFFFF;
        ExtEnclRecord* record = nullptr;
        if (list->getEnclDeviceId(i, &deviceId) != 0 || deviceId != enclDeviceId)
            continue;
        if (list->getEnclRecord(i, &record) != 0 || !record)
            return false;
        *type = record->enclType;
        *locationKind = record->attachCode;
        if (position)
            *position = record->position;
        return true;
    }
    return false;
}
