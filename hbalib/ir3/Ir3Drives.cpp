// Drive commands of the IR3 library: the drive list, the drive information
// with the RAID state, sizes and operations that follow from volume
// membership, the rebuild progress, the allowed operations and the list of
// unconfigured drives.
#include "hbalib/ir3/Ir3Drives.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "hbalib/abi/Mpi2ConfigPages.h"
#include "hbalib/abi/Mpi2PhyPages.h"
#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3Config.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3Create.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3Scsi.h"
#include "hbalib/ir3/Ir3System.h"
#include "hbalib/ir3/Ir3Topology.h"
#include "hbalib/ir3/Ir3Transport.h"
#include "hbalib/ir3/Ir3Volumes.h"
#include "hbalib/port/HbaTopologyWalk.h"
#include "transport/abi/HxPhyRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// Every buffer given to GetPDInfoFunc must have this size, since it is cleared in full before
// anything else.
const uint32_t kPdInfoSize = 512;
// A drive list is an 8-byte head (size, count) followed by entries of this size.
const uint32_t kPdListEntry = 24;
const uint32_t kPdListHeader = 8;
const uint32_t kProgressSize = 32;
// Page address form that selects a RAID volume page by the volume's device handle, which is or-ed
// in.
const uint32_t kVolumeFormHandle = 0x10000000;

// Byte 188 of the drive information.
enum : uint8_t { kMember = 0x02, kHotSpare = 0x04, kForeign = 0x10 };

// SCSI answers are big-endian, so they are read with these two helpers and not with the HbaGet
// functions.
uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
uint32_t be32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The last LBA: READ CAPACITY (10), and (16) when the 10-byte answer is full.
uint32_t FireReadCapacity(uint32_t ctrlId, uint16_t id, uint8_t mode, uint64_t* lastLba) {
    // The result is the address of the last block, not the number of blocks, and *lastLba is
    // written only on success, so callers preset it.
    uint8_t cdb10[10] = {0x25};
    uint8_t data[32];
    uint32_t status = QvScsiRead(ctrlId, id, mode, cdb10, sizeof(cdb10), data, 8);
    if (status != 0)
        return status;
    uint32_t last = be32(data);
    // All ones is how the 10-byte command says that the address does not fit 32 bits.
    if (last != 0xFFFFFFFFu) {
        *lastLba = last;
        return 0;
    }
    // Byte 13 is the low byte of the allocation length and matches the 32 bytes read below.
    uint8_t cdb16[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32};
    status = QvScsiRead(ctrlId, id, mode, cdb16, sizeof(cdb16), data, 32);
    // The address is 64 bits wide: a high word of 1 and a low word of 0 give 0x100000000.
    if (status == 0)
        *lastLba = (static_cast<uint64_t>(be32(data)) << 32) | be32(data + 4);
    return status;
}

uint16_t GetBlockSizeUsingReadCapacity(uint32_t ctrlId, uint16_t id, uint8_t mode) {
    uint8_t cdb10[10] = {0x25};
    uint8_t data[8];
    if (QvScsiRead(ctrlId, id, mode, cdb10, sizeof(cdb10), data, 8) != 0)
        return 0;
    // Bytes 4 to 7 hold the block length, cut here to 16 bits; 512 and 4096 fit. A failed command
    // gives 0.
    return static_cast<uint16_t>(be32(data + 4));
}

uint8_t GetEmulatedBlockSizeUsingReadCap16(uint32_t ctrlId, uint16_t id, uint8_t mode) {
    uint8_t cdb16[16] = {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32};
    uint8_t data[32];
    if (QvScsiRead(ctrlId, id, mode, cdb16, sizeof(cdb16), data, 32) != 0)
        return 0;
    // The low four bits are the exponent of logical blocks per physical block: 3 stands for 8, as
    // with 512-byte blocks on 4096-byte sectors. A failed command gives 0 as well, the same as no
    // emulation.
    return data[13] & 0x0F;
}

// Media type: 1 solid state when VPD page 0xB1 reports a rotation rate of 1;
// page 0xB1 is read only when page 0x00 lists it.
uint8_t GetPDMediaType(uint32_t ctrlId, uint16_t id, uint8_t mode) {
    // A result of 0 covers rotating drives and also drives whose pages are missing or cannot be
    // read.
    uint8_t pages[64];
    if (FireSCSIInquiry(ctrlId, id, mode, sizeof(pages), pages, 0x84) != 0)
        return 0;
    uint32_t count = pages[3];
    bool listed = false;
    // The page codes start at byte 4. The second bound keeps a long list inside the buffer, so at
    // most 60 codes are looked at.
    for (uint32_t i = 0; i < count && 4 + i < sizeof(pages); ++i)
        listed = listed || pages[4 + i] == 0xB1;
    if (!listed)
        return 0;
    uint8_t page[64];
    if (FireSCSIInquiry(ctrlId, id, mode, sizeof(page), page, 0xB1) != 0)
        return 0;
    return be16(page + 4) == 1 ? 1 : 0;
}

// The RAID compatibility check of one drive; *reply gets the action data.
uint32_t compatibilityCheck(uint32_t ctrlId, const QV_PD_ENTRY* entry, uint8_t* actionData) {
    uint8_t data[16];
    std::memset(data, 0, sizeof(data));
    HbaPut16(data, entry->DeviceHandle);
    HbaPut32(data + 4, 1);
    QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    request.pData = data;
    request.dataSize = sizeof(data);
    request.direction = 1;
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Action = MPI2_RAID_ACTION_COMPATIBILITY_CHECK;
    // The device handle goes both into the frame and into the data buffer built above.
    frame.VolDevHandle = entry->DeviceHandle;
    frame.PhysDiskNum = entry->physDiskNum;
    std::memcpy(request.frame, &frame, sizeof(frame));
    uint32_t status = RaidActionRequest(&request);
    // On failure actionData is not written at all, so callers must check the status before they
    // read it.
    if (status == 0)
        std::memcpy(actionData, request.reply + offsetof(MPI2_RAID_ACTION_REPLY, ActionData), 24);
    return status;
}

