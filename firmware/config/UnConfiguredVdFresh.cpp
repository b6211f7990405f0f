// The plan of a new virtual drive on fresh drives.
#include <algorithm>
#include <new>

#include "base/RaidLevel.h"
#include "firmware/config/UnConfiguredVd.h"
#include "firmware/config/UnConfiguredVdDefaults.h"
#include "model/Adapter.h"
#include "model/DriveMixMatrix.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"

namespace {

// Interface codes compared with the answer of getDeviceInterface. Only the first two take part in
// the drive-mix matrix; the other two are handled apart from it.
enum : uint8_t { kSas = 2, kSata = 3, kNvme = 5, kAhci = 6 };

// Mirrors need drives in pairs, so setPdPerSpan, getMaxPdPerSpan and checkSpanLayout use this test
// to insist on even counts.
bool isMirrorLevel(uint8_t level) {
    return level == kRaid1 || level == kRaid10;
}

// Drive-mix category: SAS (interface 2) or SATA (any other), hard disk or SSD.
int32_t mixCategory(uint8_t interface, uint8_t medium) {
    // Medium 0 is a hard disk, and any other value counts as an SSD.
    if (medium == 0)
        return interface == kSas ? kMixSasHdd : kMixSataHdd;
    return interface == kSas ? kMixSasSsd : kMixSataSsd;
}

} // namespace

// A count of 0 and the two null lists mean "not chosen yet", and the methods below test for
// exactly these values.
UnCfgdVdOnFreshPd::UnCfgdVdOnFreshPd(Controller* controller, uint8_t stripe, uint8_t ioPolicy,
                                     uint8_t readPolicy, uint8_t writePolicy, uint8_t badBbuWriteCache,
                                     uint8_t exclusiveAccess)
    : UnConfiguredVd(controller, stripe, ioPolicy, readPolicy, writePolicy, badBbuWriteCache,
                     exclusiveAccess),
      pdPerSpan(0), spans(nullptr), candidates(nullptr) {}

UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd() {
    delete candidates;
}

// A new plan has no candidates. getUncfgPdList must succeed before getConfigurableRaidLevelList,
// canAddPd or getMaxPdPerSpan can give a useful answer.
UnCfgdVdOnFreshPd* UnCfgdVdOnFreshPd::create(Controller* controller) {
    PlanDefaults defaults;
    if (!readPlanDefaults(controller, &defaults))
        return nullptr;
    return new (std::nothrow)
        UnCfgdVdOnFreshPd(controller, defaults.stripe, defaults.ioPolicy, defaults.readPolicy,
                          defaults.writePolicy, defaults.badBbuWriteCache, 0);
}

// Filters the manager's unconfigured drives into a new candidate list. The plan keeps that list,
// so a pointer handed out by an earlier call is no longer valid once this one has replaced it.
int32_t UnCfgdVdOnFreshPd::getUncfgPdList(PlanDriveList** list) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return -1;
    PlanDriveList* unconfigured = nullptr;
    int32_t status = manager->getUncfgPdList(&unconfigured);
    if (status != 0)
        return status;
    // The old list goes only after the manager has answered, so a failed query leaves the earlier
    // candidates usable.
    delete candidates;
    candidates = new (std::nothrow) PlanDriveList(4);
    if (!candidates)
        return -1;
    bool nullEntry = false;
    for (uint16_t i = 0; unconfigured && i < unconfigured->getCount(); ++i) {
        PhysicalDevice* drive = unconfigured->get(i);
        if (!drive) {
            // A single null entry discards the whole result; a partial list is not handed out.
            nullEntry = true;
            break;
        }
        uint8_t configurable = 0;
        // A drive whose query fails is left out in the same way as one that is not configurable.
        if (drive->isConfigurable(&configurable) == 0 && configurable == 1)
            candidates->add(drive);
    }
    if (nullEntry || candidates->getCount() == 0) {
        delete candidates;
        // Cleared so that neither the destructor nor a method testing for candidates touches the
        // deleted list.
        candidates = nullptr;
        return -1;
    }
    *list = candidates;
    return 0;
}

