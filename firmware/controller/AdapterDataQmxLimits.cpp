// RAID-level limits and the defaults of new virtual drives: the levels the
// controller offers, drives per span and spans per level, stripe sizes, drive
// mixing, and the default cache policies from the manufacturing defaults.
#include <new>

#include "firmware/controller/AdapterDataQmx.h"
#include "firmware/controller/AdapterDataQmxInternal.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"

namespace {

enum : uint8_t {
    kRaid0 = 0,
    kRaid1 = 1,
    kRaid5 = 5,
    kRaid6 = 6,
    kRaidPrl11 = 17,
    kRaid10 = 32,
    kRaid50 = 33,
    kRaid60 = 34,
    kRaid1e = 35,
    kRaid00 = 36,
};

// The drive-count entry of a level: bits 0-3 minimum, 4-15 maximum.
uint16_t driveCounts(const HX_CTRL_INFO* info, unsigned entry) {
    return info->raidLevelDriveCounts[entry];
}
uint8_t minimumOf(uint16_t counts) {
    return static_cast<uint8_t>(counts & 0xF);
}
uint8_t maximumOf(uint16_t counts) {
    return static_cast<uint8_t>((counts >> 4) & 0xFF); // the low 8 bits of the 12-bit maximum
}

ArrayList<uint8_t>* newList(std::initializer_list<uint8_t> codes) {
    ArrayList<uint8_t>* list = new (std::nothrow) ArrayList<uint8_t>(4);
    if (!list)
        return nullptr;
    for (uint8_t code : codes)
        list->add(code);
    return list;
}

// Gives a made list to the caller, or frees it when the caller wants none.
void handOver(ArrayList<uint8_t>* list, ArrayList<uint8_t>** out) {
    if (out)
        *out = list;
    else
        delete list;
}

// A fixed list of codes, handed over as above.
uint32_t fixedList(const char* name, std::initializer_list<uint8_t> codes, ArrayList<uint8_t>** out) {
    DebugScope scope(DebugScope::member, "AdapterDataQmx", name);
    ArrayList<uint8_t>* list = newList(codes);
    if (!list)
        return kAdpFailure;
    handOver(list, out);
    return 0;
}

} // namespace

uint32_t AdapterDataQmx::getSupportedRaidLevels(ArrayList<uint8_t>** levels) {
    DebugScope scope("AdapterDataQmx::getSupportedRaidLevels");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    ArrayList<uint8_t>* list = newList({});
    if (!list)
        return kAdpFailure;
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid0))
        list->add(kRaid0);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid1))
        list->add(kRaid1);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid5))
        list->add(kRaid5);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid6))
        list->add(kRaid6);
    if (!hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid00Disabled))
        list->add(kRaid00);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid10))
        list->add(kRaid10);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid50))
        list->add(kRaid50);
    if (hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid60))
        list->add(kRaid60);
    handOver(list, levels);
    return 0;
}

uint32_t AdapterDataQmx::isMultiSpanRaidLevel(uint8_t raidLevel) {
    return raidLevel == kRaid10 || raidLevel == kRaid50 || raidLevel == kRaid60 || raidLevel == kRaid00;
}

uint32_t AdapterDataQmx::getMinSpanCount(uint8_t* count, uint8_t raidLevel) {
    DebugScope scope("AdapterDataQmx::getMinSpanCount");
    if (count)
        *count = isMultiSpanRaidLevel(raidLevel) ? 2 : 1;
    return 0;
}

uint32_t AdapterDataQmx::getMaxSpanCount(uint8_t* count, uint8_t raidLevel) {
    DebugScope scope("AdapterDataQmx::getMaxSpanCount");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    bool spans =
        isMultiSpanRaidLevel(raidLevel) ||
        (raidLevel == kRaid1 && hxrec::flag(ctrlInfo, hxinfo::adapterOperations2_supportUnevenSpans));
    if (count)
        *count = spans ? ctrlInfo->maxSpans : 1;
    return 0;
}

