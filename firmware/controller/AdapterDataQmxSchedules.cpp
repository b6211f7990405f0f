// The consistency-check schedule: its settings record (the standard layout is
// held once read, the extended one read on every call), its status record,
// and the accessors of the controller property commands.
#include <cstring>
#include <ctime>
#include <new>

#include "base/ArrayList.h"
#include "base/ByteOrder.h"
#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "transport/DcmdOpcodes.h"

using adpq::mailbox;

namespace {
// Firmware status of a controller that does not know the schedule command.
const uint32_t kNotSupported = 2;
} // namespace

// The extended record wins when it is present, and the result is null when neither has been read.
// The pointer still belongs to this object: callers edit the record in place, and the next
// getCcScProperties may free it.
uint8_t* AdapterDataQmx::ccRecord(uint32_t* size) const {
    if (ccSchedPropertiesExt) {
        *size = hxsched::kExtendedSize;
        return ccSchedPropertiesExt;
    }
    *size = hxsched::kCcSize;
    return ccSchedProperties;
}

// Once this returns 0, one of the two records is present and ccRecord is not null. An extended
// record is replaced on every call, so edits to it must be sent before anything calls this again.
uint32_t AdapterDataQmx::getCcScProperties() {
    DebugScope scope("AdapterDataQmx::getCcScProperties");
    if (ccSchedProperties) {
        return 0;
    }
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    // The controller information decides the layout, which is why it is read first. The record
    // size, the mailbox flag and the member that receives the record all follow from this one bit.
    bool extended = hxrec::flag(ctrlInfo, hxinfo::adapterOperations3_supportExtendedLd) != 0;
    uint32_t size =
        extended ? static_cast<uint32_t>(hxsched::kExtendedSize) : static_cast<uint32_t>(hxsched::kCcSize);
    // The old record goes before the new one is requested, so after a failed read ccRecord returns
    // null instead of stale settings. Callers must check the status before they use it.
    delete[] ccSchedPropertiesExt;
    ccSchedPropertiesExt = nullptr;
    uint8_t* record = new (std::nothrow) uint8_t[size];
    if (!record)
        return kAdpFailure;
    std::memset(record, 0, size);
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = extended ? 1 : 0;
    status = sendSized(HX_DCMD_CTRL_CC_SCHED_GET_PROPERTIES, mbox, record, size, size, size);
    // The buffer ends up with one owner: it is freed on failure, or else handed to the member that
    // matches its layout. ccRecord and the offset choices below tell the layouts apart by which
    // member is set.
    if (status != 0)
        delete[] record;
    else if (extended)
        ccSchedPropertiesExt = record;
    else
        ccSchedProperties = record;
    return scope.exit(status);
}

// Sends the record as it stands in memory and does not read one itself; without a record it
// returns 1. The setters below load the record, patch their fields and finish here, so fields they
// leave alone go back as they were read.
uint32_t AdapterDataQmx::setCcScProperties() {
    DebugScope scope("AdapterDataQmx::setCcScProperties");
    uint32_t size = 0;
    uint8_t* record = ccRecord(&size);
    if (!record)
        return 1;
    HX_DCMD_MBOX mbox = mailbox();
    // The flag must match the layout of the record being sent, as it did when the record was read.
    mbox.b[0] = ccSchedPropertiesExt ? 1 : 0;
    return sendSized(HX_DCMD_CTRL_CC_SCHED_SET_PROPERTIES, mbox, record, size, size);
}

uint32_t AdapterDataQmx::getCcScStatus(HX_CC_SCHED_STATUS* status) {
    DebugScope scope("AdapterDataQmx::getCcScStatus");
    if (!status)
        return kAdpFailure;
    std::memset(status, 0, sizeof(*status));
    return sendSized(HX_DCMD_CTRL_CC_SCHED_GET_STATUS, mailbox(), status, 0, sizeof(*status));
}

// Probes by reading the settings afresh. Both held records are dropped first, because a held
// standard record would make getCcScProperties return 0 without asking the controller. Edits not
// yet sent are lost.
uint32_t AdapterDataQmx::ccSchedSupported() {
    DebugScope scope("AdapterDataQmx::ccSchedSupported");
    delete[] ccSchedProperties;
    delete[] ccSchedPropertiesExt;
    ccSchedProperties = nullptr;
    ccSchedPropertiesExt = nullptr;
    // Just the one status means unsupported; every other result, a different failure included,
    // gives 1.
    return getCcScProperties() == kNotSupported ? 0 : 1;
}