int32_t UnCfgdVdOnFreshPd::setPdPerSpan(uint8_t count) {
    // Clearing the lowest bit turns 5 into 4. It also turns 1 into 0, which getPdPerSpan then
    // reports as not set.
    if (isMirrorLevel(raidLevel))
        count = static_cast<uint8_t>(count & ~1u);
    pdPerSpan = count;
    return 0;
}

int32_t UnCfgdVdOnFreshPd::getPdPerSpan(uint8_t* count) {
    if (pdPerSpan == 0)
        return -1;
    *count = pdPerSpan;
    return 0;
}

uint8_t UnCfgdVdOnFreshPd::isPdMixAllowed(PhysicalDevice* drive) {
    // Stricter than checkPdMix, which lets interfaces 5 and 6 through even when there is no
    // candidate list.
    return candidates && drive && checkPdMix(drive) == 1 ? 1 : 0;
}

// Counts the candidates whose kind may be mixed with the drive's kind and compares the count with
// the level's smallest layout. A failed query about the drive or the level's limits gives 0, so an
// error reads as "not allowed".
uint8_t UnCfgdVdOnFreshPd::checkPdMix(PhysicalDevice* drive) {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    uint8_t interface = 0;
    uint8_t medium = 0;
    if (!drive || !getManagerAndAdapter(&manager, &adapter) || drive->getDeviceInterface(&interface) != 0 ||
        drive->getPhyDeviceType(&medium) != 0)
        return 0;
    // These two interfaces pass without any count, since the mix categories cover only SAS and
    // SATA.
    if (interface == kNvme || interface == kAhci)
        return 1;
    if (interface != kSas && interface != kSata)
        return 0;
    DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
    const int32_t category = mixCategory(interface, medium);
    int32_t perCategory[kMixKindCount] = {0, 0, 0, 0};
    int32_t compatible = 0;
    for (uint16_t i = 0; candidates && i < candidates->getCount(); ++i) {
        PhysicalDevice* candidate = candidates->get(i);
        uint8_t candidateInterface = 0;
        uint8_t candidateMedium = 0;
        // An unreadable candidate is passed over, which can only lower the count.
        if (!candidate || candidate->getDeviceInterface(&candidateInterface) != 0 ||
            candidate->getPhyDeviceType(&candidateMedium) != 0)
            continue;
        const int32_t candidateCategory = mixCategory(candidateInterface, candidateMedium);
        ++perCategory[candidateCategory];
        // The drive itself is counted too if it is among the candidates and its kind mixes with
        // itself, so the sum stands for the whole possible set.
        if (matrix->isAllowed(category, candidateCategory) == 1)
            ++compatible;
    }
    // With HDD/SSD mixing, the kind that may not mix its interfaces counts only
    // its larger interface group.
    if (matrix->isHddSsdMixAllowed() == 1) {
        // This relies on the SSD categories being numbered after the hard disk ones.
        const bool ssd = category >= kMixSasSsd;
        // For a hard disk with 4 SAS and 3 SATA SSDs among the candidates, 3 are taken off,
        // because only one of the two SSD groups can join it.
        if (!ssd && matrix->isSsdInterfaceMixAllowed() != 1 && matrix->isHddInterfaceMixAllowed() == 1)
            compatible -= std::min(perCategory[kMixSasSsd], perCategory[kMixSataSsd]);
        if (ssd && matrix->isHddInterfaceMixAllowed() != 1 && matrix->isSsdInterfaceMixAllowed() == 1)
            compatible -= std::min(perCategory[kMixSasHdd], perCategory[kMixSataHdd]);
    }
    uint8_t minDrives = 0;
    uint8_t minSpans = 0;
    if (adapter->getMinPdPerSpan(&minDrives, raidLevel) != 0 ||
        adapter->getMinSpanCount(&minSpans, raidLevel) != 0)
        return 0;
    // A level needing 2 spans of 2 drives asks for at least 4 compatible candidates.
    return compatible >= static_cast<int32_t>(minDrives) * minSpans ? 1 : 0;
}

