/*
 * Holds the settings of a virtual drive that is still being planned, answers which values the
 * adapter accepts for them, and does the capacity arithmetic for its spans. The adapter is looked
 * up through RaidManager on each call and not kept, so a lookup can fail at any time and is
 * reported as -1 or false, or leaves a default in place. A RAID level has to be set before
 * getValidSize can answer. The free functions at the end work on their arguments alone, apart from
 * readPlanDefaults, which queries the adapter.
 */
#include "firmware/config/UnConfiguredVd.h"

#include <cstring>

#include "base/RaidLevel.h"
#include "firmware/config/UnConfiguredVdDefaults.h"
#include "model/Adapter.h"
#include "model/RaidManager.h"

UnConfiguredVd::UnConfiguredVd(Controller* controller, uint8_t stripe, uint8_t ioPolicy, uint8_t readPolicy,
                               uint8_t writePolicy, uint8_t badBbuWriteCache, uint8_t exclusiveAccess)
    : controller(controller), size(0), raidLevel(kLevelNotSet), stripe(stripe), piFlags(0),
      ioPolicy(ioPolicy), readPolicy(readPolicy), writePolicy(writePolicy),
      badBbuWriteCache(badBbuWriteCache), diskCachePolicy(0), emulationType(0), cacheBypassSize(0),
      cacheBypassMode(0), elementId(nullptr), encryptionType(0), powerSavings(0), sscd(0), r1eQualifier(0),
      exclusiveAccess(exclusiveAccess), perSpanSizing(0), noBgi(0), epd(0), scsiUnmap(0) {
    // The disk cache policy is no parameter but the adapter's default. It stays 0 if the lookup or
    // the query fails, as a constructor has no status to return.
    memset(name, 0, sizeof(name));
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    uint8_t policy = 0;
    if (getManagerAndAdapter(&manager, &adapter) && adapter->getDefaultDiskCachePolicy(&policy) == 0)
        diskCachePolicy = policy;
}

bool UnConfiguredVd::getManagerAndAdapter(RaidManager** manager, Adapter** adapter) {
    *manager = RaidManager::getInstance(controller);
    if (!*manager)
        return false;
    *adapter = nullptr;
    // Cleared beforehand and tested afterwards, so a success status without an adapter still
    // counts as failure.
    return (*manager)->getAdapter(adapter) == 0 && *adapter;
}

int32_t UnConfiguredVd::setName(const char* text) {
    // A name that is too long is refused, not cut, and the old one stays. Clearing the whole field
    // first supplies the NUL and removes the tail of a longer earlier name.
    if (!text || strlen(text) > sizeof(name) - 1)
        return -1;
    memset(name, 0, sizeof(name));
    memcpy(name, text, strlen(text));
    return 0;
}

int32_t UnConfiguredVd::setRaidLevel(uint8_t level) {
    raidLevel = level;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    uint32_t oem = 0;
    // For this OEM value, setting the level also replaces the write policy given to the
    // constructor. A failed lookup leaves the policy alone and the call still returns 0.
    if (getManagerAndAdapter(&manager, &adapter) && adapter->getOem(&oem) == 0 && oem == 2)
        writePolicy = 0;
    return 0;
}

uint64_t UnConfiguredVd::stripeMask() const {
    // Here stripe is a power of two: 7 clears the low seven bits and rounds 1000 down to 896.
    // Shifting a 64-bit value by 64 or more is undefined in C++, hence the separate case.
    return stripe >= 64 ? 0 : (~0ULL << stripe);
}

int32_t UnConfiguredVd::getStripeMask(uint64_t* mask) {
    *mask = stripeMask();
    return 0;
}

int32_t UnConfiguredVd::setElementId(RaidElementId* id) {
    if (!id)
        return -1;
    elementId = id;
    return 0;
}

uint64_t UnConfiguredVd::raisedToMinimum(uint64_t request, uint16_t blockSize) const {
    // A block size of 0 counts as 512; so does anything smaller.
    uint32_t factor = blockSize / 512;
    if (factor == 0)
        factor = 1;
    // The minimum is scaled to the drive's block size: 4096-byte blocks give a factor of 8 and an
    // eighth of kMinimumBlocks.
    uint64_t minimum = kMinimumBlocks / factor;
    return request < minimum ? minimum : request;
}

int32_t UnConfiguredVd::getValidSize(uint64_t* valid) {
    if (raidLevel == kLevelNotSet)
        return -1;
    uint64_t available = 0;
    int32_t status = getSizeAvailable(&available);
    if (status != 0)
        return status;
    // A request for exactly the available space is returned unchanged; any other size goes through
    // computeValidSize.
    if (size == available) {
        *valid = size;
        return 0;
    }
    return computeValidSize(valid);
}

