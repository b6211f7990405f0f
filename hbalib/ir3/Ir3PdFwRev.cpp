// The firmware revision list of a controller's disks: recorded at discovery
// and checked on each pass of the enclosure fault monitor, which raises
// "Microcode update completed" for a disk whose revision changed (a member
// of a volume updates the list quietly: its firmware is the volume's).
#include <cstring>

#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3EnclosureMonitor.h"
#include "hbalib/ir3/Ir3Events.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/port/HbaEventTable.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

const uint32_t kInquirySize = 96;
const uint32_t kFwRevEvent = 300;
const uint8_t kTypeDisk = 0;

// The cached entry of a device, copied under the reader gate; false when the
// controller or the device is not cached.
bool cachedEntry(uint32_t ctrlId, uint16_t devId, QV_PD_ENTRY* copy) {
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return false;
    WaitAndGetReadAccess(0);
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
    if (entry)
        *copy = *entry;
    ReleaseReadAccess();
    return entry != nullptr;
}

// The standard INQUIRY in the drive's addressing mode: a drive the RAID
// firmware hides (it has a physical disk number) through the RAID
// pass-through to its device handle, any other to its target id.
uint32_t standardInquiry(uint32_t ctrlId, const QV_PD_ENTRY& entry, uint8_t* data) {
    bool hidden = entry.physDiskNum != 0xFF;
    return FireSCSIInquiry(ctrlId, hidden ? entry.DeviceHandle : entry.targetId,
                           hidden ? QV_ADDR_RAID : QV_ADDR_TARGET, kInquirySize, data, 0);
}

// "Microcode update completed on %s" for the drive into the controller
// slot's library events; nothing when its row is full.
void raiseFirmwareChanged(uint32_t ctrlId, const QV_PD_ENTRY& entry) {
    uint32_t slot = GetCtrlIndex(ctrlId);
    std::lock_guard<std::mutex> rows(gQVEventLock);
    const QV_EVENT_DESCRIPTION* row = QvEventRow(kFwRevEvent);
    HX_EVT_DETAIL* record = row ? QvNextLibEvent(slot) : nullptr;
    if (!record) {
        Ir3DebugLog("monitorPdFwRev: event %u of controller slot %u dropped", kFwRevEvent, slot);
        return;
    }
    InitLibPdEvent(slot, record, kFwRevEvent, row->eventClass, entry.DeviceId, entry.EnclIndex,
                   entry.slotNumber);
    QvDescribeLibEvent(record, static_cast<uint8_t>(row->argType), row->text);
}

} // namespace

uint32_t initPdFwRevList(uint32_t ctrlId, uint16_t devId) {
    QvScope scope("initPdFwRevList");
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY entry;
    if (!cachedEntry(ctrlId, devId, &entry))
        return QV_ERR_DEVICE_NOT_PRESENT;
    uint8_t data[kInquirySize];
    uint32_t status = standardInquiry(ctrlId, entry, data);
    // The list holds one entry per cached device at most.
    if (cache->pdFwRevCount >= QV_MAX_PD_ENTRIES)
        return status;
    if (status == 0)
        HbaFwRevStore(&cache->pdFwRevList[cache->pdFwRevCount], data, entry.sasAddr[0]);
    ++cache->pdFwRevCount;
    return status;
}

uint32_t monitorPdFwRev(uint32_t ctrlId, const uint8_t* driveList, uint32_t listSize) {
    QvScope scope("monitorPdFwRev");
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    uint32_t drives = QvDriveListCount(driveList, listSize);
    const HX_PD_LIST_ENTRY* listed = reinterpret_cast<const HX_PD_LIST*>(driveList)->addr;
    // Keep, in order, the revisions of drives still in the drive list.
    uint32_t count = cache->pdFwRevCount < QV_MAX_PD_ENTRIES ? cache->pdFwRevCount : QV_MAX_PD_ENTRIES;
    cache->pdFwRevCount = HbaFwRevPrune(cache->pdFwRevList, count, listed, drives);
    uint32_t status = 0;
    for (uint32_t d = 0; d < drives; ++d) {
        QV_PD_ENTRY entry;
        if (!cachedEntry(ctrlId, listed[d].deviceId, &entry) || entry.scsiDevType != kTypeDisk)
            continue;
        uint8_t data[kInquirySize];
        status = standardInquiry(ctrlId, entry, data);
        if (status != 0)
            continue;
        // A member's firmware is its volume's: the list follows it quietly.
        if (HbaFwRevCheck(cache->pdFwRevList, &cache->pdFwRevCount, QV_MAX_PD_ENTRIES, data,
                          entry.sasAddr[0]) &&
            entry.VolumeTargetId == 0xFFFF)
            raiseFirmwareChanged(ctrlId, entry);
    }
    return status;
}

} // namespace __VEK_PELLIX_IR3__