// Tests the drive only against the last span, the one it would be appended to. While no span
// exists there is nothing to compare with, so a drive passes once candidates and a level are set.
uint8_t UnCfgdVdOnFreshPd::canAddPd(PhysicalDevice* drive) {
    if (!candidates || !drive || raidLevel == kLevelNotSet)
        return 0;
    if (!spans || spans->getCount() == 0)
        return 1;
    RaidManager* manager = RaidManager::getInstance(controller);
    PlanDriveList* lastSpan = spans->get(spans->getCount() - 1);
    if (!manager || !lastSpan)
        return 0;
    if (manager->isPdCompatibleWithList(drive, lastSpan) != 1)
        return 0;
    return hasRoomForPd();
}

// There is room when the last span is not full or when another span may still be opened. A failed
// limit query counts as no room.
uint8_t UnCfgdVdOnFreshPd::hasRoomForPd() {
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!spans || spans->getCount() == 0 || !getManagerAndAdapter(&manager, &adapter))
        return 0;
    PlanDriveList* lastSpan = spans->get(spans->getCount() - 1);
    uint8_t limit = 0;
    // Spanned levels fill each span up to the chosen pdPerSpan, while the others go up to the
    // adapter's own maximum.
    if (adapter->isMultiSpanRaidLevel(raidLevel))
        limit = pdPerSpan;
    else if (adapter->getMaxPdPerSpan(&limit, raidLevel) != 0)
        return 0;
    uint8_t raid1e = 0;
    uint8_t maxSpans = 0;
    if (adapter->isEnhancedRaid1Esupported(&raid1e) != 0 ||
        adapter->getMaxSpanCount(&maxSpans, raidLevel) != 0)
        return 0;
    // An enhanced RAID10 mirror skips both the drive limit and the span limit.
    if (raid1e == 1 && raidLevel == kRaid10)
        return 1;
    if (lastSpan && lastSpan->getCount() < limit)
        return 1;
    // The last span is full here, so only a new span can help: with a maximum of 8, two full spans
    // leave room and eight do not.
    return spans->getCount() < maxSpans ? 1 : 0;
}

// Spreads the candidates evenly over the smallest number of spans the level accepts, then caps the
// result at the adapter's maximum.
int32_t UnCfgdVdOnFreshPd::getMaxPdPerSpan(uint8_t* count) {
    if (!candidates || raidLevel == kLevelNotSet)
        return -1;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return -1;
    uint8_t minSpans = 0;
    uint8_t minDrives = 0;
    uint8_t maxDrives = 0;
    int32_t status = static_cast<int32_t>(adapter->getMinSpanCount(&minSpans, raidLevel));
    if (status != 0)
        return status;
    // Keeps the division below from dividing by zero.
    if (minSpans == 0)
        return -1;
    // With 7 candidates and 2 spans this gives 3, which a mirror level then lowers to 2.
    uint32_t n = candidates->getCount() / minSpans;
    if (isMirrorLevel(raidLevel))
        n &= ~1u;
    status = static_cast<int32_t>(adapter->getMinPdPerSpan(&minDrives, raidLevel));
    if (status != 0)
        return status;
    // Too few candidates is not an error: the caller gets a count of 0 with status 0.
    if (n < minDrives) {
        *count = 0;
        return 0;
    }
    // The limit is a byte, so once the smaller value is taken the narrowing cannot lose anything,
    // even if n was above 255.
    status = static_cast<int32_t>(adapter->getMaxPdPerSpan(&maxDrives, raidLevel));
    if (status != 0)
        return status;
    *count = static_cast<uint8_t>(std::min<uint32_t>(n, maxDrives));
    return 0;
}

