// Configuration-area opcodes that change the world: configuration add (with
// the validation firmware does), clear, virtual-drive delete and property set,
// array size set, foreign configurations, the SSD-caching target ids and the automatic-configuration
// parameters. Every accepted change raises config.seqNum.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxDirectCommandRecords.h"
#include "sim/Dcmd.h"
#include "sim/LittleEndian.h"
#include "sim/Sequence.h"
#include "sim/SimStatus.h"
#include "sim/config/ConfigModel.h"
#include "sim/drive/DriveWorld.h"

namespace sim {

namespace {

enum : uint32_t {
    kFwCheckConfig = 4,        // "check the configuration and retry"
    kFwResourcesInUse = 11,    // "resources already in use"
    kFwNotEnoughCapacity = 13, // "disk doesn't have enough capacity"
    kFwMaxVirtualDrives = 26,  // "reached maximum supported virtual disks"
    kFwLevelNotPossible = 30,  // "operation not possible for current RAID level"
    kFwDeviceState = 50,       // "device state doesn't support requested command"
    kFwIncompleteForeign = 59, // "Incomplete foreign configuration"
    kFwSscdCachedData = 102,   // "LD Cached data is present on a (this) SSCD"
    kAllForeign = 255,
    kMaxVirtualDrives = 240,
};

Json& arrayMember(Json& object, const char* key) {
    if (!object.contains(key) || !object[key].is_array())
        object[key] = Json::array();
    return object[key];
}

Json* driveById(Json& controller, uint64_t deviceId) {
    for (Json& drive : arrayMember(controller, "drives")) {
        if (number(drive, "deviceId", 0xFFFFFFFF) == deviceId)
            return &drive;
    }
    return nullptr;
}

using drive::coercedBlocks;

void setDriveState(Json& drive, const char* state) {
    drive["state"] = state;
    drive::bumpSeqNum(drive);
}

std::string writePolicyName(uint8_t policy) {
    if ((policy & 0x11) == 0x11)
        return "alwaysWriteBack";
    return policy & 0x01 ? "writeBack" : "writeThrough";
}

// World RAID level of an LD configuration.
uint64_t worldLevel(uint8_t prl, uint8_t spans) {
    if (spans >= 2) {
        switch (prl) {
        case 0:
            return 0; // striped spans are reported as RAID 0 here
        case 1:
            return 10;
        case 5:
            return 50;
        case 6:
            return 60;
        }
    }
    return prl;
}

// Whether the level takes that many drives per span; the blocks a virtual
// drive of numBlocks per drive holds.
bool levelFits(uint8_t prl, uint32_t drives, uint32_t spans, uint64_t numBlocks, uint64_t* size) {
    uint64_t perSpan = 0;
    switch (prl) {
    case 0:
        if (drives < 1)
            return false;
        perSpan = numBlocks * drives;
        break;
    case 1:
        if (drives != 2 && !(spans == 1 && drives >= 2 && drives % 2 == 0))
            return false;
        perSpan = numBlocks * drives / 2;
        break;
    case 17:
        if (drives < 3 || spans != 1)
            return false;
        perSpan = numBlocks * drives / 2;
        break;
    case 5:
        if (drives < 3)
            return false;
        perSpan = numBlocks * (drives - 1);
        break;
    case 6:
        if (drives < 3)
            return false;
        perSpan = numBlocks * (drives - 2);
        break;
    default:
        return false;
    }
    *size = perSpan * spans;
    return true;
}

bool targetIdUsed(Json& controller, uint64_t targetId) {
    return config::findVd(controller, static_cast<uint32_t>(targetId)) != nullptr;
}

// An array as the configuration reports it: blocks per drive and the extents
// its virtual drives take.
struct ArrayLayout {
    uint64_t size = 0;
    std::vector<std::pair<uint64_t, uint64_t>> extents; // start, blocks
};

ArrayLayout layoutOf(Json& controller, uint64_t ref) {
    std::vector<uint8_t> record = config::encodeConfig(controller);
    ByteReader in(record.data(), record.size());
    uint16_t arrays = in.u16(4), arraySize = in.u16(6), lds = in.u16(8);
    bool extended = arraySize == sizeof(HX_ARRAY_EXT);
    ArrayLayout layout;
    for (uint16_t a = 0; a < arrays; ++a) {
        size_t at = 32 + size_t(a) * arraySize;
        if (in.u16(at + (extended ? 12 : 10)) == ref)
            layout.size = in.u64(at);
    }
    size_t ldAt = 32 + size_t(arrays) * arraySize;
    for (uint16_t l = 0; l < lds; ++l) {
        size_t at = ldAt + size_t(l) * sizeof(HX_LD_CONFIG);
        uint8_t spans = in.u8(at + 37);
        for (uint8_t s = 0; s < spans && s < 8; ++s) {
            size_t span = at + 64 + 24 * s;
            if (in.u16(span + 16) == ref)
                layout.extents.push_back({in.u64(span), in.u64(span + 8)});
        }
    }
    return layout;
}

// Whether blocks from start fit the existing array: inside its size and clear
// of every virtual drive on it.
bool fitsFreeSpace(const ArrayLayout& layout, uint64_t start, uint64_t blocks) {
    if (start > layout.size || blocks > layout.size - start)
        return false;
    for (const auto& extent : layout.extents) {
        if (start < extent.first + extent.second && extent.first < start + blocks)
            return false;
    }
    return true;
}

struct NewArray {
    uint64_t ref;
    std::vector<uint64_t> drives;
    bool exists;
    uint64_t size; // blocks per drive the record gives the array (0: none)
};

// A new SSD-cache drive starts an empty pool, and its size in GB counts
// against the controller's SSD-cache capacity (info.currentSscSize, which
// the information record holds in 16 bits: at most 65535).
void startCachePool(Json& controller, Json& cfg, uint64_t blocks) {
    cfg["sscTargetIds"] = Json::array();
    Json& info = controller["info"];
    if (!info.is_object())
        info = Json::object();
    const uint64_t perGb = 1ull << 21; // 2097152 blocks of 512 bytes
    const uint64_t gb = blocks / perGb + (blocks % perGb != 0);
    info["currentSscSize"] = std::min<uint64_t>(number(info, "currentSscSize") + gb, 0xFFFF);
}

// The counts and element sizes of a configuration record's header.
struct AddedRecord {
    uint16_t arrayCount = 0, arraySize = 0, ldCount = 0, spareCount = 0;
    bool extended = false;
    size_t ldAt() const { return 32 + size_t(arrayCount) * arraySize; }
    size_t spareAt() const { return ldAt() + size_t(ldCount) * sizeof(HX_LD_CONFIG); }
};

// The header's checks: element sizes the firmware knows, every element inside
// the bytes sent, something to add.
uint32_t readAddedHeader(const std::vector<uint8_t>& in, const ByteReader& record, AddedRecord* out) {
    if (in.size() < sizeof(HX_CONFIG_DATA))
        return kFwInvalidArguments;
    uint32_t size = record.u32(0);
    uint16_t arrayCount = record.u16(4), arraySize = record.u16(6), ldCount = record.u16(8);
    uint16_t ldSize = record.u16(10), spareCount = record.u16(12), spareSize = record.u16(14);
    uint64_t required =
        32 + uint64_t(arrayCount) * arraySize + uint64_t(ldCount) * ldSize + uint64_t(spareCount) * spareSize;
    bool extended = arraySize == sizeof(HX_ARRAY_EXT);
    if ((arrayCount && arraySize != sizeof(HX_ARRAY) && !extended) ||
        (ldCount && ldSize != sizeof(HX_LD_CONFIG)) || (spareCount && spareSize != sizeof(HX_SPARE)) ||
        required > in.size() || size < required)
        return kFwInvalidArguments;
    if (ldCount == 0 && spareCount == 0)
        return kFwInvalidArguments;
    out->arrayCount = arrayCount;
    out->arraySize = arraySize;
    out->ldCount = ldCount;
    out->spareCount = spareCount;
    out->extended = extended;
    return kFwSuccess;
}

// The record's arrays: an existing one named with its own drives, a new one
// on free, unconfigured drives large enough; no drive twice.
uint32_t readAddedArrays(Json& controller, const ByteReader& record, const AddedRecord& header,
                         std::vector<NewArray>& arrays, std::set<uint64_t>& taken) {
    const bool extended = header.extended;
    for (uint16_t a = 0; a < header.arrayCount; ++a) {
        size_t at = 32 + size_t(a) * header.arraySize;
        NewArray array;
        array.ref = record.u16(at + (extended ? 12 : 10));
        array.size = record.u64(at);
        uint16_t drives = extended ? record.u16(at + 8) : record.u8(at + 8);
        if (drives == 0 || drives > 32)
            return kFwInvalidArguments;
        Json* existing = drive::arrayByRef(controller, array.ref);
        array.exists = existing != nullptr;
        for (uint16_t d = 0; d < drives; ++d) {
            size_t entry = at + 32 + size_t(d) * (extended ? 16 : 8);
            uint64_t deviceId = record.u16(entry);
            Json* drive = driveById(controller, deviceId);
            if (!drive)
                return kFwDeviceNotFound;
            if (record.u16(entry + 2) != drive::seqNum(*drive))
                return kFwSequenceMismatch;
            if (!taken.insert(deviceId).second)
                return kFwResourcesInUse;
            if (existing) {
                const Json& held = (*existing)["drives"];
                if (d >= held.size() || toNumber(held[d], 0xFFFF) != deviceId)
                    return kFwCheckConfig;
            } else if (drive::arrayOfDrive(controller, static_cast<uint32_t>(deviceId))) {
                return kFwResourcesInUse; // an array holds it, whatever its state says
            } else if (text(*drive, "state") != "unconfiguredGood" || boolean(*drive, "foreign")) {
                return kFwDeviceState;
            } else if (array.size > coercedBlocks(*drive)) {
                return kFwNotEnoughCapacity;
            }
            array.drives.push_back(deviceId);
        }
        if (!existing) {
            for (const NewArray& other : arrays) {
                if (other.ref == array.ref)
                    return kFwCheckConfig;
            }
        }
        arrays.push_back(array);
    }
    return kFwSuccess;
}

const NewArray* findNewArray(const std::vector<NewArray>& arrays, uint64_t ref) {
    for (const NewArray& array : arrays) {
        if (array.ref == ref)
            return &array;
    }
    return nullptr;
}

// The spans of the LD configuration at `at`: each on an array of the record,
// the level possible on its drives, inside free space. Answers the arrays
// named, the data blocks and whether a span lies on an existing array.
uint32_t checkAddedSpans(Json& controller, const ByteReader& record, size_t at,
                         const std::vector<NewArray>& arrays, Json& refs, uint64_t* total,
                         bool* placedOnExisting) {
    uint8_t prl = record.u8(at + 32), drivesPerSpan = record.u8(at + 36), spans = record.u8(at + 37);
    for (uint8_t s = 0; s < spans; ++s) {
        size_t span = at + 64 + 24 * s;
        uint64_t start = record.u64(span), blocks = record.u64(span + 8), ref = record.u16(span + 16);
        const NewArray* array = findNewArray(arrays, ref);
        if (!array)
            return kFwInvalidArguments; // "array index not valid" would need the array in the record
        if (drivesPerSpan != 0 && array->drives.size() != drivesPerSpan)
            return kFwLevelNotPossible;
        uint64_t size = 0;
        if (blocks == 0 || !levelFits(prl, static_cast<uint32_t>(array->drives.size()), spans, blocks, &size))
            return blocks == 0 ? uint32_t(kFwInvalidArguments) : uint32_t(kFwLevelNotPossible);
        // On an existing array the span must lie in a free segment; on a
        // new one within the array and its drives.
        if (array->exists && !fitsFreeSpace(layoutOf(controller, ref), start, blocks))
            return kFwNotEnoughCapacity;
        if (!array->exists && array->size != 0 && start + blocks > array->size)
            return kFwNotEnoughCapacity;
        for (uint64_t deviceId : array->drives) {
            Json* drive = driveById(controller, deviceId);
            if (!drive || start + blocks > coercedBlocks(*drive))
                return kFwNotEnoughCapacity;
        }
        *placedOnExisting = *placedOnExisting || array->exists;
        *total += size / spans;
        refs.push_back(ref);
    }
    return kFwSuccess;
}

// The world's entry of the virtual drive the LD configuration at `at` adds.
Json addedVdEntry(Json& controller, const std::vector<uint8_t>& in, const ByteReader& record, size_t at,
                  const Json& refs, uint64_t total, bool placedOnExisting) {
    uint8_t prl = record.u8(at + 32), spans = record.u8(at + 37);
    Json vd = Json::object();
    vd["targetId"] = record.u8(at);
    std::string name(reinterpret_cast<const char*>(in.data() + at + 4),
                     strnlen(reinterpret_cast<const char*>(in.data() + at + 4), 15));
    setRawText(vd, "name", name);
    vd["raidLevel"] = worldLevel(prl, spans);
    vd["arrays"] = refs;
    vd["sizeBlocks"] = total;
    vd["stripe"] = record.u8(at + 35);
    vd["state"] = "optimal";
    uint8_t policy = record.u8(at + 20);
    vd["writePolicy"] = writePolicyName(policy);
    vd["readPolicy"] = policy & 0x04 ? "readAhead" : "noReadAhead";
    vd["ioPolicy"] = (policy & 0x60) == 0x60 ? "cached" : "direct";
    if (record.u8(at + 22))
        vd["diskCachePolicy"] = record.u8(at + 22);
    if (record.u8(at + 24))
        vd["noBgi"] = true;
    // In free space of an existing array the place is always kept: the
    // default would put the drive after the others.
    if (record.u64(at + 64) != 0 || placedOnExisting)
        vd["startBlock"] = record.u64(at + 64);
    if (record.u8(at + offsetof(HX_LD_CONFIG, encryptionType)))
        vd["encryption"] = record.u8(at + offsetof(HX_LD_CONFIG, encryptionType));
    if (record.u8(at + 52) & 0x04)
        vd["epd"] = true;
    if (uint8_t sscd = record.u8(at + offsetof(HX_LD_CONFIG, sscdFlag)))
        vd["sscd"] = sscd;
    // Created now, by the controller's clock (none: not stamped).
    auto info = controller.find("info");
    uint64_t now = info == controller.end() ? 0 : number(*info, "currentFwTime");
    if (now != 0)
        vd["createTime"] = now;
    return vd;
}

// The record's virtual drives: free target ids, within the controller's
// limit, on arrays of the record; every new array used by one of them.
uint32_t readAddedVds(Json& controller, const std::vector<uint8_t>& in, const ByteReader& record,
                      const AddedRecord& header, const std::vector<NewArray>& arrays, Json& vds) {
    std::set<uint64_t> targets;
    if (arrayMember(drive::config(controller), "virtualDrives").size() + header.ldCount > kMaxVirtualDrives)
        return kFwMaxVirtualDrives;
    for (uint16_t l = 0; l < header.ldCount; ++l) {
        size_t at = header.ldAt() + size_t(l) * sizeof(HX_LD_CONFIG);
        uint8_t targetId = record.u8(at), spans = record.u8(at + 37);
        if (targetIdUsed(controller, targetId) || !targets.insert(targetId).second)
            return kFwResourcesInUse;
        if (spans == 0 || spans > 8)
            return kFwInvalidArguments;
        Json refs = Json::array();
        uint64_t total = 0;
        bool placedOnExisting = false;
        uint32_t status = checkAddedSpans(controller, record, at, arrays, refs, &total, &placedOnExisting);
        if (status != kFwSuccess)
            return status;
        vds.push_back(addedVdEntry(controller, in, record, at, refs, total, placedOnExisting));
    }
    // Arrays that no virtual drive of the record uses are not created.
    for (const NewArray& array : arrays) {
        bool used = array.exists;
        for (const Json& vd : vds) {
            for (const Json& ref : vd["arrays"])
                used = used || toNumber(ref) == array.ref;
        }
        if (!used)
            return kFwCheckConfig;
    }
    return kFwSuccess;
}

// The record's spares: unconfigured drives no array of the record takes.
uint32_t readAddedSpares(Json& controller, const ByteReader& record, const AddedRecord& header,
                         std::set<uint64_t>& taken, std::vector<uint64_t>& spares) {
    for (uint16_t k = 0; k < header.spareCount; ++k) {
        size_t at = header.spareAt() + size_t(k) * sizeof(HX_SPARE);
        uint64_t deviceId = record.u16(at);
        Json* drive = driveById(controller, deviceId);
        if (!drive)
            return kFwDeviceNotFound;
        if (text(*drive, "state") != "unconfiguredGood" || !taken.insert(deviceId).second)
            return kFwDeviceState;
        spares.push_back(deviceId);
    }
    return kFwSuccess;
}

// All checks hold: the new arrays, the virtual drives and the spares enter
// the world.
void applyAddedConfig(Json& controller, Json& cfg, const std::vector<NewArray>& arrays, const Json& vds,
                      const std::vector<uint64_t>& spares) {
    Json& worldArrays = arrayMember(cfg, "arrays");
    for (const NewArray& array : arrays) {
        if (array.exists)
            continue;
        Json entry = Json::object();
        entry["ref"] = array.ref;
        entry["drives"] = array.drives;
        // The array spans what the record gives it, so a virtual drive smaller
        // than its drives leaves free space behind it.
        if (array.size)
            entry["sizeBlocks"] = array.size;
        worldArrays.push_back(entry);
        for (uint64_t deviceId : array.drives)
            setDriveState(*driveById(controller, deviceId), "online");
    }
    for (const Json& vd : vds) {
        arrayMember(cfg, "virtualDrives").push_back(vd);
        if (number(vd, "sscd") != 0)
            startCachePool(controller, cfg, number(vd, "sizeBlocks"));
    }
    for (uint64_t deviceId : spares) {
        Json entry = Json::object();
        entry["deviceId"] = deviceId;
        entry["kind"] = "global";
        arrayMember(cfg, "spares").push_back(entry);
        setDriveState(*driveById(controller, deviceId), "hotSpare");
    }
}

// 0x04020000 HX_DCMD_CFG_ADD: the arrays, virtual drives and spares of the
// record are added when the firmware's checks hold; nothing changes otherwise.
uint32_t addConfig(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    ByteReader record(in.data(), in.size());
    AddedRecord header;
    uint32_t status = readAddedHeader(in, record, &header);
    if (status != kFwSuccess)
        return status;
    Json& controller = context.controller;
    Json& cfg = drive::config(controller);
    std::vector<NewArray> arrays;
    std::set<uint64_t> taken;
    status = readAddedArrays(controller, record, header, arrays, taken);
    if (status != kFwSuccess)
        return status;
    Json vds = Json::array();
    status = readAddedVds(controller, in, record, header, arrays, vds);
    if (status != kFwSuccess)
        return status;
    std::vector<uint64_t> spares;
    status = readAddedSpares(controller, record, header, taken, spares);
    if (status != kFwSuccess)
        return status;
    applyAddedConfig(controller, cfg, arrays, vds, spares);
    advanceSequenceNumber(cfg, context.world);
    return kFwSuccess;
}

// Drives of arrays no virtual drive uses any more become unconfigured.
void dropUnusedArrays(Json& controller) {
    Json& cfg = drive::config(controller);
    Json& arrays = arrayMember(cfg, "arrays");
    Json kept = Json::array();
    for (Json& array : arrays) {
        bool used = false;
        for (const Json& vd : arrayMember(cfg, "virtualDrives")) {
            auto refs = vd.find("arrays");
            if (refs == vd.end() || !refs->is_array())
                continue;
            for (const Json& ref : *refs)
                used = used || toNumber(ref) == number(array, "ref");
        }
        if (used) {
            kept.push_back(array);
            continue;
        }
        for (const Json& id : arrayMember(array, "drives")) {
            Json* drive = id.is_null() ? nullptr : driveById(controller, toNumber(id));
            if (drive)
                setDriveState(*drive, "unconfiguredGood");
        }
        for (Json& spare : arrayMember(cfg, "spares")) {
            Json& refs = arrayMember(spare, "arrays");
            Json left = Json::array();
            for (const Json& ref : refs) {
                if (toNumber(ref) != number(array, "ref"))
                    left.push_back(ref);
            }
            refs = left;
        }
    }
    arrays = kept;
}

// 0x04030000 HX_DCMD_CFG_CLEAR: mailbox byte 0 = 1 forces the clear over
// cached data held for virtual drives on an SSD cache.
uint32_t clearConfig(DcmdContext& context) {
    Json& controller = context.controller;
    Json& cfg = drive::config(controller);
    bool force = context.request.mboxByte(0) == 1;
    if (!force) {
        for (const Json& vd : arrayMember(cfg, "virtualDrives")) {
            if (number(vd, "sscd") == 1 || number(vd, "sscd") == 2)
                return kFwSscdCachedData;
        }
    }
    arrayMember(cfg, "virtualDrives") = Json::array();
    for (const Json& spare : arrayMember(cfg, "spares")) {
        Json* drive = driveById(controller, number(spare, "deviceId"));
        if (drive)
            setDriveState(*drive, "unconfiguredGood");
    }
    arrayMember(cfg, "spares") = Json::array();
    dropUnusedArrays(controller);
    arrayMember(cfg, "sscTargetIds") = Json::array();
    advanceSequenceNumber(cfg, context.world);
    return kFwSuccess;
}

using config::vdOfReference;

// 0x03090000 HX_DCMD_LD_DELETE
uint32_t deleteVd(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    Json& cfg = drive::config(context.controller);
    Json& vds = arrayMember(cfg, "virtualDrives");
    uint64_t targetId = number(*vd, "targetId");
    Json kept = Json::array();
    for (Json& each : vds) {
        if (number(each, "targetId", 0xFFFF) != targetId)
            kept.push_back(each);
    }
    vds = kept;
    Json& ids = arrayMember(cfg, "sscTargetIds");
    Json left = Json::array();
    for (const Json& id : ids) {
        if (toNumber(id) != targetId)
            left.push_back(id);
    }
    ids = left;
    dropUnusedArrays(context.controller);
    advanceSequenceNumber(cfg, context.world);
    return kFwSuccess;
}

// 0x03040000 HX_DCMD_LD_SET_PROPERTIES: the 32-byte properties of one virtual drive
uint32_t setVdProperties(DcmdContext& context) {
    Json* vd = nullptr;
    uint32_t status = vdOfReference(context, &vd);
    if (status != kFwSuccess)
        return status;
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < 32)
        return kFwInvalidArguments;
    std::string name(reinterpret_cast<const char*>(in.data() + 4),
                     strnlen(reinterpret_cast<const char*>(in.data() + 4), 15));
    setRawText(*vd, "name", name);
    uint8_t policy = in[20];
    (*vd)["writePolicy"] = writePolicyName(policy);
    (*vd)["readPolicy"] = policy & 0x04 ? "readAhead" : "noReadAhead";
    (*vd)["ioPolicy"] = (policy & 0x60) == 0x60 ? "cached" : "direct";
    (*vd)["accessPolicy"] = in[21];
    (*vd)["diskCachePolicy"] = in[22];
    (*vd)["noBgi"] = in[24] != 0;
    (*vd)["currentCachePolicy"] = in[23];
    uint8_t flags = in[25];
    if (!(flags & 0x04))
        (*vd)["hostAccess"] = "shared";
    else if (text(*vd, "hostAccess", "shared") == "shared")
        (*vd)["hostAccess"] = "exclusive";
    (*vd)["emulation"] = (flags & 0x08) != 0;
    (*vd)["unmap"] = (flags & 0x10) != 0;
    (*vd)["forceEmulation"] = (flags & 0x20) != 0;
    (*vd)["powerPolicy"] = in[26];
    (*vd)["cacheBypass"] = {{"size", (in[28] >> 2) & 7}, {"mode", (in[28] >> 5) & 7}};
    advanceSequenceNumber(*vd, context.world);
    advanceSequenceNumber(drive::config(context.controller), context.world);
    return kFwSuccess;
}

// 0x04060000 HX_DCMD_CFG_ARRAY_SIZE_SET: a 288-byte array record with the new size
uint32_t setArraySize(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    if (in.size() < 32)
        return kFwInvalidArguments;
    ByteReader record(in.data(), in.size());
    Json* array = drive::arrayByRef(context.controller, record.u16(10));
    if (!array)
        return kFwDeviceNotFound;
    uint64_t size = record.u64(0);
    for (const Json& id : arrayMember(*array, "drives")) {
        Json* drive = id.is_null() ? nullptr : driveById(context.controller, toNumber(id));
        if (drive && size > coercedBlocks(*drive))
            return kFwNotEnoughCapacity;
    }
    (*array)["sizeBlocks"] = size;
    advanceSequenceNumber(drive::config(context.controller), context.world);
    return kFwSuccess;
}

// Foreign configurations: config.foreign is a list of configurations of the
// same form as the controller's own, over drives marked "foreign".

Json foreignList(Json& controller) {
    Json& cfg = drive::config(controller);
    return cfg.contains("foreign") && cfg["foreign"].is_array() ? cfg["foreign"] : Json::array();
}

// 0x04060100 HX_DCMD_CFG_FOREIGN_SCAN: 196 bytes, the count first
uint32_t scanForeign(DcmdContext& context) {
    context.reply.assign(196, 0);
    ByteWriter out(context.reply);
    out.u32(0, foreignList(context.controller).size());
    return kFwSuccess;
}

// The foreign configurations of an index (255: all), each as the world holds
// it; false for an index the controller does not hold.
bool selectForeign(Json& controller, uint8_t index, std::vector<Json>* selected) {
    Json list = foreignList(controller);
    if (index != kAllForeign && index >= list.size())
        return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (index == kAllForeign || i == index)
            selected->push_back(list[i]);
    }
    return true;
}

