// Integrated-RAID firmware of a simulated adapter: IOC page 6, manufacturing
// pages 4 and 10, IO unit page 0 (the NVDATA versions), the RAID
// configuration page, RAID volume pages 0 and 1 and RAID physical disk pages
// 0 and 1 built from the adapter's "raid" member, and the RAID actions
// (indicator structure, device firmware update mode, start and stop of a
// volume's RAID function, compatibility check). Drives that are physical
// disks of the RAID firmware answer SCSI only through the RAID SCSI IO
// pass-through.
#include <algorithm>
#include <cstring>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

// Turns the adapter's JSON description into configuration pages and RAID action replies.
// findIrPage picks a page builder by type and number; the builder looks up its volume, disk or
// configuration, sizes the page, then writes header and fields, with defaults for absent members.
// Pages are built anew for each request, so a change made to the JSON shows in the next read.
// answerRaidAction offers an action to answerIrAction first and handles the rest itself, filling
// the reply and the log line together. The lookup helpers return pointers into the adapter, which
// must not be held across a change of it.
const uint32_t kFormMask = 0xF0000000u;
// Stands in for absent sections. It lives as long as the program, so member can return a reference
// to it and callers can read defaults without a null check.
const Json kNone = Json::object();

// A member that is present but not an object counts as absent.
const Json& member(const Json& object, const char* name) {
    return object.contains(name) && object[name].is_object() ? object[name] : kNone;
}

const Json& raidOf(const Json& adapter) {
    return member(adapter, "raid");
}

// An absent member or one that is not an array gives an empty list, so callers loop without
// checking. The pointers refer to the items in place and go stale when the array is changed.
std::vector<const Json*> listOf(const Json& object, const char* name) {
    std::vector<const Json*> out;
    if (object.contains(name) && object[name].is_array()) {
        for (const Json& item : object[name])
            out.push_back(&item);
    }
    return out;
}

// An adapter that does not name its firmware counts as IT and so gets none of the RAID behaviour
// here.
bool isIr(const Json& adapter) {
    return text(adapter, "firmware", "IT") == "IR";
}

// Call this only after bytes has its final size, because the length field is derived from it in
// 4-byte units: the 20-byte IO unit page gets length 5. The extended RAID configuration page has
// another header layout and writes its own.
void header(std::vector<uint8_t>& bytes, uint8_t type, uint8_t number) {
    ByteWriter w(bytes);
    w.u8(1, bytes.size() / 4);
    w.u8(2, number);
    w.u8(3, type);
}

// The first disk with the number wins, and null means there is none; physDiskByHandle works the
// same way with device handles.
const Json* physDisk(const Json& adapter, uint32_t num) {
    for (const Json* disk : listOf(raidOf(adapter), "physDisks")) {
        if (number(*disk, "num") == num)
            return disk;
    }
    return nullptr;
}

const Json* physDiskByHandle(const Json& adapter, uint32_t handle) {
    for (const Json* disk : listOf(raidOf(adapter), "physDisks")) {
        if (number(*disk, "handle") == handle)
            return disk;
    }
    return nullptr;
}

// The volumes of one configuration: the active one, or a foreign one.
std::vector<const Json*> volumesOf(const Json& config) {
    return listOf(config, "volumes");
}

// The active configuration is the raid object itself and comes first, but only when it has volumes
// or hot spares. The pointers keep the identity of the objects, so raidConfig can tell active from
// foreign by comparing addresses with raidOf.
std::vector<const Json*> configurations(const Json& adapter) {
    std::vector<const Json*> out;
    const Json& raid = raidOf(adapter);
    if (raid.contains("volumes") || raid.contains("hotSpares"))
        out.push_back(&raid);
    for (const Json* foreign : listOf(raid, "foreign"))
        out.push_back(foreign);
    return out;
}

