/*
 * Builds the drive list and the per-drive information record from the device cache, switches a
 * drive's locate indicator, and keeps the firmware revisions used to notice a drive update.
 * Requests find the controller's cache, look up the drive by device id, then add what the cache
 * lacks from SCSI commands and configuration pages. The information record is filled in steps that
 * depend on order, because the speed and allowed-operation steps read fields written earlier into
 * the same record. At start-up DiscoverDriveListPass walks the list once to store firmware and
 * enclosure baselines, and monitorPdFwRev later compares against the firmware ones. The cache
 * entries and the revision list are shared state that these routines also write to.
 */
#include "hbalib/it/QvDriveList.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2PhyPages.h"
#include "hbalib/it/QvConfigPage.h"
#include "hbalib/it/QvDebug.h"
#include "hbalib/it/QvEnclosure.h"
#include "hbalib/it/QvEvents.h"
#include "hbalib/it/QvHandlers.h"
#include "hbalib/it/QvPassthru.h"
#include "hbalib/it/QvPhy.h"
#include "hbalib/it/QvSystem.h"
#include "hbalib/it/QvVmware.h"
#include "hbalib/port/HbaBytes.h"
#include "transport/abi/HxDriveRecords.h"

namespace {

// SAS Enclosure Page 0 flags and the OEM byte.
const uint16_t kEnclChassisSlotValid = 0x20, kEnclOemDataPending = 0x40, kEnclOemDataValid = 0x80;
// Byte offset of the OEM value in the raw enclosure page, so it is read from the page buffer and
// not from the page structure.
const uint32_t kEnclOemRd = 32;

// SCSI peripheral device types, compared with the cached scsiDevType.
const uint8_t kTypeDisk = 0x00, kTypeSequential = 0x01, kTypeEnclosure = 0x0D;
// Compared with the whole cached deviceInfo word, not used as a mask.
const uint32_t kNvmeDeviceInfo = 3;
const uint8_t kEnclTypeNone = 0, kEnclTypeSgpio = 2;

// Reads a SCSI big-endian field of up to 8 bytes; a longer count would shift the first bytes out.
// The bytes 00 00 02 00 give 512.
uint64_t bigEndian(const uint8_t* p, int count) {
    uint64_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | p[i];
    return v;
}

// The information record is handled as raw bytes through field offsets and the HbaPut and HbaGet
// helpers, so the caller's buffer needs no particular alignment.
#define PD(field) offsetof(HX_PD_INFO, field)

// Returns a pointer into the controller's own record, not a copy, so writes through it change the
// shared cache. Null means an unknown controller id, which the callers report as
// QV_ERR_INVALID_CTRL.
CQvITPDInfo* cacheOf(uint32_t ctrlId) {
    CQvCtrl* ctrl = GetCtrl(&gQVSystemIT, ctrlId);
    return ctrl ? &ctrl->pdInfo : nullptr;
}

// Clearing the block first leaves phyNum and physDiskNum at 0; a caller that addresses by phy sets
// phyNum afterwards.
devSel selectionOf(uint32_t ctrlId, uint16_t targetId, uint16_t handle, uint8_t form) {
    devSel sel;
    std::memset(&sel, 0, sizeof(sel));
    sel.ctrlId = ctrlId;
    sel.targetId = targetId;
    sel.handle = handle;
    sel.form = form;
    return sel;
}

// One SCSI command that reads length bytes from a target, through the
// library's SCSI pass-through request. The buffer is zeroed first and gets
// the data on success.
uint32_t scsiRead(uint32_t ctrlId, uint16_t targetId, const uint8_t* cdb, uint8_t cdbLength, uint16_t timeout,
                  uint8_t* buffer, uint32_t length) {
    std::memset(buffer, 0, length);
    // Request header and data share one block, with the data directly behind the header. That is
    // why the total size and the data length field both depend on length.
    uint32_t size = QV_SCSI_PT_HEADER + length;
    QvPageBuffer block(size);
    if (!block.data)
        return QV_ERR_MEMORY_ALLOC;
    // The multi-byte fields go in by offset, so the block must be complete before FireScsiCmd gets
    // it.
    HbaPut16(block.data + QV_SCSI_PT_TARGET, targetId);
    block.data[QV_SCSI_PT_DIRECTION] = QV_PT_DIR_READ;
    HbaPut16(block.data + QV_SCSI_PT_TIMEOUT, timeout);
    block.data[QV_SCSI_PT_CDB_LENGTH] = cdbLength;
    std::memcpy(block.data + QV_SCSI_PT_CDB, cdb, cdbLength);
    HbaPut32(block.data + QV_SCSI_PT_DATA_LENGTH, length);
    uint32_t status = FireScsiCmd(ctrlId, block.data, size);
    if (status == 0)
        std::memcpy(buffer, block.data + QV_SCSI_PT_HEADER, length);
    return status;
}

// SAS negotiated and hardware link rates 8..11 (1.5 to 12 Gb/s) as speed codes 1..4.
uint8_t sasSpeedCode(uint8_t rate) {
    // Only the low four bits hold the rate wanted here. For example 0x9A leaves 10, which becomes
    // code 3 for 6 Gb/s; rates outside 8 to 11 give 0, meaning no known speed.
    rate &= 0x0F;
    return rate >= 8 && rate <= 11 ? static_cast<uint8_t>(rate - 7) : 0;
}

// PCIe negotiated link rates 2..5 as 0x80..0x83.
uint8_t pcieLinkCode(uint8_t rate) {
    // The upper four bits are dropped first: 0x44 leaves 4, which becomes 0x82.
    rate &= 0x0F;
    return rate >= 2 && rate <= 5 ? static_cast<uint8_t>(0x80 + rate - 2) : 0;
}

// The highest PCIe rate of a supported-rates mask as 0x80..0x83.
uint8_t pcieSupportedCode(uint8_t rates) {
    // Scans from the highest bit down so that the fastest supported rate wins. A mask of 0x07
    // stops at bit 2 and gives 0x82, the same code a negotiated rate of 4 gets, so both speeds can
    // be compared. An empty mask gives 0.
    for (int bit = 3; bit >= 0; --bit) {
        if (rates & (1u << bit))
            return static_cast<uint8_t>(0x80 + bit);
    }
    return 0;
}

// The device page of the entry's own handle (form 2), copied into out.
template <typename Page>
uint32_t readOwnPage(uint32_t (*reader)(const devSel*, uint8_t**), uint32_t ctrlId, const QV_PD_ENTRY* entry,
                     Page* out) {
    // The page is read into a temporary buffer and copied only on success, so out stays unset
    // after a failure and callers must check the status before using it.
    QvPageBuffer page(sizeof(Page));
    if (!page.data)
        return QV_ERR_MEMORY_ALLOC;
    devSel sel = selectionOf(ctrlId, entry->targetId, entry->DeviceHandle, 2);
    uint32_t status = reader(&sel, &page.data);
    if (status == 0)
        std::memcpy(out, page.data, sizeof(Page));
    return status;
}

// Form 1 selects by enclosure handle. The callers here pass the cached EnclIndex as that handle,
// in its full 16 bits.
uint32_t readEnclosurePage(uint32_t ctrlId, uint16_t handle, uint8_t** page) {
    devSel sel = selectionOf(ctrlId, 0, handle, 1);
    return GetSASEnclosurePage0(&sel, page);
}

// The cache fields both fillers copy.
void copyEntryFields(uint8_t* info, const QV_PD_ENTRY* entry) {
    HbaPut16(info + PD(enclDeviceId), entry->EnclDeviceId);
    info[PD(enclIndex)] = static_cast<uint8_t>(entry->EnclIndex);
    info[PD(slotNumber)] = entry->slotNumber;
    HbaPut16(info + PD(enclPartnerDevId), entry->PartnerEnclDeviceId);
    HbaPut32(info + PD(mediaErrorCount), 0);
    info[PD(deviceType)] = entry->scsiDevType;
}

// The interface code lives in the upper four bits and the lower four are kept. A second call
// replaces the code of the first, and GetPDInfoFunc reads it back with a shift by 4.
void setInterface(uint8_t* info, uint8_t code) {
    info[PD(intf)] = static_cast<uint8_t>((info[PD(intf)] & 0x0F) | (code << 4));
}

// The enclosure position from the enclosure page's flags; an OEM value
// still being collected is waited for once.
uint32_t fillEnclosurePosition(uint32_t ctrlId, uint8_t* info, const QV_PD_ENTRY* entry) {
    QvPageBuffer page(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!page.data)
        return QV_ERR_MEMORY_ALLOC;
    // An unreadable page is not an error: the position keeps the value the SAS or PCIe filler
    // stored before. Only a failed allocation is reported.
    if (readEnclosurePage(ctrlId, entry->EnclIndex, &page.data) != 0)
        return 0;
    MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 encl;
    std::memcpy(&encl, page.data, sizeof(encl));
    uint8_t* position = info + PD(enclosurePosition);
    // The chassis slot has priority, then the OEM byte, then the enclosure level. Flags of 0x20
    // take ChassisSlot, 0x40 alone takes EnclosureLevel because no OEM value is valid, 0x80 takes
    // the OEM byte at once, and 0xC0 goes through the wait.
    if (encl.Flags & kEnclChassisSlotValid) {
        *position = encl.ChassisSlot;
    } else if (!(encl.Flags & kEnclOemDataValid)) {
        *position = encl.EnclosureLevel;
    } else if (encl.Flags & kEnclOemDataPending) {
        QVSleep(QV_ENCL_OEMRD_WAIT_MS);
        // The flags must come from the fresh page, so the structure is copied again. If the value
        // is still pending the enclosure level is used, and if this read fails the earlier
        // position stays.
        if (readEnclosurePage(ctrlId, entry->EnclIndex, &page.data) == 0) {
            std::memcpy(&encl, page.data, sizeof(encl));
            *position = (encl.Flags & kEnclOemDataPending) ? encl.EnclosureLevel : page.data[kEnclOemRd];
        }
    } else {
        *position = page.data[kEnclOemRd];
    }
    return 0;
}

// The entry is built in a cleared local and copied as bytes, so fields not set here are 0 and the
// destination may be unaligned.
void writeListEntry(uint8_t* at, const QV_PD_ENTRY& e) {
    HX_PD_LIST_ENTRY item;
    std::memset(&item, 0, sizeof(item));
    item.deviceId = e.DeviceId;
    item.enclDeviceId = e.EnclDeviceId;
    item.enclIndex = static_cast<uint8_t>(e.EnclIndex);
    item.slotNumber = e.slotNumber;
    item.scsiDevType = e.scsiDevType;
    item.sasAddr[0] = e.sasAddr[0];
    item.sasAddr[1] = e.sasAddr[1];
    std::memcpy(at, &item, sizeof(item));
}

// Page code 0 asks for the standard INQUIRY data. The buffer must hold HX_PD_INQUIRY_SIZE bytes.
uint32_t standardInquiry(uint32_t ctrlId, const QV_PD_ENTRY* entry, uint8_t* data) {
    devSel sel = selectionOf(ctrlId, entry->targetId, entry->DeviceHandle, 0);
    return FireSCSIInquiry(&sel, HX_PD_INQUIRY_SIZE, data, 0);
}

// "Microcode update completed on %s" for the drive, into the controller
// slot's library events; nothing when its row is full.
void raiseFirmwareChanged(uint32_t ctrlId, const QV_PD_ENTRY* entry) {
    uint32_t slot = GetCtrlIndex(&gQVSystemIT, ctrlId);
    // The lock is held from picking the record until its description is written, so another holder
    // of the lock cannot meet a half-filled record.
    std::lock_guard<std::mutex> rows(gQVEventLock);
    HX_EVT_DETAIL* record = QvNextLibEvent(slot);
    const QV_EVENT_DESCRIPTION* row = QvEventRow(QV_PD_FW_REV_EVENT);
    if (!record || !row)
        return;
    uint8_t enclIndex = static_cast<uint8_t>(entry->EnclIndex);
    InitLibPdEvent(slot, record, QV_PD_FW_REV_EVENT, row->eventClass, entry->DeviceId, enclIndex,
                   entry->slotNumber);
    // Packs the drive's identity into one word for the description text: device id in the low 16
    // bits, then enclosure index, then slot. Device 0x000A in enclosure 2, slot 5 gives
    // 0x0502000A.
    uint32_t driveWord = entry->DeviceId | (static_cast<uint32_t>(enclIndex) << 16) |
                         (static_cast<uint32_t>(entry->slotNumber) << 24);
    char text[QV_EVENT_TEXT_SIZE];
    std::memset(text, 0, sizeof(text));
    GenerateDescStr(text, static_cast<uint8_t>(row->argType), row->text, 1, driveWord);
    QvSetDescription(record, text);
}

} // namespace

