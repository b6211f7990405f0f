// RmDataQmx: records of new virtual drives (on fresh drives or on free space
// of a drive group) and their commit.
#include <cstring>
#include <new>

#include "firmware/config/ConfigRecord.h"
#include "firmware/config/ElementIds.h"
#include "firmware/config/QmxData.h"
#include "firmware/config/RmDataQmx.h"
#include "firmware/config/Trace.h"
#include "firmware/config/UnConfiguredVd.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "transport/Controller.h"
#include "transport/ControllerMgmt.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint32_t {
    kCtrlInfoSize = 2384,
    kCtrlInfoCacheByte = 1456, // bit 0x10: write back and cached IO by default
    // Written for each drive of an array on fresh drives. On free space the state comes from the
    // drive itself or from the firmware's record.
    kOnlineState = 24,
    kNoTargetId = 26, // every target id below the controller's maximum is taken
};

// Levels as the plan states them. Codes 32 to 36 do not reach the record as such: the builders
// turn them into a primary level of 0, 1, 5, 6 or 17 and express the spanning through spanDepth.
enum : uint8_t {
    kLevelRaid0 = 0,
    kLevelRaid1 = 1,
    kLevelRaid5 = 5,
    kLevelRaid6 = 6,
    kLevelRaid1E = 17,
    kLevelRaid10 = 32,
    kLevelRaid50 = 33,
    kLevelRaid60 = 34,
    kLevelRaid00 = 36,
};

// RAID 1 over several spans is not included; the fresh-drive builder has its own branch for it.
bool isSpanned(uint8_t code) {
    return code == kLevelRaid10 || code == kLevelRaid50 || code == kLevelRaid60 || code == kLevelRaid00;
}

// The adapter is cleared first, so a getAdapter that reports success without delivering one still
// counts as failure.
bool managerAndAdapter(Controller* controller, RaidManager** manager, Adapter** adapter) {
    *manager = RaidManager::getInstance(controller);
    *adapter = nullptr;
    return *manager && (*manager)->getAdapter(adapter) == 0 && *adapter;
}

// 2 x size / drives, rounded to a whole strip: a remainder above half a strip
// rounds up, any other remainder down.
bool mirroredAcrossSpans(uint64_t size, uint64_t drives, uint8_t stripe, uint64_t* blocks) {
    // The strip is 1 << stripe blocks, and a shift by 64 or more is undefined for a 64-bit value.
    if (drives == 0 || stripe >= 64)
        return false;
    uint64_t value = 2 * size / drives;
    uint64_t strip = 1ULL << stripe;
    // With 3 drives and stripe 7 a strip is 128 blocks. Size 1000 gives 666 with remainder 26,
    // rounded down to 640; size 1100 gives 733 with remainder 93, rounded up to 768.
    uint64_t remainder = value % strip;
    *blocks = remainder > strip / 2 ? value + (strip - remainder) : value - remainder;
    return true;
}

// Reports a zero divisor as false, so a drive count that does not suit the level becomes an error
// return and not a crash. The remainder is dropped.
bool divide(uint64_t value, uint64_t divisor, uint64_t* out) {
    if (divisor == 0)
        return false;
    *out = value / divisor;
    return true;
}

// Writes one drive entry of a new array record in either form.
void putDrive(uint8_t* array, bool extended, uint16_t position, uint16_t deviceId, uint16_t seqNum,
              uint16_t fwState) {
    if (extended) {
        HX_ARRAY_EXT* record = reinterpret_cast<HX_ARRAY_EXT*>(array);
        record->pd[position].deviceId = deviceId;
        record->pd[position].seqNum = seqNum;
        record->pd[position].fwState = fwState;
    } else {
        HX_ARRAY* record = reinterpret_cast<HX_ARRAY*>(array);
        record->pd[position].deviceId = deviceId;
        record->pd[position].seqNum = seqNum;
        record->pd[position].fwState = fwState;
    }
}

void putArrayHeader(uint8_t* array, bool extended, uint64_t size, uint16_t drives, uint16_t arrayRef) {
    if (extended) {
        HX_ARRAY_EXT* record = reinterpret_cast<HX_ARRAY_EXT*>(array);
        record->size = size;
        record->numDrives = drives;
        record->arrayRef = arrayRef;
    } else {
        HX_ARRAY* record = reinterpret_cast<HX_ARRAY*>(array);
        record->size = size;
        // The plain form is given an 8-bit count. Both builders refuse more than 32 drives before
        // calling, so nothing is cut off.
        record->numDrives = static_cast<uint8_t>(drives);
        record->arrayRef = arrayRef;
    }
}

