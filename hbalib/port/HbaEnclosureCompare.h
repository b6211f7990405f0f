// The comparison of an enclosure's extended status with the one of the
// previous poll, as both HBA libraries' enclosure fault monitors make it:
// power supplies and fans inserted, removed, failed, switched or back, and
// temperature sensors outside or back inside their thresholds, and
// communication ports lost or restored. Plain code
// over two blocks of the extended status; the libraries raise the events.
#pragma once
#include <cstdint>

// Event codes of the comparison.
enum : uint32_t {
    HBA_ENCL_PS_INSERTED = 172,
    HBA_ENCL_PS_REMOVED = 173,
    HBA_ENCL_PS_FAILED = 171,
    HBA_ENCL_PS_ON = 205,
    HBA_ENCL_PS_OFF = 204,
    HBA_ENCL_PS_CABLE_IN = 207,
    HBA_ENCL_PS_CABLE_OUT = 206,
    HBA_ENCL_FAN_INSERTED = 169,
    HBA_ENCL_FAN_REMOVED = 170,
    HBA_ENCL_FAN_FAILED = 168,
    HBA_ENCL_FAN_NORMAL = 208,
    HBA_ENCL_FAN_SPEED = 243,
    HBA_ENCL_TEMP_BELOW_WARNING = 177,
    HBA_ENCL_TEMP_BELOW_ERROR = 178,
    HBA_ENCL_TEMP_ABOVE_WARNING = 179,
    HBA_ENCL_TEMP_ABOVE_ERROR = 180,
    HBA_ENCL_TEMP_NORMAL = 233,
    HBA_ENCL_COMM_LOST = 166,
    HBA_ENCL_COMM_RESTORED = 167,
};

// Compares `now` with `before` (both blockSize bytes of the extended status)
// and calls raise(context, code, element index) for each change, in the
// order power supplies, fans, temperature sensors, communication ports.
// Temperature events come from the current state at every call; a
// communication port is compared while both blocks list it.
void HbaCompareEnclosureStatus(const uint8_t* now, const uint8_t* before, uint32_t blockSize,
                               void (*raise)(void* context, uint32_t code, uint32_t element), void* context);
