/*
 * Serves the commands on RAID volumes: listing them, reading and setting properties, reporting
 * progress and allowed operations, and finding or locating member drives. Page reads and RAID
 * actions need a device handle, which VolumeHandle derives from the target id a command carries.
 * Volumes are enumerated by walking the elements of the active RAID configuration and reading
 * volume page 0 for each. Pages are held in QvPage objects whose length is 0 after a failed read,
 * and the element and member counts are limited by that length. Functions returning a status use 0
 * for success.
 */
#include "hbalib/ir3/Ir3Volumes.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "hbalib/ir3/Ir3Config.h"
#include "hbalib/ir3/Ir3ConfigPage.h"
#include "hbalib/ir3/Ir3DeviceCache.h"
#include "hbalib/ir3/Ir3Drives.h"
#include "hbalib/ir3/Ir3Raid.h"
#include "hbalib/ir3/Ir3RaidFunc.h"
#include "hbalib/ir3/Ir3System.h"
#include "transport/abi/HxConfigRecords.h"

namespace __VEK_PELLIX_IR3__ {

namespace {

// Address form asking for the page of exactly the handle or disk number in the low bits. An
// address without it, as in GetNextVolumePage0, asks for the volume after the given handle.
const uint32_t kFormHandle = 0x10000000u;
// The kVolume values are bits of the status flags word in volume page 0, read through statusFlags.
const uint32_t kVolumeInactive = 0x4;
const uint32_t kVolumeEnabled = 0x1;
const uint32_t kVolumeRaid1eAdjacent = 0x10;
const uint32_t kVolumeOceAllowed = 0x40;
const uint32_t kVolumeBgi = 0x20000;
const uint32_t kVolumeOce = 0x40000;
const uint32_t kVolumeCc = 0x80000;
// Type codes of volume page 0, not RAID levels: 1 is RAID 1E and 2 is RAID 1.
const uint8_t kTypeRaid0 = 0, kTypeRaid1e = 1, kTypeRaid1 = 2;
const uint8_t kActionWriteCache = 0x17, kActionSetName = 0x18;

// Common reader behind the volume and physical disk pages. It frees what the page held before, so
// one QvPage can be used for several reads. Controllers for which IsCtrlIT holds are refused
// before the page is touched.
uint32_t readPage(uint32_t ctrlId, uint8_t type, uint8_t ext, uint8_t number, uint32_t address,
                  uint32_t minLength, QvPage* page) {
    if (IsCtrlIT(ctrlId))
        return QV_ERR_INVALID_CONFIG_PAGE;
    delete[] page->data;
    page->data = nullptr;
    page->length = 0;
    uint32_t length = 0;
    uint32_t status = QvReadNewPage(ctrlId, type, ext, number, address, minLength, &page->data, &length);
    // A missing buffer is reported as an allocation failure, whatever status the read gave, so
    // that a caller seeing 0 can dereference data.
    if (!page->data)
        return QV_ERR_MEMORY_ALLOC;
    // After a failed read the buffer may still exist, but a length of 0 makes the counting
    // functions find nothing in it.
    page->length = status == 0 ? length : 0;
    return status;
}

uint32_t statusFlags(const uint8_t* volume) {
    return HbaGet32(volume + MPI2_RAIDVOL0_STATUS_FLAGS);
}

// Reads page 0 and then checks that the volume is active or inactive as wanted. On a mismatch the
// page stays filled, and only the status QV_ERR_VOLUME_ACTIVITY tells that it is not the kind
// asked for.
uint32_t volumeWithActivity(uint32_t ctrlId, uint16_t handle, QvPage* page, bool wantInactive) {
    uint32_t status = GetVolumePage0ByHandle(ctrlId, handle, page);
    if (status != 0)
        return status;
    bool inactive = (statusFlags(page->data) & kVolumeInactive) != 0;
    return inactive == wantInactive ? 0u : static_cast<uint32_t>(QV_ERR_VOLUME_ACTIVITY);
}

// Progress in steps of 1/65535 without overflowing 64 bits.
uint16_t progressOf(uint64_t total, uint64_t remaining) {
    if (total == 0)
        return 0;
    // More blocks remaining than the total counts as nothing done, instead of wrapping. For total
    // 1000 and remaining 250, done is 750 and the result 750 * 65535 / 1000 = 49151.
    uint64_t done = remaining < total ? total - remaining : 0;
    // Halving both values keeps their ratio while making room for the multiplication. A done of
    // 2^50 is halved twice, to 2^48, before the product fits. Since done never exceeds total,
    // total cannot reach 0 here.
    while (done > UINT64_MAX / 65535u) {
        done >>= 1;
        total >>= 1;
    }
    return static_cast<uint16_t>(done * 65535u / total);
}

// Protection information of a volume: 2 when the adapter enables it and the
// compatibility check of the volume's first member says both bits, else 0.
uint32_t protectionOf(uint32_t ctrlId, const QvPage& volume, uint8_t* value) {
    *value = 0;
    uint8_t* mfg10 = QvAllocZeroed(MPI2_MFG10_SIZE);
    if (!mfg10)
        return QV_ERR_MEMORY_ALLOC;
    // The page is looked at only if the read succeeded. Both an OEM identifier other than 0 and
    // the flag bit are required.
    bool enabled = GetManufacturingPage10(ctrlId, &mfg10) == 0 && mfg10[MPI2_MFG10_OEM_IDENTIFIER] != 0 &&
                   (HbaGet32(mfg10 + MPI2_MFG10_GENERIC_FLAGS0) & 0x100u) != 0;
    delete[] mfg10;
    if (!enabled)
        return 0;
    uint32_t flags = statusFlags(volume.data);
    if (!(flags & kVolumeEnabled) || (flags & kVolumeInactive)) {
        Ir3DebugLog("GetLDInfoFunc: LD is Inactive Defaulting to Type None\n");
        return 0;
    }
    // This test has to come before the read of the first member, as it proves that the page read
    // reaches that far.
    if (VolumeMemberCount(volume) == 0)
        return 0;
    uint8_t first = volume.data[MPI2_RAIDVOL0_PHYS_DISK];
    QV_PD_ENTRY* entry = GetDeviceByPhysDiskNumInCache(CacheOf(ctrlId), first);
    // A member unknown to the device cache cannot be checked, which counts as no protection, not
    // as an error.
    if (!entry)
        return 0;
    uint16_t handle = HbaGet16(volume.data + MPI2_RAIDVOL0_DEV_HANDLE);
    uint8_t data[16];
    std::memset(data, 0, sizeof(data));
    // The check compares two devices: the volume's handle at byte 0 and the first member's handle
    // at byte 2.
    HbaPut16(data, handle);
    HbaPut16(data + 2, entry->DeviceHandle);
    HbaPut32(data + 4, 2); // the source is a volume
    QV_RAID_ACTION_REQ request = VolumeActionRequest(ctrlId, MPI2_RAID_ACTION_COMPATIBILITY_CHECK, handle, 0);
    // VolumeActionRequest leaves the disk number 0, so it is written into the finished frame here.
    request.frame[offsetof(MPI2_RAID_ACTION_REQUEST, PhysDiskNum)] = first;
    request.pData = data;
    request.dataSize = sizeof(data);
    request.direction = 1;
    uint32_t status = RaidActionRequest(&request);
    // Only a failed allocation is passed on. Any other failure of the check ends below as not
    // supported, with status 0.
    if (status == QV_ERR_MEMORY_ALLOC)
        return status;
    // Both low bits must be set: a reply word of 0x1 or 0x2 leaves the value 0.
    if (status == 0 && (HbaGet32(request.reply + 28) & 0x3u) == 0x3u) {
        *value = 2;
        Ir3DebugLog("GetLDInfoFunc: LD is PI Supported, %d", handle);
    } else {
        Ir3DebugLog("GetLDInfoFunc: LD is not PI Supported, %d", handle);
    }
    return 0;
}

bool listHas(const HX_LD_LIST* list, uint16_t targetId) {
    uint32_t count = list->ldCount < kHxLdListMaxEntries ? list->ldCount : kHxLdListMaxEntries;
    // List entries were filled with the low byte of the target id, so the same byte is compared:
    // 0x0105 matches an entry of 5.
    for (uint32_t i = 0; i < count; ++i)
        if (list->ldList[i].targetId == (targetId & 0xFF) && list->ldList[i].seqNum == 0)
            return true;
    return false;
}

// Starts or stops the locate signal on each member drive of a volume. One drive failing does not
// end the loop, so the remaining drives are still reached.
uint32_t locateMembers(QV_LIB_CMD_PARAM* plcp, uint8_t stop) {
    uint8_t members[QV_PD_IN_LD_LIST_SIZE];
    uint32_t status = GetPDInLDFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->targetId), members);
    if (status != 0) {
        Ir3DebugLog("%s: GetPDInLDFunc failed rval 0x%x", stop ? "StopLocateLD" : "StartLocateLD", status);
        return status;
    }
    uint32_t count = HbaGet32(members);
    uint32_t tried = 0, result = 0;
    for (uint32_t i = 0; i < count && i < QV_PD_IN_LD_MAX; ++i) {
        // The member list is a 32-bit count followed by 16-bit device ids: the id of member 2 is
        // at byte 8.
        uint16_t deviceId = HbaGet16(members + 4 + 2 * i);
        // Id 0xFFFF stands for a member without a drive. It is passed over when starting, and
        // since it is not counted in tried, a volume with such members alone ends as
        // QV_ERR_NO_PD_IN_LD.
        if (!stop && deviceId == 0xFFFF) {
            Ir3DebugLog("StartLocateLD: PD not in Volume");
            continue;
        }
        ++tried;
        uint32_t located = LocatePD(plcp->ctrlId, deviceId, stop);
        if (located != 0)
            Ir3DebugLog("%s: LocatePD failed for device id %u rval 0x%x",
                        stop ? "StopLocateLD" : "StartLocateLD", deviceId, located);
        result = located;
    }
    // Stopping reports how reading the member list went; what single drives answered goes to the
    // log alone.
    if (stop)
        return status;
    if (tried == 0) {
        Ir3DebugLog("StartLocateLD: Locate LD failed. No Pds in volume ");
        return QV_ERR_NO_PD_IN_LD;
    }
    return result;
}

} // namespace