int32_t UnCfgdVdOnFreshPd::candidatesWithInterface(uint8_t wanted, PlanDriveList** list) {
    PlanDriveList* result = new (std::nothrow) PlanDriveList(4);
    if (!result)
        return -1;
    for (uint16_t i = 0; candidates && i < candidates->getCount(); ++i) {
        PhysicalDevice* drive = candidates->get(i);
        uint8_t interface = 0;
        if (drive && drive->getDeviceInterface(&interface) == 0 && interface == wanted)
            result->add(drive);
    }
    // The status is 0 with or without a match, so the caller can recognise an empty result only by
    // setting its pointer to null beforehand.
    if (result->getCount() == 0) {
        delete result;
        return 0;
    }
    *list = result;
    return 0;
}

int32_t UnCfgdVdOnFreshPd::getSasPdList(PlanDriveList** list) {
    return candidatesWithInterface(kSas, list);
}

int32_t UnCfgdVdOnFreshPd::getSataPdList(PlanDriveList** list) {
    return candidatesWithInterface(kSata, list);
}

int32_t UnCfgdVdOnFreshPd::isDriveMixAllowed(PhysicalDevice* first, PhysicalDevice* second) {
    RaidManager* manager = RaidManager::getInstance(controller);
    // Without a manager the answer is 0, not the -1 that other methods return in that case.
    return manager ? manager->isDriveMixAllowed(first, second) : 0;
}

// Works out how many candidates could at most share one virtual drive under the mix rules, then
// keeps the supported levels whose smallest layout fits that number. It only counts drives and
// does not choose them.
int32_t UnCfgdVdOnFreshPd::getConfigurableRaidLevelList(ArrayList<uint8_t>** levels, uint8_t ssdOnly) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!candidates || !manager)
        return -1;
    Adapter* adapter = nullptr;
    int32_t status = manager->getAdapter(&adapter);
    if (status != 0)
        return status;
    if (!adapter)
        return -1;

    int32_t sasSsd = 0, sataSsd = 0, sasHdd = 0, sataHdd = 0;
    int32_t nvmeSsd = 0, nvmeHdd = 0, ahciSsd = 0, ahciHdd = 0;
    bool nvmeSeen = false, ahciSeen = false;
    for (uint16_t i = 0; i < candidates->getCount(); ++i) {
        PhysicalDevice* drive = candidates->get(i);
        uint8_t interface = 0;
        uint8_t medium = 0;
        // Unreadable drives are left out of the count, so they cannot make a level look possible.
        if (!drive || drive->getDeviceInterface(&interface) != 0 || drive->getPhyDeviceType(&medium) != 0)
            continue;
        const bool isSsd = medium != 0;
        switch (interface) {
        case kSas:
            ++(isSsd ? sasSsd : sasHdd);
            break;
        case kSata:
            ++(isSsd ? sataSsd : sataHdd);
            break;
        case kNvme:
            nvmeSeen = true;
            ++(isSsd ? nvmeSsd : nvmeHdd);
            break;
        case kAhci:
            ahciSeen = true;
            ++(isSsd ? ahciSsd : ahciHdd);
            break;
        default:
            break;
        }
    }
    DriveMixMatrix* matrix = DriveMixMatrix::getInstance();
    // Starts with all SAS and SATA drives and takes away the smaller group for each mix that is
    // forbidden. With 4 SAS SSDs, 2 SATA SSDs and 3 SAS hard disks and no mixing at all, 9 drops
    // to 7 and then, by the smaller of 4 and 3, to 4.
    int32_t total = sasSsd + sataSsd + sasHdd + sataHdd;
    int32_t ssd = 0;
    int32_t hdd = 0;
    if (matrix->isSsdInterfaceMixAllowed() != 1) {
        total -= std::min(sasSsd, sataSsd);
        ssd = std::max(sasSsd, sataSsd);
    } else {
        ssd = sasSsd + sataSsd;
    }
    if (matrix->isHddInterfaceMixAllowed() != 1) {
        total -= std::min(sasHdd, sataHdd);
        hdd = std::max(sasHdd, sataHdd);
    } else {
        hdd = sasHdd + sataHdd;
    }
    // Must come after the two interface steps, because it compares the SSD and hard disk groups
    // that are left once those have been reduced.
    if (matrix->isHddSsdMixAllowed() != 1)
        total -= std::min(ssd, hdd);
    if (ssdOnly)
        total = ssd;
    // NVMe drives compete with the SAS and SATA count and are not added to it: 4 SAS drives and 6
    // NVMe SSDs give 6, not 10.
    if (nvmeSeen) {
        total = std::max(total, std::max(nvmeSsd, nvmeHdd));
        ssd = std::max(ssd, nvmeSsd);
    }
    // The same comparison for interface 6, so the largest single group wins.
    if (ahciSeen) {
        total = std::max(total, std::max(ahciSsd, ahciHdd));
        ssd = std::max(ssd, ahciSsd);
    }

    ArrayList<uint8_t>* supported = nullptr;
    if (adapter->getSupportedRaidLevels(&supported) != 0 || !supported)
        return -1;
    ArrayList<uint8_t>* result = new (std::nothrow) ArrayList<uint8_t>(4);
    if (!result) {
        // The list of supported levels belongs to this method once it has been received, so it is
        // freed here as well as after the loop.
        delete supported;
        return -1;
    }
    for (uint16_t i = 0; i < supported->getCount(); ++i) {
        uint8_t level = supported->get(i);
        uint8_t minSpans = 0;
        uint8_t minDrives = 0;
        // A level whose limits cannot be read is skipped, and the others are still offered.
        if (adapter->getMinSpanCount(&minSpans, level) != 0 ||
            adapter->getMinPdPerSpan(&minDrives, level) != 0)
            continue;
        if (total >= static_cast<int32_t>(minSpans) * minDrives)
            result->add(level);
    }
    delete supported;
    // No possible level is reported as an error, and the caller's pointer stays unchanged.
    if (result->getCount() == 0) {
        delete result;
        return -1;
    }
    *levels = result;
    return 0;
}