bool irFirmware(uint32_t ctrlId) {
    return !IsCtrlIT(ctrlId);
}

// The topology a controller's drives are searched in: built once per
// rebuild of the device cache, so that the drive information of every drive
// does not walk the expanders again.
const uint32_t kTopologySize = 32768;
// The status of GetConnectedPortBitmap when no controller PHY leads to the device.
const uint32_t kNotConnected = 0x0C;

// One kept walk. It is valid only for the controller and the cache generation noted in it; a
// generation of 0 forces a new walk at the next call.
struct TopologyCopy {
    uint32_t ctrlId = 0;
    uint32_t generation = 0; // the device cache's when built; 0: none
    uint32_t length = 0;
    std::unique_ptr<uint8_t[]> data;
};
TopologyCopy gTopologies[QV_MAX_CONTROLLERS];
// Guards gTopologies for all controllers; it is let go during a walk.
std::mutex gTopologyLock;

// The topology records, read only inside the bytes the walk gave.
struct TopologyView {
    const uint8_t* data;
    uint32_t length;
    // SAS addresses of the expanders already searched. The list belongs to the view, so it lasts
    // for one whole search.
    uint64_t visited[HBA_TOPO_MAX_EXPANDERS];
    uint32_t visitedCount;

    // Written with a subtraction so that a large offset cannot wrap around. With a length of 100,
    // 4 bytes at 96 fit and 4 bytes at 98 do not.
    bool fits(uint32_t at, uint32_t size) const { return at <= length && size <= length - at; }
    bool isDevice(uint32_t at, uint16_t deviceId) const {
        return fits(at, 4) && data[at] == HX_TOPO_END_DEVICE && HbaGet16(data + at + 2) == deviceId;
    }
    // Whether the device lies behind the expander record at `at`; each
    // expander (by SAS address) is searched once.
    bool behindExpander(uint32_t at, uint16_t deviceId) {
        if (!fits(at, HX_TOPOLOGY_EXPANDER_HEAD) || !HbaTopoIsExpander(data[at]))
            return false;
        uint64_t address = HbaGet64(data + at + offsetof(HX_TOPO_EXPANDER, sasAddress));
        for (uint32_t i = 0; i < visitedCount; ++i)
            if (visited[i] == address)
                return false;
        if (visitedCount >= HBA_TOPO_MAX_EXPANDERS)
            return false;
        // Entered before the descent, so that a phy leading back to this expander ends there and
        // the recursion stays finite.
        visited[visitedCount++] = address;
        uint32_t phys = data[at + offsetof(HX_TOPO_EXPANDER, numPhys)];
        for (uint32_t p = 0; p < phys; ++p) {
            uint32_t phy = at + HX_TOPOLOGY_EXPANDER_HEAD + sizeof(HX_TOPO_EXPANDER_PHY) * p;
            if (!fits(phy, sizeof(HX_TOPO_EXPANDER_PHY)))
                return false;
            uint8_t type = data[phy + offsetof(HX_TOPO_EXPANDER_PHY, attachedType)];
            // Offsets in the records count from the start of the topology data, so they are
            // checked like any other position before use.
            uint16_t next = HbaGet16(data + phy + offsetof(HX_TOPO_EXPANDER_PHY, offset));
            if (type == HX_TOPO_END_DEVICE && isDevice(next, deviceId))
                return true;
            if (HbaTopoIsExpander(type) && next != at && behindExpander(next, deviceId))
                return true;
        }
        return false;
    }
};

// The controller PHY through which the device is reached, searched from the
// controller's PHYs; -1 when none reaches it.
int32_t portOf(const uint8_t* data, uint32_t length, uint16_t deviceId) {
    // One view serves all controller PHYs. If PHYs 4 to 7 form a wide port to one expander, the
    // expander is searched through PHY 4 only, and 4 is the answer for the drives behind it.
    TopologyView view{data, length, {}, 0};
    if (!view.fits(0, offsetof(HX_TOPO_HEADER, phys)))
        return -1;
    uint32_t phys = data[offsetof(HX_TOPO_HEADER, numPhys)];
    for (uint32_t n = 0; n < phys && n < HX_LINK_MAX_PHYS; ++n) {
        uint32_t phy = offsetof(HX_TOPO_HEADER, phys) + sizeof(HX_TOPO_ADAPTER_PHY) * n;
        // Records past the end of the data are missing from here on, so the search gives up
        // instead of trying the next PHY.
        if (!view.fits(phy, sizeof(HX_TOPO_ADAPTER_PHY)))
            return -1;
        uint8_t type = data[phy + offsetof(HX_TOPO_ADAPTER_PHY, attachedType)];
        uint16_t at = HbaGet16(data + phy + offsetof(HX_TOPO_ADAPTER_PHY, offset));
        if ((type == HX_TOPO_END_DEVICE && view.isDevice(at, deviceId)) ||
            (HbaTopoIsExpander(type) && view.behindExpander(at, deviceId)))
            return static_cast<int32_t>(n);
    }
    return -1;
}

// The controller's topology into *copy (kTopologySize bytes at most); a walk
// whose records do not all fit keeps the ones that do.
uint32_t buildTopology(uint32_t ctrlId, TopologyCopy* copy) {
    copy->data.reset(new (std::nothrow) uint8_t[kTopologySize]());
    if (!copy->data)
        return QV_ERR_MEMORY_ALLOC;
    QV_LIB_CMD_PARAM record;
    std::memset(&record, 0, sizeof(record));
    record.cmdType = QV_CTRL_CMD_TYPE;
    record.cmd = QV_GET_TOPOLOGY_INFO;
    record.ctrlId = ctrlId;
    record.dataSize = kTopologySize;
    record.pData = copy->data.get();
    uint32_t status = GetTopologyInfo(&record);
    // A size error still leaves the records that fit in the buffer, and those are worth searching.
    if (status != 0 && status != QV_ERR_INCORRECT_DATA_SIZE)
        return status;
    copy->ctrlId = ctrlId;
    // The walk may give back the size it would have needed: 40000 is cut to 32768, so that the
    // view never reads past the buffer.
    copy->length = record.dataSize < kTopologySize ? record.dataSize : kTopologySize;
    return 0;
}

} // namespace

