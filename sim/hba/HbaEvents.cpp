// Events of a simulated adapter: the driver's event query, enable and report
// answered from the adapter's "driverEvents" (a queue of MPI2 event
// notifications), the new-event notification (user callback 0x18) called
// from a thread of the simulator when the queue grows, and log page 0 built
// from the adapter's "eventLog".
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "hbalib/abi/Mpi2Events.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const uint32_t kDefaultSlots = 200;
const uint32_t kLogEntry = 48;
// Despite its name, this is the byte offset of the first log entry, not a number of entries. Each
// entry then takes kLogEntry bytes.
const uint32_t kLogEntries = 20;

// The event kinds a world names.
const struct {
    const char* name;
    uint32_t code;
} kEventNames[] = {
    {"SAS_DEVICE_STATUS_CHANGE", MPI2_EVENT_SAS_DEVICE_STATUS_CHANGE},
    {"IR_OPERATION_STATUS", MPI2_EVENT_IR_OPERATION_STATUS},
    {"SAS_DISCOVERY", MPI2_EVENT_SAS_DISCOVERY},
    {"SAS_TOPOLOGY_CHANGE_LIST", MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST},
    {"SAS_ENCL_DEVICE_STATUS_CHANGE", MPI2_EVENT_SAS_ENCL_DEVICE_STATUS_CHANGE},
    {"PCIE_DEVICE_STATUS_CHANGE", MPI2_EVENT_PCIE_DEVICE_STATUS_CHANGE},
    {"PCIE_ENUMERATION", MPI2_EVENT_PCIE_ENUMERATION},
    {"PCIE_TOPOLOGY_CHANGE_LIST", MPI2_EVENT_PCIE_TOPOLOGY_CHANGE_LIST},
    {"DIAGNOSTIC_TRIGGER_FIRED", MPI2_EVENT_DIAGNOSTIC_TRIGGER_FIRED},
};

// An event may be given by name or by number. A name missing from kEventNames becomes 0.
uint32_t eventCode(const Json& value) {
    if (value.is_string() && !isNumberLike(value))
        return eventCodeOfName(value.get_ref<const std::string&>());
    return static_cast<uint32_t>(toNumber(value));
}

// Gives a shared empty object when the member is absent or of another type, so callers can look
// things up without a null check. Otherwise the reference points into the adapter and lives no
// longer than it does.
const Json& driverEvents(const Json& adapter) {
    static const Json none = Json::object();
    const Json* events = findMember(adapter, "driverEvents");
    return events && events->is_object() ? *events : none;
}

const Json& eventList(const Json& adapter) {
    static const Json none = Json::array();
    const Json* list = findMember(driverEvents(adapter), "events");
    return list && list->is_array() ? *list : none;
}

// The context (sequence number) of event i of the queue.
uint32_t contextOf(const Json& event, size_t i) {
    // An event without a "context" is numbered by its place in the whole queue, counting from 1:
    // the third gets 3. Callers must therefore pass the index in the full list, not in a trimmed
    // one.
    return static_cast<uint32_t>(number(event, "context", i + 1));
}

// The 192 bytes of MPI2 event data: "data" as hex, then the named fields of
// the event kinds the tests describe by name.
void eventData(const Json& event, uint32_t code, uint8_t* data, size_t room) {
    // The raw bytes go in first so that named fields can override them. Bytes that neither sets
    // keep what the buffer held, which is zero because answerEventRequest clears it beforehand.
    std::vector<uint8_t> raw = hexBytes(text(event, "data"));
    if (!raw.empty())
        std::memcpy(data, raw.data(), raw.size() < room ? raw.size() : room);
    ByteWriter w(data, room);
    switch (code) {
    case MPI2_EVENT_SAS_DEVICE_STATUS_CHANGE:
    case MPI2_EVENT_PCIE_DEVICE_STATUS_CHANGE:
        // Each of these fields is written only when the event names it; a default written here
        // would wipe out the byte given in "data".
        if (event.contains("reason"))
            w.u8(2, number(event, "reason"));
        if (event.contains("devHandle"))
            w.u16(6, number(event, "devHandle"));
        break;
    case MPI2_EVENT_IR_OPERATION_STATUS:
        if (event.contains("volDevHandle"))
            w.u16(0, number(event, "volDevHandle"));
        if (event.contains("operation"))
            w.u8(4, number(event, "operation"));
        if (event.contains("percent"))
            w.u8(5, number(event, "percent"));
        if (event.contains("elapsed"))
            w.u32(8, number(event, "elapsed"));
        break;
    case MPI2_EVENT_SAS_DISCOVERY:
        if (event.contains("reason"))
            w.u8(1, number(event, "reason"));
        if (event.contains("discoveryStatus"))
            w.u32(4, number(event, "discoveryStatus"));
        break;
    case MPI2_EVENT_SAS_ENCL_DEVICE_STATUS_CHANGE:
        if (event.contains("enclosureHandle"))
            w.u16(0, number(event, "enclosureHandle"));
        if (event.contains("reason"))
            w.u8(2, number(event, "reason"));
        break;
    case MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST:
    case MPI2_EVENT_PCIE_TOPOLOGY_CHANGE_LIST: {
        bool sas = code == MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST;
        if (event.contains("enclosureHandle"))
            w.u16(0, number(event, "enclosureHandle"));
        // These two are written whether or not the event names them, so "data" cannot supply bytes
        // 9 and 11 of a topology event.
        w.u8(9, number(event, sas ? "startPhy" : "startPort"));
        w.u8(11, number(event, "port"));
        const char* key = sas ? "phys" : "ports";
        if (!event.contains(key) || !event[key].is_array())
            break;
        const Json& entries = event[key];
        // "numEntries" can state a count other than the real one; the loop below still writes
        // every entry of the array.
        w.u8(8, number(event, "numEntries", entries.size()));
        size_t width = sas ? 4 : 8;
        for (size_t n = 0; n < entries.size(); ++n) {
            // Entries start at byte 12. The third one (n = 2) is at 20 for SAS, with four bytes
            // each, and at 28 for PCIe, with eight.
            size_t at = 12 + width * n;
            w.u16(at, number(entries[n], "handle"));
            if (sas) {
                w.u8(at + 2, number(entries[n], "linkRate"));
                w.u8(at + 3, number(entries[n], "reason"));
            } else {
                w.u8(at + 2, number(entries[n], "status"));
                w.u8(at + 4, number(entries[n], "current"));
                w.u8(at + 6, number(entries[n], "previous"));
            }
        }
        break;
    }
    default:
        break;
    }
}