std::vector<const Json*> allVolumes(const Json& adapter) {
    std::vector<const Json*> out;
    for (const Json* config : configurations(adapter))
        for (const Json* volume : volumesOf(*config))
            out.push_back(volume);
    // selectVolume takes the first volume above a given handle as the next one, which is right
    // only in ascending order. The volumes of foreign configurations are sorted in among the
    // active ones.
    std::sort(out.begin(), out.end(),
              [](const Json* a, const Json* b) { return number(*a, "handle") < number(*b, "handle"); });
    return out;
}

bool ioc6(const Json& adapter, Page* page) {
    const Json& raid = raidOf(adapter);
    const Json& limits = member(raid, "limits");
    // The page is sized and zeroed first, since header reads the size and fields not written below
    // must read as zero.
    page->bytes.assign(MPI2_IOC6_SIZE, 0);
    header(page->bytes, 0x01, 6);
    ByteWriter w(page->bytes);
    w.u32(MPI2_IOC6_CAPABILITIES, number(limits, "capabilities", 0x2E));
    w.u8(MPI2_IOC6_MAX_DRIVES_RAID0, number(limits, "maxDrivesRaid0", 10));
    w.u8(MPI2_IOC6_MAX_DRIVES_RAID1, number(limits, "maxDrivesRaid1", 2));
    w.u8(MPI2_IOC6_MAX_DRIVES_RAID1E, number(limits, "maxDrivesRaid1E", 10));
    w.u8(MPI2_IOC6_MIN_DRIVES_RAID0, number(limits, "minDrivesRaid0", 2));
    w.u8(MPI2_IOC6_MIN_DRIVES_RAID1, number(limits, "minDrivesRaid1", 2));
    w.u8(MPI2_IOC6_MIN_DRIVES_RAID1E, number(limits, "minDrivesRaid1E", 3));
    w.u8(MPI2_IOC6_MAX_GLOBAL_HOT_SPARES, number(limits, "maxGlobalHotSpares", 2));
    w.u8(MPI2_IOC6_MAX_PHYS_DISKS, number(limits, "maxPhysDisks", 14));
    w.u8(MPI2_IOC6_MAX_VOLUMES, number(limits, "maxVolumes", 2));
    w.u32(MPI2_IOC6_STRIPE_MAP_RAID0, number(limits, "stripeMapRaid0", 0x80));
    return true;
}

bool manufacturing4(const Json& adapter, Page* page) {
    const Json& settings = member(raidOf(adapter), "settings");
    page->bytes.assign(MPI2_MFG4_SIZE, 0);
    header(page->bytes, 0x09, 4);
    ByteWriter w(page->bytes);
    w.u32(MPI2_MFG4_FLAGS, number(settings, "flags"));
    w.u32(MPI2_MFG4_RAID1E_VOLUME_SETTINGS, number(settings, "raid1eSettings"));
    w.u32(MPI2_MFG4_RAID1_VOLUME_SETTINGS, number(settings, "raid1Settings"));
    w.u8(MPI2_MFG4_RESYNC_RATE, number(settings, "resyncRate", 30));
    return true;
}

bool manufacturing10(const Json& adapter, Page* page) {
    const Json& settings = member(raidOf(adapter), "settings");
    page->bytes.assign(MPI2_MFG10_SIZE, 0);
    header(page->bytes, 0x09, 10);
    ByteWriter w(page->bytes);
    w.u8(MPI2_MFG10_OEM_IDENTIFIER, number(settings, "oemIdentifier"));
    w.u32(MPI2_MFG10_GENERIC_FLAGS0, number(settings, "genericFlags0"));
    return true;
}

// IO unit page 0: NvdataVersionDefault at 12, NvdataVersionPersistent at 16.
bool ioUnit0(const Json& adapter, Page* page) {
    const Json& nvdata = member(adapter, "nvdata");
    page->bytes.assign(20, 0);
    header(page->bytes, 0x00, 0);
    ByteWriter w(page->bytes);
    w.u32(12, number(nvdata, "default"));
    // A description that gives only the default version reports it as the persistent one too.
    w.u32(16, number(nvdata, "persistent", number(nvdata, "default")));
    return true;
}