uint32_t AdapterDataQmx::getMinPdPerSpan(uint8_t* count, uint8_t raidLevel) {
    DebugScope scope("AdapterDataQmx::getMinPdPerSpan");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    uint8_t minimum;
    bool oemRule = false;
    switch (raidLevel) {
    case kRaid0:
    case kRaid00:
        minimum = minimumOf(driveCounts(ctrlInfo, 0));
        break;
    case kRaid1:
        minimum = minimumOf(driveCounts(ctrlInfo, 1));
        break;
    case kRaid5:
        minimum = minimumOf(driveCounts(ctrlInfo, 2));
        break;
    case kRaidPrl11:
        minimum = minimumOf(driveCounts(ctrlInfo, 3));
        break;
    case kRaid6:
        minimum = minimumOf(driveCounts(ctrlInfo, 4));
        oemRule = true;
        break;
    case kRaid10:
        minimum = minimumOf(driveCounts(ctrlInfo, 5)) / 2;
        break;
    case kRaid50:
        minimum = minimumOf(driveCounts(ctrlInfo, 6)) / 2;
        break;
    case kRaid60:
        minimum = minimumOf(driveCounts(ctrlInfo, 7)) / 2;
        oemRule = true;
        break;
    case kRaid1e:
        minimum = minimumOf(driveCounts(ctrlInfo, 8));
        break;
    default:
        return kAdpFailure;
    }
    uint32_t oem = 0;
    if (oemRule && getOem(&oem) == 0 && oem == 2)
        minimum = 4;
    if (count)
        *count = minimum;
    return 0;
}

uint32_t AdapterDataQmx::getMaxPdPerSpan(uint8_t* count, uint8_t raidLevel) {
    DebugScope scope("AdapterDataQmx::getMaxPdPerSpan");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    uint8_t prl11 = 0;
    if (isPRL11Supported(&prl11) != 0)
        prl11 = 0;
    uint32_t oem = 0;
    if (getOem(&oem) != 0)
        oem = 0;
    uint8_t maximum;
    switch (raidLevel) {
    case kRaid0:
    case kRaid00:
        maximum = maximumOf(driveCounts(ctrlInfo, 0));
        break;
    case kRaid1:
        maximum = maximumOf(driveCounts(ctrlInfo, prl11 ? 8 : 1));
        break;
    case kRaid5:
        maximum = maximumOf(driveCounts(ctrlInfo, 2));
        break;
    case kRaid6:
        maximum = maximumOf(driveCounts(ctrlInfo, 4));
        break;
    case kRaidPrl11:
        maximum = maximumOf(driveCounts(ctrlInfo, 3));
        break;
    case kRaid10:
        if (prl11 && oem == 2) {
            // A controller reporting no spans gives no per-span answer.
            if (ctrlInfo->maxSpans == 0)
                return kAdpFailure;
            maximum = static_cast<uint8_t>(((driveCounts(ctrlInfo, 9) >> 4) & 0xFFF) / ctrlInfo->maxSpans);
        } else {
            maximum = ctrlInfo->maxArms;
        }
        break;
    case kRaid50:
    case kRaid60:
        maximum = ctrlInfo->maxArms;
        break;
    case kRaid1e:
        maximum = maximumOf(driveCounts(ctrlInfo, 8));
        break;
    default:
        return kAdpFailure;
    }
    if (count)
        *count = maximum;
    return 0;
}

#define ADPQ_LIMIT(method, expression)                                                                       \
    uint32_t AdapterDataQmx::method(uint8_t* out) {                                                          \
        DebugScope scope(DebugScope::member, "AdapterDataQmx", #method);                                     \
        uint32_t status = getCtlrInfo();                                                                     \
        if (status != 0)                                                                                     \
            return status;                                                                                   \
        if (out)                                                                                             \
            *out = static_cast<uint8_t>(expression);                                                         \
        return 0;                                                                                            \
    }
ADPQ_LIMIT(getMinStrpSz, ctrlInfo->minStripSize)
ADPQ_LIMIT(getMaxStrpSz, ctrlInfo->maxStripSize)
ADPQ_LIMIT(getMaxAllowedVd, ctrlInfo->maxLds)
ADPQ_LIMIT(isAllowHDDSSDMix, hxrec::flag(ctrlInfo, hxinfo::pdMixSupport_allowHddSsdMix))
ADPQ_LIMIT(isAllowSSDMixInLd, hxrec::flag(ctrlInfo, hxinfo::pdMixSupport_allowSsdMixInLd))
ADPQ_LIMIT(isAllowMixInLd, hxrec::flag(ctrlInfo, hxinfo::pdMixSupport_allowMixInLd))
ADPQ_LIMIT(isSRL03Supported, 0)
ADPQ_LIMIT(isPRL11Supported, hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid1MoreThanTwoDrives) |
                                 hxrec::flag(ctrlInfo, hxinfo::raidLevels_raid10MoreThanTwoDrivesPerSpan))
