// The library's event log: the sorted queues of one batch of a source's
// entries with their index operations and count, the reads of the adapter's
// firmware log (log page 0) and of the driver's event log, the mappings of
// their entries to event records, and the three event-log commands.
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2Events.h"
#include "hbalib/abi/Mpi2Frames.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvDeviceCache.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "hbalib/port/HbaLogClearMarks.h"

namespace {

// Set when a topology change added or removed a device since the last
// discovery start, per controller slot.
uint8_t gTopologyChanged[QV_MAX_CONTROLLERS];

// Fills out the rest of a mapped record that counts: class, locale, argument
// type and the description cut to 127 characters.
void finishRecord(HX_EVT_DETAIL* record, const QV_EVENT_DESCRIPTION* row, const char* text) {
    record->eventClass = row->eventClass;
    record->locale = row->locale;
    record->argType = static_cast<uint8_t>(row->argType);
    QvSetDescription(record, text);
}

} // namespace

int32_t GetQueueCount(CCircularQueue* queue, uint32_t* seqNum, uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl)
        return static_cast<int16_t>(QV_ERR_INVALID_CTRL);
    bool lost = false;
    int32_t count = QvQueueNewCount(queue, seqNum, &lost);
    if (lost) {
        QvDebugLog(QV_DBG_ENTRY, "GetQueueCount: events lost, the cache is rebuilt");
        UpdateCtrlCache(ctrl);
    }
    return count;
}

// Reads.

uint32_t GetLogPage0(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    uint32_t status = QvReadPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_LOG, 0, 0,
                                 QV_LOG_PAGE0_START, page, length);
    if (status == (QV_MPI_STATUS_FLAG | MPI2_IOCSTATUS_CONFIG_INVALID_PAGE))
        QvDebugLog(QV_DBG_ERROR,
                   "GetLogPage0: LogPage0 may not be supported by this version of the firmware.\n");
    return status;
}

namespace {

// Runs work under the controller's lock; 0x800A when there is no controller.
template <typename Work> uint32_t withCtrlLock(uint32_t ctrlId, const char* name, Work work) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    if (!ctrl) {
        QvDebugLog(QV_DBG_ERROR, "%s: pCtrl for ctrlId %d is NULL\n", name, ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    uint32_t status = QVAcquireMutex(&ctrl->lock);
    if (status != 0)
        return status;
    uint32_t result = work();
    uint32_t released = QVReleaseMutex(&ctrl->lock);
    return released != 0 ? released : result;
}

} // namespace

uint32_t GetFirmwareLogWithMutex(uint32_t ctrlId, uint8_t** page, uint32_t* length) {
    return withCtrlLock(ctrlId, "GetFirmwareLogWithMutex", [&] { return GetLogPage0(ctrlId, page, length); });
}

uint32_t GetDriverEventsWithMutex(uint32_t ctrlId, void* buffer, uint32_t size) {
    return withCtrlLock(ctrlId, "GetDriverEventsWithMutex",
                        [&] { return GetEventsPage(ctrlId, buffer, size); });
}

uint32_t MapFirmwareLogWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out) {
    uint32_t status = withCtrlLock(ctrlId, "MapFirmwareLogWithMutex", [&] {
        MapFirmwareLog(request, out);
        return 0u;
    });
    if (status == QV_ERR_INVALID_CTRL)
        request->numEntries = 0;
    return status;
}

uint32_t MapDriverEventsWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out) {
    uint32_t status = withCtrlLock(ctrlId, "MapDriverEventsWithMutex", [&] {
        MapDriverEvents(request, out);
        return 0u;
    });
    if (status == QV_ERR_INVALID_CTRL)
        request->numEntries = 0;
    return status;
}

// Mapping.