// Finds the configuration the address asks for, collects its elements, then sizes the page to fit
// them. It returns false when no configuration matches, which is also how a walk through the
// configurations ends.
bool raidConfig(const Json& adapter, uint32_t address, Page* page) {
    std::vector<const Json*> configs = configurations(adapter);
    const Json* config = nullptr;
    uint32_t form = address & kFormMask;
    uint32_t wanted = address & 0xFF;
    if (form == MPI2_RAID_PGAD_ACTIVE_CONFIG) {
        // With only foreign configurations the list starts with one of those, so the address check
        // keeps it from being reported as active.
        config = configs.empty() || configs[0] != &raidOf(adapter) ? nullptr : configs[0];
    } else {
        // Form 0: the configuration after the one named (0xFF: the first);
        // form 1: the one named.
        bool next = form == 0;
        // Example with the active configuration 0 and a foreign one 1: 0xFF starts as passed and
        // yields 0; 0 sets passed at the first and yields 1; 1 finds nothing after it. The walk
        // follows list order, not numeric order.
        bool passed = wanted == 0xFF;
        for (const Json* c : configs) {
            // These defaults must match the ones written to the page below, or a host could not
            // continue its walk from the number it was given. Several foreign configurations each
            // need their own configNum, as absent ones all read as 1.
            uint32_t num = number(*c, "configNum", c == &raidOf(adapter) ? 0 : 1);
            if (!next && num == wanted) {
                config = c;
                break;
            }
            // Tested before passed is set for the current item, so the named configuration itself
            // is not returned as its own successor.
            if (next && passed) {
                config = c;
                break;
            }
            if (next && num == wanted)
                passed = true;
        }
    }
    if (!config)
        return false;
    // Each element takes 8 bytes, and its first 16 bits tell the kind: 0 for a volume, 1 for a
    // member disk, 2 for a hot spare. A volume comes directly before its members and the spares
    // come last, so one volume with two members and one spare makes four elements.
    std::vector<std::vector<uint8_t>> elements;
    uint32_t disks = 0;
    for (const Json* volume : volumesOf(*config)) {
        std::vector<uint8_t> e(8, 0);
        ByteWriter(e).u16(MPI2_RAIDCONFIG0_EL_VOL_HANDLE, number(*volume, "handle"));
        elements.push_back(e);
        for (const Json* num : listOf(*volume, "members")) {
            std::vector<uint8_t> m(8, 0);
            ByteWriter mw(m);
            mw.u16(0, 1);
            mw.u16(MPI2_RAIDCONFIG0_EL_VOL_HANDLE, number(*volume, "handle"));
            mw.u8(MPI2_RAIDCONFIG0_EL_PHYS_DISK, toNumber(*num));
            elements.push_back(m);
            ++disks;
        }
    }
    uint32_t spares = 0;
    for (const Json* num : listOf(*config, "hotSpares")) {
        std::vector<uint8_t> s(8, 0);
        ByteWriter sw(s);
        sw.u16(0, 2);
        sw.u8(MPI2_RAIDCONFIG0_EL_PHYS_DISK, toNumber(*num));
        elements.push_back(s);
        ++spares;
    }
    // Room for one element is kept even when there are none; the element count written below is
    // then still 0.
    page->bytes.assign(MPI2_RAIDCONFIG0_ELEMENTS + 8 * (elements.empty() ? 1 : elements.size()), 0);
    ByteWriter w(page->bytes);
    // The extended header keeps its length in 16 bits at offset 4, again in 4-byte units, and its
    // real type at offset 6.
    w.u8(3, 0x0F);
    w.u16(4, page->bytes.size() / 4);
    w.u8(6, MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG);
    w.u8(MPI2_RAIDCONFIG0_NUM_HOT_SPARES, spares);
    // Spares count as physical disks here: two members and one spare give 3.
    w.u8(MPI2_RAIDCONFIG0_NUM_PHYS_DISKS, disks + spares);
    w.u8(MPI2_RAIDCONFIG0_NUM_VOLUMES, volumesOf(*config).size());
    w.u8(MPI2_RAIDCONFIG0_CONFIG_NUM, number(*config, "configNum", config == &raidOf(adapter) ? 0 : 1));
    w.u8(MPI2_RAIDCONFIG0_FLAGS, config == &raidOf(adapter) ? 0 : 1);
    w.u8(MPI2_RAIDCONFIG0_NUM_ELEMENTS, elements.size());
    for (size_t i = 0; i < elements.size(); ++i)
        std::copy(elements[i].begin(), elements[i].end(),
                  page->bytes.begin() + MPI2_RAIDCONFIG0_ELEMENTS + 8 * i);
    return true;
}