uint32_t GetPDListIR(uint32_t ctrlId, uint8_t* buffer, uint32_t size) {
    QvScope scope("GetPDListIR");
    CQvIRPDInfo* cache = CacheOf(ctrlId);
    if (!cache)
        return QV_ERR_INVALID_CTRL;
    // Counted before read access is taken, so the cache may change in between; the loop below is
    // therefore bounded by this count too.
    uint32_t count = GetDeviceCount(cache);
    // Entries start at byte 8, which leaves spare room at the end: three drives give 104 bytes,
    // with entries in bytes 8 to 79.
    uint32_t built = 32 + kPdListEntry * count;
    uint8_t* list = QvAllocZeroed(built > 32 ? built : 32);
    if (!list)
        return QV_ERR_MEMORY_ALLOC;
    // The first word is the full size even when the caller's buffer is smaller, so a caller can
    // ask with 4 bytes and come back with enough room.
    HbaPut32(list, built);
    uint32_t written = 0;
    WaitAndGetReadAccess(0);
    for (uint32_t i = 0; i < cache->m_count && i < QV_MAX_PD_ENTRIES && written < count; ++i) {
        const QV_PD_ENTRY& e = cache->m_pdInfo[i];
        // An entry without a device handle is an unused place in the cache.
        if (e.DeviceHandle == 0xFFFF)
            continue;
        uint8_t* out = list + kPdListHeader + kPdListEntry * written;
        HbaPut16(out, e.DeviceId);
        HbaPut16(out + 2, e.EnclDeviceId);
        out[4] = e.EnclIndex;
        out[5] = e.slotNumber;
        out[6] = e.scsiDevType;
        HbaPut64(out + 8, e.sasAddr[0]);
        HbaPut64(out + 16, e.sasAddr[1]);
        ++written;
    }
    ReleaseReadAccess();
    // The number actually written, which can be lower than the count the size was based on.
    HbaPut32(list + 4, written);
    std::memcpy(buffer, list, built < size ? built : size);
    delete[] list;
    return 0;
}

uint32_t QvDriveListCount(const uint8_t* list, uint32_t size) {
    if (size < kPdListHeader)
        return 0;
    // A list cut off by a small buffer still carries its full count, so the count is limited to
    // the entries present: 80 bytes hold (80 - 8) / 24 = 3.
    uint32_t count = HbaGet32(list + 4);
    uint32_t room = (size - kPdListHeader) / kPdListEntry;
    return count < room ? count : room;
}

HX_PD_LIST_ENTRY QvDriveListEntry(const uint8_t* list, uint32_t index) {
    HX_PD_LIST_ENTRY e;
    // There is no bounds check here; index must be below QvDriveListCount. The copy avoids a cast
    // on a buffer that may not be aligned.
    std::memcpy(&e, list + kPdListHeader + kPdListEntry * index, sizeof(e));
    return e;
}

uint32_t GetPDList(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPDList");
    // Four bytes are enough for the size word, which is all that a first call needs.
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetPDListIR(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), plcp->dataSize);
}

uint32_t FillPdProgress(uint32_t ctrlId, uint16_t deviceId, uint8_t* record) {
    QvScope scope("FillPdProgress");
    // Adds the rebuild state to record and leaves it untouched when the drive is not rebuilding.
    // It sets bits and fields but clears nothing, so record should be zeroed beforehand.
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(CacheOf(ctrlId), deviceId);
    if (!entry)
        return QV_ERR_DEVICE_NOT_PRESENT;
    uint16_t driveTarget = entry->targetId;
    // The firmware's answer, not the cache's: a rebuild may have started
    // since the cache was built.
    uint8_t lds[QV_LD_OF_PD_LIST_SIZE];
    uint32_t status = GetLDofPDFunc(ctrlId, deviceId, lds);
    if (status != 0)
        return status;
    if (HbaGet32(lds) == 0)
        return 0;
    uint8_t volumeTarget = lds[4];
    uint8_t outOfSync = 0, rebuilding = 0;
    status = IsPdOutOfSync(ctrlId, volumeTarget, static_cast<uint8_t>(driveTarget), &outOfSync);
    if (status != 0)
        return status;
    status = IsLdRebuildActive(ctrlId, volumeTarget, &rebuilding);
    if (status != 0)
        return status;
    // Both must hold: a volume can rebuild while this drive is in step, and a drive can be out of
    // sync while no rebuild runs.
    if (!outOfSync || !rebuilding)
        return 0;
    // Set before the indicator is read, so if that fails the record still says that a rebuild
    // runs, just without numbers.
    record[0] |= 0x01;
    uint8_t reply[QV_RAID_REPLY_SIZE];
    // Once per volume: its other drives share the reading.
    status = ReadVolumeIndicator(ctrlId, VolumeHandle(ctrlId, volumeTarget), reply);
    if (status != 0)
        return status;
    const uint8_t* indicator = reply + offsetof(MPI2_RAID_ACTION_REPLY, ActionData);
    uint64_t total = HbaGet64(indicator + MPI2_RAID_IND_TOTAL_BLOCKS);
    uint64_t remaining = HbaGet64(indicator + MPI2_RAID_IND_BLOCKS_REMAINING);
    // No blocks to rebuild reads as no progress, never as a division by zero.
    uint64_t done = total && remaining <= total ? total - remaining : 0;
    // Progress is scaled to 0..65535. With 1000 blocks in total and 750 left, done is 250 and 250
    // * 65535 / 1000 gives 16383, a quarter.
    uint16_t progress = total ? static_cast<uint16_t>(done * 65535 / total) : 0;
    uint32_t elapsed = 0;
    // The elapsed time counts only when the top flag bit is set, and it is capped to fit the
    // 16-bit field.
    if (HbaGet32(indicator + MPI2_RAID_IND_FLAGS) & 0x80000000u) {
        elapsed = HbaGet32(indicator + MPI2_RAID_IND_ELAPSED_SECONDS);
        if (elapsed > 65535)
            elapsed = 65535;
    }
    HbaPut16(record + 4, progress);
    HbaPut16(record + 6, static_cast<uint16_t>(elapsed));
    return 0;
}