// Header of a new record holding `arrays` array records and one LD configuration.
uint8_t* newRecord(uint16_t arrays, uint16_t arraySize) {
    // Layout: header, then the array records, then the LD configuration. The buffer is zeroed, and
    // the builders rely on that for fields and flag bits they never write. The caller releases it
    // with delete[].
    uint32_t size = sizeof(HX_CONFIG_DATA) + uint32_t(arrays) * arraySize + sizeof(HX_LD_CONFIG);
    uint8_t* bytes = new (std::nothrow) uint8_t[size]();
    if (!bytes)
        return nullptr;
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(bytes);
    // This is also the length that sendNewConfig transmits, so it must cover the whole buffer.
    header->size = size;
    header->arrayCount = arrays;
    header->arraySize = arraySize;
    header->logDrvCount = 1;
    header->logDrvSize = sizeof(HX_LD_CONFIG);
    header->sparesCount = 0;
    header->sparesSize = sizeof(HX_SPARE);
    return bytes;
}

// Finds the LD configuration behind the arrays from the counts in the header. With 2 arrays of 300
// bytes it starts 600 bytes after the header. The header fields must therefore be set before this
// is called.
HX_LD_CONFIG* ldOf(uint8_t* record) {
    HX_CONFIG_DATA* header = reinterpret_cast<HX_CONFIG_DATA*>(record);
    return reinterpret_cast<HX_LD_CONFIG*>(record + sizeof(HX_CONFIG_DATA) +
                                           uint32_t(header->arrayCount) * header->arraySize);
}

// The plan's fields of the LD configuration common to both builders; `fresh`
// writes the fresh-drive variant (fields that depend on the SSD-cache flag).
int32_t fillLdProperties(UnConfiguredVd* plan, HX_LD_CONFIG* ld, uint8_t targetId, uint8_t cachePolicy,
                         bool fresh) {
    // Stops at the first getter that fails and returns its status, leaving the LD configuration
    // half filled; the builders pass the error on and the record is thrown away.
    uint8_t sscd = 0, value = 0, size = 0, mode = 0;
    int32_t status = plan->getSscd(&sscd);
    if (status != 0)
        return status;
    ld->targetId = targetId;
    ld->seqNum = 0;
    char* name = nullptr;
    status = plan->getName(&name);
    if (status != 0)
        return status;
    // Copies at most one byte less than the field holds, so the zeroed buffer supplies the
    // terminator for a long name too.
    if (name)
        memcpy(ld->name, name, strnlen(name, sizeof(ld->name) - 1));
    ld->defaultCachePolicy = cachePolicy;
    ld->currentCachePolicy = cachePolicy;
    ld->accessPolicy = 0;
    if ((status = plan->getDiskCachePolicy(&value)) != 0)
        return status;
    ld->diskCachePolicy = value;
    if (!fresh) {
        if ((status = plan->getNoBgi(&value)) != 0)
            return status;
        ld->noBGI = value;
    }
    if ((status = plan->getExclusiveAccess(&value)) != 0)
        return status;
    // Replaces bit 2 and keeps the others; masking the value with 1 stops it from spilling into
    // neighbouring flags.
    ld->flags = static_cast<uint8_t>((ld->flags & ~0x04) | ((value & 1) << 2));
    if ((status = plan->getEmulationType(&value)) != 0)
        return status;
    // Types 0 and 1 go into bit 3, type 2 sets bit 5 instead, and other values leave the flags as
    // they are.
    if (value == 0 || value == 1)
        ld->flags = static_cast<uint8_t>((ld->flags & ~0x08) | (value << 3));
    else if (value == 2)
        ld->flags |= 0x20;
    // These three properties are always written for free space, but for fresh drives only when the
    // SSD-cache flag is 0. Otherwise they keep the zeros of the new record.
    if (!fresh || sscd == 0) {
        if ((status = plan->getScsiUnmap(&value)) != 0)
            return status;
        ld->flags = static_cast<uint8_t>((ld->flags & ~0x10) | ((value & 1) << 4));
        if ((status = plan->getPowerSavings(&value)) != 0)
            return status;
        ld->powerSavings = value;
        if ((status = plan->getPiFlags(&value)) != 0)
            return status;
        ld->protectionInfo = value;
    }
    if ((status = plan->getCacheBypass(&size, &mode)) != 0)
        return status;
    // The size goes into bits 2 to 4 and the mode into bits 5 to 7: size 3 and mode 1 give 12 + 32
    // = 0x2C.
    ld->cacheBypass = static_cast<uint8_t>(((size & 7) << 2) | ((mode & 7) << 5));
    if ((status = plan->getStripeSize(&value)) != 0)
        return status;
    ld->stripeSize = value;
    // The same value that the free-space builder and the health check take as optimal.
    ld->state = 3;
    ld->initState = 0;
    if ((status = plan->getEncryptionType(&value)) != 0)
        return status;
    ld->encryptionType = value;
    ld->sscdFlag = sscd;
    return 0;
}

} // namespace