Json emptyConfig() {
    return {{"arrays", Json::array()}, {"virtualDrives", Json::array()}, {"spares", Json::array()}};
}

void joinInto(Json& joined, Json& foreign) {
    for (const char* key : {"arrays", "virtualDrives", "spares"}) {
        for (const Json& element : arrayMember(foreign, key))
            joined[key].push_back(element);
    }
}

// The foreign configurations of an index (255: all) joined into one.
bool joinForeign(Json& controller, uint8_t index, Json* joined) {
    std::vector<Json> selected;
    if (!selectForeign(controller, index, &selected))
        return false;
    *joined = emptyConfig();
    for (Json& foreign : selected)
        joinInto(*joined, foreign);
    return true;
}

// The foreign configurations of an index as the import adds them, joined.
// Each names its arrays and virtual drives on its own, so each is mapped on
// its own: its arrays take the references after the controller's own (from
// 0 again past 0xFFFF), its virtual drives their target ids or the next free
// ones (from 0 again past 255), and the spans and dedicated spares the new
// references of their arrays. kFwMaxVirtualDrives when no target id is left.
uint32_t previewOf(Json& controller, uint8_t index, Json* preview) {
    std::vector<Json> selected;
    if (!selectForeign(controller, index, &selected))
        return kFwInvalidArguments;
    Json& cfg = drive::config(controller);
    std::set<uint64_t> refsHeld, targetsHeld;
    uint64_t nextRef = 0;
    for (const Json& array : arrayMember(cfg, "arrays")) {
        refsHeld.insert(number(array, "ref"));
        nextRef = std::max(nextRef, number(array, "ref") + 1);
    }
    for (const Json& vd : arrayMember(cfg, "virtualDrives"))
        targetsHeld.insert(number(vd, "targetId"));
    *preview = emptyConfig();
    for (Json& foreign : selected) {
        std::map<uint64_t, uint64_t> refs;
        for (Json& array : arrayMember(foreign, "arrays")) {
            uint64_t ref = 0;
            if (!config::freeNumber(refsHeld, nextRef, 0xFFFF, &ref))
                return kFwResourcesInUse;
            refsHeld.insert(ref);
            nextRef = ref + 1;
            refs[number(array, "ref")] = ref;
            array["ref"] = ref;
        }
        auto remap = [&refs](Json& holder) {
            for (Json& ref : arrayMember(holder, "arrays")) {
                auto mapped = refs.find(toNumber(ref));
                if (mapped != refs.end())
                    ref = mapped->second;
            }
        };
        for (Json& vd : arrayMember(foreign, "virtualDrives")) {
            uint64_t id = 0;
            if (!config::freeNumber(targetsHeld, number(vd, "targetId"), 0xFF, &id))
                return kFwMaxVirtualDrives;
            targetsHeld.insert(id);
            vd["targetId"] = id;
            remap(vd);
        }
        for (Json& spare : arrayMember(foreign, "spares")) {
            if (spare.contains("arrays"))
                remap(spare);
        }
        joinInto(*preview, foreign);
    }
    return kFwSuccess;
}