uint32_t GetPDProgress(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPDProgress");
    if (plcp->dataSize < kProgressSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return FillPdProgress(plcp->ctrlId, plcp->devId, static_cast<uint8_t*>(plcp->pData));
}

uint32_t GetConnectedPortBitmap(uint32_t ctrlId, uint16_t deviceId, uint8_t* bitmap) {
    QvScope scope("GetConnectedPortBitmap");
    CQvCtrl* ctrl = GetCtrl(ctrlId);
    uint32_t slot = GetCtrlIndex(ctrlId);
    if (!ctrl || slot >= QV_MAX_CONTROLLERS)
        return QV_ERR_INVALID_CTRL;
    // Noted before the walk, so that a cache rebuild that happens meanwhile shows up as a
    // different number below.
    uint32_t generation = ctrl->pdInfo.m_generation;
    std::unique_lock<std::mutex> lock(gTopologyLock);
    TopologyCopy& kept = gTopologies[slot];
    // Generation 0 marks a cache that cannot vouch for a copy, so the topology is then walked on
    // each call.
    if (generation == 0 || kept.ctrlId != ctrlId || kept.generation != generation || !kept.data) {
        // The walk runs without the lock, so lookups for other controllers need not wait for it.
        // Two callers may walk at once; the later one replaces the copy.
        lock.unlock();
        TopologyCopy built;
        uint32_t status = buildTopology(ctrlId, &built);
        if (status != 0)
            return status;
        lock.lock();
        // A rebuild of the cache during the walk leaves the copy unkept.
        built.generation = ctrl->pdInfo.m_generation == generation ? generation : 0;
        // The copy is used for this lookup even when its generation was set to 0; only later calls
        // walk again.
        kept = std::move(built);
    }
    // Searched under the lock, because another thread could otherwise replace the data during the
    // search.
    int32_t port = portOf(kept.data.get(), kept.length, deviceId);
    if (port < 0)
        return kNotConnected;
    *bitmap = port < 8 ? static_cast<uint8_t>(1u << port) : 0;
    return 0;
}

namespace {

// The link rate of the expander phy a drive is attached to (bits 4..7 of
// its NegotiatedLinkRate, 8..11 as 1..4); 0 when the page cannot tell.
uint8_t expanderLinkSpeed(uint32_t ctrlId, uint16_t parent, uint8_t phyNum, uint16_t devHandle) {
    uint8_t* page = nullptr;
    // The address holds the form, the phy number shifted into its field and the expander's handle
    // in the low bits.
    uint32_t address = MPI2_SAS_EXPAND_PGAD_FORM_HNDL_PHY_NUM |
                       (static_cast<uint32_t>(phyNum) << MPI2_SAS_EXPAND_PGAD_PHYNUM_SHIFT) | parent;
    uint32_t status =
        QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED, MPI2_CONFIG_EXTPAGETYPE_SAS_EXPANDER, 1, address,
                      sizeof(MPI2_CONFIG_PAGE_EXPANDER_1), &page);
    uint8_t speed = 0;
    if (status == 0 && page) {
        MPI2_CONFIG_PAGE_EXPANDER_1 phy;
        std::memcpy(&phy, page, sizeof(phy));
        uint8_t rate = static_cast<uint8_t>(phy.NegotiatedLinkRate >> 4);
        // The page must name the drive itself; if another device is attached to that phy by now,
        // the speed stays 0. A rate of 11 becomes 4.
        if (phy.AttachedDevHandle == devHandle && rate >= 8 && rate <= 11)
            speed = static_cast<uint8_t>(rate - 7);
    }
    delete[] page;
    return speed;
}

// The drive's enclosure position from its enclosure's SAS Enclosure Page 0:
// the chassis slot when valid, else the enclosure level, or the OEM value
// (waited for once while it is being collected). A page that cannot be read
// leaves 0.
uint32_t fillEnclosurePosition(uint32_t ctrlId, uint8_t enclIndex, uint8_t* info) {
    const uint16_t kChassisSlotValid = 0x0020, kOemPending = 0x0040, kOemValid = 0x0080;
    const uint32_t kOemRd = 32, kOemWaitMs = 5000;
    uint8_t* page = QvAllocZeroed(sizeof(MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0));
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    MPI2_CONFIG_PAGE_SAS_ENCLOSURE_0 encl;
    // The cache's enclosure index serves as the enclosure handle here. A failed read is no error
    // for the caller, as byte 359 simply stays 0.
    if (GetSASEnclosurePage0(ctrlId, enclIndex, &page) == 0) {
        std::memcpy(&encl, page, sizeof(encl));
        if (encl.Flags & kChassisSlotValid) {
            info[359] = encl.ChassisSlot;
        } else if (!(encl.Flags & kOemValid)) {
            info[359] = encl.EnclosureLevel;
        } else if (encl.Flags & kOemPending) {
            // Blocks the caller for five seconds, once. If the value is still pending after that,
            // the enclosure level is used.
            QVSleep(kOemWaitMs);
            if (GetSASEnclosurePage0(ctrlId, enclIndex, &page) == 0) {
                std::memcpy(&encl, page, sizeof(encl));
                info[359] = (encl.Flags & kOemPending) ? encl.EnclosureLevel : page[kOemRd];
            }
        } else {
            info[359] = page[kOemRd];
        }
    }
    delete[] page;
    return 0;
}

} // namespace

