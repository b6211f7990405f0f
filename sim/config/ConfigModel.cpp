/*
 * Turns the JSON world of a controller into the byte records its configuration opcodes answer
 * with, and finds or edits virtual drives in that world. The LD configuration is the centre: the
 * configuration record, the LD information and the growth calculation run the same builder over
 * the virtual drives in list order. They share a map from array ref to the blocks used so far, so
 * each virtual drive's start depends on those before it. That map must hold the array pointers
 * before the first virtual drive is built, and array sizes are read from it only afterwards.
 * Missing members mostly read as empty lists or defaults, so a sparse world still encodes.
 */
#include "sim/config/ConfigModel.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "firmware/records/HxConfigData.h"
#include "firmware/records/HxLdInfo.h"
#include "firmware/records/HxLdProgress.h"
#include "firmware/records/HxLists.h"
#include "sim/DriveIndex.h"
#include "sim/LittleEndian.h"
#include "sim/ctrl/CtrlInfoRecord.h"

namespace sim {
namespace config {

namespace {

// Gives a shared empty object for a missing key, so lookups can be chained without null checks. A
// member that is present comes back whatever its type.
const Json& member(const Json& object, const char* key) {
    static const Json empty = Json::object();
    auto it = object.find(key);
    return it == object.end() ? empty : *it;
}

// Stricter than member(): a value that is not an array also reads as the empty list, so callers
// can loop over the result and index it by its size.
const Json& list(const Json& object, const char* key) {
    static const Json empty = Json::array();
    auto it = object.find(key);
    return it == object.end() || !it->is_array() ? empty : *it;
}

// Copies the whole value or nothing: a record that would run past the end is dropped, not cut. The
// bytes go out as they lie in memory, so T must have the layout the firmware record has.
template <class T> void put(std::vector<uint8_t>& bytes, size_t offset, const T& value) {
    if (offset + sizeof(T) <= bytes.size())
        memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Linear search in which the first match wins. A drive without a deviceId reads as 0xFFFFFFFF, so
// no 16-bit id, not even the missing mark 0xFFFF, can match it.
const Json* driveById(const Json& controller, uint64_t deviceId) {
    for (const Json& drive : list(controller, "drives")) {
        if (number(drive, "deviceId", 0xFFFFFFFF) == deviceId)
            return &drive;
    }
    return nullptr;
}

// Enclosure device id and index of a drive's enclosure (0xFFFF, 0xFF when directly attached).
void enclosureOf(const Json& controller, const Json& drive, uint16_t* deviceId, uint8_t* index) {
    *deviceId = 0xFFFF;
    *index = 0xFF;
    // A drive refers to its enclosure by the world's "id", which is not the device id the records
    // carry, so it is translated here. The index is the enclosure's position in the list. An id
    // that no enclosure has leaves the directly attached values in place.
    auto it = drive.find("enclosure");
    if (it == drive.end() || it->is_null())
        return;
    uint64_t id = toNumber(*it, 0xFFFF);
    uint8_t i = 0;
    for (const Json& encl : list(controller, "enclosures")) {
        if (number(encl, "id", 0xFFFF) == id) {
            *deviceId = static_cast<uint16_t>(number(encl, "deviceId", 0xFFFF));
            *index = i;
            return;
        }
        ++i;
    }
}

// The three RAID level fields of an LD record. The first one also selects the capacity arithmetic
// in perDriveBlocks() and growthRoom().
struct Level {
    uint8_t prl;
    uint8_t rlq;
    uint8_t srl;
};

// Levels 10, 50 and 60 give the same codes as 1, 5 and 6; what tells them apart in the record is
// the number of spans. A level not listed here is encoded like level 0, with no redundancy in the
// block arithmetic.
Level levelOf(uint64_t raidLevel) {
    switch (raidLevel) {
    case 1:
    case 10:
        return {1, 0, 0};
    case 5:
    case 50:
        return {5, 3, 0};
    case 6:
    case 60:
        return {6, 3, 0};
    case 17:
        return {17, 0, 0};
    default:
        return {0, 0, 0};
    }
}

// Blocks each drive of a span gives to a virtual drive of that size.
uint64_t perDriveBlocks(const Level& level, uint64_t size, uint64_t drives, uint64_t spans) {
    // A span whose ref names no array arrives with zero drives; it gets zero blocks instead of a
    // division by zero.
    if (drives == 0 || spans == 0)
        return 0;
    uint64_t perSpan = size / spans;
    switch (level.prl) {
    // With 1003 blocks on 4 drives: 1003 / 4 * 2 = 500, and the remainder 3 * 2 / 4 adds 1, giving
    // 501, the same as 2006 / 4.
    case 1:
    case 17:
        // Half the drives hold the data: twice the span's share, without
        // doubling a count near 2^64 first.
        return perSpan / drives * 2 + perSpan % drives * 2 / drives;
    // One drive's worth of each span is parity: 1000 blocks on 5 drives take 250 on each. A single
    // drive leaves nothing for data, so the result is 0.
    case 5:
        return drives > 1 ? perSpan / (drives - 1) : 0;
    // Two drives' worth is parity here, so three drives are the fewest that give a result other
    // than 0.
    case 6:
        return drives > 2 ? perSpan / (drives - 2) : 0;
    default:
        return perSpan / drives;
    }
}

// Write-through, no read-ahead and direct I/O are the absence of bits, so missing or unknown texts
// give 0. "alwaysWriteBack" includes the write-back bit; together with "readAhead" and "cached" it
// gives 0x11 | 0x04 | 0x60 = 0x75.
uint8_t cachePolicy(const Json& vd) {
    uint8_t policy = 0;
    std::string write = text(vd, "writePolicy", "writeThrough");
    if (write == "writeBack")
        policy |= 0x01;
    else if (write == "alwaysWriteBack")
        policy |= 0x11;
    if (text(vd, "readPolicy", "noReadAhead") == "readAhead")
        policy |= 0x04;
    if (text(vd, "ioPolicy", "direct") == "cached")
        policy |= 0x60;
    return policy;
}

// Running state of one array while the virtual drives are walked. The pointer stays null when a
// span names a ref that no array has, because looking the ref up in the map creates the entry.
struct ArrayUse {
    const Json* array = nullptr;
    uint64_t used = 0; // blocks per drive taken by the virtual drives so far
};

// The LD configuration of one world virtual drive; the spans start where the
// virtual drives before it on the same array end, unless the world says.
HX_LD_CONFIG ldConfig(const Json& controller, const Json& vd, std::map<uint64_t, ArrayUse>& arrays) {
    // Not a pure function of the virtual drive: each call moves the ends kept in the map. Call it
    // once per virtual drive, in list order, with one map for the whole walk; skipping one shifts
    // the start of those after it.
    HX_LD_CONFIG ld = {};
    ld.targetId = static_cast<uint8_t>(number(vd, "targetId"));
    ld.seqNum = static_cast<uint16_t>(number(vd, "seqNum"));
    std::string name = rawText(vd, "name");
    // The record starts out zeroed and at most size - 1 characters are copied, so a name that is
    // too long is cut and still ends in a zero byte.
    strncpy(ld.name, name.c_str(), sizeof(ld.name) - 1);
    ld.defaultCachePolicy = cachePolicy(vd);
    // Falls back to the default policy computed just above, so a world needs to state the current
    // one only where the two differ.
    ld.currentCachePolicy = static_cast<uint8_t>(number(vd, "currentCachePolicy", ld.defaultCachePolicy));
    ld.powerSavings = static_cast<uint8_t>(number(vd, "powerPolicy"));
    ld.accessPolicy = static_cast<uint8_t>(number(vd, "accessPolicy"));
    ld.diskCachePolicy = static_cast<uint8_t>(number(vd, "diskCachePolicy"));
    ld.noBGI = boolean(vd, "noBgi") ? 1 : 0;
    Level level = levelOf(number(vd, "raidLevel"));
    ld.primaryRaidLevel = level.prl;
    ld.raidLevelQualifier = level.rlq;
    ld.secondaryRaidLevel = level.srl;
    ld.stripeSize = static_cast<uint8_t>(number(vd, "stripe", 7));
    ld.state = vdStateCode(vd);
    ld.sscdFlag = static_cast<uint8_t>(number(vd, "sscd"));
    ld.paramFlags = boolean(vd, "epd") ? 0x04 : 0;
    // Parameter byte 12: the drive's bad-block log holds entries.
    reinterpret_cast<uint8_t*>(&ld)[offsetof(HX_LD_CONFIG, primaryRaidLevel) + kLdParBadBlock] =
        hasBadBlocks(vd) ? 1 : 0;
    ld.encryptionType = static_cast<uint8_t>(number(vd, "encryption"));
    ld.consistent = boolean(vd, "consistent") ? 1 : 0;
    ld.accessPolicyStatus = static_cast<uint8_t>(number(vd, "accessStatus"));
    // A hidden virtual drive reports access code 15 whatever its "currentAccess" says.
    ld.currentAccessPolicy = static_cast<uint8_t>(boolean(vd, "hidden") ? 15 : number(vd, "currentAccess"));
    ld.protectionInfo = boolean(vd, "protectionInfo") ? 1 : 0;
    std::string access = text(vd, "hostAccess", "shared");
    // Every host access other than "shared" sets 0x04 here. Which side holds the exclusive access
    // shows only in the LD information, where encodeLdInfo() tests for "exclusiveToPeer".
    ld.flags =
        static_cast<uint8_t>((access != "shared" ? 0x04 : 0) | (boolean(vd, "emulation") ? 0x08 : 0) |
                             (boolean(vd, "unmap") ? 0x10 : 0) | (boolean(vd, "forceEmulation") ? 0x20 : 0));
    const Json& bypass = member(vd, "cacheBypass");
    // Size goes to bits 2-4 and mode to bits 5-7, each masked to three bits so that neither spills
    // into the other. Size 3 with mode 1 gives 12 + 32 = 44.
    ld.cacheBypass =
        static_cast<uint8_t>(((number(bypass, "size") & 7) << 2) | ((number(bypass, "mode") & 7) << 5));
    const Json& refs = list(vd, "arrays");
    // References past the eighth are ignored. The limited count is also the divisor of the size,
    // so the blocks are shared among the spans that are really written.
    uint8_t spans = static_cast<uint8_t>(refs.size() > 8 ? 8 : refs.size());
    ld.spanDepth = spans;
    uint64_t size = number(vd, "sizeBlocks");
    for (uint8_t s = 0; s < spans; ++s) {
        uint64_t ref = toNumber(refs[s]);
        // A ref without an array gets an empty entry: the span is still listed, with zero blocks.
        ArrayUse& use = arrays[ref];
        uint64_t drives = use.array ? list(*use.array, "drives").size() : 0;
        // The record has one drive count for all spans, taken from the first; growthRoom()
        // multiplies by it for each span.
        if (s == 0)
            ld.numDrives = static_cast<uint8_t>(drives);
        ld.span[s].arrayRef = static_cast<uint16_t>(ref);
        // Take a 4-drive array with two RAID 5 virtual drives of 3000 and 6000 blocks. The first
        // starts at 0 and takes 1000 per drive, the second starts at 1000 and takes 2000, and the
        // array ends up with 3000 used. A "startBlock" in the world replaces the running end, for
        // every span of that virtual drive.
        ld.span[s].startBlock = number(vd, "startBlock", use.used);
        ld.span[s].numBlocks = perDriveBlocks(level, size, drives, spans);
        // Set, not added to: the next virtual drive on this array starts where this one ends, also
        // when this one had a start of its own.
        use.used = ld.span[s].startBlock + ld.span[s].numBlocks;
    }
    (void)controller;
    return ld;
}

} // namespace

// An identifier given by the world is returned as it is, whatever its length, so callers must
// check the size before they index it.
std::vector<uint8_t> naaId(const Json& controller, const Json& vd) {
    if (vd.contains("naaId"))
        return hexBytes(text(vd, "naaId"));
    // NAA 6: the controller's SAS address, then the target id.
    uint64_t sas = number(member(controller, "mfc"), "sasAddress");
    // Bytes 8 to 14 stay zero; the address fills the first eight, most significant byte first.
    std::vector<uint8_t> bytes(16, 0);
    for (int b = 0; b < 8; ++b)
        bytes[b] = static_cast<uint8_t>(sas >> (56 - 8 * b));
    // The top four bits of the address give way to the 6: a first byte of 0x5A becomes 0x6A.
    bytes[0] = static_cast<uint8_t>(0x60 | (bytes[0] & 0x0F));
    // This byte is what keeps the identifiers of one controller's virtual drives apart.
    bytes[15] = static_cast<uint8_t>(number(vd, "targetId"));
    return bytes;
}

// An 8-byte head with the total length and the count, then 32 bytes per virtual drive: the target
// id first, the GUID from byte 4 on. The GUID of the second entry thus starts at 8 + 32 + 4 = 44.
// The list grows with the world and has no upper limit here.
std::vector<uint8_t> encodeLdGuidList(const Json& controller) {
    const Json& vds = list(member(controller, "config"), "virtualDrives");
    std::vector<uint8_t> bytes(8 + 32 * vds.size(), 0);
    ByteWriter out(bytes);
    out.u32(0, bytes.size());
    out.u32(4, vds.size());
    for (size_t i = 0; i < vds.size(); ++i) {
        out.u8(8 + 32 * i, static_cast<uint8_t>(number(vds[i], "targetId")));
        std::vector<uint8_t> guid = hexBytes(text(vds[i], "guid"));
        // Only 24 bytes are taken, so a longer GUID cannot run into the next entry; a shorter one
        // is padded with zeros.
        for (size_t b = 0; b < guid.size() && b < 24; ++b)
            out.u8(8 + 32 * i + 4 + b, guid[b]);
    }
    return bytes;
}

// "jbod" and "system" share 0x40, the code encodePdList() filters on, so both count as system
// drives. A state not in the table reads as 0, the same as "unconfiguredGood".
uint16_t driveFwState(const Json& drive) {
    static const std::map<std::string, uint16_t> states = {{"unconfiguredGood", 0x00},
                                                           {"unconfiguredBad", 0x01},
                                                           {"hotSpare", 0x02},
                                                           {"offline", 0x10},
                                                           {"failed", 0x11},
                                                           {"rebuild", 0x14},
                                                           {"online", 0x18},
                                                           {"copyback", 0x20},
                                                           {"jbod", 0x40},
                                                           {"system", 0x40},
                                                           {"shieldUnconfigured", 0x80},
                                                           {"shieldHotSpare", 0x82},
                                                           {"shieldConfigured", 0x90}};
    auto it = states.find(text(drive, "state", "unconfiguredGood"));
    return it == states.end() ? 0 : it->second;
}

// Anything but the three texts tested here, misspelled ones included, counts as optimal.
uint8_t vdStateCode(const Json& vd) {
    std::string state = text(vd, "state", "optimal");
    if (state == "offline")
        return 0;
    if (state == "partiallyDegraded")
        return 1;
    if (state == "degraded")
        return 2;
    return 3;
}

// Decides which array record encodeConfig() writes, and so the offset of everything behind the
// arrays. Both information bits must be set to count, while the configuration's own
// "extendedArrays" is enough by itself.
bool usesExtendedArrays(const Json& controller) {
    // The controller information says so (bit 0 of bytes 2044 and 2120, as a
    // "raw" entry of the world's info), or the configuration itself does.
    bool fromInfo = ctrlinfo::recordBit(controller, 2044, 0) && ctrlinfo::recordBit(controller, 2120, 0);
    return fromInfo || boolean(member(controller, "config"), "extendedArrays");
}

// The pointers lead into the controller's own JSON and hold only until its list of virtual drives
// is changed. Sharing is direct, not passed on: with A on array 0, B on arrays 0 and 1 and C on
// array 1, the group of A is A and B. A listed virtual drive belongs to its own group, but one
// without arrays gets an empty result.
std::vector<Json*> groupVds(Json& controller, const Json& vd) {
    std::vector<Json*> found;
    auto cfg = controller.find("config");
    if (cfg == controller.end() || !cfg->contains("virtualDrives") || !(*cfg)["virtualDrives"].is_array())
        return found;
    const Json& own = list(vd, "arrays");
    for (Json& other : (*cfg)["virtualDrives"]) {
        bool shares = false;
        for (const Json& ref : list(other, "arrays"))
            for (const Json& mine : own)
                shares = shares || toNumber(ref) == toNumber(mine);
        if (shares)
            found.push_back(&other);
    }
    return found;
}

// Either count or a single log entry is enough, so a world can describe the log by numbers alone.
bool hasBadBlocks(const Json& vd) {
    const Json& bbm = member(vd, "bbm");
    return number(bbm, "corrected") > 0 || number(bbm, "uncorrected") > 0 || !list(bbm, "entries").empty();
}

// Returns the blocks of user data the virtual drive could grow by. It replays the layout of the
// whole configuration, finds the free blocks behind the virtual drive on each of its arrays, and
// turns the smallest of them back into a virtual drive size.
uint64_t growthRoom(const Json& controller, const Json& vd) {
    const Json& cfg = member(controller, "config");
    const Json& arrays = list(cfg, "arrays");
    std::map<uint64_t, ArrayUse> uses;
    for (const Json& array : arrays)
        uses[number(array, "ref")].array = &array;
    HX_LD_CONFIG own = {};
    uint64_t targetId = number(vd, "targetId");
    // The walk goes on after the match: only when the last virtual drive has been placed do the
    // array ends show whether something lies behind this one.
    for (const Json& other : list(cfg, "virtualDrives")) {
        HX_LD_CONFIG ld = ldConfig(controller, other, uses);
        if (number(other, "targetId") == targetId)
            own = ld;
    }
    // Per-drive blocks free after the virtual drive on every one of its arrays;
    // none when another virtual drive follows it on one.
    uint64_t room = UINT64_MAX;
    for (uint8_t s = 0; s < own.spanDepth && s < 8; ++s) {
        const ArrayUse& use = uses[own.span[s].arrayRef];
        uint64_t end = own.span[s].startBlock + own.span[s].numBlocks;
        // An array without a size of its own counts as exactly full, which leaves no room.
        uint64_t size = use.array ? number(*use.array, "sizeBlocks", use.used) : 0;
        // Both comparisons come before the subtraction because the values are unsigned and would
        // wrap. Once one span gives 0 the result stays 0, since the minimum with any later span is
        // 0 too.
        room = end < use.used || size < end ? 0 : std::min(room, size - end);
    }
    if (own.spanDepth == 0 || room == UINT64_MAX)
        return 0;
    uint64_t drives = own.numDrives;
    // The reverse of perDriveBlocks(): drives that hold redundancy are taken off before
    // multiplying. With 100 free blocks per drive, RAID 5 on 4 drives in 2 spans can grow by 100 *
    // 3 * 2 = 600.
    switch (own.primaryRaidLevel) {
    case 1:
    case 17:
        drives /= 2;
        break;
    case 5:
        drives = drives > 1 ? drives - 1 : 0;
        break;
    case 6:
        drives = drives > 2 ? drives - 2 : 0;
        break;
    default:
        break;
    }
    return room * drives * own.spanDepth;
}

// Lays out header, arrays, LD configurations and spares without gaps, in that order. The LD part
// is filled before the arrays although it lies behind them, so offsets are computed from the
// header's counts, not from what is already written.
std::vector<uint8_t> encodeConfig(const Json& controller) {
    const Json& cfg = member(controller, "config");
    const Json& arrays = list(cfg, "arrays");
    const Json& vds = list(cfg, "virtualDrives");
    const Json& spares = list(cfg, "spares");
    bool extended = usesExtendedArrays(controller);
    uint16_t arraySize = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);