// Builds a request without a data transfer. A caller that sends data sets pData, dataSize and
// direction afterwards, and must keep the data alive until RaidActionRequest returns, because the
// request holds a pointer to it.
QV_RAID_ACTION_REQ VolumeActionRequest(uint32_t ctrlId, uint8_t action, uint16_t volDevHandle,
                                       uint32_t dataWord) {
    QV_RAID_ACTION_REQ request;
    std::memset(&request, 0, sizeof(request));
    request.ctrlId = ctrlId;
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.Action = action;
    frame.VolDevHandle = volDevHandle;
    frame.ActionDataWord = dataWord;
    // The frame is filled as a typed structure and copied into the request's byte array, which
    // avoids writing fields at hand-counted offsets.
    std::memcpy(request.frame, &frame, sizeof(frame));
    return request;
}

uint32_t ReadMaxVolumes(uint32_t ctrlId, uint8_t* maxVolumes) {
    QvScope scope("ReadMaxVolumes");
    *maxVolumes = 0;
    uint8_t* ioc6 = QvAllocZeroed(MPI2_IOC6_SIZE);
    if (!ioc6)
        return QV_ERR_MEMORY_ALLOC;
    // The page buffer goes in by address and is freed through the same variable on both outcomes.
    // On failure the count stays 0.
    uint32_t status = GetIOCPage6(ctrlId, &ioc6);
    if (status == 0)
        *maxVolumes = ioc6[MPI2_IOC6_MAX_VOLUMES];
    delete[] ioc6;
    return status;
}