// Builds the 512-byte record of one drive. The order matters: membership decides how the drive is
// addressed, that address is used by the SCSI commands, and their results decide the state and the
// allowed operations.
uint32_t GetPDInfoFunc(uint32_t ctrlId, uint16_t deviceId, uint8_t* info) {
    QvScope scope("GetPDInfoFunc");
    std::memset(info, 0, kPdInfoSize);
    // Set before the lookup, so these fields read as "none" even when the drive is not found.
    info[194] = info[195] = 0xFF;
    HbaPut16(info + 366, 0xFFFF);
    QV_PD_ENTRY* found = GetPdInfoByDeviceId(CacheOf(ctrlId), deviceId);
    if (!found)
        return QV_ERR_DEVICE_NOT_PRESENT;
    QV_PD_ENTRY entry = *found; // the cache may be rebuilt under a long build
    HbaPut16(info, entry.DeviceId);
    info[259] = entry.slotNumber;
    bool disk = entry.scsiDevType == 0;
    bool ir = irFirmware(ctrlId);

    // Membership and the addressing mode: 0 by target id, 1 member of an
    // active volume, 2 of an inactive (foreign) one.
    QV_PD_VOLUME_INFO volume;
    GetPDVolumeInfo(ctrlId, entry.targetId, &volume);
    uint8_t page[MPI2_RAIDPD0_SIZE];
    std::memset(page, 0, sizeof(page));
    uint32_t mode = 0;
    bool hotSpare = false;
    // A volume target id of 0xFFFF means that the drive is in no volume; only then is it checked
    // for being a hot spare.
    if (volume.volumeTargetId != 0xFFFF) {
        std::memcpy(page, volume.physDiskPage0, sizeof(page));
        mode = volume.volumeKind;
    } else {
        uint16_t physDiskNum = 0;
        if (IsPdHSP(ctrlId, entry.DeviceId, &physDiskNum) == 1) {
            hotSpare = true;
            uint8_t* read = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
            if (!read)
                return QV_ERR_MEMORY_ALLOC;
            // If this page cannot be read, the drive is still marked as a spare but mode stays 0,
            // so it is addressed by target id.
            if (GetPhysDiskPage0(ctrlId, static_cast<uint8_t>(physDiskNum), &read) == 0) {
                std::memcpy(page, read, sizeof(page));
                mode = (HbaGet32(page + MPI2_RAIDPD0_STATUS_FLAGS) & 0x4) ? 2 : 1;
            }
            delete[] read;
        }
    }
    // Address kind and id belong together: a drive with a mode goes by device handle, any other by
    // target id. The SCSI commands below must get the matching pair.
    uint8_t addressing = mode != 0 ? QV_ADDR_RAID : QV_ADDR_TARGET;
    uint16_t id = mode != 0 ? entry.DeviceHandle : entry.targetId;
    uint16_t state = 0;

    if (disk) {
        CQvCtrl* ctrl = GetCtrl(ctrlId);
        // With this capability the firmware's compatibility check tells the block size, 4096 or
        // 512. Otherwise the drive is asked with READ CAPACITY.
        if (ir && ctrl && (ctrl->raidCapabilities & 0x20)) {
            uint8_t actionData[24];
            uint32_t status = compatibilityCheck(ctrlId, &entry, actionData);
            if (status != 0)
                return status;
            HbaPut16(info + 404, (actionData[0] & 0x10) ? 4096 : 512);
        } else {
            HbaPut16(info + 404, GetBlockSizeUsingReadCapacity(ctrlId, id, addressing));
        }
        if (mode == 0) {
            uint8_t* mfg4 = QvAllocZeroed(MPI2_MFG4_SIZE);
            if (mfg4)
                GetManufacturingPage4(ctrlId, &mfg4);
            delete[] mfg4;
        }
    }
    // Only a drive of an active configuration gets its state from the RAID page; for the others it
    // stays 0 at this point.
    if (mode == 1 && disk) {
        MapPhysDiskStateToFwState(page[MPI2_RAIDPD0_STATE], page[MPI2_RAIDPD0_OFFLINE_REASON], &state);
        uint8_t pdState = page[MPI2_RAIDPD0_STATE];
        // A healthy spare would otherwise carry the mapped state of an ordinary member.
        if (hotSpare && (pdState == MPI2_RAID_PD_STATE_ONLINE || pdState == MPI2_RAID_PD_STATE_OPTIMAL))
            state = 0x02;
    }
    // A failed INQUIRY is logged and passed over: its bytes stay zero and the rest of the record
    // is still built.
    if (FireSCSIInquiry(ctrlId, id, addressing, 96, info + 4, 0) != 0)
        Ir3DebugLog("GetPdInfoFunc: INQUIRY failed for device %u", entry.DeviceId);
    if (FireSCSIInquiry(ctrlId, id, addressing, 64, info + 100, 0x83) != 0)
        Ir3DebugLog("GetPdInfoFunc: VPD page 0x83 failed for device %u", entry.DeviceId);
    HbaPut32(info + 292, volume.badBlockTableFull);
    info[371] = (HbaGet32(page + MPI2_RAIDPD0_STATUS_FLAGS) >> 6) & 1;

    uint8_t* device = nullptr;
    uint32_t status = GetSASDevicePage0(ctrlId, entry.DeviceHandle, 2, &device);
    if (status != 0) {
        delete[] device;
        // The state known so far is stored even though the call fails.
        HbaPut16(info + 184, state);
        return status;
    }
    MPI2_CONFIG_PAGE_SAS_DEV_0 sas;
    std::memcpy(&sas, device, sizeof(sas));
    delete[] device;
    HbaPut16(info + 256, entry.EnclDeviceId);
    info[258] = entry.EnclIndex;
    HbaPut16(info + 366, entry.PartnerEnclDeviceId);
    if (sas.EnclosureHandle != 1)
        info[187] = expanderLinkSpeed(ctrlId, sas.ParentDevHandle, sas.PhyNum, sas.DevHandle);
    uint8_t type = info[4] & 0x1F;
    // Type 0x14 is stored as 0, the same as a disk, while the local variable keeps the real type
    // for the tests further down.
    info[165] = type == 0x14 ? 0 : type;
    // The status is ignored on purpose of the result: without a path the bitmap just stays 0.
    GetConnectedPortBitmap(ctrlId, entry.DeviceId, info + 166);
    // Bit 0x400 is tested first and wins: a DeviceInfo of 0x480 gives 0x20, not 0x30.
    if (sas.DeviceInfo & 0x400)
        info[189] = 2 << 4;
    else if (sas.DeviceInfo & 0x280)
        info[189] = 3 << 4;
    if (disk) {
        // A spare is never flagged as a member: a foreign member gives 0x12, a foreign spare 0x14.
        info[188] = static_cast<uint8_t>((mode != 0 && !hotSpare ? kMember : 0) | (hotSpare ? kHotSpare : 0) |
                                         (mode == 2 ? kForeign : 0));
        uint64_t raw = 0, nonCoerced = 0, coerced = 0;
        // Without IR firmware no coerced size is asked for, so all three fields get the last block
        // address.
        if (!ir) {
            FireReadCapacity(ctrlId, id, addressing, &raw);
            nonCoerced = coerced = raw;
        } else {
            // The number passed must suit the flag after it: the physical disk number for a
            // configured drive, the device handle otherwise. Errors other than memory leave
            // whatever sizes were filled in.
            if (GetCoercedSize(ctrlId, mode != 0 ? entry.physDiskNum : entry.DeviceHandle, mode != 0,
                               &coerced, &nonCoerced, &raw) == QV_ERR_MEMORY_ALLOC)
                return QV_ERR_MEMORY_ALLOC;
        }
        HbaPut64(info + 232, raw);
        HbaPut64(info + 240, nonCoerced);
        HbaPut64(info + 248, coerced);
        // A disk without a readable size is reported with state 1, whatever its RAID state was.
        // This is why the state is stored only after the sizes.
        if (raw == 0)
            state = 1;
    }
    HbaPut16(info + 184, state);
    info[192] = entry.sasAddrCount;
    info[193] = entry.pathBrokenBits & 0x0F;
    HbaPut64(info + 200, entry.sasAddr[0]);
    HbaPut64(info + 208, entry.sasAddr[1]);
    info[421] = info[187];
    // Progress is an extra: its status is ignored, and the rest of the record does not depend on
    // it.
    if (ir && state != 0x11)
        FillPdProgress(ctrlId, entry.DeviceId, info + 260);

    // Allowed operations.
    HbaPut32(info + 360, 0);
    if (entry.VolumeTargetId != 0xFFFF) {
        uint16_t handle = 0;
        mapBusTargetToDevHandle(ctrlId, 0, entry.VolumeTargetId, &handle, QV_MAP_VOLUME);
        uint8_t* vol = nullptr;
        uint32_t read = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0,
                                      kVolumeFormHandle | handle, MPI2_RAIDVOL0_SIZE, &vol);
        if (read == 0 && vol) {
            uint8_t volState = vol[MPI2_RAIDVOL0_STATE];
            uint32_t flags = HbaGet32(vol + MPI2_RAIDVOL0_STATUS_FLAGS);
            // Degraded or optimal alone is not enough; either of the two flag bits in 0x6 also
            // marks the volume as not healthy.
            bool healthy =
                (volState == MPI2_RAID_VOL_STATE_DEGRADED || volState == MPI2_RAID_VOL_STATE_OPTIMAL) &&
                !(flags & 0x6);
            if (!healthy)
                info[362] |= 0x01;
            // A drive of a foreign volume ends here, importable or not. The locate bit, media
            // type, emulated block size and enclosure position are then not filled in.
            if (ir && (info[188] & kForeign)) {
                if (vol[MPI2_RAIDVOL0_INACTIVE_STATUS] & 0x05) {
                    info[361] |= 0x20;
                    Ir3DebugLog(
                        "GetPdInfoFunc: Drive with deviceId %d and targetId %d has volume with targetId %d "
                        "that is not importable since it has invalid metadata: VolumeStatusFlags: %d",
                        entry.DeviceId, entry.targetId, entry.VolumeTargetId, static_cast<int>(flags));
                }
                delete[] vol;
                return 0;
            }
        }
        delete[] vol;
    }
    if (ir) {
        // Applies to a member in state 0x10 while its volume is already degraded; the next test
        // needs an optimal volume, so the two exclude each other.
        if (mode == 1 && !hotSpare && state == 0x10 && volume.volumeState == MPI2_RAID_VOL_STATE_DEGRADED) {
            info[361] |= 0x02;
            info[360] |= 0x01;
        }
        if (mode == 1 && !hotSpare && volume.volumeType != 0 && volume.volumeType != 0xFF &&
            volume.volumeState == MPI2_RAID_VOL_STATE_OPTIMAL)
            info[360] |= 0x02;
    } else {
        info[361] |= 0x20;
    }
    // Follows the test in LocatePD: the drive needs an enclosure of a known type, or enclosure
    // type 2, which works without an enclosure device id.
    bool locatable = type != 1 && entry.enclType != 0 && (entry.EnclDeviceId < 0xFFFF || entry.enclType == 2);
    if (locatable)
        info[361] |= 0x08;
    // Types 1 and 0x0D are not asked for a media type and get 0xFF.
    info[370] = (type == 1 || type == 0x0D) ? 0xFF : GetPDMediaType(ctrlId, id, addressing);
    if (ir) {
        // An unconfigured good disk may become a hot spare.
        if (mode == 0 && disk && state == 0 && IsSpareAllowed(ctrlId, info, sas.DeviceInfo))
            info[360] |= 0x20;
        if (hotSpare)
            info[360] |= 0x40;
    }
    uint8_t* mfg10 = QvAllocZeroed(MPI2_MFG10_SIZE);
    if (!mfg10)
        return QV_ERR_MEMORY_ALLOC;
    if (GetManufacturingPage10(ctrlId, &mfg10) == 0 && mfg10[MPI2_MFG10_OEM_IDENTIFIER] != 0 &&
        (mfg10[MPI2_MFG10_GENERIC_FLAGS0 + 1] & 0x01)) {
        uint8_t actionData[24];
        // When the check sets bit 0 of its second word, the low five bits of byte 408 become 26
        // and the upper three are kept.
        if (compatibilityCheck(ctrlId, &entry, actionData) == 0 && (HbaGet32(actionData + 4) & 1))
            info[408] = static_cast<uint8_t>((info[408] & 0xE0) | 26);
    }
    delete[] mfg10;
    if (disk)
        info[403] = GetEmulatedBlockSizeUsingReadCap16(ctrlId, id, addressing);
    return fillEnclosurePosition(ctrlId, entry.EnclIndex, info);
}

