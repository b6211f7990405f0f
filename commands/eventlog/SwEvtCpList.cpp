// The listings of /cx show events: by type (forward from a start the type
// chooses), the newest n events (backward, newest first) and the
// consistency-check inconsistencies of the listed virtual drives; and the
// gathering of all counted events that the last one shares with the
// drive-failure export.
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/eventlog/SwEvtCp.h"
#include "dispatch/CpController.h"
#include "firmware/records/HxSchedules.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/CtMessage.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/FileIO.h"

namespace {
const uint32_t kMsgNewLine = 2, kMsgAdapterHeader = 0x12, kMsgNoMemory = 0x14;
} // namespace

// Without the filter option the class options are not looked at. With it but without a class
// option, all four flags are false and passes() lets nothing through.
EventClassFilter EventClassFilter::fromOptions(KeyValueView& options) {
    DebugScope scope("EventClassFilter::fromOptions");
    EventClassFilter filter;
    filter.present = options.count(TOKEN_FILTER) > 0;
    if (filter.present) {
        filter.classes[0] = options.count(TOKEN_PRINFO) > 0;
        filter.classes[1] = options.count(TOKEN_EVENT_WARNING) > 0;
        filter.classes[2] = options.count(TOKEN_EVENT_CRITICAL) > 0;
        filter.classes[3] = options.count(TOKEN_EVENT_FATAL) > 0;
    }
    return filter;
}

bool EventClassFilter::passes(int8_t eventClass) const {
    DebugScope scope("EventClassFilter::passes");
    if (!present)
        return true;
    // The range check has to come before the index, since the class is signed. Events with a
    // negative class therefore show up only when no filter is given.
    return eventClass >= 0 && eventClass <= 3 && classes[eventClass];
}

// Reads the count from the first four bytes of a list, low byte first, and cuts it to what the
// buffer can hold and to what was asked for. A stated 200 with room for 128 and 50 asked gives 50,
// so callers can index the records without passing the end.
uint32_t eventListCount(const uint8_t* buffer, size_t length, uint32_t asked) {
    DebugScope scope("eventListCount");
    if (!buffer || length < kHxEvtListHeader)
        return scope.exit(0u);
    uint32_t count = loadLe32(buffer);
    size_t room = (length - kHxEvtListHeader) / kHxEvtRecord;
    if (count > room)
        count = static_cast<uint32_t>(room);
    if (count > asked)
        count = asked;
    return scope.exit(count);
}

// Does no range check: the index must be below the list's count. The result points into the list
// and is good only as long as that buffer lives.
const HX_EVT_DETAIL* eventRecordAt(const uint8_t* list, uint32_t index) {
    return reinterpret_cast<const HX_EVT_DETAIL*>(list + kHxEvtListHeader +
                                                  static_cast<size_t>(index) * kHxEvtRecord);
}

EventListingHold::~EventListingHold() {
    // The buffer must come from new[], as it does in the listings and in collectEvents; a null one
    // is fine.
    delete[] buffer;
}

// Opens for appending. The handle is set only on success, and while it stays null the sinks and
// printers built from it write to the console.
bool EventListingHold::openFile(const std::string& path, std::string* refusal) {
    DebugScope scope("EventListingHold::openFile");
    if (output.open(path, UserFile::kAppend) != 0) {
        *refusal = output.refusal();
        return false;
    }
    file = output.handle();
    return true;
}

// Without a file this succeeds and does nothing, so the listings call it in either case. The
// handle is cleared first, which makes a repeated call harmless.
int EventListingHold::commit() {
    DebugScope scope("EventListingHold::commit");
    if (!file)
        return scope.exit(0);
    file = nullptr;
    return scope.exit(output.commit());
}

// The last path given wins, and an empty result means console output.
std::string eventFilePath(KeyValueView& options) {
    DebugScope scope("eventFilePath");
    int n = options.count(TOKEN_FILEPATH);
    return n > 0 ? options.get(TOKEN_FILEPATH, static_cast<uint32_t>(n - 1))->getValue() : std::string();
}

