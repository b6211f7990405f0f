// Hot spares named with the add vd command, dedicated to the new virtual drive,
// and the re-span of a RAID 1 or RAID 10 drive list for enhanced RAID 1E.
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Json.h"
#include "output/Resource.h"
#include "output/SizeFormat.h"

namespace {
// Dedicates the hot spares requested with a new virtual drive to its arrays, and regroups the
// user's drive list into spans chosen by the controller. assignHotSpares calls setHSP for the work
// and turns a nonzero status into a failure message, plus a result row when a size was given. The
// spares' addresses follow those of the array drives in the options, so totalPdCount must be set
// before. respanForRaid1E works separately: it sends the drives' ids in a byte record, reads the
// spans back from the same record and replaces userPdListListPtr_ only once the answer has been
// checked.
typedef json::TrivialType_T<std::string> JString;
typedef json::TrivialType_T<long> JLong;

// Whole state values are compared, not bits, so 0x81 does not match. setHSP refuses a drive in one
// of these states before it tries to make it a spare.
bool isShielded(uint16_t state) {
    return state == 0x80 || state == 0x82 || state == 0x90;
}

// The LD span list record for n drives: sizes and the device ids in command
// order; the controller fills the span count, the drives per span and the ids
// in span order.
enum : uint32_t {
    // All but kMaxSpans are byte offsets. The drives-per-span bytes fill 8 to 15, so a ninth span
    // would read into the list size at 16; the span count is therefore checked before those bytes
    // are used.
    kSpanCountAt = 4,
    kDrivesPerSpanAt = 8,
    kMaxSpans = 8,
    kListSizeAt = 16,
    kDriveCountAt = 20,
    // Two bytes per drive start here: four drives fill 26 to 33, which gives the record size of
    // 34.
    kDeviceIdsAt = 26,
};

// The low byte goes first whatever the byte order of the host: 0x0123 is stored as 23 01. Bits
// above the lower sixteen are dropped.
void putLe16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void putLe32(uint8_t* at, uint32_t value) {
    for (int b = 0; b < 4; ++b)
        at[b] = static_cast<uint8_t>(value >> (8 * b));
}

// Frees the inner lists before the outer one that holds their pointers. Null is accepted.
void deleteLists(ArrayList<ArrayList<PhysicalDevice*>*>* lists) {
    if (!lists)
        return;
    for (uint16_t i = 0; i < lists->getCount(); ++i)
        delete lists->get(i);
    delete lists;
}

} // namespace

void AddVDCp::addHotSpareRow(KeyValueView& options, int32_t status) {
    DebugScope scope("AddVDCp::addHotSpareRow");
    KeyValue* size = options.get(TOKEN_SIZE, 0);
    if (!size)
        return;
    const int64_t blocks = size->getLongValue();
    char text[64] = {};
    // Halving turns 512-byte blocks into KB: 2097152 blocks give 1048576 KB. A negative count
    // becomes 0 here, since the unsigned cast would make it huge.
    const uint64_t kb = blocks > 0 ? static_cast<uint64_t>(blocks) / 2 : 0;
    if (Resource::getInstance()->getEdition() == 3)
        formatSizeIec(kb, text);
    else
        formatSize(kb, text);
    // The firmware's text comes first when the status has one; otherwise the description is just
    // the assigning phrase, without a leading comma.
    std::string described = getfwerrordescription(status);
    if (!described.empty())
        described += ", ";
    char assigning[100];
    snprintf(assigning, sizeof(assigning), "Failed assigning %s", Resource::getInstance()->spareTerm);
    described += assigning;
    json::Object row;
    row[Resource::getInstance()->vdTerm] = JString(text);
    row["ErrCd"] = JLong(status);
    row["Status"] = JString("Failed");
    row["Description"] = JString(described);
    detailedStatus->Insert(row);
}

// Status 0 covers both cases that need no report: no spares requested, and all of them assigned.
// On failure the general text replaces whatever setHSP left in message.
int32_t AddVDCp::assignHotSpares(CommandContext& context, VdId* newVdId) {
    DebugScope scope("AddVDCp::assignHotSpares");
    KeyValueView& options = context.options;
    const int32_t status = setHSP(context, newVdId);
    if (status == 0)
        return scope.exit(0);
    if (options.count(TOKEN_SIZE) > 0)
        addHotSpareRow(options, status);
    snprintf(message, sizeof(message), "Failed assigning %s", Resource::getInstance()->spareTerm);
    return scope.exit(fail(status, message));
}

