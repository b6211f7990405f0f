#include "hbalib/port/HbaEventQueue.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "hbalib/port/HbaBytes.h"
#include "transport/abi/HxEventRecords.h"

namespace {

const uint32_t kMemoryAlloc = 0x8015;

uint32_t keyOf(uint8_t type, const uint8_t* entry) {
    switch (type) {
    case QV_QUEUE_DRIVER_EVENTS:
        return HbaGet32(entry + 4);
    case QV_QUEUE_FW_LOG:
        return HbaGet16(entry + 12);
    default:
        return HbaGet32(entry);
    }
}

int compareKeys(uint32_t a, uint32_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
int sortDriverEvents(const void* a, const void* b) {
    return compareKeys(keyOf(QV_QUEUE_DRIVER_EVENTS, static_cast<const uint8_t*>(a)),
                       keyOf(QV_QUEUE_DRIVER_EVENTS, static_cast<const uint8_t*>(b)));
}
int sortFirmwareLog(const void* a, const void* b) {
    return compareKeys(keyOf(QV_QUEUE_FW_LOG, static_cast<const uint8_t*>(a)),
                       keyOf(QV_QUEUE_FW_LOG, static_cast<const uint8_t*>(b)));
}
int sortPellixEvents(const void* a, const void* b) {
    return compareKeys(keyOf(QV_QUEUE_LIB_EVENTS, static_cast<const uint8_t*>(a)),
                       keyOf(QV_QUEUE_LIB_EVENTS, static_cast<const uint8_t*>(b)));
}
int sortSeqQueue(const void* a, const void* b) {
    return compareKeys(*static_cast<const uint32_t*>(a), *static_cast<const uint32_t*>(b));
}

} // namespace

uint32_t QvQueueEntrySize(uint8_t type) {
    switch (type) {
    case QV_QUEUE_DRIVER_EVENTS:
        return QV_DRIVER_EVENT_SIZE;
    case QV_QUEUE_FW_LOG:
        return QV_FW_LOG_ENTRY_SIZE;
    default:
        return sizeof(HX_EVT_DETAIL);
    }
}

const uint8_t* QvQueueEntry(const CCircularQueue* queue, int32_t index) {
    if (!queue || index < 0 || index >= queue->m_count)
        return nullptr;
    return queue->m_evtDataQueue + static_cast<size_t>(index) * QvQueueEntrySize(queue->m_type);
}

uint32_t CCircularQueue_Create(CCircularQueue** out, uint8_t type, const void* entries, uint16_t maximum) {
    *out = nullptr;
    CCircularQueue* queue = new (std::nothrow) CCircularQueue;
    if (!queue)
        return kMemoryAlloc;
    std::memset(queue, 0, sizeof(*queue));
    queue->m_type = type;
    queue->m_seqSpace = type == QV_QUEUE_FW_LOG ? 65536u : (1ull << 32);
    uint32_t size = QvQueueEntrySize(type);
    const uint8_t* in = static_cast<const uint8_t*>(entries);
    uint16_t count = maximum;
    if (type == QV_QUEUE_DRIVER_EVENTS && in) {
        count = 0;
        while (count < maximum) {
            if (HbaGet32(in + static_cast<size_t>(count) * size) == 0)
                break;
            ++count;
        }
    }
    if (count == 0 || !in) {
        *out = queue;
        return 0;
    }
    queue->m_seqQueue = new (std::nothrow) uint32_t[count];
    queue->m_evtDataQueue = new (std::nothrow) uint8_t[static_cast<size_t>(count) * size];
    if (!queue->m_seqQueue || !queue->m_evtDataQueue) {
        CCircularQueue_Destroy(queue);
        return kMemoryAlloc;
    }
    std::memcpy(queue->m_evtDataQueue, in, static_cast<size_t>(count) * size);
    queue->m_count = count;
    for (uint16_t i = 0; i < count; ++i)
        queue->m_seqQueue[i] = keyOf(type, in + static_cast<size_t>(i) * size);
    int (*comparator)(const void*, const void*) =
        type == QV_QUEUE_DRIVER_EVENTS ? sortDriverEvents
                                       : (type == QV_QUEUE_FW_LOG ? sortFirmwareLog : sortPellixEvents);
    std::qsort(queue->m_evtDataQueue, count, size, comparator);
    std::qsort(queue->m_seqQueue, count, sizeof(uint32_t), sortSeqQueue);
    *out = queue;
    return 0;
}

void CCircularQueue_Destroy(CCircularQueue* queue) {
    if (!queue)
        return;
    delete[] queue->m_seqQueue;
    delete[] queue->m_evtDataQueue;
    delete queue;
}

int16_t GetNewestElementIndex(const CCircularQueue* queue) {
    if (!queue || queue->m_count == 0)
        return -1;
    uint16_t n = queue->m_count;
    const uint32_t* seq = queue->m_seqQueue;
    if (n >= static_cast<uint32_t>(seq[n - 1] - seq[0]))
        return static_cast<int16_t>(n - 1);
    for (uint16_t i = 0; i + 1 < n; ++i) {
        if (static_cast<uint32_t>(seq[i + 1] - seq[i]) > 1)
            return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t GetOldestElementIndex(const CCircularQueue* queue) {
    if (!queue || queue->m_count == 0)
        return -1;
    int16_t newest = GetNewestElementIndex(queue);
    return static_cast<int16_t>((newest + 1) % queue->m_count);
}

// The numbers are sorted, so a search finds every entry, also those of a log
// whose numbers wrapped (an offset from the first number cannot tell these).
int16_t GetElementIndex(const CCircularQueue* queue, uint32_t seq) {
    if (!queue || queue->m_count == 0)
        return -1;
    int32_t low = 0, high = static_cast<int32_t>(queue->m_count) - 1;
    while (low <= high) {
        int32_t middle = (low + high) / 2;
        uint32_t value = queue->m_seqQueue[middle];
        if (value == seq)
            return static_cast<int16_t>(middle);
        if (value < seq)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

int32_t QvQueueNewCount(const CCircularQueue* queue, uint32_t* seqNum, bool* lost) {
    *lost = false;
    int16_t newest = GetNewestElementIndex(queue);
    if (newest < 0)
        return 0;
    const uint32_t* seq = queue->m_seqQueue;
    // The entry before S gone, and S itself too: S is past the newest, or
    // events were lost. (S still held, for example the oldest entry of a log
    // whose numbers wrapped, counts from S.)
    if (GetElementIndex(queue, *seqNum - 1) < 0 && GetElementIndex(queue, *seqNum) < 0) {
        if (*seqNum > seq[newest])
            return 0;
        *lost = true;
        *seqNum = seq[(newest + 1) % queue->m_count];
    }
    int64_t count = static_cast<int64_t>(seq[newest]) - static_cast<int64_t>(*seqNum) + 1;
    if (count < 0 && seq[newest] < *seqNum)
        count += static_cast<int64_t>(queue->m_seqSpace) - static_cast<int64_t>(seq[0]);
    if (count > queue->m_count || count < 0)
        count = 0;
    return static_cast<int32_t>(count);
}

uint32_t QvQueueNextSeq(const CCircularQueue* queue) {
    int16_t newest = queue ? GetNewestElementIndex(queue) : -1;
    return newest < 0 ? 0u : queue->m_seqQueue[newest] + 1;
}

uint32_t QvQueueDriverRecords(const CCircularQueue* queue, uint32_t seq, uint32_t count) {
    const uint32_t kTopologyList = 0x1C; // SAS topology change list
    const uint32_t kListEntries = 16;    // u8 NumEntries of its event data
    if (!queue || queue->m_count == 0)
        return count;
    int16_t at = GetElementIndex(queue, seq);
    if (at < 0)
        at = GetOldestElementIndex(queue);
    uint32_t records = count;
    for (uint32_t n = 0; n < count && at >= 0; ++n) {
        const uint8_t* e = QvQueueEntry(queue, (at + static_cast<int32_t>(n)) % queue->m_count);
        uint32_t code = HbaGet32(e);
        uint8_t listEntries = e[kListEntries];
        if (code == kTopologyList && listEntries > 1)
            records += listEntries - 1u;
    }
    return records;
}

void QvQueueLogInfo(const CCircularQueue* queue, HX_EVT_LOG_INFO* info) {
    int16_t newest = GetNewestElementIndex(queue);
    int16_t oldest = GetOldestElementIndex(queue);
    if (newest >= 0)
        info->newestSeqNum = queue->m_seqQueue[newest];
    if (oldest >= 0)
        info->oldestSeqNum = info->clearSeqNum = queue->m_seqQueue[oldest];
    for (int32_t i = newest; i >= 0; --i) {
        uint64_t stamp = HbaGet64(QvQueueEntry(queue, i));
        if (stamp == 0) {
            info->shutdownSeqNum = info->bootSeqNum = queue->m_seqQueue[i];
            break;
        }
    }
}
