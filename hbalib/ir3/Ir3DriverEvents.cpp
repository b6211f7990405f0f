/*
 * Turns entries of the driver's event log into filtered event records for the caller.
 * MapDriverEvents walks the queue and hands each entry to mapDriverEntry, which picks a handler by
 * event code; one DriverEventMap carries the controller, the sequence number and the output
 * position through them. Handlers that name a drive look it up in the controller's device cache,
 * and ruleR rebuilds that cache first, guided by a marker per controller in gAenRegIR. The
 * WithMutex functions run the same work under the controller's lock, which MapDriverEvents does
 * not take itself.
 */
#include "hbalib/ir3/Ir3DriverEvents.h"

#include <cstring>
#include <string>

#include "hbalib/abi/DriverIoctl.h"
#include "hbalib/abi/Mpi2Events.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Transport.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint8_t kIrOperationStatus = 0x14;

// Runs work under the controller's lock; 0x800A when there is no controller.
template <typename Work> uint32_t withCtrlLock(uint32_t ctrlId, const char* name, Work work) {
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    if (!ctrl) {
        Ir3DebugLog("%s: pCtrl for ctrlId %d is NULL\n", name, ctrlId);
        return QV_ERR_INVALID_CTRL;
    }
    uint32_t status = QVAcquireMutex(&ctrl->lock);
    if (status != 0)
        return status;
    uint32_t result = work();
    uint32_t released = QVReleaseMutex(&ctrl->lock);
    // A failed release replaces the result of the work, so a caller may see an error although the
    // work itself was done.
    return released != 0 ? released : result;
}

// What the mapper works with for one event.
struct DriverEventMap {
    MapEvt* request;
    CQvCtrl* ctrl;
    uint32_t slot;
    // Taken from the entry being mapped; it stamps the records and is what ruleR compares with the
    // marker.
    uint32_t seq;
    HX_EVT_DETAIL* out;
    // Index of the next record to fill and also the number kept so far; keep() alone advances it.
    uint16_t k;
};

// The next record, cleared and stamped, its drive argument "none".
HX_EVT_DETAIL* freshRecord(DriverEventMap& m) {
    HX_EVT_DETAIL* record = &m.out[m.k];
    // The slot may still hold a record that the filter turned down, because m.k stays put in that
    // case, so old content has to go first.
    std::memset(record, 0, sizeof(*record));
    record->seqNum = m.seq;
    record->timeStamp = GetEventTimeNow();
    HbaPut16(record->args, 0xFFFF);
    record->args[2] = 0xFF;
    record->args[3] = 0xFF;
    return record;
}

// Counts the record when its row passes the filter (text: its description,
// else the row rendered with the record's arguments); true while the
// caller's array has room.
bool keep(DriverEventMap& m, HX_EVT_DETAIL* record, uint32_t rowCode, const char* text = nullptr) {
    const QV_EVENT_DESCRIPTION* row = QvEventRow(rowCode);
    record->code = rowCode;
    // A row that is unknown or filtered out leaves m.k alone, and the next event writes over the
    // same slot.
    if (row && QvEventPasses(row, m.request->classLocale)) {
        QvFinishRecord(record, row, text);
        ++m.k;
    }
    // With numEntries 4, keeping the fourth record moves m.k from 3 to 4 and returns false, which
    // stops the walk before out[4] is touched.
    return m.k < m.request->numEntries;
}

void putDrive(HX_EVT_DETAIL* record, uint16_t deviceId, uint8_t enclIndex, uint8_t slot) {
    HbaPut16(record->args, deviceId);
    record->args[2] = enclIndex;
    record->args[3] = slot;
}

// The live cache entry of a handle (its target id in identity mode), else
// the one whose partner has it; partner: which of the two was found.
bool liveDrive(DriverEventMap& m, uint16_t handle, QV_PD_ENTRY* found, bool* partner) {
    uint32_t bus = 0, target = 0;
    // On this early return *partner is left as the caller set it, which is why callers start it at
    // false.
    if (mapDevHandleToBusTarget(m.ctrl->ctrlId, &bus, &target, handle, QV_MAP_IDENTITY) != 0)
        return false;
    CQvIRPDInfo* cache = &m.ctrl->pdInfo;
    WaitAndGetReadAccess(0);
    // The last argument is 1 because this function already holds read access and the lookup need
    // not wait for it again.
    QV_PD_ENTRY* entry = GetDeviceByTargetIdInCache(cache, static_cast<uint16_t>(target), 1);
    *partner = false;
    if (!entry) {
        entry = GetDeviceByPartnerTargetId(cache, static_cast<uint16_t>(target), 1);
        *partner = entry != nullptr;
    }
    // The entry is copied while the gate is held; the pointer leads into the cache, which a
    // rebuild may rewrite after the release.
    if (entry)
        *found = *entry;
    ReleaseReadAccess();
    return entry != nullptr;
}