// Assigns the spares in command order and ends at the first failure. Spares assigned before that
// point stay assigned, as nothing here takes them back.
int32_t AddVDCp::setHSP(CommandContext& context, VdId* newVdId) {
    DebugScope scope("AddVDCp::setHSP");
    KeyValueView& options = context.options;
    const int spares = options.intValue(TOKEN_HOTSPARE, 0, 0);
    if (spares <= 0)
        return scope.exit(0);
    RaidManager* manager = context.manager;
    if (!manager)
        return scope.exit(fail(-1, nullptr));
    debugLog(4, "Calling Raid Manager init");
    // Runs before the lookups, so that the virtual drive, its spans and its arrays come from the
    // refreshed model.
    manager->refresh();

    VirtualDisk* vd = nullptr;
    int32_t status = newVdId ? manager->getVd(newVdId, &vd) : -1;
    debugLog(4, "getVd return status is %d", status);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (!vd)
        return scope.exit(fail(3, nullptr));
    ArrayList<Span*>* spans = nullptr;
    status = static_cast<int32_t>(vd->getSpanList(&spans));
    debugLog(4, "getSpanList return status is %d", status);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (!spans)
        return scope.exit(fail(3, nullptr));
    // Collects the array of each span, because makeSpare takes them together: for a drive with two
    // spans, each spare is dedicated to both arrays.
    ArrayList<Array*> arrays(4);
    for (uint16_t i = 0; i < spans->getCount(); ++i) {
        Array* array = nullptr;
        // A null span becomes status -1 here and so takes the same error path as a failed
        // getArray.
        status = spans->get(i) ? static_cast<int32_t>(spans->get(i)->getArray(&array)) : -1;
        debugLog(4, "getArray return status is %d", status);
        if (status != 0)
            return scope.exit(fail(status, nullptr));
        if (!array)
            return scope.exit(fail(3, nullptr));
        arrays.add(array);
    }
    uint16_t vdBlockSize = 0;
    vd->getBlockSizeOfVd(&vdBlockSize);

    status = 0;
    for (int i = 0; i < spares; ++i) {
        // With totalPdCount 4 and two spares, the spares are read at positions 4 and 5, after the
        // array drives at 0 to 3.
        const uint32_t at = static_cast<uint32_t>(totalPdCount + i);
        uint16_t enclosure = static_cast<uint16_t>(options.intValue(TOKEN_OBJ_ENCLOSURE, at, 0));
        const uint8_t slot = static_cast<uint8_t>(options.intValue(TOKEN_OBJ_PD, at, 0));
        debugLog(4, "enclId is %d slotId is %d", enclosure, slot);
        // The enclosure is passed by pointer and can be changed by the check, so the address for
        // getPd is built only afterwards.
        const int s = validateEnclId(context.wrapper, &enclosure);
        debugLog(4, "validateEnclId return status is %d enclId is %d", s, enclosure);
        if (s != 0)
            return scope.exit(fail(s, nullptr));
        EnclSlotId address(enclosure, slot);
        PhysicalDevice* drive = manager->getPd(&address);
        if (!drive) {
            // The drives were checked at the start; one gone since is a failure.
            debugLog(4, "pdPtr is NULL");
            status = 12;
            break;
        }
        uint16_t state = 0;
        drive->getFwState(&state);
        debugLog(4, "PD FW state is %d", state);
        if (isShielded(state)) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(25));
            return scope.exit(fail(-1, message));
        }
        uint16_t driveBlockSize = 0;
        drive->getBlockSize(&driveBlockSize);
        // A spare must match the virtual drive's block size: a drive with 4096-byte blocks is
        // refused for a virtual drive with 512-byte blocks.
        if (driveBlockSize != vdBlockSize) {
            debugLog(4, "blockSizeOfPd is %d blockSizeOfVd is %d", driveBlockSize, vdBlockSize);
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(26));
            return scope.exit(fail(-2, message));
        }
        status = static_cast<int32_t>(drive->makeSpare(&arrays, 1, 0));
        debugLog(4, "makeSpare return status is %d", status);
        if (status != 0)
            break;
    }
    return scope.exit(status);
}

