// The enclosure fault monitor's poll: for every controller the drive list
// under the controller's lock, then the firmware revision check of its disks
// and the comparison of every enclosure's extended status with the one kept
// from the previous poll (the baseline), each change raised as a library
// event and handed to the registered callbacks.
#include "hbalib/ir3/Ir3EnclosureMonitor.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Enclosure.h"
#include "hbalib/ir3/Ir3EventLog.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/port/HbaEnclosureCompare.h"
#include "hbalib/port/HbaEventTable.h"
#include "transport/abi/HxLibRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kListSize = 8 + sizeof(HX_PD_LIST_ENTRY) * QV_MAX_PD_ENTRIES;
const uint8_t kTypeDisk = 0;
const uint8_t kArgTypeEnclosure = 23;

// The baselines belong to the monitor: one block per controller slot and
// enclosure index, kept for the life of the process. The device cache's
// enclosure table has 32-bit slots, too small for an address on a 64-bit
// host, so a slot holds the number of its block (0: none).
std::unique_ptr<uint8_t[]> gBaselines[QV_MAX_CONTROLLERS][QV_ENCL_BASELINE_SLOTS];
std::mutex gBaselineLock;

uint32_t baselineNumber(uint32_t slot, uint32_t enclIndex) {
    return slot * QV_ENCL_BASELINE_SLOTS + enclIndex + 1;
}

// The controller's baseline of the enclosure, or null when discovery
// recorded none. Called under gBaselineLock.
uint8_t* baselineOf(const CQvCtrl* ctrl, uint32_t slot, uint32_t enclIndex) {
    if (ctrl->pdInfo.enclosureTable[enclIndex] != baselineNumber(slot, enclIndex))
        return nullptr;
    return gBaselines[slot][enclIndex].get();
}

uint8_t* allocateBlock() {
    return new (std::nothrow) uint8_t[QV_ENCL_BASELINE_SIZE]();
}

// The enclosure of one comparison, for its events.
struct Enclosure {
    uint32_t slot;
    uint8_t enclIndex;
    uint16_t enclDevId;
};

// Raises one enclosure event for the controller slot; a row already holding
// its records takes no more in this poll.
void raiseEnclEvent(void* context, uint32_t code, uint32_t element) {
    const Enclosure* e = static_cast<const Enclosure*>(context);
    std::lock_guard<std::mutex> rows(gQVEventLock);
    const QV_EVENT_DESCRIPTION* row = QvEventRow(code);
    HX_EVT_DETAIL* record = row ? QvNextLibEvent(e->slot) : nullptr;
    if (!record) {
        Ir3DebugLog("monitorEnclosureFault: event %u of controller slot %u dropped\n", code, e->slot);
        return;
    }
    InitLibEnclEvent(e->slot, record, code, row->eventClass, e->enclIndex, e->enclDevId);
    HbaPut32(record->args + 4, element);
    QvDescribeLibEvent(record, kArgTypeEnclosure, row->text);
}

} // namespace

void QvDescribeLibEvent(HX_EVT_DETAIL* record, uint8_t argType, const char* format) {
    char text[512] = {};
    GenerateDescStr(text, sizeof(text), argType, format, ArgCountOf(argType),
                    reinterpret_cast<const uint8_t*>(record));
    std::memset(record->description, 0, sizeof(record->description));
    std::memcpy(record->description, text, strnlen(text, sizeof(record->description) - 1));
}

uint32_t initEnclosureStatus(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex) {
    QvScope scope("initEnclosureStatus");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    uint32_t slot = GetCtrlIndex(ctrlId);
    if (!ctrl || slot >= QV_MAX_CONTROLLERS) {
        Ir3DebugLog("initEnclosureStatus: Null controller pointer.\n");
        return QV_ERR_NULL_POINTER;
    }
    if (enclIndex >= QV_ENCL_BASELINE_SLOTS) {
        Ir3DebugLog("initEnclosureStatus: enclosure index %u out of range\n", enclIndex);
        return QV_ERR_INVALID_PARAM;
    }
    std::unique_ptr<uint8_t[]> current(allocateBlock());
    if (!current) {
        Ir3DebugLog("initEnclosureStatus: memory alloc failed\n");
        return QV_ERR_MEMORY_ALLOC;
    }
    {
        // A baseline of an earlier discovery starts again from zero.
        std::lock_guard<std::mutex> lock(gBaselineLock);
        std::unique_ptr<uint8_t[]>& block = gBaselines[slot][enclIndex];
        if (!block)
            block.reset(allocateBlock());
        if (!block) {
            Ir3DebugLog("initEnclosureStatus: memory alloc failed for the baseline\n");
            return QV_ERR_MEMORY_ALLOC;
        }
        std::memset(block.get(), 0, QV_ENCL_BASELINE_SIZE);
        ctrl->pdInfo.enclosureTable[enclIndex] = baselineNumber(slot, enclIndex);
    }
    uint32_t status = GetEnclStatusExFunc(ctrlId, enclDevId, QV_ENCL_BASELINE_SIZE, current.get());
    if (status == 0) {
        std::lock_guard<std::mutex> lock(gBaselineLock);
        if (uint8_t* baseline = baselineOf(ctrl, slot, enclIndex))
            std::memcpy(baseline, current.get(), QV_ENCL_BASELINE_SIZE);
    }
    return status;
}