// The removed-device entry of a handle (by target id, else by partner).
bool removedDrive(DriverEventMap& m, uint16_t handle, QV_PD_ENTRY* found) {
    CQvIRPDInfo* cache = &m.ctrl->pdInfo;
    WaitAndGetReadAccess(0);
    // The handle itself serves as the target id here, without the mapping call that liveDrive
    // makes.
    QV_PD_ENTRY* entry = GetRemovedByTargetId(cache, handle);
    if (!entry)
        entry = GetRemovedByPartnerTargetId(cache, handle);
    if (entry)
        *found = *entry;
    ReleaseReadAccess();
    return entry != nullptr;
}

// Rule R: whether the event's number is new to the refresh marker (taking
// it); a new number rebuilds the cache.
bool ruleR(DriverEventMap& m) {
    uint32_t& marker = gAenRegIR.m_drvEvtRefreshSeq[m.slot];
    // The zero test means that a sequence number of 0 rebuilds on each call. Otherwise a list with
    // number 41 and two added drives rebuilds for the first and returns false for the second.
    if (marker != 0 && marker == m.seq)
        return false;
    marker = m.seq;
    UpdateCtrlCache(m.ctrl);
    return true;
}

// An added device of a topology list: its drive from the live cache; while
// the cache does not know it, rebuild and look again (three lookups at most).
void addedDevice(DriverEventMap& m, uint16_t handle, uint16_t enclosureHandle, HX_EVT_DETAIL* record) {
    uint32_t retries = 0;
    for (;;) {
        QV_PD_ENTRY entry;
        bool partner = false;
        if (liveDrive(m, handle, &entry, &partner)) {
            putDrive(record, entry.DeviceId, entry.EnclIndex, entry.slotNumber);
            // An entry without a device id counts as not known yet. Its values are already in the
            // record, and a later lookup overwrites them.
            if (entry.DeviceId != 0xFFFF)
                break;
        }
        ++retries;
        Ir3DebugLog("Invalid device id!!! Retry count = %d", retries);
        UpdateCtrlCache(m.ctrl);
        if (retries > 2)
            break;
    }
    // A low byte above 1 in the event's enclosure handle takes precedence over the index from the
    // cache; 0 and 1 leave the cache's value.
    if ((enclosureHandle & 0xFF) > 1)
        record->args[2] = static_cast<uint8_t>(enclosureHandle & 0xFF);
}

// Fills in enclosure and slot only, so the device id of a vanished drive stays 0xFFFF in the
// record.
void goneDevice(DriverEventMap& m, uint16_t handle, uint16_t enclosureHandle, HX_EVT_DETAIL* record) {
    QV_PD_ENTRY entry;
    if (removedDrive(m, handle, &entry)) {
        record->args[2] = entry.EnclIndex;
        record->args[3] = entry.slotNumber;
    }
    if ((enclosureHandle & 0xFF) > 1)
        record->args[2] = static_cast<uint8_t>(enclosureHandle & 0xFF);
}

// Maps a topology change list: a 12-byte head, then 4 bytes per phy with the attached handle, the
// link rate and the reason. One event can thus give several records, all with the same sequence
// number.
bool mapTopologyList(DriverEventMap& m, const uint8_t* data, uint32_t dataRoom) {
    uint16_t enclosureHandle = HbaGet16(data);
    uint32_t entries = data[8];
    // The count in the event is cut to the whole entries that fit behind the head, so the loop
    // stays inside the log entry. Room for 192 bytes would allow (192 - 12) / 4 = 45.
    uint32_t fits = (dataRoom - 12) / 4;
    if (entries > fits)
        entries = fits;
    for (uint32_t n = 0; n < entries; ++n) {
        const uint8_t* phy = data + 12 + 4 * n;
        uint16_t attached = HbaGet16(phy);
        uint8_t linkRate = phy[2];
        uint8_t reasonCode = phy[3] & 0x0F;
        HX_EVT_DETAIL* record = freshRecord(m);
        bool more = true;
        if (reasonCode == 3) {
            uint32_t row = QvLinkChangeRow(linkRate);
            if (row != 0) {
                // Byte 9 is the number of the first phy listed: with 8 there, the third entry (n =
                // 2) is phy 10.
                uint32_t phyNum = data[9] + n;
                // Two 32-bit arguments take the place of the "none" drive argument that
                // freshRecord put there.
                HbaPut32(record->args, data[11]);
                HbaPut32(record->args + 4, phyNum);
                std::string text = QvRenderRow(EventDescription[row].text,
                                               {std::to_string(data[11]), std::to_string(phyNum)});
                more = keep(m, record, row, text.c_str());
            }
        } else if (reasonCode == 1) {
            // The addresses are set again only when ruleR really rebuilt the cache, hence once per
            // event number.
            if (ruleR(m))
                SetSASAddresses(m.ctrl);
            addedDevice(m, attached, enclosureHandle, record);
            more = keep(m, record, 0x05B);
        } else if (reasonCode == 2) {
            // The rebuild must come before goneDevice, since it is what moves a vanished drive to
            // the removed list.
            ruleR(m);
            goneDevice(m, attached, enclosureHandle, record);
            more = keep(m, record, 0x070);
        }
        if (!more)
            break;
    }
    // The marker is taken even when no entry asked for a rebuild, for example in a list of link
    // changes only.
    gAenRegIR.m_drvEvtRefreshSeq[m.slot] = m.seq;
    return m.k < m.request->numEntries;
}