std::vector<uint8_t> encodeForeign(Json& controller, const Json& foreign) {
    Json view = controller;
    view["config"] = foreign;
    return config::encodeConfig(view);
}

// 0x04060200 HX_DCMD_CFG_FOREIGN_READ and 0x04060300 HX_DCMD_CFG_FOREIGN_PREVIEW:
// mailbox byte 0 = index
uint32_t readForeign(DcmdContext& context) {
    Json joined;
    if (!joinForeign(context.controller, context.request.mboxByte(0), &joined))
        return kFwInvalidArguments;
    context.reply = encodeForeign(context.controller, joined);
    return kFwSuccess;
}

// Calls visit(drive, its state after an import) for each present drive of a
// foreign configuration: the array drives go online, the spares become spares.
template <class Visit> void forEachForeignDrive(Json& controller, Json& foreign, Visit visit) {
    for (Json& array : arrayMember(foreign, "arrays")) {
        for (const Json& id : arrayMember(array, "drives")) {
            if (Json* drive = id.is_null() ? nullptr : driveById(controller, toNumber(id)))
                visit(*drive, "online");
        }
    }
    for (const Json& spare : arrayMember(foreign, "spares")) {
        if (Json* drive = driveById(controller, number(spare, "deviceId")))
            visit(*drive, "hotSpare");
    }
}