    HX_CONFIG_DATA header = {};
    header.arrayCount = static_cast<uint16_t>(arrays.size());
    header.arraySize = arraySize;
    header.logDrvCount = static_cast<uint16_t>(vds.size());
    header.logDrvSize = sizeof(HX_LD_CONFIG);
    header.sparesCount = static_cast<uint16_t>(spares.size());
    header.sparesSize = sizeof(HX_SPARE);
    // Computed in 64 bits from the counts as the header states them, so the buffer matches the
    // header and the products cannot overflow 32 bits.
    uint64_t total = sizeof(header) + uint64_t(header.arrayCount) * arraySize +
                     uint64_t(header.logDrvCount) * header.logDrvSize +
                     uint64_t(header.sparesCount) * header.sparesSize;
    header.size = static_cast<uint32_t>(total);
    std::vector<uint8_t> record(total, 0);

    // LD configurations first: they give the blocks each array holds.
    std::map<uint64_t, ArrayUse> uses;
    // Without these pointers ldConfig() would see zero drives in each array and write spans of
    // zero blocks.
    for (const Json& array : arrays)
        uses[number(array, "ref")].array = &array;
    size_t ldOffset = sizeof(header) + size_t(header.arrayCount) * arraySize;
    for (size_t i = 0; i < vds.size(); ++i)
        put(record, ldOffset + i * sizeof(HX_LD_CONFIG), ldConfig(controller, vds[i], uses));

