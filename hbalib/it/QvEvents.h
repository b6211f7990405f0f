// The IT library's events: the event description table, the event records
// with their times and description texts, the library's own event table (the
// records it raises itself, per controller slot), the event registration
// table with its delivery threads and the monitor thread, and the event-log
// commands of the adapter's firmware log and the driver's event log.
//
// Raising a library event (enclosure faults, drive changes found by the
// library): QvNextLibEvent gives the next free record of the controller
// slot's row (null once the row's 128 records are used), InitLibEnclEvent or
// InitLibPdEvent fills its header, GenerateDescStr its description; then
// RetrieveNewAens (QvVmware.h) hands the records to the registered callbacks.
#pragma once
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <pthread.h>

#include "hbalib/it/QvStatus.h"
#include "hbalib/port/HbaEventDelivery.h"
#include "hbalib/port/HbaEventQueue.h"
#include "hbalib/port/HbaEventTable.h"
#include "transport/abi/HxEventRecords.h"
#include "transport/abi/LibCmdRecord.h"

struct CQvCtrl;

enum : uint32_t {
    QV_EVENT_TEXT_SIZE = 512, // the text buffer of every description
    QV_EVENT_DESC_MAX = 127,  // characters kept in a record
    QV_MAX_LIB_EVENTS = 128,  // library event records per controller slot
    QV_SECONDS_1970_TO_2000 = 946684800,
    QV_LOG_PAGE0_START = 68,   // header and one entry
    QV_LOG_PAGE0_ENTRIES = 20, // offset of the first entry
    QV_DEFAULT_DRIVER_EVENTS = 200,
};

// Event classes.
enum : int8_t {
    QV_EVT_CLASS_DEBUG = -2,
    QV_EVT_CLASS_PROGRESS = -1,
    QV_EVT_CLASS_INFO = 0,
    QV_EVT_CLASS_WARNING = 1,
    QV_EVT_CLASS_CRITICAL = 2,
    QV_EVT_CLASS_FATAL = 3,
    QV_EVT_CLASS_DEAD = 4,
};

// Locale bits.
enum : uint16_t {
    QV_EVT_LOCALE_LD = 0x01,
    QV_EVT_LOCALE_PD = 0x02,
    QV_EVT_LOCALE_ENCL = 0x04,
    QV_EVT_LOCALE_BBU = 0x08,
    QV_EVT_LOCALE_SAS = 0x10,
    QV_EVT_LOCALE_CTRL = 0x20,
    QV_EVT_LOCALE_CONFIG = 0x40,
    QV_EVT_LOCALE_CLUSTER = 0x80,
};

// Descriptions. GenerateDescStr writes into text (QV_EVENT_TEXT_SIZE bytes)
// the format printed with the arguments of argType; the arguments after
// argCount are 32-bit words (a 64-bit value as two words, low word first; the
// CDB/sense block of argType 1 as a pointer).
void GenerateDescStr(char* text, uint8_t argType, const char* format, uint8_t argCount, ...);
void GetPdStr(uint32_t driveWord, char* out);
void GetPdStateStr(uint16_t state, char* out);
// A row's format printed with the given arguments into text (QV_EVENT_TEXT_SIZE bytes).
void QvPrintRow(char* text, const char* format, ...);
// The format printed without arguments ("%%" gives "%").
void QvPrintPlain(char* text, const char* format);
// Copies at most 127 characters of text into the record's description.
void QvSetDescription(HX_EVT_DETAIL* record, const char* text);

// A drive as the firmware reports it.
struct QV_FW_DEVICE_ADDRESS {
    uint16_t devHandle;
    uint8_t enclIndex;
    uint8_t slot;
};
uint32_t FillDeviceAddress(uint32_t ctrlId, const QV_FW_DEVICE_ADDRESS* address, HX_EVT_DETAIL* record);

// The library's own events: per controller slot a row of 128 records, the
// records raised since the row was last cleared counted in gQVEventCount.
extern HX_EVT_DETAIL gQVEvent[QV_MAX_CONTROLLERS][QV_MAX_LIB_EVENTS];
extern uint32_t gQVEventCount[QV_MAX_CONTROLLERS];
// Held while a record is raised (from QvNextLibEvent to its description),
// while the counts are cleared and while a delivery copies a row
// (hbalib/port/HbaLibEvents.h).
extern std::mutex gQVEventLock;
// The next free record of the slot's row (zeroed; the count is advanced), or
// null when the slot is out of range or the row is full.
HX_EVT_DETAIL* QvNextLibEvent(uint32_t slot);
// Record headers of the library's events: sequence number from
// gMaxQvitEvents[slot] (then incremented), time now, code, class, locale and
// argument type; the arguments u16 device id at 32, then the given bytes.
void InitLibPdEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass, uint16_t deviceId,
                    uint8_t enclIndex, uint8_t slotNumber);