uint32_t getEnclosureFault(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex) {
    QvScope scope("getEnclosureFault");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        Ir3DebugLog("getEnclosureFault: Null controller pointer.\n");
        return QV_ERR_NULL_POINTER;
    }
    uint32_t slot = GetCtrlIndex(ctrlId);
    if (slot >= QV_MAX_CONTROLLERS)
        return QV_ERR_INVALID_CTRL;
    if (enclIndex >= QV_ENCL_BASELINE_SLOTS)
        return QV_ERR_INVALID_PARAM;
    std::unique_ptr<uint8_t[]> current(allocateBlock());
    if (!current) {
        Ir3DebugLog("getEnclosureFault: memory alloc failed\n");
        return QV_ERR_MEMORY_ALLOC;
    }
    {
        std::lock_guard<std::mutex> lock(gBaselineLock);
        if (!baselineOf(ctrl, slot, enclIndex)) {
            Ir3DebugLog("getEnclosureFault: Null pointer for previous enclosure status\n");
            return QV_ERR_NULL_POINTER;
        }
    }
    uint32_t status = GetEnclStatusExFunc(ctrlId, enclDevId, QV_ENCL_BASELINE_SIZE, current.get());
    std::lock_guard<std::mutex> lock(gBaselineLock);
    uint8_t* baseline = baselineOf(ctrl, slot, enclIndex);
    if (!baseline)
        return QV_ERR_NULL_POINTER;
    if (status == 0) {
        Enclosure enclosure{slot, static_cast<uint8_t>(enclIndex), enclDevId};
        HbaCompareEnclosureStatus(current.get(), baseline, QV_ENCL_BASELINE_SIZE, &raiseEnclEvent,
                                  &enclosure);
    }
    // A failed read leaves what it read: the next good one reports every
    // power supply and fan as inserted.
    std::memcpy(baseline, current.get(), QV_ENCL_BASELINE_SIZE);
    return status;
}

uint32_t DiscoverDriveListPass(uint32_t ctrlId) {
    QvScope scope("DiscoverDriveListPass");
    std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[kListSize]());
    if (!list)
        return QV_ERR_MEMORY_ALLOC;
    if (GetPDListIR(ctrlId, list.get(), kListSize) != 0)
        return 0;
    uint32_t count = QvDriveListCount(list.get(), kListSize);
    for (uint32_t i = 0; i < count; ++i) {
        HX_PD_LIST_ENTRY e = QvDriveListEntry(list.get(), i);
        if (e.scsiDevType == kTypeDisk)
            initPdFwRevList(ctrlId, e.deviceId);
        if (e.deviceId == e.enclDeviceId)
            initEnclosureStatus(ctrlId, e.enclDeviceId, e.enclIndex);
    }
    return 0;
}

void QvPollEnclosures() {
    QvScope scope("QvPollEnclosures");
    for (uint32_t i = 0; i < gQVSystemIR.ctrlCount && i < QV_MAX_CONTROLLERS; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(i);
        if (!ctrl) {
            Ir3DebugLog("monitorEnclosureFault: Following controller not found : ctrlInd %d\n", i);
            continue;
        }
        if (ctrl->failedStatus != 0)
            continue; // failed discovery: not asked
        bool locked = QVAcquireMutex(&ctrl->lock) == 0;
        if (!locked)
            Ir3DebugLog("monitorEnclosureFault: controller lock failed\n");
        // The records of the previous controller have been handed on.
        {
            std::lock_guard<std::mutex> rows(gQVEventLock);
            std::memset(static_cast<void*>(gQVEvent), 0, sizeof(gQVEvent));
            std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
        }
        std::unique_ptr<uint8_t[]> list(new (std::nothrow) uint8_t[kListSize]());
        if (!list) {
            Ir3DebugLog("monitorEnclosureFault: memory alloc failed\n");
            if (locked)
                QVReleaseMutex(&ctrl->lock);
            return;
        }
        uint32_t ctrlId = ctrl->ctrlId;
        uint32_t status = GetPDListIR(ctrlId, list.get(), kListSize);
        if (locked) // a lock not taken is not released
            QVReleaseMutex(&ctrl->lock);
        if (status == 0) {
            monitorPdFwRev(ctrlId, list.get(), kListSize);
            uint32_t count = QvDriveListCount(list.get(), kListSize);
            for (uint32_t j = 0; j < count; ++j) {
                HX_PD_LIST_ENTRY e = QvDriveListEntry(list.get(), j);
                if (e.deviceId == e.enclDeviceId)
                    getEnclosureFault(ctrlId, e.deviceId, e.enclIndex);
            }
        } else {
            Ir3DebugLog("monitorEnclosureFault: drive list of controller 0x%X failed 0x%X\n", ctrlId, status);
        }
        RetrieveNewAens(0, 0, nullptr);
    }
}

} // namespace __VEK_PELLIX_IR3__