uint32_t GetVolumePage0ByHandle(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page) {
    QvScope scope("GetVolumePage0");
    return readPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, kFormHandle | volDevHandle,
                    MPI2_RAIDVOL0_SIZE, page);
}

uint32_t GetNextVolumePage0(uint32_t ctrlId, uint16_t previousHandle, QvPage* page) {
    QvScope scope("GetNextVolumePage0");
    return readPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 0, previousHandle, MPI2_RAIDVOL0_SIZE, page);
}

uint32_t GetActiveRaidVolumePage0(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page) {
    QvScope scope("GetActiveRaidVolumePage0");
    // An inactive volume gives an error here even though its page was read, so callers need no
    // check of their own.
    return volumeWithActivity(ctrlId, volDevHandle, page, false);
}

uint32_t GetForeignRaidVolumePage0(uint32_t ctrlId, uint16_t volDevHandle, QvPage* page) {
    QvScope scope("GetForeignRaidVolumePage0");
    return volumeWithActivity(ctrlId, volDevHandle, page, true);
}

uint32_t GetRaidVolumePage1(uint32_t ctrlId, uint16_t targetId, QvPage* page) {
    QvScope scope("GetRaidVolumePage1");
    // Unlike the page 0 readers, this one takes a target id and maps it to the handle itself.
    return readPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0, 1,
                    kFormHandle | VolumeHandle(ctrlId, targetId), MPI2_RAIDVOL1_SIZE, page);
}

uint32_t ReadPhysDiskPage0(uint32_t ctrlId, uint8_t physDiskNum, QvPage* page) {
    QvScope scope("GetPhysDiskPage0");
    return readPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 0, kFormHandle | physDiskNum,
                    MPI2_RAIDPD0_SIZE, page);
}

uint32_t ReadPhysDiskPage1(uint32_t ctrlId, uint8_t physDiskNum, QvPage* page) {
    QvScope scope("GetPhysDiskPage1");
    return readPage(ctrlId, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0, 1, kFormHandle | physDiskNum,
                    MPI2_RAIDPD1_SIZE, page);
}

// Reads the active configuration into page, replacing its previous content. The buffer stays
// allocated after a failed read, with length 0, so the status or the element count must be
// consulted before data is used.
uint32_t ReadActiveRaidConfig(uint32_t ctrlId, QvPage* page) {
    QvScope scope("ReadActiveRaidConfig");
    delete[] page->data;
    page->length = 0;
    page->data = QvAllocZeroed(MPI2_RAIDCONFIG0_SIZE);
    if (!page->data)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t length = 0;
    uint32_t status = GetRaidConfigPage(ctrlId, MPI2_RAID_PGAD_ACTIVE_CONFIG, &page->data, &length);
    page->length = status == 0 ? length : 0;
    return status;
}

// Gives the number of elements that are both claimed by the page and present in the bytes read. If
// the page claims 20 and the length covers 12, the result is 12 and the difference is logged.
uint32_t RaidConfigElementCount(const QvPage& page) {
    if (page.length <= MPI2_RAIDCONFIG0_NUM_ELEMENTS)
        return 0;
    uint32_t claimed = page.data[MPI2_RAIDCONFIG0_NUM_ELEMENTS];
    // The comparison before the subtraction prevents wrapping when the page is shorter than its
    // fixed part.
    uint32_t held = page.length > MPI2_RAIDCONFIG0_ELEMENTS
                        ? (page.length - MPI2_RAIDCONFIG0_ELEMENTS) / MPI2_RAIDCONFIG0_ELEMENT_SIZE
                        : 0;
    if (claimed > held)
        Ir3DebugLog("RAID configuration page claims %u elements, %u read", claimed, held);
    return claimed < held ? claimed : held;
}

