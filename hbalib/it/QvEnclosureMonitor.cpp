// The enclosure fault monitor: one thread that about every 300 seconds reads
// the extended status of every enclosure of every controller, compares it
// with the status of the previous poll (the baseline) and raises a library
// event for each power supply, fan and temperature change it sees.
#include <cstring>
#include <memory>
#include <new>
#include <pthread.h>

#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvDriveList.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaEnclosureCompare.h"
#include "hbalib/port/HbaRequestCache.h"

namespace {

const uint32_t kSleepMs = 3000;
const uint32_t kSleepSliceMs = 100; // the stop flag is seen within one slice

bool stopRequested() {
    return gQVExitEnclosureMonitor.load() != 0;
}

void putU32(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// Raises one enclosure event for the controller slot; a row already holding
// its 128 records takes no more in this poll.
void raiseEnclEvent(uint32_t slot, uint32_t code, uint8_t enclIndex, uint16_t enclDevId, uint32_t element) {
    std::lock_guard<std::mutex> rows(gQVEventLock);
    const QV_EVENT_DESCRIPTION* row = QvEventRow(code);
    HX_EVT_DETAIL* record = row ? QvNextLibEvent(slot) : nullptr;
    if (!record) {
        QvDebugLog(QV_DBG_ERROR, "monitorEnclosureFault: event %u of controller slot %u dropped", code, slot);
        return;
    }
    InitLibEnclEvent(slot, record, code, row->eventClass, enclIndex, enclDevId);
    putU32(record->args + 4, element);
    char text[QV_EVENT_TEXT_SIZE];
    std::memset(text, 0, sizeof(text));
    GenerateDescStr(text, 23, row->text, 2, static_cast<uint32_t>(enclIndex), element);
    QvSetDescription(record, text);
}

// The raise of the comparison: the controller slot and the enclosure.
struct EnclosureOfPoll {
    uint32_t slot;
    uint8_t enclIndex;
    uint16_t enclDevId;
};
void raiseOfPoll(void* context, uint32_t code, uint32_t element) {
    const EnclosureOfPoll* e = static_cast<const EnclosureOfPoll*>(context);
    raiseEnclEvent(e->slot, code, e->enclIndex, e->enclDevId, element);
}

uint8_t* allocateBlock() {
    uint8_t* block = new (std::nothrow) uint8_t[QV_ENCL_BASELINE_SIZE];
    if (block)
        std::memset(block, 0, QV_ENCL_BASELINE_SIZE);
    return block;
}

// Sleeps the monitor's 3 seconds in slices, so that a stop is seen at once.
void sleepUnlessStopped() {
    for (uint32_t slept = 0; slept < kSleepMs && !stopRequested(); slept += kSleepSliceMs)
        QVSleep(kSleepSliceMs);
}

} // namespace

uint32_t initEnclosureStatus(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex) {
    QvTrace scope("initEnclosureStatus");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl) {
        QvDebugLog(QV_DBG_ERROR, "initEnclosureStatus: Null controller pointer.");
        return QV_ERR_NULL_POINTER;
    }
    if (enclIndex >= QV_ENCL_BASELINE_SLOTS) {
        QvDebugLog(QV_DBG_ERROR, "initEnclosureStatus: enclosure index %u out of range", enclIndex);
        return QV_ERR_INDEX_RANGE;
    }
    std::unique_ptr<uint8_t[]> current(allocateBlock());
    if (!current) {
        QvDebugLog(QV_DBG_ERROR, "initEnclosureStatus: memory alloc failed");
        return QV_ERR_MEMORY_ALLOC;
    }
    uint8_t* baseline = allocateBlock();
    if (!baseline) {
        QvDebugLog(QV_DBG_ERROR, "initEnclosureStatus: memory alloc failed for the baseline");
        return QV_ERR_MEMORY_ALLOC;
    }
    // A baseline of an earlier discovery is replaced.
    delete[] ctrl->pdInfo.enclosureTable[enclIndex];
    ctrl->pdInfo.enclosureTable[enclIndex] = baseline;
    uint32_t status = GetEnclStatusExFunc(ctrlId, enclDevId, QV_ENCL_BASELINE_SIZE, current.get());
    if (status == 0)
        std::memcpy(baseline, current.get(), QV_ENCL_BASELINE_SIZE);
    return status;
}

uint32_t getEnclosureFault(uint32_t ctrlId, uint16_t enclDevId, uint32_t enclIndex) {
    QvTrace scope("getEnclosureFault");
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl) {
        QvDebugLog(QV_DBG_ERROR, "getEnclosureFault: Null controller pointer.");
        return QV_ERR_NULL_POINTER;
    }
    uint32_t slot = GetCtrlIndex(&gQVSystemIT, ctrlId);
    if (slot == QV_CTRL_FREE)
        return QV_ERR_INVALID_CTRL;
    if (enclIndex >= QV_ENCL_BASELINE_SLOTS) {
        QvDebugLog(QV_DBG_ERROR, "getEnclosureFault: enclosure index %u out of range", enclIndex);
        return QV_ERR_INDEX_RANGE;
    }
    std::unique_ptr<uint8_t[]> current(allocateBlock());
    if (!current) {
        QvDebugLog(QV_DBG_ERROR, "getEnclosureFault: memory alloc failed");
        return QV_ERR_MEMORY_ALLOC;
    }
    uint8_t* baseline = ctrl->pdInfo.enclosureTable[enclIndex];
    if (!baseline) {
        QvDebugLog(QV_DBG_ERROR, "getEnclosureFault: Null pointer for previous enclosure status");
        return QV_ERR_NULL_POINTER;
    }
    uint32_t status = GetEnclStatusExFunc(ctrlId, enclDevId, QV_ENCL_BASELINE_SIZE, current.get());
    if (status == 0) {
        EnclosureOfPoll enclosure{slot, static_cast<uint8_t>(enclIndex), enclDevId};
        HbaCompareEnclosureStatus(current.get(), baseline, QV_ENCL_BASELINE_SIZE, &raiseOfPoll, &enclosure);
    }
    std::memcpy(baseline, current.get(), QV_ENCL_BASELINE_SIZE);
    return status;
}

