// The event-log processor: creation, the dispatch of its forms, the result
// rows, and the two small forms (the log information and its deletion).
#include "commands/eventlog/SwEvtCp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ControllerCodes.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxSchedules.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/OutputMode.h"
#include "output/OutputSink.h"

namespace {
const uint32_t kNoSeqNum = 0xFFFFFFFF;
const int kExportFailedExit = 25;

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

SwEvtCp::SwEvtCp()
    : ctrlNumber(0), failed(false), lastOneDay(0), lastSeqNum(kNoSeqNum), hasLastWrittenSeqNum(false),
      lastWrittenSeqNum(0), csvHeaderPending(1), sasLineFound(0), adapterSasAddress(0) {}

int SwEvtCp::process(CommandContext& context) {
    DebugScope scope("SwEvtCp::process");
    successRows.Clear();
    failureRows.Clear();
    failed = false;
    lastOneDay = 0;
    lastSeqNum = kNoSeqNum;
    hasLastWrittenSeqNum = false;
    lastWrittenSeqNum = 0;
    csvHeaderPending = 1;
    sasLineFound = 0;
    adapterSasAddress = 0;
    fileRefusal.clear();
    ctrlNumber = context.command.getControllerId();
    uint16_t verb = context.command.getTokenId();
    debugLog(4, "SwEvtCp::process operation=%d", verb);

    int result = 0;
    bool listAlways = false; // the success list is part of the reply even after a failure
    if (verb == TOKEN_DELETE) {
        listAlways = true;
        result = handleDeleteSuboption(context);
        report({"DeleteEvents", "Delete Events failed", "Events"}, result);
    } else if (verb == TOKEN_SHOW) {
        result = runShow(context, &listAlways);
    }

    *detailedStatus = failureRows;
    if (listAlways || !failed)
        (*responseObject)["Controller Properties"] = successRows;
    handleOuput(failed ? 1 : 0, failed ? fileRefusal : std::string());
    return scope.exit(result);
}

// The show forms: the option walk picks the form; a listing runs once the walk ends.
int SwEvtCp::runShow(CommandContext& context, bool* listAlways) {
    DebugScope scope("SwEvtCp::runShow");
    KeyValueView& options = context.options;
    std::string typeWord = "GETEVENTS";
    uint8_t typeCode = 4;
    int64_t latest = 0;
    for (int i = 0; i < options.size(); ++i) {
        KeyValue* option = options.at(static_cast<uint32_t>(i));
        switch (option->getKeyId()) {
        case TOKEN_EVENTLOG_INFO: {
            *listAlways = true;
            int result = handleGetEventLogSuboption(context);
            report({"EventLogInfo", "GetEventLog failed", "Events"}, result);
            return scope.exit(result);
        }
        case TOKEN_PDFAILEVENTS: {
            lastOneDay = options.count(TOKEN_LASTONEDAY) ? 1 : 0;
            int result = options.count(TOKEN_LASTSEQNUM) ? readLastSeqNumOption(options) : 0;
            if (result == 0)
                result = handleGetPDFailEventLogSuboption(context);
            const char* text = result == -4   ? "SasAddress present in the file is different"
                               : result == -3 ? "Error in the SeqNum input"
                               : result == -2 ? "File read Error"
                                              : "GetEventLog failed";
            report({"PDEventLog", text, "Events"}, result);
            return scope.exit(result == 0 ? 0 : kExportFailedExit);
        }
        case TOKEN_RAID_TYPE:
            typeWord = upper(option->getValue());
            if (typeWord == "SINCEREBOOT")
                typeCode = 1;
            else if (typeWord == "SINCESHUTDOWN")
                typeCode = 2;
            else if (typeWord == "INCLUDEDELETED")
                typeCode = 3;
            else if (typeWord == "GETEVENTS")
                typeCode = 4;
            break;
        case TOKEN_LATEST:
            latest = option->getIntValue();
            break;
        default:
            break;
        }
    }
    return scope.exit(runListing(typeWord, typeCode, latest, context));
}

// The listings print text whatever the line asked for: their events and their
// reply both on standard output, also under J.
int SwEvtCp::runListing(const std::string& typeWord, uint8_t typeCode, int64_t latest,
                        CommandContext& context) {
    DebugScope scope("SwEvtCp::runListing");
    setOutputMode(2);
    restoreConsole();
    int result = 0;
    if (typeWord == "SINCEREBOOT" || typeWord == "SINCESHUTDOWN" || typeWord == "INCLUDEDELETED" ||
        typeWord == "GETEVENTS") {
        (*responseObject)["Events"] = json::String(typeWord);
        result = handleSuboption(typeCode, context);
        report({"handleSuboption", "handleSuboption failed", "Events"}, result);
    } else if (typeWord == "LATEST") {
        (*responseObject)["Latest Event:"] = json::Number64(static_cast<unsigned long long>(latest));
        result = handleGetLatestSuboption(context);
        report({"GetLatest", "Latest failed", "Latest Event"}, result);
    } else if (typeWord == "CCINCON") {
        (*responseObject)["CCINCON:"] = json::String("Event with Included VDs");
        result = handleGetCCInconSuboption(context);
        report({"GetCCIncon", "handleGetCCInconSuboption failed", "CCINCON"}, result);
    }
    return scope.exit(result);
}

// lastseqnum= takes a decimal sequence number below 0xFFFFFFFF (that value
// means none); anything else is a wrong input, -3.
int SwEvtCp::readLastSeqNumOption(KeyValueView& options) {
    DebugScope scope("SwEvtCp::readLastSeqNumOption");
    std::string text = options.get(TOKEN_LASTSEQNUM, 0)->getValue();
    if (text.empty() || text.size() > 10)
        return scope.exit(-3);
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return scope.exit(-3);
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value >= kNoSeqNum)
        return scope.exit(-3);
    lastSeqNum = static_cast<uint32_t>(value);
    return scope.exit(0);
}

