// Patrol read: the settings record (read anew for every operation, written
// back whole), its status record and the start, stop, suspend and resume
// actions.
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

uint8_t* AdapterDataQmx::prRecord(uint32_t* size) const {
    if (prPropertiesExt) {
        *size = hxsched::kExtendedSize;
        return prPropertiesExt;
    }
    *size = hxsched::kPrSize;
    return prProperties;
}

uint32_t AdapterDataQmx::setPrProperties() {
    DebugScope scope("AdapterDataQmx::setPrProperties");
    uint32_t size = 0;
    uint8_t* record = prRecord(&size);
    if (!record)
        return 1;
    HX_DCMD_MBOX mbox = mailbox();
    mbox.b[0] = prPropertiesExt ? 1 : 0;
    return sendSized(HX_DCMD_CTRL_PR_SET_PROPERTIES, mbox, record, size, size);
}

uint32_t AdapterDataQmx::getPrStatus(HX_PR_STATUS* status) {
    DebugScope scope("AdapterDataQmx::getPrStatus");
    if (!status)
        return kAdpFailure;
    std::memset(status, 0, sizeof(*status));
    return sendSized(HX_DCMD_CTRL_PR_GET_STATUS, mailbox(), status, 0, sizeof(*status));
}

uint32_t AdapterDataQmx::startPr() {
    DebugScope scope("AdapterDataQmx::startPr");
    return sendSized(HX_DCMD_CTRL_PR_START, mailbox(), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::stopPr() {
    DebugScope scope("AdapterDataQmx::stopPr");
    return sendSized(HX_DCMD_CTRL_PR_STOP, mailbox(), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::suspendPr() {
    DebugScope scope("AdapterDataQmx::suspendPr");
    return sendSized(HX_DCMD_CTRL_PR_SUSPEND_RESUME, mailbox(0), nullptr, 0, 0);
}

uint32_t AdapterDataQmx::resumePr() {
    DebugScope scope("AdapterDataQmx::resumePr");
    return sendSized(HX_DCMD_CTRL_PR_SUSPEND_RESUME, mailbox(1), nullptr, 0, 0);
}

// The settings read for a getter: the record, or null when it cannot be read.
uint32_t AdapterDataQmx::prSetByte(const char* name, uint32_t offset, uint8_t value) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    if (getPrProperties() != 0)
        return kAdpFailure;
    uint32_t size = 0;
    uint8_t* record = prRecord(&size);
    record[offset] = value;
    return setPrProperties();
}

uint32_t AdapterDataQmx::setPrMode(uint8_t mode) {
    return prSetByte("setPrMode", hxsched::kMode, mode);
}

uint32_t AdapterDataQmx::setMaxConcurrentPD(uint8_t count) {
    return prSetByte("setMaxConcurrentPD", hxsched::kMaxConcurrent, count);
}

uint8_t AdapterDataQmx::getPrMode() {
    DebugScope scope("AdapterDataQmx::getPrMode");
    if (getPrProperties() != 0)
        return 0;
    uint32_t size = 0;
    return prRecord(&size)[hxsched::kMode];
}

uint32_t AdapterDataQmx::getPrConcurrentPd() {
    DebugScope scope("AdapterDataQmx::getPrConcurrentPd");
    if (getPrProperties() != 0)
        return 0;
    uint32_t size = 0;
    return prRecord(&size)[hxsched::kMaxConcurrent];
}

uint32_t AdapterDataQmx::setPrExecDelay(uint32_t delay) {
    DebugScope scope("AdapterDataQmx::setPrExecDelay");
    if (getPrProperties() != 0)
        return kAdpFailure;
    uint32_t size = 0;
    uint8_t* record = prRecord(&size);
    storeLe32(record + (prPropertiesExt ? hxsched::kExtendedDelay : hxsched::kPrDelay), delay);
    return setPrProperties();
}

uint32_t AdapterDataQmx::getPrExecDelay() {
    DebugScope scope("AdapterDataQmx::getPrExecDelay");
    if (getPrProperties() != 0)
        return 0;
    uint32_t size = 0;
    return loadLe32(prRecord(&size) + (prPropertiesExt ? hxsched::kExtendedDelay : hxsched::kPrDelay));
}

uint32_t AdapterDataQmx::setPrStartTime(const struct tm* start) {
    DebugScope scope("AdapterDataQmx::setPrStartTime");
    if (getPrProperties() != 0 || !start)
        return kAdpFailure;
    uint32_t firmwareTime = 0;
    if (localToFirmware(start, &firmwareTime)) {
        uint32_t size = 0;
        storeLe32(prRecord(&size) + (prPropertiesExt ? hxsched::kExtendedStart : hxsched::kPrStart),
                  firmwareTime);
    }
    return setPrProperties();
}

// Excluded ids: the standard layout's list is written up to its room; the
// extended layout's map takes the low 8 bits of each id.
uint32_t AdapterDataQmx::setPRSchedExcludedLdList(ArrayList<uint16_t>* list) {
    DebugScope scope("AdapterDataQmx::setPRSchedExcludedLdList");
    uint32_t status = getPrProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    uint8_t* record = prRecord(&size);
    uint32_t count = list ? list->getCount() : 0;
    record[hxsched::kExcludedCount] = static_cast<uint8_t>(count);
    if (prPropertiesExt) {
        std::memset(record + hxsched::kExcludedMap, 0, hxsched::kExcludedMapBytes);
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t id = static_cast<uint8_t>(list->get(static_cast<uint16_t>(i)));
            record[hxsched::kExcludedMap + id / 8] =
                static_cast<uint8_t>(record[hxsched::kExcludedMap + id / 8] | (1u << (id % 8)));
        }
    } else {
        uint32_t room = count < hxsched::kPrListRoom ? count : hxsched::kPrListRoom;
        if (room < count)
            record[hxsched::kExcludedCount] = static_cast<uint8_t>(room);
        for (uint32_t i = 0; i < room; ++i)
            storeLe16(record + hxsched::kExcludedList + 2 * i, list->get(static_cast<uint16_t>(i)));
    }
    return setPrProperties();
}

namespace {
// Appends the excluded ids of a schedule record: the list (bounded by its room)
// or the map in increasing id order.
void appendExcluded(const uint8_t* record, bool extended, uint32_t room, ArrayList<uint16_t>* list) {
    if (!list)
        return;
    if (extended) {
        for (uint32_t id = 0; id < 256; ++id) {
            if ((record[hxsched::kExcludedMap + id / 8] >> (id % 8)) & 1u)
                list->add(static_cast<uint16_t>(id));
        }
        return;
    }
    uint32_t count = record[hxsched::kExcludedCount];
    if (count > room)
        count = room;
    for (uint32_t i = 0; i < count; ++i)
        list->add(loadLe16(record + hxsched::kExcludedList + 2 * i));
}
} // namespace

uint32_t AdapterDataQmx::getPRSchedExcludedLdList(ArrayList<uint16_t>* list) {
    DebugScope scope("AdapterDataQmx::getPRSchedExcludedLdList");
    uint32_t status = getPrProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    appendExcluded(prRecord(&size), prPropertiesExt != nullptr, hxsched::kPrListRoom, list);
    return 0;
}

// The SSD patrol-read switch is changed only on a controller whose properties
// say SSD patrol read is on; the properties are read afresh first.
uint32_t AdapterDataQmx::setSSDPrStatus(uint8_t value) {
    DebugScope scope("AdapterDataQmx::setSSDPrStatus");
    HX_CTLR_PROP* fresh = new (std::nothrow) HX_CTLR_PROP;
    if (!fresh)
        return kAdpFailure;
    std::memset(fresh, 0, sizeof(*fresh));
    uint32_t status = sendSized(HX_DCMD_CTRL_GET_PROPERTIES, mailbox(), fresh, 0, sizeof(*fresh));
    delete ctlrProp;
    ctlrProp = nullptr;
    ctlrPropDirty = 0;
    if (status != 0) {
        delete fresh;
        return status;
    }
    ctlrProp = fresh;
    status = getPrProperties();
    if (status != 0)
        return status;
    if (!hxrec::flag(ctlrProp, hxprop::ssdPatrolRead))
        return kAdpFailure;
    uint32_t size = 0;
    prRecord(&size)[hxsched::kSsdPatrolRead] = value;
    return setPrProperties();
}

uint32_t AdapterDataQmx::getSSDPrStatus(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getSSDPrStatus");
    uint32_t status = getHxCtlrProp();
    if (status == 0)
        status = getPrProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    if (out)
        *out = prRecord(&size)[hxsched::kSsdPatrolRead];
    return 0;
}

uint32_t AdapterDataQmx::getPrState() {
    DebugScope scope("AdapterDataQmx::getPrState");
    HX_PR_STATUS status = {};
    return getPrStatus(&status) == 0 ? status.state : 3;
}

uint32_t AdapterDataQmx::getPrNumIteration() {
    DebugScope scope("AdapterDataQmx::getPrNumIteration");
    HX_PR_STATUS status = {};
    return getPrStatus(&status) == 0 ? status.numIteration : 0;
}

uint32_t AdapterDataQmx::getPrNumPdComplete() {
    DebugScope scope("AdapterDataQmx::getPrNumPdComplete");
    HX_PR_STATUS status = {};
    if (getPrStatus(&status) != 0 || status.state != 2)
        return 0;
    return status.numPdDone;
}

uint32_t AdapterDataQmx::getPatrolReadSchedStartTime(struct tm* start) {
    DebugScope scope("AdapterDataQmx::getPatrolReadSchedStartTime");
    uint32_t status = getPrProperties();
    if (status != 0)
        return status;
    uint32_t size = 0;
    uint32_t next =
        loadLe32(prRecord(&size) + (prPropertiesExt ? hxsched::kExtendedStart : hxsched::kPrStart));
    struct tm local = {};
    if (!firmwareToLocal(next, &local))
        return kAdpFailure;
    if (start)
        *start = local;
    return 0;
}
