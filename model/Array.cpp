#include "model/Array.h"

#include <new>

#include "base/RaidLevel.h"
#include "model/Adapter.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/Span.h"
#include "model/Spare.h"
#include "model/VirtualDisk.h"

namespace {

const uint32_t kFailure = static_cast<uint32_t>(-1);

template <class T> uint32_t appendCreating(ArrayList<T*>*& list, T* element) {
    if (!list) {
        list = new (std::nothrow) ArrayList<T*>(4);
        if (!list)
            return kFailure;
    }
    list->add(element);
    return 0;
}

void deleteSegments(SpaceList* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

// Appends a new segment; false when it cannot be allocated.
bool appendSegment(SpaceList* list, uint64_t start, uint64_t count, VirtualDisk* owner) {
    ArraySpaceInfo* segment = new (std::nothrow) ArraySpaceInfo(start, count, owner);
    if (!segment)
        return false;
    uint16_t before = list->getCount();
    list->add(segment);
    if (list->getCount() == before) {
        delete segment;
        return false;
    }
    return true;
}

// A drive counts as present when its presence can be read and says present.
bool isPresent(PhysicalDevice* drive) {
    uint8_t missing = 1;
    return drive && drive->isPdMissing(&missing) == 0 && missing == 0;
}

} // namespace

Array::Array(ArrayData* data, Controller* controller)
    : RaidElement(data, controller), arrayData(data), drives(nullptr), vds(nullptr), diskGroup(nullptr),
      spares(nullptr) {}

Array::~Array() {
    if (spares) {
        for (uint16_t i = 0; i < spares->getCount(); ++i) {
            Spare* spare = spares->get(i);
            ArrayList<Array*>* dedicated = nullptr;
            if (!spare || spare->getDedicatedArrayList(&dedicated) != 0 || !dedicated)
                continue;
            for (uint16_t j = 0; j < dedicated->getCount(); ++j) {
                if (dedicated->get(j) == this) {
                    dedicated->removeAt(j);
                    break;
                }
            }
        }
    }
    delete spares;
    delete vds;
    delete drives;
}

uint32_t Array::setDiskGroup(DiskGroup* group) {
    diskGroup = group;
    return 0;
}

uint32_t Array::addPd(PhysicalDevice* drive) {
    return appendCreating(drives, drive);
}

uint32_t Array::addVd(VirtualDisk* vd) {
    return appendCreating(vds, vd);
}

uint32_t Array::addSpare(Spare* spare) {
    return appendCreating(spares, spare);
}

uint32_t Array::checkPresent() {
    uint8_t missing = 0;
    uint32_t status = isMissing(&missing);
    if (status != 0)
        return status;
    return missing ? kFailure : 0;
}

uint32_t Array::getPdList(ArrayList<PhysicalDevice*>** list) {
    uint32_t status = checkPresent();
    if (status != 0)
        return status;
    if (!drives)
        return kFailure;
    *list = drives;
    return 0;
}

uint32_t Array::getVdList(ArrayList<VirtualDisk*>** list) {
    if (!vds)
        return kFailure;
    *list = vds;
    return 0;
}

uint32_t Array::getSpareList(ArrayList<Spare*>** list) {
    *list = spares;
    return 0;
}

uint32_t Array::getDiskGroup(DiskGroup** group) {
    if (!diskGroup)
        return kFailure;
    *group = diskGroup;
    return 0;
}

uint32_t Array::isMissing(uint8_t* missing) {
    return arrayData->isMissing(missing);
}

uint32_t Array::getSize(uint64_t* size) {
    uint32_t status = checkPresent();
    return status != 0 ? status : arrayData->getSize(size);
}

uint32_t Array::getArrayRef(uint16_t* ref) {
    uint32_t status = checkPresent();
    return status != 0 ? status : arrayData->getArrayRef(ref);
}

uint32_t Array::getMaxLdPerArray(uint8_t* count) {
    uint32_t status = checkPresent();
    return status != 0 ? status : arrayData->getMaxLdPerArray(count);
}

uint32_t Array::getMinPdSize(uint64_t* size) {
    ArrayList<PhysicalDevice*>* list = nullptr;
    uint32_t status = getPdList(&list);
    if (status != 0)
        return status;
    uint64_t smallest = 0;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* drive = list->get(i);
        if (!isPresent(drive))
            continue;
        uint64_t coerced = 0;
        status = drive->getCoercedSize(&coerced);
        if (status != 0)
            return status;
        // A kept 0 counts as none yet.
        if (smallest == 0 || coerced < smallest)
            smallest = coerced;
    }
    *size = smallest;
    return 0;
}