// Builds the complete list in its own block and then copies as much as fits into the caller's
// buffer. With no devices it succeeds and leaves that buffer untouched.
uint32_t GetPDListIT(uint32_t ctrlId, void* buffer, uint32_t size) {
    QvTrace trace("GetPDListIT", HbaScopeLines::EntryOnly);
    CQvITPDInfo* cache = cacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    uint32_t count = GetDeviceCount(cache);
    if (count == 0)
        return 0;
    if (count > HX_PD_LIST_MAX_ENTRIES)
        count = HX_PD_LIST_MAX_ENTRIES;
    uint32_t built = QV_PD_LIST_BUILT_EXTRA + HX_PD_LIST_ENTRY_SIZE * count;
    QvPageBuffer list(built);
    if (!list.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t written = 0;
    // The count was taken before this walk and the cache may change in between. The check against
    // count keeps extra devices from running past the block, and the header stores the number
    // really written in case there are fewer.
    for (QV_PD_ENTRY* e = GetFirstDevice(cache, 0); e && written < count; e = GetNextDevice(cache, e, 0))
        writeListEntry(list.data + HX_PD_LIST_HEADER_SIZE + HX_PD_LIST_ENTRY_SIZE * written++, *e);
    // The first word is the full built size even when the copy below is cut short, so a caller
    // with a small buffer can learn how much it needs. The second word is the entry count.
    HbaPut32(list.data, built);
    HbaPut32(list.data + 4, written);
    std::memcpy(buffer, list.data, built < size ? built : size);
    return 0;
}

// Takes size before buffer, the reverse of GetPDListIT.
uint32_t GetPDListDcmd(uint32_t ctrlId, uint32_t size, void* buffer) {
    QvTrace trace("GetPDListDcmd", HbaScopeLines::EntryOnly);
    return GetPDListIT(ctrlId, buffer, size);
}

uint32_t GetPDList(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPDList", HbaScopeLines::EntryOnly);
    // Four bytes are enough for the size word at the head of the list, so a short buffer is
    // accepted and filled partly.
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetPDListDcmd(plcp->ctrlId, plcp->dataSize, plcp->pData);
}

uint32_t GetPDInfo(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPDInfo", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    // The whole record must fit, because GetPDInfoFunc clears HX_PD_INFO_SIZE bytes before it
    // checks anything else.
    if (plcp->dataSize < HX_PD_INFO_SIZE) {
        QvDebugLog(QV_DBG_ERROR, "%s: dataSize (%d) < HX_D_INFO (%d)", "GetPDInfo",
                   static_cast<int>(plcp->dataSize), static_cast<int>(HX_PD_INFO_SIZE));
        return QV_ERR_INCORRECT_DATA_SIZE;
    }
    return GetPDInfoFunc(plcp->ctrlId, plcp->devId, static_cast<uint8_t*>(plcp->pData));
}

// Fills one drive's record; info must hold HX_PD_INFO_SIZE bytes. On an error return the record
// holds the defaults and whatever was filled up to that point.
uint32_t GetPDInfoFunc(uint32_t ctrlId, uint16_t devId, uint8_t* info) {
    QvTrace trace("GetPDInfoFunc", HbaScopeLines::EntryOnly);
    // Later steps rely on this clearing: a page that cannot be read leaves its fields at 0, and
    // setInterface and the paths field merge into existing bits.
    std::memset(info, 0, HX_PD_INFO_SIZE);
    info[PD(connectorIndex)] = HX_PD_NO_CONNECTOR;
    info[PD(connectorIndex) + 1] = HX_PD_NO_CONNECTOR;
    HbaPut16(info + PD(enclPartnerDevId), HX_PD_NO_PARTNER);
    CQvITPDInfo* cache = cacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    HbaPut16(info + PD(deviceId), entry->DeviceId);
    info[PD(slotNumber)] = entry->slotNumber;
    HbaPut16(info + PD(fwState), HX_PD_STATE_SYSTEM);

    devSel sel = selectionOf(ctrlId, entry->targetId, entry->DeviceHandle, 0);
    // A drive that does not answer the standard INQUIRY ends the request, unlike most of the later
    // steps.
    uint32_t status = FireSCSIInquiry(&sel, HX_PD_INQUIRY_SIZE, info + PD(inquiryData), 0);
    if (status != 0)
        return status;
    // The device identification page is optional: other failures leave it out and go on, while a
    // controller reset or a missing device makes the remaining commands pointless.
    status = FireSCSIInquiry(&sel, HX_PD_VPD83_PART_SIZE, info + PD(vpdPage83), 0x83);
    if (status == QV_ERR_CTRL_RESET_OCCURRED || status == QV_ERR_DEVICE_NOT_PRESENT)
        return status;

    bool nvme = entry->deviceInfo == kNvmeDeviceInfo;
    info[PD(notCertified)] = 0;
    // The fillers set the interface code and link speed that the steps below read, so they must
    // run first. Their status is not passed on; a failed page read leaves the record less
    // complete.
    if (nvme)
        fillPcieDeviceInfo(ctrlId, info, entry);
    else
        fillSasDeviceInfo(ctrlId, info, entry);

    if (entry->scsiDevType == kTypeDisk) {
        // The capacity is kept in the cache entry, so the drive is asked until one request
        // succeeds and later calls reuse the stored values.
        if (!entry->readCapDone) {
            status = FireReadCapacity(ctrlId, entry->targetId, &entry->capacityLba, &entry->blockLength,
                                      &entry->LBPBE);
            if (entry->capacityLba == 0)
                HbaPut16(info + PD(fwState), HX_PD_STATE_UNCONFIGURED_BAD);
            if (status == QV_ERR_DEVICE_NOT_PRESENT)
                return status;
            if (status == 0)
                entry->readCapDone = 1;
        }
        // The three sizes get the same value, the last block address returned by the drive, with
        // no rounding applied.
        HbaPut64(info + PD(rawSize), entry->capacityLba);
        HbaPut64(info + PD(nonCoercedSize), entry->capacityLba);
        HbaPut64(info + PD(coercedSize), entry->capacityLba);
        HbaPut16(info + PD(blockSize), entry->blockLength);
        info[PD(emulatedBlockSize)] = entry->LBPBE;
    }

    // The path count and both SAS addresses must be in the record before GetDeviceSpeed is called,
    // since it reads them from there.
    info[PD(pathCount)] = entry->sasAddrCount;
    info[PD(otherPathLinkSpeed)] = info[PD(pdLinkSpeed)];
    info[PD(paths)] = static_cast<uint8_t>((info[PD(paths)] & 0xF0) | (entry->pathBrokenBits & 0x0F));
    HbaPut64(info + PD(sasAddr), entry->sasAddr[0]);
    HbaPut64(info + PD(sasAddr) + 8, entry->sasAddr[1]);

    // An NVMe drive already has its speed from the PCIe device page, so only SAS and SATA drives
    // are asked.
    if (!nvme) {
        uint8_t interface = static_cast<uint8_t>(info[PD(intf)] >> 4);
        QvPageBuffer sense(QV_PD_MODE_SENSE_SIZE);
        if (!sense.data)
            return QV_ERR_MEMORY_ALLOC;
        // A failure is only logged. The sense buffer is then all zeros, from which GetDeviceSpeed
        // returns 0.
        uint32_t senseStatus = FireSCSIModesense(&sel, QV_PD_MODE_SENSE_SIZE, sense.data, interface);
        if (senseStatus != 0)
            QvDebugLog(QV_DBG_ERROR, "GetPDInfoFunc: FireSCSIModesense failed 0x%x", senseStatus);
        info[PD(pdSpeed)] = GetDeviceSpeed(sense.data, interface, info);
    }

    uint32_t allowed = HX_PD_ALLOWED_FOREIGN_NOT_ALLOWED;
    // The locate operation is offered under the same enclosure conditions that LocatePD checks,
    // with tape drives left out in addition. An SGPIO drive qualifies even without an enclosure
    // device id.
    bool inEnclosure =
        HbaGet16(info + PD(enclDeviceId)) < HX_PD_NO_ENCLOSURE || entry->enclType == kEnclTypeSgpio;
    if (entry->scsiDevType != kTypeSequential && entry->enclType != kEnclTypeNone && inEnclosure)
        allowed |= HX_PD_ALLOWED_LOCATE;
    HbaPut32(info + PD(pdAllowedOps), allowed);

    // Tape drives and enclosure processors take the cached media type; other types are asked for
    // their rotation rate.
    if (entry->scsiDevType == kTypeSequential || entry->scsiDevType == kTypeEnclosure)
        info[PD(phyDeviceType)] = entry->mediaType;
    else
        GetPDMediaType(ctrlId, entry->targetId, entry->DeviceHandle, info + PD(phyDeviceType));

    // Runs last because it refines the enclosure position the filler stored.
    return fillEnclosurePosition(ctrlId, info, entry);
}

// Takes the link speed from the phy the drive hangs on, then the cached fields, the interface and
// a first enclosure position. An error part way leaves the fields already written in place.
uint32_t fillSasDeviceInfo(uint32_t ctrlId, uint8_t* info, const QV_PD_ENTRY* entry) {
    QvTrace trace("fillSasDeviceInfo", HbaScopeLines::EntryOnly);
    MPI2_CONFIG_PAGE_SAS_DEV_0 device;
    uint32_t status = readOwnPage(GetSASDevicePage0, ctrlId, entry, &device);
    if (status != 0)
        return status;

    // A drive whose enclosure handle is not 1 is looked up through its parent expander's phy page;
    // otherwise the controller's own phy page is read.
    if (device.EnclosureHandle != 1) {
        QvPageBuffer expander(QV_EXPANDER_PAGE1_SIZE);
        if (!expander.data)
            return QV_ERR_MEMORY_ALLOC;
        // This form selects by expander handle and phy together, so phyNum has to be set as well.
        devSel parent = selectionOf(ctrlId, 0, device.ParentDevHandle, QV_EXP_FORM_HANDLE_PHY);
        parent.phyNum = device.PhyNum;
        uint8_t port = 0;
        if (GetSASExpanderPage1(&parent, &expander.data) == 0) {
            MPI2_CONFIG_PAGE_EXPANDER_1 phy;
            std::memcpy(&phy, expander.data, sizeof(phy));
            // The rate is used only if this expander phy still reports the same device; otherwise
            // the link speed stays 0. The port number is taken from the page in both cases.
            if (phy.AttachedDevHandle == device.DevHandle) {
                info[PD(pdLinkSpeed)] = sasSpeedCode(phy.NegotiatedLinkRate);
                info[PD(pdSpeed)] = 0;
            }
            port = phy.PhysicalPort;
        }
        info[PD(connectedPortNumbers)] = port;
    } else {
        QvPageBuffer phy(sizeof(MPI2_CONFIG_PAGE_SAS_PHY_0));
        if (!phy.data)
            return QV_ERR_MEMORY_ALLOC;
        if (GetSASPhyPage0(ctrlId, device.PhyNum, &phy.data) == 0) {
            info[PD(pdLinkSpeed)] =
                sasSpeedCode(phy.data[offsetof(MPI2_CONFIG_PAGE_SAS_PHY_0, NegotiatedLinkRate)]);
            info[PD(pdSpeed)] = 0;
        }
        // A direct connection is stored as a bit mask, so phy 3 gives 0x08. Phys from 8 up do not
        // fit into the byte and give 0. The expander branch stores a plain port number instead.
        info[PD(connectedPortNumbers)] = device.PhyNum < 8 ? static_cast<uint8_t>(1u << device.PhyNum) : 0;
    }

    copyEntryFields(info, entry);
    HbaPut64(info + PD(enclosureLogicalId), entry->enclosureLogicalID);
    // The SSP test comes second, so SAS wins if a device reports both. For SATA the device
    // interface type is set for disks only, while the interface code is set for other types too.
    if (device.DeviceInfo & (MPI2_SAS_DEVICE_INFO_STP_TARGET | MPI2_SAS_DEVICE_INFO_SATA_DEVICE)) {
        setInterface(info, HX_PD_INTF_SATA);
        if (entry->scsiDevType == kTypeDisk)
            info[PD(deviceInterfaceType)] = HX_PD_INTF_SATA;
    }
    if (device.DeviceInfo & MPI2_SAS_DEVICE_INFO_SSP_TARGET) {
        setInterface(info, HX_PD_INTF_SAS);
        info[PD(deviceInterfaceType)] = HX_PD_INTF_SAS;
    }

    QvPageBuffer encl(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!encl.data)
        return QV_ERR_MEMORY_ALLOC;
    // This page is read last, so its failure is returned with the other fields already complete.
    status = readEnclosurePage(ctrlId, entry->EnclIndex, &encl.data);
    if (status == 0)
        info[PD(enclosurePosition)] = encl.data[offsetof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0, EnclosureLevel)];
    return status;
}

