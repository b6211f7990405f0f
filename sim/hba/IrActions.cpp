// RAID actions of integrated-RAID firmware that change the adapter's "raid"
// member: volume creation (0x02) and deletion (0x03), physical disk offline
// and online (0x0A, 0x0B: a member back on line is rebuilt), the volume's
// write cache and name (0x17, 0x18), hot-spare creation and deletion (0x1D,
// 0x1E), start and stop of a volume's RAID function (0x21, 0x22), and the
// indicator structure (0x01) of the operation that runs. The adapter keeps a
// virtual clock (seconds, HbaSession::clockOf) that every RAID action
// advances by one second; a running operation progresses with it, and ends
// when its blocks are done. Refusals answer IOCStatus 7 (invalid field).
#include <algorithm>
#include <cstring>
#include <vector>

#include "hbalib/abi/Mpi2RaidPages.h"
#include "sim/LittleEndian.h"
#include "sim/hba/HbaPages.h"
#include "sim/hba/HbaSim.h"

namespace sim {
namespace hba {

namespace {

const uint16_t kInvalidField = 0x0007;
const uint16_t kInsufficientResources = 0x0006;

enum : uint8_t {
    kCreateVolume = 0x02,
    kDeleteVolume = 0x03,
    kDiskOffline = 0x0A,
    kDiskOnline = 0x0B,
    kWriteCache = 0x17,
    kVolumeName = 0x18,
    kCreateHotSpare = 0x1D,
    kDeleteHotSpare = 0x1E,
};
const uint32_t kFlagResync = 0x10000;
const uint32_t kFlagBgi = 0x20000;
const uint32_t kFlagOce = 0x40000;
const uint32_t kFlagCc = 0x80000;
const uint32_t kFlagOceAllowed = 0x40;
enum : uint8_t { kDiskOptimal = 7, kDiskOffline2 = 2, kDiskHotSpare = 4, kDiskRebuilding = 6 };
enum : uint8_t { kVolumeDegraded = 4, kVolumeOptimal = 5 };

Json& raidMember(Json& adapter, const char* name) {
    Json& raid = adapter["raid"];
    if (!raid.contains(name) || !raid[name].is_array())
        raid[name] = Json::array();
    return raid[name];
}

Json* volumeByHandle(Json& adapter, uint32_t handle) {
    for (Json& volume : raidMember(adapter, "volumes"))
        if (number(volume, "handle") == handle)
            return &volume;
    return nullptr;
}

Json* diskByNum(Json& adapter, uint32_t num) {
    for (Json& disk : raidMember(adapter, "physDisks"))
        if (number(disk, "num") == num)
            return &disk;
    return nullptr;
}

// Any volume the adapter holds, foreign ones included.
Json* anyVolumeByHandle(Json& adapter, uint32_t handle) {
    if (Json* volume = volumeByHandle(adapter, handle))
        return volume;
    for (Json& config : raidMember(adapter, "foreign"))
        if (config.contains("volumes") && config["volumes"].is_array())
            for (Json& volume : config["volumes"])
                if (number(volume, "handle") == handle)
                    return &volume;
    return nullptr;
}

bool handleIsDisk(Json& adapter, uint32_t handle) {
    for (Json& disk : raidMember(adapter, "physDisks"))
        if (number(disk, "handle") == handle)
            return true;
    return false;
}

// The entries of a list member, none when it is no list.
const Json& entriesOf(const Json& owner, const char* name) {
    static const Json none = Json::array();
    const Json* list = findMember(owner, name);
    return list && list->is_array() ? *list : none;
}

// The configurations of the adapter: the active one, then the foreign ones.
std::vector<const Json*> configurationsOf(Json& adapter) {
    std::vector<const Json*> out = {&adapter["raid"]};
    for (const Json& config : entriesOf(adapter["raid"], "foreign"))
        out.push_back(&config);
    return out;
}

// The count lowest numbers (of 0 to 255, a byte in every page) that no
// physical disk holds and no volume, active or foreign, and no hot-spare
// list names (a member naming no disk is a missing one: a new disk of its
// number would join that volume too). False, nums untouched, when fewer
// are free.
bool freeDiskNums(Json& adapter, size_t count, std::vector<uint32_t>* nums) {
    std::vector<bool> named(256, false);
    auto name = [&](const Json& num) {
        uint64_t n = toNumber(num);
        if (n < named.size())
            named[static_cast<size_t>(n)] = true;
    };
    for (const Json& disk : raidMember(adapter, "physDisks"))
        if (const Json* num = findMember(disk, "num"))
            name(*num);
    for (const Json* config : configurationsOf(adapter)) {
        for (const Json& spare : entriesOf(*config, "hotSpares"))
            name(spare);
        for (const Json& volume : entriesOf(*config, "volumes"))
            for (const Json& member : entriesOf(volume, "members"))
                name(member);
    }
    std::vector<uint32_t> free;
    for (uint32_t num = 0; num < named.size() && free.size() < count; ++num)
        if (!named[num])
            free.push_back(num);
    if (free.size() < count)
        return false;
    *nums = std::move(free);
    return true;
}

// The handle of a new volume: the highest from 1 to the IOC facts'
// MaxDevHandle and 0xFFFE (0 is no device's handle; 0xFFFF starts and ends
// the firmware's walks) that no device, enclosure, volume (active or
// foreign) or physical disk of the adapter holds. False when every one is
// held.
bool freeVolumeHandle(Json& adapter, uint32_t* handle) {
    // Looked up: indexing would add a null "iocFacts" that a write-back keeps.
    static const Json noFacts = Json::object();
    const Json* facts = findMember(adapter, "iocFacts");
    const uint32_t highest = static_cast<uint32_t>(
        std::min<uint64_t>(number(facts ? *facts : noFacts, "maxDevHandle", 1106), 0xFFFE));
    std::vector<bool> held(static_cast<size_t>(highest) + 1, false);
    auto hold = [&](const Json& list) {
        for (const Json& entry : list) {
            uint64_t own = number(entry, "handle");
            if (own <= highest)
                held[static_cast<size_t>(own)] = true;
        }
    };
    hold(entriesOf(adapter, "devices"));
    hold(entriesOf(adapter, "enclosures"));
    hold(raidMember(adapter, "physDisks"));
    for (const Json* config : configurationsOf(adapter))
        hold(entriesOf(*config, "volumes"));
    for (uint32_t candidate = highest; candidate >= 1; --candidate) {
        if (!held[candidate]) {
            *handle = candidate;
            return true;
        }
    }
    return false;
}

const Json& limitsOf(Json& adapter) {
    static const Json none = Json::object();
    Json& raid = adapter["raid"];
    return raid.contains("limits") && raid["limits"].is_object() ? raid["limits"] : none;
}

uint64_t clockOf(Json& adapter) {
    return HbaSession::instance().clockOf(adapter);
}

// The indicator's operation codes.
enum : uint32_t { kOpBgi = 0, kOpOce = 1, kOpCc = 2, kOpResync = 3 };

// An operation of N blocks starts now; it runs at raid.blocksPerSecond, by
// default a tenth of its blocks per second.
void startOperation(Json& adapter, Json& volume, uint32_t operation, uint64_t blocks) {
    uint64_t rate = number(adapter["raid"], "blocksPerSecond", std::max<uint64_t>(blocks / 10, 1));
    volume["progress"] = {{"operation", operation},
                          {"totalBlocks", blocks},
                          {"startedAt", clockOf(adapter)},
                          {"blocksPerSecond", rate}};
}

uint32_t operationFlag(uint64_t operation) {
    return operation == kOpResync ? kFlagResync
           : operation == kOpBgi  ? kFlagBgi
           : operation == kOpOce  ? kFlagOce
           : operation == kOpCc   ? kFlagCc
                                  : 0;
}

void endOperation(Json& adapter, Json& volume) {
    const Json& progress = volume["progress"];
    uint32_t flags = static_cast<uint32_t>(number(volume, "statusFlags", 1));
    volume["statusFlags"] = hex32(flags & ~operationFlag(number(progress, "operation")));
    if (number(progress, "operation") == kOpResync) {
        for (const Json& num : volume["members"]) {
            Json* disk = diskByNum(adapter, static_cast<uint32_t>(toNumber(num)));
            if (disk && number(*disk, "state") == kDiskRebuilding)
                (*disk)["state"] = kDiskOptimal;
        }
        volume["state"] = kVolumeOptimal;
    }
    volume.erase("progress");
}

// The indicator of the volume's operation; a running one advances with the
// clock, a fixed one ("progress" without a rate) answers as it is. True when
// the operation ended now (the volume changed).
bool indicator(Json& adapter, Json& volume, ByteWriter& data) {
    if (!volume.contains("progress") || !volume["progress"].is_object())
        return false;
    Json& progress = volume["progress"];
    uint64_t total = number(progress, "totalBlocks");
    if (!progress.contains("blocksPerSecond")) {
        data.u64(MPI2_RAID_IND_TOTAL_BLOCKS, total);
        data.u64(MPI2_RAID_IND_BLOCKS_REMAINING, number(progress, "blocksRemaining"));
        bool elapsed = progress.contains("elapsedSeconds");
        data.u32(MPI2_RAID_IND_FLAGS, (elapsed ? 0x80000000u : 0u) | (number(progress, "operation") & 0xF));
        data.u32(MPI2_RAID_IND_ELAPSED_SECONDS, number(progress, "elapsedSeconds"));
        return false;
    }
    uint64_t elapsed = clockOf(adapter) - std::min(clockOf(adapter), number(progress, "startedAt"));
    // At most the total: the product of a long time and a high rate may pass 64 bits.
    uint64_t rate = number(progress, "blocksPerSecond");
    uint64_t done = rate && elapsed > total / rate ? total : std::min(total, elapsed * rate);
    data.u64(MPI2_RAID_IND_TOTAL_BLOCKS, total);
    data.u64(MPI2_RAID_IND_BLOCKS_REMAINING, total - done);
    data.u32(MPI2_RAID_IND_FLAGS, 0x80000000u | (number(progress, "operation") & 0xF));
    data.u32(MPI2_RAID_IND_ELAPSED_SECONDS, elapsed);
    if (done != total)
        return false;
    endOperation(adapter, volume);
    return true;
}

// Volume creation data: 44 bytes, then 4 per member.
uint16_t createVolume(Json& adapter, const MpiRequest& request, ByteWriter& data) {
    const uint8_t* in = request.dataOut;
    if (!in || request.dataOutSize < 44)
        return kInvalidField;
    ByteReader fields(in, request.dataOutSize);
    uint32_t members = in[0];
    if (members == 0 || request.dataOutSize < 44 + 4 * members)
        return kInvalidField;
    const Json& limits = limitsOf(adapter);
    if (raidMember(adapter, "volumes").size() >= number(limits, "maxVolumes", 2) ||
        raidMember(adapter, "physDisks").size() + members > number(limits, "maxPhysDisks", 14))
        return kInvalidField;
    uint32_t blockSize = 0;
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < members; ++i) {
        uint32_t handle = static_cast<uint32_t>(fields.u16(44 + 4 * i + 2));
        Json* device = deviceByHandle(adapter, handle);
        if (!device || handleIsDisk(adapter, handle) ||
            std::find(handles.begin(), handles.end(), handle) != handles.end())
            return kInvalidField;
        uint64_t block = number(*device, "blockSize", 512);
        // Volume page 0 keeps the block size in 16 bits.
        if ((blockSize && block != blockSize) || block > 0xFFFF)
            return kInvalidField;
        blockSize = static_cast<uint32_t>(block);
        handles.push_back(handle);
    }
    uint32_t handle = 0;
    std::vector<uint32_t> nums;
    if (!freeVolumeHandle(adapter, &handle) || !freeDiskNums(adapter, handles.size(), &nums))
        return kInsufficientResources;
    uint64_t maxLba = fields.u64(16);
    uint32_t creationFlags = static_cast<uint32_t>(fields.u32(4));
    Json volume = Json::object();
    volume["handle"] = handle;
    setRawText(volume, "name",
               std::string(reinterpret_cast<const char*>(in + 28),
                           strnlen(reinterpret_cast<const char*>(in + 28), 16)));
    volume["state"] = kVolumeOptimal;
    volume["type"] = in[1];
    volume["maxLba"] = maxLba;
    volume["blockSize"] = blockSize;
    volume["stripeSize"] = static_cast<uint32_t>(fields.u32(24));
    // A WWID of its own for every volume made: the adapter's mark, a count, the handle.
    uint64_t created = number(adapter["raid"], "created") + 1;
    volume["wwid"] = 0x600D4B0000000000ull | (created << 16) | handle;
    volume["members"] = Json::array();
    for (size_t i = 0; i < handles.size(); ++i) {
        raidMember(adapter, "physDisks")
            .push_back({{"num", nums[i]}, {"handle", handles[i]}, {"state", kDiskOptimal}});
        volume["members"].push_back(nums[i]);
    }
    uint32_t flags = 0x1;
    if (creationFlags & 0x4)
        flags |= kFlagBgi;
    volume["statusFlags"] = hex32(flags);
    adapter["raid"]["created"] = created;
    // A member added to "raid" above may have moved the list: look it up again.
    Json& list = raidMember(adapter, "volumes");
    list.push_back(volume);
    if (creationFlags & 0x4)
        startOperation(adapter, list.back(), kOpBgi, maxLba + 1);
    data.u16(0, handle);
    return 0;
}

void removeDisk(Json& adapter, uint32_t num) {
    Json& disks = raidMember(adapter, "physDisks");
    for (size_t i = 0; i < disks.size(); ++i)
        if (number(disks[i], "num") == num) {
            disks.erase(i);
            break;
        }
    Json& spares = raidMember(adapter, "hotSpares");
    for (size_t i = 0; i < spares.size(); ++i)
        if (toNumber(spares[i]) == num) {
            spares.erase(i);
            break;
        }
}

uint16_t deleteVolume(Json& adapter, uint32_t handle) {
    Json& volumes = raidMember(adapter, "volumes");
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (number(volumes[i], "handle") != handle)
            continue;
        for (const Json& num : volumes[i]["members"])
            removeDisk(adapter, static_cast<uint32_t>(toNumber(num)));
        volumes.erase(i);
        return 0;
    }
    return kInvalidField;
}

uint16_t setDiskOnline(Json& adapter, Json* volume, uint32_t num, bool online) {
    Json* disk = diskByNum(adapter, num);
    if (!volume || !disk)
        return kInvalidField;
    bool member = false;
    for (const Json& m : (*volume)["members"])
        member = member || toNumber(m) == num;
    if (!member)
        return kInvalidField;
    if (!online) {
        (*disk)["state"] = kDiskOffline2;
        (*volume)["state"] = kVolumeDegraded;
        return 0;
    }
    if (number(*disk, "state") != kDiskOffline2)
        return 0;
    (*disk)["state"] = kDiskRebuilding;
    (*volume)["statusFlags"] = hex32(static_cast<uint32_t>(number(*volume, "statusFlags", 1)) | kFlagResync);
    startOperation(adapter, *volume, kOpResync, number(*volume, "maxLba") + 1);
    return 0;
}

uint16_t createHotSpare(Json& adapter, uint32_t actionDataWord) {
    uint32_t handle = actionDataWord >> 16;
    const Json& limits = limitsOf(adapter);
    if (!deviceByHandle(adapter, handle) || handleIsDisk(adapter, handle) ||
        raidMember(adapter, "hotSpares").size() >= number(limits, "maxGlobalHotSpares", 2) ||
        raidMember(adapter, "physDisks").size() >= number(limits, "maxPhysDisks", 14))
        return kInvalidField;
    std::vector<uint32_t> nums;
    if (!freeDiskNums(adapter, 1, &nums))
        return kInsufficientResources;
    const uint32_t num = nums[0];
    raidMember(adapter, "physDisks")
        .push_back({{"num", num},
                    {"handle", handle},
                    {"state", kDiskHotSpare},
                    {"hotSparePool", actionDataWord & 0xFF}});
    raidMember(adapter, "hotSpares").push_back(num);
    return 0;
}

uint16_t deleteHotSpare(Json& adapter, uint32_t num) {
    for (const Json& spare : raidMember(adapter, "hotSpares"))
        if (toNumber(spare) == num) {
            removeDisk(adapter, num);
            return 0;
        }
    return kInvalidField;
}

uint16_t startFunction(Json& adapter, Json* volume, uint32_t function) {
    if (!volume || volume->contains("progress"))
        return kInvalidField;
    uint32_t flags = static_cast<uint32_t>(number(*volume, "statusFlags", 1));
    if (function == 1 && !(flags & kFlagOceAllowed))
        return kInvalidField;
    if (function != 1 && function != 2)
        return kInvalidField;
    uint32_t operation = function == 1 ? kOpOce : kOpCc;
    (*volume)["statusFlags"] = hex32(flags | operationFlag(operation));
    startOperation(adapter, *volume, operation, number(*volume, "maxLba") + 1);
    return 0;
}

uint16_t stopFunction(Json& adapter, Json* volume, uint32_t function) {
    if (!volume)
        return kInvalidField;
    uint32_t operation = function == 1 ? kOpOce : kOpCc;
    if (volume->contains("progress") && number((*volume)["progress"], "operation") == operation)
        endOperation(adapter, *volume);
    return 0;
}

} // namespace

