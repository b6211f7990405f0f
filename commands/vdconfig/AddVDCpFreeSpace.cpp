// One new virtual drive in a free segment of an existing drive group: the
// segment is chosen (the first free one, or the one right after a given
// virtual drive), the request checked, the plan filled and committed. Also the
// steps both planners share: power saving and emulation from the controller.
#include <cstdio>
#include <cstring>

#include "base/ParseResults.h"
#include "commands/vdconfig/AddVDCp.h"
#include "dispatch/CpController.h"
#include "firmware/config/UnConfiguredVd.h"
#include "firmware/records/HxCtrlInfo.h"
#include "firmware/records/HxMfcDefaults.h"
#include "grammar/TokenCodes.h"
#include "model/Adapter.h"
#include "model/Array.h"
#include "model/DiskGroup.h"
#include "model/PhysicalDevice.h"
#include "model/RaidElement.h"
#include "model/RaidManager.h"
#include "model/VirtualDisk.h"
#include "output/DebugLog.h"
#include "output/DebugScope.h"
#include "output/Resource.h"
#include "transport/Controller.h"
#include "transport/DcmdOpcodes.h"
#include "transport/DpParams.h"

namespace {

enum : uint8_t {
    kNotGiven = 0xFF,
    kPowerSaveNotGiven = 25,
    kPowerSaveMax = 2,
    kPowerSaveMaxNoCache = 6,
    kPowerSaveNone = 254,
};

// OEM codes of the two customers whose SSDs keep the chosen disk-cache policy.
const uint32_t kSsdCacheKeepingOems[] = {4, 5};

void deleteSegments(SpaceList* list) {
    if (!list)
        return;
    for (uint16_t i = 0; i < list->getCount(); ++i)
        delete list->get(i);
    delete list;
}

bool hasLevel(ArrayList<uint8_t>* levels, uint8_t level) {
    for (uint16_t i = 0; levels && i < levels->getCount(); ++i)
        if (levels->get(i) == level)
            return true;
    return false;
}

// The target id of a virtual drive; 255 when it has no identity.
uint8_t targetIdOf(VirtualDisk* vd) {
    VdId* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getId() : 0xFF;
}

bool bitSet(const uint8_t* record, size_t size, hxrec::Bit bit) {
    return bit.byte < size && (record[bit.byte] >> bit.bit) & 1;
}

} // namespace

bool AddVDCp::keepsSsdDiskCache() const {
    DebugScope scope("AddVDCp::keepsSsdDiskCache");
    for (uint32_t code : kSsdCacheKeepingOems)
        if (oemId == code)
            return true;
    return false;
}

int32_t AddVDCp::applyPowerSavings(Controller* controller, UnConfiguredVd* plan, uint8_t* unmapSupported) {
    DebugScope scope("AddVDCp::applyPowerSavings");
    uint8_t mfc[sizeof(HX_MFC_DEFAULTS)] = {};
    DcmdQmxDpParams mfcRead(HX_DCMD_CTRL_MFC_DEFAULTS_GET, 0, 0, 0, mfc, 0);
    mfcRead.setBufferSize(sizeof(mfc));
    if (controller->execute(&mfcRead) != 0)
        return scope.exit(fail(-1, "Failed to read MFC default data from Controller"));
    // The information's status is not used: an unreadable record reads as
    // nothing supported.
    uint8_t info[sizeof(HX_CTRL_INFO)] = {};
    DcmdQmxDpParams infoRead(HX_DCMD_CTRL_GET_INFO, 0, 0, 0, info, 0);
    infoRead.setBufferSize(sizeof(info));
    if (controller->execute(&infoRead) != 0)
        memset(info, 0, sizeof(info));
    const bool perVd = bitSet(info, sizeof(info), hxinfo::ldOperations_powerSavings);
    const bool maxAsSuch = bitSet(info, sizeof(info), hxinfo::ldOperations_supportPowersaveMaxWithCache);
    if (unmapSupported)
        *unmapSupported = bitSet(info, sizeof(info), hxinfo::ldOperations_supportVdScsiUnmap) ? 1 : 0;

    uint8_t p = static_cast<uint8_t>(powerSaveLevel);
    if (!perVd && (p < 7 || p == kPowerSaveNone)) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(40));
        return scope.exit(fail(-1, message));
    }
    const uint8_t option = mfc[offsetof(HX_MFC_DEFAULTS, powerSavingOption)];
    if (option != 0xFF && (option & 0x08) && p != kPowerSaveNotGiven) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(41));
        return scope.exit(fail(-1, message));
    }
    if (!maxAsSuch && p == kPowerSaveMaxNoCache)
        return scope.exit(fail(-1, "Invalid power savings level input"));
    if (!maxAsSuch && p == kPowerSaveMax)
        p = kPowerSaveMaxNoCache;
    if (p == kPowerSaveNotGiven)
        p = 0;
    plan->setPowerSavings(p);
    return scope.exit(0);
}