const uint8_t* RaidConfigElement(const QvPage& page, uint32_t index) {
    // Recounts on each call, so an index past the bytes read gives null, not a pointer beyond the
    // buffer. Loops bounded by RaidConfigElementCount can use the result unchecked.
    if (index >= RaidConfigElementCount(page))
        return nullptr;
    return page.data + MPI2_RAIDCONFIG0_ELEMENTS + index * MPI2_RAIDCONFIG0_ELEMENT_SIZE;
}

uint64_t GetVolumeBlockCount(const uint8_t* volumePage0) {
    uint64_t maxLba = HbaGet64(volumePage0 + MPI2_RAIDVOL0_MAX_LBA);
    // The page holds the last block address, so the count is one more: 4095 gives 4096 blocks. An
    // address of 0 is taken as no size and stays 0.
    return maxLba ? maxLba + 1 : 0;
}

uint32_t VolumeMemberCount(const QvPage& volumePage0) {
    if (volumePage0.length <= MPI2_RAIDVOL0_NUM_PHYS_DISKS)
        return 0;
    uint32_t claimed = volumePage0.data[MPI2_RAIDVOL0_NUM_PHYS_DISKS];
    // Entries are 4 bytes, and rounding up counts one as held as soon as its first byte was read,
    // which is the byte protectionOf uses. With 5 bytes behind the start of the array, (5 + 3) / 4
    // = 2 members count.
    uint32_t held = volumePage0.length > MPI2_RAIDVOL0_PHYS_DISK
                        ? (volumePage0.length - MPI2_RAIDVOL0_PHYS_DISK + 3) / 4
                        : 0;
    if (claimed > held)
        Ir3DebugLog("RAID volume page claims %u members, %u read", claimed, held);
    return claimed < held ? claimed : held;
}

uint16_t VolumeTargetId(uint32_t ctrlId, uint16_t volDevHandle) {
    uint32_t bus = 0, target = 0;
    mapDevHandleToBusTarget(ctrlId, &bus, &target, volDevHandle, QV_MAP_VOLUME);
    return static_cast<uint16_t>(target);
}

uint16_t VolumeHandle(uint32_t ctrlId, uint16_t targetId) {
    uint16_t handle = 0;
    // Bus 0 is used for each volume. The handle stays 0 if the mapping writes nothing, and it goes
    // into the page address as such.
    mapBusTargetToDevHandle(ctrlId, 0, targetId, &handle, QV_MAP_VOLUME);
    return handle;
}

// Fills the list with the volumes of the active configuration. It clears the list first, so that
// an early return leaves an empty one.
uint32_t GetLDListFunc(uint32_t ctrlId, HX_LD_LIST* list) {
    QvScope scope("GetLDListFunc");
    std::memset(list, 0, sizeof(*list));
    uint8_t maxVolumes = 0;
    uint32_t status = ReadMaxVolumes(ctrlId, &maxVolumes);
    // An adapter that supports no volumes also leaves here, with status 0 and an empty list.
    if (status != 0 || maxVolumes == 0) {
        Ir3DebugLog("GetLDListFunc: GetIOCPage6 failed rval %d", status);
        return status;
    }
    QvPage config;
    status = ReadActiveRaidConfig(ctrlId, &config);
    if (status != 0)
        return status;
    uint32_t elements = RaidConfigElementCount(config);
    for (uint32_t e = 0; e < elements; ++e) {
        const uint8_t* element = RaidConfigElement(config, e);
        // The low four bits of the flags give the element type, and 0 is a volume. Other elements
        // take up positions in the page but have no volume handle to read.
        if ((HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF) != 0)
            continue;
        QvPage volume;
        status = GetVolumePage0ByHandle(ctrlId, HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE), &volume);
        if (status != 0) {
            Ir3DebugLog("GetLDListFunc: GetVolumePage0 failed rval %d", status);
            // A volume whose page cannot be read is left out and the walk continues. The entry is
            // claimed only further down, so no gap appears in the list.
            continue;
        }
        if (list->ldCount >= kHxLdListMaxEntries)
            break;
        HX_LD_LIST_ENTRY& entry = list->ldList[list->ldCount++];
        entry.targetId =
            static_cast<uint8_t>(VolumeTargetId(ctrlId, HbaGet16(volume.data + MPI2_RAIDVOL0_DEV_HANDLE)));
        entry.state = MapVolumeStateToLdState(volume.data[MPI2_RAIDVOL0_STATE], entry.state);
        entry.size = GetVolumeBlockCount(volume.data);
    }
    return status;
}