// The read has to succeed, but its reported array size is merely compared and logged. The size
// handed back is that of the structure which putArrayHeader and putDrive write through, so that
// record offsets and fields fit together.
int32_t RmDataQmx::readElementSize(bool extended, uint16_t* arraySize) {
    uint8_t first[kHxConfigReadDefaultLength] = {};
    DcmdQmxDpParams params(HX_DCMD_CFG_READ, extended ? 2 : 0, 0, 0, first, 0);
    int32_t status = controller->execute(&params);
    if (status != 0)
        return status;
    uint16_t reported = reinterpret_cast<const HX_CONFIG_DATA*>(first)->arraySize;
    uint16_t expected = extended ? sizeof(HX_ARRAY_EXT) : sizeof(HX_ARRAY);
    // The records are laid out in the controller's own array form; a header
    // without arrays may report no size at all.
    if (reported != expected)
        debugLog(1, "RmDataQmx: configuration header reports array size %u, using %u", reported, expected);
    *arraySize = expected;
    return 0;
}

// Gives the first of a run of references for new arrays; the caller counts up from it.
int32_t RmDataQmx::firstNewArrayRef(uint16_t* first) {
    HX_CONFIG_DATA* config = nullptr;
    uint32_t size = 0;
    int32_t status = readConfig(&config, &size);
    if (status != 0)
        return status;
    ConfigRecord record(config, size);
    // Numbered from the array count, and past every reference already in use,
    // so that a gap left by a deleted array never gives a reference twice.
    uint32_t next = record.arrayCount();
    // With references 0, 1 and 5 the count is 3, but the result is 6. With 0 and 1 it is 2, and
    // without arrays it is 0.
    for (uint16_t i = 0; i < record.arrayCount(); ++i) {
        if (uint32_t(record.arrayRefAt(i)) + 1 > next)
            next = uint32_t(record.arrayRefAt(i)) + 1;
    }
    *first = static_cast<uint16_t>(next);
    return 0;
}

// Builds the policy byte from four plan settings. Bits 2 and 3 come from the read policy, bit 0
// from the write policy, bits 5 and 6 from the IO policy, and bit 4 from the write policy together
// with the bad-battery setting. If all four settings are 0, a controller with the default bit set
// yields 0x65 and one without it yields 0x04.
int32_t RmDataQmx::getCachePolicy(UnConfiguredVd* plan, uint8_t* out) {
    MethodTrace trace("RmDataQmx::getCachePolicy");
    uint8_t* info = new (std::nothrow) uint8_t[kCtrlInfoSize]();
    if (!info)
        return -1;
    DcmdQmxDpParams params(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, kCtrlInfoSize);
    // The status is not looked at. The buffer starts zeroed, so if the command writes nothing, the
    // controller default counts as off.
    controller->execute(&params);
    bool controllerBit = (info[kCtrlInfoCacheByte] & 0x10) != 0;
    delete[] info;
    uint8_t policy = 0, value = 0;
    int32_t status = plan->getReadPolicy(&value);
    if (status != 0)
        return status;
    if (value == 0)
        policy = static_cast<uint8_t>((policy | 0x04) & ~0x08);
    else if (value == 1)
        policy |= 0x0C;
    else if (value == 2)
        policy &= static_cast<uint8_t>(~0x0C);
    // Kept apart from value, which the next getters overwrite, because the bad-battery step needs
    // the write policy again.
    uint8_t write = 0;
    if ((status = plan->getWritePolicy(&write)) != 0)
        return status;
    // Policy 0 follows the controller's default, 1 clears the bit, and 3 sets bit 4 along with it.
    if (write == 0)
        policy = controllerBit ? (policy | 0x01) : (policy & ~0x01);
    else if (write == 1)
        policy &= static_cast<uint8_t>(~0x01);
    else if (write == 3)
        policy |= 0x11;
    if ((status = plan->getIoPolicy(&value)) != 0)
        return status;
    if (value == 0)
        policy = controllerBit ? (policy | 0x60) : (policy & ~0x60);
    else if (value == 1)
        policy &= static_cast<uint8_t>(~0x60);
    if ((status = plan->getBadBbuWriteCache(&value)) != 0)
        return status;
    // Without the controller's default bit the bad-battery setting has no effect. With it, setting
    // 0 keeps bit 4 for write policy 3 and clears it otherwise, while setting 1 sets it in either
    // case.
    if (controllerBit) {
        if (value == 0)
            policy = write == 3 ? (policy | 0x10) : (policy & ~0x10);
        else if (value == 1)
            policy |= 0x10;
    }
    *out = policy;
    return 0;
}