const char* AddVDCp::applyEmulation(Adapter* adapter, UnConfiguredVd* plan, KeyValueView& options,
                                    const char* noForceText) {
    DebugScope scope("AddVDCp::applyEmulation");
    if (options.count(TOKEN_EMULATION_TYPE) == 0)
        return nullptr;
    const int e = options.intValue(TOKEN_EMULATION_TYPE, 0, 0);
    uint8_t can = 0;
    if (e != 2) {
        adapter->isSupportEmulatedDrives(&can);
        if (!can)
            return "Controller does not support Emulated Drives ";
    } else {
        adapter->isForceEmulationSupported(&can);
        if (!can)
            return noForceText;
    }
    if (e < 0 || e > 2)
        return "Valid range for EmulationType is from 0 to 2";
    plan->setEmulationType(static_cast<uint8_t>(e));
    return nullptr;
}

int32_t AddVDCp::cfgOnFreeSpace(CommandContext& context, DiskGroup* group, VdId** newVdId, uint8_t index,
                                uint8_t afterVd) {
    DebugScope scope("AddVDCp::cfgOnFreeSpace");
    if (newVdId)
        *newVdId = nullptr;
    if (!context.wrapper)
        return scope.exit(-1);
    KeyValueView& options = context.options;
    Controller* controller = context.controller;
    RaidManager* manager = context.manager;
    Adapter* adapter = nullptr;
    if (!manager || context.getAdapter(&adapter) != 0 || !adapter)
        return scope.exit(fail(-1, nullptr));

    ArrayList<Array*>* arrays = nullptr;
    int32_t status = group ? static_cast<int32_t>(group->getArrayList(&arrays)) : -1;
    debugLog(4, "getArrayList returns %d", status);
    if (status != 0)
        return scope.exit(fail(status, nullptr));
    if (!arrays) {
        debugLog(2, "arrayListP is NULL");
        return scope.exit(fail(3, nullptr));
    }
    Array* first = arrays->getCount() ? arrays->get(0) : nullptr;
    if (!first) {
        debugLog(2, "arrPtr is NULL");
        return scope.exit(fail(-1, nullptr));
    }
    SpaceList* usage = nullptr;
    status = static_cast<int32_t>(first->getSpaceUsageInfo(&usage));
    debugLog(2, "getSpaceUsageInfo returns %d", status);
    if (status != 0) {
        deleteSegments(usage);
        return scope.exit(fail(status, nullptr));
    }
    if (!usage) {
        debugLog(2, "aSpInfoListPtr is NULL");
        return scope.exit(fail(3, nullptr));
    }
    bool occupied = false;
    ArraySpaceInfo* chosen = chooseFreeSegment(usage, afterVd, &occupied);
    if (occupied) {
        deleteSegments(usage);
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(42));
        return scope.exit(fail(3, message));
    }
    if (!chosen) {
        debugLog(4, "aSpInfoPtr is NULL");
        deleteSegments(usage);
        return scope.exit(fail(3, nullptr));
    }

    freeSpacePlan = UnCfgdVdOnFreeSpOnPd::create(controller, group);
    if (!freeSpacePlan) {
        debugLog(4, "Failed to create UnCfgdVdOnFreeSpOnPd object");
        deleteSegments(usage);
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(2));
        return scope.exit(fail(-1, message));
    }
    UnCfgdVdOnFreeSpOnPd* plan = freeSpacePlan;
    SpaceList* freeList = nullptr;
    // Ends the plan and both segment lists; the status back with its text.
    auto end = [&](int32_t code, const char* text) -> int32_t {
        delete freeSpacePlan;
        freeSpacePlan = nullptr;
        deleteSegments(freeList);
        deleteSegments(usage);
        return fail(code, text);
    };
    int32_t code = 0;
    const char* text = nullptr;
    if (!planFreeSegment(plan, chosen, &freeList, &code, &text) ||
        !applyFreeSpaceSettings(controller, adapter, options, plan, &code, &text) ||
        !applyFreeSpaceSize(options, plan, first, index, &code, &text) ||
        !applyFreeSpacePolicies(adapter, plan, &code, &text))
        return scope.exit(end(code, text));

    status = manager->commitConfig(plan);
    debugLog(4, "commitConfig returns %d", status);
    RaidElementId* made = nullptr;
    plan->getElementId(&made);
    VdId* madeVd = status == 0 ? dynamic_cast<VdId*>(made) : nullptr;
    if (!madeVd)
        delete made;
    const bool madeOne = madeVd != nullptr;
    const uint8_t madeTarget = madeOne ? madeVd->getId() : 0;
    if (newVdId)
        *newVdId = madeVd;
    else
        delete madeVd;
    if (madeOne && options.count(TOKEN_CACHEVD) > 0) {
        const int32_t associated = associateVDToCachePool(context, madeTarget);
        debugLog(4, "associateVDToCachePool returns %d", associated);
        if (associated != 0) {
            snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(33));
            delete freeSpacePlan;
            freeSpacePlan = nullptr;
            deleteSegments(freeList);
            deleteSegments(usage);
            std::string text = message;
            return scope.exit(reportStatus(-3, text, true, false));
        }
    }
    return scope.exit(end(status, nullptr));
}