// The record answers with the states the drives will have after the import.
uint32_t previewForeign(DcmdContext& context) {
    Json preview;
    uint32_t status = previewOf(context.controller, context.request.mboxByte(0), &preview);
    if (status != kFwSuccess)
        return status;
    Json after = context.controller;
    forEachForeignDrive(after, preview, [](Json& drive, const char* state) { drive["state"] = state; });
    context.reply = encodeForeign(after, preview);
    return kFwSuccess;
}

// The device ids of the present drives a configuration names, in its array
// rows and as its spares, each as often as it is named.
std::vector<uint64_t> namedDrives(Json& controller, Json& configuration) {
    std::vector<uint64_t> ids;
    forEachForeignDrive(controller, configuration,
                        [&ids](Json& drive, const char*) { ids.push_back(number(drive, "deviceId")); });
    return ids;
}

// The configurations a clear or an import of an index leaves in place.
Json keptForeign(Json& controller, uint8_t index) {
    Json list = foreignList(controller);
    Json kept = Json::array();
    for (size_t i = 0; i < list.size(); ++i) {
        if (index != kAllForeign && i != index)
            kept.push_back(list[i]);
    }
    return kept;
}

// A drive keeps its foreign mark while a configuration left in place names it.
void removeForeign(Json& controller, uint8_t index, bool imported) {
    Json removed;
    if (!joinForeign(controller, index, &removed))
        return;
    Json kept = keptForeign(controller, index);
    std::set<uint64_t> stillForeign;
    for (Json& configuration : kept) {
        for (uint64_t id : namedDrives(controller, configuration))
            stillForeign.insert(id);
    }
    forEachForeignDrive(controller, removed, [&](Json& drive, const char* state) {
        if (imported || !stillForeign.count(number(drive, "deviceId")))
            drive.erase("foreign");
        if (imported)
            setDriveState(drive, state);
    });
    drive::config(controller)["foreign"] = kept;
}