ADPQ_LIMIT(isDskCachePlChnglb, hxrec::flag(ctrlInfo, hxinfo::ldOperations_diskCachePolicy))
#undef ADPQ_LIMIT

uint32_t AdapterDataQmx::isSlicingSupportedWithSpanning(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::isSlicingSupportedWithSpanning");
    if (out)
        *out = 1;
    return 0;
}

uint32_t AdapterDataQmx::getValidStrpSzLst(ArrayList<uint8_t>** sizes) {
    DebugScope scope("AdapterDataQmx::getValidStrpSzLst");
    uint32_t status = getCtlrInfo();
    if (status != 0)
        return status;
    ArrayList<uint8_t>* list = newList({});
    if (!list)
        return kAdpFailure;
    for (unsigned code = ctrlInfo->minStripSize; code <= ctrlInfo->maxStripSize; ++code)
        list->add(static_cast<uint8_t>(code));
    handOver(list, sizes);
    return 0;
}

// Policy codes of the planning code: write 0 write-back, 1 write-through, 2
// adaptive; read 0 read ahead, 2 none; cache 0 cached, 1 direct.
uint32_t AdapterDataQmx::getValidWrPolicyLst(ArrayList<uint8_t>** list) {
    return fixedList("getValidWrPolicyLst", {1, 0}, list);
}

uint32_t AdapterDataQmx::getValidRdPolicyLst(ArrayList<uint8_t>** list) {
    return fixedList("getValidRdPolicyLst", {2, 0}, list);
}

uint32_t AdapterDataQmx::getValidCachePolicy(ArrayList<uint8_t>** list) {
    return fixedList("getValidCachePolicy", {1, 0}, list);
}

// readPolicy 0 (none) gives 2, 1 and 2 (ahead, adaptive) give 0; another value
// is written as it is and reported as a failure.
uint32_t AdapterDataQmx::getDefaultRdPolicy(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getDefaultRdPolicy");
    uint32_t status = getMFCdata();
    if (status != 0)
        return status;
    uint8_t raw = mfcDefaults->readPolicy;
    if (raw > 2) {
        if (out)
            *out = raw;
        return kAdpFailure;
    }
    if (out)
        *out = raw == 0 ? 2 : 0;
    return 0;
}

#define ADPQ_MFC(method, expression)                                                                         \
    uint32_t AdapterDataQmx::method(uint8_t* out) {                                                          \
        DebugScope scope(DebugScope::member, "AdapterDataQmx", #method);                                     \
        uint32_t status = getMFCdata();                                                                      \
        if (status != 0)                                                                                     \
            return status;                                                                                   \
        if (out)                                                                                             \
            *out = static_cast<uint8_t>(expression);                                                         \
        return 0;                                                                                            \
    }
ADPQ_MFC(getDefaultCachePolicy, mfcDefaults->cachedIo == 1 ? 0 : 1)
ADPQ_MFC(getDefaultStrpSz, mfcDefaults->stripeSize)
ADPQ_MFC(getDiskCertificationPolicy, mfcDefaults->unCertifiedHddPolicy)
ADPQ_MFC(isTreatR1EAsR10, mfcDefaults->treatR1eAsR10 != 0)
ADPQ_MFC(isPowerSavingsSupported, mfcDefaults->powerSavingOption)
#undef ADPQ_MFC

uint32_t AdapterDataQmx::getDefaultDiskCachePolicy(uint8_t* out) {
    DebugScope scope("AdapterDataQmx::getDefaultDiskCachePolicy");
    uint32_t oem = 0;
    uint32_t status = getOem(&oem);
    if (status != 0)
        return status;
    if (out)
        *out = (oem == 6 || oem == 7 || oem == 9) ? 2 : 0;
    return 0;
}