uint32_t FillLdProperties(uint32_t ctrlId, uint8_t* properties, const uint8_t* volumePage0, char* text64) {
    QvScope scope("FillLdProperties");
    HX_LD_CONFIG ld;
    std::memset(&ld, 0, sizeof(ld));
    uint16_t targetId = VolumeTargetId(ctrlId, HbaGet16(volumePage0 + MPI2_RAIDVOL0_DEV_HANDLE));
    ld.targetId = static_cast<uint8_t>(targetId);
    // The page and the record number the two settings the other way round: 1 in the page becomes
    // policy 2, and 2 becomes 1. SetLDProperties applies the reverse mapping. Other values leave
    // the policy at 0, which SetLDProperties takes as no change.
    switch (HbaGet16(volumePage0 + 0x0C) & 0x3) { // VolumeSettings: write caching
    case 1:
        ld.diskCachePolicy = 2;
        break;
    case 2:
        ld.diskCachePolicy = 1;
        break;
    default:
        break;
    }
    ld.noBGI = volumePage0[MPI2_RAIDVOL0_TYPE] == kTypeRaid0 ? 1 : 0;
    QvPage page1;
    uint32_t status = GetRaidVolumePage1(ctrlId, targetId, &page1);
    if (status == 0) {
        std::memcpy(ld.name, page1.data + MPI2_RAIDVOL1_NAME, sizeof(ld.name));
        // The text is optional; GetLDProperties passes null. Eight bytes become sixteen hex
        // digits, so bytes 0x60 and 0x0a start it as 600a.
        if (text64) {
            const uint8_t* w = page1.data + 0x30;
            std::snprintf(text64, QV_LD_INFO_VPD83_TEXT_SIZE, "%.2x%.2x%.2x%.2x%.2x%.2x%.2x%.2x", w[0], w[1],
                          w[2], w[3], w[4], w[5], w[6], w[7]);
        }
    }
    // Done even if page 1 could not be read, so the caller gets the target id and cache policy
    // with an empty name, along with the error. Only the leading part of the record is handed out.
    std::memcpy(properties, &ld, QV_LD_PROPERTIES_SIZE);
    return status;
}

// Assembles the full volume record from a page 0 the caller has already read. The configuration
// part is built in the local ld and copied over the start of info on each way out, while size,
// allowed operations, text and progress go into info directly.
uint32_t GetLDInfoFunc(uint32_t ctrlId, uint8_t* info, const QvPage& volumePage0, uint16_t arrayRef) {
    QvScope scope("GetLDInfoFunc");
    const uint8_t* volume = volumePage0.data;
    HX_LD_CONFIG ld;
    std::memset(&ld, 0, sizeof(ld));
    std::memset(info, 0, QV_LD_INFO_SIZE);
    char text[QV_LD_INFO_VPD83_TEXT_SIZE];
    std::memset(text, 0, sizeof(text));
    uint32_t flags = statusFlags(volume);
    uint8_t allowed = QV_LD_OPS_LISTED;
    // Without page 1 the geometry and the allowed operations are left at zero, but the properties
    // that were found and the progress are still delivered.
    if (FillLdProperties(ctrlId, reinterpret_cast<uint8_t*>(&ld), volume, text) == 0) {
        if (IsCcAllowed(volume, ctrlId))
            allowed |= QV_LD_OPS_CC_ALLOWED;
        if (flags & kVolumeCc)
            allowed |= QV_LD_OPS_CC_RUNNING;
        if (flags & kVolumeOceAllowed)
            allowed |= QV_LD_OPS_OCE_ALLOWED;
        info[QV_LD_INFO_ALLOWED_OPS] = allowed;
        uint64_t size = GetVolumeBlockCount(volume);
        // NumPhysDisks as far as the page read holds its members.
        uint8_t drives = static_cast<uint8_t>(VolumeMemberCount(volumePage0));
        // Guards the divisions below. A volume without a size or without readable members keeps an
        // empty span.
        if (size != 0 && drives != 0) {
            HX_LD_INFO* record = reinterpret_cast<HX_LD_INFO*>(info);
            record->size = size;
            ld.span[0].startBlock = 0;
            uint8_t type = volume[MPI2_RAIDVOL0_TYPE];
            switch (type) {
            case kTypeRaid0:
                // Striping alone divides the size: 4000 blocks on 4 drives use 1000 on each.
                ld.span[0].numBlocks = size / drives;
                ld.primaryRaidLevel = 0;
                break;
            case kTypeRaid1:
                // Mirroring stores each block twice, so the drives share double the size: 1000
                // blocks on 2 drives use 1000 on each.
                ld.span[0].numBlocks = 2 * size / drives;
                ld.primaryRaidLevel = 1;
                break;
            case kTypeRaid1e:
                // The same rule with an odd number of drives: 1500 blocks on 3 drives use 1000 on
                // each.
                ld.span[0].numBlocks = 2 * size / drives;
                ld.primaryRaidLevel = 0x11;
                ld.raidLevelQualifier = (flags & kVolumeRaid1eAdjacent) ? 0 : 1;
                break;
            default:
                Ir3DebugLog("GetLDInfoFunc: Invalid RAID Vol Type: %d", type);
                // The caller still receives the properties gathered so far, together with the
                // error.
                std::memcpy(info, &ld, sizeof(ld));
                return QV_ERR_INVALID_RAID_TYPE;
            }
            ld.span[0].arrayRef = arrayRef;
            std::memcpy(info + QV_LD_INFO_VPD83_TEXT, text, QV_LD_INFO_VPD83_TEXT_SIZE);
            // This fails only for want of memory; a volume without protection information gives
            // status 0 and value 0.
            uint32_t status = protectionOf(ctrlId, volumePage0, &ld.protectionInfo);
            if (status != 0) {
                std::memcpy(info, &ld, sizeof(ld));
                return status;
            }
            ld.secondaryRaidLevel = 0;
            ld.stripeSize = 7;
            ld.numDrives = drives;
            ld.spanDepth = 1;
            ld.state = MapVolumeStateToLdState(volume[MPI2_RAIDVOL0_STATE], ld.state);
            ld.initState = 0;
        }
    }
    std::memcpy(info, &ld, sizeof(ld));
    // The target id is valid even if FillLdProperties failed, since that function writes the
    // record before returning its status.
    uint32_t status = FillLdProgressInfo(ctrlId, ld.targetId, info + QV_LD_INFO_PROGRESS);
    if (status != 0)
        Ir3DebugLog("GetLDInfoFunc: FillLdProgressInfo returned rval: %d\n", status);
    return status;
}

