// The sorted copy of one batch of one event source's entries (the driver's
// event log, the adapter's firmware log, a library's own event records) that
// both HBA libraries map from: the entries in sequence order and their
// sequence numbers, with the index operations over numbers that may wrap.
#pragma once
#include <cstdint>

#include "transport/abi/HxEventRecords.h"

enum : uint8_t { QV_QUEUE_DRIVER_EVENTS = 0, QV_QUEUE_FW_LOG = 1, QV_QUEUE_LIB_EVENTS = 2 };
enum : uint32_t {
    QV_DRIVER_EVENT_SIZE = 200, // one entry of the driver's event log
    QV_FW_LOG_ENTRY_SIZE = 48,  // one entry of log page 0
};

struct CCircularQueue {
    uint64_t m_seqSpace; // 65536 for the firmware log's 16-bit numbers, else 2^32
    uint32_t* m_seqQueue;
    uint8_t* m_evtDataQueue;
    uint16_t m_count;
    uint8_t m_type;
};

// A queue of at most maximum entries (driver events: up to the first entry
// whose event word is 0); 0x8015 when memory runs out.
uint32_t CCircularQueue_Create(CCircularQueue** queue, uint8_t type, const void* entries, uint16_t maximum);
void CCircularQueue_Destroy(CCircularQueue* queue);
int16_t GetNewestElementIndex(const CCircularQueue* queue);
int16_t GetOldestElementIndex(const CCircularQueue* queue);
// The index of the entry numbered seq, -1 when the queue does not hold it.
int16_t GetElementIndex(const CCircularQueue* queue, uint32_t seq);
uint32_t QvQueueEntrySize(uint8_t type);
const uint8_t* QvQueueEntry(const CCircularQueue* queue, int32_t index);
// The number of entries from *seqNum to the newest. When neither the entry
// before *seqNum nor *seqNum itself is held and *seqNum is not past the
// newest, events were lost: *seqNum moves to the oldest entry, *lost is set
// (the caller rebuilds its device cache) and the count runs from there.
int32_t QvQueueNewCount(const CCircularQueue* queue, uint32_t* seqNum, bool* lost);
// The number after the newest entry's (where the next look starts), 0 for
// an empty or missing queue.
uint32_t QvQueueNextSeq(const CCircularQueue* queue);
// The event records count driver events from seq on map to at most: one per
// event, one per entry of a SAS topology change list.
uint32_t QvQueueDriverRecords(const CCircularQueue* queue, uint32_t seq, uint32_t count);
// The sequence numbers of a firmware log: newest, oldest (also the clear
// number), and the newest entry without a time stamp as shutdown and boot.
void QvQueueLogInfo(const CCircularQueue* queue, HX_EVT_LOG_INFO* info);
