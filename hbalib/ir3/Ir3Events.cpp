/*
 * Keeps the table of event registrations and runs two background threads: one waits on the
 * driver's control device and fetches new events, the other polls the enclosures. InitLock must
 * succeed before the table is used. The first registration starts the event monitor and enables
 * events on the controllers; removing the last one stops both threads, so that the next
 * registration sets things up again. The table's lock is taken before a processor's own lock and
 * must be free while a monitor is joined. A registration whose delivery is running is not deleted:
 * UnRegister refuses it and CleanUp tries again.
 */
#include "hbalib/ir3/Ir3Events.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <type_traits>

#include "hbalib/ir3/Ir3EnclosureMonitor.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaPort.h"
#include "hbalib/port/HbaRequestCache.h"

namespace __VEK_PELLIX_IR3__ {

CAenRegistration gAenRegIR;
// A member with a destructor, such as a std::string, would break this build check; the lock is
// therefore destroyed by hand in CleanUp.
static_assert(std::is_trivially_destructible<CAenRegistration>::value,
              "the table outlives the static destructors");
// The 16-bit word at the start of the event query reply, or 200 when the driver gives 0. One value
// serves all controllers, so the last one queried sets it.
uint16_t gMaxDriverEvents = 0;

namespace {

// Four mask words in the order they are sent. sameMask compares words 0 and 3 only, so a bit added
// to word 1 or 2 needs a check there too.
const uint32_t kEnableMask[4] = {0x30508000u, 0u, 0u, 0x00004000u};
const int kMonitorWakeMs = 100;

// A monitor thread: its handle, its stop flag and the wait it sleeps in, so
// that a stop ends the wait at once and the thread is joined, never
// cancelled (it may hold a lock).
struct MonitorThread {
    pthread_t thread;
    // Atomic because vm_monitor reads it without the lock; stopMonitor still sets it under the
    // lock, so that a thread about to sleep cannot miss the wake-up.
    std::atomic<bool> stop{false};
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t wake = PTHREAD_COND_INITIALIZER;
};

// Set only once the thread exists and nulled by stopMonitor, so a non-null pointer has a thread to
// join.
MonitorThread* gpThreadArgs = nullptr;
MonitorThread* gpThreadEnclosureMonitorArgs = nullptr;

// Waits up to ms for a stop; true when the thread is to stop.
bool waitForStop(MonitorThread* monitor, int ms) {
    pthread_mutex_lock(&monitor->lock);
    if (!monitor->stop) {
        timespec until;
        // The wait takes an absolute time, and a condition variable with default attributes
        // measures it on the realtime clock.
        clock_gettime(CLOCK_REALTIME, &until);
        // In 64 bits: 3000 ms in nanoseconds do not fit a 32-bit long, and a
        // wrapped deadline would end every wait at once.
        int64_t nanoseconds = until.tv_nsec + static_cast<int64_t>(ms) * 1000000;
        // Carries whole seconds: 900000000 ns plus 100 ms is 1000000000 ns, which becomes one
        // second more and 0 ns. A nanosecond field of 1000000000 or above would make the wait fail
        // as invalid.
        until.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
        until.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
        // There is no loop around the wait: an early wake-up only returns false, and the callers'
        // own loops come back here.
        pthread_cond_timedwait(&monitor->wake, &monitor->lock, &until);
    }
    bool stop = monitor->stop;
    pthread_mutex_unlock(&monitor->lock);
    return stop;
}

// On the ioctl path the driver's control device becomes readable when new
// events are queued; on the management path the notification comes through
// the management library's callback and the thread only waits for its stop.
void* vm_monitor(void* argument) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    MonitorThread* monitor = static_cast<MonitorThread*>(argument);
    while (!monitor->stop) {
        if (ghHalvDev == -1) {
            waitForStop(monitor, kMonitorWakeMs);
            continue;
        }
        // A stop does not wake this poll, so its timeout bounds how long stopMonitor waits for an
        // idle thread.
        int ready = hbaPort().poll(ghHalvDev, kMonitorWakeMs);
        // An interrupted poll falls through both branches below and is tried again; another error
        // ends the loop, and the thread is still joined by stopMonitor.
        if (ready < 0 && errno != EINTR)
            break;
        if (monitor->stop)
            break;
        if (ready > 0)
            RetrieveNewAens(0, 0, nullptr);
        else if (ready == 0)
            waitForStop(monitor, 0);
    }
    return nullptr;
}

// The enclosure fault monitor wakes every 3 seconds and polls every
// controller about every 300 seconds (Ir3EnclosureMonitor.cpp); with no
// controller the counter only starts again.
const int kEnclosureWakeMs = 3000;
const uint32_t kEnclosurePollTicks = 100;

void* monitorEnclosureFault(void* argument) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    MonitorThread* monitor = static_cast<MonitorThread*>(argument);
    uint32_t ticks = 0;
    while (!waitForStop(monitor, kEnclosureWakeMs)) {
        // Ticks 1 to 99 only count and the 100th polls, so the first poll comes about 300 seconds
        // after the start, not at once.
        if (++ticks < kEnclosurePollTicks)
            continue;
        ticks = 0;
        if (gQVSystemIR.ctrlCount != 0)
            QvPollEnclosures();
    }
    return nullptr;
}