// Status and verdict say different things. A broken rule gives -1, while a spanned level without a
// chosen drive count gives status 0 and verdict 0. Callers therefore have to test both, as
// getSizeAvailable and computeValidSize do.
int32_t UnCfgdVdOnFreshPd::checkSpanLayout(uint8_t* verdict) {
    *verdict = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!spans || raidLevel == kLevelNotSet || !getManagerAndAdapter(&manager, &adapter))
        return -1;
    const bool multiSpan = adapter->isMultiSpanRaidLevel(raidLevel) != 0;
    if (multiSpan && pdPerSpan == 0)
        return 0;
    uint8_t minDrives = 0, maxDrives = 0, maxSpans = 0, minSpans = 0, raid1e = 0;
    if (adapter->getMinPdPerSpan(&minDrives, raidLevel) != 0 ||
        adapter->getMaxPdPerSpan(&maxDrives, raidLevel) != 0 ||
        adapter->getMaxSpanCount(&maxSpans, raidLevel) != 0 ||
        adapter->getMinSpanCount(&minSpans, raidLevel) != 0 ||
        adapter->isEnhancedRaid1Esupported(&raid1e) != 0)
        return -1;
    // An enhanced mirror is excused from the limits on the number of spans, but each span must
    // still hold an even number of drives within the adapter's range.
    const bool enhancedMirror = raid1e == 1 && isMirrorLevel(raidLevel);
    const uint16_t spanCount = spans->getCount();
    if ((spanCount < minSpans || spanCount > maxSpans) && !enhancedMirror)
        return -1;
    for (uint16_t i = 0; i < spanCount; ++i) {
        PlanDriveList* span = spans->get(i);
        if (!span)
            return -1;
        const uint16_t drives = span->getCount();
        if (isMirrorLevel(raidLevel) && (drives % 2) != 0)
            return -1;
        // Equal spans are what allows computeValidSize to size all of them from the first one.
        // Enhanced RAID10 may differ here because it is sized by the total number of drives.
        if (multiSpan && drives != pdPerSpan && !(raid1e == 1 && raidLevel == kRaid10))
            return -1;
        if (drives > maxDrives || drives < minDrives)
            return -1;
    }
    *verdict = 1;
    return 0;
}