// The drives an import would configure are free: none is named twice by the
// configurations imported, in an array row or as a spare, none is already
// the local configuration's (an array row, a spare), and none is named by a
// foreign configuration the import leaves (which is over foreign drives).
// kFwResourcesInUse otherwise.
uint32_t importedDrivesFree(Json& controller, uint8_t index, Json& joined) {
    Json& cfg = drive::config(controller);
    std::set<uint64_t> local;
    for (uint64_t id : namedDrives(controller, cfg))
        local.insert(id);
    std::set<uint64_t> imported;
    for (uint64_t id : namedDrives(controller, joined)) {
        if (local.count(id) || !imported.insert(id).second)
            return kFwResourcesInUse;
    }
    for (Json& configuration : keptForeign(controller, index)) {
        for (uint64_t id : namedDrives(controller, configuration)) {
            if (imported.count(id))
                return kFwResourcesInUse;
        }
    }
    return kFwSuccess;
}

// 0x04060400 HX_DCMD_CFG_FOREIGN_IMPORT: mailbox byte 0 = index (255 all)
uint32_t importForeign(DcmdContext& context) {
    Json& controller = context.controller;
    uint8_t index = context.request.mboxByte(0);
    Json joined;
    if (!joinForeign(controller, index, &joined))
        return kFwInvalidArguments;
    for (const Json& array : arrayMember(joined, "arrays")) {
        for (const Json& id : arrayMember(const_cast<Json&>(array), "drives")) {
            if (id.is_null() || !driveById(controller, toNumber(id)))
                return kFwIncompleteForeign;
        }
    }
    uint32_t status = importedDrivesFree(controller, index, joined);
    if (status != kFwSuccess)
        return status;
    Json preview;
    status = previewOf(controller, index, &preview);
    if (status != kFwSuccess)
        return status;
    Json& cfg = drive::config(controller);
    for (const char* key : {"arrays", "virtualDrives", "spares"}) {
        for (const Json& element : arrayMember(preview, key))
            arrayMember(cfg, key).push_back(element);
    }
    removeForeign(controller, index, true);
    advanceSequenceNumber(cfg, context.world);
    return kFwSuccess;
}