// Takes the pointer by reference and nulls it, so a repeated stop returns at once. Call it without
// the registration table's lock, which the thread may be waiting for.
void stopMonitor(MonitorThread*& monitor) {
    if (!monitor)
        return;
    pthread_mutex_lock(&monitor->lock);
    monitor->stop = true;
    pthread_cond_broadcast(&monitor->wake);
    pthread_mutex_unlock(&monitor->lock);
    // The thread uses the lock, the condition and the flag until it returns, so the join has to
    // come before they are destroyed.
    if (pthread_join(monitor->thread, nullptr) != 0)
        Ir3DebugLog("CleanupAenHandler: pthread_join failed");
    pthread_mutex_destroy(&monitor->lock);
    pthread_cond_destroy(&monitor->wake);
    delete monitor;
    monitor = nullptr;
}

// The mask words of the reply start at offset 4, so word 3 is at 16. Word 0 must match exactly,
// while word 3 needs only its one bit: 0x00004001 passes as well.
bool sameMask(const uint8_t* query) {
    return HbaGet32(query + 4) == kEnableMask[0] && (HbaGet32(query + 16) & 0x4000u);
}

} // namespace

// Tells that a monitor was started and not yet stopped; it stays true if vm_monitor left its loop
// after a poll error.
bool MonitorRunning() {
    return gpThreadArgs != nullptr;
}

bool EnclosureMonitorRunning() {
    return gpThreadEnclosureMonitorArgs != nullptr;
}

// A second call finds the pointer set and returns 0 without another thread.
uint32_t setupEnclosureFaultMonitor() {
    QvScope scope("setupEnclosureFaultMonitor");
    if (gpThreadEnclosureMonitorArgs)
        return 0;
    MonitorThread* monitor = new (std::nothrow) MonitorThread;
    if (!monitor)
        return QV_ERR_MEMORY_ALLOC;
    if (pthread_create(&monitor->thread, nullptr, monitorEnclosureFault, monitor) != 0) {
        delete monitor;
        return QV_ERR_THREAD_CREATE;
    }
    gpThreadEnclosureMonitorArgs = monitor;
    return 0;
}

// A constructor cannot return a status, so a failed lock is kept in m_mutexFailed; Register checks
// it and drops the processor, and the destructor then leaves the lock alone.
CAenProcessor::CAenProcessor() {
    m_newEventFound = 0;
    m_callbackInProgress = 0;
    std::memset(&m_regAenInput, 0, sizeof(m_regAenInput));
    std::memset(m_drvEvtSeqNum, 0, sizeof(m_drvEvtSeqNum));
    std::memset(m_libEvtSeqNum, 0, sizeof(m_libEvtSeqNum));
    m_regId = 0;
    m_mutexFailed = QVInitMutex(&mutex) != 0 ? 1 : 0;
}

CAenProcessor::~CAenProcessor() {
    if (!m_mutexFailed)
        QVDestroyMutex(&mutex);
}

