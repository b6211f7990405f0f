// Event registration and delivery: the registration table gAenRegIT, the
// registration commands and the library's own registration, the driver's
// event enable, the notification entry RetrieveNewAens with its delivery
// threads, and the monitor thread that waits for the driver's signal.
//
// Stopping: the exit (and the clean-up at program end) sets the stop flags,
// wakes and joins the monitor and the enclosure monitor, and waits (at most
// 12 s) until no delivery thread and no notification is left inside the
// library before the clean-up frees the table, the locks and the controller
// slots; work still running then frees them when the last one leaves. No
// callback is called once the stop flag is set.
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <poll.h>

#include "hbalib/abi/Mpi2Events.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaEventDelivery.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"

CAenRegistration gAenRegIT;
uint16_t gMaxDriverEvents = QV_DEFAULT_DRIVER_EVENTS;
QV_MONITOR_ARGS* gpThreadArgs = nullptr;
QV_MONITOR_ARGS* gpThreadEnclosureMonitorArgs = nullptr;

namespace {

const uint32_t kAllLocalesClassInfo = 0x00FFFFFF;
const uint32_t kMonitorSliceMs = 1000;
const int kCleanUpAttempts = 12;

// Work inside the library on threads other than the caller's: delivery
// threads and notifications. The exit waits until none is left.
// Never destroyed: a delivery the exit left running may still leave it
// while the program ends.
HbaEventWork& gWork = *new HbaEventWork;
std::mutex& gActivityLock = gWork.lock;
// Never destroyed either: the end at program exit, which the finaliser runs
// after the static destructors, wakes the monitors through it.
std::condition_variable& gMonitorWake = *new std::condition_variable;
bool gExiting = false;

bool enterActivity() {
    std::lock_guard<std::mutex> guard(gActivityLock);
    if (gQuitAEN || gExiting)
        return false;
    ++gWork.active;
    return true;
}

void leaveActivity() {
    gWork.leave();
}

// Waits (at most 12 s) until no delivery and no notification runs; false
// when some still run.
bool waitForActivity() {
    std::unique_lock<std::mutex> guard(gActivityLock);
    if (gWork.waitUntilAtMost(guard, 0))
        return true;
    QvDebugLog(QV_DBG_ERROR, "event threads still running at exit: %u", gWork.active);
    return false;
}

uint8_t* driverEventBuffer() {
    size_t size = static_cast<size_t>(gMaxDriverEvents) * QV_DRIVER_EVENT_SIZE;
    uint8_t* buffer = new (std::nothrow) uint8_t[size];
    if (buffer)
        std::memset(buffer, 0, size);
    return buffer;
}

uint32_t driverEventBytes() {
    return static_cast<uint32_t>(gMaxDriverEvents) * QV_DRIVER_EVENT_SIZE;
}

// The firmware log of a controller as a queue (null when the log is empty);
// the read's status.
uint32_t readFirmwareLogQueue(uint32_t ctrlId, CCircularQueue** queue) {
    *queue = nullptr;
    uint8_t* page = new (std::nothrow) uint8_t[QV_LOG_PAGE0_START]();
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetFirmwareLogWithMutex(ctrlId, &page, &length);
    uint16_t entries = status == 0 ? QvLogPage0Entries(page, length) : 0;
    if (entries != 0 &&
        CCircularQueue_Create(queue, QV_QUEUE_FW_LOG, page + QV_LOG_PAGE0_ENTRIES, entries) != 0)
        status = QV_ERR_MEMORY_ALLOC;
    delete[] page;
    return status;
}

// The driver events of a controller as a queue.
uint32_t readDriverEventQueue(uint32_t ctrlId, uint8_t* buffer, CCircularQueue** queue) {
    *queue = nullptr;
    std::memset(buffer, 0, driverEventBytes());
    uint32_t status = GetDriverEventsWithMutex(ctrlId, buffer, driverEventBytes());
    if (status == 0 && CCircularQueue_Create(queue, QV_QUEUE_DRIVER_EVENTS, buffer, gMaxDriverEvents) != 0)
        status = QV_ERR_MEMORY_ALLOC;
    return status;
}

void destroyProcessor(CAenProcessor* processor) {
    QVDestroyMutex(&processor->mutex);
    delete processor;
}

// Starts a delivery thread for the processor, whose m_callbackInProgress the
// caller has set; false when no thread could be started.
bool startDelivery(CAenProcessor* processor) {
    if (!enterActivity())
        return false;
    if (QVCreateThread(EventThreadProc, processor) != 0) {
        leaveActivity();
        return false;
    }
    return true;
}

// Calls the registration's callback unless the library is stopping.
void deliver(CAenProcessor* processor, QV_AEN_EVENT_DATA* event) {
    QV_AEN_CALLBACK callback = processor->m_regAenInput.pFunc;
    if (!callback || gQuitAEN)
        return;
    int result = callback(event);
    QvDebugLog(QV_DBG_ENTRY, "event callback returned %d", result);
}

// The delivery's view of the library (hbalib/port/HbaEventDelivery.h).
struct ItDelivery {
    typedef CAenProcessor Processor;
    enum : uint32_t {
        kMaxEntries = QV_MAX_AEN_ENTRIES,
        kMaxControllers = QV_MAX_CONTROLLERS,
        kMaxLibEvents = QV_MAX_LIB_EVENTS,
        kThreadCreateFailed = QV_ERR_THREAD_CREATE,
    };
    static constexpr HbaMapEvents mapDriver = &MapDriverEventsWithMutex;
    static constexpr HbaMapEvents mapFwLog = &MapFirmwareLogWithMutex;
    static const HbaKind& kind() { return gItKind; }
    static CAenRegistration* table() { return &gAenRegIT; }
    static bool tableReady(const CAenRegistration* table) { return table->mutexCreated; }
    static QV_REG_AEN_ENTRY& entry(Processor* processor, uint32_t i) {
        return processor->m_regAenInput.entry[i];
    }
    static uint32_t ctrlIndex(uint32_t ctrlId) { return GetCtrlIndex(&gQVSystemIT, ctrlId); }
    static bool ctrlKnown(uint32_t ctrlId) { return GetCtrl(&gQVSystemIT, ctrlId) != nullptr; }
    static bool quitting() { return gQuitAEN != 0; }
    static uint32_t lock(pthread_mutex_t* mutex) { return QVAcquireMutex(mutex); }
    static uint32_t unlock(pthread_mutex_t* mutex) { return QVReleaseMutex(mutex); }
    static uint8_t* driverBuffer() { return driverEventBuffer(); }
    static uint32_t readDriverQueue(uint32_t ctrlId, uint8_t* buffer, CCircularQueue** queue) {
        return readDriverEventQueue(ctrlId, buffer, queue);
    }
    static uint32_t readFwLogQueue(uint32_t ctrlId, CCircularQueue** queue) {
        return readFirmwareLogQueue(ctrlId, queue);
    }
    static int32_t queueCount(CCircularQueue* queue, uint32_t* seq, uint32_t ctrlId) {
        return GetQueueCount(queue, seq, ctrlId);
    }
    static void libEvents(uint32_t slot, HbaLibEventRow* row) {
        HbaCopyLibEventRow(gQVEventLock, gQVEvent[slot], &gQVEventCount[slot], &gMaxQvitEvents[slot], row);
    }
    static void deliver(Processor* processor, QV_AEN_EVENT_DATA* event) { ::deliver(processor, event); }
    static bool startDelivery(Processor* processor) { return ::startDelivery(processor); }
    static void applyPendingLogClears() { ApplyPendingLogClears(); }
    static void sleep(uint32_t milliseconds) { QVSleep(milliseconds); }
};
typedef HbaEventDelivery<ItDelivery> Delivery;

// The smallest number from 0 up that no registration of the table uses.
uint32_t smallestFreeId(const CAenRegistration* table, uint32_t* id) {
    for (uint32_t candidate = 0; candidate != 0xFFFFFFFFu; ++candidate) {
        bool used = false;
        for (uint32_t r = 0; r < table->m_count && !used; ++r)
            used = table->registrations[r]->m_regId == candidate;
        if (!used) {
            *id = candidate;
            return 0;
        }
    }
    return QV_ERR_MAX_REGISTRATIONS;
}

} // namespace

