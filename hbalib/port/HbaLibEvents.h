// The library's own event records, shared by both HBA libraries: each
// library keeps per controller slot a row of records it raised itself (drive
// and enclosure changes found by its monitors) with a count, and numbers them
// from its own per-slot sequence counter.
//
// The rows are written on the enclosure monitor's thread (its poll clears the
// table and raises records) and read on the delivery threads and in the
// notification: each library's event lock is held while a record is raised,
// while the table is cleared and while a row is copied, so a reader sees each
// record whole or not at all, with the count and counter of the same moment.
#pragma once
#include <cstdint>
#include <mutex>

#include "transport/abi/HxEventRecords.h"

enum : uint32_t { HBA_MAX_LIB_EVENTS = 128 };

// The next free record of a row of HBA_MAX_LIB_EVENTS records whose count is
// *count (zeroed; the count is advanced), or null when the row is full.
HX_EVT_DETAIL* HbaNextLibEvent(HX_EVT_DETAIL* row, uint32_t* count);

// What a delivery reads of one slot: a copy of its row taken under the lock.
struct HbaLibEventRow {
    HX_EVT_DETAIL records[HBA_MAX_LIB_EVENTS];
    uint32_t count;   // records held, at most HBA_MAX_LIB_EVENTS
    uint32_t nextSeq; // the slot's counter: the number of the next record
};
// Copies the row, its count (cut to the row) and the slot's counter under lock.
void HbaCopyLibEventRow(std::mutex& lock, const HX_EVT_DETAIL* row, const uint32_t* count,
                        const uint32_t* seqCounter, HbaLibEventRow* out);

// Record headers: sequence number *seqCounter (then incremented), time now,
// code and class; a drive event (locale drive, argument type 10) carries the
// u16 device id at 32, then enclosure index and slot; an enclosure event
// (locale enclosure, argument type 23) the u16 enclosure device id, then the
// enclosure index.
void HbaFillLibPdEvent(uint32_t* seqCounter, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                       uint16_t deviceId, uint8_t enclIndex, uint8_t slotNumber);
void HbaFillLibEnclEvent(uint32_t* seqCounter, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                         uint8_t enclIndex, uint16_t enclDeviceId);