void InitLibEnclEvent(uint32_t slot, HX_EVT_DETAIL* record, uint32_t code, int8_t eventClass,
                      uint8_t enclIndex, uint16_t enclDeviceId);

// A mapping request.
typedef HbaMapEvt MapEvt;

// One registration.
struct CAenProcessor {
    uint32_t m_newEventFound;
    uint32_t m_callbackInProgress;
    QV_REG_AEN_INPUT m_regAenInput;
    uint32_t m_drvEvtSeqNum[QV_MAX_AEN_ENTRIES];
    uint32_t m_libEvtSeqNum[QV_MAX_AEN_ENTRIES];
    pthread_mutex_t mutex;
    uint32_t m_regId;
};

// The registration table.
struct CAenRegistration {
    uint32_t m_count;
    CAenProcessor* registrations[QV_MAX_AEN_REGISTRATIONS];
    uint32_t m_drvEvtRefreshSeq[QV_MAX_CONTROLLERS];
    uint32_t m_fwLogRefreshSeq[QV_MAX_CONTROLLERS];
    uint32_t nextRegId;
    pthread_mutex_t m_mutex;
    uint32_t m_initAenDOne;
    bool mutexCreated;
};
extern CAenRegistration gAenRegIT;
extern uint16_t gMaxDriverEvents;
// Stop flags of the event threads and of the enclosure monitor.
extern std::atomic<uint8_t> gQuitAEN;
extern std::atomic<uint8_t> gQVExitEnclosureMonitor;
extern uint8_t gExitLib;
extern uint64_t MAX_U32_SEQUENCE_SPACE;
extern uint32_t MAX_U16_SEQUENCE_SPACE;

// Registration and delivery.
uint32_t CAenRegistration_Reset(CAenRegistration* table);
uint32_t CAenRegistration_Register(CAenRegistration* table, const QV_REG_AEN_INPUT* input,
                                   QV_REG_AEN_OUTPUT_S* output);
uint32_t CAenRegistration_UnRegister(CAenRegistration* table, uint32_t regId);
void CAenRegistration_CleanUp(CAenRegistration* table);
uint32_t IsEventMaskValid(uint32_t classLocale);
uint32_t EnableIRAEN(const QV_REG_AEN_INPUT* input);
uint32_t InternalRegisterForAEN(void* ctrlList);
// Starts the enclosure fault monitor (the enclosure area; its thread handle
// goes into gpThreadEnclosureMonitorArgs, joinable: the stop joins it).
uint32_t setupEnclosureFaultMonitor();
void* EventThreadProc(void* processor);
void CAenProcessor_GetEventsCallback(CAenProcessor* processor);

// Monitor threads.
struct QV_MONITOR_ARGS {
    int32_t pipe[2];
    int32_t fd;
    int16_t events;
    int16_t revents;
    int32_t pid;
    pthread_t thread;
};
extern QV_MONITOR_ARGS* gpThreadArgs;
extern QV_MONITOR_ARGS* gpThreadEnclosureMonitorArgs;
uint32_t InitAEN();
uint32_t RegisterMonitorSignal();
void* vm_monitor(void* args);
void CleanupAenHandler();
// Library exit: stops the monitor and waits for it, and for the enclosure
// monitor, then at most 12 s for the deliveries and notifications, before
// the clean-up frees what they use; false when some still run. Then
// QvDeferCleanUp leaves the clean-up to the last of them to leave (false:
// none runs any more, the caller cleans up); QvCleanUpPending while that
// clean-up has not ended.
bool QvStopEventThreads();
bool QvDeferCleanUp(void (*cleanUp)());
bool QvCleanUpPending();

// Event log.
uint32_t GetEventSequenceInfoFunc(uint32_t ctrlId, HX_EVT_LOG_INFO* info);
uint32_t GetEventDetailsFunc(uint32_t ctrlId, uint32_t firstSeq, uint32_t dataSize, uint32_t classLocale,
                             void* pData);
uint32_t ClearLogPage0(uint32_t ctrlId);
// The firmware-log resets of clears made while the registration table was
// busy; the caller holds the table's lock.
void ApplyPendingLogClears();
uint32_t GetLogPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length);
uint32_t GetFirmwareLogWithMutex(uint32_t ctrlId, uint8_t** page, uint32_t* length);
uint32_t GetDriverEventsWithMutex(uint32_t ctrlId, void* buffer, uint32_t size);
void MapFirmwareLog(MapEvt* request, HX_EVT_DETAIL* out);
void MapDriverEvents(MapEvt* request, HX_EVT_DETAIL* out);
uint32_t MapFirmwareLogWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out);
uint32_t MapDriverEventsWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out);
// The number of firmware log entries a page read holds (bounded by the bytes read).
inline constexpr auto& QvLogPage0Entries = HbaLogPage0Entries;
