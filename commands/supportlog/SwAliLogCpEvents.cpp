// The event history and the terminal log of the support log: every event of
// the controller's NVRAM log from the oldest to the newest, one line each, and
// the firmware terminal log read in chunks of 1 KB.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "commands/supportlog/SwAliLogCp.h"
#include "dispatch/FirmwareCommand.h"
#include "firmware/records/HxDiagnosticLogs.h"
#include "firmware/records/HxSchedules.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

namespace {

// The event list: u32 count at 0, then 256-byte event records from 8.
const uint32_t kEventListHead = 8;
const uint32_t kEventSize = 256;
const uint32_t kEventsPerRequest = 256;
// Offsets of an event record; the drive-command argument keeps 64 sense bytes
// at 56..119, the rest of the argument area up to the description is no sense.
const size_t kSeqNum = 0, kTimeStamp = 4, kClass = 15, kArgType = 16, kSenseLength = 37, kSense = 56;
const size_t kSenseRoom = 64, kDescription = 128, kDescriptionWidth = 128;
const size_t kMaxEventLine = 800;
// Every locale, every class.
const uint32_t kAllEvents = 0xFE00FFFFu;

void printText(const std::string& text) {
    CtMessage::print(1, text.c_str());
}
void newline() {
    CtMessage::print(2);
}

} // namespace