uint32_t CAenRegistration_Reset(CAenRegistration* table) {
    std::memset(static_cast<void*>(table), 0, sizeof(*table));
    {
        std::lock_guard<std::mutex> guard(gActivityLock);
        gExiting = false;
    }
    uint32_t status = QVInitMutex(&table->m_mutex);
    table->mutexCreated = status == 0;
    return status;
}

uint32_t IsEventMaskValid(uint32_t classLocale) {
    int8_t eventClass = static_cast<int8_t>(classLocale >> 24);
    uint32_t locale = classLocale & 0xFFFFu;
    bool classOk = eventClass >= QV_EVT_CLASS_DEBUG && eventClass <= QV_EVT_CLASS_DEAD;
    bool localeOk = locale == 0xFFFF || locale < 256;
    return classOk && localeOk ? 1u : 0u;
}

uint32_t EnableIRAEN(const QV_REG_AEN_INPUT* input) {
    QvTrace trace("EnableIRAEN", HbaScopeLines::EntryOnly);
    uint32_t result = 0;
    uint32_t count = input->count < QV_MAX_AEN_ENTRIES ? input->count : QV_MAX_AEN_ENTRIES;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t ctrlId = input->entry[i].ctrlId;
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
        if (!ctrl || ctrl->failedStatus != 0)
            continue;
        uint8_t query[MPT3_EVENT_QUERY_SIZE];
        uint32_t status = GetEventQuery(ctrlId, query);
        if (status != 0) {
            QvDebugLog(QV_DBG_ERROR, "EnableIRAEN: event query failed on 0x%x: 0x%x", ctrlId, status);
            // Enabled once, at the library's start: the adapter fails its discovery.
            HbaFailAdapter(ctrl, status, "event query", QvErrorLine);
            continue;
        }
        uint16_t entries;
        std::memcpy(&entries, query, 2);
        gMaxDriverEvents = entries;
        uint32_t words[4];
        std::memcpy(words, query + 4, sizeof(words));
        if (words[0] == MPT3_EVENT_MASK_WORD0 && words[1] == MPT3_EVENT_MASK_WORD1 &&
            (words[3] & MPT3_EVENT_MASK_WORD3)) {
            if (gMaxDriverEvents == 0)
                gMaxDriverEvents = QV_DEFAULT_DRIVER_EVENTS;
            result = 0;
            continue;
        }
        uint32_t mask[4] = {MPT3_EVENT_MASK_WORD0, MPT3_EVENT_MASK_WORD1, 0, MPT3_EVENT_MASK_WORD3};
        status = EnableEvent(ctrlId, mask);
        if (status != 0) {
            QvDebugLog(QV_DBG_ERROR, "EnableIRAEN: event enable failed on 0x%x: 0x%x", ctrlId, status);
            HbaFailAdapter(ctrl, status, "event enable", QvErrorLine);
            continue;
        }
        result = 0;
        if (gMaxDriverEvents == 0) {
            if (GetEventQuery(ctrlId, query) == 0)
                std::memcpy(&entries, query, 2);
            else
                entries = 0;
            gMaxDriverEvents = entries != 0 ? entries : static_cast<uint16_t>(QV_DEFAULT_DRIVER_EVENTS);
        }
    }
    return result;
}