// Builds a complete record for one virtual drive on unused drives: one new array per span, then
// the LD configuration with a span for each array. The record is handed to the caller as soon as
// it is allocated, so on a later error the caller still has to release it.
int32_t RmDataQmx::fillWrCfgStructForFreshPds(UnCfgdVdOnFreshPd* plan, uint8_t** out) {
    MethodTrace trace("RmDataQmx::fillWrCfgStructForFreshPds");
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!plan || !managerAndAdapter(controller, &manager, &adapter))
        return -1;
    uint8_t srl03 = 0, slicing = 0, raid1e = 0, level = 0, stripe = 0, r1eQualifier = 0, sscd = 0,
            perSpan = 0;
    int32_t status = adapter->isSRL03Supported(&srl03);
    if (status != 0)
        return status;
    bool ombrel = adapter->isCtrlOmbrelHalvorn() != 0;
    bool extended = adapter->isSupportHxArrayExt() != 0;
    uint16_t arraySize = 0;
    if ((status = readElementSize(extended, &arraySize)) != 0)
        return status;
    if ((status = adapter->isSlicingSupportedWithSpanning(&slicing)) != 0)
        return status;
    // This pair of capabilities is refused before anything has been allocated.
    if (srl03 && slicing)
        return -1;
    PlanSpanLists* spans = *plan->getPdList();
    uint16_t spanCount = spans ? spans->getCount() : 0;
    // At least one span, and no more than the eight entries that spanMin holds.
    if (spanCount == 0 || spanCount > 8)
        return -1;
    if ((status = plan->getRaidLevel(&level)) != 0)
        return status;

    uint8_t* record = newRecord(spanCount, arraySize);
    if (!record)
        return -1;
    *out = record;
    uint16_t firstRef = 0;
    if ((status = firstNewArrayRef(&firstRef)) != 0)
        return status;

    // Starts at the largest value so that the first span replaces it. After the loop it is the
    // smallest drive size over all spans, while spanMin keeps the figure of each span.
    uint64_t minSize = UINT64_MAX;
    uint64_t spanMin[8] = {};
    uint32_t totalDrives = 0;
    for (uint16_t i = 0; i < spanCount; ++i) {
        PlanDriveList* list = spans->get(i);
        if (!list || list->getCount() > 32)
            return -1;
        if ((status = plan->getMinPdSizeOfSpan(list, &spanMin[i])) != 0)
            return status;
        if (spanMin[i] < minSize)
            minSize = spanMin[i];
        totalDrives += list->getCount();
    }
    // Needed for RAID 1 further down, where spans of different width cannot share one drive count.
    bool unequal = spanCount > 1 && spans->get(1)->getCount() != spans->get(0)->getCount();
    uint64_t mask = 0, size = 0, available = 0;
    if ((status = plan->getStripeMask(&mask)) != 0 || (status = plan->getSscd(&sscd)) != 0 ||
        (status = plan->getSize(&size)) != 0 || (status = plan->getSizeAvailable(&available)) != 0)
        return status;

    for (uint16_t i = 0; i < spanCount; ++i) {
        PlanDriveList* list = spans->get(i);
        uint8_t* array = record + sizeof(HX_CONFIG_DATA) + uint32_t(i) * arraySize;
        // Normally all arrays get the size of the smallest drive; with srl03 each span uses its
        // own minimum. For minimums of 1100 and 900 blocks and a mask that clears the low 7 bits,
        // the sizes are 896 and 896, or 1024 and 896 with srl03.
        uint64_t arrayBlocks = (srl03 ? spanMin[i] : minSize) & mask;
        // The span loop at the end numbers its spans with the same firstRef + index, which is what
        // ties a span to its array.
        putArrayHeader(array, extended, arrayBlocks, list->getCount(), static_cast<uint16_t>(firstRef + i));
        for (uint16_t j = 0; j < list->getCount(); ++j) {
            PhysicalDevice* drive = list->get(j);
            uint16_t deviceId = 0, seqNum = 0;
            if (!drive)
                return -1;
            // Assignment and test are chained so that the status of the getter that failed is the
            // one returned.
            if ((status = static_cast<int32_t>(drive->getDeviceId(&deviceId))) != 0 ||
                (status = static_cast<int32_t>(drive->getSeqNum(&seqNum))) != 0)
                return status;
            putDrive(array, extended, j, deviceId, seqNum, kOnlineState);
        }
    }

    uint8_t vdCount = 0;
    getVdCount(&vdCount);
    // If the query fails, the controller is treated as not supporting the enhanced form.
    if (adapter->isEnhancedRaid1Esupported(&raid1e) != 0)
        raid1e = 0;
    uint8_t targetId = 0;
    if (getAvailableTargetId(&targetId) != 0)
        return -1;
    VdIdQmx* id = new (std::nothrow) VdIdQmx(vdCount % 256, targetId, VdIdQmx::kSeqNumUnassigned);
    if (!id)
        return -1;
    // The plan learns its target id before the record is sent, so it carries the id even if a
    // later step or the command fails.
    plan->setElementId(id);

    HX_LD_CONFIG* ld = ldOf(record);
    uint8_t cachePolicy = 0;
    if ((status = getCachePolicy(plan, &cachePolicy)) != 0)
        return status;
    // Has to run before the stripe size is read back from the LD configuration below.
    if ((status = fillLdProperties(plan, ld, targetId, cachePolicy, true)) != 0)
        return status;
    uint8_t epd = 0;
    if ((status = plan->getEpd(&epd)) != 0)
        return status;
    ld->paramFlags = static_cast<uint8_t>((ld->paramFlags & ~0x04) | ((epd & 1) << 2));
    stripe = ld->stripeSize;

    // The width of the first span stands for all spans, both as numDrives in the record and as
    // divisor in the size formulas.
    uint8_t span0 = static_cast<uint8_t>(spans->get(0)->getCount());
    uint8_t n = span0;
    switch (level) {
    case kLevelRaid0:
    case kLevelRaid00:
        ld->primaryRaidLevel = 0;
        break;
    case kLevelRaid1:
        // Three drives or more over all spans become level 17 on a controller with enhanced RAID
        // 1E. Spans of unequal width are then recorded with numDrives 0; the size does not suffer,
        // since RAID 1 over several spans is divided by totalDrives and not by n.
        if (raid1e && totalDrives >= 3) {
            ld->primaryRaidLevel = kLevelRaid1E;
            if (unequal)
                n = 0;
        } else {
            ld->primaryRaidLevel = span0 < 3 ? 1 : kLevelRaid1E;
        }
        break;
    case kLevelRaid10:
        // Spans of two drives are plain mirrors with primary level 1; spans of four drives give
        // level 17.
        ld->primaryRaidLevel = span0 < 3 ? 1 : kLevelRaid1E;
        break;
    case kLevelRaid5:
    case kLevelRaid50:
        ld->primaryRaidLevel = 5;
        break;
    case kLevelRaid6:
    case kLevelRaid60:
        ld->primaryRaidLevel = 6;
        break;
    case kLevelRaid1E:
        ld->primaryRaidLevel = kLevelRaid1E;
        break;
    default:
        return -1;
    }
    // Parity levels get qualifier 3. Level 17 gets 1 when ombrel is set and the plan's qualifier
    // is 2; in the remaining cases the field keeps its 0.
    if (ld->primaryRaidLevel == 5 || ld->primaryRaidLevel == 6)
        ld->raidLevelQualifier = 3;
    else if (ld->primaryRaidLevel == kLevelRaid1E && ombrel && plan->getR1eQualifier(&r1eQualifier) == 0 &&
             r1eQualifier == 2)
        ld->raidLevelQualifier = 1;
    ld->secondaryRaidLevel =
        (srl03 && (level == kLevelRaid10 || level == kLevelRaid50 || level == kLevelRaid60)) ? 3 : 0;
    ld->numDrives = n;
    ld->spanDepth = static_cast<uint8_t>(spanCount);

    // True when the plan asks for less than what is available. Spanned levels then compute their
    // blocks from the size; otherwise they take the full array size.
    bool slice = size < available;
    uint64_t perSpanSize = size / spanCount;
    if (plan->getPerSpanSizing(&perSpan) != 0)
        perSpan = 0;
    // Sets numBlocks, the blocks used on each drive of a span. A single-span RAID 5 of 3000 blocks
    // on 4 drives gives 3000 / 3 = 1000. A sliced RAID 10 of 4000 blocks on two spans of 4 drives
    // has 2000 per span and gives 2 * 2000 / 4 = 1000.
    for (uint16_t s = 0; s < spanCount; ++s) {
        HX_SPAN& span = ld->span[s];
        span.arrayRef = static_cast<uint16_t>(firstRef + s);
        span.startBlock = 0;
        if ((isSpanned(level) && !slice) || (ombrel && sscd == 1 && perSpan == 1)) {
            if ((status = plan->getMinPdSizeOfSpan(spans->get(s), &spanMin[s])) != 0)
                return status;
        }
        uint64_t blocks = 0;
        bool ok = true;
        // The tests for n >= 1 and n >= 2 are not redundant: n - 1 with n = 0 is negative and
        // would turn into a huge unsigned divisor, giving 0 blocks instead of an error. A
        // difference of exactly 0 is caught by divide.
        if (level == kLevelRaid0 || level == kLevelRaid1E)
            ok = divide(size, n, &blocks);
        else if (level == kLevelRaid1 && spanCount == 1)
            ok = divide(2 * size, n, &blocks);
        else if (level == kLevelRaid1)
            ok = mirroredAcrossSpans(size, totalDrives, stripe, &blocks);
        else if (level == kLevelRaid5)
            ok = n >= 1 && divide(size, n - 1, &blocks);
        else if (level == kLevelRaid6)
            ok = n >= 2 && divide(size, n - 2, &blocks);
        else if (isSpanned(level) && slice) {
            if (level == kLevelRaid10)
                ok = divide(2 * perSpanSize, n, &blocks);
            else if (level == kLevelRaid50)
                ok = n >= 1 && divide(perSpanSize, n - 1, &blocks);
            else if (level == kLevelRaid60)
                ok = n >= 2 && divide(perSpanSize, n - 2, &blocks);
            else
                ok = divide(perSpanSize, n, &blocks);
        } else {
            // The same formula as for the array header above, so the span covers the whole array.
            blocks = (srl03 ? spanMin[s] : minSize) & mask;
        }
        if (!ok)
            return -1; // a drive count the level cannot divide by
        span.numBlocks = blocks;
    }
    return 0;
}