namespace {

// The first index to map and the number of entries from request->seqNum on;
// false when there is nothing to map (numEntries is then 0).
bool startMapping(MapEvt* request, const char* name, int16_t* idx, int32_t* newCount, CQvCtrl** ctrl) {
    *idx = GetElementIndex(request->queue, request->seqNum);
    *newCount = GetQueueCount(request->queue, &request->seqNum, request->ctrlId);
    if (*newCount > 0 && *idx < 0)
        *idx = GetOldestElementIndex(request->queue);
    *ctrl = GetCtrl(&gQVSystemIT, request->ctrlId);
    if (!*ctrl) {
        QvDebugLog(QV_DBG_ERROR, "%s: Invalid Ctrl Id %d\n", name, request->ctrlId);
        request->numEntries = 0;
        return false;
    }
    if (*newCount <= 0 || request->numEntries == 0 || *idx < 0) {
        request->numEntries = 0;
        return false;
    }
    return true;
}

// One firmware log entry: the row it maps to (null: none), with the record's
// arguments and the text filled.
const QV_EVENT_DESCRIPTION* mapLogEntry(uint32_t ctrlId, const uint8_t* entry, HX_EVT_DETAIL* record,
                                        char* text) {
    const uint8_t* logData = entry + 20;
    uint32_t code = HbaGet32(logData);
    uint32_t rowCode;
    switch (code) {
    case 1:
        rowCode = 0x000;
        break;
    case 2:
        rowCode = 0x014;
        break;
    case 3:
        rowCode = 0x015;
        break;
    case 4:
        rowCode = 0x016;
        break;
    case 27:
        rowCode = 0x0BD;
        break;
    case 30:
        rowCode = 0x0DE;
        break;
    case 93:
        rowCode = 0x12B;
        break;
    case 94:
        rowCode = 0x12C;
        break;
    default:
        QvDebugLog(QV_DBG_ENTRY, "MapFirmwareLog : Event not mapped; pLogDetail->EventCode = 0x%x\n", code);
        return nullptr;
    }
    const QV_EVENT_DESCRIPTION* row = &EventDescription[rowCode];
    record->code = rowCode;
    const uint8_t* args = logData + 8;
    switch (code) {
    case 1:
        std::memcpy(record->args, args, 8);
        QvPrintRow(text, row->text, HbaGet16(args + 2), HbaGet16(args), HbaGet16(args + 6),
                   HbaGet16(args + 4));
        break;
    case 3: {
        char name[21];
        std::memcpy(name, args, 20);
        name[20] = '\0';
        std::memcpy(record->args, args, 20);
        QvPrintRow(text, row->text, name);
        break;
    }
    case 27:
    case 93:
    case 94: {
        QV_FW_DEVICE_ADDRESS address;
        address.devHandle = HbaGet16(args);
        address.enclIndex = args[2];
        address.slot = args[3];
        FillDeviceAddress(ctrlId, &address, record);
        GenerateDescStr(text, 10, row->text, 1, HbaGet32(record->args));
        break;
    }
    default:
        QvPrintPlain(text, row->text);
        break;
    }
    return row;
}

} // namespace

void MapFirmwareLog(MapEvt* request, HX_EVT_DETAIL* out) {
    int16_t idx;
    int32_t newCount;
    CQvCtrl* ctrl;
    if (!startMapping(request, "MapFirmwareLog", &idx, &newCount, &ctrl))
        return;
    const CCircularQueue* queue = request->queue;
    uint16_t k = 0;
    char text[QV_EVENT_TEXT_SIZE];
    for (int32_t i = 0;; ++i) {
        const uint8_t* entry = QvQueueEntry(queue, idx);
        if (!entry)
            break;
        HX_EVT_DETAIL* record = &out[k];
        std::memset(record, 0, sizeof(*record));
        std::memset(text, 0, sizeof(text));
        record->seqNum = HbaGet16(entry + 12);
        record->timeStamp = ConvertFwLogTime(HbaGet64(entry));
        const QV_EVENT_DESCRIPTION* row = mapLogEntry(request->ctrlId, entry, record, text);
        if (row && QvEventPasses(row, request->classLocale)) {
            finishRecord(record, row, text);
            ++k;
        }
        if (i + 1 >= newCount || k >= request->numEntries)
            break;
        idx = static_cast<int16_t>((idx + 1) % queue->m_count);
    }
    if (k < request->numEntries)
        std::memset(&out[k], 0, sizeof(HX_EVT_DETAIL));
    request->numEntries = k;
}