// Returns 0 with the list untouched when the re-span does not apply: another RAID level, two
// drives or fewer, no list, or a controller that does not report support.
int32_t AddVDCp::respanForRaid1E(Adapter* adapter, uint32_t driveCount) {
    DebugScope scope("AddVDCp::respanForRaid1E");
    if ((raidLevel != 1 && raidLevel != 0x20) || driveCount <= 2 || !userPdListListPtr_)
        return scope.exit(0);
    uint8_t enhanced = 0;
    const uint32_t result = adapter->isEnhancedRaid1Esupported(&enhanced);
    debugLog(4, "Values of isEnhRaid1ESupported is %d retCode is %d", enhanced, result);
    if (result != 0 || enhanced != 1)
        return scope.exit(0);
    // From here the drives count as one array, however many spans the controller returns: six
    // drives give pdPerArray 6 and numArrays 1.
    pdPerArray = static_cast<int32_t>(driveCount);
    numArrays = 1;

    // The drives in command order, flat, and their device ids in the record.
    ArrayList<PhysicalDevice*> flat(4);
    for (uint16_t s = 0; s < userPdListListPtr_->getCount(); ++s)
        for (uint16_t i = 0; i < userPdListListPtr_->get(s)->getCount(); ++i)
            flat.add(userPdListListPtr_->get(s)->get(i));
    const uint32_t n = flat.getCount();
    // 26 bytes of header and two per drive: four drives need (4 + 13) * 2 = 34 bytes.
    const uint32_t size = (n + 13) * 2;
    uint8_t* record = new (std::nothrow) uint8_t[size];
    if (!record)
        return scope.exit(fail(-1, nullptr));
    memset(record, 0, size);
    putLe32(record, size);
    // The list size counts from its own offset, 16, to the end of the record: for four drives (4 +
    // 5) * 2 = 18, which is 34 - 16.
    putLe32(record + kListSizeAt, (n + 5) * 2);
    putLe32(record + kDriveCountAt, n);
    for (uint32_t i = 0; i < n; ++i) {
        uint16_t deviceId = 0xFFFF;
        flat.get(static_cast<uint16_t>(i))->getDeviceId(&deviceId);
        putLe16(record + kDeviceIdsAt + 2 * i, deviceId);
    }
    void* buffer = record;
    const int32_t status = static_cast<int32_t>(adapter->getLDSpanList(&buffer));
    if (status != 0) {
        delete[] record;
        return scope.exit(status);
    }

    ArrayList<ArrayList<PhysicalDevice*>*>* spans =
        new (std::nothrow) ArrayList<ArrayList<PhysicalDevice*>*>(4);
    if (!spans) {
        debugLog(4, "raid1ePdListListPtr_ is NULL");
        delete[] record;
        return scope.exit(fail(-1, nullptr));
    }
    // The controller's spans must hand back exactly the drives sent.
    ByteReader answer(record, size);
    const uint32_t spanCount = answer.u32(kSpanCountAt);
    // Without a span, or with more than the record has room for, the loop below is skipped and the
    // answer rejected.
    bool refused = spanCount == 0 || spanCount > kMaxSpans;
    // Runs on across the spans, as the ids are one flat sequence: with two spans of three drives,
    // the second span reads ids 3 to 5.
    uint32_t index = 0;
    for (uint32_t s = 0; s < spanCount && !refused; ++s) {
        ArrayList<PhysicalDevice*>* span = new (std::nothrow) ArrayList<PhysicalDevice*>(4);
        if (!span) {
            debugLog(4, "raidPdListPtr is NULL");
            deleteLists(spans);
            delete[] record;
            return scope.exit(fail(-1, nullptr));
        }
        // Added while still empty, so that deleteLists also frees this span if a later drive is
        // refused.
        spans->add(span);
        const uint8_t drives = record[kDrivesPerSpanAt + s];
        for (uint8_t d = 0; d < drives && !refused; ++d, ++index) {
            // Drive counts adding up to more than were sent would read ids past the end of the
            // record.
            if (index >= n) {
                refused = true;
                break;
            }
            const uint16_t wanted = answer.u16(kDeviceIdsAt + 2 * index);
            PhysicalDevice* match = nullptr;
            for (uint16_t k = 0; k < flat.getCount() && !match; ++k) {
                uint16_t deviceId = 0xFFFF;
                flat.get(k)->getDeviceId(&deviceId);
                debugLog(4, "deviceId is %d ldSpanList->pdDeviceList.deviceId[index] is %d", deviceId,
                         wanted);
                if (deviceId == wanted)
                    match = flat.get(k);
            }
            if (!match)
                refused = true;
            else
                span->add(match);
        }
    }
    delete[] record;
    // An answer with too few drives is caught here: three ids placed out of four sent leave index
    // at 3. The user's list is still intact at this point.
    if (refused || index != n) {
        deleteLists(spans);
        return scope.exit(fail(-1, nullptr));
    }
    debugLog(4, "Deleting the userPdListListPtr_");
    // The old list goes before the pointer is overwritten, since no other reference to it is kept
    // here. The member then takes over the new lists.
    clearUserPdList();
    userPdListListPtr_ = spans;
    raidLevel = 1;
    return scope.exit(0);
}