// Prints a message when the manager or the adapter cannot be had and then leaves the rest to
// openLog. handleSuboption calls openLog directly and so gets no such message from here.
int SwEvtCp::openLogSaying(CommandContext& context, RaidManager** manager, Adapter** adapter,
                           HX_EVT_LOG_INFO** info) {
    DebugScope scope("SwEvtCp::openLogSaying");
    *manager = context.manager;
    if (!*manager) {
        CtMessage::print(0x30021, ctrlNumber);
        return scope.exit(-1);
    }
    if (context.getAdapter(adapter) != 0 || !*adapter) {
        CtMessage::print(0x30023, ctrlNumber);
        return scope.exit(-1);
    }
    return scope.exit(openLog(context, adapter, info));
}

int SwEvtCp::countEvents(Adapter* adapter, uint32_t start, uint32_t classLocale, uint32_t* count) {
    DebugScope scope("SwEvtCp::countEvents");
    *count = 0;
    int status = static_cast<int>(adapter->getEventCnt(count, start, classLocale));
    // The firmware answers "no object" when nothing matches. That becomes a count of 0 with
    // success, so callers can tell an empty log from a failed call.
    if (status == kHxEvtFirmwareNoObject) {
        *count = 0;
        status = 0;
    }
    return scope.exit(status);
}

// The one place where a listing chooses its target: a null file means the console.
int SwEvtCp::printEventTo(const HX_EVT_DETAIL* event, FileHandle* file) {
    DebugScope scope("SwEvtCp::printEventTo");
    return scope.exit(file ? printEventDetailToFile(event, file) : printEventDetail(event));
}

// Pages forward from the start to the end of the log, fetching with one fixed class and locale
// word and applying the user's class filter while printing. The file is committed only when the
// paging ended without an error status.
int SwEvtCp::handleSuboption(uint8_t typeCode, CommandContext& context) {
    DebugScope scope("SwEvtCp::handleSuboption", " suboption=%d", typeCode);
    KeyValueView& options = context.options;
    EventClassFilter filter = EventClassFilter::fromOptions(options);
    std::string path = eventFilePath(options);
    Adapter* adapter = nullptr;
    HX_EVT_LOG_INFO* info = nullptr;
    int status = openLog(context, &adapter, &info);
    if (status != 0)
        return scope.exit(status);
    // Any other type code gives 0, which the next step raises to the oldest event.
    uint32_t start = typeCode == 1   ? info->bootSeqNum
                     : typeCode == 2 ? info->shutdownSeqNum
                     : typeCode == 4 ? info->clearSeqNum
                     : typeCode == 5 ? info->oldestSeqNum
                                     : 0;
    // The marked event may already have dropped out of the log. With a boot at 420 and 500 as the
    // oldest event still held, the listing starts at 500.
    if (info->oldestSeqNum > start)
        start = info->oldestSeqNum;
    const uint32_t newest = info->newestSeqNum;
    const uint32_t word = hxEvtClassLocale(kHxEvtLocaleAll, -1);
    EventListingHold held;
    held.buffer = new (std::nothrow) uint8_t[kHxEvtListBuffer];
    if (!held.buffer)
        return scope.exit(-1);
    uint32_t count = 0;
    status = countEvents(adapter, start, word, &count);
    debugLog(4, "SwEvtCp::handleSuboption getEventCnt return with=%d evtCount=%ld", status,
             static_cast<long>(count));
    if (status != 0)
        return scope.exit(-1);
    if (!path.empty()) {
        if (!held.openFile(path, &fileRefusal))
            return scope.exit(-1);
        // The count line leads the file, so the events have to be counted before the first page is
        // read. It covers all matching events before the class filter and can exceed the number
        // printed.
        EventSink sink(held.file);
        if (sink.emit(kMsgNewLine) != 0 ||
            sink.emit(0x34002, static_cast<int>(ctrlNumber), static_cast<unsigned long>(count)) != 0)
            return scope.exit(-1);
    }
    // Set to a full batch just to enter the loop. A full page means more events may follow; a
    // shorter one was the last.
    uint32_t lastBatch = kHxEvtListBatch;
    while (lastBatch == kHxEvtListBatch && newest >= start) {
        // Clears the previous page, so that no old count or record can be taken for a new one.
        memset(held.buffer, 0, kHxEvtListBuffer);
        status = static_cast<int>(adapter->getEventList(start, held.buffer, kHxEvtListBuffer, word));
        if (status != 0)
            break;
        lastBatch = eventListCount(held.buffer, kHxEvtListBuffer, kHxEvtListBatch);
        for (uint32_t i = 0; i < lastBatch; ++i) {
            const HX_EVT_DETAIL* event = eventRecordAt(held.buffer, i);
            if (filter.passes(event->eventClass) && printEventTo(event, held.file) != 0)
                return scope.exit(-1);
        }
        if (lastBatch == 0)
            break;
        uint32_t last = eventRecordAt(held.buffer, lastBatch - 1)->seqNum;
        // A list that does not move forward (or reaches the end of the numbers) ends the paging.
        if (last < start || last == 0xFFFFFFFF)
            break;
        // Continues after the last number received, not after a fixed distance, because the word
        // leaves gaps: a page from 1000 that ends at 1140 is followed by one from 1141.
        start = last + 1;
    }
    if (status == 0 && held.commit() != 0)
        status = -1;
    return scope.exit(status);
}

