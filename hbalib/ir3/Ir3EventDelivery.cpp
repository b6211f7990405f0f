// Delivery of new events to the registered callbacks: the notification
// RetrieveNewAens counts each registration's new events (driver events,
// firmware log entries, the library's own events) and starts a delivery
// thread for every registration with new events and none running; the
// delivery thread maps the new entries and hands each record to the
// callback, pass after pass until a pass finds nothing new.
//
// Stopping: the stop flag is set under the work lock, so no notification or
// delivery begins after it; the stop then waits until the ones inside have
// left, and no callback is called once the flag is set. An exit that still
// finds work after its wait leaves the freeing to the last work to leave.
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

// Never destroyed: a delivery the exit left running may still leave it
// while the program ends.
HbaEventWork& gWork = *new HbaEventWork;
bool gExiting = false; // under gWork.lock
thread_local bool tDelivering = false;

bool enterWork() {
    std::lock_guard<std::mutex> guard(gWork.lock);
    if (gQuitAEN || gExiting)
        return false;
    ++gWork.active;
    return true;
}

void leaveWork() {
    gWork.leave();
}

// The driver's event log slots (200 while the driver has not said).
uint16_t driverSlots() {
    return gMaxDriverEvents ? gMaxDriverEvents : static_cast<uint16_t>(200);
}

// The driver events of a controller as a queue.
uint32_t readDriverEventQueue(uint32_t ctrlId, uint8_t* buffer, CCircularQueue** queue) {
    *queue = nullptr;
    uint32_t status = GetDriverEventsWithMutex(ctrlId, buffer, QvDriverEventBytes());
    if (status == 0 && CCircularQueue_Create(queue, QV_QUEUE_DRIVER_EVENTS, buffer, driverSlots()) != 0)
        status = QV_ERR_MEMORY_ALLOC;
    return status;
}

// Calls the registration's callback unless the library is stopping.
void deliver(CAenProcessor* processor, QV_AEN_EVENT_DATA* event) {
    int (*callback)(void*) = processor->m_regAenInput.pFunc;
    if (!callback || gQuitAEN)
        return;
    int result = callback(event);
    Ir3DebugLog("GetEventsCallback: the callback returned %d", result);
}

// The delivery's view of the library (hbalib/port/HbaEventDelivery.h).
struct Ir3Delivery {
    typedef CAenProcessor Processor;
    enum : uint32_t {
        kMaxEntries = QV_MAX_REGISTRATIONS,
        kMaxControllers = QV_MAX_CONTROLLERS,
        kMaxLibEvents = QV_MAX_LIB_EVENTS,
        kThreadCreateFailed = QV_ERR_THREAD_CREATE,
    };
    static constexpr HbaMapEvents mapDriver = &MapDriverEventsWithMutex;
    static constexpr HbaMapEvents mapFwLog = &MapFirmwareLogWithMutex;
    static const HbaKind& kind() { return gIr3Kind; }
    static CAenRegistration* table() { return &gAenRegIR; }
    static bool tableReady(const CAenRegistration* table) { return table->m_mutexCreated; }
    static QV_REG_AEN_ENTRY& entry(Processor* processor, uint32_t i) {
        return processor->m_regAenInput.entries[i];
    }
    static uint32_t ctrlIndex(uint32_t ctrlId) { return GetCtrlIndex(ctrlId); }
    static bool ctrlKnown(uint32_t ctrlId) { return GetCtrl(ctrlId) != nullptr; }
    static bool quitting() { return gQuitAEN != 0; }
    static uint32_t lock(pthread_mutex_t* mutex) { return QVAcquireMutex(mutex); }
    static uint32_t unlock(pthread_mutex_t* mutex) { return QVReleaseMutex(mutex); }
    static uint8_t* driverBuffer() { return QvDriverEventBuffer(); }
    static uint32_t readDriverQueue(uint32_t ctrlId, uint8_t* buffer, CCircularQueue** queue) {
        return readDriverEventQueue(ctrlId, buffer, queue);
    }
    static uint32_t readFwLogQueue(uint32_t ctrlId, CCircularQueue** queue) {
        uint32_t status = 0;
        *queue = GetFirmwareLogWithMutex(ctrlId, &status);
        return status;
    }
    static int32_t queueCount(CCircularQueue* queue, uint32_t* seq, uint32_t ctrlId) {
        return GetQueueCount(queue, seq, ctrlId);
    }
    static void libEvents(uint32_t slot, HbaLibEventRow* row) {
        HbaCopyLibEventRow(gQVEventLock, gQVEvent[slot], &gQVEventCount[slot], &gMaxQvirEvents[slot], row);
    }
    static void deliver(Processor* processor, QV_AEN_EVENT_DATA* event) {
        __VEK_PELLIX_IR3__::deliver(processor, event);
    }
    static bool startDelivery(Processor* processor) { return QvStartDelivery(processor); }
    static void applyPendingLogClears() { ApplyPendingLogClears(); }
    static void sleep(uint32_t milliseconds) { QVSleep(milliseconds); }
};
typedef HbaEventDelivery<Ir3Delivery> Delivery;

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
    *newEvents += Delivery::positiveCount(queue, &processor->m_drvEvtSeqNum[o], ctrlId);
    CCircularQueue_Destroy(queue);
    queue = GetFirmwareLogWithMutex(ctrlId, &status);
    if (status != 0)
        return status;
    *newEvents += Delivery::positiveCount(queue, &processor->m_regAenInput.entries[o].fwLogSeqNum, ctrlId);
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
    Delivery::passes(this);
}

// The driver's new-event notification, on the monitor thread or the
// management library's callback thread.
void RetrieveNewAens(uint64_t, uint64_t, void*) {
    QvScope scope("RetrieveNewAens");
    if (!enterWork())
        return;
    Delivery::notify();
    leaveWork();
}

void QvBeginEventStop(bool exiting) {
    std::lock_guard<std::mutex> guard(gWork.lock);
    gQuitAEN = 1;
    gExiting = gExiting || exiting;
}

bool QvWaitForEventWork() {
    QvScope scope("QvWaitForEventWork");
    std::unique_lock<std::mutex> guard(gWork.lock);
    if (gWork.waitUntilAtMost(guard, tDelivering ? 1u : 0u))
        return true;
    Ir3DebugLog("QvWaitForEventWork: event threads still running: %u", gWork.active);
    return false;
}

bool QvDeferCleanUp(void (*cleanUp)()) {
    return gWork.defer(cleanUp);
}

bool QvCleanUpPending() {
    return gWork.cleanUpPending();
}

void QvEndEventStop() {
    std::lock_guard<std::mutex> guard(gWork.lock);
    if (!gExiting)
        gQuitAEN = 0;
}

void QvResetEventStop() {
    std::lock_guard<std::mutex> guard(gWork.lock);
    gExiting = false;
    gQuitAEN = 0;
}

} // namespace __VEK_PELLIX_IR3__