// Form 1 asks for the exact handle; the other forms ask for the next volume, with 0xFFFF meaning
// the first. With volumes 0x11F and 0x120, address 0xFFFF gives 0x11F, 0x11F gives 0x120, and
// 0x120 gives null, which ends the walk.
const Json* selectVolume(const Json& adapter, uint32_t address) {
    uint32_t handle = address & 0xFFFF;
    bool byHandle = (address & kFormMask) == 0x10000000u;
    for (const Json* volume : allVolumes(adapter)) {
        uint32_t own = static_cast<uint32_t>(number(*volume, "handle"));
        if (byHandle ? own == handle : (handle == 0xFFFF || own > handle))
            return volume;
    }
    return nullptr;
}

bool volumePage0(const Json& adapter, uint32_t address, Page* page) {
    const Json* volume = selectVolume(adapter, address);
    if (!volume)
        return false;
    std::vector<const Json*> members = listOf(*volume, "members");
    // The fixed part is 0x28 bytes, followed by 4 bytes for each member and at least one such
    // slot.
    page->bytes.assign(0x28 + 4 * (members.empty() ? 1 : members.size()), 0);
    header(page->bytes, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 0);
    ByteWriter w(page->bytes);
    w.u16(MPI2_RAIDVOL0_DEV_HANDLE, number(*volume, "handle"));
    w.u8(MPI2_RAIDVOL0_STATE, number(*volume, "state", 5));
    w.u8(MPI2_RAIDVOL0_TYPE, number(*volume, "type", 2));
    w.u32(MPI2_RAIDVOL0_STATUS_FLAGS, number(*volume, "statusFlags", 1));
    w.u16(0x0C, number(*volume, "settings")); // VolumeSettings
    w.u64(MPI2_RAIDVOL0_MAX_LBA, number(*volume, "maxLba"));
    w.u16(MPI2_RAIDVOL0_BLOCK_SIZE, number(*volume, "blockSize", 512));
    // The description may give a count that differs from the members listed; the page size and the
    // entries written still follow the list.
    w.u8(MPI2_RAIDVOL0_NUM_PHYS_DISKS, number(*volume, "numPhysDisks", members.size()));
    w.u8(MPI2_RAIDVOL0_INACTIVE_STATUS, number(*volume, "inactiveStatus"));
    for (size_t i = 0; i < members.size(); ++i)
        w.u8(MPI2_RAIDVOL0_PHYS_DISK + 4 * i, toNumber(*members[i]));
    // The bytes keep their real size; a described claimLength travels beside them in the page.
    page->claimed = static_cast<uint32_t>(number(*volume, "claimLength"));
    return true;
}