// Newest first, in windows of 128 sequence numbers walked backward; the last
// window is cut at the oldest event, so every event down to it is reached.
int SwEvtCp::handleGetLatestSuboption(CommandContext& context) {
    DebugScope scope("SwEvtCp::handleGetLatestSuboption");
    KeyValueView& options = context.options;
    EventClassFilter filter = EventClassFilter::fromOptions(options);
    int wanted = options.intValue(TOKEN_LATEST, 0, 0);
    // A missing, zero or negative number gives a limit of 0: the loop is not entered, but a file
    // is still opened and committed.
    uint32_t limit = wanted > 0 ? static_cast<uint32_t>(wanted) : 0;
    std::string path = eventFilePath(options);
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    HX_EVT_LOG_INFO* info = nullptr;
    int status = openLogSaying(context, &manager, &adapter, &info);
    if (status != 0)
        return scope.exit(status);
    const uint32_t oldest = info->oldestSeqNum, newest = info->newestSeqNum;
    const uint32_t word = hxEvtClassLocale(kHxEvtLocaleAll, -2);
    EventListingHold held;
    if (!path.empty()) {
        if (!held.openFile(path, &fileRefusal))
            return scope.exit(-1);
    }
    held.buffer = new (std::nothrow) uint8_t[kHxEvtListBuffer];
    if (!held.buffer) {
        CtMessage::print(kMsgNoMemory, "getting events");
        return scope.exit(-1);
    }
    uint32_t count = 0;
    if (countEvents(adapter, oldest, word, &count) != 0)
        return scope.exit(-1);

    uint32_t printed = 0;
    uint32_t end = newest; // the newest sequence number the window may print
    // With at most 128 matching events a single page from the oldest one holds them all. Otherwise
    // the first window covers the top 128 numbers: for oldest 1, newest 1000 and 900 events it is
    // 873 to 1000.
    uint32_t start = count > kHxEvtListBatch && newest - oldest >= kHxEvtListBatch
                         ? newest - (kHxEvtListBatch - 1)
                         : oldest;
    // The count taken before the filter is an upper bound on what can be printed, so reaching it
    // ends the walk early.
    while (printed < limit && printed < count && start <= end && start >= oldest && start <= newest) {
        memset(held.buffer, 0, kHxEvtListBuffer);
        status = static_cast<int>(adapter->getEventList(start, held.buffer, kHxEvtListBuffer, word));
        if (status != 0)
            break;
        uint32_t n = eventListCount(held.buffer, kHxEvtListBuffer, kHxEvtListBatch);
        // The firmware lists upward, so each page is read from its end to get the newest first.
        for (uint32_t i = n; i > 0 && printed < limit; --i) {
            const HX_EVT_DETAIL* event = eventRecordAt(held.buffer, i - 1);
            // A page is filled by number of events, not by range. Where matching events are sparse
            // it runs on past the window into ones the previous window has printed, or into events
            // logged since the start; the upper bound keeps both out.
            if (event->seqNum > end || event->seqNum < start || !filter.passes(event->eventClass))
                continue;
            if (printEventTo(event, held.file) != 0)
                return scope.exit(-1);
            ++printed;
        }
        // Must come before the subtraction below, which would wrap around for an oldest number of
        // 0.
        if (start == oldest)
            break;
        end = start - 1;
        // In the example the windows start at 873, 745 and so on down to 105. From there only 104
        // numbers are left, so the last window is 1 to 104.
        start = start - oldest >= kHxEvtListBatch ? start - kHxEvtListBatch : oldest;
    }
    if (status == 0 && held.commit() != 0)
        status = -1;
    return scope.exit(status);
}