// Creates no lock, since a static object could not report the failure; InitLock does it.
CAenRegistration::CAenRegistration() : m_count(0), nextRegId(0), m_mutexCreated(false), m_initAenDOne(0) {
    std::memset(registrations, 0, sizeof(registrations));
    std::memset(m_drvEvtRefreshSeq, 0, sizeof(m_drvEvtRefreshSeq));
    std::memset(m_fwLogRefreshSeq, 0, sizeof(m_fwLogRefreshSeq));
}

// The event stop is reset on each call, even when the lock exists, because CleanUp begins a stop
// for the exit. m_mutexCreated prevents initialising a live lock twice.
uint32_t CAenRegistration::InitLock() {
    QvResetEventStop();
    if (m_mutexCreated)
        return 0;
    uint32_t status = QVInitMutex(&m_mutex);
    m_mutexCreated = status == 0;
    return status;
}

// The top byte is a signed class from -2 to 4; the low 16 bits are a locale below 256 or 0xFFFF,
// and bits 16 to 23 are ignored. So 0x00FFFFFF is valid (class 0, locale 0xFFFF) and 0x05000001 is
// not (class 5).
uint32_t IsEventMaskValid(uint32_t classLocale) {
    QvScope scope("IsEventMaskValid");
    int8_t eventClass = static_cast<int8_t>(classLocale >> 24);
    uint16_t locale = static_cast<uint16_t>(classLocale);
    bool classOk = eventClass >= -2 && eventClass <= 4;
    return classOk && (locale == 0xFFFF || locale < 256) ? 1u : 0u;
}

// A controller that fails is reported through HbaFailAdapter and skipped; the result stays 0, so
// one bad adapter does not refuse the registration for the others.
uint32_t EnableIRAEN(const QV_REG_AEN_INPUT* input) {
    QvScope scope("EnableIRAEN");
    uint32_t result = 0;
    for (uint32_t i = 0; i < input->count && i < QV_MAX_REGISTRATIONS; ++i) {
        uint32_t ctrlId = input->entries[i].ctrlId;
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        if (!ctrl || ctrl->failedStatus != 0)
            continue;
        // The reply layout used here: the event count in the first two bytes, then the four mask
        // words from offset 4 to 19.
        uint8_t query[20];
        uint32_t status = GetEventQuery(ctrlId, query);
        if (status != 0) {
            Ir3DebugLog("EnableIRAEN: GetEventQuery failed 0x%x", status);
            // Enabled once, at the library's start: the adapter fails its discovery.
            HbaFailAdapter(ctrl, status, "event query", QvDebugLine);
            continue;
        }
        gMaxDriverEvents = HbaGet16(query);
        if (!sameMask(query)) {
            uint8_t masks[16];
            for (int k = 0; k < 4; ++k)
                HbaPut32(masks + 4 * k, kEnableMask[k]);
            status = EnableEvent(ctrlId, masks);
            if (status != 0) {
                Ir3DebugLog("EnableIRAEN: EnableEvent failed 0x%x", status);
                HbaFailAdapter(ctrl, status, "event enable", QvDebugLine);
                continue;
            }
            // A count of 0 is asked for again once the events are enabled; a failure of this
            // second query is ignored and leads to the default below.
            if (gMaxDriverEvents == 0 && GetEventQuery(ctrlId, query) == 0)
                gMaxDriverEvents = HbaGet16(query);
        }
        if (gMaxDriverEvents == 0)
            gMaxDriverEvents = 200;
        result = 0;
    }
    return result;
}

uint32_t RegisterMonitorSignal() {
    QvScope scope("RegisterMonitorSignal");
    if (gpThreadArgs)
        return 0;
    MonitorThread* monitor = new (std::nothrow) MonitorThread;
    if (!monitor)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = 0, inConsole = 0;
    hbaPort().vmkuserInCOS(&status, &inConsole);
    (void)inConsole;
    // A failed status skips the thread creation, and both failures end in the same error with
    // nothing published.
    if (status != 0 || pthread_create(&monitor->thread, nullptr, vm_monitor, monitor) != 0) {
        delete monitor;
        return QV_ERR_MONITOR_FAILED;
    }
    gpThreadArgs = monitor;
    return 0;
}