bool SwAliLogCp::IsLeapYear(int year) {
    DebugScope scope("SwAliLogCp::IsLeapYear");
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

void SwAliLogCp::FormatEventTime(uint32_t timeStamp, char* text) {
    DebugScope scope("SwAliLogCp::FormatEventTime");
    if ((timeStamp >> 24) == 0xFF) {
        uint32_t s = timeStamp & 0xFFFFFF;
        snprintf(text, 100, "%d:%d:%d ", static_cast<int>(s / 86400), static_cast<int>(s % 86400 / 3600),
                 static_cast<int>(s % 3600 / 60));
        return;
    }
    uint32_t days = timeStamp / 86400, seconds = timeStamp % 86400;
    int year = 2000;
    while (days >= (IsLeapYear(year) ? 366u : 365u)) {
        days -= IsLeapYear(year) ? 366 : 365;
        ++year;
    }
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    for (; month < 11; ++month) {
        uint32_t length = kMonthDays[month] + (month == 1 && IsLeapYear(year) ? 1 : 0);
        if (days < length)
            break;
        days -= length;
    }
    snprintf(text, 100, "%02d-%02d-%02d,%02d:%02d:%02d ", year - 2000, month + 1, static_cast<int>(days) + 1,
             static_cast<int>(seconds / 3600), static_cast<int>(seconds % 3600 / 60),
             static_cast<int>(seconds % 60));
}

std::string SwAliLogCp::eventLine(const uint8_t* record, uint32_t sequence) {
    DebugScope scope("SwAliLogCp::eventLine");
    ByteReader in(record, kEventSize);
    char piece[128];
    snprintf(piece, sizeof(piece), "%d: ", static_cast<int>(sequence));
    std::string line = piece;
    char when[100] = {};
    FormatEventTime(in.u32(kTimeStamp), when);
    line += when;
    int8_t eventClass = static_cast<int8_t>(in.u8(kClass));
    static const char* const kClasses[] = {"DEBUG",    "BG Work", "Info", "WARNING",
                                           "CRITICAL", "FATAL",   "DEAD"};
    if (eventClass >= -2 && eventClass <= 4)
        snprintf(piece, sizeof(piece), "%s:", kClasses[eventClass + 2]);
    else
        snprintf(piece, sizeof(piece), "%s %-2X:", "UNDEF-",
                 static_cast<unsigned>(static_cast<int>(eventClass)));
    line += piece;
    std::string description = in.text(kDescription, kDescriptionWidth);
    if (in.u8(kArgType) == 1) {
        size_t at = description.find("Sense:");
        if (at != std::string::npos)
            description = description.substr(0, at + 7);
        line += description;
        size_t senseLength = in.u8(kSenseLength);
        if (senseLength > kSenseRoom)
            senseLength = kSenseRoom;
        for (size_t i = 0; i < senseLength; ++i) {
            snprintf(piece, sizeof(piece), "%.2X ", in.u8(kSense + i));
            line += piece;
        }
        line += "\n";
    } else {
        line += description + "\n";
    }
    if (line.size() > kMaxEventLine)
        line.resize(kMaxEventLine);
    return line;
}

int SwAliLogCp::PrintEventDetails(const CommandContext& context) {
    DebugScope scope("SwAliLogCp::PrintEventDetails");
    CpController* controller = context.wrapper;
    uint8_t index = getCtrlIndex();
    if (!raidManager || raidManager->refresh() != 0) {
        CtMessage::print(0x30022, index);
        return scope.exit(-1);
    }
    Adapter* adapter = nullptr;
    if (context.getAdapter(&adapter) != 0 || !adapter) {
        CtMessage::print(0x30023, index);
        return scope.exit(-1);
    }
    (void)controller;
    HX_EVT_LOG_INFO* info = nullptr;
    int status = static_cast<int>(adapter->getEventLogInfo(&info));
    if (status != 0)
        return scope.exit(status);
    if (!info)
        return scope.exit(-1);
    printText("                            NVRAM Event History");
    printText("\n                           ===================");
    newline();
    newline();
    printText("EVENT SEQUENCE INFORMATION");
    printText("\n--------------------------");
    const struct {
        const char* name;
        uint32_t value;
    } kSequences[] = {{"Sequence # of newest event in the log", info->newestSeqNum},
                      {"Sequence # of oldest event in the log", info->oldestSeqNum},
                      {"Sequence # of last log clear", info->clearSeqNum},
                      {"Sequence # of last clean shutdown", info->shutdownSeqNum},
                      {"Sequence # of this session boot", info->bootSeqNum}};
    for (const auto& sequence : kSequences) {
        char line[96];
        snprintf(line, sizeof(line), "\n%-40s : %ld", sequence.name, static_cast<long>(sequence.value));
        printText(line);
    }
    newline();
    printText("EVENT DETAILS");
    printText("\n------------\n");
    debugLog(4,
             "SwAliLogCp::PrintEventDetails eventLogPtr_->oldestSeqNum=0x%X, eventLogPtr_->newestSeqNum=0x%X",
             info->oldestSeqNum, info->newestSeqNum);
    uint32_t start = info->oldestSeqNum;
    int32_t remaining = static_cast<int32_t>(info->newestSeqNum - info->oldestSeqNum + 1);
    debugLog(4, "SwAliLogCp::PrintEventDetails numEvents=%d", remaining);
    while (remaining >= 1) {
        uint32_t asked = remaining <= static_cast<int32_t>(kEventsPerRequest)
                             ? static_cast<uint32_t>(remaining)
                             : kEventsPerRequest;
        uint32_t size = asked * kEventSize + kEventListHead;
        std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[size]());
        if (!list)
            return scope.exit(-1);
        status = static_cast<int>(adapter->getEventList(start, list.get(), size, kAllEvents));
        if (status != 0)
            return scope.exit(status);
        // No more events than were asked for, and so no more than the buffer holds.
        uint32_t returned = loadLe32(list.get());
        if (returned > asked)
            returned = asked;
        uint32_t first = returned ? loadLe32(list.get() + kEventListHead + kSeqNum) : 0;
        for (uint32_t i = 0; i < returned; ++i)
            printText(eventLine(list.get() + kEventListHead + i * kEventSize, first + i));
        if (returned >= kEventsPerRequest) {
            remaining -= static_cast<int32_t>(returned);
            start += returned;
        } else {
            remaining = 0;
        }
    }
    return scope.exit(0);
}

void SwAliLogCp::printTermLog(CpController* controller, uint8_t ctrlNumber) {
    DebugScope scope("SwAliLogCp::printTermLog");
    printText("                              Online History");
    printText("\n                            ===============");
    for (int i = 0; i < 4; ++i)
        newline();
    CtMessage::print(0x36007, ctrlNumber);
    newline();
    fwcommand::printTermLogText<HX_TTY_LOG_CHUNK, kHxTtyLogChunkSize>(controller);
}
