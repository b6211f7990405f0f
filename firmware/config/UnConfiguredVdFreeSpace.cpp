// The plan of a further virtual drive in a free-space segment of a drive group.
#include <new>

#include "base/RaidLevel.h"
#include "firmware/config/UnConfiguredVd.h"
#include "firmware/config/UnConfiguredVdDefaults.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"

namespace {

// The group's first array when it is homogeneous, else null.
Array* firstHomogeneousArray(DiskGroup* group) {
    ArrayList<Array*>* arrays = nullptr;
    // An empty list counts as no array, so get(0) below is reached only when there is a first
    // entry.
    if (!group || group->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0)
        return nullptr;
    Array* array = arrays->get(0);
    if (!array || array->isHomogeneous() != 1)
        return nullptr;
    return array;
}

// Null goes in and null comes out, so callers can chain this straight onto firstHomogeneousArray
// without a check in between. A failed query and an empty list also give null.
VirtualDisk* firstVd(Array* array) {
    ArrayList<VirtualDisk*>* vds = nullptr;
    if (!array || array->getVdList(&vds) != 0 || !vds || vds->getCount() == 0)
        return nullptr;
    return vds->get(0);
}

// Frees the list together with the segments it holds. getFreeSpaceList needs this when a query
// fails halfway, because its caller then never receives the list.
void deleteSegments(ArrayList<ArraySpaceInfo*>* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

} // namespace

UnCfgdVdOnFreeSpOnPd::UnCfgdVdOnFreeSpOnPd(Controller* controller, DiskGroup* group, uint8_t stripe,
                                           uint8_t ioPolicy, uint8_t readPolicy, uint8_t writePolicy,
                                           uint8_t badBbuWriteCache, uint8_t exclusiveAccess)
    : UnConfiguredVd(controller, stripe, ioPolicy, readPolicy, writePolicy, badBbuWriteCache,
                     exclusiveAccess),
      diskGroup(group), segment(nullptr), skipSizeCheck(0) {
    // The status is dropped on purpose of construction going on: if the type cannot be read,
    // encryptionType keeps what the base constructor left there.
    readDgEncryptionType();
}

// The caller owns the returned plan. No segment is set yet, so getSizeAvailable answers -1 until
// setFreeSpace has been called.
UnCfgdVdOnFreeSpOnPd* UnCfgdVdOnFreeSpOnPd::create(Controller* controller, DiskGroup* group) {
    if (!controller || !group)
        return nullptr;
    PlanDefaults defaults;
    if (!readPlanDefaults(controller, &defaults))
        return nullptr;
    return new (std::nothrow)
        UnCfgdVdOnFreeSpOnPd(controller, group, defaults.stripe, defaults.ioPolicy, defaults.readPolicy,
                             defaults.writePolicy, defaults.badBbuWriteCache, 0);
}

int32_t UnCfgdVdOnFreeSpOnPd::readDgEncryptionType() {
    VirtualDisk* vd = firstVd(firstHomogeneousArray(diskGroup));
    uint8_t type = 0;
    if (!vd || vd->getEncryptionType(&type) != 0)
        return -1;
    encryptionType = type;
    return 0;
}

int32_t UnCfgdVdOnFreeSpOnPd::hasFirstVd() {
    return firstVd(firstHomogeneousArray(diskGroup)) ? 0 : -1;
}

int32_t UnCfgdVdOnFreeSpOnPd::getConfigurableRaidLevelList(ArrayList<uint8_t>** levels, uint8_t) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return -1;
    uint8_t raid1e = 0;
    int32_t status = static_cast<int32_t>(adapter->isEnhancedRaid1Esupported(&raid1e));
    if (status != 0)
        return status;
    VirtualDisk* vd = firstVd(firstHomogeneousArray(diskGroup));
    if (!vd)
        return -1;
    uint8_t primary = 0;
    uint8_t depth = 0;
    status = static_cast<int32_t>(vd->getPrl(&primary));
    if (status == 0)
        status = static_cast<int32_t>(vd->getSpanDepth(&depth));
    if (status != 0)
        return status;
    uint8_t level;
    // The primary level and span depth of the group's first virtual drive together decide the
    // plan's level. Primary 5 gives 5 at depth 1 and 33 (RAID50) at depth 2.
    switch (primary) {
    case 0:
        level = depth == 1 ? 0 : 36;
        break;
    case 1:
        // With enhanced RAID-1E a mirror over several spans still counts as level 1; without it,
        // depth 2 gives 32 (RAID10).
        level = (depth == 1 || raid1e == 1) ? 1 : 32;
        break;
    case 5:
        level = depth == 1 ? 5 : 33;
        break;
    case 6:
        level = depth == 1 ? 6 : 34;
        break;
    default:
        return -1;
    }
    ArrayList<uint8_t>* result = new (std::nothrow) ArrayList<uint8_t>(4);
    if (!result)
        return -1;
    result->add(level);
    // Confirms that the level really went into the list before the plan or the output is changed.
    if (result->getCount() != 1) {
        delete result;
        return -1;
    }
    // Set after the last failure exit, so an error keeps the earlier level. getSizeAvailable and
    // computeValidSize choose their formula by this field.
    raidLevel = level;
    *levels = result;
    return 0;
}