uint32_t GetPDInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPDInfo");
    if (plcp->dataSize < kPdInfoSize)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetPDInfoFunc(plcp->ctrlId, plcp->devId, static_cast<uint8_t*>(plcp->pData));
}

uint32_t GetPDAllowedOperation(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPDAllowedOperation");
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    // Cleared first, so a failed call shows no operation as allowed.
    HbaPut32(out, 0);
    uint8_t* info = QvAllocZeroed(kPdInfoSize);
    if (!info)
        return QV_ERR_MEMORY_ALLOC;
    // The whole drive record is built, with all its commands to the drive, just to take four bytes
    // from it.
    uint32_t status = GetPDInfoFunc(plcp->ctrlId, plcp->devId, info);
    if (status == 0 && HbaGet16(info + 256) == HbaGet16(info))
        status = QV_ERR_INVALID_PARAM; // an enclosure processor
    if (status == 0)
        std::memcpy(out, info + 360, 4);
    delete[] info;
    return status;
}

uint32_t GetUnconfigPds(uint32_t ctrlId, uint8_t* buffer) {
    QvScope scope("GetUnconfigPds");
    if (!buffer)
        return QV_ERR_NULL_POINTER;
    // The caller's buffer must hold 516 bytes: a 4-byte count and room for 256 device ids of 2
    // bytes.
    std::memset(buffer, 0, 516);
    // Large enough for a full cache, so the list is not cut off.
    const uint32_t listSize = kPdListHeader + kPdListEntry * QV_MAX_PD_ENTRIES;
    uint8_t* list = QvAllocZeroed(listSize);
    uint8_t* info = QvAllocZeroed(kPdInfoSize);
    if (!list || !info) {
        delete[] list;
        delete[] info;
        return QV_ERR_MEMORY_ALLOC;
    }
    uint32_t status = GetPDListIR(ctrlId, list, listSize);
    uint32_t listed = status == 0 ? HbaGet32(list + 4) : 0;
    uint32_t count = 0;
    for (uint32_t i = 0; i < listed && i < QV_MAX_PD_ENTRIES; ++i) {
        uint8_t* item = list + kPdListHeader + kPdListEntry * i;
        status = GetPDInfoFunc(ctrlId, HbaGet16(item), info);
        // Takes disks (type 0) with state 0; the limit of 256 matches the size of the buffer.
        if (status == 0 && item[6] == 0 && HbaGet16(info + 184) == 0 && count < 256)
            HbaPut16(buffer + 4 + 2 * count++, HbaGet16(item));
    }
    HbaPut32(buffer, count);
    delete[] list;
    delete[] info;
    return status;
}

