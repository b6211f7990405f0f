// Enclosure services of the IT library: the SES diagnostic pages of an
// enclosure processor read and sent by SCSI pass-through, decoded into the
// library's configuration and status blocks; the enclosure list and the
// controller and system health built from them; and the enclosure fault
// monitor, which compares each enclosure's status with the previous poll and
// raises library events for what changed.
#pragma once
#include <cstdint>

#include "hbalib/it/QvDebug.h"
#include "hbalib/port/HbaEnclosure.h"
#include "hbalib/port/HbaSesBlocks.h"
#include "transport/abi/HxEnclRecords.h"
#include "transport/abi/HxLibRecords.h"
#include "transport/abi/LibCmdRecord.h"

struct CQvCtrl;

// What the shared enclosure code needs of this library.
extern const HbaEnclKind& gItEnclKind;

// The extended status block of bufferLength bytes (at least
// QV_ENCL_STATUS_HDR_SIZE), the monitor's poll.
uint32_t GetEnclStatusExFunc(uint32_t ctrlId, uint16_t enclDevId, uint32_t bufferLength, uint8_t* block);

// Copies the enclosure fields of each enclosure processor to the devices of
// its enclosure (the device cache's rebuild calls it).
void UpdateEnclInfo(CQvCtrl* ctrl);

// Enclosure fault monitor (setupEnclosureFaultMonitor starts it, QvEvents.h).
uint32_t initEnclosureStatus(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex);
uint32_t getEnclosureFault(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex);
void* monitorEnclosureFault(void* args);
// One poll of every controller's enclosures (what the thread runs every 300 s).
void QvPollEnclosures();
// Frees the baselines of one controller's enclosures.
void QvFreeEnclosureBaselines(CQvCtrl* ctrl);

enum : uint32_t {
    QV_ENCL_BASELINE_SIZE = 4096,
    QV_ENCL_BASELINE_SLOTS = 32,
    QV_ENCL_POLL_TICKS = 300, // seconds between polls
};
