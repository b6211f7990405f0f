// The delivery of new events to registered callbacks, as both HBA libraries
// make it: the notification counts each registration's new events (driver
// events, firmware log entries, the library's own events) and starts a
// delivery thread where there are new events and none runs; the delivery
// thread maps the new entries and hands each record to the callback, pass
// after pass until a pass finds nothing new.
//
// Written over the library's records through its traits D, which give:
//   types Processor (m_regAenInput, m_drvEvtSeqNum, m_libEvtSeqNum, mutex,
//     m_newEventFound, m_callbackInProgress, m_regId) and Table (m_count,
//     registrations, m_mutex); MapEvt (HbaMapEvt);
//   kMaxEntries, kMaxControllers, kMaxLibEvents, kThreadCreateFailed, kind() (where the lines go), table(),
//   tableReady(table), entry(processor, i), ctrlIndex(ctrlId), ctrlKnown(ctrlId), quitting(), lock(mutex),
//   unlock(mutex), driverBuffer(), readDriverQueue(ctrlId, buffer, &queue), readFwLogQueue(ctrlId, &queue),
//   queueCount(queue, &seq, ctrlId), mapDriver, mapFwLog, libEvents(slot, &row) (a copy of the slot's
//   library events, HbaLibEvents.h), deliver(processor, event), startDelivery(processor),
//   applyPendingLogClears(), sleep(ms).
// The library keeps its own stop flags, work gate and threads.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <pthread.h>

#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaEventQueue.h"
#include "hbalib/port/HbaLibEvents.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"
#include "hbalib/port/HbaScope.h"
#include "transport/abi/HxEventRecords.h"

// A mapping request: the sorted entries, the controller, the class/locale
// filter, the first sequence number wanted and (in) the room of the output
// array, (out) the records written.
struct HbaMapEvt {
    CCircularQueue* queue;
    uint32_t ctrlId;
    uint32_t classLocale;
    uint32_t seqNum;
    uint16_t numEntries;
};
typedef uint32_t (*HbaMapEvents)(uint32_t ctrlId, HbaMapEvt* request, HX_EVT_DETAIL* out);

// The entries of log page 0 (firmware log) that length bytes hold: the
// page's count, cut to the entries read.
enum : uint32_t { HBA_LOG_PAGE0_ENTRIES = 20 }; // offset of the first entry
inline uint16_t HbaLogPage0Entries(const uint8_t* page, uint32_t length) {
    if (!page || length < HBA_LOG_PAGE0_ENTRIES)
        return 0;
    uint32_t fits = (length - HBA_LOG_PAGE0_ENTRIES) / QV_FW_LOG_ENTRY_SIZE;
    uint16_t announced = HbaGet16(page + 16);
    return static_cast<uint16_t>(announced < fits ? announced : fits);
}

// The work of a library's delivery threads and notifications, which a stop
// waits for: each counts itself in under the library's work lock. An exit
// waits at most 12 s; when work still runs then, the exit leaves its
// clean-up (what the work may still use: registrations, locks, controller
// slots, the event table) to the last work to leave, which starts it on a
// thread of its own (a notification may not join itself).
class HbaEventWork {
public:
    std::mutex lock; // the library's work lock
    std::condition_variable done;
    uint32_t active = 0; // under lock

    void leave() {
        void (*cleanUp)() = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (active > 0)
                --active;
            done.notify_all();
            if (active == 0) {
                cleanUp = deferred;
                deferred = nullptr;
            }
        }
        if (cleanUp)
            startCleanUp(cleanUp);
    }
    // With guard holding the lock: waits until at most self works run (the
    // caller's own delivery), at most the port's wait (12 s); false when
    // work still runs.
    bool waitUntilAtMost(std::unique_lock<std::mutex>& guard, uint32_t self) {
        return done.wait_for(guard, std::chrono::milliseconds(hbaPort().eventWorkWaitMs()),
                             [&] { return active <= self; });
    }
    // Leaves cleanUp to the last work to leave; false when none runs any
    // more (the caller cleans up itself).
    bool defer(void (*cleanUp)()) {
        std::lock_guard<std::mutex> guard(lock);
        if (active == 0)
            return false;
        deferred = cleanUp;
        pending = true;
        return true;
    }
    // Whether a clean-up left by an exit has not ended yet.
    bool cleanUpPending() {
        std::lock_guard<std::mutex> guard(lock);
        return pending;
    }