// Builds the record for a virtual drive in the free space of an existing drive group. It describes
// the group's arrays again under their present references and puts the new LD configuration behind
// them. As with fresh drives, the caller owns the record once it has been allocated, even on an
// error return.
int32_t RmDataQmx::fillWrCfgStructForFreeSpOnPds(UnCfgdVdOnFreeSpOnPd* plan, uint8_t** out) {
    MethodTrace trace("RmDataQmx::fillWrCfgStructForFreeSpOnPds");
    if (!plan || !plan->getDiskGroup())
        return -1;
    ArrayList<Array*>* arrays = nullptr;
    int32_t status = static_cast<int32_t>(plan->getDiskGroup()->getArrayList(&arrays));
    if (status != 0)
        return status;
    // Eight is the size of refs and the most spans these builders write.
    if (!arrays || arrays->getCount() == 0 || arrays->getCount() > 8)
        return -1;
    RaidManager* manager = nullptr;
    Adapter* adapter = nullptr;
    if (!managerAndAdapter(controller, &manager, &adapter))
        return -1;
    uint8_t raid1e = 0;
    if (adapter->isEnhancedRaid1Esupported(&raid1e) != 0)
        raid1e = 0;
    bool extended = adapter->isSupportHxArrayExt() != 0;
    uint16_t arraySize = 0;
    if ((status = readElementSize(extended, &arraySize)) != 0)
        return status;
    uint16_t arrayCount = arrays->getCount();
    uint8_t* record = newRecord(arrayCount, arraySize);
    if (!record)
        return -1;
    *out = record;

    uint32_t totalDrives = 0;
    uint16_t firstCount = 0;
    bool unequal = false;
    uint16_t refs[8] = {};
    for (uint16_t i = 0; i < arrayCount; ++i) {
        Array* array = arrays->get(i);
        // Starts as missing, so an answer that leaves the flag untouched also refuses the array.
        uint8_t missing = 1;
        if (!array || array->isMissing(&missing) != 0 || missing)
            return -1;
        if ((status = static_cast<int32_t>(array->getArrayRef(&refs[i]))) != 0)
            return status;
        ArrayList<VirtualDisk*>* vds = nullptr;
        uint8_t state = 0;
        if (array->getVdList(&vds) != 0 || !vds || vds->getCount() == 0 || !vds->get(0))
            return -1;
        if ((status = static_cast<int32_t>(vds->get(0)->getState(&state))) != 0)
            return status;
        uint8_t* target = record + sizeof(HX_CONFIG_DATA) + uint32_t(i) * arraySize;
        uint16_t drives = 0;
        // The state of the first virtual drive on the array decides the source: when it is
        // optimal, the array record is rebuilt from the model, otherwise it is copied from the
        // firmware's configuration.
        if (state == 3) {
            ArrayList<PhysicalDevice*>* list = nullptr;
            uint64_t size = 0;
            if ((status = static_cast<int32_t>(array->getPdList(&list))) != 0)
                return status;
            if ((status = static_cast<int32_t>(array->getSize(&size))) != 0)
                return status;
            drives = list ? list->getCount() : 0;
            if (drives > 32)
                return -1;
            // Size and reference are those of the existing array; neither is computed anew here.
            putArrayHeader(target, extended, size, drives, refs[i]);
            for (uint16_t j = 0; j < drives; ++j) {
                PhysicalDevice* drive = list->get(j);
                uint16_t deviceId = 0, seqNum = 0, fwState = 0;
                if (!drive)
                    return -1;
                if ((status = static_cast<int32_t>(drive->getDeviceId(&deviceId))) != 0 ||
                    (status = static_cast<int32_t>(drive->getSeqNum(&seqNum))) != 0 ||
                    (status = static_cast<int32_t>(drive->getFwState(&fwState))) != 0)
                    return status;
                putDrive(target, extended, j, deviceId, seqNum, fwState);
            }
        } else {
            // Not optimal: the firmware's own record travels unchanged, with the
            // places of missing drives.
            HX_CONFIG_DATA* config = nullptr;
            uint32_t held = 0;
            if ((status = readConfig(&config, &held)) != 0)
                return status;
            ConfigRecord current(config, held);
            int32_t index = current.findArray(refs[i]);
            // The stored record must have the same form as the new one, because arraySize bytes
            // are copied as they are and the two forms are laid out differently.
            if (index < 0 || current.isExtended() != extended)
                return -1;
            const uint8_t* source = extended
                                        ? reinterpret_cast<const uint8_t*>(current.arrayExt(uint16_t(index)))
                                        : reinterpret_cast<const uint8_t*>(current.array(uint16_t(index)));
            memcpy(target, source, arraySize);
            drives = current.driveCountAt(uint16_t(index));
        }
        // The sum is the divisor for mirrored drives of two or more arrays, and the first array's
        // count becomes numDrives.
        totalDrives += drives;
        if (i == 0)
            firstCount = drives;
        else if (i == 1)
            unequal = drives != firstCount;
    }

    uint8_t vdCount = 0, level = 0;
    getVdCount(&vdCount);
    uint64_t mask = 0, size = 0;
    if ((status = plan->getStripeMask(&mask)) != 0 || (status = plan->getRaidLevel(&level)) != 0 ||
        (status = plan->getSize(&size)) != 0)
        return status;
    uint8_t targetId = 0;
    // A failure with targetId equal to the controller's maximum means that no id is free and gets
    // its own code, 26. Other failures give -1.
    if (getAvailableTargetId(&targetId) != 0) {
        uint8_t maximum = 0;
        return adapter->getMaxAllowedVd(&maximum) == 0 && targetId == maximum
                   ? static_cast<int32_t>(kNoTargetId)
                   : -1;
    }
    VdIdQmx* id = new (std::nothrow) VdIdQmx(vdCount % 256, targetId, VdIdQmx::kSeqNumUnassigned);
    if (!id)
        return -1;
    plan->setElementId(id);

    HX_LD_CONFIG* ld = ldOf(record);
    uint8_t cachePolicy = 0;
    if ((status = getCachePolicy(plan, &cachePolicy)) != 0)
        return status;
    if ((status = fillLdProperties(plan, ld, targetId, cachePolicy, false)) != 0)
        return status;
    uint8_t n = static_cast<uint8_t>(firstCount);
    // Selects the rounding formula over all drives for RAID 1 and 10. Unequal arrays require at
    // least two of them, so whenever n is set to 0 below, wide is true and n is not used as
    // divisor.
    bool wide = raid1e && arrayCount >= 2;
    switch (level) {
    case kLevelRaid0:
    case kLevelRaid00:
        ld->primaryRaidLevel = 0;
        break;
    // Unlike the fresh-drive builder, RAID 10 is handled exactly like RAID 1 here.
    case kLevelRaid1:
    case kLevelRaid10:
        if (raid1e && totalDrives >= 3) {
            ld->primaryRaidLevel = kLevelRaid1E;
            if (unequal)
                n = 0;
        } else {
            ld->primaryRaidLevel = firstCount < 3 ? 1 : kLevelRaid1E;
        }
        break;
    case kLevelRaid5:
    case kLevelRaid50:
        ld->primaryRaidLevel = 5;
        break;
    case kLevelRaid6:
    case kLevelRaid60:
        ld->primaryRaidLevel = 6;
        break;
    default:
        return -1; // level 17 among them: not built on free space
    }
    ld->raidLevelQualifier = (ld->primaryRaidLevel == 5 || ld->primaryRaidLevel == 6) ? 3 : 0;
    ld->secondaryRaidLevel = 0;
    ld->numDrives = n;
    ld->spanDepth = static_cast<uint8_t>(arrayCount);

    // One free segment serves the whole drive: the new span begins at the same start block in each
    // array.
    ArraySpaceInfo* segment = nullptr;
    if (plan->getFreeSpace(&segment) != 0 || !segment)
        return -1;
    // Each array carries an equal share. With 6000 blocks on two arrays of 4 drives this is 3000;
    // RAID 50 then takes 3000 / 3 = 1000 blocks per drive and RAID 10 takes 2 * 3000 / 4 = 1500.
    uint64_t perArray = size / arrayCount;
    for (uint16_t s = 0; s < arrayCount; ++s) {
        HX_SPAN& span = ld->span[s];
        span.arrayRef = refs[s];
        span.startBlock = segment->getStart();
        uint64_t blocks = 0;
        bool ok = true;
        if (level == kLevelRaid0 || level == kLevelRaid00)
            ok = divide(perArray, n, &blocks);
        else if ((level == kLevelRaid1 || level == kLevelRaid10) && !wide)
            ok = divide(2 * perArray, n, &blocks);
        else if (level == kLevelRaid1 || level == kLevelRaid10)
            ok = mirroredAcrossSpans(size, totalDrives, ld->stripeSize, &blocks);
        else if (level == kLevelRaid5 || level == kLevelRaid50)
            ok = n >= 1 && divide(perArray, n - 1, &blocks);
        else
            ok = n >= 2 && divide(perArray, n - 2, &blocks);
        // The last branch above can only be RAID 6 or 60, since the switch has already turned away
        // other levels. A failure here means that the drive count does not suit the level.
        if (!ok)
            return -1;
        span.numBlocks = blocks;
    }
    (void)mask;
    return 0;
}