namespace {

// What the driver-event mapper works with for one event.
struct DriverEventMap {
    MapEvt* request;
    CQvCtrl* ctrl;
    uint32_t slot;
    uint32_t seq;
    HX_EVT_DETAIL* out;
    uint16_t k;
    char text[QV_EVENT_TEXT_SIZE];
    uint32_t retries;
};

HX_EVT_DETAIL* freshRecord(DriverEventMap& m) {
    HX_EVT_DETAIL* record = &m.out[m.k];
    std::memset(record, 0, sizeof(*record));
    std::memset(m.text, 0, sizeof(m.text));
    record->seqNum = m.seq;
    record->timeStamp = GetEventTimeNow();
    HbaPut16(record->args, 0xFFFF);
    record->args[2] = 0xFF;
    record->args[3] = 0xFF;
    return record;
}

// Counts the record when its row passes the filter; true while the caller's
// array has room.
bool keep(DriverEventMap& m, HX_EVT_DETAIL* record, uint32_t rowCode, bool drive) {
    const QV_EVENT_DESCRIPTION* row = QvEventRow(rowCode);
    record->code = rowCode;
    if (drive)
        GenerateDescStr(m.text, 10, row->text, 1, HbaGet32(record->args));
    if (QvEventPasses(row, m.request->classLocale)) {
        finishRecord(record, row, m.text);
        ++m.k;
    }
    return m.k < m.request->numEntries;
}

void driveFrom(const QV_PD_ENTRY* entry, HX_EVT_DETAIL* record) {
    if (!entry)
        return;
    HbaPut16(record->args, entry->DeviceId);
    record->args[2] = static_cast<uint8_t>(entry->EnclIndex);
    record->args[3] = entry->slotNumber;
}

void driveOfHandle(DriverEventMap& m, uint16_t handle, HX_EVT_DETAIL* record) {
    uint32_t bus = 0, target = 0;
    if (mapDevHandleToBusTarget(m.ctrl->ctrlId, &bus, &target, handle) != 0)
        return;
    QV_PD_ENTRY* entry = GetDeviceByTargetIdInCache(&m.ctrl->pdInfo, static_cast<uint16_t>(target), 0);
    if (!entry)
        entry = GetPdInfoForEventByPartnerTargetId(&m.ctrl->pdInfo, static_cast<uint16_t>(target));
    driveFrom(entry, record);
}

void driveOfPcieHandle(DriverEventMap& m, uint16_t handle, HX_EVT_DETAIL* record) {
    QV_PD_ENTRY* entry = GetPdInfoByDeviceHandle(&m.ctrl->pdInfo, handle);
    if (!entry)
        entry = GetPdInfoByAltDeviceHandle(&m.ctrl->pdInfo, handle);
    driveFrom(entry, record);
}

// Whether the event's number is new to the refresh marker; takes it when so.
bool newRefresh(DriverEventMap& m) {
    uint32_t& marker = gAenRegIT.m_drvEvtRefreshSeq[m.slot];
    if (marker != 0 && marker == m.seq)
        return false;
    marker = m.seq;
    return true;
}

void ruleR(DriverEventMap& m) {
    if (newRefresh(m))
        UpdateCtrlCache(m.ctrl);
}

void ruleA(DriverEventMap& m) {
    if (!newRefresh(m))
        return;
    if (!gTopologyChanged[m.slot]) {
        UpdateCtrlCache(m.ctrl);
        SetSASAddresses(m.ctrl);
    }
    gTopologyChanged[m.slot] = 1;
}

void ruleB(DriverEventMap& m) {
    if (!newRefresh(m))
        return;
    UpdateCtrlCache(m.ctrl);
    gTopologyChanged[m.slot] = 1;
}

// A device added by a topology list: its drive, with the rebuild-and-retry
// rule while the cache does not know it yet.
void addedDevice(DriverEventMap& m, uint16_t handle, uint16_t enclosureHandle, bool pcie,
                 HX_EVT_DETAIL* record) {
    auto lookup = [&] {
        if (pcie)
            driveOfPcieHandle(m, handle, record);
        else
            driveOfHandle(m, handle, record);
    };
    lookup();
    while (HbaGet16(record->args) == 0xFFFF) {
        ++m.retries;
        QvDebugLog(QV_DBG_ERROR, "Invalid device id!!! Retry count = %d", m.retries);
        UpdateCtrlCache(m.ctrl);
        if (m.retries > 2)
            break;
        lookup();
    }
    if ((enclosureHandle & 0xFF) != 0)
        record->args[2] = static_cast<uint8_t>(enclosureHandle & 0xFF);
}

void goneDevice(DriverEventMap& m, uint16_t handle, uint16_t enclosureHandle, HX_EVT_DETAIL* record) {
    QV_PD_ENTRY* entry = GetPdInfoForEventByTargetId(&m.ctrl->pdInfo, handle);
    if (!entry)
        entry = GetPdInfoForEventByPartnerTargetId(&m.ctrl->pdInfo, handle);
    if (entry) {
        record->args[2] = static_cast<uint8_t>(entry->EnclIndex);
        record->args[3] = entry->slotNumber;
    }
    if ((enclosureHandle & 0xFF) != 0)
        record->args[2] = static_cast<uint8_t>(enclosureHandle & 0xFF);
}

// Maps one driver event; false when the caller's array is full.
bool mapDriverEntry(DriverEventMap& m, const uint8_t* entry) {
    uint32_t event = HbaGet32(entry);
    const uint8_t* data = entry + 8;
    const uint32_t dataRoom = QV_DRIVER_EVENT_SIZE - 8;
    m.retries = 0;
    switch (event) {
    case MPI2_EVENT_SAS_DEVICE_STATUS_CHANGE: {
        if (data[2] != 5) {
            QvDebugLog(QV_DBG_ENTRY, "MapDriverEvents: SAS device status change reason %d not mapped\n",
                       data[2]);
            return true;
        }
        ruleR(m);
        HX_EVT_DETAIL* record = freshRecord(m);
        driveOfHandle(m, HbaGet16(data + 6), record);
        return keep(m, record, 0x060, true);
    }
    case MPI2_EVENT_SAS_DISCOVERY: {
        uint32_t status = HbaGet32(data + 4);
        uint8_t reason = data[1];
        if (reason & 0x1)
            gTopologyChanged[m.slot] = 0;
        if ((reason & 0x2) && gTopologyChanged[m.slot]) {
            UpdateCtrlCache(m.ctrl);
            SetSASAddresses(m.ctrl);
            gTopologyChanged[m.slot] = 0;
        }
        uint32_t row = QvDiscoveryRow(status);
        if (row == 0)
            return true;
        HX_EVT_DETAIL* record = freshRecord(m);
        QvPrintPlain(m.text, EventDescription[row].text);
        return keep(m, record, row, false);
    }
    case MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST: {
        uint16_t enclosureHandle = HbaGet16(data);
        uint32_t entries = data[8];
        uint32_t fits = (dataRoom - 12) / 4;
        if (entries > fits)
            entries = fits;
        for (uint32_t n = 0; n < entries; ++n) {
            if (gQuitAEN)
                break;
            const uint8_t* phy = data + 12 + 4 * n;
            uint16_t attached = HbaGet16(phy);
            uint8_t linkRate = phy[2];
            uint8_t reasonCode = phy[3] & 0x0F;
            HX_EVT_DETAIL* record = freshRecord(m);
            bool more = true;
            if (reasonCode == 3) {
                uint32_t row = QvLinkChangeRow(linkRate);
                if (row != 0) {
                    uint32_t phyNum = data[9] + n;
                    HbaPut32(record->args, data[11]);
                    HbaPut32(record->args + 4, phyNum);
                    QvPrintRow(m.text, EventDescription[row].text, data[11], static_cast<int>(phyNum));
                    more = keep(m, record, row, false);
                }
            } else if (reasonCode == 1) {
                ruleA(m);
                addedDevice(m, attached, enclosureHandle, false, record);
                more = keep(m, record, 0x05B, true);
            } else if (reasonCode == 2) {
                ruleB(m);
                goneDevice(m, attached, enclosureHandle, record);
                more = keep(m, record, 0x070, true);
            }
            if (!more)
                break;
        }
        gAenRegIT.m_drvEvtRefreshSeq[m.slot] = m.seq;
        return m.k < m.request->numEntries;
    }
    case MPI2_EVENT_SAS_ENCL_DEVICE_STATUS_CHANGE: {
        uint16_t enclosureHandle = HbaGet16(data);
        if (enclosureHandle == 0)
            return true;
        ruleR(m);
        uint8_t reason = data[2];
        HX_EVT_DETAIL* record = freshRecord(m);
        if (reason == 1) {
            for (QV_PD_ENTRY* e = GetFirstDevice(&m.ctrl->pdInfo, 0); e;
                 e = GetNextDevice(&m.ctrl->pdInfo, e, 0)) {
                if (e->DeviceId == e->EnclDeviceId && e->EnclIndex == enclosureHandle && e->enclType == 1) {
                    driveFrom(e, record);
                    return keep(m, record, 0x0A4, true);
                }
            }
            return true;
        }
        if (reason == 2) {
            CQvITPDInfo& cache = m.ctrl->pdInfo;
            for (uint32_t i = 0; i < cache.m_pdRmvdCount && i < QV_MAX_PD_ENTRIES; ++i) {
                const QV_PD_ENTRY& e = cache.m_removed_pdInfo[i];
                if (e.DeviceId == e.EnclDeviceId && e.EnclIndex == enclosureHandle) {
                    driveFrom(&e, record);
                    return keep(m, record, 0x0A6, true);
                }
            }
            return true;
        }
        QvDebugLog(QV_DBG_ENTRY, "MapDriverEvents: enclosure status change reason %d not mapped\n", reason);
        return true;
    }
    case MPI2_EVENT_PCIE_DEVICE_STATUS_CHANGE: {
        newRefresh(m);
        uint8_t reason = data[2];
        uint32_t row = reason == 5 ? 0x060u : (reason == 8 ? 0x10Cu : 0u);
        if (row == 0) {
            QvDebugLog(QV_DBG_ENTRY,
                       "MapDriverEvents: MPI2_EVENT_PCIE_DEVICE_STATUS_CHANGE -> Unknown reasonCode %d\n",
                       reason);
            return true;
        }
        HX_EVT_DETAIL* record = freshRecord(m);
        driveOfPcieHandle(m, HbaGet16(data + 6), record);
        if (row == 0x10C) {
            // The event carries no reset type: the text names the drive only.
            char drive[32];
            GetPdStr(HbaGet32(record->args), drive);
            QvPrintRow(m.text, "%s reset", drive);
            return keep(m, record, row, false);
        }
        return keep(m, record, row, true);
    }
    case MPI2_EVENT_PCIE_ENUMERATION:
        QvDebugLog(
            QV_DBG_ENTRY,
            "MPI2_EVENT_PCIE_ENUMERATION: on PhysicalPort %d, reason code %d , Enumeration Status 0x%x",
            data[2], data[1], HbaGet32(data + 4));
        return true;
    case MPI2_EVENT_PCIE_TOPOLOGY_CHANGE_LIST: {
        uint16_t enclosureHandle = HbaGet16(data);
        uint32_t entries = data[8];
        uint32_t fits = (dataRoom - 12) / 8;
        if (entries > fits)
            entries = fits;
        for (uint32_t n = 0; n < entries; ++n) {
            if (gQuitAEN)
                break;
            const uint8_t* port = data + 12 + 8 * n;
            uint16_t attached = HbaGet16(port);
            uint8_t portStatus = port[2];
            bool more = true;
            if (portStatus == 1) {
                HX_EVT_DETAIL* record = freshRecord(m);
                ruleA(m);
                addedDevice(m, attached, enclosureHandle, true, record);
                more = keep(m, record, 0x05B, true);
            } else if (portStatus == 2) {
                HX_EVT_DETAIL* record = freshRecord(m);
                ruleB(m);
                goneDevice(m, attached, enclosureHandle, record);
                more = keep(m, record, 0x070, true);
            } else if (portStatus == 3) {
                QvDebugLog(QV_DBG_ENTRY, "curr_lr=%x, prev_lr=%x \n", port[4] & 0xF, port[6] & 0xF);
            } else if (portStatus == 4) {
                QvDebugLog(QV_DBG_ENTRY, "Skipping port offset 0x%x as it has no CHANGE \n", n);
            } else if (portStatus == 5) {
                QvDebugLog(QV_DBG_ENTRY, "port %02x devH %04x pending removal event\n", data[9] + n,
                           attached);
            }
            if (!more)
                break;
        }
        return m.k < m.request->numEntries;
    }
    case MPI2_EVENT_DIAGNOSTIC_TRIGGER_FIRED: {
        HX_EVT_DETAIL* record = freshRecord(m);
        std::memcpy(record->args, data, 12);
        QvPrintPlain(m.text, DiagEvtDescription[0].text);
        return keep(m, record, QV_DIAG_EVENT_CODE, false);
    }
    default:
        QvDebugLog(QV_DBG_ENTRY, "MapDriverEvents : Event not mapped; pInfo->EventType = 0x%x\n", event);
        return true;
    }
}

} // namespace