    for (size_t a = 0; a < arrays.size(); ++a) {
        const Json& array = arrays[a];
        const Json& drives = list(array, "drives");
        // A size stated by the world wins; otherwise the array is as large as the end its last
        // placed virtual drive left in the map.
        uint64_t size = number(array, "sizeBlocks", uses[number(array, "ref")].used);
        size_t offset = sizeof(header) + a * arraySize;
        if (extended) {
            HX_ARRAY_EXT record_ = {};
            record_.size = size;
            // At most 32 rows are written; the loop below runs on this limited count and so stays
            // within it.
            record_.numDrives = static_cast<uint16_t>(drives.size() > 32 ? 32 : drives.size());
            record_.arrayRef = static_cast<uint16_t>(number(array, "ref"));
            for (size_t d = 0; d < record_.numDrives; ++d) {
                // A null row and an id that no drive holds both become a missing place, 0xFFFF.
                // The row is kept, so the drives after it stay at their positions.
                const Json* drive =
                    drives[d].is_null() ? nullptr : driveById(controller, toNumber(drives[d]));
                record_.pd[d].deviceId = drive ? static_cast<uint16_t>(toNumber(drives[d])) : 0xFFFF;
                record_.pd[d].seqNum = drive ? static_cast<uint16_t>(number(*drive, "seqNum")) : 0;
                record_.pd[d].fwState = drive ? driveFwState(*drive) : 0;
            }
            put(record, offset, record_);
        } else {
            HX_ARRAY record_ = {};
            record_.size = size;
            record_.numDrives = static_cast<uint8_t>(drives.size() > 32 ? 32 : drives.size());
            record_.arrayRef = static_cast<uint16_t>(number(array, "ref"));
            for (size_t d = 0; d < record_.numDrives; ++d) {
                const Json* drive =
                    drives[d].is_null() ? nullptr : driveById(controller, toNumber(drives[d]));
                record_.pd[d].deviceId = drive ? static_cast<uint16_t>(toNumber(drives[d])) : 0xFFFF;
                record_.pd[d].seqNum = drive ? static_cast<uint16_t>(number(*drive, "seqNum")) : 0;
                record_.pd[d].fwState = drive ? driveFwState(*drive) : 0;
                // The value for a missing drive; for a present one enclosureOf() replaces it, or
                // sets it to 0xFF again when the drive is directly attached.
                record_.pd[d].enclIndex = 0xFF;
                record_.pd[d].slot = drive ? static_cast<uint8_t>(number(*drive, "slot")) : 0xFF;
                uint16_t enclDeviceId = 0xFFFF;
                if (drive)
                    enclosureOf(controller, *drive, &enclDeviceId, &record_.pd[d].enclIndex);
            }
            put(record, offset, record_);
        }
    }