ArraySpaceInfo* AddVDCp::chooseFreeSegment(SpaceList* usage, uint8_t afterVd, bool* occupied) {
    DebugScope scope("AddVDCp::chooseFreeSegment");
    for (uint16_t i = 0; i < usage->getCount(); ++i) {
        ArraySpaceInfo* segment = usage->get(i);
        if (!segment)
            continue;
        if (afterVd == kNotGiven) {
            if (!segment->getVd())
                return segment;
            continue;
        }
        if (!segment->getVd() || targetIdOf(segment->getVd()) != afterVd || i + 1 >= usage->getCount())
            continue;
        ArraySpaceInfo* next = usage->get(i + 1);
        if (next && next->getVd()) {
            *occupied = true;
            return nullptr;
        }
        return next;
    }
    return nullptr;
}

bool AddVDCp::planFreeSegment(UnCfgdVdOnFreeSpOnPd* plan, ArraySpaceInfo* chosen, SpaceList** freeList,
                              int32_t* code, const char** text) {
    DebugScope scope("AddVDCp::planFreeSegment");
    if (plan->getFreeSpaceList(freeList) != 0 || !*freeList) {
        debugLog(4, "arrSpInfoLstPtr is NULL");
        return refusePlan(code, text, 3, nullptr);
    }
    bool usable = false;
    for (uint16_t i = 0; i < (*freeList)->getCount() && !usable; ++i)
        usable = (*freeList)->get(i) && *(*freeList)->get(i) == *chosen;
    if (!usable) {
        debugLog(4, "Span Index is not valid");
        return refusePlan(code, text, 3, nullptr);
    }
    ArrayList<uint8_t>* levels = nullptr;
    if (plan->getConfigurableRaidLevelList(&levels, 0) != 0 || !levels) {
        delete levels;
        debugLog(4, "getConfigurableRaidLevelList return NULL");
        return refusePlan(code, text, 30, "Invalid RAID level");
    }
    const bool levelAllowed = hasLevel(levels, raidLevel);
    delete levels;
    if (!levelAllowed) {
        debugLog(4, "User Raidlevel is not in the rlListPtr ");
        return refusePlan(code, text, 11,
                          "some of the CFG resources conflict with each other or the current config.");
    }
    plan->setFreeSpace(chosen);
    return true;
}

bool AddVDCp::applyFreeSpaceSettings(Controller* controller, Adapter* adapter, KeyValueView& options,
                                     UnCfgdVdOnFreeSpOnPd* plan, int32_t* code, const char** text) {
    DebugScope scope("AddVDCp::applyFreeSpaceSettings");
    uint8_t groupEncryption = 0;
    plan->getEncryptionType(&groupEncryption);
    if ((options.count(TOKEN_SED) > 0 ? 1 : 0) != groupEncryption)
        return refusePlan(code, text, -1, "Encryption type missmatch");
    uint8_t unmapSupported = 0;
    int32_t status = applyPowerSavings(controller, plan, &unmapSupported);
    if (status != 0)
        return refusePlan(code, text, status, nullptr);
    plan->setRaidLevel(raidLevel);
    const char* refusal =
        applyEmulation(adapter, plan, options, "Controller does not support ForceEmulation  on Drives ");
    if (refusal)
        return refusePlan(code, text, -1, refusal);
    if (options.count(TOKEN_CACHEBYPASSSIZE) > 0)
        plan->setCacheBypass(static_cast<uint8_t>(cbSize), static_cast<uint8_t>(cbMode));
    plan->setPiFlags(options.count(TOKEN_PI) > 0 ? 8 : 0);
    if (options.count(TOKEN_UNMAP) > 0 && !unmapSupported)
        return refusePlan(code, text, -1, "Controller does not support SCSI unmap ");
    plan->setScsiUnmap(options.count(TOKEN_UNMAP) > 0 ? 1 : 0);
    if (stripSizeError != 0)
        return refusePlan(code, text, stripSizeError, "Invalid strip size");
    if (stripSize != kNotGiven)
        plan->setStripeSize(stripSize);
    return true;
}