// Returns 1 if a consistency check may be started on this volume, else 0. The answer depends on
// the whole adapter, because a check running on another volume forbids it too. A page that cannot
// be read counts as not allowed.
uint32_t IsCcAllowed(const uint8_t* volumePage0, uint32_t ctrlId) {
    QvScope scope("IsCcAllowed");
    uint32_t flags = statusFlags(volumePage0);
    if (flags & kVolumeCc) {
        Ir3DebugLog("GetLDAllowedOperation: CC already in progress\n");
        return 0;
    }
    QvPage config;
    if (ReadActiveRaidConfig(ctrlId, &config) != 0)
        return 0;
    for (uint32_t e = 0; e < RaidConfigElementCount(config); ++e) {
        const uint8_t* element = RaidConfigElement(config, e);
        if ((HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF) != 0)
            continue;
        QvPage other;
        // This also fails for an inactive volume in the configuration, so one of those makes the
        // answer 0.
        if (GetActiveRaidVolumePage0(ctrlId, HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE), &other) != 0)
            return 0;
        if (statusFlags(other.data) & kVolumeCc) {
            Ir3DebugLog("IsCcAllowed: CC already in progress\n");
            return 0;
        }
    }
    // RAID 0 has no redundant copy a check could compare.
    if (volumePage0[MPI2_RAIDVOL0_TYPE] == kTypeRaid0) {
        Ir3DebugLog("GetLDAllowedOperation: PRL is raid 0\n");
        return 0;
    }
    if (volumePage0[MPI2_RAIDVOL0_STATE] != MPI2_RAID_VOL_STATE_OPTIMAL) {
        Ir3DebugLog("GetLDAllowedOperation: State is not optimal: %d\n", volumePage0[MPI2_RAIDVOL0_STATE]);
        return 0;
    }
    if (flags & kVolumeOce) {
        Ir3DebugLog("GetLDAllowedOperation: Recon in progress \n");
        return 0;
    }
    if (flags & kVolumeBgi) {
        Ir3DebugLog("GetLDAllowedOperation: BGI in progress\n");
        return 0;
    }
    return 1;
}

// Writes the word of allowed operations for one volume. GetAllLDsAllowedOperation passes the list
// it has already read, so that the listing is not repeated for each volume; with a null list the
// function reads its own.
uint32_t GetLDAllowedOperation(uint32_t ctrlId, uint16_t targetId, uint8_t* out, uint32_t,
                               const HX_LD_LIST* list) {
    QvScope scope("GetLDAllowedOperation");
    HbaPut32(out, 0);
    // Stays null when the caller supplied the list. The delete below then does nothing, and the
    // caller's list remains its own.
    HX_LD_LIST* own = nullptr;
    if (!list) {
        own = new (std::nothrow) HX_LD_LIST;
        if (!own)
            return QV_ERR_MEMORY_ALLOC;
        uint32_t status = GetLDListFunc(ctrlId, own);
        if (status != 0) {
            Ir3DebugLog("GetLDAllowedOperation: GetLDListFunc failed! retVal = 0x%x", status);
            delete own;
            return status;
        }
        list = own;
    }
    uint32_t word = listHas(list, targetId) ? QV_LD_OPS_LISTED : 0u;
    delete own;
    // Written before the page read, so the listed bit reaches the caller even if the volume turns
    // out to be inactive or unreadable.
    HbaPut32(out, word);
    QvPage volume;
    uint32_t status = GetActiveRaidVolumePage0(ctrlId, VolumeHandle(ctrlId, targetId), &volume);
    if (status != 0)
        return status;
    uint32_t flags = statusFlags(volume.data);
    if (IsCcAllowed(volume.data, ctrlId))
        word |= QV_LD_OPS_CC_ALLOWED;
    if (flags & kVolumeCc)
        word |= QV_LD_OPS_CC_RUNNING;
    if (flags & kVolumeOceAllowed)
        word |= QV_LD_OPS_OCE_ALLOWED;
    HbaPut32(out, word);
    return 0;
}