uint32_t CAenRegistration_Register(CAenRegistration* table, const QV_REG_AEN_INPUT* input,
                                   QV_REG_AEN_OUTPUT_S* output) {
    QvTrace trace("CAenRegistration::Register", HbaScopeLines::EntryOnly);
    if (!output)
        return QV_ERR_INVALID_PARAM;
    bool internal = output->regId == QV_INTERNAL_REG_ID;
    output->regCtrlCount = 0;
    std::memset(output->ctrlId, 0, sizeof(output->ctrlId));
    QV_REG_AEN_INPUT request;
    std::memcpy(&request, input, sizeof(request));
    if (!gQVSystemIT.initialised || !table->mutexCreated)
        return QV_ERR_LIB_NOT_READY;
    uint32_t status = QVAcquireMutex(&table->m_mutex);
    if (status != 0)
        return status;
    struct Unlock {
        CAenRegistration* table;
        bool held;
        ~Unlock() {
            if (held)
                QVReleaseMutex(&table->m_mutex);
        }
    } unlock{table, true};

    if (table->m_initAenDOne == 0) {
        status = InitAEN();
        if (status != 0)
            return status;
        status = EnableIRAEN(&request);
        if (status != 0) {
            // The monitor just started stops again (it may wait for the table's lock).
            QVReleaseMutex(&table->m_mutex);
            unlock.held = false;
            CleanupAenHandler();
            return status;
        }
        table->m_initAenDOne = 1;
    }
    if (table->m_count >= QV_MAX_AEN_REGISTRATIONS)
        return QV_ERR_MAX_REGISTRATIONS;
    CAenProcessor* processor = new (std::nothrow) CAenProcessor;
    if (!processor)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(static_cast<void*>(processor), 0, sizeof(*processor));
    status = QVInitMutex(&processor->mutex);
    if (status != 0) {
        delete processor;
        return status;
    }
    uint8_t* buffer = driverEventBuffer();
    if (!buffer) {
        destroyProcessor(processor);
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t newEvents = 0;
    uint32_t entries = request.count < QV_MAX_AEN_ENTRIES ? request.count : QV_MAX_AEN_ENTRIES;
    for (uint32_t i = 0; i < entries; ++i) {
        const QV_REG_AEN_ENTRY& in = request.entry[i];
        CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, in.ctrlId);
        if (!ctrl || ctrl->failedStatus != 0 || !IsEventMaskValid(in.classLocale))
            continue;
        uint32_t o = output->regCtrlCount;
        output->ctrlId[o] = in.ctrlId;
        processor->m_regAenInput.entry[o] = in;
        CCircularQueue* queue = nullptr;
        status = readDriverEventQueue(in.ctrlId, buffer, &queue);
        // The library's own registration is part of its start: the adapter
        // whose events cannot be read fails its discovery, the others go on.
        if (status != 0 && internal) {
            HbaFailAdapter(ctrl, status, "event report", QvErrorLine);
            continue;
        }
        if (status != 0) {
            delete[] buffer;
            destroyProcessor(processor);
            output->regCtrlCount = 0;
            return status;
        }
        processor->m_drvEvtSeqNum[o] = QvQueueNextSeq(queue);
        newEvents += Delivery::positiveCount(queue, &processor->m_drvEvtSeqNum[o], in.ctrlId);
        CCircularQueue_Destroy(queue);
        status = readFirmwareLogQueue(in.ctrlId, &queue);
        if (status != 0 && internal) {
            HbaFailAdapter(ctrl, status, "firmware log", QvErrorLine);
            continue;
        }
        if (status != 0) {
            delete[] buffer;
            destroyProcessor(processor);
            output->regCtrlCount = 0;
            return status;
        }
        newEvents +=
            Delivery::positiveCount(queue, &processor->m_regAenInput.entry[o].fwLogSeqNum, in.ctrlId);
        CCircularQueue_Destroy(queue);
        output->regCtrlCount = o + 1;
    }
    delete[] buffer;
    if (output->regCtrlCount == 0) {
        destroyProcessor(processor);
        return QV_ERR_INVALID_CTRL;
    }
    processor->m_regAenInput.count = output->regCtrlCount;
    processor->m_regAenInput.pFunc = request.pFunc;
    if (internal) {
        processor->m_regId = QV_INTERNAL_REG_ID;
    } else {
        // The smallest id no registration uses, also one freed since the last registration.
        uint32_t status = smallestFreeId(table, &table->nextRegId);
        if (status != 0) {
            destroyProcessor(processor);
            output->regCtrlCount = 0;
            return status;
        }
        processor->m_regId = table->nextRegId;
        output->regId = table->nextRegId;
    }
    if (newEvents != 0) {
        processor->m_newEventFound = 1;
        processor->m_callbackInProgress = 1;
        if (!startDelivery(processor)) {
            // The registration is refused as a whole: a failed thread start.
            processor->m_callbackInProgress = 0;
            output->regCtrlCount = 0;
            destroyProcessor(processor);
            return QV_ERR_THREAD_CREATE;
        }
    }
    table->registrations[table->m_count++] = processor;
    return internal ? 0u : smallestFreeId(table, &table->nextRegId);
}