namespace {

// A pointer to member lets the four list getters share one adapter lookup and one failure path.
typedef uint32_t (Adapter::*ListQuery)(ArrayList<uint8_t>**);

int32_t adapterList(UnConfiguredVd* plan, ListQuery query, ArrayList<uint8_t>** list) {
    RaidManager* manager = RaidManager::getInstance(plan->getController());
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return -1;
    return static_cast<int32_t>((adapter->*query)(list));
}

} // namespace

int32_t UnConfiguredVd::getValidStrpSzLst(ArrayList<uint8_t>** list) {
    return adapterList(this, &Adapter::getValidStrpSzLst, list);
}

int32_t UnConfiguredVd::getValidWrPolicyLst(ArrayList<uint8_t>** list) {
    return adapterList(this, &Adapter::getValidWrPolicyLst, list);
}

int32_t UnConfiguredVd::getValidRdPolicyLst(ArrayList<uint8_t>** list) {
    return adapterList(this, &Adapter::getValidRdPolicyLst, list);
}

int32_t UnConfiguredVd::getValidCachePolicy(ArrayList<uint8_t>** list) {
    return adapterList(this, &Adapter::getValidCachePolicy, list);
}

bool readPlanDefaults(Controller* controller, PlanDefaults* defaults) {
    RaidManager* manager = RaidManager::getInstance(controller);
    Adapter* adapter = nullptr;
    if (!manager || manager->getAdapter(&adapter) != 0 || !adapter)
        return false;
    uint8_t slicing = 0;
    uint8_t srl03 = 0;
    // Evaluation stops at the first query that fails, so on false the defaults may be partly
    // filled and must not be used.
    if (adapter->getDefaultStrpSz(&defaults->stripe) != 0 ||
        adapter->getDefaultCachePolicy(&defaults->ioPolicy) != 0 ||
        adapter->getDefaultRdPolicy(&defaults->readPolicy) != 0 ||
        adapter->getDefaultWrPolicy(&defaults->writePolicy) != 0 ||
        adapter->getDefaultWriteCacheBadBBU(&defaults->badBbuWriteCache) != 0 ||
        adapter->isSlicingSupportedWithSpanning(&slicing) != 0 || adapter->isSRL03Supported(&srl03) != 0)
        return false;
    // A controller claiming both layouts cannot be planned for.
    return !(slicing == 1 && srl03 == 1);
}

// Capacity of one span in the unit of perDrive: four drives of 100 give 400 striped, 200 mirrored
// and 300 with one parity drive. On -1 *capacity is left unwritten.
int32_t planSpanCapacity(uint8_t level, uint64_t drives, uint64_t perDrive, bool freshDrives,
                         uint64_t* capacity) {
    // These two levels can be planned only on fresh drives.
    if (!freshDrives && (level == kRaid1E || level == kRaidLevel35))
        return -1;
    switch (raidRedundancy(level)) {
    case kStriped:
        *capacity = drives * perDrive;
        return 0;
    case kMirrored:
        *capacity = drives * perDrive / 2;
        return 0;
    case kSingleParity:
    case kDoubleParity: {
        const uint64_t parity = raidParityDrives(level);
        if (drives <= parity)
            return -1;
        *capacity = (drives - parity) * perDrive;
        return 0;
    }
    default:
        return -1;
    }
}

// Rounds each drive's share of the span down to a whole stripe and multiplies back, so the result
// never exceeds perSpan. A mask of 0 gives size 0.
int32_t stripedSpanSize(uint8_t level, uint64_t drives, uint64_t perSpan, uint64_t mask, uint64_t* size) {
    switch (level) {
    case kRaid0:
    case kRaid00:
    case kRaid1:
    case kRaid10:
    case kRaid5:
    case kRaid50:
    case kRaid6:
    case kRaid60:
        break;
    default:
        return -1;
    }
    const uint64_t parity = raidParityDrives(level);
    // Also catches zero drives, which would otherwise divide by zero below.
    if (drives <= parity)
        return -1;
    // Each drive of a mirror holds twice its share of the usable space. Four drives, perSpan 1000
    // and a 128-block stripe give 500, rounded to 384, and so 768.
    if (raidRedundancy(level) == kMirrored) {
        *size = drives * (((perSpan * 2) / drives) & mask) / 2;
        return 0;
    }
    // With four drives, one of them parity, the same 1000 gives 333 per data drive, rounded to
    // 256, and so 768.
    const uint64_t data = drives - parity;
    *size = data * ((perSpan / data) & mask);
    return 0;
}