namespace {

// Keeps a drive from being reported missing during the short outage of a
// firmware download: zero missing delays of SAS IO unit page 1 become 60
// and 25 seconds.
uint32_t setMissingDelays(uint32_t ctrlId) {
    uint8_t* page = nullptr;
    uint32_t length = 0;
    uint32_t status = QvReadNewPage(ctrlId, MPI2_CONFIG_PAGETYPE_EXTENDED,
                                    MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT, 1, 0, 32, &page, &length);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    // Delays that someone has set are respected: 0 and 30 become 60 and 30, and if neither is zero
    // nothing is written.
    if (status == 0 && (page[18] == 0 || page[19] == 0)) {
        if (page[18] == 0)
            page[18] = 60;
        if (page[19] == 0)
            page[19] = 25;
        QV_CONFIG_PAGE_REQ icp;
        std::memset(&icp, 0, sizeof(icp));
        icp.ctrlId = ctrlId;
        icp.pData = page;
        // No more than 32 bytes were read, so no more are written back, even if the page is
        // longer.
        icp.dataLen = length < 32 ? length : 32;
        icp.request.Header.PageType = MPI2_CONFIG_PAGETYPE_EXTENDED;
        icp.request.Header.PageNumber = 1;
        icp.request.ExtPageType = MPI2_CONFIG_EXTPAGETYPE_SAS_IO_UNIT;
        // Changes the current page only, not the stored one.
        status = WriteConfigPage(&icp, MPI2_CONFIG_ACTION_PAGE_WRITE_CURRENT);
    }
    delete[] page;
    return status;
}

} // namespace

uint32_t PrepareForPDFirmwareDownload(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("PrepareForPDFirmwareDownload");
    QV_DCMD_INPUT_S* input = static_cast<QV_DCMD_INPUT_S*>(plcp->pData);
    if (!input)
        return QV_ERR_NULL_POINTER;
    if (!GetCtrl(plcp->ctrlId))
        return QV_ERR_INVALID_CTRL;
    uint32_t timeout = 0;
    // The timeout is the second word of the input data, so it is read only when at least 8 bytes
    // were passed; 0 or no data means 10.
    if (input->pData && input->dataTransferLength >= 8)
        timeout = HbaGet32(static_cast<const uint8_t*>(input->pData) + 4);
    if (timeout == 0)
        timeout = 10;
    uint32_t status = setMissingDelays(plcp->ctrlId);
    if (status != 0)
        return status;
    QV_PD_ENTRY* entry = GetPdInfoByDeviceId(CacheOf(plcp->ctrlId), static_cast<uint16_t>(input->mbox[0]));
    // A drive that the cache does not know, or one without a physical disk number, needs no update
    // mode; the delays set above are enough.
    if (!entry || entry->physDiskNum == 0xFF)
        return 0;
    QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = plcp->ctrlId;
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Action = MPI2_RAID_ACTION_DEVICE_FW_UPDATE_MODE;
    frame.PhysDiskNum = entry->physDiskNum;
    // The timeout has 8 bits above the mode bit: 10 gives 0x0A01, and 300 is capped to 255 and
    // gives 0xFF01.
    frame.ActionDataWord = 0x01u | ((timeout > 0xFF ? 0xFFu : timeout) << 8); // update mode on, its timeout
    std::memcpy(request.frame, &frame, sizeof(frame));
    status = RaidActionRequest(&request);
    // The adapter's refusals as the firmware statuses the callers know.
    switch (status & ~static_cast<uint32_t>(QV_MPI_STATUS_FLAG)) {
    case 7:
        return 3;
    case 8:
        return 50;
    case 2:
        return 7;
    default:
        return status;
    }
}

