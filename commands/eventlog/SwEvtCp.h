// The event log of a RAID controller: /cx show eventloginfo, /cx delete events,
// /cx show events [type=...] [filter=...] [file=...] and /cx show pdfailevents
// [lastoneday] [lastseqnum=n] [file=...]. One handler per form, one result row.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/ArrayList.h"
#include "dispatch/JqCliRootCp.h"
#include "firmware/records/HxEvents.h"
#include "output/Json.h"
#include "output/UserFile.h"

class Adapter;
class CmdObject;
class CpController;
class FileHandle;
class KeyValueView;
class RaidManager;
struct HX_EVT_LOG_INFO;

// The event time of a record: "Seconds since last reboot" records have none.
// The calendar text is the asctime form (24 characters and a newline) of the
// controller's 2000-01-01 local-time epoch plus the time stamp, one
// daylight-saving offset earlier when that time falls in daylight saving.
bool eventHasCalendarTime(uint32_t timeStamp);
std::string eventTimeText(uint32_t timeStamp, bool dstCorrection = true);
// The daylight-saving offset of the local time zone in seconds.
uint32_t getDstOffset();

// The class filter of the listings: no filter passes every event; a filter
// passes the classes 0 to 3 it names.
struct EventClassFilter {
    bool present = false;
    bool classes[4] = {false, false, false, false};
    static EventClassFilter fromOptions(KeyValueView& options);
    bool passes(int8_t eventClass) const;
};

// Where the event lines go: the console, or an open file (a failed write ends
// the event with -1).
class EventSink {
public:
    explicit EventSink(FileHandle* file = nullptr) : file(file) {}
    bool toFile() const { return file != nullptr; }
    FileHandle* handle() const { return file; }
    // Prints or writes catalogue message `code` with its arguments; 0 or -1.
    int emit(uint32_t code, ...);

private:
    FileHandle* file;
};

// The events of a list buffer: the list's count clamped to what the buffer
// holds and to the batch asked for.
uint32_t eventListCount(const uint8_t* buffer, size_t length, uint32_t asked);
// Record i of an event list whose count was checked against its buffer.
const HX_EVT_DETAIL* eventRecordAt(const uint8_t* list, uint32_t index);
// The value of the last file= option, empty without one.
std::string eventFilePath(KeyValueView& options);

// What a listing holds: its list buffer (new[]) and its file, released on
// every way out. What the listing appends reaches the file only at commit, so
// a listing that fails adds nothing.
struct EventListingHold {
    uint8_t* buffer = nullptr;
    FileHandle* file = nullptr;
    UserFile output;
    // Opens the file to append to; false, with the writer's text naming the
    // file in *refusal, when it is refused or cannot be opened.
    bool openFile(const std::string& path, std::string* refusal);
    // 0 when what was written is in the file.
    int commit();
    EventListingHold() = default;
    EventListingHold(const EventListingHold&) = delete;
    EventListingHold& operator=(const EventListingHold&) = delete;
    ~EventListingHold();
};

class SwEvtCp : public JqCliRootCp {
public:
    SwEvtCp();
    ~SwEvtCp() override {}

    int process(CommandContext& context) override;

    void addResultRow(uint8_t controllerNumber, int32_t result, const char* method, const char* text,
                      json::Object& row);

    // Information and deletion.
    int handleGetEventLogSuboption(CommandContext& context);
    int handleDeleteSuboption(CommandContext& context);

    // The listings.
    int handleSuboption(uint8_t typeCode, CommandContext& context);
    int handleGetLatestSuboption(CommandContext& context);
    int handleGetCCInconSuboption(CommandContext& context);

    // The drive-failure export.
    int handleGetPDFailEventLogSuboption(CommandContext& context);
    int readLastSeqNumFromFile(FileHandle* file);
    int printEventDetailToCSVFile(const HX_EVT_DETAIL* event, FileHandle* file);
    bool isEventInLast24Hours(const HX_EVT_DETAIL* event);

    // The printer of one event.
    int printEventDetail(const HX_EVT_DETAIL* event);
    int printEventDetailToFile(const HX_EVT_DETAIL* event, FileHandle* file);
    int printPdDetails(const uint8_t* reference, FileHandle* file);
    int printLdDetails(const uint8_t* reference, FileHandle* file);

private:
    struct Report {
        const char* method;
        const char* failureText;
        const char* successValue;
    };
    void report(const Report& how, int32_t result);
    int runShow(CommandContext& context, bool* listAlways);
    int runListing(const std::string& typeWord, uint8_t typeCode, int64_t latest, CommandContext& context);
    int readLastSeqNumOption(KeyValueView& options);
    int printEvent(const HX_EVT_DETAIL* event, EventSink& sink);
    int printArguments(const HX_EVT_DETAIL* event, EventSink& sink);
    int printMediaErrors(const HX_EVT_DETAIL* event, EventSink& sink);
    // The controller's adapter and its event-log information; 0, -1 without
    // an adapter, or the information read's status.
    int openLog(CommandContext& context, Adapter** adapter, HX_EVT_LOG_INFO** info);
    // The same, saying on the console why the controller cannot be reached.
    int openLogSaying(CommandContext& context, RaidManager** manager, Adapter** adapter,
                      HX_EVT_LOG_INFO** info);
    // The events from the start on that the word selects; 0 (also for the
    // firmware's "nothing to count") or the count's status.
    int countEvents(Adapter* adapter, uint32_t start, uint32_t classLocale, uint32_t* count);
    // One event on the console, or into the file when one is open.
    int printEventTo(const HX_EVT_DETAIL* event, FileHandle* file);
    // Every event the count gives from the start on, gathered in batches of at
    // most 128 into one list the caller frees with delete[]; 0 or the status.
    int collectEvents(Adapter* adapter, uint32_t start, uint32_t count, uint32_t classLocale, uint8_t** list,
                      uint32_t* collected);
    std::string sasAddressText() const;
    // The address and header lines a new CSV file starts with, once; 0 or -1.
    int writeCsvHead(EventSink& sink);
    const char* csvHeader() const;

    uint8_t ctrlNumber;
    json::Array successRows;
    json::Array failureRows;
    std::string fileRefusal; // why the file= target was refused, for the reply's description
    bool failed;

    // The drive-failure export's state, reset for every command.
    uint8_t lastOneDay;
    uint32_t lastSeqNum; // 0xFFFFFFFF: none
    bool hasLastWrittenSeqNum;
    uint32_t lastWrittenSeqNum;
    uint8_t csvHeaderPending;
    uint8_t sasLineFound;
    uint64_t adapterSasAddress;
};