uint32_t Array::expandArray() {
    uint64_t size = 0;
    uint32_t status = getMinPdSize(&size);
    if (status != 0)
        return status;
    return arrayData->expandArray(size);
}

uint32_t Array::doesAnyPdContainFrnCfg(uint8_t* found) {
    ArrayList<PhysicalDevice*>* list = nullptr;
    uint32_t status = getPdList(&list);
    if (status != 0)
        return status;
    for (uint16_t i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* drive = list->get(i);
        if (!isPresent(drive))
            continue;
        uint8_t foreign = 0;
        status = drive->doesPdContainFrnCfg(&foreign);
        if (status != 0)
            return status;
        if (foreign) {
            *found = 1;
            return 0;
        }
    }
    *found = 0;
    return 0;
}

uint32_t Array::isOptimal(uint8_t* optimal) {
    if (!vds)
        return kFailure;
    uint32_t status = 0;
    for (uint16_t i = 0; i < vds->getCount(); ++i) {
        VirtualDisk* vd = vds->get(i);
        uint8_t state = 0;
        status = vd ? vd->getState(&state) : kFailure;
        if (state != 3) {
            *optimal = 0;
            return status;
        }
    }
    *optimal = 1;
    return status;
}

int Array::compareVdStart(const void* first, const void* second) {
    VirtualDisk* a = *static_cast<VirtualDisk* const*>(first);
    VirtualDisk* b = *static_cast<VirtualDisk* const*>(second);
    uint64_t startA = 0;
    uint64_t startB = 0;
    if (!a || !b || a->getStartBlock(&startA) != 0 || b->getStartBlock(&startB) != 0)
        return 0;
    // Equal starts compare equal so that the comparator stays consistent for qsort.
    if (startA == startB)
        return 0;
    return startA > startB ? 1 : -1;
}

uint32_t Array::blocksUsedPerDrive(VirtualDisk* vd, uint8_t raid1e, uint8_t srl03, uint64_t arraySize,
                                   uint64_t* used) {
    uint64_t capacity = 0;
    uint8_t level = 0;
    uint8_t depth = 0;
    if (vd->getVdSize(&capacity) != 0 || vd->getPrl(&level) != 0 || vd->getSpanDepth(&depth) != 0 ||
        depth == 0)
        return kFailure;
    if (depth > 1 && srl03) {
        *used = arraySize;
        return 0;
    }
    uint64_t perSpan = capacity / depth;
    uint8_t n = 0;
    if (vd->getNumDrivesPerSpan(&n) != 0)
        return kFailure;
    switch (level) {
    case kRaid0:
        if (n == 0)
            return kFailure;
        *used = perSpan / n;
        return 0;
    case kRaid1:
        if (raid1e && depth != 1) {
            // Enhanced RAID-1E stripes over every drive of every span.
            ArrayList<Span*>* spans = nullptr;
            uint32_t status = vd->getSpanList(&spans);
            if (status != 0)
                return status;
            if (!spans)
                return kFailure;
            uint64_t driveCount = 0;
            for (uint16_t i = 0; i < spans->getCount(); ++i) {
                Span* span = spans->get(i);
                Array* array = nullptr;
                if (!span)
                    return kFailure;
                status = span->getArray(&array);
                if (status != 0)
                    return status;
                ArrayList<PhysicalDevice*>* list = nullptr;
                status = array ? array->getPdList(&list) : kFailure;
                if (status != 0)
                    return status;
                driveCount += list->getCount();
            }
            if (driveCount == 0)
                return kFailure;
            *used = (capacity * 2) / driveCount;
            return 0;
        }
        if (n == 0)
            return kFailure;
        *used = (perSpan * 2) / n;
        return 0;
    case kRaid5:
        if (n < 2)
            return kFailure;
        *used = perSpan / (n - 1);
        return 0;
    case kRaid6:
        if (n < 3)
            return kFailure;
        *used = perSpan / (n - 2);
        return 0;
    default:
        return kFailure;
    }
}