namespace {
// Replaces the exclusion list in either layout: a bitmap in the extended record, an array of
// 16-bit ids in the standard one.
void writeExcluded(uint8_t* record, bool extended, ArrayList<uint16_t>* list) {
    uint32_t count = list->getCount();
    record[hxsched::kExcludedCount] = static_cast<uint8_t>(count);
    if (extended) {
        // The map is cleared first, otherwise drives excluded earlier would stay excluded.
        std::memset(record + hxsched::kExcludedMap, 0, hxsched::kExcludedMapBytes);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t id = static_cast<uint8_t>(list->get(static_cast<uint16_t>(i)));
            // One bit per id, lowest bit first: id 10 sets bit 2 of byte 1, which is 0x04.
            record[hxsched::kExcludedMap + id / 8] =
                static_cast<uint8_t>(record[hxsched::kExcludedMap + id / 8] | (1u << (id % 8)));
        }
        return;
    }
    // The standard layout has room for a fixed number of ids; the count says what was written.
    uint32_t room = count < hxsched::kCcListRoom ? count : static_cast<uint32_t>(hxsched::kCcListRoom);
    // Overwrites the count stored at the top, so ids beyond the room are dropped and the count
    // covers just those written. Older ids may remain behind it, and getCcSchedExcludedLdList does
    // not read that far.
    record[hxsched::kExcludedCount] = static_cast<uint8_t>(room);
    for (uint32_t i = 0; i < room; ++i)
        storeLe16(record + hxsched::kExcludedList + 2 * i, list->get(static_cast<uint16_t>(i)));
}
} // namespace

// Changes several settings with one send. A null excluded, a null or zeroed start, and a delay of
// 0xFFFFFFFF each leave the stored value as it is.
uint32_t AdapterDataQmx::setCcSchedMode(uint8_t mode, ArrayList<uint16_t>* excluded, const struct tm* start,
                                        uint32_t delay) {
    DebugScope scope("AdapterDataQmx::setCcSchedMode");
    uint32_t status = getCcScProperties();
    // Needed although getCcScProperties reads the controller information too: with a held standard
    // record that method returns before doing so, and ctrlInfo is used below.
    if (status == 0)
        status = getCtlrInfo();
    if (status != 0)
        return status;
    uint32_t size = 0;
    uint8_t* record = ccRecord(&size);
    bool extended = ccSchedPropertiesExt != nullptr;
    record[hxsched::kMode] = mode;
    // Mode 2 takes the controller's maxLds as its concurrency limit; for other modes the value
    // already in the record stays.
    if (mode == 2)
        record[hxsched::kMaxConcurrent] = ctrlInfo->maxLds;
    if (excluded)
        writeExcluded(record, extended, excluded);
    // A tm filled with zeros counts as no start time. Day 0 is not a real day of the month, so a
    // proper date passes this test. If the conversion fails, the stored start is kept.
    if (start && (start->tm_mday != 0 || start->tm_year != 0)) {
        uint32_t firmwareTime = 0;
        if (localToFirmware(start, &firmwareTime))
            storeLe32(record + (extended ? hxsched::kExtendedStart : hxsched::kCcStart), firmwareTime);
    }
    // Here 0xFFFFFFFF means "leave alone", and a requested delay of 0 is what gets stored as
    // 0xFFFFFFFF. A delay of 5 is stored as 5.
    if (delay != 0xFFFFFFFFu)
        storeLe32(record + (extended ? hxsched::kExtendedDelay : hxsched::kCcDelay),
                  delay ? delay : 0xFFFFFFFFu);
    return setCcScProperties();
}

uint32_t AdapterDataQmx::setCcScStartTime(const struct tm* start) {
    DebugScope scope("AdapterDataQmx::setCcScStartTime");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    if (!start)
        return kAdpFailure;
    uint32_t firmwareTime = 0;
    if (localToFirmware(start, &firmwareTime)) {
        uint32_t size = 0;
        storeLe32(ccRecord(&size) + (ccSchedPropertiesExt ? hxsched::kExtendedStart : hxsched::kCcStart),
                  firmwareTime);
    }
    return setCcScProperties();
}