void QvPollEnclosures() {
    QvTrace scope("QvPollEnclosures");
    for (uint32_t i = 0; i < gQVSystemIT.ctrlCount && i < QV_MAX_CONTROLLERS; ++i) {
        CQvCtrl* ctrl = GetCtrlByIndex(&gQVSystemIT, i);
        if (!ctrl) {
            QvDebugLog(QV_DBG_ERROR, "monitorEnclosureFault: Following controller not found : ctrlInd %d", i);
            continue;
        }
        if (ctrl->failedStatus != 0)
            continue; // failed discovery: not asked
        if (QVAcquireMutex(&ctrl->lock) != 0)
            QvDebugLog(QV_DBG_ERROR, "monitorEnclosureFault: controller lock failed");
        {
            std::lock_guard<std::mutex> rows(gQVEventLock);
            std::memset(gQVEventCount, 0, sizeof(gQVEventCount));
        }
        std::unique_ptr<HX_PD_LIST> list(new (std::nothrow) HX_PD_LIST);
        if (!list) {
            QvDebugLog(QV_DBG_ERROR, "monitorEnclosureFault: memory alloc failed");
            QVReleaseMutex(&ctrl->lock);
            return;
        }
        std::memset(static_cast<void*>(list.get()), 0, sizeof(*list));
        uint32_t status = GetPDListIT(ctrl->ctrlId, list.get(), sizeof(*list));
        QVReleaseMutex(&ctrl->lock);
        if (status == 0) {
            uint32_t n = list->count < HX_PD_LIST_MAX_ENTRIES ? list->count : HX_PD_LIST_MAX_ENTRIES;
            for (uint32_t j = 0; j < n; ++j) {
                const HX_PD_ENTRY& e = list->addr[j];
                if (e.deviceId != e.enclDeviceId)
                    continue;
                uint32_t result = getEnclosureFault(ctrl->ctrlId, e.deviceId, e.enclIndex);
                if (result != 0)
                    QvDebugLog(QV_DBG_ERROR, "%s: Error getEnclosureFault CtrlID:%d Result %d",
                               "monitorEnclosureFault", ctrl->ctrlId, result);
            }
        }
        // The records raised for this controller reach the callbacks before
        // the next controller's poll clears the counts.
        RetrieveNewAens(0, 0, nullptr);
    }
}

void* monitorEnclosureFault(void*) {
    HbaFreshScope fresh; // a thread that polls: what it asks goes to the adapter
    QvTrace scope("monitorEnclosureFault");
    if (stopRequested())
        return nullptr;
    uint16_t ticks = 0;
    for (;;) {
        if (ticks >= QV_ENCL_POLL_TICKS) {
            QvPollEnclosures();
            ticks = 0;
        } else {
            ticks = static_cast<uint16_t>(ticks + kSleepMs / 1000);
        }
        if (stopRequested())
            break;
        sleepUnlessStopped();
        if (stopRequested())
            break;
    }
    return nullptr;
}

uint32_t setupEnclosureFaultMonitor() {
    QvTrace scope("setupEnclosureFaultMonitor");
    if (gpThreadEnclosureMonitorArgs)
        return 0; // one monitor at most
    gpThreadEnclosureMonitorArgs = new (std::nothrow) QV_MONITOR_ARGS;
    if (!gpThreadEnclosureMonitorArgs) {
        QvDebugLog(QV_DBG_ERROR, "setupEnclosureFaultMonitor: memory alloc failed!!");
        return QV_ERR_MEMORY_ALLOC;
    }
    std::memset(static_cast<void*>(gpThreadEnclosureMonitorArgs), 0, sizeof(QV_MONITOR_ARGS));
    // Joinable: the stop of the event threads joins it.
    if (pthread_create(&gpThreadEnclosureMonitorArgs->thread, nullptr, &monitorEnclosureFault,
                       gpThreadEnclosureMonitorArgs) != 0) {
        QvDebugLog(QV_DBG_ERROR, "setupEnclosureFaultMonitor: pthread_create failed");
        delete gpThreadEnclosureMonitorArgs;
        gpThreadEnclosureMonitorArgs = nullptr;
        return QV_ERR_MONITOR_FAILED;
    }
    return 0;
}

void QvFreeEnclosureBaselines(CQvCtrl* ctrl) {
    for (uint8_t*& baseline : ctrl->pdInfo.enclosureTable) {
        delete[] baseline;
        baseline = nullptr;
    }
}