// The PCIe counterpart of fillSasDeviceInfo. One device page supplies both speeds and the
// enclosure level, so no enclosure page is read here.
uint32_t fillPcieDeviceInfo(uint32_t ctrlId, uint8_t* info, const QV_PD_ENTRY* entry) {
    QvTrace trace("fillPcieDeviceInfo", HbaScopeLines::EntryOnly);
    MPI26_CONFIG_PAGE_PCIEDEV_0 device;
    uint32_t status = readOwnPage(GetPCIEDevicePage0, ctrlId, entry, &device);
    if (status != 0)
        return status;
    info[PD(pdLinkSpeed)] = pcieLinkCode(device.NegotiatedLinkRate);
    info[PD(pdSpeed)] = pcieSupportedCode(device.SupportedLinkRates & 0x0F);
    copyEntryFields(info, entry);
    // The NVMe interface is reported only when the cached SCSI type is disk and the page also
    // names an NVMe device.
    if (entry->scsiDevType == kTypeDisk &&
        (device.DeviceInfo & MPI26_PCIE_DEVINFO_MASK_DEVICE_TYPE) == MPI26_PCIE_DEVINFO_NVME) {
        setInterface(info, HX_PD_INTF_NVME);
        info[PD(deviceInterfaceType)] = HX_PD_INTF_NVME;
    }
    info[PD(enclosurePosition)] = device.EnclosureLevel;
    return 0;
}