bool volumePage1(const Json& adapter, uint32_t address, Page* page) {
    const Json* volume = selectVolume(adapter, address);
    if (!volume)
        return false;
    page->bytes.assign(MPI2_RAIDVOL1_SIZE, 0);
    header(page->bytes, MPI2_CONFIG_PAGETYPE_RAID_VOLUME, 1);
    ByteWriter w(page->bytes);
    w.u16(MPI2_RAIDVOL0_DEV_HANDLE, number(*volume, "handle"));
    w.text(MPI2_RAIDVOL1_NAME, 16, rawText(*volume, "name"));
    w.u64(0x30, number(*volume, "wwid"));
    return true;
}

// Physical disk page 0: form 0 the disk after the number, 1 by number, 2 by
// device handle (any disk the adapter sees, with its sizes).
bool physDiskPage0(Json& adapter, uint32_t address, Page* page) {
    uint32_t form = address & kFormMask;
    const Json* disk = nullptr;
    // Only this form uses 16 bits of the address; disk numbers fit in the low 8.
    if (form == 0x20000000u) {
        disk = physDiskByHandle(adapter, address & 0xFFFF);
    } else if (form == 0x10000000u) {
        disk = physDisk(adapter, address & 0xFF);
    } else {
        uint32_t after = address & 0xFF;
        // Keeps the smallest number above the given one, so the list need not be sorted: with
        // disks 3, 1 and 2 and after = 1, disk 3 is taken first and then replaced by 2. 0xFF
        // admits every disk and so yields the lowest.
        for (const Json* d : listOf(raidOf(adapter), "physDisks")) {
            uint32_t num = static_cast<uint32_t>(number(*d, "num"));
            if ((after == 0xFF || num > after) && (!disk || num < number(*disk, "num")))
                disk = d;
        }
    }
    uint32_t handle = disk ? static_cast<uint32_t>(number(*disk, "handle")) : address & 0xFFFF;
    Json* device = deviceByHandle(adapter, handle);
    // A device outside the RAID set is answered only when asked for by handle. The other forms
    // deal in disk numbers, which it does not have.
    if (!disk && !(form == 0x20000000u && device))
        return false;
    uint64_t sectors = device ? number(*device, "sectors") : 0;
    // The last block address is one below the sector count; a count of zero stays 0 instead of
    // wrapping around.
    uint64_t last = sectors ? sectors - 1 : 0;
    // For a device that is not a RAID disk every lookup in d falls through to its default, and the
    // disk number is written as 0xFF.
    const Json& d = disk ? *disk : kNone;
    page->bytes.assign(MPI2_RAIDPD0_SIZE, 0);
    header(page->bytes, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 0);
    ByteWriter w(page->bytes);
    w.u16(MPI2_RAIDPD0_DEV_HANDLE, handle);
    w.u8(MPI2_RAIDPD0_PHYS_DISK_NUM, disk ? number(d, "num") : 0xFF);
    w.u8(MPI2_RAIDPD0_HOT_SPARE_POOL, number(d, "hotSparePool"));
    w.u8(MPI2_RAIDPD0_STATE, number(d, "state", disk ? 7 : 0));
    w.u8(MPI2_RAIDPD0_OFFLINE_REASON, number(d, "offlineReason"));
    w.u32(MPI2_RAIDPD0_STATUS_FLAGS, number(d, "statusFlags"));
    w.u64(MPI2_RAIDPD0_DEVICE_MAX_LBA, number(d, "deviceMaxLba", last));
    w.u64(MPI2_RAIDPD0_HOST_MAX_LBA, number(d, "hostMaxLba", last));
    // Clearing the low 11 bits rounds down to a multiple of 2048: 1000000 sectors give last =
    // 999999 and a coerced value of 999424.
    w.u64(MPI2_RAIDPD0_COERCED_MAX_LBA, number(d, "coercedMaxLba", last & ~0x7FFull));
    return true;
}