void SwEvtCp::report(const Report& how, int32_t result) {
    DebugScope scope("SwEvtCp::report");
    json::Object row;
    if (result == 0) {
        addResultRow(ctrlNumber, 0, how.method, how.successValue, row);
        successRows.Insert(row);
    } else {
        addResultRow(ctrlNumber, result, how.method, how.failureText, row);
        failureRows.Insert(row);
        failed = true;
    }
}

void SwEvtCp::addResultRow(uint8_t controllerNumber, int32_t result, const char* method, const char* text,
                           json::Object& row) {
    DebugScope scope("SwEvtCp::addResultRow");
    row["Ctrl"] = json::Number(controllerNumber);
    row["Status"] = json::String(result == 0 ? "Success" : "Failed");
    row["Method"] = json::String(method);
    if (result == 0) {
        row["Value"] = json::String(text);
    } else {
        row["ErrMsg"] = json::String(text);
        row["ErrCd"] = json::Number(result);
    }
}

int SwEvtCp::openLog(CommandContext& context, Adapter** adapter, HX_EVT_LOG_INFO** info) {
    DebugScope scope("SwEvtCp::openLog");
    if (context.getAdapter(adapter) != 0 || !*adapter)
        return scope.exit(-1);
    if (!info)
        return scope.exit(0);
    *info = nullptr;
    int status = static_cast<int>((*adapter)->getEventLogInfo(info));
    if (status == 0 && !*info)
        status = -1;
    return scope.exit(status);
}

int SwEvtCp::handleGetEventLogSuboption(CommandContext& context) {
    DebugScope scope("SwEvtCp::handleGetEventLogSuboption");
    Adapter* adapter = nullptr;
    HX_EVT_LOG_INFO* info = nullptr;
    int status = openLog(context, &adapter, &info);
    debugLog(4, "SwEvtCp::handleGetEventLogSuboption getEventLogInfo returned with retCode=%d", status);
    if (status != 0)
        return scope.exit(-1);
    const struct {
        const char* name;
        uint32_t value;
    } numbers[] = {
        {"Newest Sequence Number", info->newestSeqNum}, {"Oldest Sequence Number", info->oldestSeqNum},
        {"Clear Sequence Number", info->clearSeqNum},   {"Shutdown Sequence Number", info->shutdownSeqNum},
        {"Reboot Sequence Number", info->bootSeqNum},
    };
    for (const auto& number : numbers) {
        char text[32] = {};
        if (gOemWording)
            snprintf(text, sizeof(text), "%08ld", static_cast<long>(static_cast<int32_t>(number.value)));
        else
            snprintf(text, sizeof(text), "0x%08lx", static_cast<unsigned long>(number.value));
        (*responseObject)[number.name] = json::String(text);
    }
    return scope.exit(0);
}

int SwEvtCp::handleDeleteSuboption(CommandContext& context) {
    DebugScope scope("SwEvtCp::handleDeleteSuboption");
    Adapter* adapter = nullptr;
    if (openLog(context, &adapter, nullptr) != 0)
        return scope.exit(-1);
    int status = static_cast<int>(adapter->clearEventLog());
    debugLog(4, "SwEvtCp::handleDeleteSuboption clearEventLog returned with retCode=%d", status);
    return scope.exit(status);
}