bool AddVDCp::applyFreeSpaceSize(KeyValueView& options, UnCfgdVdOnFreeSpOnPd* plan, Array* first,
                                 uint8_t index, int32_t* code, const char** text) {
    DebugScope scope("AddVDCp::applyFreeSpaceSize");
    uint64_t available = 0;
    int32_t status = plan->getSizeAvailable(&available);
    if (status != 0)
        return refusePlan(code, text, status, nullptr);
    debugLog(4, "vdSizeAvailable is %llu ", static_cast<unsigned long long>(available));

    uint16_t blockBytes = 0;
    ArrayList<PhysicalDevice*>* drives = nullptr;
    if (first->getPdList(&drives) != 0 || !drives || drives->getCount() == 0 || !drives->get(0) ||
        drives->get(0)->getBlockSize(&blockBytes) != 0 || blockBytes < 512)
        blockBytes = 512;
    const uint64_t sectorsPerBlock = blockBytes / 512;
    uint64_t requested = 0;
    bool explicitZero = false;
    KeyValue* sizeOption = options.get(TOKEN_SIZE, index);
    if (sizeOption && sizeOption->getValue() == "REMAINING") {
        requested = available;
        char count[32];
        snprintf(count, sizeof(count), "%llu", static_cast<unsigned long long>(available * sectorsPerBlock));
        sizeOption->getValueRef() = count;
    } else if (sizeOption) {
        // A negative count, like one past 64 bits, exceeds any segment.
        const int64_t sectors = sizeOption->getLongValue();
        explicitZero = sectors == 0;
        requested = sectors < 0 ? UINT64_MAX : static_cast<uint64_t>(sectors) / sectorsPerBlock;
    }
    KeyValue* name = options.get(TOKEN_NAME, index);

    uint64_t size = 0;
    if (requested > available)
        return refusePlan(code, text, 13, "Insufficient space.");
    if (requested != 0)
        size = requested;
    else if (!explicitZero)
        size = available;
    plan->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(size >> 32));
    uint64_t valid = size;
    plan->getValidSize(&valid);
    plan->setSize(static_cast<uint32_t>(valid), static_cast<uint32_t>(valid >> 32));
    if (name && plan->setName(name->getValueCStr()) != 0) {
        snprintf(message, sizeof(message), "%s", Resource::getInstance()->getString(35));
        return refusePlan(code, text, -1, message);
    }
    return true;
}

bool AddVDCp::applyFreeSpacePolicies(Adapter* adapter, UnCfgdVdOnFreeSpOnPd* plan, int32_t* code,
                                     const char** text) {
    DebugScope scope("AddVDCp::applyFreeSpacePolicies");
    if (writePolicy != kNotGiven)
        plan->setWritePolicy(writePolicy);
    if (readPolicy != kNotGiven)
        plan->setReadPolicy(readPolicy);
    if (ioPolicy != kNotGiven)
        plan->setIoPolicy(ioPolicy);
    if (pdCachePolicy != kNotGiven)
        plan->setDiskCachePolicy(pdCachePolicy);
    if (forceWriteBack != kNotGiven)
        plan->setBadBbuWriteCache(forceWriteBack);
    plan->setExclusiveAccess(exclusiveAccess);

    uint8_t blocked = 0;
    int32_t status = static_cast<int32_t>(adapter->isBlockSSDWriteCacheChange(&blocked));
    if (status != 0)
        return refusePlan(code, text, status, "Failed to get the Controller properties.");
    if (blocked && anySSD && !keepsSsdDiskCache())
        plan->setDiskCachePolicy(0);
    return true;
}

bool AddVDCp::refusePlan(int32_t* code, const char** text, int32_t status, const char* why) {
    DebugScope scope("AddVDCp::refusePlan");
    *code = status;
    *text = why;
    return false;
}