int32_t UnCfgdVdOnFreeSpOnPd::getFreeSpaceList(ArrayList<ArraySpaceInfo*>** list) {
    if (!list)
        return -1;
    Array* array = nullptr;
    ArrayList<Array*>* arrays = nullptr;
    // The cast gives null when the first array is not an ArrayHmg, so such a group ends in -1 just
    // like a group without arrays.
    if (diskGroup && diskGroup->getArrayList(&arrays) == 0 && arrays && arrays->getCount() > 0)
        array = dynamic_cast<ArrayHmg*>(arrays->get(0));
    if (!array)
        return -1;
    ArrayList<ArraySpaceInfo*>* segments = nullptr;
    int32_t status = static_cast<int32_t>(array->getFreeSpaceList(&segments));
    if (status != 0)
        return status;
    // The minimum is counted in blocks of the segment, whatever the block size.
    for (uint16_t i = 0; i < segments->getCount();) {
        uint64_t usable = 0;
        status = static_cast<int32_t>(array->getUsableFreeSpace(segments->get(i), &usable));
        if (status != 0) {
            // The caller never sees the list on this path, so the segments kept so far must be
            // freed here.
            deleteSegments(segments);
            return status;
        }
        if (usable < kMinimumBlocks) {
            // The segment is deleted while the list still holds its pointer. The index stays where
            // it is, because the next segment moves into this position; advancing would skip it.
            delete segments->get(i);
            segments->removeAt(i);
        } else {
            ++i;
        }
    }
    *list = segments;
    return 0;
}

// Only the pointer is kept, so a segment taken from getFreeSpaceList must not be deleted while the
// plan still uses it. A null argument leaves the earlier choice in place.
int32_t UnCfgdVdOnFreeSpOnPd::setFreeSpace(ArraySpaceInfo* chosen) {
    if (!chosen)
        return -1;
    segment = chosen;
    return 0;
}

int32_t UnCfgdVdOnFreeSpOnPd::getFreeSpace(ArraySpaceInfo** chosen) {
    if (!segment)
        return -1;
    *chosen = segment;
    return 0;
}

// Adds up one span capacity per array of the group, taking the segment's size as the space on each
// drive. It needs a chosen segment and a level, and writes the output only on success.
int32_t UnCfgdVdOnFreeSpOnPd::getSizeAvailable(uint64_t* available) {
    ArrayList<Array*>* arrays = nullptr;
    if (!segment || !diskGroup || raidLevel == kLevelNotSet || diskGroup->getArrayList(&arrays) != 0 ||
        !arrays)
        return -1;
    // Rounds down to whole stripes: with stripe code 7 the mask clears the low 7 bits, so 1000
    // blocks become 896.
    const uint64_t perDrive = segment->getSize() & stripeMask();
    uint64_t total = 0;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* drives = nullptr;
        Array* array = arrays->get(i);
        if (!array)
            return -1;
        int32_t status = static_cast<int32_t>(array->getPdList(&drives));
        if (status != 0)
            return status;
        uint64_t spanCapacity = 0;
        // Passing false keeps levels 17 and 35 out. A RAID5 array of 4 drives with 896 blocks each
        // adds (4 - 1) x 896 = 2688.
        status = planSpanCapacity(raidLevel, drives->getCount(), perDrive, false, &spanCapacity);
        if (status != 0)
            return status;
        total += spanCapacity;
    }
    *available = total;
    return 0;
}

