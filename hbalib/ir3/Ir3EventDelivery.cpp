// Delivery of new events to the registered callbacks: the notification
// RetrieveNewAens counts each registration's new events (driver events,
// firmware log entries, the library's own events) and starts a delivery
// thread for every registration with new events and none running; the
// delivery thread maps the new entries and hands each record to the
// callback, pass after pass until a pass finds nothing new.
//
// Stopping: the stop flag is set under the work lock, so no notification or
// delivery begins after it; the stop then waits until the ones inside have
// left, and no callback is called once the flag is set.
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>

#include "hbalib/abi/Mpi2Events.h"
#include "hbalib/ir3/Ir3DriverEvents.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaRequestCache.h"

namespace __VEK_PELLIX_IR3__ {

std::atomic<uint8_t> gQuitAEN{0};

namespace {

std::mutex gWorkLock;
std::condition_variable gWorkDone;
uint32_t gActive = 0;
bool gExiting = false;
thread_local bool tDelivering = false;

bool enterWork() {
    std::lock_guard<std::mutex> guard(gWorkLock);
    if (gQuitAEN || gExiting)
        return false;
    ++gActive;
    return true;
}

void leaveWork() {
    std::lock_guard<std::mutex> guard(gWorkLock);
    if (gActive > 0)
        --gActive;
    gWorkDone.notify_all();
}

// The driver's event log slots (200 while the driver has not said).
uint16_t driverSlots() {
    return gMaxDriverEvents ? gMaxDriverEvents : static_cast<uint16_t>(200);
}

uint32_t positiveCount(const CCircularQueue* queue, uint32_t* seq, uint32_t ctrlId) {
    if (!queue)
        return 0;
    int32_t count = GetQueueCount(queue, seq, ctrlId);
    return count > 0 ? static_cast<uint32_t>(count) : 0u;
}

// The driver events of a controller as a queue.
uint32_t readDriverEventQueue(uint32_t ctrlId, uint8_t* buffer, CCircularQueue** queue) {
    *queue = nullptr;
    uint32_t status = GetDriverEventsWithMutex(ctrlId, buffer, QvDriverEventBytes());
    if (status == 0 && CCircularQueue_Create(queue, QV_QUEUE_DRIVER_EVENTS, buffer, driverSlots()) != 0)
        status = QV_ERR_MEMORY_ALLOC;
    return status;
}

// The library event row of a controller slot as a queue.
uint32_t libEventQueue(uint32_t slot, CCircularQueue** queue) {
    uint32_t count = gQVEventCount[slot] < QV_MAX_LIB_EVENTS ? gQVEventCount[slot] : QV_MAX_LIB_EVENTS;
    return CCircularQueue_Create(queue, QV_QUEUE_LIB_EVENTS, gQVEvent[slot], static_cast<uint16_t>(count));
}

// A registration's sequence numbers of one entry, read and written under its
// lock (the notifier, the delivery thread and the log clear use them).
struct EntrySeqs {
    uint32_t driver;
    uint32_t fwLog;
    uint32_t library;
};
EntrySeqs readSeqs(CAenProcessor* processor, uint32_t i) {
    QVAcquireMutex(&processor->mutex);
    EntrySeqs seqs = {processor->m_drvEvtSeqNum[i], processor->m_regAenInput.entries[i].fwLogSeqNum,
                      processor->m_libEvtSeqNum[i]};
    QVReleaseMutex(&processor->mutex);
    return seqs;
}
void writeSeqs(CAenProcessor* processor, uint32_t i, const EntrySeqs& seqs) {
    QVAcquireMutex(&processor->mutex);
    processor->m_drvEvtSeqNum[i] = seqs.driver;
    processor->m_regAenInput.entries[i].fwLogSeqNum = seqs.fwLog;
    processor->m_libEvtSeqNum[i] = seqs.library;
    QVReleaseMutex(&processor->mutex);
}

// Calls the registration's callback unless the library is stopping.
void deliver(CAenProcessor* processor, QV_AEN_EVENT_DATA* event) {
    int (*callback)(void*) = processor->m_regAenInput.pFunc;
    if (!callback || gQuitAEN)
        return;
    int result = callback(event);
    QvDebugLog("GetEventsCallback: the callback returned %d", result);
}

// Maps up to records entries of the request's queue with map and hands each
// record to the callback; false when the records cannot be allocated.
bool mapAndDeliver(CAenProcessor* processor, QV_AEN_EVENT_DATA* event, uint8_t source,
                   uint32_t (*map)(uint32_t, MapEvt*, HX_EVT_DETAIL*), MapEvt* request, uint32_t records) {
    if (records > 0xFFFF)
        records = 0xFFFF;
    HX_EVT_DETAIL* out = new (std::nothrow) HX_EVT_DETAIL[records];
    if (!out)
        return false;
    request->numEntries = static_cast<uint16_t>(records);
    if (map(request->ctrlId, request, out) != 0)
        QvDebugLog("GetEventsCallback: mapping the events of source %d failed", source);
    for (uint32_t n = 0; n < request->numEntries && n < records; ++n) {
        std::memcpy(&event->evtDetail, &out[n], sizeof(HX_EVT_DETAIL));
        event->source = source;
        deliver(processor, event);
    }
    delete[] out;
    return true;
}

// Delivers one controller entry's new events of the three sources; false:
// the thread ends (unknown controller or a failed allocation).
bool deliverEntry(CAenProcessor* processor, uint32_t i, uint8_t* buffer) {
    const QV_REG_AEN_ENTRY entry = processor->m_regAenInput.entries[i];
    uint32_t ctrlId = entry.ctrlId;
    uint32_t s = GetCtrlIndex(ctrlId);
    if (s >= QV_MAX_CONTROLLERS)
        return false;
    EntrySeqs seqs = readSeqs(processor, i);
    QV_AEN_EVENT_DATA event;
    std::memset(&event, 0, sizeof(event));
    event.ctrlId = ctrlId;
    event.regId = processor->m_regId;

    // Driver events.
    CCircularQueue* queue = nullptr;
    uint32_t status = readDriverEventQueue(ctrlId, buffer, &queue);
    if (status != 0) {
        event.status = static_cast<uint16_t>(status);
        event.source = QV_AEN_SOURCE_DRIVER;
        deliver(processor, &event);
        event.status = 0;
    } else {
        uint32_t count = positiveCount(queue, &seqs.driver, ctrlId);
        if (count != 0 && queue->m_count != 0) {
            MapEvt request = {queue, ctrlId, entry.classLocale, seqs.driver, 0};
            if (!mapAndDeliver(processor, &event, QV_AEN_SOURCE_DRIVER, MapDriverEventsWithMutex, &request,
                               QvQueueDriverRecords(queue, seqs.driver, count))) {
                CCircularQueue_Destroy(queue);
                writeSeqs(processor, i, seqs);
                return false;
            }
        }
        if (queue && queue->m_count != 0)
            seqs.driver = QvQueueNextSeq(queue);
    }
    CCircularQueue_Destroy(queue);

    // Firmware log.
    queue = GetFirmwareLogWithMutex(ctrlId, &status);
    if (status != 0) {
        event.status = static_cast<uint16_t>(status);
        event.source = QV_AEN_SOURCE_FW_LOG;
        std::memset(&event.evtDetail, 0, sizeof(event.evtDetail));
        deliver(processor, &event);
        event.status = 0;
    } else if (queue) {
        uint32_t count = positiveCount(queue, &seqs.fwLog, ctrlId);
        MapEvt request = {queue, ctrlId, entry.classLocale, seqs.fwLog, 0};
        if (count != 0 && !mapAndDeliver(processor, &event, QV_AEN_SOURCE_FW_LOG, MapFirmwareLogWithMutex,
                                         &request, count)) {
            CCircularQueue_Destroy(queue);
            writeSeqs(processor, i, seqs);
            return false;
        }
        seqs.fwLog = QvQueueNextSeq(queue);
    }
    CCircularQueue_Destroy(queue);

    // Library events: delivered as they are.
    queue = nullptr;
    if (libEventQueue(s, &queue) == 0) {
        uint32_t count = positiveCount(queue, &seqs.library, ctrlId);
        if (count != 0 && processor->m_regAenInput.pFunc) {
            uint32_t held = gQVEventCount[s] < QV_MAX_LIB_EVENTS ? gQVEventCount[s] : QV_MAX_LIB_EVENTS;
            for (uint32_t n = 0; n < held; ++n) {
                std::memcpy(&event.evtDetail, &gQVEvent[s][n], sizeof(HX_EVT_DETAIL));
                event.source = QV_AEN_SOURCE_LIBRARY;
                deliver(processor, &event);
            }
        }
        seqs.library = gMaxQvirEvents[s];
        CCircularQueue_Destroy(queue);
    }
    writeSeqs(processor, i, seqs);
    return true;
}

} // namespace

uint8_t* QvDriverEventBuffer() {
    return QvAllocZeroed(QvDriverEventBytes());
}

uint32_t QvDriverEventBytes() {
    return static_cast<uint32_t>(driverSlots()) * MPT3_EVENT_ENTRY_SIZE;
}

uint32_t QvStartEntrySequences(CAenProcessor* processor, uint32_t o, uint8_t* buffer, uint32_t* newEvents) {
    QvScope scope("QvStartEntrySequences");
    uint32_t ctrlId = processor->m_regAenInput.entries[o].ctrlId;
    CCircularQueue* queue = nullptr;
    uint32_t status = readDriverEventQueue(ctrlId, buffer, &queue);
    if (status != 0)
        return status;
    processor->m_drvEvtSeqNum[o] = QvQueueNextSeq(queue);
    *newEvents += positiveCount(queue, &processor->m_drvEvtSeqNum[o], ctrlId);
    CCircularQueue_Destroy(queue);
    queue = GetFirmwareLogWithMutex(ctrlId, &status);
    if (status != 0)
        return status;
    *newEvents += positiveCount(queue, &processor->m_regAenInput.entries[o].fwLogSeqNum, ctrlId);
    CCircularQueue_Destroy(queue);
    return 0;
}

bool QvStartDelivery(CAenProcessor* processor) {
    QvScope scope("QvStartDelivery");
    if (!enterWork())
        return false;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, EventThreadProc, processor) != 0) {
        leaveWork();
        return false;
    }
    pthread_detach(thread);
    return true;
}