int answerIrAction(Json& adapter, const MPI2_RAID_ACTION_REQUEST& frame, const MpiRequest& request,
                   ByteWriter& data, MPI2_RAID_ACTION_REPLY& reply) {
    uint8_t action = frame.Action;
    bool mine = action == MPI2_RAID_ACTION_INDICATOR_STRUCT || action == kCreateVolume ||
                action == kDeleteVolume || action == kDiskOffline || action == kDiskOnline ||
                action == kWriteCache || action == kVolumeName || action == kCreateHotSpare ||
                action == kDeleteHotSpare || action == MPI2_RAID_ACTION_START_RAID_FUNCTION ||
                action == MPI2_RAID_ACTION_STOP_RAID_FUNCTION;
    if (!mine)
        return -1;
    HbaSession::instance().advanceClock(adapter);
    Json* volume = volumeByHandle(adapter, frame.VolDevHandle);
    uint16_t status = 0;
    bool ended = false;
    switch (action) {
    case MPI2_RAID_ACTION_INDICATOR_STRUCT:
        volume = anyVolumeByHandle(adapter, frame.VolDevHandle);
        if (!volume) {
            reply.IOCStatus = kInvalidField;
            return 0;
        }
        ended = indicator(adapter, *volume, data);
        reply.IOCStatus = 0;
        return ended ? 1 : 0;
    case kCreateVolume:
        status = createVolume(adapter, request, data);
        break;
    case kDeleteVolume:
        status = deleteVolume(adapter, frame.VolDevHandle);
        break;
    case kDiskOffline:
    case kDiskOnline:
        status = setDiskOnline(adapter, volume, frame.PhysDiskNum, action == kDiskOnline);
        break;
    case kWriteCache:
        if (volume)
            (*volume)["writeCache"] = frame.ActionDataWord;
        status = volume ? 0 : kInvalidField;
        break;
    case kVolumeName:
        if (volume && request.dataOut && request.dataOutSize >= 16)
            setRawText(*volume, "name",
                       std::string(reinterpret_cast<const char*>(request.dataOut),
                                   strnlen(reinterpret_cast<const char*>(request.dataOut), 16)));
        status = volume && request.dataOut && request.dataOutSize >= 16 ? 0 : kInvalidField;
        break;
    case kCreateHotSpare:
        status = createHotSpare(adapter, frame.ActionDataWord);
        break;
    case kDeleteHotSpare:
        status = deleteHotSpare(adapter, frame.PhysDiskNum);
        break;
    case MPI2_RAID_ACTION_START_RAID_FUNCTION:
        status = startFunction(adapter, volume, frame.ActionDataWord);
        break;
    default:
        status = stopFunction(adapter, volume, frame.ActionDataWord);
        break;
    }
    reply.IOCStatus = status;
    // A refused action changed nothing: the world is not written.
    return status == 0 ? 1 : 0;
}

} // namespace hba
} // namespace sim