uint32_t CAenRegistration_UnRegister(CAenRegistration* table, uint32_t regId) {
    QvTrace trace("CAenRegistration::UnRegister", HbaScopeLines::EntryOnly);
    if (!table->mutexCreated)
        return QV_ERR_REGISTRATION_NOT_FOUND;
    uint32_t status = QVAcquireMutex(&table->m_mutex);
    if (status != 0)
        return status;
    uint32_t found = QV_MAX_AEN_REGISTRATIONS;
    for (uint32_t r = 0; r < table->m_count; ++r) {
        if (table->registrations[r]->m_regId == regId) {
            found = r;
            break;
        }
    }
    if (found == QV_MAX_AEN_REGISTRATIONS) {
        QVReleaseMutex(&table->m_mutex);
        return QV_ERR_REGISTRATION_NOT_FOUND;
    }
    CAenProcessor* processor = table->registrations[found];
    // Read under the processor's lock: a delivery thread that just ended has
    // released it and touches the processor no more.
    QVAcquireMutex(&processor->mutex);
    bool running = processor->m_callbackInProgress != 0;
    QVReleaseMutex(&processor->mutex);
    if (running) {
        QVReleaseMutex(&table->m_mutex);
        return QV_ERR_REGISTRATION_NOT_FOUND;
    }
    destroyProcessor(processor);
    for (uint32_t r = found; r + 1 < table->m_count; ++r)
        table->registrations[r] = table->registrations[r + 1];
    table->registrations[--table->m_count] = nullptr;
    if (table->m_count == 0) {
        QVReleaseMutex(&table->m_mutex);
        CleanupAenHandler();
        status = QVAcquireMutex(&table->m_mutex);
        if (status != 0)
            return status;
        table->m_initAenDOne = 0;
    }
    QVReleaseMutex(&table->m_mutex);
    return 0;
}