// Gathers up to count events into one newly allocated list with the same layout as a firmware
// page, so eventRecordAt works on it. The caller owns the list and frees it with delete[]; on
// failure it gets null. The old value of *list is overwritten without being freed, so it must not
// own anything.
int SwEvtCp::collectEvents(Adapter* adapter, uint32_t start, uint32_t count, uint32_t classLocale,
                           uint8_t** list, uint32_t* collected) {
    DebugScope scope("SwEvtCp::collectEvents");
    *list = nullptr;
    *collected = 0;
    // The largest count whose size in bytes still fits size_t; a greater one is treated like a
    // failed allocation instead of wrapping to a small buffer.
    const size_t maxCount = (static_cast<size_t>(-1) - kHxEvtListHeader) / kHxEvtRecord;
    uint8_t* all = count <= maxCount
                       ? new (std::nothrow)
                             uint8_t[kHxEvtListHeader + static_cast<size_t>(count) * kHxEvtRecord]
                       : nullptr;
    uint8_t* batch = new (std::nothrow) uint8_t[kHxEvtListBuffer];
    if (!all || !batch) {
        // Either allocation may have succeeded alone, and delete[] accepts the null one.
        delete[] all;
        delete[] batch;
        CtMessage::print(kMsgNoMemory, "getting events");
        return scope.exit(-1);
    }
    memset(all, 0, kHxEvtListHeader);
    uint32_t got = 0;
    uint32_t remaining = count;
    while (remaining != 0) {
        // A count of 300 is fetched as 128, 128 and 44.
        uint32_t n = remaining < kHxEvtListBatch ? remaining : static_cast<uint32_t>(kHxEvtListBatch);
        // The length offered covers just these n records, which also limits what eventListCount
        // can return.
        uint32_t length = kHxEvtListHeader + n * kHxEvtRecord;
        memset(batch, 0, kHxEvtListBuffer);
        int status = static_cast<int>(adapter->getEventList(start, batch, length, classLocale));
        if (status != 0) {
            delete[] all;
            delete[] batch;
            return scope.exit(status);
        }
        uint32_t listed = eventListCount(batch, length, n);
        // The log may hold fewer events than were counted. What has been gathered so far is
        // returned as a success, with the smaller number in *collected.
        if (listed == 0)
            break;
        memcpy(all + kHxEvtListHeader + static_cast<size_t>(got) * kHxEvtRecord, batch + kHxEvtListHeader,
               static_cast<size_t>(listed) * kHxEvtRecord);
        got += listed;
        // Takes off the number asked for, which is never less than the number copied. The total
        // therefore stays within count and the copy within the allocation.
        remaining -= n;
        uint32_t last = eventRecordAt(batch, listed - 1)->seqNum;
        if (last < start || last == 0xFFFFFFFF)
            break;
        start = last + 1;
    }
    delete[] batch;
    // Written last, when the total is known; the rest of the header stays zero from the memset.
    storeLe32(all, got);
    *list = all;
    *collected = got;
    return scope.exit(0);
}

