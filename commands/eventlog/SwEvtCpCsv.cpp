// /cx show pdfailevents: the drive media-error events of a controller, on the
// console or as rows of a CSV file that later runs continue. The file names
// the controller by its SAS address; each run starts at the last sequence
// number already in the file and skips that row.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/ByteOrder.h"
#include "base/Globals.h"
#include "base/ParseResults.h"
#include "commands/eventlog/SwEvtCp.h"
#include "firmware/records/HxSchedules.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "output/CtMessage.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"

namespace {
// Stands for a start not yet set: while lastSeqNum holds it, the tail scan may fill it in, and a
// listing without a file begins at the oldest event.
const uint32_t kNoSeqNum = 0xFFFFFFFF;
const uint32_t kMsgText = 1;
const int kLineRoom = 500;
const int kHeadLines = 6;    // the address and header lines lie among the first six
const long kTailScan = 1000; // a longer file is scanned for its last row only here
// Larger than kTailScan, so a tail scan starts at byte 25 or later (1025 - 1000) and cannot reach
// back before the file's beginning.
const long kTailScanFrom = 1024;
// The rows written here clear this limit by their regions alone: 16 of them at ten characters or
// more each, as in ",0.00 GB,0", make 160.
const size_t kRowMinLength = 100; // shorter lines are no rows

// Removes white space at both ends, in place.
void trim(char* line) {
    size_t n = strlen(line);
    // The cast matters because isspace is undefined for negative char values, which bytes above
    // 0x7F can be.
    while (n > 0 && isspace(static_cast<unsigned char>(line[n - 1])))
        line[--n] = '\0';
    size_t skip = 0;
    while (line[skip] && isspace(static_cast<unsigned char>(line[skip])))
        ++skip;
    // The ranges overlap, hence memmove; the extra byte carries the terminating null along.
    if (skip)
        memmove(line, line + skip, n - skip + 1);
}

// The header line as the file holds it: without its newline.
std::string headerLine(const char* header) {
    std::string text = header;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

// Lower-case hex without prefix or padding, so 0x500A gives "500a". The same text is written to a
// new file and compared exactly with an existing one, so another format would make existing files
// fail with -4.
std::string SwEvtCp::sasAddressText() const {
    DebugScope scope("SwEvtCp::sasAddressText");
    char text[32];
    snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(adapterSasAddress));
    return text;
}

// Keeps one text per wording in static strings. Each is filled once and then left alone, so the
// returned pointer stays valid; a message that comes back empty is fetched again on the next call.
const char* SwEvtCp::csvHeader() const {
    DebugScope scope("SwEvtCp::csvHeader");
    static std::string plain, oem;
    std::string& header = gOemWording ? oem : plain;
    if (header.empty()) {
        CtMessage message(gOemWording ? 0x37239 : 0x37236);
        header = message.getText();
    }
    return header.c_str();
}

// Writes the address line and then the header line, at most once, while csvHeaderPending is set.
// The order matters: readLastSeqNumFromFile stops at the header and must have met the address by
// then.
int SwEvtCp::writeCsvHead(EventSink& sink) {
    DebugScope scope("SwEvtCp::writeCsvHead");
    if (!csvHeaderPending)
        return scope.exit(0);
    // Cleared before the writes, so a failed head is not tried a second time.
    csvHeaderPending = 0;
    if (sink.emit(kMsgText, (sasAddressText() + "\n").c_str()) != 0 || sink.emit(kMsgText, csvHeader()) != 0)
        return scope.exit(-1);
    return scope.exit(0);
}

// Settles the start (oldest event or last row of the file), counts and collects the drive events
// from there, then prints the media-error ones. Returns -1 for general failures, -2 for a file
// that cannot be opened or read as expected, -3 for a file ahead of the log and -4 for another
// controller's file; other codes come from the adapter calls.
int SwEvtCp::handleGetPDFailEventLogSuboption(CommandContext& context) {
    DebugScope scope("SwEvtCp::handleGetPDFailEventLogSuboption");
    Adapter* adapter = nullptr;
    if (openLog(context, &adapter, nullptr) != 0)
        return scope.exit(-1);
    // Without the controller's own address the file could not be told apart from another's.
    if (adapter->getAdpSASAddress(&adapterSasAddress) != 0)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    // When the path is given more than once, the last one counts; an empty path means the console.
    int paths = options.count(TOKEN_FILEPATH);
    std::string path =
        paths > 0 ? options.get(TOKEN_FILEPATH, static_cast<uint32_t>(paths - 1))->getValue() : "";
    EventListingHold held;
    if (!path.empty()) {
        if (!held.openFile(path, &fileRefusal))
            return scope.exit(-2);
        // Needs adapterSasAddress, which was read above. It sets lastSeqNum, which picks the start
        // below, and clears csvHeaderPending when the file already has its head.
        int r = readLastSeqNumFromFile(held.file);
        if (r == -4)
            fileRefusal = "SasAddress present in the file " + path + " is different";
        if (r != 0)
            return scope.exit(r);
    }
    HX_EVT_LOG_INFO* info = nullptr;
    int status = static_cast<int>(adapter->getEventLogInfo(&info));
    if (status == 0 && !info)
        status = -1;
    if (status != 0)
        return scope.exit(status);
    uint32_t start = info->oldestSeqNum;
    if (lastSeqNum != kNoSeqNum) {
        // A last row numbered above the newest event cannot belong to the log as it stands now.
        // With 900 in the file and 400 as the newest event the run ends here.
        if (lastSeqNum > info->newestSeqNum)
            return scope.exit(-3);
        // The last written event is fetched again on purpose, and printEventDetailToCSVFile drops
        // it by its number.
        start = lastSeqNum;
    }
    // The same word goes to the counting and to the collecting, so that the count describes the
    // very events that are fetched.
    const uint32_t word = hxEvtClassLocale(kHxEvtLocalePd, 0);
    uint32_t count = 0;
    status = countEvents(adapter, start, word, &count);
    if (status != 0)
        return scope.exit(status);
    if (count == 0) {
        CtMessage::print(0x34041, ctrlNumber, "PD");
        return scope.exit(0);
    }
    uint32_t collected = 0;
    status = collectEvents(adapter, start, count, word, &held.buffer, &collected);
    if (status != 0)
        return scope.exit(status);
    uint32_t printed = 0;
    for (uint32_t i = 0; i < collected; ++i) {
        const HX_EVT_DETAIL* event = eventRecordAt(held.buffer, i);
        // The firmware selects only by locale and class; the event code and the optional 24-hour
        // limit are applied here.
        if (event->code != kHxEvtCodePdMediaErrors || (lastOneDay && !isEventInLast24Hours(event)))
            continue;
        int r = held.file ? printEventDetailToCSVFile(event, held.file) : printEventDetail(event);
        if (r != 0)
            return scope.exit(-1);
        // An event whose row was skipped as already written counts too, so a run that meets only
        // that one does not take the branch for nothing printed.
        ++printed;
    }
    if (printed == 0 && held.file) {
        // A new file still gets its address and header lines, so that a later run can continue it.
        EventSink sink(held.file);
        if (writeCsvHead(sink) != 0 || sink.emit(0x37237) != 0)
            return scope.exit(-1);
    }
    return scope.exit(held.commit() == 0 ? 0 : -1);
}

// Checks that the file belongs to this controller and finds the number in its last row. Leaves the
// flags untouched for an empty file, so the head gets written; returns -4 without the right
// address, -1 without the header and -2 for read trouble or a head that is too long.
int SwEvtCp::readLastSeqNumFromFile(FileHandle* file) {
    DebugScope scope("SwEvtCp::readLastSeqNumFromFile");
    FileIO* io = FileIO::getInstance();
    if (io->seek(file, 0, kSeekEnd) != 0)
        return scope.exit(-2);
    int64_t size = io->tell(file);
    if (size <= 0)
        return scope.exit(size == 0 ? 0 : -2);
    const std::string address = sasAddressText();
    const std::string header = headerLine(csvHeader());
    if (io->seek(file, 0, kSeekStart) != 0)
        return scope.exit(-2);
    char line[kLineRoom + 1];
    int lines = 0;
    while (io->gets(line, sizeof(line), file)) {
        // Blank lines count as well: if the header has not turned up within six lines, the seventh
        // ends the check.
        if (++lines > kHeadLines)
            return scope.exit(-2);
        trim(line);
        if (strlen(line) < 3)
            continue;
        if (!sasLineFound && address == line) {
            sasLineFound = 1;
            continue;
        }
        // Compares only the header's own length, so text after it on the line does no harm.
        if (strncmp(line, header.c_str(), header.size()) == 0) {
            csvHeaderPending = 0;
            break;
        }
    }
    if (!sasLineFound)
        return scope.exit(-4);
    if (csvHeaderPending)
        return scope.exit(-1);
    // A file of 5000 bytes is scanned from byte 4000, while one of 1024 bytes or less is read from
    // its beginning.
    bool partialFirst = size > kTailScanFrom;
    if (io->seek(file, partialFirst ? static_cast<int32_t>(size - kTailScan) : 0, kSeekStart) != 0)
        return scope.exit(-2);
    // A start that is already set wins over the file, so the rows are not scanned.
    if (lastSeqNum != kNoSeqNum)
        return scope.exit(0);
    // A scan that starts inside a line skips what is left of it.
    if (partialFirst && !io->gets(line, sizeof(line), file))
        return scope.exit(-2);
    uint32_t found = 0;
    while (io->gets(line, sizeof(line), file)) {
        trim(line);
        if (address == line || header == line || strlen(line) <= kRowMinLength)
            continue;
        // Each row overwrites the number before it, so the last one stays. Conversion stops at the
        // first comma: "0x0000012c,..." gives 300.
        found = static_cast<uint32_t>(strtoul(line, nullptr, 16));
    }
    lastSeqNum = found;
    lastWrittenSeqNum = found;
    hasLastWrittenSeqNum = true;
    return scope.exit(0);
}

int SwEvtCp::printEventDetailToCSVFile(const HX_EVT_DETAIL* event, FileHandle* file) {
    DebugScope scope("SwEvtCp::printEventDetailToCSVFile");
    EventSink sink(file);
    if (writeCsvHead(sink) != 0)
        return scope.exit(-1);
    // The run starts at the last written number, so that event comes back once and must not become
    // a second row.
    if (hasLastWrittenSeqNum && lastWrittenSeqNum == event->seqNum)
        return scope.exit(0);
    ByteReader in(reinterpret_cast<const uint8_t*>(event), sizeof(HX_EVT_DETAIL));
    const char* rec = reinterpret_cast<const char*>(event);
    std::string time;
    if (eventHasCalendarTime(event->timeStamp)) {
        time = eventTimeText(event->timeStamp);
        // The time text ends in a newline, which would split the row in two. A time that cannot be
        // converted is just a newline and leaves the field empty.
        if (!time.empty() && time.back() == '\n')
            time.pop_back();
    } else {
        time = std::to_string(static_cast<long>(event->timeStamp & ~kHxEvtTimeSinceBoot));
    }
    // Bit 0 selects the unit and the other bits hold the size: 3200 means 1600 GB, 9 means 4 TB.
    uint16_t capacityWord = in.u16(hxevt51::kCapacity);
    int capacity = capacityWord >> 1;
    const char* unit = (capacityWord & 1) ? "TB" : "GB";
    char part[512];
    // The precisions bound how many bytes of vendor, model and serial are read, so these fields
    // need no terminating null. The sequence number must stay first and in hex, as the tail scan
    // reads it back from there.
    snprintf(part, sizeof(part), "0x%08x,%s,%.4s,%.16s,%.10s,%d,%d,%d", event->seqNum, time.c_str(),
             rec + hxevt51::kVendor, rec + hxevt51::kModel, rec + hxevt51::kSerial, capacity,
             capacityWord & 1, static_cast<int>(in.u16(hxevt51::kBadMediaCount)));
    std::string row = part;
    // Each region adds its starting point and its error count. For 1600 GB the step is 100, so the
    // starting points run from 0.00 GB to 1500.00 GB.
    float step = static_cast<float>(capacity) / 16.0f;
    for (size_t i = 0; i < hxevt51::kRegionCount; ++i) {
        snprintf(part, sizeof(part), ",%.2f %s,%d", static_cast<double>(step * static_cast<float>(i)), unit,
                 in.u8(hxevt51::kRegions + i));
        row += part;
    }
    snprintf(part, sizeof(part), ",%d,%d,%d\n", static_cast<int>(in.u16(hxevt51::kDeviceId)),
             in.u8(hxevt51::kEnclosure), in.u8(hxevt51::kSlot));
    row += part;
    return scope.exit(sink.emit(kMsgText, row.c_str()));
}

// Event times count seconds from local midnight on 1 January 2000. At midnight on 3 January 2000
// the difference is 172800, the limit becomes 86400, and an event stamped exactly 86400 still
// passes.
bool SwEvtCp::isEventInLast24Hours(const HX_EVT_DETAIL* event) {
    DebugScope scope("SwEvtCp::isEventInLast24Hours");
    time_t now = time(nullptr);
    struct tm parts = {};
    localtime_r(&now, &parts);
    now = mktime(&parts);
    struct tm base = {};
    base.tm_year = 100;
    base.tm_mday = 1;
    base.tm_isdst = 0;
    time_t epoch = mktime(&base);
    uint32_t since = static_cast<uint32_t>(now - epoch - 86400);
    return event->timeStamp >= since;
}