int32_t UnCfgdVdOnFreeSpOnPd::computeValidSize(uint64_t* valid) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return -1;
    Adapter* adapter = nullptr;
    int32_t status = manager->getAdapter(&adapter);
    if (status != 0)
        return status;
    ArrayList<Array*>* arrays = nullptr;
    if (!adapter || !diskGroup || diskGroup->getArrayList(&arrays) != 0 || !arrays || arrays->getCount() == 0)
        return -1;

    // The block size only serves to scale the minimum size, so a group without a readable virtual
    // drive goes on with 0 instead of failing.
    uint16_t blockSize = 0;
    VirtualDisk* vd = firstVd(arrays->get(0));
    if (!vd || vd->getBlockSizeOfVd(&blockSize) != 0)
        blockSize = 0;
    const uint64_t request = raisedToMinimum(size, blockSize);
    const uint64_t spanCount = arrays->getCount();
    const uint64_t perSpan = request / spanCount;
    const uint64_t mask = stripeMask();

    // Each array is one span with its own drive count.
    auto driveCount = [arrays](uint16_t index, uint64_t* count) -> bool {
        ArrayList<PhysicalDevice*>* drives = nullptr;
        Array* array = arrays->get(index);
        if (!array || array->getPdList(&drives) != 0)
            return false;
        *count = drives->getCount();
        return true;
    };
    // The drives of the whole group are counted first because the enhanced mirror is striped over
    // all arrays at once, not span by span.
    uint64_t totalDrives = 0;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        uint64_t n = 0;
        if (!driveCount(i, &n))
            return -1;
        totalDrives += n;
    }

    if (raidLevel == kRaid1 || raidLevel == kRaid10) {
        uint8_t raid1e = 0;
        // A failed query counts as no support, and a single array of two drives stays an ordinary
        // mirror. With 3 drives, stripe code 7 and a request of 300000, each drive gets 600000 / 3
        // = 200000, rounded to 199936, and the result is 3 x 199936 / 2 = 299904.
        if (adapter->isEnhancedRaid1Esupported(&raid1e) == 0 && raid1e == 1 &&
            (spanCount > 1 || totalDrives >= 3)) {
            // Several arrays without drives pass the span test with a total of 0, which
            // enhancedMirrorSize would divide by.
            if (totalDrives == 0)
                return -1;
            *valid = enhancedMirrorSize(request, totalDrives, mask);
            return 0;
        }
    }
    uint64_t total = 0;
    for (uint16_t i = 0; i < arrays->getCount(); ++i) {
        uint64_t n = 0;
        if (!driveCount(i, &n))
            return -1;
        uint64_t spanSize = 0;
        // Every array gets the same share of the request, but is rounded with its own drive count,
        // so the spans may differ in size.
        if (stripedSpanSize(raidLevel, n, perSpan, mask, &spanSize) != 0)
            return -1;
        total += spanSize;
    }
    *valid = total;
    return 0;
}

// The verdict becomes 1 only on the success path; every refusal leaves it at 0 and returns a
// non-zero status.
int32_t UnCfgdVdOnFreeSpOnPd::isConfigValid(uint8_t* valid) {
    *valid = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return -1;
    // The waiver needs both the adapter's answer and the plan's own flag. It skips only the
    // comparison with the available space; the match with the valid size below still applies.
    const bool waived = adapter->isCtrlOmbrelHalvorn() != 0 && skipSizeCheck;
    if (!waived) {
        uint64_t available = 0;
        int32_t status = getSizeAvailable(&available);
        if (status != 0)
            return status;
        if (size > available || size == 0)
            return -1;
    }
    uint64_t validSize = 0;
    int32_t status = getValidSize(&validSize);
    if (status != 0)
        return status;
    // The plan's size must already be one the controller would allocate, so a caller can store the
    // result of getValidSize with setSize before asking.
    if (validSize != size)
        return -1;
    uint8_t slicing = 0;
    // Single-span levels pass at once. Spanned ones need slicing with spanning, and a failed query
    // counts as no support.
    if (!adapter->isMultiSpanRaidLevel(raidLevel) ||
        (adapter->isSlicingSupportedWithSpanning(&slicing) == 0 && slicing == 1)) {
        *valid = 1;
        return 0;
    }
    return -1;
}