namespace {

const uint8_t kSepFunction = 0x18;
// The bit in the slot status that LocatePD sets to start the identify signal and clears to stop
// it.
const uint32_t kSlotIdentify = 0x20000;

// One SCSI enclosure processor request (32 bytes) addressed by enclosure
// handle and slot; *slotStatus in, and out on success.
uint32_t FireSEPRequest(uint32_t ctrlId, uint8_t action, uint16_t enclosure, uint16_t slot,
                        uint32_t* slotStatus) {
    QV_MPI_IOCTL io;
    std::memset(&io, 0, sizeof(io));
    io.ctrlId = ctrlId;
    io.pMessageFrame = QvAllocZeroed(32);
    io.pReplyFrame = QvAllocZeroed(32);
    io.pSenseData = QvAllocZeroed(256);
    // Checked once for all three buffers; the common free call releases whatever was allocated.
    if (!io.pMessageFrame || !io.pReplyFrame || !io.pSenseData) {
        QvFreeMpiIoctl(&io);
        return QV_ERR_MEMORY_ALLOC;
    }
    uint8_t* frame = io.pMessageFrame;
    frame[3] = kSepFunction;
    // LocatePD uses action 1 to read the slot status and 0 to write it.
    frame[4] = action;
    frame[5] = 1; // address by enclosure and slot
    HbaPut32(frame + 12, *slotStatus);
    HbaPut16(frame + 28, slot);
    HbaPut16(frame + 30, enclosure);
    io.messageFrameSize = 32;
    io.replyFrameSize = 32;
    io.senseDataSize = 256;
    uint32_t status = SendMpiIoctl(&io);
    if (status == 0) {
        // The request can reach the adapter and still be refused, so the status in the reply
        // counts as well.
        status = QvMpiStatus(HbaGet16(io.pReplyFrame + 14));
        if (status == 0)
            *slotStatus = HbaGet32(io.pReplyFrame + 20);
    }
    QvFreeMpiIoctl(&io);
    return status;
}

} // namespace

// Puts together a slot status from the RAID page of the disk, for enclosures that do not tell the
// current one. An unreadable page gives 0.
uint32_t GetSlotStatus(uint32_t ctrlId, uint8_t physDiskNum) {
    QvScope scope("GetSlotStatus");
    uint8_t* page = QvAllocZeroed(MPI2_RAIDPD0_SIZE);
    if (!page)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t value = 0;
    if (GetPhysDiskPage0(ctrlId, physDiskNum, &page) == 0) {
        // A spare in optimal state with no special offline reason gives 0x100 + 0x1 = 0x101.
        if (page[MPI2_RAIDPD0_HOT_SPARE_POOL] != 0)
            value = 0x100;
        else if (HbaGet32(page + MPI2_RAIDPD0_STATUS_FLAGS) & 0x1)
            value = 0x4;
        uint8_t state = page[MPI2_RAIDPD0_STATE];
        if (state == MPI2_RAID_PD_STATE_ONLINE || state == MPI2_RAID_PD_STATE_OPTIMAL)
            value += 0x1;
        // Reasons 1, 3 and 6 replace the value built so far, while 4, 5 and 255 add to it.
        switch (page[MPI2_RAIDPD0_OFFLINE_REASON]) {
        case 4:
            value += 0x1;
            break;
        case 1:
            value = 0x80;
            break;
        case 3:
        case 6:
            value = 0x2;
            break;
        case 5:
        case 255:
            value += 0x80;
            break;
        default:
            break;
        }
    }
    delete[] page;
    return value;
}

uint32_t LocatePD(uint32_t ctrlId, uint16_t devId, uint8_t stop) {
    QvScope scope("LocatePD");
    QV_PD_ENTRY* found = GetPdInfoByDeviceId(CacheOf(ctrlId), devId);
    if (!found)
        return QV_ERR_DEVICE_NOT_PRESENT;
    // Copied because the requests below take time and the cache may be rebuilt meanwhile.
    QV_PD_ENTRY entry = *found;
    bool inEnclosure = entry.EnclDeviceId < 0xFFFF;
    // A drive in an enclosure needs a known enclosure type; one without an enclosure device id
    // passes only with type 2.
    if ((inEnclosure && entry.enclType == 0) || (!inEnclosure && entry.enclType != 2))
        return QV_ERR_NOT_IN_ENCLOSURE;
    // Type 2 has a handle of its own; other enclosures are addressed by their index.
    uint16_t enclosure = entry.enclType == 2 ? entry.sgpioEnclHandle : entry.EnclIndex;
    uint32_t slotStatus = 0;
    // The write below sends the whole slot status, so the present one is read first; otherwise
    // starting or stopping the signal would wipe the slot's other bits. When it cannot be read, it
    // is rebuilt from the RAID page.
    if (FireSEPRequest(ctrlId, 1, enclosure, entry.slotNumber, &slotStatus) != 0)
        slotStatus = entry.physDiskNum != 0xFF ? GetSlotStatus(ctrlId, entry.physDiskNum) : 0;
    slotStatus = stop ? (slotStatus & ~kSlotIdentify) : (slotStatus | kSlotIdentify);
    return FireSEPRequest(ctrlId, 0, enclosure, entry.slotNumber, &slotStatus);
}

uint32_t StartLocatePD(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 0);
}

uint32_t StopLocatePD(QV_LIB_CMD_PARAM* plcp) {
    return LocatePD(plcp->ctrlId, plcp->devId, 1);
}

} // namespace __VEK_PELLIX_IR3__