int32_t UnCfgdVdOnFreshPd::getMinPdSizeOfSpan(PlanDriveList* span, uint64_t* size) {
    if (!span)
        return -1;
    // Starts at the largest value so that the first drive replaces it. If it is still there at the
    // end, no drive was seen and the result becomes 0.
    uint64_t smallest = UINT64_MAX;
    for (uint16_t i = 0; i < span->getCount(); ++i) {
        PhysicalDevice* drive = span->get(i);
        uint64_t coerced = 0;
        if (!drive)
            return -1;
        uint32_t status = drive->getCoercedSize(&coerced);
        if (status != 0)
            return static_cast<int32_t>(status);
        smallest = std::min(smallest, coerced);
    }
    *size = smallest == UINT64_MAX ? 0 : smallest;
    return 0;
}

// Takes the smallest drive over all spans. An empty span counts as 0 and so pulls the whole result
// down to 0.
int32_t UnCfgdVdOnFreshPd::getMinPdSizeOfSpans(uint64_t* size) {
    uint64_t smallest = UINT64_MAX;
    for (uint16_t i = 0; spans && i < spans->getCount(); ++i) {
        uint64_t spanSize = 0;
        int32_t status = getMinPdSizeOfSpan(spans->get(i), &spanSize);
        if (status != 0)
            return status;
        smallest = std::min(smallest, spanSize);
    }
    *size = smallest == UINT64_MAX ? 0 : smallest;
    return 0;
}

// Adds up the capacity of the chosen spans, with each drive cut to the smallest size that applies
// and rounded down to whole stripes.
int32_t UnCfgdVdOnFreshPd::getSizeAvailable(uint64_t* available) {
    RaidManager* manager = RaidManager::getInstance(controller);
    if (!manager)
        return -1;
    Adapter* adapter = nullptr;
    int32_t status = manager->getAdapter(&adapter);
    if (status != 0)
        return status;
    if (!adapter)
        return -1;
    uint8_t verdict = 0;
    status = checkSpanLayout(&verdict);
    // With status 0 and verdict 0 this returns success without writing the output, so the caller
    // has to preset it, as isConfigValid does.
    if (status != 0 || verdict != 1)
        return status;
    uint8_t srl03 = 0;
    // With SRL-03 each span is limited by its own smallest drive, otherwise by the smallest drive
    // of all. Two RAID10 pairs whose smallest drives offer 1000 and 2000 units after rounding give
    // 3000 in the first case and 2000 in the second.
    const bool perSpanSmallest = adapter->isSRL03Supported(&srl03) == 0 && srl03 == 1;
    uint64_t overallSmallest = 0;
    if (!perSpanSmallest) {
        status = getMinPdSizeOfSpans(&overallSmallest);
        if (status != 0)
            return status;
    }
    uint64_t total = 0;
    for (uint16_t i = 0; i < spans->getCount(); ++i) {
        PlanDriveList* span = spans->get(i);
        uint64_t perDrive = overallSmallest;
        if (perSpanSmallest) {
            status = getMinPdSizeOfSpan(span, &perDrive);
            if (status != 0)
                return status;
        }
        perDrive &= stripeMask();
        uint64_t spanCapacity = 0;
        // Passing true admits levels 17 and 35, which count only on fresh drives.
        status = planSpanCapacity(raidLevel, span->getCount(), perDrive, true, &spanCapacity);
        if (status != 0)
            return status;
        total += spanCapacity;
    }
    *available = total;
    return 0;
}