    size_t spareOffset = ldOffset + vds.size() * sizeof(HX_LD_CONFIG);
    for (size_t k = 0; k < spares.size(); ++k) {
        const Json& spare = spares[k];
        HX_SPARE record_ = {};
        record_.deviceId = static_cast<uint16_t>(number(spare, "deviceId"));
        // Unlike an array row, a spare keeps its device id when no drive holds it; only the
        // sequence number falls back to 0.
        const Json* drive = driveById(controller, record_.deviceId);
        record_.seqNum = drive ? static_cast<uint16_t>(number(*drive, "seqNum")) : 0;
        bool dedicated = text(spare, "kind", "global") == "dedicated";
        record_.flags =
            static_cast<uint8_t>((dedicated ? 0x01 : 0) | (boolean(spare, "revertible") ? 0x02 : 0) |
                                 (boolean(spare, "enclAffinity") ? 0x04 : 0));
        const Json& refs = list(spare, "arrays");
        // Array references past the sixteenth are left out, and the count says how many were
        // written.
        record_.arrayCount = static_cast<uint8_t>(refs.size() > 16 ? 16 : refs.size());
        for (size_t r = 0; r < record_.arrayCount; ++r)
            record_.arrayRef[r] = static_cast<uint16_t>(toNumber(refs[r]));
        put(record, spareOffset + k * sizeof(HX_SPARE), record_);
    }