void CAenRegistration_CleanUp(CAenRegistration* table) {
    QvTrace trace("CAenRegistration::CleanUp", HbaScopeLines::EntryOnly);
    if (!table->mutexCreated)
        return;
    if (table->m_initAenDOne) {
        int failures = 0;
        while (table->m_count > 0 && failures < kCleanUpAttempts) {
            if (CAenRegistration_UnRegister(table, table->registrations[0]->m_regId) == 0) {
                failures = 0;
            } else {
                ++failures;
                QVSleep(1000);
            }
        }
    }
    if (QVDestroyMutex(&table->m_mutex) != 0)
        QvDebugLog(QV_DBG_ERROR, "CAenRegistration::CleanUp: destroying the lock failed");
    table->mutexCreated = false;
}

// Commands.

uint32_t RegisterForAEN(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("RegisterForAEN", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_REG_AEN_OUTPUT_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    QV_REG_AEN_INPUT* input = nullptr;
    std::memcpy(&input, plcp->cmdParam_1b, sizeof(input));
    if (!input || !input->pFunc)
        return QV_ERR_NULL_POINTER;
    return CAenRegistration_Register(&gAenRegIT, input, static_cast<QV_REG_AEN_OUTPUT_S*>(plcp->pData));
}

uint32_t UnRegisterAEN(uint32_t registrationId) {
    QvTrace trace("UnRegisterAEN", HbaScopeLines::EntryOnly);
    return CAenRegistration_UnRegister(&gAenRegIT, registrationId);
}

uint32_t InternalRegisterForAEN(void* ctrlList) {
    QvTrace trace("InternalRegisterForAEN", HbaScopeLines::EntryOnly);
    const uint8_t* list = static_cast<const uint8_t*>(ctrlList);
    uint32_t count;
    std::memcpy(&count, list, 4);
    count &= 0xFFFFu; // the list's count is a u16
    if (count > QV_MAX_AEN_ENTRIES)
        count = QV_MAX_AEN_ENTRIES;
    QV_REG_AEN_INPUT* input = new (std::nothrow) QV_REG_AEN_INPUT;
    if (!input)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(static_cast<void*>(input), 0, sizeof(*input));
    input->count = count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t ctrlId;
        std::memcpy(&ctrlId, list + 4 + 4 * i, 4);
        input->entry[i].ctrlId = ctrlId;
        input->entry[i].classLocale = kAllLocalesClassInfo;
        HX_EVT_LOG_INFO info;
        uint32_t status = GetEventSequenceInfoFunc(ctrlId, &info);
        if (status != 0) {
            QvDebugLog(QV_DBG_ERROR, "InternalRegisterForAEN: sequence information failed: 0x%x", status);
            input->entry[i].fwLogSeqNum = 0;
        } else {
            input->entry[i].fwLogSeqNum = info.newestSeqNum + 1;
        }
    }
    QV_REG_AEN_OUTPUT_S output;
    std::memset(&output, 0, sizeof(output));
    output.regId = QV_INTERNAL_REG_ID;
    uint32_t status = CAenRegistration_Register(&gAenRegIT, input, &output);
    delete input;
    if (status != 0)
        return status;
    if (gQVSystemIT.params.enclPolling != 0) {
        uint32_t monitor = setupEnclosureFaultMonitor();
        if (monitor != 0)
            QvDebugLog(QV_DBG_ERROR, "InternalRegisterForAEN: enclosure monitor failed: 0x%x", monitor);
    }
    return 0;
}