// 0x04060500 HX_DCMD_CFG_FOREIGN_CLEAR
uint32_t clearForeign(DcmdContext& context) {
    uint8_t index = context.request.mboxByte(0);
    if (index != kAllForeign && index >= foreignList(context.controller).size())
        return kFwInvalidArguments;
    removeForeign(context.controller, index, false);
    context.world.markChanged();
    return kFwSuccess;
}

bool isSsdCache(const Json* vd) {
    return vd && (number(*vd, "sscd") == 1 || number(*vd, "sscd") == 2);
}

// 0x03100200 HX_DCMD_LD_SSC_TARGET_IDS_GET: mailbox byte 0 = 255 (all) or the
// target id of an SSD-cache drive: the cache pool's list; any other target id:
// a list saying whether that id is in it
uint32_t getSscTargetIds(DcmdContext& context) {
    uint8_t selector = context.request.mboxByte(0);
    std::vector<uint8_t> all = config::encodeTargetIdList(context.controller, "sscTargetIds");
    if (selector == kAllForeign || isSsdCache(config::findVd(context.controller, selector))) {
        context.reply = all;
        return kFwSuccess;
    }
    ByteReader in(all.data(), all.size());
    bool present = false;
    for (uint32_t i = 0; i < in.u32(4); ++i)
        present = present || in.u8(11 + i) == selector;
    context.reply.assign(16, 0);
    ByteWriter out(context.reply);
    out.u32(0, present ? 12 : 11);
    out.u32(4, present ? 1 : 0);
    if (present)
        out.u8(11, selector);
    return kFwSuccess;
}