void MapDriverEvents(MapEvt* request, HX_EVT_DETAIL* out) {
    int16_t idx;
    int32_t newCount;
    CQvCtrl* ctrl;
    if (!startMapping(request, "MapDriverEvents", &idx, &newCount, &ctrl))
        return;
    DriverEventMap m;
    m.request = request;
    m.ctrl = ctrl;
    m.slot = GetCtrlIndex(&gQVSystemIT, request->ctrlId);
    m.out = out;
    m.k = 0;
    if (m.slot >= QV_MAX_CONTROLLERS) {
        request->numEntries = 0;
        return;
    }
    const CCircularQueue* queue = request->queue;
    for (int32_t i = 0;; ++i) {
        if (gQuitAEN) {
            QvDebugLog(QV_DBG_ENTRY, "MapDriverEvents: Library Exit is called %d\n", gQuitAEN.load());
            break;
        }
        const uint8_t* entry = QvQueueEntry(queue, idx);
        if (!entry)
            break;
        m.seq = HbaGet32(entry + 4);
        bool room = mapDriverEntry(m, entry);
        if (!room || i + 1 >= newCount)
            break;
        idx = static_cast<int16_t>((idx + 1) % queue->m_count);
    }
    request->numEntries = m.k;
}

// Commands.

uint32_t GetEventSequenceInfoFunc(uint32_t ctrlId, HX_EVT_LOG_INFO* info) {
    std::memset(info, 0, sizeof(*info));
    uint8_t* page = new (std::nothrow) uint8_t[QV_LOG_PAGE0_START]();
    if (!page) {
        QvDebugLog(QV_DBG_ERROR, "GetEventSequenceInfoFunc: Memory alloc failed\n");
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t length = 0;
    uint32_t status = GetLogPage0(ctrlId, &page, &length);
    uint16_t entries = status == 0 ? QvLogPage0Entries(page, length) : 0;
    if (status != 0 || entries == 0) {
        delete[] page;
        return status;
    }
    CCircularQueue* queue = nullptr;
    if (CCircularQueue_Create(&queue, QV_QUEUE_FW_LOG, page + QV_LOG_PAGE0_ENTRIES, entries) != 0) {
        delete[] page;
        return QV_ERR_MEMORY_ALLOC;
    }
    QvQueueLogInfo(queue, info);
    CCircularQueue_Destroy(queue);
    delete[] page;
    return 0;
}

uint32_t GetEventDetailsFunc(uint32_t ctrlId, uint32_t firstSeq, uint32_t dataSize, uint32_t classLocale,
                             void* pData) {
    uint8_t* page = new (std::nothrow) uint8_t[QV_LOG_PAGE0_START]();
    if (!page) {
        QvDebugLog(QV_DBG_ERROR, "GetEventDetailsFunc: Memory alloc failed\n");
        return QV_ERR_MEMORY_ALLOC;
    }
    std::memset(pData, 0, dataSize);
    uint32_t length = 0;
    uint32_t status = GetLogPage0(ctrlId, &page, &length);
    uint16_t entries = status == 0 ? QvLogPage0Entries(page, length) : 0;
    if (status != 0 || entries == 0) {
        delete[] page;
        return status;
    }
    CCircularQueue* queue = nullptr;
    if (CCircularQueue_Create(&queue, QV_QUEUE_FW_LOG, page + QV_LOG_PAGE0_ENTRIES, entries) != 0) {
        delete[] page;
        return QV_ERR_MEMORY_ALLOC;
    }
    MapEvt request = {queue, ctrlId, classLocale, firstSeq, static_cast<uint16_t>((dataSize - 8) / 256)};
    uint8_t* list = static_cast<uint8_t*>(pData);
    if (request.numEntries != 0)
        MapFirmwareLog(&request, reinterpret_cast<HX_EVT_DETAIL*>(list + 8));
    else
        request.numEntries = 0;
    HbaPut32(list, request.numEntries);
    CCircularQueue_Destroy(queue);
    delete[] page;
    return 0;
}

namespace {

static_assert(HbaLogClearMarks::kSlots == QV_MAX_CONTROLLERS, "one mark per controller slot");
HbaLogClearMarks gLogClears;

// Sets the firmware-log number of every registration entry whose controller
// slot is picked back to 0; the caller holds the table's lock.
template <typename Picked> void resetLogNumbers(Picked picked) {
    for (uint32_t r = 0; r < gAenRegIT.m_count && r < QV_MAX_AEN_REGISTRATIONS; ++r) {
        CAenProcessor* processor = gAenRegIT.registrations[r];
        if (!processor) {
            QvDebugLog(QV_DBG_ERROR, "ClearLogPage0: pAenProcessor NULL!!, rno %d\n", r);
            continue;
        }
        QV_REG_AEN_INPUT& input = processor->m_regAenInput;
        QVAcquireMutex(&processor->mutex);
        for (uint32_t i = 0; i < input.count && i < QV_MAX_AEN_ENTRIES; ++i) {
            uint32_t s = GetCtrlIndex(&gQVSystemIT, input.entry[i].ctrlId);
            if (s < QV_MAX_CONTROLLERS && picked(s))
                input.entry[i].fwLogSeqNum = 0;
        }
        QVReleaseMutex(&processor->mutex);
    }
}

} // namespace

uint32_t ClearLogPage0(uint32_t ctrlId) {
    QV_CONFIG_PAGE_REQ icp;
    std::memset(&icp, 0, sizeof(icp));
    icp.ctrlId = ctrlId;
    icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_EXTENDED;
    icp.request.ExtPageType = MPI2_CONFIG_EXTPAGETYPE_LOG;
    uint32_t status = GetConfigPageSize(&icp);
    if (status != 0)
        return status;
    if ((icp.request.Header.PageType & MPI2_CONFIG_PAGEATTR_MASK) == MPI2_CONFIG_PAGEATTR_CHANGEABLE) {
        uint8_t* page = new (std::nothrow) uint8_t[QV_LOG_PAGE0_START]();
        if (!page)
            return QV_ERR_MEMORY_ALLOC;
        std::memcpy(page, &icp.request.Header, 4);
        HbaPut16(page + 4, icp.request.ExtPageLength);
        page[6] = MPI2_CONFIG_EXTPAGETYPE_LOG;
        icp.pData = page;
        icp.dataLen = QV_LOG_PAGE0_START;
        status = WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT);
        delete[] page;
        if (status != 0)
            return status;
    }
    // Registrations read this controller's log from its start again; when
    // the table is busy, from the next notification on.
    if (gAenRegIT.mutexCreated)
        gLogClears.resetOrMark(&gAenRegIT.m_mutex, GetCtrlIndex(&gQVSystemIT, ctrlId),
                               [](auto picked) { resetLogNumbers(picked); });
    return 0;
}