// Unlike setCcSchedMode, this has no value for "leave alone": 0 and 0xFFFFFFFF both store
// 0xFFFFFFFF.
uint32_t AdapterDataQmx::setCcScExecDelay(uint32_t delay) {
    DebugScope scope("AdapterDataQmx::setCcScExecDelay");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    storeLe32(ccRecord(&size) + (ccSchedPropertiesExt ? hxsched::kExtendedDelay : hxsched::kCcDelay),
              delay ? delay : 0xFFFFFFFFu);
    return setCcScProperties();
}

uint32_t AdapterDataQmx::getCcSchedMode(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getCcSchedMode");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    if (out)
        *out = ccRecord(&size)[hxsched::kMode];
    return 0;
}

// Returns the stored value without translating it back, so a delay that was set as 0 reads as
// 0xFFFFFFFF.
uint32_t AdapterDataQmx::getCcSchedExecDelay(uint32_t* out) {
    DebugScope scope("AdapterDataQmx::getCcSchedExecDelay");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    if (out)
        *out =
            loadLe32(ccRecord(&size) + (ccSchedPropertiesExt ? hxsched::kExtendedDelay : hxsched::kCcDelay));
    return 0;
}

uint32_t AdapterDataQmx::getCcSchedStartTime(struct tm* start) {
    DebugScope scope("AdapterDataQmx::getCcSchedStartTime");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    uint32_t stored =
        loadLe32(ccRecord(&size) + (ccSchedPropertiesExt ? hxsched::kExtendedStart : hxsched::kCcStart));
    // Converted into a local first, so the caller's tm keeps its content when the stored time
    // cannot be converted.
    struct tm local = {};
    if (!firmwareToLocal(stored, &local))
        return kAdpFailure;
    if (start)
        *start = local;
    return 0;
}

// Ids are appended and the list is not emptied first, so pass an empty one to get just the
// excluded drives. A null list returns 0 once the record has been read.
uint32_t AdapterDataQmx::getCcSchedExcludedLdList(ArrayList<uint16_t>* list) {
    DebugScope scope("AdapterDataQmx::getCcSchedExcludedLdList");
    uint32_t status = getCcScProperties();
    if (status != 0)
        return status;
    if (!list)
        return 0;
    uint32_t size = 0;
    const uint8_t* record = ccRecord(&size);
    if (ccSchedPropertiesExt) {
        for (uint32_t id = 0; id < 256; ++id) {
            // The reverse of writeExcluded: 0x04 in byte 1 of the map gives id 10. The map alone
            // decides here, not the stored count, and ids come out in ascending order.
            if ((record[hxsched::kExcludedMap + id / 8] >> (id % 8)) & 1u)
                list->add(static_cast<uint16_t>(id));
        }
        return 0;
    }
    uint32_t count = record[hxsched::kExcludedCount];
    if (count > hxsched::kCcListRoom)
        count = hxsched::kCcListRoom;
    for (uint32_t i = 0; i < count; ++i)
        list->add(loadLe16(record + hxsched::kExcludedList + 2 * i));
    return 0;
}

// Exists so that the debug scope carries the name of the getter. Each getter fetches a new status
// record for its one field, so values from two getters may belong to different moments; use
// getCcScStatus for a consistent set.
uint32_t AdapterDataQmx::ccStatusGet(const char* name, HX_CC_SCHED_STATUS* status) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    return getCcScStatus(status);
}

uint32_t AdapterDataQmx::getCcSchedState(uint8_t* out) {
    HX_CC_SCHED_STATUS record = {};
    uint32_t status = ccStatusGet("getCcSchedState", &record);
    if (status == 0 && out)
        *out = record.state;
    return status;
}

uint32_t AdapterDataQmx::getCcSchedNumIteration(uint32_t* out) {
    HX_CC_SCHED_STATUS record = {};
    uint32_t status = ccStatusGet("getCcSchedNumIteration", &record);
    if (status == 0 && out)
        *out = record.numIteration;
    return status;
}

uint32_t AdapterDataQmx::getCcSchedNumLdDone(uint8_t* out) {
    HX_CC_SCHED_STATUS record = {};
    uint32_t status = ccStatusGet("getCcSchedNumLdDone", &record);
    if (status == 0 && out)
        *out = record.numLdDone;
    return status;
}