// 0x03100100 HX_DCMD_LD_SSC_TARGET_IDS_SET: the list replaces the world's (255),
// or sets whether one target id is in it
uint32_t setSscTargetIds(DcmdContext& context) {
    const std::vector<uint8_t>& in = context.request.in;
    ByteReader list(in.data(), in.size());
    uint32_t count = list.u32(4);
    if (in.size() < 11 || count > in.size() - 11)
        return kFwInvalidArguments;
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t id = list.u8(11 + i);
        Json* vd = config::findVd(context.controller, id);
        if (!vd)
            return kFwDeviceNotFound;
        if (isSsdCache(vd))
            return kFwInvalidArguments; // a cache drive does not cache itself
        ids.push_back(id);
    }
    Json& cfg = drive::config(context.controller);
    uint8_t selector = context.request.mboxByte(0);
    Json& world = arrayMember(cfg, "sscTargetIds");
    if (selector == kAllForeign) {
        world = ids;
    } else {
        bool wanted = std::find(ids.begin(), ids.end(), selector) != ids.end();
        Json kept = Json::array();
        for (const Json& id : world) {
            if (toNumber(id) != selector)
                kept.push_back(id);
        }
        if (wanted)
            kept.push_back(selector);
        world = kept;
    }
    context.world.markChanged();
    return kFwSuccess;
}