void* EventThreadProc(void* processor) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    tDelivering = true;
    static_cast<CAenProcessor*>(processor)->GetEventsCallback();
    leaveWork();
    return nullptr;
}

void CAenProcessor::GetEventsCallback() {
    QvScope scope("CAenProcessor::GetEventsCallback");
    auto finish = [this] {
        QVAcquireMutex(&mutex);
        m_callbackInProgress = 0;
        QVReleaseMutex(&mutex);
    };
    uint8_t* buffer = QvDriverEventBuffer();
    if (!buffer) {
        finish();
        return;
    }
    for (;;) {
        QVAcquireMutex(&mutex);
        m_newEventFound = 0;
        QVReleaseMutex(&mutex);
        bool go = true;
        for (uint32_t i = 0; i < m_regAenInput.count && i < QV_MAX_REGISTRATIONS && go; ++i)
            go = !gQuitAEN && deliverEntry(this, i, buffer);
        if (!go || QVAcquireMutex(&mutex) != 0) {
            delete[] buffer;
            finish();
            return;
        }
        if (m_newEventFound == 0 || gQuitAEN) {
            m_callbackInProgress = 0;
            QVReleaseMutex(&mutex);
            delete[] buffer;
            return;
        }
        QVReleaseMutex(&mutex);
    }
}