void ApplyPendingLogClears() {
    gLogClears.resetMarked([](auto picked) { resetLogNumbers(picked); });
}

uint32_t GetEventSequenceInfo(QV_LIB_CMD_PARAM* plcp) {
    if (!plcp || !plcp->pData) {
        QvDebugLog(QV_DBG_ERROR, "%s: plcp OR pData was NULL", "GetEventSequenceInfo");
        return QV_ERR_NULL_POINTER;
    }
    if (plcp->dataSize < sizeof(HX_EVT_LOG_INFO)) {
        QvDebugLog(QV_DBG_ERROR, "%s: dataSize (%d) < HX_EVT_LOG_INFO (%d)", "GetEventSequenceInfo",
                   plcp->dataSize, static_cast<int>(sizeof(HX_EVT_LOG_INFO)));
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    return GetEventSequenceInfoFunc(plcp->ctrlId, static_cast<HX_EVT_LOG_INFO*>(plcp->pData));
}

uint32_t GetEventDetails(QV_LIB_CMD_PARAM* plcp) {
    if (!plcp || !plcp->pData) {
        QvDebugLog(QV_DBG_ERROR, "%s: plcp OR pData was NULL", "GetEventDetails");
        return QV_ERR_NULL_POINTER;
    }
    if (plcp->dataSize < sizeof(HX_EVT_LIST))
        return QV_ERR_INCORRECT_DATA_SIZE;
    const uint8_t* record = reinterpret_cast<const uint8_t*>(plcp);
    return GetEventDetailsFunc(plcp->ctrlId, HbaGet32(record + 8), plcp->dataSize, HbaGet32(record + 16),
                               plcp->pData);
}

uint32_t ClearEventLog(QV_LIB_CMD_PARAM* plcp) {
    return ClearLogPage0(plcp->ctrlId);
}
