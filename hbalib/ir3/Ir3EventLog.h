// The IR3 event records: the firmware log entries of integrated-RAID
// firmware and the RAID operation status event mapped to event records, the
// cache-refresh rule of firmware log entries, the rebuilding member of a
// volume, the argument texts of the IR3 argument types, and the event-log
// commands over the adapter's firmware log (log page 0).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaEventDelivery.h"
#include "hbalib/port/HbaEventQueue.h"
#include "hbalib/port/HbaEventTable.h"
#include "transport/abi/HxEventRecords.h"

namespace __VEK_PELLIX_IR3__ {

enum : uint32_t {
    QV_EVT_DETAIL_SIZE = 256,
    QV_EVT_ARGS = 32,
    QV_EVT_DESCRIPTION = 128,
    QV_LOG_ENTRY_SIZE = 48,
    QV_LOG_DATA = 20, // LogData of a firmware log entry
};

// Texts of the argument renderings.
std::string VolumeText(uint32_t volumeWord);
std::string PdStr(uint32_t driveWord);
std::string ProgressText(uint32_t progressWord);
std::string VolumeStateText(uint32_t state);
std::string DriveStateText(uint32_t state);
std::string PropertiesText(const uint8_t* properties32);
std::string LbaText(uint64_t lba);

// The number of arguments an argument type takes (0: no rendering).
uint8_t ArgCountOf(uint8_t argType);

// Renders format with the argument texts of argType; nothing is written
// unless argCount is the count the type takes. Each conversion of the format
// takes the next argument text whole (its flags, width and length are
// dropped) and %% prints %; every other character is copied.
void GenerateDescStr(char* text, uint32_t size, uint8_t argType, const char* format, uint8_t argCount,
                     const uint8_t* record);

// The RAID operation status event (MPI2 event 0x14, its data at data):
// true with the record filled, false when it gives no record.
bool MapIrOperationStatus(uint32_t ctrlId, const uint8_t* data, uint32_t size, uint8_t* record);

// One firmware log entry (48 bytes) of the controller with the cache copy
// taken at the start of the mapping: true with the record filled.
bool MapFirmwareLogEntry(uint32_t ctrlId, const CQvIRPDInfo& copy, const uint8_t* entry, uint8_t* record);

// The member of a volume being rebuilt, or null.
QV_PD_ENTRY* GetPhysDiskNumOfRbldDrive(uint32_t ctrlId, uint16_t volDevHandle);

// A mapping request (hbalib/port/HbaEventDelivery.h).
typedef HbaMapEvt MapEvt;

// The entries of a queue from *seqNum on; events lost since the last look
// rebuild the device cache (and move *seqNum to the oldest entry).
int32_t GetQueueCount(const CCircularQueue* queue, uint32_t* seqNum, uint32_t ctrlId);
// The start of a mapping: the first index and the number of entries from
// request->seqNum on, and the controller; false (numEntries 0) when there is
// nothing to map, name being the mapper's name in the log line.
bool QvStartMapping(MapEvt* request, const char* name, int16_t* idx, int32_t* newCount, CQvCtrl** ctrl);
// A mapped record that counts: the row's class, locale and argument type,
// and its description (at most 127 characters): text when given, else the
// row's format rendered with the record's arguments.
void QvFinishRecord(HX_EVT_DETAIL* record, const QV_EVENT_DESCRIPTION* row, const char* text = nullptr);
// The format with each conversion replaced by the next text; %% prints %.
std::string QvRenderRow(const char* pattern, const std::vector<std::string>& texts);

// Log page 0 into *page (grown when the page is larger); *length the bytes
// held.
uint32_t GetLogPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length);
// Log page 0 sorted into a queue; null with the status when the log cannot
// be read or holds no entry (status 0).
CCircularQueue* QvReadFirmwareLog(uint32_t ctrlId, uint32_t* status);
// The firmware log entries a page read holds (bounded by the bytes read).
inline constexpr auto& QvLogPage0Entries = HbaLogPage0Entries;
// The entries from request->seqNum on, filtered, as records with their
// descriptions; the device cache is copied once for the whole batch.
void MapFirmwareLog(MapEvt* request, HX_EVT_DETAIL* out);
uint32_t GetEventSequenceInfoFunc(uint32_t ctrlId, HX_EVT_LOG_INFO* info);
uint32_t GetEventDetailsFunc(uint32_t ctrlId, uint32_t firstSeq, uint32_t dataSize, uint32_t classLocale,
                             void* pData);
uint32_t ClearLogPage0(uint32_t ctrlId);
// The firmware-log resets of clears made while the registration table was
// busy; the caller holds the table's lock.
void ApplyPendingLogClears();
uint32_t GetEventSequenceInfo(QV_LIB_CMD_PARAM* plcp);
uint32_t GetEventDetails(QV_LIB_CMD_PARAM* plcp);
uint32_t ClearEventLog(QV_LIB_CMD_PARAM* plcp);

} // namespace __VEK_PELLIX_IR3__