// The driver's new-event notification, on the monitor thread or the
// management library's callback thread.
void RetrieveNewAens(uint64_t, uint64_t, void*) {
    QvScope scope("RetrieveNewAens");
    if (!enterWork())
        return;
    CAenRegistration* table = &gAenRegIR;
    if (!table->m_mutexCreated || QVAcquireMutex(&table->m_mutex) != 0) {
        QvDebugLog("RetrieveNewAens: registration lock failed");
        leaveWork();
        return;
    }
    ApplyPendingLogClears();
    uint8_t* buffer = QvDriverEventBuffer();
    if (!buffer) {
        QVReleaseMutex(&table->m_mutex);
        leaveWork();
        return;
    }
    bool read[QV_MAX_CONTROLLERS] = {};
    uint32_t counts[QV_MAX_CONTROLLERS] = {};
    bool ended = false;
    for (uint32_t r = 0; r < table->m_count && !ended; ++r) {
        CAenProcessor* processor = table->registrations[r];
        const QV_REG_AEN_INPUT& input = processor->m_regAenInput;
        for (uint32_t i = 0; i < input.count && i < QV_MAX_REGISTRATIONS && !ended; ++i) {
            uint32_t ctrlId = input.entries[i].ctrlId;
            uint32_t s = GetCtrlIndex(ctrlId);
            if (s >= QV_MAX_CONTROLLERS || !GetCtrl(ctrlId) || gQuitAEN) {
                ended = true;
                break;
            }
            if (read[s])
                continue;
            QVSleep(2000);
            EntrySeqs seqs = readSeqs(processor, i);
            CCircularQueue* queue = nullptr;
            uint32_t status = readDriverEventQueue(ctrlId, buffer, &queue);
            if (status == 0)
                counts[s] = positiveCount(queue, &seqs.driver, ctrlId);
            CCircularQueue_Destroy(queue);
            if (counts[s] == 0) {
                queue = GetFirmwareLogWithMutex(ctrlId, &status);
                counts[s] += positiveCount(queue, &seqs.fwLog, ctrlId);
                CCircularQueue_Destroy(queue);
            }
            if (status != 0) {
                QvDebugLog("RetrieveNewAens: reading the events failed: 0x%x", status);
                ended = true;
                break;
            }
            queue = nullptr;
            if (libEventQueue(s, &queue) == 0) {
                counts[s] += positiveCount(queue, &seqs.library, ctrlId);
                CCircularQueue_Destroy(queue);
            }
            read[s] = true;
        }
    }
    for (uint32_t r = 0; r < table->m_count && !ended; ++r) {
        CAenProcessor* processor = table->registrations[r];
        if (QVAcquireMutex(&processor->mutex) != 0)
            break;
        const QV_REG_AEN_INPUT& input = processor->m_regAenInput;
        for (uint32_t i = 0; i < input.count && i < QV_MAX_REGISTRATIONS; ++i) {
            uint32_t s = GetCtrlIndex(input.entries[i].ctrlId);
            if (s < QV_MAX_CONTROLLERS)
                processor->m_newEventFound += counts[s];
        }
        if (processor->m_newEventFound != 0 && processor->m_callbackInProgress == 0) {
            processor->m_callbackInProgress = 1;
            if (!QvStartDelivery(processor)) {
                processor->m_callbackInProgress = 0;
                QvDebugLog("RetrieveNewAens: delivery thread not started: 0x%x",
                           static_cast<unsigned>(QV_ERR_THREAD_CREATE));
                QVReleaseMutex(&processor->mutex);
                break;
            }
        }
        QVReleaseMutex(&processor->mutex);
    }
    delete[] buffer;
    QVReleaseMutex(&table->m_mutex);
    leaveWork();
}

void QvBeginEventStop(bool exiting) {
    std::lock_guard<std::mutex> guard(gWorkLock);
    gQuitAEN = 1;
    gExiting = gExiting || exiting;
}

void QvWaitForEventWork() {
    QvScope scope("QvWaitForEventWork");
    std::unique_lock<std::mutex> guard(gWorkLock);
    uint32_t self = tDelivering ? 1u : 0u;
    if (!gWorkDone.wait_for(guard, std::chrono::seconds(12), [self] { return gActive <= self; }))
        QvDebugLog("QvWaitForEventWork: event threads still running: %u", gActive);
}

void QvEndEventStop() {
    std::lock_guard<std::mutex> guard(gWorkLock);
    if (!gExiting)
        gQuitAEN = 0;
}

void QvResetEventStop() {
    std::lock_guard<std::mutex> guard(gWorkLock);
    gExiting = false;
    gQuitAEN = 0;
}

} // namespace __VEK_PELLIX_IR3__
