// The IR3 library's own event table: the records its monitors raise, per
// controller slot, numbered from the slot's library event counter.
#include <cstring>

#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaLibEvents.h"

namespace __VEK_PELLIX_IR3__ {

HX_EVT_DETAIL gQVEvent[QV_MAX_CONTROLLERS][QV_MAX_LIB_EVENTS];
uint32_t gQVEventCount[QV_MAX_CONTROLLERS];
std::mutex gQVEventLock;
static_assert(uint32_t{QV_MAX_LIB_EVENTS} == uint32_t{HBA_MAX_LIB_EVENTS}, "library event row");

HX_EVT_DETAIL* QvNextLibEvent(uint32_t slot) {
    QvScope scope("QvNextLibEvent");
    if (slot >= QV_MAX_CONTROLLERS)
        return nullptr;
    return HbaNextLibEvent(gQVEvent[slot], &gQVEventCount[slot]);
}

void InitLibPdEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass, uint16_t deviceId,
                    uint8_t enclIndex, uint8_t slotNumber) {
    QvScope scope("InitLibPdEvent");
    if (slot >= QV_MAX_CONTROLLERS || !record)
        return;
    HbaFillLibPdEvent(&gMaxQvirEvents[slot], record, code, eventClass, deviceId, enclIndex, slotNumber);
}

void InitLibEnclEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                      uint8_t enclIndex, uint16_t enclDeviceId) {
    QvScope scope("InitLibEnclEvent");
    if (slot >= QV_MAX_CONTROLLERS || !record)
        return;
    HbaFillLibEnclEvent(&gMaxQvirEvents[slot], record, code, eventClass, enclIndex, enclDeviceId);
}

} // namespace __VEK_PELLIX_IR3__