// Translates the volume's progress indicator into the progress record. The output is cleared
// first, so a failed reading leaves no operation marked active.
uint32_t FillLdProgressInfo(uint32_t ctrlId, uint16_t targetId, uint8_t* progress) {
    QvScope scope("FillLdProgressInfo");
    HX_LD_PROGRESS record;
    std::memset(&record, 0, sizeof(record));
    std::memset(progress, 0, sizeof(record));
    // Once per volume while the configuration stands: the configuration
    // read and every drive of the volume share the reading.
    uint8_t reply[QV_RAID_REPLY_SIZE];
    uint32_t status = ReadVolumeIndicator(ctrlId, VolumeHandle(ctrlId, targetId), reply);
    if (status != 0) {
        Ir3DebugLog("FillLdProgressInfo: RaidActionRequest failed rval 0x%x", status);
        return status;
    }
    uint64_t total = HbaGet64(reply + 20);
    uint64_t remaining = HbaGet64(reply + 28);
    uint32_t flags = HbaGet32(reply + 36);
    uint32_t elapsed = HbaGet32(reply + 40);
    if (total == 0) {
        // Nothing to measure against: no operation is reported.
        Ir3DebugLog("FillLdProgressInfo: indicator reports no blocks");
        return 0;
    }
    // Progress is a fraction of 65535, so a half-finished operation gives 32767.
    uint16_t done = progressOf(total, remaining);
    // The low four bits name the operation. Several codes share a record slot, and an unlisted
    // code leaves the record without an active operation, still with status 0.
    switch (flags & 0xF) {
    case 2: // consistency check
    case 4: // make data consistent
        record.active = HX_LD_PROGRESS_CC;
        record.cc.progress = done;
        break;
    case 0: // background initialisation
        record.active = HX_LD_PROGRESS_BGI;
        record.bgi.progress = done;
        break;
    case 1: // online capacity expansion
    case 3: // resync
        record.active = HX_LD_PROGRESS_RECON;
        record.recon.progress = done;
        // The elapsed time counts only if the top flag bit marks it as present. It is capped to
        // fit 16 bits: 70000 seconds are reported as 65535.
        record.recon.elapsedSeconds =
            (flags & 0x80000000u) ? static_cast<uint16_t>(elapsed > 65535u ? 65535u : elapsed) : 0;
        break;
    default:
        break;
    }
    std::memcpy(progress, &record, sizeof(record));
    return 0;
}

// Lists the device ids of a volume's members by joining each span of the volume to the array with
// the same reference. The output must have room for QV_PD_IN_LD_LIST_SIZE bytes, as it is cleared
// before anything else.
uint32_t GetPDInLDFunc(uint32_t ctrlId, uint8_t targetId, uint8_t* out) {
    QvScope scope("GetPDInLDFunc");
    std::memset(out, 0, QV_PD_IN_LD_LIST_SIZE);
    QvConfigBuffer config;
    uint32_t status = ReadWholeConfig(ctrlId, &config);
    if (status != 0)
        return status;
    uint32_t count = 0;
    for (uint32_t l = 0; l < config.ldCount(); ++l) {
        const HX_LD_CONFIG* ld = config.ld(l);
        if (ld->targetId != targetId || ld->spanDepth == 0)
            continue;
        // The limits of 8 spans and 32 drives apply on top of the counts in the configuration, so
        // a larger count cannot lead past the tables.
        for (uint32_t s = 0; s < ld->spanDepth && s < 8; ++s) {
            for (uint32_t a = 0; a < config.arrayCount(); ++a) {
                const HX_ARRAY* array = config.array(a);
                if (array->arrayRef != ld->span[s].arrayRef || array->numDrives == 0)
                    continue;
                // The running count spans all arrays, so the ids of a second span follow those of
                // the first without a gap, up to QV_PD_IN_LD_MAX.
                for (uint32_t d = 0; d < array->numDrives && d < 32 && count < QV_PD_IN_LD_MAX; ++d)
                    HbaPut16(out + 4 + 2 * count++, array->pd[d].deviceId);
            }
        }
    }
    HbaPut32(out, count);
    // Finding no member is an error, so an unknown target id and a volume without drives look the
    // same to the caller.
    return count ? 0u : static_cast<uint32_t>(QV_ERR_INVALID_PARAM);
}

