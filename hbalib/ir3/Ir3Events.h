// Event registration of the IR3 library: the registration table gAenRegIR,
// one processor per registration, the driver's event enable mask, and the
// monitor thread that the first registration starts and the last one stops.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <pthread.h>

#include "hbalib/ir3/Ir3Status.h"
#include "transport/abi/HxEventRecords.h"
#include "transport/abi/LibCmdRecord.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t {
    QV_MAX_REGISTRATIONS = 64,
    QV_REG_AEN_INPUT_SIZE = 776,
    QV_REG_AEN_OUTPUT_SIZE = 264,
    QV_INTERNAL_REG_ID = 0xFFFFFFFE,
};

struct QV_REG_AEN_ENTRY {
    uint32_t ctrlId;
    uint32_t classLocale;
    uint32_t fwLogSeqNum;
};

#pragma pack(push, 4)
struct QV_REG_AEN_INPUT {
    uint32_t count;
    QV_REG_AEN_ENTRY entries[QV_MAX_REGISTRATIONS];
    int (*pFunc)(void*);
};
#pragma pack(pop)
static_assert(sizeof(void*) != 4 || sizeof(QV_REG_AEN_INPUT) == QV_REG_AEN_INPUT_SIZE, "registration input");

class CAenProcessor {
public:
    CAenProcessor();
    ~CAenProcessor();
    uint32_t m_newEventFound;
    uint32_t m_callbackInProgress;
    QV_REG_AEN_INPUT m_regAenInput;
    uint32_t m_drvEvtSeqNum[QV_MAX_REGISTRATIONS];
    uint32_t m_libEvtSeqNum[QV_MAX_REGISTRATIONS];
    pthread_mutex_t mutex;
    uint32_t m_mutexFailed; // 1 when the mutex could not be created
    uint32_t m_regId;

    // The delivery thread's work: passes over the entries until a pass
    // finds nothing new, the stop flag is set or a read cannot be made.
    void GetEventsCallback();
};

// Trivially destructible, so the one table is never destroyed: the end at
// program exit, which the finaliser runs after the static destructors, still
// unregisters through it.
class CAenRegistration {
public:
    CAenRegistration();
    uint32_t InitLock();
    uint32_t Register(const QV_REG_AEN_INPUT* input, uint8_t* output);
    uint32_t UnRegister(uint32_t regId);
    uint32_t CleanUp();

    uint32_t m_count;
    CAenProcessor* registrations[QV_MAX_REGISTRATIONS];
    uint32_t m_drvEvtRefreshSeq[QV_MAX_REGISTRATIONS];
    uint32_t m_fwLogRefreshSeq[QV_MAX_REGISTRATIONS];
    uint32_t nextRegId;
    pthread_mutex_t m_mutex;
    bool m_mutexCreated;
    uint32_t m_initAenDOne;
};

extern CAenRegistration gAenRegIR;
extern uint16_t gMaxDriverEvents;

uint32_t RegisterForAEN(QV_LIB_CMD_PARAM* plcp);
uint32_t UnRegisterAEN(uint32_t registrationId);
uint32_t InternalRegisterForAEN(const uint8_t* list);
uint32_t IsEventMaskValid(uint32_t classLocale);
uint32_t EnableIRAEN(const QV_REG_AEN_INPUT* input);
uint32_t RegisterMonitorSignal();
// Stops the monitor thread (and the enclosure monitor when one runs) through
// their stop flags and returns once both have ended.
void CleanupAenHandler();
// The exit's stop: the stop flag set until the next initialisation, both
// monitors joined, then the wait for the deliveries and notifications (false:
// some still run after it).
bool QvStopEventThreads();
// Whether the monitor thread and the enclosure fault monitor run.
bool MonitorRunning();
bool EnclosureMonitorRunning();
// Starts the enclosure fault monitor (after the library's own registration).
uint32_t setupEnclosureFaultMonitor();

// Delivery. The stop flag of the event threads: while it is set no
// notification and no delivery starts and no callback is called; it is set
// while the monitors stop and from the library exit to the next
// initialisation.
extern std::atomic<uint8_t> gQuitAEN;
// A driver-event buffer of gMaxDriverEvents entries (zeroed), and its size.
uint8_t* QvDriverEventBuffer();
uint32_t QvDriverEventBytes();
// A new registration's entry o: its driver-event number after the newest
// event held, and the events already new (the firmware log from the entry's
// own number) added to *newEvents; the status of a failed read.
uint32_t QvStartEntrySequences(CAenProcessor* processor, uint32_t o, uint8_t* buffer, uint32_t* newEvents);
// Starts a detached delivery thread for the processor, whose
// m_callbackInProgress the caller has set; false when none started.
bool QvStartDelivery(CAenProcessor* processor);
void* EventThreadProc(void* processor);
// The stop: sets the flag (exiting: until the next initialisation), and
// waits until no delivery thread and no notification runs in the library
// (the calling delivery thread excepted), at most 12 s: false when some
// still run; QvEndEventStop clears the flag again unless the library exits;
// QvResetEventStop at initialisation.
void QvBeginEventStop(bool exiting);
bool QvWaitForEventWork();
// An exit that finds work still running after its wait (also the calling
// delivery) leaves its clean-up to the last work to leave (false: none runs
// any more, the caller cleans up);
// QvCleanUpPending while that clean-up has not ended.
bool QvDeferCleanUp(void (*cleanUp)());
bool QvCleanUpPending();
void QvEndEventStop();
void QvResetEventStop();

// The library's own events: per controller slot a row of 128 records, the
// records raised since the row was last cleared counted in gQVEventCount.
// Raising one: QvNextLibEvent gives the next free record of the slot's row
// (null once the row is full or the slot out of range), InitLibPdEvent or
// InitLibEnclEvent fills its header (sequence number from
// gMaxQvirEvents[slot], then incremented; time now; the arguments u16 device
// id at 32, then the given bytes); the delivery hands the records to the
// registered callbacks.
enum : uint32_t { QV_MAX_LIB_EVENTS = 128 };
extern HX_EVT_DETAIL gQVEvent[QV_MAX_CONTROLLERS][QV_MAX_LIB_EVENTS];
extern uint32_t gQVEventCount[QV_MAX_CONTROLLERS];
// Held while a record is raised (from QvNextLibEvent to its description),
// while the table is cleared and while a delivery copies a row
// (hbalib/port/HbaLibEvents.h).
extern std::mutex gQVEventLock;
HX_EVT_DETAIL* QvNextLibEvent(uint32_t slot);
void InitLibPdEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass, uint16_t deviceId,
                    uint8_t enclIndex, uint8_t slotNumber);
void InitLibEnclEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                      uint8_t enclIndex, uint16_t enclDeviceId);

} // namespace __VEK_PELLIX_IR3__