// Unlike page 0, this one is served only by disk number; a walk or a handle lookup gets false.
bool physDiskPage1(Json& adapter, uint32_t address, Page* page) {
    if ((address & kFormMask) != 0x10000000u)
        return false;
    const Json* disk = physDisk(adapter, address & 0xFF);
    if (!disk)
        return false;
    std::vector<const Json*> paths = listOf(*disk, "paths");
    Json* device = deviceByHandle(adapter, number(*disk, "handle"));
    // A disk without described paths still reports one. Its fields come from the disk and its
    // device: the disk's handle, the device's SAS address and the disk number as owner.
    page->bytes.assign(MPI2_RAIDPD1_PATHS + MPI2_RAIDPD1_PATH_SIZE * (paths.empty() ? 1 : paths.size()), 0);
    header(page->bytes, MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK, 1);
    ByteWriter w(page->bytes);
    w.u8(MPI2_RAIDPD1_NUM_PATHS, paths.empty() ? 1 : paths.size());
    w.u8(5, number(*disk, "num"));
    for (size_t i = 0; i < (paths.empty() ? 1 : paths.size()); ++i) {
        size_t at = MPI2_RAIDPD1_PATHS + MPI2_RAIDPD1_PATH_SIZE * i;
        const Json& p = paths.empty() ? kNone : *paths[i];
        w.u16(at, number(*disk, "handle"));
        // A handle with no device behind it gives 0 here unless the path names a wwid.
        w.u64(at + MPI2_RAIDPD1_PATH_WWID, number(p, "wwid", device ? sasAddressOf(*device) : 0));
        w.u8(at + MPI2_RAIDPD1_PATH_OWNER_ID, number(p, "ownerId", number(*disk, "num")));
        w.u16(at + MPI2_RAIDPD1_PATH_FLAGS, number(p, "flags"));
    }
    return true;
}

} // namespace

// Returns 1 when the page was built, 0 when it belongs here but does not exist for this number or
// address, and -1 when this code does not handle it. Adapters that are not IR or have no raid
// member get -1 for every page.
int findIrPage(Json& adapter, const MPI2_CONFIG_REQUEST& request, Page* page) {
    if (!isIr(adapter) || !adapter.contains("raid"))
        return -1;
    // The mask strips the attribute bits that share the byte with the page type.
    uint8_t type = request.Header.PageType & MPI2_CONFIG_PAGETYPE_MASK;
    uint8_t pageNumber = request.Header.PageNumber;
    uint32_t address = request.PageAddress;
    if (type == MPI2_CONFIG_PAGETYPE_IOC && pageNumber == 6)
        return ioc6(adapter, page) ? 1 : 0;
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && pageNumber == 4)
        return manufacturing4(adapter, page) ? 1 : 0;
    if (type == MPI2_CONFIG_PAGETYPE_MANUFACTURING && pageNumber == 10)
        return manufacturing10(adapter, page) ? 1 : 0;
    if (type == MPI2_CONFIG_PAGETYPE_IO_UNIT && pageNumber == 0 && adapter.contains("nvdata"))
        return ioUnit0(adapter, page) ? 1 : 0;
    // RAID volume and physical disk pages belong here whatever their number, so page 2 gives 0 and
    // not -1.
    if (type == MPI2_CONFIG_PAGETYPE_RAID_VOLUME)
        return (pageNumber == 0 ? volumePage0(adapter, address, page)
                                : pageNumber == 1 && volumePage1(adapter, address, page))
                   ? 1
                   : 0;
    if (type == MPI2_CONFIG_PAGETYPE_RAID_PHYSDISK)
        return (pageNumber == 0 ? physDiskPage0(adapter, address, page)
                                : pageNumber == 1 && physDiskPage1(adapter, address, page))
                   ? 1
                   : 0;
    if (type == MPI2_CONFIG_PAGETYPE_EXTENDED && request.ExtPageType == MPI2_CONFIG_EXTPAGETYPE_RAID_CONFIG)
        return pageNumber == 0 && raidConfig(adapter, address, page) ? 1 : 0;
    return -1;
}

