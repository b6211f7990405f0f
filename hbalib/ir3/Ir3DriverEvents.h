// The driver's events of an IR3 adapter: the driver's event log read under
// the controller's lock, and its entries mapped to event records (the IR
// operation status among them; PCIe events are not mapped).
#pragma once
#include <cstdint>

#include "hbalib/ir3/Ir3EventLog.h"

namespace __VEK_PELLIX_IR3__ {

// The driver's event log into buffer (size bytes, 200 per entry).
uint32_t GetEventsPage(uint32_t ctrlId, void* buffer, uint32_t size);
uint32_t GetDriverEventsWithMutex(uint32_t ctrlId, void* buffer, uint32_t size);
// The firmware log as a queue (null when empty or unreadable) under the
// controller's lock.
CCircularQueue* GetFirmwareLogWithMutex(uint32_t ctrlId, uint32_t* status);
// The driver events of request->queue from request->seqNum on, filtered, as
// records with their descriptions; request->numEntries in: the room of out,
// out: the records written.
void MapDriverEvents(MapEvt* request, HX_EVT_DETAIL* out);
// The mappings under the controller's lock: the status of the lock (0x800A
// without the controller, numEntries then 0).
uint32_t MapDriverEventsWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out);
uint32_t MapFirmwareLogWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out);

} // namespace __VEK_PELLIX_IR3__