// Tries READ CAPACITY(16) first and falls back to READ CAPACITY(10). The outputs are cleared up
// front, so a failure leaves them at 0.
uint32_t FireReadCapacity(uint32_t ctrlId, uint16_t targetId, uint64_t* lastLba, uint16_t* blockLength,
                          uint8_t* lbpbe) {
    QvTrace trace("FireReadCapacity", HbaScopeLines::EntryOnly);
    *lastLba = 0;
    *blockLength = 0;
    *lbpbe = 0;
    uint8_t data[32];
    // Service action 0x10 of opcode 0x9E; byte 13 is the allocation length, which matches the
    // 32-byte buffer.
    const uint8_t long16[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0};
    uint32_t status = scsiRead(ctrlId, targetId, long16, sizeof(long16), QV_SCSI_LONG_TIMEOUT, data, 32);
    // Without memory the shorter command would not help, so only other failures go on to the
    // fallback.
    if (status == QV_ERR_MEMORY_ALLOC)
        return status;
    // Bytes 0 to 7 are the last block address and bytes 8 to 11 the block length. The low half of
    // byte 13 is an exponent: 3 means 2 to the power of 3, or 8, logical blocks per physical one,
    // so 512-byte blocks on 4096-byte sectors.
    if (status == 0) {
        *lastLba = bigEndian(data, 8);
        *blockLength = static_cast<uint16_t>(bigEndian(data + 8, 4));
        *lbpbe = data[13] & 0x0F;
        return 0;
    }
    const uint8_t short10[10] = {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    status = scsiRead(ctrlId, targetId, short10, sizeof(short10), QV_SCSI_LONG_TIMEOUT, data, 8);
    if (status != 0)
        return status;
    // The short reply has a 32-bit address and no exponent, so lbpbe stays 0 on this path.
    uint32_t last = static_cast<uint32_t>(bigEndian(data, 4));
    if (last == 0xFFFFFFFFu)
        return 0; // too large for the 10-byte form: the capacity stays unknown
    *lastLba = last;
    *blockLength = static_cast<uint16_t>(bigEndian(data + 4, 4));
    return 0;
}

uint32_t FireSCSIModesense(const devSel* sel, uint16_t allocationLength, uint8_t* buffer, uint8_t interface) {
    QvTrace trace("FireSCSIModesense", HbaScopeLines::EntryOnly);
    // SAS: the phy control and discover page without block descriptors;
    // SATA: the ATA information page.
    const uint8_t sas[6] = {0x1A, 0x08, 0x19, 0x01, 0xFF, 0x00};
    // An INQUIRY for vital product data page 0x89, with an allocation length of 0x0200, or 512
    // bytes. It is used for any interface code other than SAS.
    const uint8_t sata[6] = {0x12, 0x01, 0x89, 0x02, 0x00, 0x00};
    uint32_t status = scsiRead(sel->ctrlId, sel->targetId, interface == HX_PD_INTF_SAS ? sas : sata, 6,
                               QV_SCSI_SHORT_TIMEOUT, buffer, allocationLength);
    if (status == 0)
        CQvDebug_HexDump(&gQVDebugIT, QV_DBG_IOCTL, "FireSCSIModesense", buffer, allocationLength);
    return status;
}

// The buffer must come from FireSCSIModesense called with the same interface, because the two
// replies have different layouts. For SATA it must reach past byte 212.
uint8_t GetDeviceSpeed(const uint8_t* buffer, uint8_t interface, const uint8_t* info) {
    QvTrace trace("GetDeviceSpeed", HbaScopeLines::EntryOnly);
    if (interface == HX_PD_INTF_SAS) {
        // Offsets of the SAS address and the rate byte in the first two phy descriptors. The
        // descriptors are 48 bytes apart: 20 + 48 = 68 and 45 + 48 = 93.
        const uint32_t address[2] = {20, 68}, rate[2] = {45, 93};
        uint64_t first = HbaGet64(info + PD(sasAddr)), second = HbaGet64(info + PD(sasAddr) + 8);
        // With two working addresses the slower phy decides. Rates 11 and 10 give 10, which is
        // code 3.
        if (info[PD(pathCount)] == 2 && first != 0 && second != 0) {
            uint8_t a = buffer[rate[0]] & 0x0F, b = buffer[rate[1]] & 0x0F;
            return sasSpeedCode(a < b ? a : b);
        }
        // With a single path the phy is found by matching its address against the drive's first
        // one; no match gives 0.
        for (int i = 0; i < 2; ++i) {
            if (bigEndian(buffer + address[i], 8) == first)
                return sasSpeedCode(buffer[rate[i]]);
        }
        return 0;
    }
    // The low byte of IDENTIFY DEVICE word 76 (SATA capabilities).
    switch (buffer[212]) {
    // The value is a set of supported speeds, and in the listed ones the highest bit decides: 6 is
    // 4 + 2 and gives 2, 14 is 8 + 4 + 2 and gives 3, 30 gives 4. Values not listed give 0.
    case 2:
        return 1;
    case 4:
    case 6:
        return 2;
    case 8:
    case 12:
    case 14:
        return 3;
    case 16:
    case 24:
    case 28:
    case 30:
        return 4;
    default:
        return 0;
    }
}

uint32_t GetPDMediaType(uint32_t ctrlId, uint16_t targetId, uint16_t handle, uint8_t* mediaType) {
    QvTrace trace("GetPDMediaType", HbaScopeLines::EntryOnly);
    // Left unset, because its bytes are looked at only after the INQUIRY succeeded. A drive that
    // rejects the page is reported as not solid state.
    uint8_t page[64];
    devSel sel = selectionOf(ctrlId, targetId, handle, 0);
    // Block device characteristics: a medium rotation rate of 1 is solid state.
    bool solid = FireSCSIInquiry(&sel, sizeof(page), page, 0xB1) == 0 && page[4] == 0x00 && page[5] == 0x01;
    *mediaType = solid ? 1 : 0;
    return 0;
}

// The request is both input and output. The caller sets the action, address and slot status; on
// success SlotStatus is replaced by the reply's, and on failure it keeps the caller's value.
uint32_t FireSEPRequest(uint32_t ctrlId, MPI2_SEP_REQUEST* request) {
    QvTrace trace("FireSEPRequest", HbaScopeLines::EntryOnly);
    request->Function = MPI2_FUNCTION_SCSI_ENCLOSURE_PROCESSOR;
    request->ChainOffset = 0;
    request->VP_ID = 0;
    request->VF_ID = 0;
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = ctrlId;
    io.pMessageFrame = HbaAllocZeroed(sizeof(*request));
    io.pReplyFrame = HbaAllocZeroed(sizeof(MPI2_SEP_REPLY));
    io.pSenseData = HbaAllocZeroed(256);
    // The structure was cleared before, so a pointer is either null or a buffer allocated here,
    // and one cleanup call covers a partial failure.
    if (!io.pMessageFrame || !io.pReplyFrame || !io.pSenseData) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    std::memcpy(io.pMessageFrame, request, sizeof(*request));
    io.messageFrameSize = sizeof(*request);
    io.replyFrameSize = sizeof(MPI2_SEP_REPLY);
    io.senseDataSize = 256;
    uint32_t status = SendMpiIoctl(&io);
    if (status == 0) {
        MPI2_SEP_REPLY reply;
        std::memcpy(&reply, io.pReplyFrame, sizeof(reply));
        uint32_t ioc = reply.IOCStatus & MPI2_IOCSTATUS_MASK;
        // The flag marks a status given by the adapter, so callers can tell it from a request that
        // could not be sent or answered.
        if (ioc != 0)
            status = ioc | QV_MPI_STATUS_FLAG;
        else
            request->SlotStatus = reply.SlotStatus;
    }
    QvFreeMpiIoctl(&io);
    return status;
}

// Changes the identify bit by reading the slot status, editing it and writing it back, so that the
// slot's other status bits survive.
uint32_t LocatePD(uint32_t ctrlId, uint16_t devId, uint8_t stopLocate) {
    QvTrace trace("LocatePD", HbaScopeLines::EntryOnly);
    CQvITPDInfo* cache = cacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    // A drive with an enclosure device id needs a known enclosure type; one without an id is
    // accepted only behind SGPIO.
    bool inEnclosure = entry->EnclDeviceId < HX_PD_NO_ENCLOSURE;
    if ((inEnclosure && entry->enclType == kEnclTypeNone) ||
        (!inEnclosure && entry->enclType != kEnclTypeSgpio))
        return QV_ERR_NOT_IN_ENCLOSURE;
    MPI2_SEP_REQUEST request;
    std::memset(&request, 0, sizeof(request));
    // SGPIO enclosures have their own handle in the cache entry, while for others the enclosure
    // index serves as the handle.
    request.EnclosureHandle = entry->enclType == kEnclTypeSgpio ? entry->sgpioEnclHandle : entry->EnclIndex;
    request.Slot = entry->slotNumber;
    request.Action = MPI2_SEP_REQ_ACTION_READ_STATUS;
    request.Flags = MPI2_SEP_REQ_FLAGS_ENCLOSURE_SLOT_ADDRESS;
    // A status that cannot be read is written from 0 with only the identify bit.
    uint32_t slotStatus = FireSEPRequest(ctrlId, &request) == 0 ? request.SlotStatus : 0;
    if (stopLocate)
        slotStatus &= ~MPI2_SEP_REQ_SLOTSTATUS_IDENTIFY_REQUEST;
    else
        slotStatus |= MPI2_SEP_REQ_SLOTSTATUS_IDENTIFY_REQUEST;
    // The same request is sent again, so its handle, slot and addressing flag carry over and only
    // status and action change.
    request.SlotStatus = slotStatus;
    request.Action = MPI2_SEP_REQ_ACTION_WRITE_STATUS;
    return FireSEPRequest(ctrlId, &request);
}

uint32_t GetPDAllowedOperation(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("GetPDAllowedOperation", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    // Cleared before the lookup, so a caller that ignores the error sees no allowed operations.
    HbaPut32(out, 0);
    uint8_t info[HX_PD_INFO_SIZE];
    // Builds the full record to get one word, so this sends the same commands to the drive as
    // GetPDInfo.
    uint32_t status = GetPDInfoFunc(plcp->ctrlId, plcp->devId, info);
    if (status != 0)
        return status;
    if (HbaGet16(info + PD(enclDeviceId)) == HbaGet16(info + PD(deviceId)))
        return QV_ERR_INVALID_PARAM; // an enclosure processor
    std::memcpy(out, info + PD(pdAllowedOps), 4);
    return 0;
}

uint32_t PrepareForPDFirmwareDownload(QV_LIB_CMD_PARAM* plcp) {
    QvTrace trace("PrepareForPDFirmwareDownload", HbaScopeLines::EntryOnly);
    if (!plcp || !plcp->pData)
        return QV_ERR_NULL_POINTER;
    const QV_DCMD_INPUT_S* input = static_cast<const QV_DCMD_INPUT_S*>(plcp->pData);
    CQvITPDInfo* cache = cacheOf(plcp->ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    // The device id is the low half of the first mailbox word. It is used only to check that the
    // drive exists; the page read below belongs to the controller.
    uint16_t devId = static_cast<uint16_t>(input->mbox[0] & 0xFFFF);
    if (!GetPdInfoByDeviceId(cache, devId))
        return QV_ERR_DEVICE_NOT_PRESENT;
    QvPageBuffer page(32);
    if (!page.data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetSasIOUnitPage1(plcp->ctrlId, &page.data);
    if (status != 0)
        return status;
    // Byte offsets in the page. If both delays are already non-zero nothing is written; if either
    // is 0 the page goes to SetIOUnitPage1.
    const uint32_t kReportMissingDelay = 18, kIoMissingDelay = 19;
    if (page.data[kReportMissingDelay] != 0 && page.data[kIoMissingDelay] != 0)
        return 0;
    return SetIOUnitPage1(&plcp->ctrlId, page.data);
}

// Appends the drive's current revision to the list, keyed by its first SAS address, without
// looking for an existing entry. DiscoverDriveListPass calls it for the disks it finds.
uint32_t initPdFwRevList(uint32_t ctrlId, uint16_t devId) {
    QvTrace trace("initPdFwRevList", HbaScopeLines::EntryOnly);
    CQvITPDInfo* cache = cacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, devId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    uint8_t data[HX_PD_INQUIRY_SIZE];
    uint32_t status = standardInquiry(ctrlId, entry, data);
    // The list holds one entry per cached device at most.
    if (cache->pdFwRevCount >= QV_MAX_PD_ENTRIES)
        return status;
    if (status == 0)
        HbaFwRevStore(&cache->pdFwRevList[cache->pdFwRevCount], data, entry->sasAddr[0]);
    ++cache->pdFwRevCount;
    return status;
}

// Drops the revisions of drives that left the list, then asks the remaining disks again and raises
// an event where HbaFwRevCheck reports a change. Pruning first frees room for new drives.
uint32_t monitorPdFwRev(uint32_t ctrlId, const HX_PD_LIST* driveList) {
    QvTrace trace("monitorPdFwRev", HbaScopeLines::EntryOnly);
    CQvITPDInfo* cache = cacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    // Both counts are limited to their array sizes before they are used as loop or copy bounds.
    uint32_t drives = driveList->count < HX_PD_LIST_MAX_ENTRIES ? driveList->count : HX_PD_LIST_MAX_ENTRIES;
    uint32_t listed = cache->pdFwRevCount < QV_MAX_PD_ENTRIES ? cache->pdFwRevCount : QV_MAX_PD_ENTRIES;
    // Keep, in order, the revisions of drives still in the drive list.
    cache->pdFwRevCount = HbaFwRevPrune(cache->pdFwRevList, listed, driveList->addr, drives);
    // A drive that fails does not stop the others, so the returned status is that of the last disk
    // asked, or 0 if there was none.
    uint32_t status = 0;
    for (uint32_t d = 0; d < drives; ++d) {
        // The list may be older than the cache, so a drive can be gone by now and is then skipped.
        QV_PD_ENTRY* entry = GetPdInfoByDeviceId(cache, driveList->addr[d].deviceId);
        if (!entry || entry->scsiDevType != kTypeDisk)
            continue;
        uint8_t data[HX_PD_INQUIRY_SIZE];
        status = standardInquiry(ctrlId, entry, data);
        if (status != 0)
            continue;
        if (HbaFwRevCheck(cache->pdFwRevList, &cache->pdFwRevCount, QV_MAX_PD_ENTRIES, data,
                          entry->sasAddr[0]))
            raiseFirmwareChanged(ctrlId, entry);
    }
    return status;
}

// Needs a filled device cache, which is why the adapter start rebuilds the cache first. Only a
// failed allocation is returned as an error.
uint32_t DiscoverDriveListPass(uint32_t ctrlId) {
    QvTrace trace("DiscoverDriveListPass", HbaScopeLines::EntryOnly);
    QvPageBuffer list(HX_PD_LIST_SIZE);
    if (!list.data)
        return QV_ERR_MEMORY_ALLOC;
    // A list that cannot be read leaves the baselines empty but does not fail the adapter.
    if (GetPDListDcmd(ctrlId, HX_PD_LIST_SIZE, list.data) != 0)
        return 0;
    HX_PD_LIST* drives = reinterpret_cast<HX_PD_LIST*>(list.data);
    uint32_t count = drives->count < HX_PD_LIST_MAX_ENTRIES ? drives->count : HX_PD_LIST_MAX_ENTRIES;
    for (uint32_t i = 0; i < count; ++i) {
        const HX_PD_LIST_ENTRY& e = drives->addr[i];
        if (e.scsiDevType == kTypeDisk)
            initPdFwRevList(ctrlId, e.deviceId);
        // A device whose own id equals its enclosure's id is the enclosure processor itself, so
        // the enclosure's status is recorded once from this entry and not from the drives in it.
        if (e.deviceId == e.enclDeviceId)
            initEnclosureStatus(ctrlId, e.enclDeviceId, e.enclIndex);
    }
    return 0;
}