// The notifier of one management handle.
struct Notifier {
    // False until the first call that finds events, which only records where the queue stands.
    bool seen = false;
    uint32_t announced = 0; // the newest context announced
    // Must be joined before it is destroyed, since destroying a joinable std::thread terminates
    // the process.
    std::unique_ptr<std::thread> thread;
    // Shared with the running thread, so the flag outlives this entry when stopNotifier erases it
    // during a callback.
    std::shared_ptr<std::atomic<bool>> done;
};

// Guards gNotifiers and the entries in it. The notification thread never takes it; it reports its
// end through the atomic flag alone.
std::mutex gNotifierLock;
std::map<vmk_MgmtUserHandle, Notifier> gNotifiers;

// The largest context rather than the last one: 5, 9, 7 gives 9. An empty queue gives 0.
uint32_t newestContext(const Json& adapter) {
    const Json& events = eventList(adapter);
    uint32_t newest = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        uint32_t context = contextOf(events[i], i);
        if (i == 0 || context > newest)
            newest = context;
    }
    return newest;
}

} // namespace

uint32_t eventCodeOfName(const std::string& name) {
    for (const auto& row : kEventNames) {
        if (name == row.name)
            return row.code;
    }
    return 0;
}

// Answers in the manner of an ioctl: 0, or -1 with errno set for an unknown callback. The whole
// buffer is cleared first, so whatever a case does not write reads as zero.
int answerEventRequest(const Json& adapter, uint64_t callback, uint8_t* data, uint32_t dataSize, Json& line) {
    std::memset(data, 0, dataSize);
    const Json& events = driverEvents(adapter);
    switch (callback) {
    case MSGPT_CB_EVENT_QUERY: {
        ByteWriter w(data, dataSize);
        w.u16(0, number(events, "slots", kDefaultSlots));
        w.u16(2, number(events, "types", 4));
        if (events.contains("masks") && events["masks"].is_array()) {
            // At most four masks, at bytes 4, 8, 12 and 16.
            for (size_t k = 0; k < 4 && k < events["masks"].size(); ++k)
                w.u32(4 + 4 * k, toNumber(events["masks"][k]));
        }
        return 0;
    }
    // Accepted without effect: the masks sent are not stored, and the report below does not filter
    // by them.
    case MSGPT_CB_EVENT_ENABLE:
        return 0;
    case MSGPT_CB_EVENT_REPORT: {
        // The driver's log as a fixed array: the newest events that fit, oldest first.
        const Json& list = eventList(adapter);
        // Only whole entries count. With 50 events and room for 20, first is 30, and events
        // without their own context are reported as 31 to 50, the same numbers they have in the
        // full queue.
        size_t slots = dataSize / MPT3_EVENT_ENTRY_SIZE;
        size_t first = list.size() > slots ? list.size() - slots : 0;
        size_t written = 0;
        for (size_t i = first; i < list.size(); ++i, ++written) {
            uint8_t* entry = data + written * MPT3_EVENT_ENTRY_SIZE;
            uint32_t code = eventCode(list[i].contains("event") ? list[i]["event"] : Json());
            ByteWriter w(entry, MPT3_EVENT_ENTRY_SIZE);
            w.u32(0, code);
            w.u32(4, contextOf(list[i], i));
            eventData(list[i], code, entry + MPT3_EVENT_ENTRY_DATA,
                      MPT3_EVENT_ENTRY_SIZE - MPT3_EVENT_ENTRY_DATA);
        }
        line["events"] = written;
        return 0;
    }
    default:
        errno = EINVAL;
        return -1;
    }
}