// 0x04070100 HX_DCMD_CFG_AUTO_PARAMS: mailbox word 0 = 0 the current settings,
// 3 the supported ones, 1 or 2 sets the current settings (one record each)
uint32_t autoParams(DcmdContext& context) {
    const size_t kRecord = sizeof(HX_AUTO_CFG_PARAMS);
    Json& cfg = drive::config(context.controller);
    if (!cfg.contains("autoParams") || !cfg["autoParams"].is_object())
        cfg["autoParams"] = Json::object();
    Json& params = cfg["autoParams"];
    uint32_t which = context.request.mbox[0];
    if (which == 1 || which == 2) {
        const std::vector<uint8_t>& in = context.request.in;
        if (in.size() < kRecord)
            return kFwInvalidArguments;
        params["current"] = toHex(in.data(), kRecord);
        context.world.markChanged();
        return kFwSuccess;
    }
    if (which != 0 && which != 3)
        return kFwInvalidArguments;
    std::vector<uint8_t> bytes = hexBytes(text(params, which == 3 ? "supported" : "current"));
    bytes.resize(kRecord, 0);
    context.reply = bytes;
    return kFwSuccess;
}

} // namespace

void registerConfigChanges(DcmdTable& table) {
    table.add(0x03040000, "HX_DCMD_LD_SET_PROPERTIES", &setVdProperties);
    table.add(0x03090000, "HX_DCMD_LD_DELETE", &deleteVd);
    table.add(0x03100100, "HX_DCMD_LD_SSC_TARGET_IDS_SET", &setSscTargetIds);
    table.add(0x03100200, "HX_DCMD_LD_SSC_TARGET_IDS_GET", &getSscTargetIds);
    table.add(0x04020000, "HX_DCMD_CFG_ADD", &addConfig);
    table.add(0x04030000, "HX_DCMD_CFG_CLEAR", &clearConfig);
    table.add(0x04060000, "HX_DCMD_CFG_ARRAY_SIZE_SET", &setArraySize);
    table.add(0x04060100, "HX_DCMD_CFG_FOREIGN_SCAN", &scanForeign);
    table.add(0x04060200, "HX_DCMD_CFG_FOREIGN_READ", &readForeign);
    table.add(0x04060300, "HX_DCMD_CFG_FOREIGN_PREVIEW", &previewForeign);
    table.add(0x04060400, "HX_DCMD_CFG_FOREIGN_IMPORT", &importForeign);
    table.add(0x04060500, "HX_DCMD_CFG_FOREIGN_CLEAR", &clearForeign);
    table.add(0x04070100, "HX_DCMD_CFG_AUTO_PARAMS", &autoParams);
    table.journalData(0x04070100);
}

} // namespace sim