// Notification.

void RetrieveNewAens(uint64_t cookie, uint64_t instance, void* param) {
    (void)cookie;
    (void)instance;
    (void)param;
    QvTrace trace("RetrieveNewAens", HbaScopeLines::EntryOnly);
    if (!enterActivity())
        return;
    Delivery::notify();
    leaveActivity();
}

// Delivery.

void* EventThreadProc(void* processor) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    CAenProcessor_GetEventsCallback(static_cast<CAenProcessor*>(processor));
    leaveActivity();
    return nullptr;
}

void CAenProcessor_GetEventsCallback(CAenProcessor* processor) {
    Delivery::passes(processor);
}

// Monitor.

uint32_t InitAEN() {
    return RegisterMonitorSignal();
}

uint32_t RegisterMonitorSignal() {
    QvTrace trace("RegisterMonitorSignal", HbaScopeLines::EntryOnly);
    QV_MONITOR_ARGS* block = new (std::nothrow) QV_MONITOR_ARGS;
    if (!block)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(static_cast<void*>(block), 0, sizeof(*block));
    // The platform query guards the device path; on the management path the
    // monitor only idles (notifications come through callback 0x18).
    if (!VMWARE_NATIVE_DRV_SUPPORT) {
        uint32_t status = 1, inConsole = 0;
        hbaPort().vmkuserInCOS(&status, &inConsole);
        if (status != 0) {
            delete block;
            return QV_ERR_MONITOR_FAILED;
        }
    }
    block->fd = ghHalvDev;
    block->events = POLLIN;
    gpThreadArgs = block;
    if (pthread_create(&block->thread, nullptr, vm_monitor, block) != 0) {
        gpThreadArgs = nullptr;
        delete block;
        return QV_ERR_MONITOR_FAILED;
    }
    return 0;
}