// Reports an enclosure that came (reason 1) or went (reason 2). Handles 0 and 1 give no record and
// cause no rebuild.
bool mapEnclosureStatus(DriverEventMap& m, const uint8_t* data) {
    uint16_t enclosureHandle = HbaGet16(data);
    if (enclosureHandle <= 1)
        return true;
    ruleR(m);
    uint8_t index = static_cast<uint8_t>(enclosureHandle & 0xFF);
    uint8_t reason = data[2];
    CQvIRPDInfo& cache = m.ctrl->pdInfo;
    QV_PD_ENTRY found;
    uint32_t row = 0;
    WaitAndGetReadAccess(0);
    if (reason == 1) {
        for (uint32_t i = 0; i < cache.m_count && i < QV_MAX_PD_ENTRIES && row == 0; ++i) {
            const QV_PD_ENTRY& e = cache.m_pdInfo[i];
            // An entry whose device id equals its enclosure's device id is the enclosure processor
            // itself; it stands for the whole enclosure.
            if (e.DeviceHandle != 0xFFFF && e.DeviceId == e.EnclDeviceId && e.EnclIndex == index &&
                e.enclType == 1) {
                found = e;
                row = 0x0A4;
            }
        }
    } else if (reason == 2) {
        for (uint32_t i = 0; i < cache.m_pdRmvdCount && i < QV_MAX_PD_ENTRIES && row == 0; ++i) {
            const QV_PD_ENTRY& e = cache.m_removed_pdInfo[i];
            if (e.DeviceId == e.EnclDeviceId && (e.EnclIndex == index || e.PartnerEnclIndex == index)) {
                found = e;
                // The match may have come through the partner index, so the index named by the
                // event is put into the copy.
                found.EnclIndex = index;
                row = 0x0A6;
            }
        }
    }
    // From here on only the copy in found is used, so the gate can open before the record is
    // built.
    ReleaseReadAccess();
    if (row == 0) {
        Ir3DebugLog("MapDriverEvents: enclosure status change reason %d not mapped\n", reason);
        return true;
    }
    HX_EVT_DETAIL* record = freshRecord(m);
    putDrive(record, found.DeviceId, found.EnclIndex, found.slotNumber);
    return keep(m, record, row);
}

// Maps one driver event; false when the caller's array is full.
bool mapDriverEntry(DriverEventMap& m, const uint8_t* entry) {
    uint32_t event = HbaGet32(entry);
    const uint8_t* data = entry + MPT3_EVENT_ENTRY_DATA;
    const uint32_t dataRoom = MPT3_EVENT_ENTRY_SIZE - MPT3_EVENT_ENTRY_DATA;
    switch (event) {
    case MPI2_EVENT_SAS_DEVICE_STATUS_CHANGE: {
        if (data[2] != 5) {
            Ir3DebugLog("MapDriverEvents: SAS device status change reason %d not mapped\n", data[2]);
            return true;
        }
        // Reason 5 (SMART data) needs no rebuild: the drive from the live cache.
        HX_EVT_DETAIL* record = freshRecord(m);
        QV_PD_ENTRY drive;
        bool partner = false;
        // When the drive is not found the event is still reported, with its drive argument left at
        // "none".
        if (liveDrive(m, HbaGet16(data + 6), &drive, &partner))
            putDrive(record, drive.DeviceId, partner ? drive.PartnerEnclIndex : drive.EnclIndex,
                     drive.slotNumber);
        return keep(m, record, 0x060);
    }
    case kIrOperationStatus: {
        // The slot is used without freshRecord: MapIrOperationStatus fills it and picks the code.
        // When it returns false, m.k has not moved and the slot is reused.
        HX_EVT_DETAIL* record = &m.out[m.k];
        if (!MapIrOperationStatus(m.ctrl->ctrlId, data, dataRoom, reinterpret_cast<uint8_t*>(record)))
            return true;
        record->seqNum = m.seq;
        record->timeStamp = GetEventTimeNow();
        return keep(m, record, record->code);
    }
    case MPI2_EVENT_SAS_DISCOVERY: {
        uint32_t row = QvDiscoveryRow(HbaGet32(data + 4));
        // Row 0 means there is nothing to report; the walk goes on and no record is touched.
        return row == 0 || keep(m, freshRecord(m), row);
    }
    case MPI2_EVENT_SAS_TOPOLOGY_CHANGE_LIST:
        return mapTopologyList(m, data, dataRoom);
    case MPI2_EVENT_SAS_ENCL_DEVICE_STATUS_CHANGE:
        return mapEnclosureStatus(m, data);
    case MPI2_EVENT_DIAGNOSTIC_TRIGGER_FIRED: {
        HX_EVT_DETAIL* record = freshRecord(m);
        std::memcpy(record->args, data, 12);
        return keep(m, record, QV_DIAG_EVENT_CODE);
    }
    default:
        // PCIe events among them: the IR firmware reports none.
        Ir3DebugLog("MapDriverEvents : Event not mapped; pInfo->EventType = 0x%x\n", event);
        return true;
    }
}

} // namespace