bool logPage0(const Json& adapter, Page* page) {
    // Without an "eventLog" the firmware's log is empty; "eventLog": false
    // is a firmware without log page 0.
    static const Json emptyLog = Json::object();
    auto it = adapter.find("eventLog");
    if (it != adapter.end() && !it->is_object())
        return false;
    const Json& log = it == adapter.end() ? emptyLog : *it;
    const Json empty = Json::array();
    const Json& entries = log.contains("entries") && log["entries"].is_array() ? log["entries"] : empty;
    // An empty log still has room for one blank entry: 20 + 48 = 68 bytes. Three entries take 164.
    page->bytes.assign(kLogEntries + kLogEntry * (entries.size() ? entries.size() : 1), 0);
    page->attributes = boolean(log, "changeable", true) ? 0x10 : 0x00;
    ByteWriter w(page->bytes);
    w.u8(3, 0x0F);
    // The length is in four-byte words, 17 for the empty log. Header and entries are both
    // multiples of four, so nothing is lost in the division.
    w.u16(4, page->bytes.size() / 4);
    w.u8(6, 0x14);
    // "numLogEntries" overrides only the reported count; the page keeps the size and entries of
    // the array.
    w.u16(16, number(log, "numLogEntries", entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = kLogEntries + kLogEntry * i;
        const Json& e = entries[i];
        w.u64(at, number(e, "timeStamp"));
        w.u16(at + 12, number(e, "sequence"));
        w.u16(at + 14, number(e, "qualifier"));
        w.u32(at + 20, number(e, "code"));
        std::vector<uint8_t> args = hexBytes(text(e, "data"));
        // The data starts 28 bytes into a 48-byte entry, so a 21st byte would fall into the next
        // entry.
        for (size_t k = 0; k < args.size() && k < 20; ++k)
            w.u8(at + 28 + k, args[k]);
    }
    if (log.contains("claimLength"))
        page->claimed = static_cast<uint32_t>(number(log, "claimLength"));
    return true;
}

// Compares the queue's newest context with the one last announced for this handle, and starts a
// thread for the callback when they differ. It does not wait for that callback.
void notifyNewEvents(vmk_MgmtUserHandle handle, const VMK_MGMT_CALLBACK_INFO* callbacks, uint32_t count,
                     const Json& adapter) {
    VMK_MGMT_USER_CALLBACK function = nullptr;
    for (uint32_t i = 0; callbacks && i < count && i < MSGPT_CALLBACK_COUNT; ++i) {
        // The scan does not stop at a match, so the last fitting row wins.
        if (callbacks[i].callbackId == MSGPT_CB_NEW_EVENTS && callbacks[i].location == 2)
            function = reinterpret_cast<VMK_MGMT_USER_CALLBACK>(callbacks[i].callback);
    }
    if (!function || eventList(adapter).empty())
        return;
    uint32_t newest = newestContext(adapter);
    std::lock_guard<std::mutex> guard(gNotifierLock);
    Notifier& n = gNotifiers[handle];
    // Events already queued when the handle is first seen here are taken as known, and the
    // callback is not called for them.
    if (!n.seen) {
        n.seen = true;
        n.announced = newest;
        return;
    }
    if (newest == n.announced)
        return;
    if (n.thread) {
        // announced stays as it was, so a later call still sees the difference. Events arriving
        // meanwhile are covered by one notification.
        if (!n.done->load())
            return; // announced once the running notification has ended
        // The callback has returned by now, so this join waits only for the thread's last steps.
        n.thread->join();
        n.thread.reset();
    }
    n.announced = newest;
    n.done = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> done = n.done;
    // The lambda captures copies, never the Notifier, which may be erased from the map while the
    // callback runs.
    n.thread.reset(new std::thread([function, done] {
        function(0, 0, nullptr);
        done->store(true);
    }));
}

// Forgets the handle and waits for a running callback to end. A handle used again afterwards
// starts afresh, with its first events taken as known. Must not be called from the callback, as
// the thread would then join itself.
void stopNotifier(vmk_MgmtUserHandle handle) {
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> guard(gNotifierLock);
        auto it = gNotifiers.find(handle);
        if (it == gNotifiers.end())
            return;
        // Moved out so that the join happens after the lock is released; a long callback then does
        // not hold up the notifiers of other handles.
        thread = std::move(it->second.thread);
        gNotifiers.erase(it);
    }
    if (thread && thread->joinable())
        thread->join();
}

} // namespace hba
} // namespace sim