// Fetches the virtual-drive events since the last boot once, then goes through them for each
// drive, so the output is grouped by drive and not by time.
int SwEvtCp::handleGetCCInconSuboption(CommandContext& context) {
    DebugScope scope("SwEvtCp::handleGetCCInconSuboption");
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    HX_EVT_LOG_INFO* info = nullptr;
    int status = openLogSaying(context, &manager, &adapter, &info);
    if (status != 0)
        return scope.exit(status);
    uint8_t vdCount = 0;
    if (manager->getVdCount(&vdCount) != 0) {
        CtMessage::print(0x36017, ctrlNumber, "VD count");
        return scope.exit(-1);
    }
    const uint32_t start = info->bootSeqNum;
    KeyValueView& options = context.options;
    std::string path = eventFilePath(options);
    const int listedCount = options.count(TOKEN_OBJ_VD);
    // Only the first listed value is checked for "all"; the drives then come from the manager's
    // list instead of the options.
    const bool all = listedCount > 0 && options.get(TOKEN_OBJ_VD, 0)->getIntValue() == TOKEN_OBJ_ALL;
    const uint32_t word = hxEvtClassLocale(kHxEvtLocaleLd, 0);
    uint32_t count = 0;
    status = countEvents(adapter, start, word, &count);
    if (status != 0)
        return scope.exit(status);
    // Leaves before the file is opened, so a run with nothing to list does not touch it.
    if (count == 0) {
        CtMessage::print(0x34041, ctrlNumber, "VD");
        return scope.exit(0);
    }
    EventListingHold held;
    uint32_t collected = 0;
    status = collectEvents(adapter, start, count, word, &held.buffer, &collected);
    if (status != 0)
        return scope.exit(status);
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (manager->getVdList(&vds) != 0 || !vds)
        return scope.exit(-1);
    manager->sortVdList(vds);
    if (!path.empty() && !held.openFile(path, &fileRefusal))
        return scope.exit(-1);
    // With no file opened the handle is null and this sink writes to the console, just as
    // printEventTo does for the events.
    EventSink sink(held.file);
    if (sink.emit(kMsgAdapterHeader, static_cast<int>(ctrlNumber)) != 0)
        return scope.exit(-1);

    uint32_t printed = 0;
    // For "all" the smaller of the two counts is used, so the index cannot run past the list if
    // they disagree.
    const int drives = all ? (vdCount < vds->getCount() ? vdCount : vds->getCount()) : listedCount;
    for (int i = 0; i < drives; ++i) {
        int targetId;
        if (all) {
            VdId* id = dynamic_cast<VdId*>(vds->get(static_cast<uint16_t>(i))->getId());
            if (!id)
                continue;
            targetId = id->getId();
        } else {
            targetId = options.get(TOKEN_OBJ_VD, static_cast<uint32_t>(i))->getIntValue();
            // The range is checked before the cast, which would otherwise turn 256 into drive 0.
            // Numbers out of range or not in use are passed over without a message.
            if (targetId < 0 || targetId > 255 ||
                manager->isTargetIdAlreadyUsed(static_cast<uint8_t>(targetId), 0) != 1)
                continue;
        }
        // A listed number must also appear in the drive list; entries whose id is not a VdId are
        // ignored in the search.
        bool known = false;
        for (uint16_t k = 0; k < vds->getCount() && !known; ++k) {
            VdId* id = dynamic_cast<VdId*>(vds->get(k)->getId());
            known = id && id->getId() == targetId;
        }
        if (!known)
            continue;
        // Only the events whose virtual-drive reference (byte 40) is this drive.
        for (uint32_t e = 0; e < collected; ++e) {
            const HX_EVT_DETAIL* event = eventRecordAt(held.buffer, e);
            if (event->code != kHxEvtCodeCcInconsistent || event->argType != kHxEvtArgStripLd ||
                loadLe16(reinterpret_cast<const uint8_t*>(event) + 40) != targetId)
                continue;
            if (printEventTo(event, held.file) != 0)
                return scope.exit(-1);
            ++printed;
        }
    }
    // Covers both no valid drive and no matching event, so the header line does not stand alone.
    if (printed == 0 && sink.emit(0x36202) != 0)
        return scope.exit(-1);
    return scope.exit(held.commit() == 0 ? 0 : -1);
}