    // A world may make the firmware report a header that disagrees with itself.
    const Json& override_ = member(cfg, "headerOverride");
    if (!override_.empty()) {
        HX_CONFIG_DATA* h = reinterpret_cast<HX_CONFIG_DATA*>(record.data());
        // The true header goes in first, so a field the world does not override keeps its real
        // value. Only the header changes: with two arrays and an "arrayCount" of 5 it claims five,
        // while the body and its length remain those of two.
        memcpy(h, &header, sizeof(header));
        h->size = static_cast<uint32_t>(number(override_, "size", h->size));
        h->arrayCount = static_cast<uint16_t>(number(override_, "arrayCount", h->arrayCount));
        h->arraySize = static_cast<uint16_t>(number(override_, "arraySize", h->arraySize));
        h->logDrvCount = static_cast<uint16_t>(number(override_, "logDrvCount", h->logDrvCount));
        h->logDrvSize = static_cast<uint16_t>(number(override_, "logDrvSize", h->logDrvSize));
        h->sparesCount = static_cast<uint16_t>(number(override_, "sparesCount", h->sparesCount));
        h->sparesSize = static_cast<uint16_t>(number(override_, "sparesSize", h->sparesSize));
        return record;
    }
    put(record, 0, header);
    return record;
}

// The system list leaves out the enclosures and each drive whose state code is not 0x40; the full
// list has the enclosures first, then the drives.
std::vector<uint8_t> encodePdList(const Json& controller, bool systemOnly) {
    std::vector<HX_PD_LIST_ENTRY> entries;
    if (!systemOnly) {
        uint8_t index = 0;
        for (const Json& encl : list(controller, "enclosures")) {
            HX_PD_LIST_ENTRY entry = {};
            entry.deviceId = static_cast<uint16_t>(number(encl, "deviceId", 0xFFFF));
            // An enclosure sits in no other enclosure and in no slot, hence the two missing marks;
            // its own index is its position in the world's list.
            entry.enclDeviceId = 0xFFFF;
            entry.enclIndex = index++;
            entry.slotNumber = 0xFF;
            entry.scsiDevType = 0x0D; // enclosure services device
            entry.sasAddr[0] = number(encl, "sasAddress");
            entries.push_back(entry);
        }
    }
    for (const Json& drive : list(controller, "drives")) {
        if (systemOnly && driveFwState(drive) != 0x40)
            continue;
        HX_PD_LIST_ENTRY entry = {};
        entry.deviceId = static_cast<uint16_t>(number(drive, "deviceId"));
        enclosureOf(controller, drive, &entry.enclDeviceId, &entry.enclIndex);
        entry.slotNumber = static_cast<uint8_t>(number(drive, "slot"));
        entry.scsiDevType = 0;
        entry.sasAddr[0] = number(drive, "sasAddress");
        entries.push_back(entry);
    }
    std::vector<uint8_t> bytes(8 + entries.size() * sizeof(HX_PD_LIST_ENTRY), 0);
    ByteWriter out(bytes);
    out.u32(0, bytes.size());
    out.u32(4, entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        put(bytes, 8 + i * sizeof(HX_PD_LIST_ENTRY), entries[i]);
    return bytes;
}

std::vector<uint8_t> encodeLdList(const Json& controller) {
    std::vector<uint8_t> bytes(sizeof(HX_LD_LIST), 0);
    const Json& vds = list(member(controller, "config"), "virtualDrives");
    // The record has a fixed length, so surplus virtual drives are left out and the count names
    // only those written.
    size_t count = vds.size() > kHxLdListMaxEntries ? size_t(kHxLdListMaxEntries) : vds.size();
    ByteWriter out(bytes);
    out.u32(0, count);
    for (size_t i = 0; i < count; ++i) {
        HX_LD_LIST_ENTRY entry = {};
        entry.targetId = static_cast<uint8_t>(number(vds[i], "targetId"));
        entry.seqNum = static_cast<uint16_t>(number(vds[i], "seqNum"));
        entry.state = vdStateCode(vds[i]);
        entry.size = number(vds[i], "sizeBlocks");
        put(bytes, 8 + i * sizeof(HX_LD_LIST_ENTRY), entry);
    }
    return bytes;
}

// Returns an empty vector when no virtual drive has the target id; getLdInfo() turns that into its
// device-not-found status.
std::vector<uint8_t> encodeLdInfo(const Json& controller, uint32_t targetId) {
    const Json& cfg = member(controller, "config");
    std::map<uint64_t, ArrayUse> uses;
    for (const Json& array : list(cfg, "arrays"))
        uses[number(array, "ref")].array = &array;
    for (const Json& vd : list(cfg, "virtualDrives")) {
        // Built before the target id is checked: the virtual drives that are passed over must
        // still move the array ends, or the start blocks of the wanted one would be too low.
        HX_LD_CONFIG ld = ldConfig(controller, vd, uses);
        if (number(vd, "targetId", 0xFFFF) != targetId)
            continue;
        // The properties, parameters and spans of the configuration's LD record.
        std::vector<uint8_t> bytes(sizeof(HX_LD_INFO), 0);
        memcpy(bytes.data(), &ld, sizeof(ld));
        ByteWriter out(bytes);
        out.u64(offsetof(HX_LD_INFO, size), number(vd, "sizeBlocks"));
        // The operations in progress (byte 264) and their progress (u16 of
        // 65535, u16 elapsed seconds) from 268 on: cc, bgi, fgi, recon.
        const char* const kRunning[] = {"cc", "bgi", "fgi", "recon"};
        // The position in the table is both the bit in the operations word and the number of the
        // 4-byte progress entry, so the order of the names is part of the record format: "recon"
        // is bit 3, with its entry 12 bytes after the first.
        for (unsigned bit = 0; bit < 4; ++bit) {
            bool running = false;
            for (const Json& name : list(vd, "operations"))
                running = running || name == kRunning[bit];
            if (!running)
                continue;
            out.bit(kLdInfoOperations, bit, true);
            out.u16(kLdInfoProgress + 4 * bit, operationPercent(vd, kRunning[bit]) * 65535 / 100);
            out.u16(kLdInfoProgress + 4 * bit + 2, elapsedSeconds(vd, kRunning[bit]));
        }
        out.u8(32 + kLdParNotReady, boolean(vd, "notReady") ? 1 : 0);
        std::string access = text(vd, "hostAccess", "shared");
        // Peer access is on unless the world denies it, so 0x08 appears only for an explicit
        // false.
        out.u8(offsetof(HX_LD_INFO, flags303),
               static_cast<uint8_t>((access == "exclusiveToPeer" ? 0x04 : 0) |
                                    (boolean(vd, "peerAccess", true) ? 0 : 0x08)));
        // The NAA identifier; the record's creation time covers its bytes 8-11.
        std::vector<uint8_t> naa = naaId(controller, vd);
        for (size_t b = 0; b < naa.size() && b < kLdInfoNaaIdLength; ++b)
            out.u8(kLdInfoNaaId + b, naa[b]);
        // Must follow the identifier: the two overlap, and in the other order the identifier's
        // bytes would replace the time.
        uint32_t created = static_cast<uint32_t>(number(vd, "createTime"));
        for (int b = 0; b < 4; ++b) // big-endian seconds
            out.u8(offsetof(HX_LD_INFO, createTime) + b, (created >> (24 - 8 * b)) & 0xFF);
        return bytes;
    }
    return {};
}

std::vector<uint8_t> encodeEnclList(const Json& controller) {
    std::vector<uint8_t> bytes(sizeof(HX_ENCL_LIST), 0);
    const Json& encls = list(controller, "enclosures");
    // Fixed-length record: enclosures past the limit are dropped from both the entries and the
    // count.
    size_t count = encls.size() > kHxEnclListMaxEntries ? size_t(kHxEnclListMaxEntries) : encls.size();
    ByteWriter out(bytes);
    out.u32(0, count);
    for (size_t i = 0; i < count; ++i) {
        const Json& e = encls[i];
        HX_ENCL_INFO info = {};
        info.deviceId = static_cast<uint16_t>(number(e, "deviceId", 0xFFFF));
        info.slotCount = static_cast<uint8_t>(number(e, "slots"));
        info.psCount = static_cast<uint8_t>(number(e, "powerSupplies"));
        info.fanCount = static_cast<uint8_t>(number(e, "fans"));
        info.tempSensorCount = static_cast<uint8_t>(number(e, "temperatureSensors"));
        info.alarmCount = static_cast<uint8_t>(number(e, "alarms"));
        info.simCount = static_cast<uint8_t>(number(e, "sims"));
        info.faultFlag = boolean(e, "fault") ? 1 : 0;
        // A "kind" in the world wins; without it the type text "SES" gives 2 and any other gives
        // 0.
        info.enclType = static_cast<uint8_t>(number(e, "kind", text(e, "type") == "SES" ? 2 : 0));
        info.position = static_cast<uint8_t>(number(e, "position", 1));
        info.connectorId = static_cast<uint8_t>(number(e, "connector", 0));
        uint8_t drives = 0;
        const Json& all = list(controller, "drives");
        // The helper's results are positions in the controller's drive list, not device ids, so
        // each is looked up there.
        for (size_t position : drivesInEnclosure(controller, number(e, "id", 0xFFFF))) {
            // An entry lists at most 64 drives, and the drive count below is the number listed.
            if (drives == 64)
                break;
            info.slotDeviceId[drives++] = static_cast<uint16_t>(number(all[position], "deviceId"));
        }
        info.pdCount = drives;
        put(bytes, 8 + i * sizeof(HX_ENCL_INFO), info);
    }
    return bytes;
}

// Entries have lengths of their own, 40 bytes unless the world says otherwise, and are built only
// as far as the caller's buffer reaches. With three such enclosures and room for 60 bytes, the
// first is whole, the second is cut to 12 bytes and the third is left out, yet the head still
// reports 120 entry bytes and a count of 3.
std::vector<uint8_t> encodeExtEnclList(const Json& controller, size_t room) {
    std::vector<uint8_t> bytes(8, 0);
    const Json& encls = list(controller, "enclosures");
    // The counts are taken over from the standard list so that both forms agree. Enclosures past
    // that list's limit have no entry there and keep zeros in the fields copied from it.
    std::vector<uint8_t> standard = encodeEnclList(controller);
    uint64_t listed = 0; // the bytes of the entries at their own lengths
    for (size_t i = 0; i < encls.size(); ++i) {
        const Json& e = encls[i];
        uint32_t length = static_cast<uint32_t>(number(e, "extLength", 40));
        // Added before the room check, so the head tells the full length even when entries are cut
        // or left out.
        listed += length;
        // An entry may be up to 4 GiB long: only what the caller's buffer
        // takes of it is built.
        if (bytes.size() >= room)
            continue;
        size_t built = static_cast<size_t>(std::min<uint64_t>(length, room - bytes.size()));
        // At least 32 bytes while the fields are written, even if fewer are wanted; the surplus is
        // cut off again before the entry is appended.
        std::vector<uint8_t> entry(built < 32 ? 32 : built, 0);
        ByteWriter out(entry);
        HX_ENCL_INFO info = {};
        if (i < kHxEnclListMaxEntries)
            memcpy(&info, standard.data() + 8 + i * sizeof(HX_ENCL_INFO), sizeof(info));
        out.u32(kExtEnclLength, length);
        out.u16(kExtEnclDeviceId, number(e, "deviceId", 0xFFFF));
        out.u16(kExtEnclSlotCount, number(e, "slots"));
        out.u8(kExtEnclPsCount, info.psCount);
        out.u8(kExtEnclFanCount, info.fanCount);
        out.u8(kExtEnclTsCount, info.tempSensorCount);
        out.u8(kExtEnclAlarmCount, info.alarmCount);
        out.u8(kExtEnclSimCount, info.simCount);
        out.u8(kExtEnclFault, info.faultFlag);
        out.u8(kExtEnclKind, info.enclType);
        out.u8(kExtEnclPosition, info.position);
        out.u8(kExtEnclConnector, info.connectorId);
        out.u8(kExtEnclType, number(e, "attachCode", 2));
        out.u16(kExtEnclPdCount, info.pdCount);
        entry.resize(built); // a world may give a length shorter than the fields
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    ByteWriter out(bytes);
    out.u32(0, std::min<uint64_t>(listed, 0xFFFFFFFFu)); // a sum past 32 bits reads as the most they hold
    out.u32(4, encls.size());
    return bytes;
}

// The ids start at byte 11 and the record is rounded up to a multiple of 16: five ids need 16
// bytes and fit exactly, six need 17 and get 32.
std::vector<uint8_t> encodeTargetIdList(const Json& controller, const char* key) {
    const Json& ids = list(member(controller, "config"), key);
    size_t size = 11 + ids.size();
    size = size < 16 ? 16 : (size + 15) / 16 * 16;
    std::vector<uint8_t> bytes(size, 0);
    ByteWriter out(bytes);
    out.u32(0, size);
    out.u32(4, ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        out.u8(11 + i, toNumber(ids[i]));
    return bytes;
}

// Tries the numbers 0 to most once each, starting at from and wrapping to 0 after most. With 2 and
// 3 held, from 2 and most 3, it tries 2, 3 and then finds 0. A start above most begins at 0. When
// all are held it returns false and leaves found untouched.
bool freeNumber(const std::set<uint64_t>& held, uint64_t from, uint64_t most, uint64_t* found) {
    for (uint64_t n = from <= most ? from : 0, tried = 0; tried <= most; ++tried, n = n == most ? 0 : n + 1) {
        if (!held.count(n)) {
            *found = n;
            return true;
        }
    }
    return false;
}

// The result points into the world itself, so writes through it change the world, and it holds
// only until the list of virtual drives changes. A virtual drive without a target id reads as
// 0xFFFF and is not mistaken for target 0.
Json* findVd(Json& controller, uint32_t targetId) {
    auto cfg = controller.find("config");
    if (cfg == controller.end())
        return nullptr;
    auto vds = cfg->find("virtualDrives");
    if (vds == cfg->end() || !vds->is_array())
        return nullptr;
    for (Json& vd : *vds) {
        if (number(vd, "targetId", 0xFFFF) == targetId)
            return &vd;
    }
    return nullptr;
}

// The order matters to getLdProgress(), which writes the entries in this sequence: "erase" and
// "cc" have different bits but the same entry, so the later one stays when both run.
const std::vector<LdOperation>& ldOperations() {
    static const std::vector<LdOperation> operations = {
        {"erase", HX_LD_PROGRESS_ERASE, offsetof(HX_LD_PROGRESS, cc)},
        {"cc", HX_LD_PROGRESS_CC, offsetof(HX_LD_PROGRESS, cc)},
        {"bgi", HX_LD_PROGRESS_BGI, offsetof(HX_LD_PROGRESS, bgi)},
        {"fgi", HX_LD_PROGRESS_FGI, offsetof(HX_LD_PROGRESS, fgi)},
        {"recon", HX_LD_PROGRESS_RECON, offsetof(HX_LD_PROGRESS, recon)},
    };
    return operations;
}

// The pointer leads into the static table and stays valid. Null means the name is not one of the
// known operations.
const LdOperation* findLdOperation(const Json& name) {
    for (const LdOperation& op : ldOperations()) {
        if (name == op.name)
            return &op;
    }
    return nullptr;
}

// Looks only at the "paused" list, not at whether the operation is running; a caller that needs
// both has to check "operations" too.
bool isPausedOperation(const Json& vd, const char* name) {
    for (const Json& paused : list(vd, "paused")) {
        if (paused == name)
            return true;
    }
    return false;
}

// The value is passed on as the world has it, with no upper limit applied; getLdProgress() caps it
// at 100 itself.
uint64_t operationPercent(const Json& vd, const char* name) {
    return number(member(vd, "progress"), name);
}

uint64_t elapsedSeconds(const Json& vd, const char* name) {
    return number(member(vd, "elapsed"), name);
}

// Removes the percent, the elapsed time and the pause mark, so a later run of the same operation
// does not inherit them. The name stays in "operations": the caller takes it out, as
// getLdProgress() does by writing its own list back.
void forgetOperation(Json& vd, const char* name) {
    for (const char* key : {"progress", "elapsed"}) {
        auto it = vd.find(key);
        if (it != vd.end() && it->is_object())
            it->erase(name);
    }
    auto paused = vd.find("paused");
    if (paused != vd.end() && paused->is_array()) {
        // Copies what stays into a new array instead of erasing during the loop, which would upset
        // the iteration; a name listed twice is removed both times.
        Json kept = Json::array();
        for (const Json& entry : *paused) {
            if (entry != name)
                kept.push_back(entry);
        }
        *paused = kept;
    }
}

} // namespace config
} // namespace sim