uint32_t Array::getSpaceUsageInfo(SpaceList** list) {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return kFailure;
    uint8_t raid1e = 0;
    uint8_t srl03 = 0;
    uint8_t missing = 0;
    uint32_t status = adapter->isEnhancedRaid1Esupported(&raid1e);
    if (status == 0)
        status = adapter->isSRL03Supported(&srl03);
    if (status == 0)
        status = isMissing(&missing);
    if (status != 0)
        return status;
    if (missing || !vds)
        return kFailure;

    SpaceList* result = new (std::nothrow) SpaceList(4);
    ArrayList<VirtualDisk*>* ordered = new (std::nothrow) ArrayList<VirtualDisk*>(vds->getCount());
    if (!result || !ordered) {
        delete result;
        delete ordered;
        return kFailure;
    }
    for (uint16_t i = 0; i < vds->getCount(); ++i)
        ordered->add(vds->get(i));

    status = 0;
    if (ordered->getCount() == 1) {
        // A single spanned virtual drive without RAID-1E support fills the array.
        VirtualDisk* vd = ordered->get(0);
        uint8_t secondary = 0;
        if (!vd || vd->getSrl(&secondary) != 0) {
            status = kFailure;
        } else if (secondary == 3 && !raid1e) {
            uint64_t start = 0;
            uint64_t capacity = 0;
            if (vd->getStartBlock(&start) != 0 || vd->getVdSize(&capacity) != 0 ||
                !appendSegment(result, start, capacity, vd))
                status = kFailure;
            delete ordered;
            if (status != 0) {
                deleteSegments(result);
                return status;
            }
            *list = result;
            return 0;
        }
    }
    uint64_t arraySize = 0;
    if (status == 0) {
        ordered->sort(&Array::compareVdStart);
        status = getSize(&arraySize);
    }
    uint64_t cursor = 0;
    for (uint16_t i = 0; status == 0 && i < ordered->getCount(); ++i) {
        VirtualDisk* vd = ordered->get(i);
        uint64_t start = 0;
        if (!vd || vd->getStartBlock(&start) != 0) {
            status = kFailure;
            break;
        }
        if (cursor < start) {
            if (!appendSegment(result, cursor, start - cursor, nullptr)) {
                status = kFailure;
                break;
            }
            cursor = start;
        }
        uint64_t used = 0;
        status = blocksUsedPerDrive(vd, raid1e, srl03, arraySize, &used);
        if (status != 0)
            break;
        if (!appendSegment(result, cursor, used, vd)) {
            status = kFailure;
            break;
        }
        cursor += used;
    }
    // Virtual drives reported beyond the array's end leave no trailing free segment.
    if (status == 0 && cursor < arraySize && !appendSegment(result, cursor, arraySize - cursor, nullptr))
        status = kFailure;
    delete ordered;
    if (status != 0) {
        deleteSegments(result);
        return status;
    }
    *list = result;
    return 0;
}

uint32_t Array::getFreeSpaceList(SpaceList** list) {
    uint8_t missing = 0;
    uint32_t status = isMissing(&missing);
    if (status != 0)
        return status;
    if (missing)
        return kFailure;
    SpaceList* all = nullptr;
    status = getSpaceUsageInfo(&all);
    if (status != 0)
        return status;
    SpaceList* free = new (std::nothrow) SpaceList(4);
    if (!free) {
        deleteSegments(all);
        return kFailure;
    }
    for (uint16_t i = 0; i < all->getCount(); ++i) {
        ArraySpaceInfo* segment = all->get(i);
        uint16_t before = free->getCount();
        if (segment && !segment->getVd())
            free->add(segment);
        if (free->getCount() == before)
            delete segment;
    }
    delete all;
    if (free->getCount() == 0) {
        delete free;
        return kNoFreeSpace;
    }
    *list = free;
    return 0;
}

uint32_t Array::getUsableFreeSpace(ArraySpaceInfo* segment, uint64_t* capacity) {
    uint32_t status = checkPresent();
    if (status != 0)
        return status;
    if (!segment || !vds || vds->getCount() == 0 || !vds->get(0))
        return kFailure;
    uint8_t level = 0;
    status = vds->get(0)->getPrl(&level);
    if (status != 0)
        return status;
    uint64_t n = drives ? drives->getCount() : 0;
    uint64_t count = segment->getSize();
    switch (level) {
    case kRaid0:
        *capacity = n * count;
        return 0;
    case kRaid1:
        *capacity = n * count / 2;
        return 0;
    case kRaid5:
        if (n < 1)
            return kFailure;
        *capacity = (n - 1) * count;
        return 0;
    case kRaid6:
        if (n < 2)
            return kFailure;
        *capacity = (n - 2) * count;
        return 0;
    default:
        return kFailure;
    }
}

RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller) {
    ArrayData* arrayData = dynamic_cast<ArrayData*>(data);
    if (!arrayData)
        return nullptr;
    return new (std::nothrow) ArrayHmg(arrayData, controller);
}

uint32_t ArrayHmg::isRedundant(uint8_t* redundant) {
    if (!vds || vds->getCount() == 0 || !vds->get(0))
        return static_cast<uint32_t>(-1);
    uint8_t level = 0;
    uint32_t status = vds->get(0)->getPrl(&level);
    if (status != 0)
        return status;
    *redundant = (level == kRaid1 || level == kRaid5 || level == kRaid6) ? 1 : 0;
    return 0;
}