private:
    void (*deferred)() = nullptr;
    void (*running)() = nullptr;
    bool pending = false;

    void startCleanUp(void (*cleanUp)()) {
        running = cleanUp;
        pthread_t thread;
        if (pthread_create(&thread, nullptr, &HbaEventWork::runCleanUp, this) == 0) {
            pthread_detach(thread);
            return;
        }
        runCleanUp(this);
    }
    static void* runCleanUp(void* self) {
        HbaEventWork* work = static_cast<HbaEventWork*>(self);
        work->running();
        std::lock_guard<std::mutex> guard(work->lock);
        work->pending = false;
        work->done.notify_all();
        return nullptr;
    }
};

template <class D> struct HbaEventDelivery {
    typedef typename D::Processor Processor;

    // A registration's sequence numbers of one entry, read and written under
    // its lock (the notifier, the delivery thread and the log clear use them).
    struct Seqs {
        uint32_t driver;
        uint32_t fwLog;
        uint32_t library;
    };
    static Seqs readSeqs(Processor* processor, uint32_t i) {
        D::lock(&processor->mutex);
        Seqs seqs = {processor->m_drvEvtSeqNum[i], D::entry(processor, i).fwLogSeqNum,
                     processor->m_libEvtSeqNum[i]};
        D::unlock(&processor->mutex);
        return seqs;
    }
    static void writeSeqs(Processor* processor, uint32_t i, const Seqs& seqs) {
        D::lock(&processor->mutex);
        processor->m_drvEvtSeqNum[i] = seqs.driver;
        D::entry(processor, i).fwLogSeqNum = seqs.fwLog;
        processor->m_libEvtSeqNum[i] = seqs.library;
        D::unlock(&processor->mutex);
    }

    static uint32_t positiveCount(CCircularQueue* queue, uint32_t* seq, uint32_t ctrlId) {
        if (!queue)
            return 0;
        int32_t count = D::queueCount(queue, seq, ctrlId);
        return count > 0 ? static_cast<uint32_t>(count) : 0u;
    }

    // A copy of the library event row of a controller slot as a queue.
    static uint32_t libEventQueue(const HbaLibEventRow& row, CCircularQueue** queue) {
        uint32_t count = row.count < D::kMaxLibEvents ? row.count : D::kMaxLibEvents;
        return CCircularQueue_Create(queue, QV_QUEUE_LIB_EVENTS, row.records, static_cast<uint16_t>(count));
    }

    // Maps up to records entries of the request's queue with map and hands
    // each record to the callback; false when the records cannot be allocated.
    static bool mapAndDeliver(Processor* processor, QV_AEN_EVENT_DATA* event, uint8_t source,
                              HbaMapEvents map, HbaMapEvt* request, uint32_t records) {
        if (records > 0xFFFF)
            records = 0xFFFF;
        HX_EVT_DETAIL* out = new (std::nothrow) HX_EVT_DETAIL[records];
        if (!out)
            return false;
        request->numEntries = static_cast<uint16_t>(records);
        if (map(request->ctrlId, request, out) != 0)
            HbaLog(D::kind(), "GetEventsCallback: mapping the events of source %d failed", source);
        for (uint32_t n = 0; n < request->numEntries && n < records; ++n) {
            std::memcpy(&event->evtDetail, &out[n], sizeof(HX_EVT_DETAIL));
            event->source = source;
            D::deliver(processor, event);
        }
        delete[] out;
        return true;
    }

    // A failed read of a source, handed to the callback with its status.
    static void deliverFailure(Processor* processor, QV_AEN_EVENT_DATA* event, uint32_t status,
                               uint8_t source) {
        event->status = static_cast<uint16_t>(status);
        event->source = source;
        std::memset(&event->evtDetail, 0, sizeof(event->evtDetail));
        D::deliver(processor, event);
        event->status = 0;
    }

    // Delivers one controller entry's new events of the three sources; false:
    // the thread ends (unknown controller or a failed allocation).
    static bool deliverEntry(Processor* processor, uint32_t i, uint8_t* buffer) {
        const auto entry = D::entry(processor, i);
        uint32_t ctrlId = entry.ctrlId;
        uint32_t s = D::ctrlIndex(ctrlId);
        if (s >= D::kMaxControllers)
            return false;
        Seqs seqs = readSeqs(processor, i);
        QV_AEN_EVENT_DATA event;
        std::memset(&event, 0, sizeof(event));
        event.ctrlId = ctrlId;
        event.regId = processor->m_regId;

        // Driver events.
        CCircularQueue* queue = nullptr;
        uint32_t status = D::readDriverQueue(ctrlId, buffer, &queue);
        if (status != 0) {
            deliverFailure(processor, &event, status, QV_AEN_SOURCE_DRIVER);
        } else {
            uint32_t count = positiveCount(queue, &seqs.driver, ctrlId);
            if (count != 0 && queue->m_count != 0) {
                HbaMapEvt request = {queue, ctrlId, entry.classLocale, seqs.driver, 0};
                if (!mapAndDeliver(processor, &event, QV_AEN_SOURCE_DRIVER, D::mapDriver, &request,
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
        queue = nullptr;
        status = D::readFwLogQueue(ctrlId, &queue);
        if (status != 0) {
            deliverFailure(processor, &event, status, QV_AEN_SOURCE_FW_LOG);
        } else if (queue) {
            uint32_t count = positiveCount(queue, &seqs.fwLog, ctrlId);
            HbaMapEvt request = {queue, ctrlId, entry.classLocale, seqs.fwLog, 0};
            if (count != 0 &&
                !mapAndDeliver(processor, &event, QV_AEN_SOURCE_FW_LOG, D::mapFwLog, &request, count)) {
                CCircularQueue_Destroy(queue);
                writeSeqs(processor, i, seqs);
                return false;
            }
            seqs.fwLog = QvQueueNextSeq(queue);
        }
        CCircularQueue_Destroy(queue);

        // Library events: delivered as they are, from a copy of the row (the
        // enclosure monitor may clear and refill it meanwhile).
        HbaLibEventRow* row = new (std::nothrow) HbaLibEventRow;
        if (!row) {
            writeSeqs(processor, i, seqs);
            return false;
        }
        D::libEvents(s, row);
        queue = nullptr;
        if (libEventQueue(*row, &queue) == 0) {
            uint32_t count = positiveCount(queue, &seqs.library, ctrlId);
            if (count != 0 && processor->m_regAenInput.pFunc) {
                uint32_t held = row->count < D::kMaxLibEvents ? row->count : D::kMaxLibEvents;
                for (uint32_t n = 0; n < held; ++n) {
                    std::memcpy(&event.evtDetail, &row->records[n], sizeof(HX_EVT_DETAIL));
                    event.source = QV_AEN_SOURCE_LIBRARY;
                    D::deliver(processor, &event);
                }
            }
            seqs.library = row->nextSeq;
            CCircularQueue_Destroy(queue);
        }
        delete row;
        writeSeqs(processor, i, seqs);
        return true;
    }

    // The delivery thread's work: passes over the entries until a pass finds
    // nothing new, the stop flag is set or a read cannot be made.
    static void passes(Processor* processor) {
        auto finish = [processor] {
            D::lock(&processor->mutex);
            processor->m_callbackInProgress = 0;
            D::unlock(&processor->mutex);
        };
        uint8_t* buffer = D::driverBuffer();
        if (!buffer) {
            finish();
            return;
        }
        for (;;) {
            D::lock(&processor->mutex);
            processor->m_newEventFound = 0;
            D::unlock(&processor->mutex);
            bool go = true;
            for (uint32_t i = 0; i < processor->m_regAenInput.count && i < D::kMaxEntries && go; ++i)
                go = !D::quitting() && deliverEntry(processor, i, buffer);
            if (!go || D::lock(&processor->mutex) != 0) {
                delete[] buffer;
                finish();
                return;
            }
            if (processor->m_newEventFound == 0 || D::quitting()) {
                processor->m_callbackInProgress = 0;
                D::unlock(&processor->mutex);
                delete[] buffer;
                return;
            }
            D::unlock(&processor->mutex);
        }
    }

    // The driver's new-event notification, inside the library's work gate:
    // counts every registration's new events per controller (each controller
    // read once) and starts the delivery of the registrations with new events.
    // It may come on a thread of the management library, which holds no
    // fresh scope of its own: the logs are read anew here.
    static void notify() {
        HbaFreshScope fresh;
        auto* table = D::table();
        if (!D::tableReady(table) || D::lock(&table->m_mutex) != 0) {
            HbaLog(D::kind(), "RetrieveNewAens: registration lock failed");
            return;
        }
        D::applyPendingLogClears();
        uint8_t* buffer = D::driverBuffer();
        HbaLibEventRow* row = buffer ? new (std::nothrow) HbaLibEventRow : nullptr;
        if (!row) {
            delete[] buffer;
            D::unlock(&table->m_mutex);
            return;
        }
        bool read[D::kMaxControllers] = {};
        uint32_t counts[D::kMaxControllers] = {};
        bool ended = false;
        for (uint32_t r = 0; r < table->m_count && !ended; ++r) {
            Processor* processor = table->registrations[r];
            for (uint32_t i = 0; i < processor->m_regAenInput.count && i < D::kMaxEntries && !ended; ++i) {
                uint32_t ctrlId = D::entry(processor, i).ctrlId;
                uint32_t s = D::ctrlIndex(ctrlId);
                if (s >= D::kMaxControllers || !D::ctrlKnown(ctrlId) || D::quitting()) {
                    ended = true;
                    break;
                }
                if (read[s])
                    continue;
                D::sleep(2000);
                Seqs seqs = readSeqs(processor, i);
                CCircularQueue* queue = nullptr;
                uint32_t status = D::readDriverQueue(ctrlId, buffer, &queue);
                if (status == 0)
                    counts[s] = positiveCount(queue, &seqs.driver, ctrlId);
                CCircularQueue_Destroy(queue);
                if (counts[s] == 0) {
                    queue = nullptr;
                    status = D::readFwLogQueue(ctrlId, &queue);
                    counts[s] += positiveCount(queue, &seqs.fwLog, ctrlId);
                    CCircularQueue_Destroy(queue);
                }
                if (status != 0) {
                    HbaLog(D::kind(), "RetrieveNewAens: reading the events failed: 0x%x", status);
                    ended = true;
                    break;
                }
                queue = nullptr;
                D::libEvents(s, row);
                if (libEventQueue(*row, &queue) == 0) {
                    counts[s] += positiveCount(queue, &seqs.library, ctrlId);
                    CCircularQueue_Destroy(queue);
                }
                read[s] = true;
            }
        }
        for (uint32_t r = 0; r < table->m_count && !ended; ++r) {
            Processor* processor = table->registrations[r];
            if (D::lock(&processor->mutex) != 0)
                break;
            for (uint32_t i = 0; i < processor->m_regAenInput.count && i < D::kMaxEntries; ++i) {
                uint32_t s = D::ctrlIndex(D::entry(processor, i).ctrlId);
                if (s < D::kMaxControllers)
                    processor->m_newEventFound += counts[s];
            }
            if (processor->m_newEventFound != 0 && processor->m_callbackInProgress == 0) {
                processor->m_callbackInProgress = 1;
                if (!D::startDelivery(processor)) {
                    processor->m_callbackInProgress = 0;
                    HbaLog(D::kind(), "RetrieveNewAens: delivery thread not started: 0x%x",
                           static_cast<unsigned>(D::kThreadCreateFailed));
                    D::unlock(&processor->mutex);
                    break;
                }
            }
            D::unlock(&processor->mutex);
        }
        delete row;
        delete[] buffer;
        D::unlock(&table->m_mutex);
    }
};
