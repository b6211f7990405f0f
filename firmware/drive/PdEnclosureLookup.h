// The enclosure record of a drive's enclosure, as far as the connector name of
// the drive reads it: the enclosure type (record byte 11) and location kind
// (record byte 15), and its position (record byte 13), from the controller's enclosure list.
#pragma once
#include <cstdint>

class Controller;

// False when the enclosure list holds no record for the device id.
bool findEnclosureRecord(Controller* controller, uint16_t enclDeviceId, uint8_t* type, uint8_t* locationKind,
                         uint8_t* position = nullptr);
