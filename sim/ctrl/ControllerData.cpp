// Controller-area opcodes of the energy-pack test, patrol read, the
// consistency-check schedule, the event log, diagnostics, cache flush,
// factory defaults and shutdown, from the world controller's "energyPack",
// "patrolRead", "ccSchedule", "eventLog" and "diagnostics" members. Actions
// change the world.
#include <algorithm>

#include "firmware/records/HxCacheRecords.h"
#include "firmware/records/HxEnergyPack.h"
#include "firmware/records/HxEvents.h"
#include "firmware/records/HxSchedules.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/SimStatus.h"
#include "sim/ctrl/EventRecord.h"

namespace sim {

namespace {

// Answered by the get and set of the consistency-check properties when "supported" is false; the
// status query does not look at that member.
const uint32_t kFwScheduleNotSupported = 0x02;

// Read access to one member of the controller. A missing key and a value that is not an object
// both give the same shared empty object, so callers can look up keys without testing first. The
// object is static because a reference to it is returned and must outlive the call.
const Json& member(const Json& controller, const char* name) {
    static const Json empty = Json::object();
    return controller.contains(name) && controller[name].is_object() ? controller[name] : empty;
}

// Write access: creates the member, or replaces a value that is not an object, and marks the world
// as changed before the caller has written anything. Handlers therefore settle their refusals
// first and come here only once the command is accepted; otherwise a refused command would count
// as a change.
Json& writable(DcmdContext& context, const char* name) {
    Json& controller = context.controller;
    if (!controller.contains(name) || !controller[name].is_object())
        controller[name] = Json::object();
    context.world.markChanged();
    return controller[name];
}

// A world without an "energyPack" member has none: the queries answer 0x22.
const Json* energyPack(const Json& controller) {
    // Gives a pointer instead of the shared empty object because absence matters here: an empty
    // "energyPack" object is still a pack, while a missing one or a value of another type gives
    // null.
    return controller.contains("energyPack") && controller["energyPack"].is_object()
               ? &controller["energyPack"]
               : nullptr;
}

// Schedule records: the layout is the one the mailbox asks for (byte 0 = 1:
// extended) and its length must match.
struct Layout {
    // True for the record that excludes ids by bit map, false for the one that lists them.
    bool extended;
    // Record length in bytes; the request's length must equal it exactly.
    uint32_t size;
    // Byte offset of the next start time, which depends on the layout.
    uint32_t start;
    uint32_t delay;
    // How many ids the standard record's list can hold; the extended layout does not use it.
    uint32_t listRoom;
};

// Fills the layout first and judges the request last, so the fields are set even when the result
// is false and must not be used then. Byte 0 = 2, for example, fills in the standard layout but is
// refused by the <= 1 test; byte 0 = 1 with a length other than kExtendedSize is refused by the
// length test.
bool layoutOf(const DcmdRequest& request, uint32_t standardSize, uint32_t standardStart,
              uint32_t standardDelay, uint32_t listRoom, Layout* layout) {
    layout->extended = request.mboxByte(0) == 1;
    layout->size = layout->extended ? static_cast<uint32_t>(hxsched::kExtendedSize) : standardSize;
    layout->start = layout->extended ? static_cast<uint32_t>(hxsched::kExtendedStart) : standardStart;
    layout->delay = layout->extended ? static_cast<uint32_t>(hxsched::kExtendedDelay) : standardDelay;
    layout->listRoom = listRoom;
    return request.mboxByte(0) <= 1 && request.length == layout->size;
}

// Serves patrol read and the consistency check, which differ in their standard offsets and in the
// key of the concurrency limit. The record starts zeroed, so bytes that no field covers stay 0.
std::vector<uint8_t> encodeSchedule(const Json& schedule, const Layout& layout, const char* concurrentKey) {
    std::vector<uint8_t> record(layout.size, 0);
    ByteWriter out(record);
    out.u8(hxsched::kMode, number(schedule, "mode"));
    out.u8(hxsched::kMaxConcurrent, number(schedule, concurrentKey));
    out.u8(hxsched::kSsdPatrolRead, number(schedule, "ssdPatrolRead"));
    std::vector<uint16_t> ids;
    if (schedule.contains("excluded") && schedule["excluded"].is_array()) {
        for (const Json& id : schedule["excluded"])
            ids.push_back(static_cast<uint16_t>(toNumber(id)));
    }
    if (layout.extended) {
        for (uint16_t id : ids) {
            // The map has one bit for each id from 0 to 255, so a larger id has no place in it. Id
            // 10 goes to byte 10 / 8 = 1 of the map, bit 10 % 8 = 2.
            if (id < 256)
                out.bit(hxsched::kExcludedMap + id / 8, id % 8, true);
        }
    } else {
        // The cut comes before both the loop and the count byte: the entries stay inside the
        // list's room, and the count does not promise ids that were left out.
        if (ids.size() > layout.listRoom)
            ids.resize(layout.listRoom);
        for (size_t i = 0; i < ids.size(); ++i)
            out.u16(hxsched::kExcludedList + 2 * i, ids[i]);
    }
    out.u8(hxsched::kExcludedCount, ids.size());
    out.u32(layout.start, number(schedule, "nextStart"));
    out.u32(layout.delay, number(schedule, "execDelay"));
    return record;
}

void decodeSchedule(const std::vector<uint8_t>& in, const Layout& layout, const char* concurrentKey,
                    Json& schedule) {
    ByteReader record(in.data(), in.size());
    schedule["mode"] = record.u8(hxsched::kMode);
    schedule[concurrentKey] = record.u8(hxsched::kMaxConcurrent);
    schedule["ssdPatrolRead"] = record.u8(hxsched::kSsdPatrolRead);
    Json ids = Json::array();
    if (layout.extended) {
        // The map alone decides which ids are excluded; the count byte is not read in this layout.
        // A value of 0x04 in byte 1 has bit 2 set and gives id 8 + 2 = 10.
        for (uint32_t id = 0; id < 256; ++id) {
            if ((record.u8(hxsched::kExcludedMap + id / 8) >> (id % 8)) & 1u)
                ids.push_back(id);
        }
    } else {
        uint32_t count = static_cast<uint32_t>(record.u8(hxsched::kExcludedCount));
        // The count comes from the sender, so the list's room limits the loop too; a larger count
        // would otherwise turn the bytes behind the list into ids.
        for (uint32_t i = 0; i < count && i < layout.listRoom; ++i)
            ids.push_back(record.u16(hxsched::kExcludedList + 2 * i));
    }
    schedule["excluded"] = ids;
    schedule["nextStart"] = record.u32(layout.start);
    schedule["execDelay"] = record.u32(layout.delay);
}

// Both schedules answer with the same status record; doneKey picks whether its numPdDone field
// reports finished drives ("pdDone") or the consistency check's "ldDone".
std::vector<uint8_t> encodeStatus(const Json& schedule, const char* doneKey) {
    std::vector<uint8_t> record(sizeof(HX_PR_STATUS), 0);
    ByteWriter out(record);
    out.u32(offsetof(HX_PR_STATUS, numIteration), number(schedule, "iterations"));
    out.u8(offsetof(HX_PR_STATUS, state), number(schedule, "state"));
    out.u8(offsetof(HX_PR_STATUS, numPdDone), number(schedule, doneKey));
    return record;
}

// 0x01070100 HX_DCMD_CTRL_PR_GET_STATUS
uint32_t getPrStatus(DcmdContext& context) {
    context.reply = encodeStatus(member(context.controller, "patrolRead"), "pdDone");
    return kFwSuccess;
}

// 0x01070200 HX_DCMD_CTRL_PR_GET_PROPERTIES
uint32_t getPrProperties(DcmdContext& context) {
    Layout layout;
    if (!layoutOf(context.request, hxsched::kPrSize, hxsched::kPrStart, hxsched::kPrDelay,
                  hxsched::kPrListRoom, &layout))
        return kFwInvalidArguments;
    context.reply = encodeSchedule(member(context.controller, "patrolRead"), layout, "maxConcurrentPd");
    return kFwSuccess;
}

// 0x01070300 HX_DCMD_CTRL_PR_SET_PROPERTIES
uint32_t setPrProperties(DcmdContext& context) {
    Layout layout;
    // The announced length and the bytes received are separate values: layoutOf() checks the
    // first, the size test the second. Both come before writable(), so a refused record leaves the
    // world unmarked.
    if (!layoutOf(context.request, hxsched::kPrSize, hxsched::kPrStart, hxsched::kPrDelay,
                  hxsched::kPrListRoom, &layout) ||
        context.request.in.size() < layout.size)
        return kFwInvalidArguments;
    decodeSchedule(context.request.in, layout, "maxConcurrentPd", writable(context, "patrolRead"));
    return kFwSuccess;
}

// 0x01070400 HX_DCMD_CTRL_PR_START: a run starts (state 2) unless patrol read is disabled.
uint32_t startPr(DcmdContext& context) {
    const Json& pr = member(context.controller, "patrolRead");
    // Mode 2 is the disabled mode. The state is not tested, so a start given during a run or a
    // pause begins again with "pdDone" at 0.
    if (number(pr, "mode") == 2)
        return kFwInvalidArguments;
    Json& w = writable(context, "patrolRead");
    w["state"] = 2;
    w["pdDone"] = 0;
    return kFwSuccess;
}

// 0x01070500 HX_DCMD_CTRL_PR_STOP: a run that is going stops and counts as done.
uint32_t stopPr(DcmdContext& context) {
    // State 0 means that no run exists. Both a running (2) and a paused (3) one can be stopped,
    // and "pdDone" keeps its last value.
    if (number(member(context.controller, "patrolRead"), "state") == 0)
        return kFwInvalidArguments;
    Json& w = writable(context, "patrolRead");
    w["state"] = 0;
    // The status record's count is 32 bits wide and wraps.
    w["iterations"] = static_cast<uint32_t>(number(w, "iterations") + 1);
    return kFwSuccess;
}

// 0x01070600 HX_DCMD_CTRL_PR_SUSPEND_RESUME: mailbox byte 0 = 0 pauses, 1 resumes.
uint32_t suspendResumePr(DcmdContext& context) {
    uint64_t state = number(member(context.controller, "patrolRead"), "state");
    bool resume = context.request.mboxByte(0) == 1;
    // Each direction has one valid starting state: a pause takes 2 to 3, a resume takes 3 to 2.
    // Resuming a run that is already in state 2, or pausing one in state 0, is refused.
    if ((resume && state != 3) || (!resume && state != 2))
        return kFwInvalidArguments;
    writable(context, "patrolRead")["state"] = resume ? 2 : 3;
    return kFwSuccess;
}

// 0x01140100 HX_DCMD_CTRL_CC_SCHED_GET_STATUS
uint32_t getCcStatus(DcmdContext& context) {
    context.reply = encodeStatus(member(context.controller, "ccSchedule"), "ldDone");
    return kFwSuccess;
}

// Support is the default: only a schedule that says otherwise switches the two properties commands
// off, so a world without "ccSchedule" still answers them.
bool ccSupported(const Json& controller) {
    return boolean(member(controller, "ccSchedule"), "supported", true);
}

// 0x01140200 HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES; a controller whose schedule
// has "supported": false answers 0x02.
uint32_t getCcProperties(DcmdContext& context) {
    if (!ccSupported(context.controller))
        return kFwScheduleNotSupported;
    Layout layout;
    if (!layoutOf(context.request, hxsched::kCcSize, hxsched::kCcStart, hxsched::kCcDelay,
                  hxsched::kCcListRoom, &layout))
        return kFwInvalidArguments;
    context.reply = encodeSchedule(member(context.controller, "ccSchedule"), layout, "maxConcurrentLd");
    return kFwSuccess;
}

// 0x01140300 HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES
uint32_t setCcProperties(DcmdContext& context) {
    if (!ccSupported(context.controller))
        return kFwScheduleNotSupported;
    Layout layout;
    if (!layoutOf(context.request, hxsched::kCcSize, hxsched::kCcStart, hxsched::kCcDelay,
                  hxsched::kCcListRoom, &layout) ||
        context.request.in.size() < layout.size)
        return kFwInvalidArguments;
    Json& schedule = writable(context, "ccSchedule");
    decodeSchedule(context.request.in, layout, "maxConcurrentLd", schedule);
    // decodeSchedule() stores "ssdPatrolRead" for either schedule. It is a patrol read setting, so
    // it is taken out again here.
    schedule.erase("ssdPatrolRead");
    return kFwSuccess;
}

// The event log: "events" in sequence order (ctrl/EventRecord.cpp gives their
// members); the sequence numbers of the information record come from the
// world's members.
const Json& events(const Json& controller) {
    static const Json none = Json::array();
    const Json& log = member(controller, "eventLog");
    return log.contains("events") && log["events"].is_array() ? log["events"] : none;
}

// 0x01040100 HX_DCMD_CTRL_EVENT_GET_INFO
uint32_t getEventInfo(DcmdContext& context) {
    const Json& log = member(context.controller, "eventLog");
    const Json& list = events(context.controller);
    // Relies on the list being in sequence order: the last event is the newest, the first the
    // oldest. With events 5 to 9 this gives 9 and 5; after a clear at 9 the list is empty and both
    // fall back to the clear number 9.
    uint64_t newest = list.empty() ? number(log, "clearSeqNum") : number(list.back(), "seqNum");
    uint64_t oldest = list.empty() ? newest : number(list.front(), "seqNum");
    context.reply.assign(sizeof(HX_EVT_LOG_INFO), 0);
    ByteWriter out(context.reply);
    out.u32(offsetof(HX_EVT_LOG_INFO, newestSeqNum), newest);
    out.u32(offsetof(HX_EVT_LOG_INFO, oldestSeqNum), oldest);
    out.u32(offsetof(HX_EVT_LOG_INFO, clearSeqNum), number(log, "clearSeqNum"));
    out.u32(offsetof(HX_EVT_LOG_INFO, shutdownSeqNum), number(log, "shutdownSeqNum"));
    out.u32(offsetof(HX_EVT_LOG_INFO, bootSeqNum), number(log, "bootSeqNum"));
    return kFwSuccess;
}

// 0x01040200 HX_DCMD_CTRL_EVENT_CLEAR: the events go; the clear number is the newest.
uint32_t clearEvents(DcmdContext& context) {
    const Json& list = events(context.controller);
    // Taken as a value before the list is replaced below, since the list refers to the very events
    // that go. Clearing an empty log keeps the earlier clear number.
    uint64_t newest = list.empty() ? number(member(context.controller, "eventLog"), "clearSeqNum")
                                   : number(list.back(), "seqNum");
    Json& log = writable(context, "eventLog");
    log["clearSeqNum"] = newest;
    log["events"] = Json::array();
    return kFwSuccess;
}

// 0x01040400 HX_DCMD_CTRL_EVENT_COUNT: the events from mailbox word 0 on that
// the selection word (mailbox word 1) asks for; none answers 0x23.
uint32_t countEvents(DcmdContext& context) {
    uint32_t count = 0;
    // Each event adds 0 or 1, the result of both tests together. With events 5, 6 and 7 and word 0
    // = 6, the count is 2 if the selection word accepts both. The reply carries the count even
    // when it is 0 and the status says that nothing was found.
    for (const Json& event : events(context.controller))
        count += number(event, "seqNum") >= context.request.mbox[0] &&
                 eventSelected(event, context.request.mbox[1]);
    context.reply.assign(4, 0);
    ByteWriter(context.reply).u32(0, count);
    return count ? static_cast<uint32_t>(kFwSuccess) : static_cast<uint32_t>(kHxEvtFirmwareNoObject);
}

// 0x01040300 HX_DCMD_CTRL_EVENT_GET: an event list from mailbox word 0 on, of
// the events the selection word (mailbox word 1) asks for, as many 256-byte
// records as the caller's length holds; the count at offset 0 ("claimCount"
// overrides it).
uint32_t getEvents(DcmdContext& context) {
    // The comparison keeps the unsigned subtraction from wrapping on a length shorter than the
    // header. The division drops a partial record: 600 bytes behind the header hold 600 / 256 = 2
    // events.
    uint32_t room = context.request.length >= kHxEvtListHeader
                        ? (context.request.length - kHxEvtListHeader) / kHxEvtRecord
                        : 0;
    context.reply.assign(context.request.length, 0);
    ByteWriter out(context.reply);
    uint32_t n = 0;
    for (const Json& event : events(context.controller)) {
        if (n >= room)
            break;
        // A skipped event takes no slot: n moves on only after an encoded one, so the records lie
        // next to each other. When the room is used up, the loop ends and later matches are left
        // out.
        if (number(event, "seqNum") < context.request.mbox[0] ||
            !eventSelected(event, context.request.mbox[1]))
            continue;
        encodeEvent(event, out, kHxEvtListHeader + static_cast<size_t>(n) * kHxEvtRecord);
        ++n;
    }
    const Json& log = member(context.controller, "eventLog");
    out.u32(offsetof(HX_EVT_LIST, count), log.contains("claimCount") ? number(log, "claimCount") : n);
    return kFwSuccess;
}

// 0x01101000 HX_DCMD_CTRL_CACHE_FLUSH: mailbox byte 0 = 3 the controller cache,
// 4 one SSD-cached drive (byte 1), 7 every SSD-cached drive.
uint32_t flushCache(DcmdContext& context) {
    uint8_t what = context.request.mboxByte(0);
    if (what != 3 && what != 4 && what != 7)
        return kFwInvalidArguments;
    // Reached only with an accepted selector. Selector 3 has a counter of its own, 4 and 7 share
    // the forced one, and each of them leaves no dirty windows behind.
    Json& cache = writable(context, "cache");
    if (what == 3)
        cache["flushCount"] = number(cache, "flushCount") + 1;
    else // 32 bits in the flush status record: the count wraps
        cache["forceFlushCount"] = static_cast<uint32_t>(number(cache, "forceFlushCount") + 1);
    cache["dirtyWindows"] = 0;
    return kFwSuccess;
}

// 0x01102000 HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET
uint32_t getSscFlushStatus(DcmdContext& context) {
    const Json& cache = member(context.controller, "cache");
    context.reply.assign(sizeof(HX_SSC_FLUSH_STATUS), 0);
    ByteWriter out(context.reply);
    out.u32(offsetof(HX_SSC_FLUSH_STATUS, forceFlushCount), number(cache, "forceFlushCount"));
    out.u32(offsetof(HX_SSC_FLUSH_STATUS, currentDirtyWindows), number(cache, "dirtyWindows"));
    return kFwSuccess;
}

// 0x010D0000 HX_DCMD_CTRL_FACTORY_DEFAULTS: the properties go back to the
// manufacturing defaults at the next boot; the world notes the request.
uint32_t factoryDefaults(DcmdContext& context) {
    // Only the request is recorded; the properties themselves stay as they are, and asking twice
    // is the same as asking once.
    writable(context, "state")["factoryDefaultsPending"] = true;
    return kFwSuccess;
}

// 0x01050000 HX_DCMD_CTRL_SHUTDOWN: mailbox byte 0 shutdown, byte 1 restart.
uint32_t shutdown(DcmdContext& context) {
    Json& state = writable(context, "state");
    // A non-zero restart byte decides the matter whatever byte 0 holds; otherwise the command
    // counts as a shutdown.
    if (context.request.mboxByte(1))
        state["restarts"] = number(state, "restarts") + 1;
    else
        state["shutdowns"] = number(state, "shutdowns") + 1;
    Json& log = writable(context, "eventLog");
    // Remembers the newest event at this moment, or the clear number if the log is empty. No event
    // is added for the shutdown itself.
    log["shutdownSeqNum"] = events(context.controller).empty()
                                ? number(log, "clearSeqNum")
                                : number(events(context.controller).back(), "seqNum");
    return kFwSuccess;
}

// 0x01120100 HX_DCMD_CTRL_DIAG_START: with mailbox word 1 = 1 the tests of
// "diagnostics.tests" ({"name", "type", "failed"}) are reported behind the
// results signature (the command moves data from the controller only).
uint32_t startDiagnostics(DcmdContext& context) {
    context.reply.assign(context.request.length, 0);
    // Copied before the run is counted, so the report below is built from the diagnostics as they
    // were when the command arrived.
    Json copy = member(context.controller, "diagnostics");
    Json& runs = writable(context, "diagnostics");
    runs["runs"] = number(runs, "runs") + 1;
    // The run has been counted by now, with or without a report. Without one the caller gets a
    // zeroed reply of the length it asked for.
    if (context.request.mbox[1] != 1)
        return kFwSuccess;
    const Json& diagnostics = copy;
    ByteWriter out(context.reply);
    out.u32(0, kHxDiagSignature);
    uint32_t n = 0;
    if (diagnostics.contains("tests") && diagnostics["tests"].is_array()) {
        for (const Json& test : diagnostics["tests"]) {
            size_t at = kHxDiagHeader + static_cast<size_t>(n) * sizeof(HX_DIAG_TEST);
            // Stops before a test whose record would reach past the reply, so only whole records
            // are reported.
            if (at + sizeof(HX_DIAG_TEST) > context.reply.size())
                break;
            // One byte less than the field is offered, which keeps the last byte of the zeroed
            // field as the terminator of a long name.
            out.text(at + offsetof(HX_DIAG_TEST, name), sizeof(HX_DIAG_TEST::name) - 1, text(test, "name"));
            out.u8(at + offsetof(HX_DIAG_TEST, type), number(test, "type"));
            out.u8(at + offsetof(HX_DIAG_TEST, result), boolean(test, "failed") ? 1 : 0);
            ++n;
        }
    }
    // Written after the loop because only then is it known how many tests fitted; without any
    // tests the signature is followed by a count of 0.
    out.u16(4, n);
    return kFwSuccess;
}

// 0x01120200 HX_DCMD_CTRL_DIAG_BBU_TEST
uint32_t energyPackTest(DcmdContext& context) {
    // Must come before writable(), which would otherwise create an empty pack and so give the
    // controller hardware it does not have.
    if (!energyPack(context.controller))
        return kFwNoHardware;
    Json& pack = writable(context, "energyPack");
    pack["tests"] = number(pack, "tests") + 1;
    return kFwSuccess;
}

} // namespace

// Called by registerControllerArea(). It binds each opcode to its handler and then lets the SAS
// and energy-pack groups add theirs to the same table.
void registerControllerData(DcmdTable& table) {
    table.add(0x01070100, "HX_DCMD_CTRL_PR_GET_STATUS", &getPrStatus);
    table.add(0x01070200, "HX_DCMD_CTRL_PR_GET_PROPERTIES", &getPrProperties);
    table.add(0x01070300, "HX_DCMD_CTRL_PR_SET_PROPERTIES", &setPrProperties);
    table.add(0x01070400, "HX_DCMD_CTRL_PR_START", &startPr);
    table.add(0x01070500, "HX_DCMD_CTRL_PR_STOP", &stopPr);
    table.add(0x01070600, "HX_DCMD_CTRL_PR_SUSPEND_RESUME", &suspendResumePr);
    table.add(0x01140100, "HX_DCMD_CTRL_CC_SCHED_GET_STATUS", &getCcStatus);
    table.add(0x01140200, "HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES", &getCcProperties);
    table.add(0x01140300, "HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES", &setCcProperties);
    table.add(0x01040100, "HX_DCMD_CTRL_EVENT_GET_INFO", &getEventInfo);
    table.add(0x01040200, "HX_DCMD_CTRL_EVENT_CLEAR", &clearEvents);
    table.add(0x01040300, "HX_DCMD_CTRL_EVENT_GET", &getEvents);
    table.add(0x01040400, "HX_DCMD_CTRL_EVENT_COUNT", &countEvents);
    table.add(0x01101000, "HX_DCMD_CTRL_CACHE_FLUSH", &flushCache);
    table.add(0x01102000, "HX_DCMD_CTRL_SSC_FLUSH_STATUS_GET", &getSscFlushStatus);
    table.add(0x010D0000, "HX_DCMD_CTRL_FACTORY_DEFAULTS", &factoryDefaults);
    table.add(0x01050000, "HX_DCMD_CTRL_SHUTDOWN", &shutdown);
    table.add(0x01120100, "HX_DCMD_CTRL_DIAG_START", &startDiagnostics);
    table.add(0x01120200, "HX_DCMD_CTRL_DIAG_BBU_TEST", &energyPackTest);
    // These are the two commands here that take a data record from the caller, so their journal
    // lines carry the bytes written.
    table.journalData(0x01070300);
    table.journalData(0x01140300);
    registerControllerSas(table);
    registerControllerEnergyPack(table);
}

} // namespace sim