// Rounds the requested size to what the chosen spans can carry in whole stripes. The layout check
// comes first because it guarantees that the span list exists.
int32_t UnCfgdVdOnFreshPd::computeValidSize(uint64_t* valid) {
    uint8_t verdict = 0;
    int32_t status = checkSpanLayout(&verdict);
    if (status != 0 || verdict != 1)
        return status;
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager)
        return -1;
    status = manager->getAdapter(&adapter);
    if (status != 0)
        return status;
    if (!adapter)
        return -1;
    const uint64_t spanCount = spans->getCount();
    PlanDriveList* firstSpan = spans->get(0);
    if (spanCount == 0 || !firstSpan || firstSpan->getCount() == 0 || !firstSpan->get(0))
        return -1;
    // The first drive stands for all when the minimum size is scaled. If its block size cannot be
    // read, 0 is passed on and the calculation continues.
    uint16_t blockSize = 0;
    if (firstSpan->get(0)->getBlockSize(&blockSize) != 0)
        blockSize = 0;
    const uint64_t request = raisedToMinimum(size, blockSize);
    const uint64_t perSpan = request / spanCount;
    const uint64_t d = firstSpan->getCount();
    const uint64_t mask = stripeMask();
    if (raidLevel == kRaid1 || raidLevel == kRaid10) {
        uint8_t raid1e = 0;
        uint64_t totalDrives = 0;
        for (uint16_t i = 0; i < spans->getCount(); ++i)
            totalDrives += spans->get(i) ? spans->get(i)->getCount() : 0;
        // The first span holds at least one drive by now, so the total that enhancedMirrorSize
        // divides by cannot be 0. A single span of two drives is left to the ordinary mirror
        // formula.
        if (adapter->isEnhancedRaid1Esupported(&raid1e) == 0 && raid1e == 1 &&
            (spanCount > 1 || totalDrives >= 3)) {
            *valid = enhancedMirrorSize(request, totalDrives, mask);
            return 0;
        }
    }
    uint64_t spanSize = 0;
    // For RAID50 with 2 spans of 4 drives, stripe code 7 and a request of 600000, each span gets
    // 300000. That is 100000 per data drive, rounded to 99968, so a span holds 299904 and the
    // result is 599808.
    if (stripedSpanSize(raidLevel, d, perSpan, mask, &spanSize) != 0)
        return -1;
    *valid = spanSize * spanCount;
    return 0;
}

// Checks the layout and space first, then the rounding, then whether the level may leave part of
// the drives unused.
int32_t UnCfgdVdOnFreshPd::isConfigValid(uint8_t* valid) {
    *valid = 0;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!getManagerAndAdapter(&manager, &adapter))
        return -1;
    uint64_t available = 0;
    int32_t status = getSizeAvailable(&available);
    if (status != 0)
        return status;
    // No space, which includes a layout still waiting for its drive count, gives verdict 0 with
    // status 0, while a size that does not fit is an error.
    if (available == 0)
        return 0;
    if (size > available)
        return -1;
    uint64_t validSize = 0;
    status = getValidSize(&validSize);
    if (status != 0)
        return status;
    // Only a size that passes through getValidSize unchanged is accepted, so a size that would be
    // rounded has to be replaced by the valid one first.
    if (validSize != size)
        return -1;
    uint8_t slicing = 0;
    // A failed query counts as no slicing support, which leads to the stricter rule for spanned
    // levels.
    const bool canSlice = adapter->isSlicingSupportedWithSpanning(&slicing) == 0 && slicing == 1;
    if (!adapter->isMultiSpanRaidLevel(raidLevel) || canSlice) {
        *valid = 1;
        return 0;
    }
    // A spanned drive without slicing support takes the whole space.
    if (size < available)
        return -1;
    *valid = 1;
    return 0;
}