// Needs no check for a raid member: without one the disk list is empty and nothing is hidden.
bool hiddenFromScsiIo(Json& adapter, uint32_t handle) {
    return isIr(adapter) && physDiskByHandle(adapter, handle) != nullptr;
}

// Builds the reply in a local frame, notes request and result in line, and copies the reply out at
// the end. The result is true only if answerIrAction reported a change of the configuration.
bool answerRaidAction(Json& adapter, const MpiRequest& request, const HbaFault& fault, Json& line) {
    MPI2_RAID_ACTION_REQUEST frame;
    std::memset(&frame, 0, sizeof(frame));
    // A frame shorter than the structure leaves the remaining fields zero, and a longer one is
    // cut.
    std::memcpy(&frame, request.frame, std::min<size_t>(sizeof(frame), request.frameSize));
    MPI2_RAID_ACTION_REPLY reply;
    std::memset(&reply, 0, sizeof(reply));
    reply.Action = frame.Action;
    reply.Function = MPI2_FUNCTION_RAID_ACTION;
    reply.MsgLength = sizeof(reply) / 4;
    reply.VolDevHandle = frame.VolDevHandle;
    reply.PhysDiskNum = frame.PhysDiskNum;
    line["action"] = frame.Action;
    line["volDevHandle"] = frame.VolDevHandle;
    line["physDiskNum"] = frame.PhysDiskNum;
    line["actionDataWord"] = hex32(frame.ActionDataWord);
    if (request.dataOut && request.dataOutSize)
        line["written"] = toHex(request.dataOut, std::min<uint32_t>(request.dataOutSize, 64));
    // Writes straight into the local reply, so action data must be in place before the reply is
    // copied to the caller.
    ByteWriter data(reply.ActionData, sizeof(reply.ActionData));
    bool changed = false;
    // An injected fault comes before everything else: the action is not carried out, and changed
    // stays false.
    if (fault.hasIocStatus) {
        reply.IOCStatus = fault.iocStatus;
        reply.IOCLogInfo = fault.logInfo;
    } else if (!isIr(adapter)) {
        reply.IOCStatus = 0x0001; // invalid function
    } else {
        int answered = answerIrAction(adapter, frame, request, data, reply);
        changed = answered > 0;
        // A result of 0 or more means the action was dealt with, with or without a change, and
        // selects case -1. A negative one falls through to the action code, which is an unsigned
        // byte and cannot be -1 itself.
        switch (answered >= 0 ? -1 : frame.Action) {
        case -1: // a change of the configuration (IrActions.cpp)
            break;
        case MPI2_RAID_ACTION_COMPATIBILITY_CHECK: {
            // The handle is taken from the first two bytes of the data sent along, or from the
            // request frame when fewer than two were sent.
            uint32_t handle =
                request.dataOut && request.dataOutSize >= 2
                    ? static_cast<uint32_t>(ByteReader(request.dataOut, request.dataOutSize).u16(0))
                    : frame.VolDevHandle;
            Json* device = deviceByHandle(adapter, handle);
            if (!device) {
                reply.IOCStatus = 0x0007;
                break;
            }
            data.u8(0, number(*device, "blockSize", 512) == 4096 ? 0x10 : 0);
            data.u32(4, boolean(*device, "protection") ? 0x3 : 0);
            break;
        }
        // Accepted without any effect; the status stays 0 from the cleared reply.
        case MPI2_RAID_ACTION_DEVICE_FW_UPDATE_MODE:
            break;
        default:
            reply.IOCStatus = 0x0007;
            break;
        }
    }
    line["iocStatus"] = hex32(reply.IOCStatus);
    if (reply.IOCLogInfo)
        line["logInfo"] = hex32(reply.IOCLogInfo);
    // The reply is cut to the caller's buffer, while the log line above has the full status even
    // when there is no buffer.
    if (request.reply)
        std::memcpy(request.reply, &reply, std::min<size_t>(sizeof(reply), request.replySize));
    return changed;
}

} // namespace hba
} // namespace sim