uint32_t GetEventsPage(uint32_t ctrlId, void* buffer, uint32_t size) {
    QvScope scope("GetEventsPage");
    // Clearing first makes log entries that the driver does not fill read as zero.
    std::memset(buffer, 0, size);
    uint32_t request = VMWARE_NATIVE_DRV_SUPPORT ? static_cast<uint32_t>(MSGPT_CB_EVENT_REPORT)
                                                 : static_cast<uint32_t>(MPT3_IOCTL_CODE_EVENT_REPORT);
    return DriverPassThru(ctrlId, request, buffer, size);
}

uint32_t GetDriverEventsWithMutex(uint32_t ctrlId, void* buffer, uint32_t size) {
    QvScope scope("GetDriverEventsWithMutex");
    return withCtrlLock(ctrlId, "GetDriverEventsWithMutex",
                        [&] { return GetEventsPage(ctrlId, buffer, size); });
}

CCircularQueue* GetFirmwareLogWithMutex(uint32_t ctrlId, uint32_t* status) {
    QvScope scope("GetFirmwareLogWithMutex");
    CCircularQueue* queue = nullptr;
    *status = withCtrlLock(ctrlId, "GetFirmwareLogWithMutex", [&] {
        uint32_t read = 0;
        queue = QvReadFirmwareLog(ctrlId, &read);
        return read;
    });
    return queue;
}

void MapDriverEvents(MapEvt* request, HX_EVT_DETAIL* out) {
    QvScope scope("MapDriverEvents");
    int16_t idx;
    int32_t newCount;
    CQvCtrl* ctrl;
    if (!QvStartMapping(request, "MapDriverEvents", &idx, &newCount, &ctrl))
        return;
    DriverEventMap m = {request, ctrl, GetCtrlIndex(request->ctrlId), 0, out, 0};
    // The slot indexes the refresh markers, so a controller without a valid one must stop here
    // with no records.
    if (m.slot >= QV_MAX_CONTROLLERS) {
        request->numEntries = 0;
        return;
    }
    const CCircularQueue* queue = request->queue;
    for (int32_t i = 0;; ++i) {
        const uint8_t* entry = QvQueueEntry(queue, idx);
        if (!entry)
            break;
        m.seq = HbaGet32(entry + 4);
        bool room = mapDriverEntry(m, entry);
        // Tested after the mapping, so the first entry found is mapped whatever newCount says.
        if (!room || i + 1 >= newCount)
            break;
        // The log is a ring: with an m_count of 50, index 49 is followed by 0.
        idx = static_cast<int16_t>((idx + 1) % queue->m_count);
    }
    // Stored only now, because during the walk keep() reads this field as the room of the array.
    request->numEntries = m.k;
}

uint32_t MapDriverEventsWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out) {
    QvScope scope("MapDriverEventsWithMutex");
    uint32_t status = withCtrlLock(ctrlId, "MapDriverEventsWithMutex", [&] {
        MapDriverEvents(request, out);
        return 0u;
    });
    // If taking the lock fails for another reason, numEntries keeps the room passed in, so callers
    // must look at the status before the count.
    if (status == QV_ERR_INVALID_CTRL)
        request->numEntries = 0;
    return status;
}

// Same contract as MapDriverEventsWithMutex, applied to the firmware log.
uint32_t MapFirmwareLogWithMutex(uint32_t ctrlId, MapEvt* request, HX_EVT_DETAIL* out) {
    QvScope scope("MapFirmwareLogWithMutex");
    uint32_t status = withCtrlLock(ctrlId, "MapFirmwareLogWithMutex", [&] {
        MapFirmwareLog(request, out);
        return 0u;
    });
    if (status == QV_ERR_INVALID_CTRL)
        request->numEntries = 0;
    return status;
}

} // namespace __VEK_PELLIX_IR3__