// The stop begins before the joins and ends after the remaining event work, so it covers the whole
// teardown. Unlike the stop in QvStopEventThreads it is closed again, as registrations may follow.
void CleanupAenHandler() {
    QvScope scope("CleanupAenHandler");
    QvBeginEventStop(false);
    stopMonitor(gpThreadArgs);
    stopMonitor(gpThreadEnclosureMonitorArgs);
    QvWaitForEventWork();
    QvEndEventStop();
}

// The output holds the number of accepted controllers at offset 0, their ids from offset 4 and the
// registration id at 260. The entries are copied, so the caller may free the input afterwards.
uint32_t CAenRegistration::Register(const QV_REG_AEN_INPUT* input, uint8_t* output) {
    QvScope scope("CAenRegistration::Register");
    if (!output)
        return QV_ERR_INVALID_PARAM;
    // The id word is read as a request as well: QV_INTERNAL_REG_ID claims the reserved id, and any
    // other value gets the smallest free number.
    uint32_t requestedId = HbaGet32(output + 260);
    std::memset(output, 0, 260);
    if (!gQVSystemIR.initialised)
        return QV_ERR_LIB_NOT_READY;
    uint32_t status = QVAcquireMutex(&m_mutex);
    if (status != 0)
        return status;
    // The flag is set only when both steps succeed, so a later call repeats a failed setup; a
    // monitor already running is then kept.
    if (m_initAenDOne == 0) {
        status = RegisterMonitorSignal();
        if (status == 0)
            status = EnableIRAEN(input);
        if (status != 0) {
            QVReleaseMutex(&m_mutex);
            return status;
        }
        m_initAenDOne = 1;
    }
    if (m_count >= QV_MAX_REGISTRATIONS) {
        QVReleaseMutex(&m_mutex);
        return QV_ERR_MAX_REGISTRATIONS;
    }
    CAenProcessor* processor = new (std::nothrow) CAenProcessor;
    if (!processor || processor->m_mutexFailed) {
        delete processor;
        QVReleaseMutex(&m_mutex);
        return QV_ERR_MEMORY_ALLOC;
    }
    uint8_t* buffer = QvDriverEventBuffer();
    if (!buffer) {
        delete processor;
        QVReleaseMutex(&m_mutex);
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t accepted = 0, newEvents = 0;
    for (uint32_t i = 0; i < input->count && i < QV_MAX_REGISTRATIONS; ++i) {
        const QV_REG_AEN_ENTRY& entry = input->entries[i];
        CQvCtrl* ctrl = GetCtrl(entry.ctrlId);
        if (!ctrl || ctrl->failedStatus != 0 || !IsEventMaskValid(entry.classLocale))
            continue;
        // Accepted controllers are packed: if entries 0 and 2 of three are usable, their ids go to
        // offsets 4 and 8 and the count is 2. The entry is stored first because
        // QvStartEntrySequences is given only its index.
        HbaPut32(output + 4 + 4 * accepted, entry.ctrlId);
        processor->m_regAenInput.entries[accepted] = entry;
        status = QvStartEntrySequences(processor, accepted, buffer, &newEvents);
        // The library's own registration is part of its start: the adapter
        // whose events cannot be read fails its discovery, the others go on.
        if (status != 0 && status != QV_ERR_MEMORY_ALLOC && requestedId == QV_INTERNAL_REG_ID) {
            HbaFailAdapter(ctrl, status, "event report", QvDebugLine);
            // accepted does not advance, so the next usable entry takes this slot; the zero
            // matters when none follows.
            HbaPut32(output + 4 + 4 * accepted, 0);
            continue;
        }
        // For other callers, or when memory runs out, one failing controller drops the whole
        // registration and clears the output.
        if (status != 0) {
            delete[] buffer;
            delete processor;
            std::memset(output, 0, 260);
            QVReleaseMutex(&m_mutex);
            return status;
        }
        ++accepted;
    }
    delete[] buffer;
    HbaPut32(output, accepted);
    if (accepted == 0) {
        delete processor;
        QVReleaseMutex(&m_mutex);
        return QV_ERR_INVALID_CTRL;
    }
    processor->m_regAenInput.count = accepted;
    processor->m_regAenInput.pFunc = input->pFunc;
    status = 0;
    if (requestedId == QV_INTERNAL_REG_ID) {
        processor->m_regId = QV_INTERNAL_REG_ID;
    } else {
        // The smallest number no registration uses.
        uint32_t candidate = 0;
        // With ids 0, 1 and 3 in use this settles on 2, so the id of a removed registration can be
        // given out again.
        for (;;) {
            bool used = false;
            for (uint32_t r = 0; r < m_count; ++r)
                used = used || registrations[r]->m_regId == candidate;
            if (!used)
                break;
            if (++candidate == QV_INTERNAL_REG_ID) {
                delete processor;
                QVReleaseMutex(&m_mutex);
                return QV_ERR_MAX_REGISTRATIONS;
            }
        }
        nextRegId = candidate;
        processor->m_regId = candidate;
    }
    // Events found while the sequences were set up are delivered at once. The in-progress mark is
    // set before the delivery starts, because UnRegister relies on it to keep the processor alive.
    if (newEvents != 0) {
        processor->m_newEventFound = 1;
        processor->m_callbackInProgress = 1;
        if (!QvStartDelivery(processor)) {
            processor->m_callbackInProgress = 0;
            HbaPut32(output, 0);
            delete processor;
            QVReleaseMutex(&m_mutex);
            return QV_ERR_MAX_REGISTRATIONS;
        }
    }
    HbaPut32(output + 260, processor->m_regId);
    // From here the table owns the processor, and UnRegister deletes it.
    registrations[m_count++] = processor;
    QVReleaseMutex(&m_mutex);
    return status;
}

// A registration whose delivery is still running gives the same error as an unknown id and stays
// in the table, so the caller has to try again later.
uint32_t CAenRegistration::UnRegister(uint32_t regId) {
    QvScope scope("CAenRegistration::UnRegister");
    uint32_t status = QVAcquireMutex(&m_mutex);
    if (status != 0)
        return status;
    uint32_t found = m_count;
    for (uint32_t r = 0; r < m_count; ++r) {
        if (registrations[r]->m_regId == regId) {
            found = r;
            break;
        }
    }
    bool running = false;
    if (found != m_count) {
        // Read under the processor's lock: a delivery thread that has ended
        // released it and touches the processor no more.
        CAenProcessor* processor = registrations[found];
        QVAcquireMutex(&processor->mutex);
        running = processor->m_callbackInProgress != 0;
        QVReleaseMutex(&processor->mutex);
    }
    if (found == m_count || running) {
        QVReleaseMutex(&m_mutex);
        return QV_ERR_REGISTRATION_NOT_FOUND;
    }
    delete registrations[found];
    // Closes the gap so that the used slots stay 0 to m_count - 1, as the searches and CleanUp
    // expect.
    for (uint32_t r = found; r + 1 < m_count; ++r)
        registrations[r] = registrations[r + 1];
    registrations[--m_count] = nullptr;
    if (m_count == 0) {
        // The monitor may wait for the table inside a notification: stop it
        // with the table free.
        QVReleaseMutex(&m_mutex);
        CleanupAenHandler();
        status = QVAcquireMutex(&m_mutex);
        if (status != 0)
            return status;
        // Makes the next Register start the monitor and enable the events again.
        m_initAenDOne = 0;
    }
    QVReleaseMutex(&m_mutex);
    return 0;
}

// Leaves the event stop open, for the exit; the result is that of the wait for running event work.
bool QvStopEventThreads() {
    QvScope scope("QvStopEventThreads");
    QvBeginEventStop(true);
    stopMonitor(gpThreadArgs);
    stopMonitor(gpThreadEnclosureMonitorArgs);
    return QvWaitForEventWork();
}

uint32_t CAenRegistration::CleanUp() {
    QvScope scope("CAenRegistration::CleanUp");
    // The exit: nothing starts any more and the deliveries running end
    // before the table goes.
    QvStopEventThreads();
    if (m_initAenDOne) {
        uint32_t failures = 0;
        // Slot 0 is always the next to go, since UnRegister moves the others down. Only 12
        // failures in a row end the loop, so a delivery that never finishes cannot block the exit
        // for good.
        while (m_count > 0 && failures < 12) {
            if (UnRegister(registrations[0]->m_regId) == 0) {
                failures = 0;
            } else {
                ++failures;
                QVSleep(1000);
            }
        }
    }
    CleanupAenHandler();
    if (m_mutexCreated) {
        if (QVDestroyMutex(&m_mutex) != 0)
            Ir3DebugLog("CAenRegistration::CleanUp: destroying the lock failed");
        // Cleared even when the destruction failed, so that a later InitLock creates a new lock.
        m_mutexCreated = false;
    }
    return 0;
}

// The size check comes first because Register reads and writes the id word at offset 260 of the
// caller's buffer.
uint32_t RegisterForAEN(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("RegisterForAEN");
    if (plcp->dataSize < QV_REG_AEN_OUTPUT_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QV_REG_AEN_INPUT* input = nullptr;
    // The parameter bytes hold a pointer to the input, not the input itself; copying them avoids
    // relying on their alignment.
    std::memcpy(&input, plcp->cmdParam_1b, sizeof(input));
    if (!input || !input->pFunc)
        return QV_ERR_NULL_POINTER;
    return gAenRegIR.Register(input, static_cast<uint8_t*>(plcp->pData));
}

uint32_t UnRegisterAEN(uint32_t registrationId) {
    QvScope scope("UnRegisterAEN");
    return gAenRegIR.UnRegister(registrationId);
}

// Registers the library itself for the controllers in the list, which has a 16-bit count at offset
// 0 and 32-bit ids from offset 4. It calls Register directly because its callback is null, which
// RegisterForAEN refuses.
uint32_t InternalRegisterForAEN(const uint8_t* list) {
    QvScope scope("InternalRegisterForAEN");
    QV_REG_AEN_INPUT* input = new (std::nothrow) QV_REG_AEN_INPUT;
    if (!input)
        return QV_ERR_MEMORY_ALLOC;
    std::memset(input, 0, sizeof(*input));
    uint32_t count = HbaGet16(list);
    uint32_t kept = 0, failure = 0;
    for (uint32_t i = 0; i < count && i < QV_MAX_REGISTRATIONS; ++i) {
        // A controller that fails does not advance kept, so the next one overwrites its entry and
        // the array has no holes.
        QV_REG_AEN_ENTRY& entry = input->entries[kept];
        entry.ctrlId = HbaGet32(list + 4 + 4 * i);
        entry.classLocale = 0x00FFFFFF;
        HX_EVT_LOG_INFO info;
        uint32_t status = GetEventSequenceInfoFunc(entry.ctrlId, &info);
        if (status != 0) {
            // Part of the library's start: the adapter fails its discovery.
            Ir3DebugLog("InternalRegisterForAEN: sequence information failed: 0x%x", status);
            HbaFailAdapter(GetCtrl(entry.ctrlId), status, "firmware log", QvDebugLine);
            failure = status;
            continue;
        }
        // Starts after the newest entry: with 41 as the newest, the first one wanted is 42, and
        // older log entries are not reported as new.
        entry.fwLogSeqNum = info.newestSeqNum + 1;
        ++kept;
    }
    // An empty list gives 0 with nothing registered and no enclosure monitor; otherwise the last
    // failure is returned.
    if (kept == 0) {
        delete input;
        return failure;
    }
    input->count = kept;
    uint8_t output[QV_REG_AEN_OUTPUT_SIZE];
    std::memset(output, 0, sizeof(output));
    HbaPut32(output + 260, QV_INTERNAL_REG_ID);
    uint32_t status = gAenRegIR.Register(input, output);
    delete input;
    // The registration stands without the enclosure monitor, so a failed start is only logged.
    if (status == 0) {
        uint32_t started = setupEnclosureFaultMonitor();
        if (started != 0)
            Ir3DebugLog("InternalRegisterForAEN: the enclosure monitor did not start (0x%X)", started);
    }
    return status;
}

} // namespace __VEK_PELLIX_IR3__