void* vm_monitor(void* args) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    const QV_MONITOR_ARGS* given = static_cast<const QV_MONITOR_ARGS*>(args);
    if (!given)
        return nullptr;
    int32_t fd = given->fd;
    for (;;) {
        if (gQuitAEN)
            return nullptr;
        if (fd == -1) {
            // The management path: notifications come through callback 0x18;
            // the monitor idles until it is told to stop.
            std::unique_lock<std::mutex> guard(gActivityLock);
            gMonitorWake.wait(guard, [] { return gQuitAEN != 0; });
            return nullptr;
        }
        // The wait is cut into slices so that a stop is seen; a poll that
        // answers 0 without having waited ends the thread.
        uint64_t before = hbaPort().monotonicMs();
        int result = hbaPort().poll(fd, static_cast<int>(kMonitorSliceMs));
        if (result < 0) {
            if (errno == EINTR)
                continue;
            return nullptr;
        }
        if (result == 0) {
            if (hbaPort().monotonicMs() - before >= kMonitorSliceMs / 2)
                continue;
            return nullptr;
        }
        RetrieveNewAens(0, 0, nullptr);
    }
}

namespace {

void stopThread(QV_MONITOR_ARGS** block) {
    if (!*block)
        return;
    {
        std::lock_guard<std::mutex> guard(gActivityLock);
        gMonitorWake.notify_all();
    }
    if (pthread_join((*block)->thread, nullptr) != 0)
        QvDebugLog(QV_DBG_ERROR, "stopping a monitor thread failed");
    delete *block;
    *block = nullptr;
}

} // namespace

void CleanupAenHandler() {
    QvTrace trace("CleanupAenHandler", HbaScopeLines::EntryOnly);
    {
        std::lock_guard<std::mutex> guard(gActivityLock);
        gQuitAEN = 1;
        gQVExitEnclosureMonitor = 1;
    }
    if (!VMWARE_NATIVE_DRV_SUPPORT && (gpThreadArgs || gpThreadEnclosureMonitorArgs)) {
        uint32_t status = 1, inConsole = 0;
        hbaPort().vmkuserInCOS(&status, &inConsole);
        if (status != 0)
            return;
    }
    stopThread(&gpThreadArgs);
    stopThread(&gpThreadEnclosureMonitorArgs);
    std::lock_guard<std::mutex> guard(gActivityLock);
    // During the exit the flags stay set, so that nothing starts again.
    if (!gExiting) {
        gQuitAEN = 0;
        gQVExitEnclosureMonitor = 0;
    }
}

bool QvDeferCleanUp(void (*cleanUp)()) {
    return gWork.defer(cleanUp);
}

bool QvCleanUpPending() {
    return gWork.cleanUpPending();
}

bool QvStopEventThreads() {
    QvTrace trace("QvStopEventThreads", HbaScopeLines::EntryOnly);
    {
        std::lock_guard<std::mutex> guard(gActivityLock);
        gExiting = true;
        gQuitAEN = 1;
        gQVExitEnclosureMonitor = 1;
    }
    stopThread(&gpThreadArgs);
    stopThread(&gpThreadEnclosureMonitorArgs);
    return waitForActivity();
}