namespace {

// Sends the record and tells the exposed-drive hook; -2 when the hook refuses.
int32_t sendNewConfig(Controller* controller, uint8_t* record, bool notify) {
    uint32_t size = reinterpret_cast<const HX_CONFIG_DATA*>(record)->size;
    DcmdQmxDpParams params(HX_DCMD_CFG_ADD, 0, 0, 0, record, size);
    int32_t status = controller->execute(&params);
    // The hook runs after the controller has accepted the record. A result of -2 therefore does
    // not mean that nothing happened: the configuration has been added by then. Without a hook
    // object the step is skipped.
    if (status == 0 && notify) {
        ControllerId* id = controller->getControllerId();
        ExpLd* expLd = QvExpLd::getInstance(id ? id->getIndex() : 0);
        if (expLd && expLd->prepareLdChange(controller, 0, 0) != 0)
            status = -2;
    }
    return status;
}

} // namespace

// Validates the plan, builds the record, sends it and releases it, in that order; nothing goes to
// the controller unless the first two steps succeed.
int32_t RmDataQmx::commitConfig(UnCfgdVdOnFreshPd* plan) {
    MethodTrace trace("RmDataQmx::commitConfig");
    if (!plan)
        return -1;
    uint8_t sscd = 0, valid = 0;
    plan->getSscd(&sscd);
    int32_t status = plan->isConfigValid(&valid);
    if (status != 0)
        return status;
    if (valid != 1)
        return -1;
    uint8_t* record = nullptr;
    status = fillWrCfgStructForFreshPds(plan, &record);
    // The pointer is still null if the builder stopped before allocating, and delete[] accepts
    // that.
    if (status != 0) {
        delete[] record;
        return status;
    }
    // Plans with the SSD-cache flag set do not go through the hook.
    status = sendNewConfig(controller, record, sscd == 0);
    delete[] record;
    return status;
}

// Same sequence as for fresh drives, except that the SSD-cache flag is not consulted and the hook
// is told after each successful command.
int32_t RmDataQmx::commitConfig(UnCfgdVdOnFreeSpOnPd* plan) {
    MethodTrace trace("RmDataQmx::commitConfig");
    if (!plan)
        return -1;
    uint8_t valid = 0;
    int32_t status = plan->isConfigValid(&valid);
    if (status != 0)
        return status;
    if (valid != 1)
        return -1;
    // Must start as null, because the builder leaves it alone when it fails early and the error
    // path deletes it regardless.
    uint8_t* record = nullptr;
    status = fillWrCfgStructForFreeSpOnPds(plan, &record);
    if (status != 0) {
        delete[] record;
        return status;
    }
    status = sendNewConfig(controller, record, true);
    delete[] record;
    return status;
}