uint32_t GetLDList(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDList");
    if (IsCtrlIT(plcp->ctrlId))
        return QV_ERR_INVALID_COMMAND;
    if (plcp->dataSize < QV_LD_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetLDListFunc(plcp->ctrlId, static_cast<HX_LD_LIST*>(plcp->pData));
}

uint32_t GetAllLDsAllowedOperation(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetAllLDsAllowedOperation");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (IsCtrlIT(plcp->ctrlId))
        return QV_ERR_INVALID_COMMAND;
    if (plcp->dataSize < QV_LD_ALLOWED_OPS_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint8_t* out = static_cast<uint8_t*>(plcp->pData);
    std::memset(out, 0, QV_LD_ALLOWED_OPS_LIST_SIZE);
    HX_LD_LIST* list = new (std::nothrow) HX_LD_LIST;
    if (!list)
        return QV_ERR_MEMORY_ALLOC;
    uint32_t status = GetLDListFunc(plcp->ctrlId, list);
    if (status != 0) {
        Ir3DebugLog("GetAllLDsAllowedOperation: GetLDListFunc failed! retVal = 0x%x", status);
        delete list;
        return status;
    }
    uint32_t count = 0;
    for (uint32_t i = 0; i < list->ldCount && i < kHxLdListMaxEntries; ++i) {
        // Each entry is 8 bytes, the target id and then the operations word, behind a leading
        // count. With count 1 the next entry starts at byte 12.
        uint8_t* entry = out + 4 + 8 * count;
        HbaPut32(entry, list->ldList[i].targetId);
        status = GetLDAllowedOperation(plcp->ctrlId, list->ldList[i].targetId, entry + 4, 4, list);
        if (status != 0)
            std::memset(entry, 0, 8);
        else
            ++count;
        HbaPut32(out, count);
    }
    delete list;
    return status;
}

uint32_t GetLDInfo(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDInfo");
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    if (plcp->dataSize < QV_LD_INFO_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    uint16_t handle = VolumeHandle(plcp->ctrlId, plcp->targetId);
    // Stays 0xFFFF if the configuration cannot be read or has no volume elements.
    uint16_t arrayRef = 0xFFFF;
    QvPage config;
    if (ReadActiveRaidConfig(plcp->ctrlId, &config) == 0) {
        uint16_t position = 0;
        for (uint32_t e = 0; e < RaidConfigElementCount(config); ++e) {
            const uint8_t* element = RaidConfigElement(config, e);
            if ((HbaGet16(element + MPI2_RAIDCONFIG0_EL_FLAGS) & 0xF) != 0)
                continue;
            // The reference is the position among volume elements alone: elements of other types
            // are skipped before counting, so the third volume gets 2.
            arrayRef = position++;
            if (HbaGet16(element + MPI2_RAIDCONFIG0_EL_VOL_HANDLE) == handle)
                break;
        }
    }
    QvPage volume;
    // Comes after the search because the search needs just the handle. An inactive volume is
    // refused here.
    uint32_t status = GetActiveRaidVolumePage0(plcp->ctrlId, handle, &volume);
    if (status != 0)
        return status;
    return GetLDInfoFunc(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), volume, arrayRef);
}

uint32_t GetLDProperties(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDProperties");
    if (plcp->dataSize < QV_LD_PROPERTIES_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    QvPage volume;
    uint32_t status =
        GetActiveRaidVolumePage0(plcp->ctrlId, VolumeHandle(plcp->ctrlId, plcp->targetId), &volume);
    if (status != 0)
        return status;
    return FillLdProperties(plcp->ctrlId, static_cast<uint8_t*>(plcp->pData), volume.data, nullptr);
}

uint32_t SetLDProperties(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("SetLDProperties");
    if (plcp->dataSize < QV_LD_PROPERTIES_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    HX_LD_CONFIG properties;
    std::memcpy(&properties, plcp->pData, QV_LD_PROPERTIES_SIZE);
    // The volume is the one named inside the properties record; the target id of the command
    // itself is not used.
    uint16_t handle = VolumeHandle(plcp->ctrlId, properties.targetId);
    if (properties.diskCachePolicy != 0) {
        // Reverse of the mapping in FillLdProperties: policy 1 is sent as 2, and other non-zero
        // values as 1. A failure returns before the name is touched.
        QV_RAID_ACTION_REQ cache = VolumeActionRequest(plcp->ctrlId, kActionWriteCache, handle,
                                                       properties.diskCachePolicy == 1 ? 2u : 1u);
        uint32_t status = RaidActionRequest(&cache);
        if (status != 0)
            return status;
    }
    // The name up to its NUL; a name filling all 16 bytes gets one added.
    char name[sizeof(properties.name) + 1];
    std::memcpy(name, properties.name, sizeof(properties.name));
    name[sizeof(properties.name)] = '\0';
    // The name is sent on each call, also when only the cache policy is meant to change, so the
    // caller has to supply the name the volume should keep.
    QV_RAID_ACTION_REQ request = VolumeActionRequest(plcp->ctrlId, kActionSetName, handle, 0);
    request.pData = reinterpret_cast<const uint8_t*>(name);
    // The terminating NUL is part of the data: a name of 3 characters sends 4 bytes, and an empty
    // name sends 1.
    request.dataSize = static_cast<uint32_t>(std::strlen(name) + 1);
    request.direction = 1;
    return RaidActionRequest(&request);
}

uint32_t StartLocateLD(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StartLocateLD");
    return locateMembers(plcp, 0);
}

uint32_t StopLocateLD(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("StopLocateLD");
    return locateMembers(plcp, 1);
}

uint32_t GetLDProgress(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDProgress");
    if (plcp->dataSize < HX_LD_PROGRESS_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return FillLdProgressInfo(plcp->ctrlId, plcp->targetId, static_cast<uint8_t*>(plcp->pData));
}

uint32_t GetPDInLD(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetPDInLD");
    if (plcp->dataSize < QV_PD_IN_LD_LIST_SIZE)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    return GetPDInLDFunc(plcp->ctrlId, static_cast<uint8_t>(plcp->targetId),
                         static_cast<uint8_t*>(plcp->pData));
}

uint32_t GetLDAllowedOperationCmd(QV_LIB_CMD_PARAM* plcp) {
    QvScope scope("GetLDAllowedOperationCmd");
    // The result is a single 32-bit word.
    if (plcp->dataSize < 4)
        return QV_ERR_INCORRECT_DATA_SIZE;
    if (!plcp->pData)
        return QV_ERR_NULL_POINTER;
    // The null list makes the function read the volume list itself.
    return GetLDAllowedOperation(plcp->ctrlId, plcp->targetId, static_cast<uint8_t*>(plcp->pData),
                                 plcp->dataSize, nullptr);
}

} // namespace __VEK_PELLIX_IR3__
